// The program's text on its way to Qt and back: UTF-8 shown as such, bytes
// that are not UTF-8 kept as they are (and shown with a replacement mark),
// in control texts, typed edits, window titles and message boxes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <functional>
#include <random>
#include <string>

#include "platform/dlg.h"
#include "platform/text/text.h"
#include "support/dialog_items.h"
#include "support/loop_watch.h"
#include "support/one_off_dialog.h"
#include "support/platform_testing.h"
#include "support/test_resources.h"
#include "support/text_pieces.h"

namespace {

using platform::EditedProgramText;
using platform::FromProgramText;

TEST(ProgramText, ShowsUtf8AndMarksEachByteThatIsNot) {
  struct Case {
    const char* name;
    const char* bytes;
    QString shown;
  } cases[] = {
      {"ASCII", "File.txt", QStringLiteral("File.txt")},
      {"two, three and four bytes", "café € \xF0\x9F\x98\x80",
       QString::fromUcs4(U"café € \U0001F600")},
      {"code page bytes", "caf\xE9 \x82", QStringLiteral("caf\uFFFD \uFFFD")},
      {"a stray continuation byte", "a\x80z", QStringLiteral("a\uFFFDz")},
      {"an overlong slash", "\xC0\xAF", QStringLiteral("\uFFFD\uFFFD")},
      {"an overlong three-byte form", "\xE0\x80\xAF", QStringLiteral("\uFFFD\uFFFD\uFFFD")},
      {"a surrogate", "\xED\xA0\x80", QStringLiteral("\uFFFD\uFFFD\uFFFD")},
      {"past U+10FFFF", "\xF4\x90\x80\x80", QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD")},
      {"a sequence cut by the end", "ab\xE2\x82", QStringLiteral("ab\uFFFD\uFFFD")},
      {"a sequence cut by ASCII", "\xE2\x82x", QStringLiteral("\uFFFD\uFFFDx")},
      {"the highest code point", "\xF4\x8F\xBF\xBF", QString::fromUcs4(U"\U0010FFFF", 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(FromProgramText(c.bytes), c.shown) << c.name;
}

TEST(ProgramText, AnEditKeepsTheBytesItDidNotTouch) {
  struct Case {
    const char* name;
    const char* before;
    QString shown;     // the shown text after the edit
    qsizetype cursor;  // where the edit left the cursor
    const char* after;
  } cases[] = {
      {"append", "caf\xE9", QStringLiteral("caf\uFFFD.txt"), 8, "caf\xE9.txt"},
      {"insert before", "\xFF\xFE", QStringLiteral("/\uFFFD\uFFFD"), 1, "/\xFF\xFE"},
      {"insert between", "\xFF\xFE", QStringLiteral("\uFFFDx\uFFFD"), 2, "\xFFx\xFE"},
      {"delete the mark", "x\xFFy", QStringLiteral("xy"), 1, "xy"},
      {"delete beside it", "x\xFFyz", QStringLiteral("x\uFFFDz"), 2, "x\xFFz"},
      {"backspace the first of two marks", "\xFF\xFE", QStringLiteral("\uFFFD"), 0, "\xFE"},
      {"delete the second of two marks", "\xFF\xFE", QStringLiteral("\uFFFD"), 1, "\xFF"},
      {"type a mark between two", "\xFF\xFE", QStringLiteral("\uFFFD\uFFFD\uFFFD"), 2,
       "\xFF\xEF\xBF\xBD\xFE"},
      {"paste over a selection", "\xFFxyz\xFE", QStringLiteral("\uFFFDXY\uFFFD"), 3, "\xFFXY\xFE"},
      {"one of two equal letters", "aa\xFF", QStringLiteral("a\uFFFD"), 1, "a\xFF"},
      {"replace all", "\xFF", QStringLiteral("new"), 3, "new"},
      {"type a UTF-8 letter", "\xFF", QStringLiteral("\uFFFDé"), 2, "\xFFé"},
      {"a cut sequence stays", "x\xE2\x82", QStringLiteral("xy\uFFFD\uFFFD"), 2, "xy\xE2\x82"},
      {"beside a surrogate pair", "\xF0\x9F\x98\x80\xFF",
       QString::fromUcs4(U"\U0001F600z\uFFFD", 3), 3, "\xF0\x9F\x98\x80z\xFF"},
      {"clear", "\xFF\xFE", QString(), 0, ""},
      // Deleting the marks of ED and A0 would leave E2 82 80, which is "₀":
      // what the field shows takes the place of the bytes that would meet.
      {"marks that would meet and join", "\xE2\x82\xED\xA0\x80",
       QStringLiteral("\uFFFD\uFFFD\uFFFD"), 2, "\xE2\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EditedProgramText(c.before, c.shown, c.cursor), c.after) << c.name;
}

// Random edits of texts that mix UTF-8 with bytes that are not, as a field
// gets them (a range replaced, the cursor after what came in): the
// program's text always shows as what the field shows.
TEST(ProgramText, EveryEditShowsAsTheField) {
  const std::string pieces[] = {"a",    "/",    "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                "\x80", "\x82", "\xA0",     "\xBF",         "\xC3",
                                "\xE2", "\xED", "\xF0",     "\x9F",         "\xFF"};
  const QString typed[] = {QStringLiteral("x"), QStringLiteral("\u00E9"), QStringLiteral("\uFFFD"),
                           QString::fromUcs4(U"\U0001F600", 1)};
  std::mt19937 random(14);
  auto below = [&](qsizetype n) { return static_cast<qsizetype>(random() % (n + 1)); };
  for (int i = 0; i < 100000; ++i) {
    std::string before;
    for (int n = static_cast<int>(random() % 9); n > 0; --n) before += pieces[random() % 15];
    QString shown = FromProgramText(before);
    qsizetype from = below(shown.size());
    if (from > 0 && from < shown.size() && shown[from].isLowSurrogate()) --from;
    qsizetype count = below(shown.size() - from);
    if (from + count < shown.size() && shown[from + count].isLowSurrogate()) ++count;
    QString insert;
    for (int n = static_cast<int>(random() % 3); n > 0; --n) insert += typed[random() % 4];
    shown.replace(from, count, insert);
    const std::string after = EditedProgramText(before, shown, from + insert.size());
    ASSERT_EQ(FromProgramText(after), shown)
        << testing::PrintToString(before) << " edited at " << from << ", " << count
        << " replaced by " << insert.size() << " units";
  }
}

// Types `text` into `widget` as key presses, one for each character (as a
// keyboard layout with those letters gives them).
void Type(QWidget* widget, const QString& text) {
  for (QChar c : text)
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A dialog with a label, a field and a button.
constexpr USHORT kDialog = 750;
constexpr USHORT kLabel = 751;
constexpr USHORT kField = 752;
constexpr USHORT kButton = 753;

constexpr DlgItemTemplate kItems[] = {
    {WC_STATIC, kLabel, "Größe", 5, 60, 60, 8, SS_TEXT | DT_LEFT | WS_VISIBLE},
    {WC_ENTRYFIELD, kField, "", 5, 40, 150, 8, ES_MARGIN | WS_VISIBLE | WS_TABSTOP},
    {WC_BUTTON, kButton, "~Öffnen", 5, 5, 50, 12, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
};
constexpr DlgTemplate kTemplate = {
    kDialog, 437, "Übersicht", 10, 10, 160, 80, FS_DLGBORDER, FCF_TITLEBAR | FCF_DLGBORDER, kItems};
const DlgTemplate* const kDialogs[] = {&kTemplate};
const ResourceDirectory kResources = {{}, {}, {}, kDialogs};

class TextDialogTest : public OneOffDialogTest {
 protected:
  TextDialogTest() : OneOffDialogTest(kResources) {}

  void SetUp() override {
    OneOffDialogTest::SetUp();
    Load(kDialog);
  }

  template <typename W>
  W* Item(USHORT id) const {
    return qobject_cast<W*>(dialog_items::ControlWidget(dialog_, id));
  }

  std::string ItemText(USHORT id) const { return dialog_items::ItemText(dialog_, id); }
};

TEST_F(TextDialogTest, TemplateTextsAreShownAsUtf8) {
  EXPECT_EQ(widget_->windowTitle(), QStringLiteral("Übersicht"));
  ASSERT_NE(Item<QLabel>(kLabel), nullptr);
  EXPECT_EQ(Item<QLabel>(kLabel)->text(), QStringLiteral("Größe"));
  ASSERT_NE(Item<QAbstractButton>(kButton), nullptr);
  EXPECT_EQ(Item<QAbstractButton>(kButton)->text(), QStringLiteral("&Öffnen"));
}

TEST_F(TextDialogTest, ItemTextsKeepTheirBytesAndShowAMarkForThoseThatAreNotUtf8) {
  auto* edit = Item<QLineEdit>(kField);
  ASSERT_NE(edit, nullptr);
  WinSendDlgItemMsg(dialog_, kField, EM_SETTEXTLIMIT, MPFROMSHORT(255), 0);
  const std::string names[] = {"/home/émile/café.txt", "/tmp/caf\xE9\xFF.txt",
                               "\xC0\xAF\xED\xA0\x80"};
  for (const std::string& name : names) {
    EXPECT_EQ(WinSetDlgItemText(dialog_, kField, name.c_str()), TRUE);
    EXPECT_EQ(ItemText(kField), name);
    EXPECT_EQ(edit->text(), FromProgramText(name));
    EXPECT_EQ(WinSetDlgItemText(dialog_, kLabel, name.c_str()), TRUE);
    EXPECT_EQ(ItemText(kLabel), name);
    EXPECT_EQ(Item<QLabel>(kLabel)->text(), FromProgramText(name));
  }
  EXPECT_EQ(edit->text(), QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"));

  // A buffer too short takes its size less one bytes, even when that cuts a
  // character in half: the count returned and the NUL say where it ends.
  WinSetDlgItemText(dialog_, kField, "café");
  char buffer[5];
  EXPECT_EQ(WinQueryDlgItemText(dialog_, kField, sizeof buffer, buffer), 4);
  EXPECT_EQ(std::string(buffer), "caf\xC3");
}

TEST_F(TextDialogTest, TypingChangesOnlyWhatItEditsAndTypesUtf8) {
  widget_->show();
  platform_testing::Pump();
  auto* edit = Item<QLineEdit>(kField);
  ASSERT_NE(edit, nullptr);
  WinSendDlgItemMsg(dialog_, kField, EM_SETTEXTLIMIT, MPFROMSHORT(255), 0);
  WinSetDlgItemText(dialog_, kField, "/tmp/\xFF\xFE/caf\xE9.txt");
  QTest::keyClick(edit, Qt::Key_End);
  for (int i = 0; i < 3; ++i) QTest::keyClick(edit, Qt::Key_Backspace);
  Type(edit, QStringLiteral("mdé"));
  EXPECT_EQ(ItemText(kField), "/tmp/\xFF\xFE/caf\xE9.mdé");
  EXPECT_EQ(edit->text(), QStringLiteral("/tmp/\uFFFD\uFFFD/caf\uFFFD.mdé"));

  // Between the two marks: one of them goes, the other stays as it was.
  QTest::keyClick(edit, Qt::Key_Home);
  for (int i = 0; i < 6; ++i) QTest::keyClick(edit, Qt::Key_Right);
  QTest::keyClick(edit, Qt::Key_Backspace);
  Type(edit, QStringLiteral("x"));
  EXPECT_EQ(ItemText(kField), "/tmp/x\xFE/caf\xE9.mdé");
}

TEST_F(TextDialogTest, TheTextLimitCountsBytes) {
  widget_->show();
  platform_testing::Pump();
  auto* edit = Item<QLineEdit>(kField);
  ASSERT_NE(edit, nullptr);
  WinSetDlgItemText(dialog_, kField, "");
  WinSendDlgItemMsg(dialog_, kField, EM_SETTEXTLIMIT, MPFROMSHORT(5), 0);
  Type(edit, QStringLiteral("ééé"));  // two bytes each
  EXPECT_EQ(ItemText(kField), "éé");
  Type(edit, QStringLiteral("ab"));  // room for one byte more
  EXPECT_EQ(ItemText(kField), "ééa");
  EXPECT_EQ(edit->text(), QStringLiteral("ééa"));

  // A lower limit cuts the text after a whole character.
  WinSendDlgItemMsg(dialog_, kField, EM_SETTEXTLIMIT, MPFROMSHORT(3), 0);
  EXPECT_EQ(ItemText(kField), "é");
  EXPECT_EQ(edit->text(), QStringLiteral("é"));

  // A text that the program set past the limit can be shortened, and only
  // shortened.
  WinSetDlgItemText(dialog_, kField, "ééé");
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(ItemText(kField), "éé");
  Type(edit, QStringLiteral("a"));
  EXPECT_EQ(ItemText(kField), "éé");
}

// Whatever route changes what the field shows, the program reads that: an
// assistive tool's through the accessibility interface, Qt's own, undo,
// a cut, a drop. A text too long for the field is refused whole.
TEST_F(TextDialogTest, EveryRouteIntoAFieldReachesTheProgram) {
  widget_->show();
  platform_testing::Pump();
  auto* edit = Item<QLineEdit>(kField);
  ASSERT_NE(edit, nullptr);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
  ASSERT_NE(accessible, nullptr);
  ASSERT_NE(accessible->editableTextInterface(), nullptr);
  struct Route {
    const char* name;
    std::function<void()> act;
    QString shown;  // afterwards
  };
  const Route routes[] = {
      {"accessible value", [&] { accessible->setText(QAccessible::Value, "a.txt"); }, "a.txt"},
      {"accessible replace",
       [&] { accessible->editableTextInterface()->replaceText(0, 5, "c.txt"); }, "c.txt"},
      {"accessible insert", [&] { accessible->editableTextInterface()->insertText(1, "x"); },
       "cx.txt"},
      {"accessible delete", [&] { accessible->editableTextInterface()->deleteText(0, 2); }, ".txt"},
      {"Qt's own setText", [&] { edit->setText("d.md"); }, "d.md"},
      {"a typed edit", [&] { QTest::keyClick(edit, Qt::Key_Backspace); }, "d.m"},
      {"undo", [&] { QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier); }, "d.md"},
      {"cut",
       [&] {
         edit->selectAll();
         edit->cut();
       },
       ""},
      {"drop",
       [&] {
         QMimeData data;
         data.setText("dropped");
         QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, {});
         QApplication::sendEvent(edit, &enter);
         QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, {});
         QApplication::sendEvent(edit, &drop);
       },
       "dropped"},
      {"accessible value past the limit",
       [&] { accessible->setText(QAccessible::Value, QString(40, u'z')); }, "dropped"},
  };
  WinSetDlgItemText(dialog_, kField, "b.txt");
  for (const Route& r : routes) {
    SCOPED_TRACE(r.name);
    r.act();
    platform_testing::Pump();
    EXPECT_EQ(edit->text(), r.shown);
    EXPECT_EQ(ItemText(kField), r.shown.toStdString());
  }
}

// A screen reader's word, sentence and line at either end of a path (which
// starts with no word) are answered, and answered at once.
TEST_F(TextDialogTest, AReaderGetsThePiecesOfAFieldsText) {
  auto* edit = Item<QLineEdit>(kField);
  ASSERT_NE(edit, nullptr);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
  ASSERT_NE(accessible, nullptr);
  ASSERT_NE(accessible->textInterface(), nullptr);
  WinSendDlgItemMsg(dialog_, kField, EM_SETTEXTLIMIT, MPFROMSHORT(255), 0);
  for (const char* text : {"/tmp/notes.md", "/", "", "hello world"}) {
    SCOPED_TRACE(text);
    WinSetDlgItemText(dialog_, kField, text);
    text_pieces::ExpectReadAsPieces(*accessible->textInterface(), QString::fromUtf8(text));
  }
}

// A field with a margin shows its text whole, descenders too, at every
// density: the margin goes around the template's place, not into it.
TEST(HighDensity, AFieldWithAMarginHasRoomForTheWholeText) {
  platform_testing::Reset();
  test_resources::UseTestResources(kResources);
  const HWND dialog =
      WinLoadDlg(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, NULLHANDLE, kDialog, nullptr);
  ASSERT_NE(dialog, NULLHANDLE);
  auto* edit = qobject_cast<QLineEdit*>(dialog_items::ControlWidget(dialog, kField));
  ASSERT_NE(edit, nullptr);
  // Where QLineEdit draws its text: inside the frame, less its own margin of
  // one pel above and below.
  QStyleOptionFrame frame;
  frame.initFrom(edit);
  frame.rect = edit->rect();
  frame.lineWidth =
      edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit) : 0;
  const QRect text = edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit);
  EXPECT_GE(text.height() - 2, edit->fontMetrics().height())
      << "at scale " << edit->devicePixelRatioF();
  WinDestroyWindow(dialog);
}

TEST_F(TextDialogTest, AWindowTitleKeepsItsBytes) {
  const char* title = "Übersicht \xFF";
  EXPECT_EQ(WinSetWindowText(dialog_, title), TRUE);
  EXPECT_EQ(widget_->windowTitle(), QStringLiteral("Übersicht \uFFFD"));
  char buffer[64];
  const SHORT n = WinQueryWindowText(dialog_, sizeof buffer, buffer);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), title);
}

TEST(MessageBoxText, ARealBoxShowsItsTextAndTitleAsUtf8) {
  platform_testing::Reset();
  platform_testing::ShowMessageBoxes();
  QString text;
  QString title;
  // Reads the box while it runs, and closes it with its OK button.
  loop_watch::ActWhileWaiting closeBox([&] {
    QMessageBox* box = dialog_items::ShownMessageBox();
    ASSERT_NE(box, nullptr);
    text = box->text();
    title = box->windowTitle();
    box->button(QMessageBox::Ok)->click();
  });
  const USHORT answer =
      WinMessageBox(HWND_DESKTOP, NULLHANDLE, "/tmp/café \xFF", "Datei „café“", 1, MB_OK);
  platform_testing::Reset();
  EXPECT_TRUE(closeBox.Acted());
  EXPECT_EQ(answer, MBID_OK);
  EXPECT_EQ(text, QStringLiteral("/tmp/café \uFFFD"));
  EXPECT_EQ(title, QStringLiteral("Datei „café“"));
}

}  // namespace
