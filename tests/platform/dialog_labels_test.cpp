// What assistive technology calls a dialog and its controls: each list,
// entry field and check box by the static text its template places for it
// (on its left on the same line, else just above it), related to it; a
// dialog by its title, or by its heading where it has none, and described
// by the texts that label nothing.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <string>
#include <utility>

#include "platform/dlg.h"
#include "support/dialog_items.h"
#include "support/one_off_dialog.h"
#include "support/platform_testing.h"

namespace {

using dialog_items::ControlWidget;

constexpr USHORT kTitled = 900;
constexpr USHORT kUntitled = 910;
constexpr USHORT kDescribed = 920;

constexpr ULONG kText = SS_TEXT | DT_LEFT | WS_VISIBLE;
constexpr ULONG kHeading = SS_TEXT | DT_CENTER | WS_VISIBLE;
constexpr ULONG kTab = WS_VISIBLE | WS_TABSTOP;

// The statics are told apart by their texts.
constexpr USHORT kNoId = 0xFFFF;

// Ids of the controls.
enum : USHORT {
  kField = 901,  // "Left" on its left, "Over field" just above
  kNear,         // under "Near", whose neighbour "Wide" reaches over it a little
  kWide,         // under "Wide"
  kPairA,        // both under "Both", which spans more of the first
  kPairB,
  kFar,        // "Far" a line and more above: no label
  kCheck,      // its own text only
  kBlankOver,  // under a static of blanks alone
};

constexpr DlgItemTemplate kItems[] = {
    {WC_STATIC, kNoId, "Over field", 60, 190, 80, 8, kText},
    {WC_STATIC, kNoId, "Left", 5, 180, 40, 8, kText},
    {WC_ENTRYFIELD, kField, "", 50, 180, 100, 8, ES_MARGIN | kTab},
    {WC_STATIC, kNoId, "Near", 10, 160, 60, 8, kHeading},
    {WC_STATIC, kNoId, "Wide", 64, 160, 90, 8, kHeading},
    {WC_LISTBOX, kNear, "", 5, 120, 70, 42, kTab},
    {WC_LISTBOX, kWide, "", 80, 120, 70, 42, kTab},
    {WC_STATIC, kNoId, "Both", 20, 105, 100, 8, kHeading},
    {WC_LISTBOX, kPairA, "", 5, 70, 70, 32, kTab},
    {WC_LISTBOX, kPairB, "", 80, 70, 70, 32, kTab},
    {WC_STATIC, kNoId, "Far", 160, 110, 40, 8, kText},
    {WC_LISTBOX, kFar, "", 160, 70, 40, 30, kTab},
    {WC_BUTTON, kCheck, "~Own text", 5, 50, 80, 10, BS_AUTOCHECKBOX | kTab},
    {WC_STATIC, kNoId, "     ", 100, 48, 60, 8, kText},
    {WC_LISTBOX, kBlankOver, "", 100, 10, 60, 36, kTab},
};
constexpr DlgTemplate kTitledTemplate = {kTitled, 437, "Labelled",   10,           10,
                                         210,     200, FS_DLGBORDER, FCF_TITLEBAR, kItems};

constexpr DlgItemTemplate kUntitledItems[] = {
    {WC_STATIC, kNoId, "#1", 5, 60, 0, 0, SS_ICON | WS_VISIBLE},
    {WC_STATIC, kNoId, "   ", 5, 50, 100, 8, kText},
    {WC_STATIC, kNoId, "The heading", 5, 40, 100, 8, kHeading},
    {WC_STATIC, kNoId, "A line below", 5, 30, 100, 8, kText},
};
constexpr DlgTemplate kUntitledTemplate = {
    kUntitled, 437, "", 10, 10, 120, 80, FS_DLGBORDER, FCF_TITLEBAR, kUntitledItems};

// Texts the procedure fills: one alone, one beside its heading, one that
// ends its own sentence; a list with its label.
enum : USHORT { kFile = 921, kStamp, kSummary, kList };
constexpr DlgItemTemplate kDescribedItems[] = {
    {WC_STATIC, kFile, "", 5, 80, 150, 8, kText},
    {WC_STATIC, kNoId, "Last Written", 5, 70, 50, 8, kText},
    {WC_STATIC, kStamp, "", 60, 70, 90, 8, kText},
    {WC_STATIC, kSummary, "", 5, 50, 150, 8, kText},
    {WC_STATIC, kNoId, "Not stamped", 5, 36, 100, 8, kText},
    {WC_LISTBOX, kList, "", 5, 5, 150, 30, kTab},
};
constexpr DlgTemplate kDescribedTemplate = {
    kDescribed, 437, "Described", 10, 10, 160, 90, FS_DLGBORDER, FCF_TITLEBAR, kDescribedItems};

const DlgTemplate* const kDialogs[] = {&kTitledTemplate, &kUntitledTemplate, &kDescribedTemplate};
const ResourceDirectory kResources = {{}, {}, {}, kDialogs};

QString Name(QObject* object) {
  return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
}

// The texts of the labels that a control is related to, from the control's
// side or from the label's.
QString LabelledBy(QWidget* control) {
  QStringList labels;
  for (QLabel* label : control->parentWidget()->findChildren<QLabel*>())
    if (label->buddy() == control) labels << label->text();
  return labels.join(QLatin1Char(','));
}

class DialogLabelsTest : public OneOffDialogTest {
 protected:
  DialogLabelsTest() : OneOffDialogTest(kResources) {}
};

TEST_F(DialogLabelsTest, ControlsAreNamedByTheStaticTextPlacedForThem) {
  ASSERT_NO_FATAL_FAILURE(Load(kTitled));
  struct Case {
    USHORT id;
    const char* name;
    const char* label;  // the static related to it, "" for none
  };
  const Case cases[] = {
      {kField, "Left", "Left"},  // the one on its left, not the one above
      {kNear, "Near", "Near"},   // its own heading, though another reaches over it
      {kWide, "Wide", "Wide"},
      {kPairA, "Both", ""},  // one heading, two lists: the label points at one
      {kPairB, "Both", "Both"},
      {kFar, "", ""},            // a line and more above is no label
      {kCheck, "Own text", ""},  // its own text
      {kBlankOver, "", ""},      // blanks are no label
  };
  for (const Case& c : cases) {
    QWidget* control = ControlWidget(dialog_, c.id);
    ASSERT_NE(control, nullptr) << c.id;
    EXPECT_EQ(Name(control).toStdString(), c.name) << "control " << c.id;
    EXPECT_EQ(LabelledBy(control).toStdString(), c.label) << "control " << c.id;
  }
  // The relations from the controls' side, as a reader asks for them.
  for (const auto& [id, label] : {std::pair{kField, "Left"}, std::pair{kNear, "Near"}}) {
    const auto relations = QAccessible::queryAccessibleInterface(ControlWidget(dialog_, id))
                               ->relations(QAccessible::Label);
    ASSERT_EQ(relations.size(), 1) << id;
    EXPECT_EQ(relations.front().first->text(QAccessible::Name).toStdString(), label) << id;
  }
  EXPECT_EQ(Name(widget_).toStdString(), "Labelled");
}

TEST_F(DialogLabelsTest, ADialogWithoutATitleIsNamedByItsHeading) {
  ASSERT_NO_FATAL_FAILURE(Load(kUntitled));
  EXPECT_EQ(Name(widget_).toStdString(), "The heading");
  EXPECT_TRUE(widget_->windowTitle().isEmpty());
}

// A reader hears the texts one sentence each, as they are now.
TEST_F(DialogLabelsTest, ADialogIsDescribedByTheTextsThatLabelNothing) {
  ASSERT_NO_FATAL_FAILURE(Load(kDescribed));
  const auto description = [&] {
    return QAccessible::queryAccessibleInterface(widget_)
        ->text(QAccessible::Description)
        .toStdString();
  };
  EXPECT_EQ(description(), "Last Written.");  // what shows before the texts are filled
  WinSetDlgItemText(dialog_, kFile, "File:  /tmp/a b.txt");
  WinSetDlgItemText(dialog_, kStamp, "10-21-25  08:30:00");
  WinSetDlgItemText(dialog_, kSummary, "Stamped 2 of 3 files with 10-21-25  08:30:00.");
  EXPECT_EQ(description(),
            "File: /tmp/a b.txt. Last Written 10-21-25 08:30:00. "
            "Stamped 2 of 3 files with 10-21-25 08:30:00.");
  WinSetDlgItemText(dialog_, kSummary, "Stamped 3 of 3 files?");
  EXPECT_EQ(description(),
            "File: /tmp/a b.txt. Last Written 10-21-25 08:30:00. Stamped 3 of 3 files?");
}

}  // namespace
