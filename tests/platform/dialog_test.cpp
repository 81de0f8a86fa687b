// The dialog manager as a dialog procedure sees it: the messages that reach
// the procedure, in order, for loading, keys, clicks and running modally.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/dlg.h"
#include "platform/window/resources.h"
#include "resources/ids.h"
#include "resources/templates.h"
#include "support/dialog_items.h"
#include "support/message_sequence.h"
#include "support/one_off_dialog.h"
#include "support/platform_testing.h"

namespace {

using dialog_items::ControlWidget;
using dialog_items::DialogWidget;
using message_sequence::Expected;
using message_sequence::kAnyMp1;
using message_sequence::MessagesTo;
using message_sequence::Notification;
using message_sequence::SameMessages;
using platform_testing::MessageRecord;

// Loads small dialogs from the templates below, drives them with Qt key and mouse events or with
// messages, and compares what reaches the dialog procedure with an expected list. The fixture's
// Load starts the recording before it loads, and Show drops what loading and showing recorded, so
// a test sees only what its own input caused. WinDlgBox and WinProcessDlg return only when the
// dialog has ended, so tests that run one install a driver first, which acts from inside the run.
// The globals dismissOn and dismissWith tell TestDlgProc when to end a dialog and with which
// result.
constexpr USHORT kDialog = 800;
constexpr USHORT kFirstDefaultDialog = 810;
constexpr USHORT kNoDefaultDialog = 820;

constexpr USHORT kLabel = 801;
// Used in all three templates; an id has to be unique only within its own dialog.
constexpr USHORT kField = 802;
constexpr USHORT kList = 803;
constexpr USHORT kAutoCheck = 804;
constexpr USHORT kPlainCheck = 805;
constexpr USHORT kApply = 806;
constexpr USHORT kGo = 811;

constexpr ULONG kVisible = WS_VISIBLE;
constexpr ULONG kTab = WS_VISIBLE | WS_TABSTOP;

// After id and text come x, y, width and height in dialog units, y counted upwards. The order
// matters: the label has no WS_TABSTOP, so the field is the first tab stop, and both OK and Cancel
// have BS_DEFAULT, so Enter shows that the first of them counts.
constexpr DlgItemTemplate kItems[] = {
    {WC_STATIC, kLabel, "Name", 5, 85, 40, 8, SS_TEXT | DT_LEFT | kVisible},
    {WC_ENTRYFIELD, kField, "", 50, 85, 100, 8, ES_MARGIN | ES_AUTOSCROLL | kTab},
    {WC_LISTBOX, kList, "", 5, 30, 80, 50, kTab},
    {WC_BUTTON, kAutoCheck, "~Hidden & shown", 100, 60, 80, 10, BS_AUTOCHECKBOX | kTab},
    {WC_BUTTON, kPlainCheck, "Plain", 100, 45, 80, 10, BS_CHECKBOX | kTab},
    {WC_BUTTON, kApply, "~Apply", 100, 30, 40, 12, BS_PUSHBUTTON | kTab},
    {WC_BUTTON, DID_OK, "~OK", 10, 5, 40, 12, BS_PUSHBUTTON | BS_DEFAULT | kTab},
    {WC_BUTTON, DID_CANCEL, "Cancel", 60, 5, 40, 12, BS_PUSHBUTTON | BS_DEFAULT | kTab},
};
// The first push button with BS_DEFAULT is not DID_OK here.
constexpr DlgItemTemplate kFirstDefaultItems[] = {
    {WC_ENTRYFIELD, kField, "", 5, 30, 100, 8, kTab},
    {WC_BUTTON, kGo, "Go", 5, 5, 40, 12, BS_PUSHBUTTON | BS_DEFAULT | kTab},
    {WC_BUTTON, DID_OK, "OK", 55, 5, 40, 12, BS_PUSHBUTTON | kTab},
};
// No button here is a default one and none has the id DID_OK, so a DID_OK after Enter cannot stem
// from a button.
constexpr DlgItemTemplate kNoDefaultItems[] = {
    {WC_ENTRYFIELD, kField, "", 5, 30, 100, 8, kTab},
    {WC_BUTTON, kGo, "Go", 5, 5, 40, 12, BS_PUSHBUTTON | kTab},
};

// Shared by two templates; kFirstDefault takes the border alone, without a title bar.
constexpr ULONG kFrame = FCF_TITLEBAR | FCF_DLGBORDER;
constexpr DlgTemplate kTemplate = {kDialog, 437, "Test",       10,     10,
                                   200,     100, FS_DLGBORDER, kFrame, kItems};
constexpr DlgTemplate kFirstDefault = {
    kFirstDefaultDialog, 437, "", 10, 10, 120, 50, FS_DLGBORDER, FCF_DLGBORDER, kFirstDefaultItems};
constexpr DlgTemplate kNoDefault = {kNoDefaultDialog, 437,    "None",         10, 10, 120, 50,
                                    FS_DLGBORDER,     kFrame, kNoDefaultItems};
const DlgTemplate* const kDialogs[] = {&kTemplate, &kFirstDefault, &kNoDefault};
const ResourceDirectory kResources = {{}, {}, {}, kDialogs};

// The test's dialog procedure: it dismisses only on the command that the
// test names, with the result the test names.
USHORT dismissOn = 0;
// The value that WinDlgBox or WinProcessDlg is then expected to return.
USHORT dismissWith = 0;

MRESULT TestDlgProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  // A dismissOn of 0 means that no command dismisses, not even one whose id is 0.
  if (msg == WM_COMMAND && dismissOn != 0 && USHORT1FROMMP(mp1) == dismissOn) {
    WinDismissDlg(hwnd, dismissWith);
    return 0;
  }
  // This must not fall through to WinDefDlgProc, which dismisses the dialog on a command; the
  // tests that expect the dialog to stay open would then fail.
  if (msg == WM_COMMAND) return 0;  // every other command: the dialog stays
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class DialogTest : public OneOffDialogTest {
 protected:
  DialogTest() : OneOffDialogTest(kResources) {}

  void SetUp() override {
    OneOffDialogTest::SetUp();
    // Both globals outlive the fixture: a DID_OK left by one test would dismiss the dialog of the
    // next.
    dismissOn = 0;
    dismissWith = 0;
  }

  // Loads with the test's procedure, recording what reaches it from the first.
  void Load(USHORT id = kDialog, void* createParams = nullptr) {
    // Recording has to be on before the load, because WM_INITDLG is sent while the dialog is being
    // loaded.
    platform_testing::RecordMessages(true);
    OneOffDialogTest::Load(id, TestDlgProc, createParams);
  }
  // Shows the loaded dialog as a running one would be, and forgets what the
  // loading sent.
  void Show() {
    widget_->show();
    // Pumping comes before clearing, so that messages still waiting after the show are dropped too
    // and do not turn up in the test's list.
    platform_testing::Pump();
    platform_testing::RecordedMessages().clear();
  }

  HWND Item(USHORT id) const { return WinWindowFromID(dialog_, id); }
  QWidget* ItemWidget(USHORT id) const { return ControlWidget(dialog_, id); }

  // Compares only what was sent to dialog_; an empty list asks that nothing reached it.
  void ExpectDialogMessages(const std::vector<Expected>& expected) const {
    EXPECT_TRUE(SameMessages(expected, MessagesTo(dialog_)));
  }

  // Builds the record with the current dialog_, so a test that runs its dialog through WinDlgBox
  // must set that handle first.
  MessageRecord Command(USHORT id, USHORT source) const {
    return message_sequence::Command(dialog_, id, source);
  }
  MessageRecord Control(USHORT id, USHORT code) const { return Notification(dialog_, id, code); }
};

TEST_F(DialogTest, WmInitDlgReachesTheProcedureFirstWithTheFocusCandidate) {
  // Only the address counts: it has to come back as the second parameter of WM_INITDLG.
  int createParams = 0;
  Load(kDialog, &createParams);
  // The first control that stops the tab key is the entry field.
  ExpectDialogMessages({MessageRecord{dialog_, WM_INITDLG, MPFROMHWND(Item(kField)),
                                      MPFROMP(&createParams), false}});
  EXPECT_EQ(widget_->focusWidget(), ItemWidget(kField));
  EXPECT_FALSE(widget_->isVisible());  // shown only once it runs
  EXPECT_EQ(widget_->windowTitle(), QStringLiteral("Test"));
}

TEST_F(DialogTest, ControlsArePlacedInDialogUnitsFromTheLowerLeft) {
  Load();
  const QFontMetrics metrics(widget_->font());
  // A dialog unit is a quarter of the average character width across and an eighth of the font
  // height upwards. With a font 8 wide and 16 high both factors are 2, and the 200 x 100 dialog
  // measures 400 x 200 pixels.
  const double ux = metrics.averageCharWidth() / 4.0;
  const double uy = metrics.height() / 8.0;
  EXPECT_EQ(widget_->width(), std::lround(200 * ux));
  EXPECT_EQ(widget_->height(), std::lround(100 * uy));
  // The entry field: (50, 85), 100 x 8, so its top edge is 93 units up; its
  // margin lies around that place, as much on each side.
  const QRect field = ItemWidget(kField)->geometry();
  // Qt counts y downwards from the top, so the upper edge, 85 + 8 = 93 units up, is taken from the
  // height: at 2 pixels a unit, 200 - 186 = 14.
  const QRectF place(50 * ux, widget_->height() - 93 * uy, 100 * ux, 8 * uy);
  // The field may be larger than its place because of the margin; the extra pixel on each side
  // allows for rounding.
  EXPECT_TRUE(QRectF(field).adjusted(-1, -1, 1, 1).contains(place));
  EXPECT_NEAR(field.center().x(), place.center().x(), 1.5);
  EXPECT_NEAR(field.center().y(), place.center().y(), 1.5);
  // The list box: (5, 30), 80 x 50. Its lower edge stands 30 units up; it
  // shows whole rows only, so it gives up less than a row of its height at
  // the top.
  auto* view = qobject_cast<QAbstractItemView*>(ItemWidget(kList));
  ASSERT_NE(view, nullptr);
  // The height of a row can be measured only once the list holds one.
  WinSendDlgItemMsg(dialog_, kList, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("row"));
  platform_testing::Pump();
  const int row = view->sizeHintForRow(0);
  ASSERT_GT(row, 0);
  const QRect list = view->geometry();
  EXPECT_NEAR(list.left(), 5 * ux, 1);
  // QRect::bottom() is the last row of pixels inside the rectangle, so the edge itself lies one
  // further down.
  EXPECT_NEAR(list.bottom() + 1, widget_->height() - 30 * uy, 1);
  EXPECT_NEAR(list.width(), 80 * ux, 1);
  EXPECT_LE(list.height(), std::lround(50 * uy));
  // For example, 50 units at 2 pixels are 100; with rows of 17 and a frame of 1, five rows fit and
  // the list is 87 high, which is at most 100 and more than 83.
  EXPECT_GT(list.height(), std::lround(50 * uy) - row);
  // The frame takes its width at top and bottom; what remains must divide into whole rows, as 87 -
  // 2 = 85 does into five of 17.
  EXPECT_EQ((list.height() - 2 * qobject_cast<QFrame*>(view)->frameWidth()) % row, 0);
  EXPECT_GT(ItemWidget(DID_OK)->geometry().top(), list.bottom());  // y = 5 is below y = 30
}

TEST_F(DialogTest, TheAboutBoxHasNoTitleBarAndItsIconStandsWhollyInsideAtTheIconSize) {
  platform_testing::RecordMessages(true);
  OneOffDialogTest::Load(DLG_ABOUT, TestDlgProc);
  EXPECT_TRUE(widget_->windowFlags() & Qt::FramelessWindowHint);
  const QLabel* icon = nullptr;
  // The icon is told from the text labels by its pixmap, which is null for them.
  for (const QLabel* label : widget_->findChildren<QLabel*>())
    if (!label->pixmap().isNull()) icon = label;
  ASSERT_NE(icon, nullptr);
  // The size comes from the label's own style, so the test holds under whichever style is running.
  const int size = icon->style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, icon);
  EXPECT_EQ(icon->size(), QSize(size, size));
  EXPECT_TRUE(widget_->rect().contains(icon->geometry()))
      << "icon at top " << icon->y() << ", dialog " << widget_->height() << " high";
  const QPixmap pixmap = icon->pixmap();
  // The size in device independent pixels is the pel count divided by the ratio: at ratio 2 an
  // icon of 32 needs 64 pels.
  EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(size, size));
  EXPECT_EQ(pixmap.devicePixelRatio(), icon->devicePixelRatioF());
  // Placed at (8, 65) from the lower left: its bottom edge stands 65 units up.
  const QFontMetrics metrics(widget_->font());
  // Converted like the controls of the other template: with a font 16 high, 65 units are 130
  // pixels above the lower edge of the dialog.
  EXPECT_NEAR(icon->geometry().bottom() + 1, widget_->height() - 65 * metrics.height() / 8.0, 1);
  EXPECT_NEAR(icon->x(), 8 * metrics.averageCharWidth() / 4.0, 1);
}

TEST(IconPixmap, TakesAsManyPelsAsTheDisplayShowsAndItsOwnWhereThoseFit) {
  // Without a size the pixmap has the icon's own pels, which serve below as the measure for an
  // unscaled result.
  const QImage own = platform::IconPixmap(MainIcon).toImage();
  ASSERT_EQ(own.size(), QSize(MainIcon.cx, MainIcon.cy));
  const struct {
    int size;
    qreal ratio;
    // The size times the ratio, so 32 at 1.5 gives 48.
    int pels;
  } cases[] = {{32, 1.0, 32}, {32, 1.5, 48}, {32, 2.0, 64}, {16, 1.0, 16}, {64, 1.0, 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " at " << c.ratio);
    const QPixmap pixmap = platform::IconPixmap(MainIcon, c.size, c.ratio);
    EXPECT_EQ(pixmap.size(), QSize(c.pels, c.pels));
    EXPECT_EQ(pixmap.devicePixelRatio(), c.ratio);
    EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(c.size, c.size));
    // Pels can be compared one by one only where the counts agree; a scaled pixmap has others.
    if (c.pels == MainIcon.cx) {
      EXPECT_EQ(pixmap.toImage(), own);  // its own pels, unscaled
    }
  }
}

TEST_F(DialogTest, MnemonicsBecomeQtMnemonics) {
  Load();
  auto* check = qobject_cast<QAbstractButton*>(ItemWidget(kAutoCheck));
  ASSERT_NE(check, nullptr);
  // The tilde of the template becomes Qt's ampersand, and the ampersand of the text is doubled,
  // since Qt would otherwise take it for a second mnemonic.
  EXPECT_EQ(check->text(), QStringLiteral("&Hidden && shown"));
  EXPECT_EQ(qobject_cast<QAbstractButton*>(ItemWidget(DID_OK))->text(), QStringLiteral("&OK"));
}

// One key press and the single message it must cause; source is compared only when command is not
// 0.
struct KeyCase {
  const char* name;
  USHORT dialog;
  USHORT focus;  // 0: leave the focus where loading put it
  Qt::Key key;
  USHORT command;  // 0: a WM_CONTROL LN_ENTER from the focused list
  USHORT source;
  bool toFocus = false;  // the key goes to the focused control, which passes it on
};

TEST_F(DialogTest, EnterAndEscapeReachTheProcedureAndCloseNothing) {
  const KeyCase cases[] = {
      {"Enter in the field: the first default button", kDialog, kField, Qt::Key_Return, DID_OK,
       CMDSRC_PUSHBUTTON},
      {"keypad Enter", kDialog, kField, Qt::Key_Enter, DID_OK, CMDSRC_PUSHBUTTON},
      {"Enter on a check box", kDialog, kAutoCheck, Qt::Key_Return, DID_OK, CMDSRC_PUSHBUTTON},
      {"Enter on a push button: its own id", kDialog, kApply, Qt::Key_Return, kApply,
       CMDSRC_PUSHBUTTON},
      {"Enter in a list box: LN_ENTER", kDialog, kList, Qt::Key_Return, 0, 0},
      {"Escape", kDialog, kField, Qt::Key_Escape, DID_CANCEL, CMDSRC_OTHER},
      {"Escape on a push button", kDialog, DID_OK, Qt::Key_Escape, DID_CANCEL, CMDSRC_OTHER},
      {"the first BS_DEFAULT button", kFirstDefaultDialog, kField, Qt::Key_Return, kGo,
       CMDSRC_PUSHBUTTON},
      {"no default button: DID_OK", kNoDefaultDialog, kField, Qt::Key_Return, DID_OK, CMDSRC_OTHER},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a freshly loaded dialog, so neither focus nor state carries over from the
    // case before.
    Load(c.dialog);
    Show();
    if (c.focus) ItemWidget(c.focus)->setFocus();
    // Even when the key is sent to the dialog itself, the focused control decides the outcome:
    // Return gives kApply with the focus on Apply, but DID_OK with it on the check box.
    QTest::keyClick(c.toFocus ? ItemWidget(c.focus) : widget_, c.key);
    platform_testing::Pump();
    if (c.command)
      ExpectDialogMessages({Command(c.command, c.source)});
    else
      ExpectDialogMessages({Control(kList, LN_ENTER)});
    EXPECT_TRUE(widget_->isVisible());  // the procedure did not dismiss it
    WinDestroyWindow(dialog_);
    // The handle is dead now and must not stay in the fixture; clearing the record then drops what
    // the destruction sent.
    dialog_ = NULLHANDLE;
    platform_testing::RecordedMessages().clear();
  }
}

TEST_F(DialogTest, ClosingTheWindowIsACancelForTheProcedure) {
  Load();
  Show();
  // The procedure first gets WM_CLOSE and hands it to WinDefDlgProc, which turns it into a
  // DID_CANCEL command. TestDlgProc ignores that command, so the window stays visible.
  widget_->close();
  platform_testing::Pump();
  ExpectDialogMessages(
      {MessageRecord{dialog_, WM_CLOSE, 0, 0, true}, Command(DID_CANCEL, CMDSRC_OTHER)});
  EXPECT_TRUE(widget_->isVisible());
}

TEST_F(DialogTest, APushButtonClickPostsItsId) {
  Load();
  Show();
  // The click dismisses nothing, as dismissOn is still 0; the command alone reaches the procedure.
  QTest::mouseClick(ItemWidget(kApply), Qt::LeftButton);
  platform_testing::Pump();
  ExpectDialogMessages({Command(kApply, CMDSRC_PUSHBUTTON)});
  EXPECT_TRUE(widget_->isVisible());
}

TEST_F(DialogTest, SetCheckReportsNothingAndAClickTogglesAndReports) {
  Load();
  Show();
  auto* check = qobject_cast<QAbstractButton*>(ItemWidget(kAutoCheck));
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(WinSendDlgItemMsg(dialog_, kAutoCheck, BM_SETCHECK, MPFROMSHORT(TRUE), 0), 0u);
  EXPECT_EQ(WinSendDlgItemMsg(dialog_, kAutoCheck, BM_QUERYCHECK, 0, 0), 1u);
  EXPECT_TRUE(check->isChecked());
  platform_testing::Pump();
  // Setting the state by message is the program's own doing, so no BN_CLICKED follows even after
  // the loop has run.
  ExpectDialogMessages({});

  // Aims at the box at the left end; the centre of the widget, where a click goes by default, can
  // lie beyond the text and miss.
  QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
  // The state has changed before the loop runs; only the notifications wait for the pump, which
  // then delivers both, one for the click and one for the space key.
  EXPECT_EQ(WinSendDlgItemMsg(dialog_, kAutoCheck, BM_QUERYCHECK, 0, 0), 0u);
  EXPECT_FALSE(check->isChecked());
  check->setFocus();
  QTest::keyClick(check, Qt::Key_Space);
  EXPECT_EQ(WinSendDlgItemMsg(dialog_, kAutoCheck, BM_QUERYCHECK, 0, 0), 1u);
  EXPECT_TRUE(check->isChecked());
  platform_testing::Pump();  // the loop reports what the user did
  ExpectDialogMessages({Control(kAutoCheck, BN_CLICKED), Control(kAutoCheck, BN_CLICKED)});
}

TEST_F(DialogTest, APlainCheckBoxReportsAClickButKeepsItsState) {
  Load();
  Show();
  auto* check = qobject_cast<QAbstractButton*>(ItemWidget(kPlainCheck));
  ASSERT_NE(check, nullptr);
  QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
  // With BS_CHECKBOX the state is left to the dialog procedure. TestDlgProc does not set it, so it
  // stays 0 although the click is reported.
  EXPECT_EQ(WinSendDlgItemMsg(dialog_, kPlainCheck, BM_QUERYCHECK, 0, 0), 0u);
  EXPECT_FALSE(check->isChecked());
  platform_testing::Pump();  // the loop reports what the user did
  ExpectDialogMessages({Control(kPlainCheck, BN_CLICKED)});
}

TEST_F(DialogTest, ItemTextIsSetQueriedAndTruncated) {
  Load();
  EXPECT_EQ(WinSetDlgItemText(dialog_, kField, "C:\\WORK"), TRUE);
  auto* edit = qobject_cast<QLineEdit*>(ItemWidget(kField));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), QStringLiteral("C:\\WORK"));
  // Filled with x so that a missing closing null would show in the comparison.
  char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
  // The size includes the null: five bytes take four characters, and the result counts those four
  // without it.
  EXPECT_EQ(WinQueryDlgItemText(dialog_, kField, sizeof buffer, buffer), 4);
  EXPECT_STREQ(buffer, "C:\\W");
  WinSetDlgItemText(dialog_, kLabel, "Other");
  char label[32];
  EXPECT_EQ(WinQueryDlgItemText(dialog_, kLabel, sizeof label, label), 5);
  EXPECT_STREQ(label, "Other");
  // No control has the id 999, so the call reports failure.
  EXPECT_EQ(WinSetDlgItemText(dialog_, 999, "none"), FALSE);
}

TEST_F(DialogTest, TypingIntoAFieldReportsEnChangeWithinItsLimit) {
  Load();
  Show();
  WinSendDlgItemMsg(dialog_, kField, EM_SETTEXTLIMIT, MPFROMSHORT(3), 0);
  WinSetDlgItemText(dialog_, kField, "");  // set by message: nothing reported
  // The limit is 3, so the fourth key changes nothing and reports nothing: the text is "abc" with
  // three EN_CHANGE, not four.
  QTest::keyClicks(ItemWidget(kField), "abcd");
  char buffer[16];
  WinQueryDlgItemText(dialog_, kField, sizeof buffer, buffer);
  EXPECT_STREQ(buffer, "abc");
  platform_testing::Pump();  // the loop reports what the user did
  ExpectDialogMessages(
      {Control(kField, EN_CHANGE), Control(kField, EN_CHANGE), Control(kField, EN_CHANGE)});
}

TEST_F(DialogTest, WinDlgBoxReturnsTheDismissValueWithTheDriverAtTheKeys) {
  dismissOn = DID_OK;
  dismissWith = 42;
  HWND running = NULLHANDLE;
  bool shownModal = false;
  // WinDlgBox does not return before the dialog has ended, so the checks on the running dialog and
  // its keys are made from this driver.
  platform_testing::SetDialogDriver([&](HWND hwnd) {
    running = hwnd;
    // The widget is looked up by its template id because WinDlgBox loads the dialog itself and the
    // fixture's widget_ is not set.
    QWidget* widget = DialogWidget(kDialog);
    shownModal = widget && widget->isVisible() && widget->isModal();
    // Escape is only a command: the procedure keeps the dialog open.
    QTest::keyClick(widget, Qt::Key_Escape);
    // Posted between the two keys, it must arrive between their commands, which shows that keys
    // and posted messages keep one order.
    WinPostMsg(hwnd, WM_USER, 1, 2);
    QTest::keyClick(widget, Qt::Key_Return);
  });
  platform_testing::RecordMessages(true);
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, NULLHANDLE, TestDlgProc, NULLHANDLE, kDialog, nullptr), 42);
  EXPECT_TRUE(shownModal);
  ASSERT_NE(running, NULLHANDLE);
  // Command() below builds its records with dialog_, so it has to be the dialog that ran.
  dialog_ = running;
  EXPECT_TRUE(SameMessages(
      {
          {{running, WM_INITDLG, 0, 0, false}, kAnyMp1},  // whichever control takes the focus
          Command(DID_CANCEL, CMDSRC_OTHER),
          MessageRecord{running, WM_USER, 1, 2, true},
          Command(DID_OK, CMDSRC_PUSHBUTTON),
          MessageRecord{running, WM_DESTROY, 0, 0, false},
      },
      MessagesTo(running)));
  EXPECT_EQ(WinWindowFromID(running, kField), NULLHANDLE);  // destroyed with the dialog
  // That dialog is destroyed already; the fixture must not keep its handle.
  dialog_ = NULLHANDLE;
}

// A dialog that runs a second one over itself, as a help button does.
USHORT innerResult = 0;
// Apply runs the inner dialog while this message is still being handled, so one modal run is
// nested in the other. The inner result goes to a global, since a dialog procedure has no other
// way to hand it to the test; OK ends the outer dialog with 3.
MRESULT OuterDlgProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND && USHORT1FROMMP(mp1) == kApply) {
    innerResult = WinDlgBox(HWND_DESKTOP, hwnd, TestDlgProc, NULLHANDLE, kNoDefaultDialog, nullptr);
    return 0;
  }
  if (msg == WM_COMMAND && USHORT1FROMMP(mp1) == DID_OK) {
    WinDismissDlg(hwnd, 3);
    return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(DialogTest, ADialogOverADialogRunsAndReturnsToIt) {
  dismissOn = DID_CANCEL;  // the inner dialog's procedure
  dismissWith = 5;
  HWND outer = NULLHANDLE;
  bool stackedOverOuter = false;
  bool outerStillShown = false;
  // Called once for each dialog that starts to run. The first call is for the outer one and clicks
  // Apply, which starts the inner dialog; the second call, with outer set, checks the stacking and
  // ends the inner with Escape.
  platform_testing::SetDialogDriver([&](HWND hwnd) {
    QWidget* inner = DialogWidget(kNoDefaultDialog);
    if (!outer) {
      outer = hwnd;
      QTest::mouseClick(ControlWidget(hwnd, kApply), Qt::LeftButton);
      WinPostMsg(hwnd, WM_USER, 0, 0);  // handled once the inner dialog is gone
      return;
    }
    QWidget* widget = DialogWidget(kDialog);
    // The inner window must name the outer one as its transient parent, by which the window system
    // keeps it above.
    stackedOverOuter = inner && inner->windowHandle() &&
                       inner->windowHandle()->transientParent() == widget->windowHandle();
    QTest::keyClick(inner, Qt::Key_Escape);
    WinPostMsg(outer, WM_COMMAND, MPFROMUSHORT(DID_OK), 0);
    // Read while the posted DID_OK still waits in the queue; handling it would hide the outer
    // dialog.
    outerStillShown = widget->isVisible();
  });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, NULLHANDLE, OuterDlgProc, NULLHANDLE, kDialog, nullptr), 3);
  EXPECT_EQ(innerResult, 5);
  EXPECT_TRUE(stackedOverOuter);
  EXPECT_TRUE(outerStillShown);
}

TEST_F(DialogTest, DismissingDuringInitEndsTheDialogAtOnce) {
  dismissWith = 9;
  // Must never be called: a call means that the dialog ran although it had been dismissed.
  platform_testing::SetDialogDriver([](HWND) { ADD_FAILURE() << "the dialog ran"; });
  Load();
  // The dismissal falls between loading and running, so WinProcessDlg finds it already made and
  // returns 9 without showing the dialog.
  WinDismissDlg(dialog_, 9);
  EXPECT_EQ(WinProcessDlg(dialog_), 9);
  EXPECT_FALSE(widget_->isVisible());
}

TEST_F(DialogTest, ByDefaultACommandDismissesTheDialogWithItsId) {
  struct Case {
    const char* name;
    // Installed as the driver, so it acts on the dialog while WinDlgBox runs it.
    std::function<void(HWND)> act;
    USHORT result;
  };
  const Case cases[] = {
      {"a push button's click",
       [](HWND dlg) { QTest::mouseClick(ControlWidget(dlg, kApply), Qt::LeftButton); }, kApply},
      {"Enter: the default button",
       [](HWND) { QTest::keyClick(DialogWidget(kDialog), Qt::Key_Return); }, DID_OK},
      {"Escape", [](HWND) { QTest::keyClick(DialogWidget(kDialog), Qt::Key_Escape); }, DID_CANCEL},
      {"closing the window", [](HWND) { DialogWidget(kDialog)->close(); }, DID_CANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform_testing::SetDialogDriver(c.act);
    // WinDefDlgProc is the dialog's procedure here, with nothing before it to swallow commands, so
    // the id of each command becomes the result.
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, NULLHANDLE, kDialog, nullptr),
              c.result);
  }
}

TEST_F(DialogTest, ADismissedDialogRunsAgain) {
  dismissOn = DID_OK;
  // Gets one entry for each run, so its length also shows that the driver was called twice.
  std::vector<bool> shownWhenStarted;
  platform_testing::SetDialogDriver([&](HWND) {
    shownWhenStarted.push_back(widget_->isVisible());
    QTest::keyClick(widget_, Qt::Key_Return);
  });
  // The driver uses widget_, which loading sets; it is not called before WinProcessDlg runs the
  // dialog.
  Load();
  dismissWith = 1;
  EXPECT_EQ(WinProcessDlg(dialog_), 1);
  EXPECT_FALSE(widget_->isVisible());
  // A value other than the first run's, so a result left over from that run would be noticed.
  // Dismissing only hides the dialog, which is why the same handle can run again.
  dismissWith = 2;
  EXPECT_EQ(WinProcessDlg(dialog_), 2);
  EXPECT_FALSE(widget_->isVisible());
  EXPECT_EQ(shownWhenStarted, (std::vector<bool>{true, true}));
}

// Destroys the dialog from inside its own message handling and returns at once, without using hwnd
// again.
MRESULT SelfDestroyingDlgProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND && USHORT1FROMMP(mp1) == kApply) {
    WinDestroyWindow(hwnd);
    return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(DialogTest, ADialogThatDestroysItselfWhileRunningEndsItsRun) {
  HWND running = NULLHANDLE;
  platform_testing::SetDialogDriver([&](HWND hwnd) {
    running = hwnd;
    QTest::mouseClick(ControlWidget(hwnd, kApply), Qt::LeftButton);
  });
  // No WinDismissDlg call has set a result, so the run ends with DID_ERROR instead of waiting for
  // a dialog that is gone.
  EXPECT_EQ(
      WinDlgBox(HWND_DESKTOP, NULLHANDLE, SelfDestroyingDlgProc, NULLHANDLE, kDialog, nullptr),
      DID_ERROR);
  EXPECT_FALSE(WinIsWindow(NULLHANDLE, running));
  // Both the handle and the Qt widget behind it have to be gone.
  EXPECT_EQ(DialogWidget(kDialog), nullptr);
}

}  // namespace
