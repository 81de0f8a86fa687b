// A user's act in a dialog: what it reports reaches the dialog procedure
// from our loop, in the order of the acts, never from inside Qt's handler of
// the act (where the procedure may run a loop of its own, or destroy its
// dialog); and a modal loop that the act ends returns at once.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QTest>
#include <functional>
#include <vector>

#include "platform/dlg.h"
#include "support/dialog_items.h"
#include "support/loop_watch.h"
#include "support/message_sequence.h"
#include "support/platform_testing.h"
#include "support/test_resources.h"

namespace {

using dialog_items::ControlWidget;
using dialog_items::DialogWidget;
using message_sequence::Command;
using message_sequence::MessagesTo;
using message_sequence::Notification;
using message_sequence::SameMessages;
using platform_testing::MessageRecord;

constexpr USHORT kDialog = 860;
constexpr USHORT kList = 861;
constexpr USHORT kCheck = 862;
constexpr USHORT kApply = 863;
constexpr USHORT kInnerDialog = 870;

constexpr ULONG kTab = WS_VISIBLE | WS_TABSTOP;
constexpr DlgItemTemplate kItems[] = {
    {WC_LISTBOX, kList, "", 5, 30, 80, 60, kTab},
    {WC_BUTTON, kCheck, "Check", 100, 60, 80, 10, BS_AUTOCHECKBOX | kTab},
    {WC_BUTTON, kApply, "Apply", 100, 40, 40, 12, BS_PUSHBUTTON | kTab},
    {WC_BUTTON, DID_OK, "OK", 10, 5, 40, 12, BS_PUSHBUTTON | BS_DEFAULT | kTab},
};
constexpr DlgItemTemplate kInnerItems[] = {
    {WC_BUTTON, DID_OK, "OK", 10, 5, 40, 12, BS_PUSHBUTTON | BS_DEFAULT | kTab},
};
constexpr ULONG kFrame = FCF_TITLEBAR | FCF_DLGBORDER;
constexpr DlgTemplate kTemplate = {kDialog, 437, "Acts",       10,     10,
                                   200,     100, FS_DLGBORDER, kFrame, kItems};
constexpr DlgTemplate kInner = {kInnerDialog, 437, "Inner",      20,     20,
                                100,          40,  FS_DLGBORDER, kFrame, kInnerItems};
const DlgTemplate* const kDialogs[] = {&kTemplate, &kInner};
const ResourceDirectory kResources = {{}, {}, {}, kDialogs};

// What the procedure does on LN_ENTER from its list.
enum class Reaction { MessageBox, NestedDialog, DestroyDialog, DismissDialog };
Reaction reaction = Reaction::MessageBox;
USHORT answered = 0;  // what the box or the nested dialog returned
constexpr USHORT kReacted = 40;

void ClickOkOnTheBox() {
  QMessageBox* box = dialog_items::ShownMessageBox();
  ASSERT_NE(box, nullptr);
  QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
}

// The releases of keys and buttons, the last events of an act: a procedure
// told of the act from our loop hears of it once all have come.
int releases = 0;
int releasesAtEnter = -1;

class ReleaseCounter : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyRelease || e->type() == QEvent::MouseButtonRelease) ++releases;
    return false;
  }
};

MRESULT ReactingDlgProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      for (const char* item : {"zero", "one", "two"})
        WinSendDlgItemMsg(hwnd, kList, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(item));
      dialog_items::Select(hwnd, kList, 1);
      return FALSE;
    case WM_CONTROL:
      if (USHORT1FROMMP(mp1) != kList || USHORT2FROMMP(mp1) != LN_ENTER) return 0;
      releasesAtEnter = releases;
      switch (reaction) {
        case Reaction::MessageBox: {
          loop_watch::ActWhileWaiting clickOk(ClickOkOnTheBox);
          answered = WinMessageBox(HWND_DESKTOP, hwnd, "Entered", "List", 0, MB_OK);
          WinDismissDlg(hwnd, kReacted);
          break;
        }
        case Reaction::NestedDialog:
          answered =
              WinDlgBox(HWND_DESKTOP, hwnd, WinDefDlgProc, NULLHANDLE, kInnerDialog, nullptr);
          WinDismissDlg(hwnd, kReacted);
          break;
        case Reaction::DestroyDialog:
          WinDestroyWindow(hwnd);
          break;
        case Reaction::DismissDialog:
          WinDismissDlg(hwnd, kReacted);
          break;
      }
      return 0;
    case WM_COMMAND:
      return 0;  // the dialog ends only by its reaction
    default:
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

class UserActTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_testing::Reset();
    test_resources::UseTestResources(kResources);
    platform_testing::ShowMessageBoxes();
    qApp->installEventFilter(&releaseCounter_);
  }
  void TearDown() override {
    qApp->removeEventFilter(&releaseCounter_);
    platform_testing::Reset();
  }

  ReleaseCounter releaseCounter_;
};

// The acts that enter a list's item: the messages they raise come first.
struct EnterAct {
  const char* name;
  std::function<void(HWND)> act;
  std::vector<USHORT> raised;  // notifications from the list, in order
};

void DoubleClickTheLastItem(HWND dlg) {
  auto* view = qobject_cast<QAbstractItemView*>(ControlWidget(dlg, kList));
  const QPoint two = dialog_items::ItemRect(dlg, kList, 2).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, two);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, two);
}

void PressEnterInTheList(HWND dlg) {
  QWidget* list = ControlWidget(dlg, kList);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Return);
}

TEST_F(UserActTest, AProcedureMayRunALoopOrDestroyItsDialogOnLnEnter) {
  const EnterAct acts[] = {
      {"double click", DoubleClickTheLastItem, {LN_SELECT, LN_ENTER}},
      {"Enter key", PressEnterInTheList, {LN_ENTER}},
  };
  struct Outcome {
    const char* name;
    Reaction reaction;
    USHORT result;
    USHORT answer;
  };
  const Outcome outcomes[] = {
      {"a message box", Reaction::MessageBox, kReacted, MBID_OK},
      {"a nested dialog", Reaction::NestedDialog, kReacted, DID_OK},
      {"its dialog destroyed", Reaction::DestroyDialog, DID_ERROR, 0},
  };
  for (const EnterAct& a : acts) {
    for (const Outcome& o : outcomes) {
      SCOPED_TRACE(std::string(a.name) + ", " + o.name);
      reaction = o.reaction;
      answered = 0;
      HWND dlg = NULLHANDLE;
      HWND list = NULLHANDLE;  // gone with the dialog by the end
      int releasesAfterAct = 0;
      releasesAtEnter = -1;
      platform_testing::SetDialogDriver([&](HWND hwnd) {
        if (dlg) {  // the nested one: its OK ends it by default
          QTest::keyClick(DialogWidget(kInnerDialog), Qt::Key_Return);
          return;
        }
        dlg = hwnd;
        list = WinWindowFromID(hwnd, kList);
        platform_testing::RecordMessages(true);
        a.act(hwnd);
        releasesAfterAct = releases;
      });
      EXPECT_EQ(WinDlgBox(HWND_DESKTOP, NULLHANDLE, ReactingDlgProc, NULLHANDLE, kDialog, nullptr),
                o.result);
      EXPECT_EQ(answered, o.answer);
      EXPECT_EQ(releasesAtEnter, releasesAfterAct) << "told of the act inside Qt's handler of it";
      EXPECT_FALSE(WinIsWindow(NULLHANDLE, dlg));
      std::vector<message_sequence::Expected> expected;
      for (USHORT code : a.raised)
        expected.push_back(
            MessageRecord{dlg, WM_CONTROL, MPFROM2SHORT(kList, code), MPFROMHWND(list), false});
      expected.push_back(MessageRecord{dlg, WM_DESTROY, MPVOID, MPVOID, false});
      EXPECT_TRUE(SameMessages(expected, MessagesTo(dlg)));
      platform_testing::RecordMessages(false);
      platform_testing::RecordedMessages().clear();
    }
  }
}

TEST_F(UserActTest, ActsReachTheProcedureInTheirOrderAmongPostedMessages) {
  const HWND dlg =
      WinLoadDlg(HWND_DESKTOP, NULLHANDLE, ReactingDlgProc, NULLHANDLE, kDialog, nullptr);
  ASSERT_NE(dlg, NULLHANDLE);
  DialogWidget(kDialog)->show();
  platform_testing::Pump();
  platform_testing::RecordMessages(true);
  QWidget* check = ControlWidget(dlg, kCheck);
  const QPoint onTheBox(4, check->height() / 2);
  QTest::mouseClick(check, Qt::LeftButton, {}, onTheBox);
  QTest::mouseClick(ControlWidget(dlg, kApply), Qt::LeftButton);
  QTest::mouseClick(check, Qt::LeftButton, {}, onTheBox);
  // What the procedure's own messages cause reaches it at once, before the
  // acts that wait for the loop.
  dialog_items::Select(dlg, kList, 2);
  WinSendDlgItemMsg(dlg, kCheck, BM_CLICK, MPVOID, MPVOID);
  const MessageRecord select = Notification(dlg, kList, LN_SELECT);
  const MessageRecord clicked = Notification(dlg, kCheck, BN_CLICKED);
  EXPECT_TRUE(SameMessages({select, clicked}, MessagesTo(dlg)));

  // The program's loop sends what the acts reported, and returns only what
  // was posted.
  WinPostMsg(dlg, WM_USER, MPVOID, MPVOID);
  std::vector<USHORT> returned;
  QMSG qmsg{};
  while (WinGetMsg(NULLHANDLE, &qmsg, NULLHANDLE, 0, 0)) {
    returned.push_back(qmsg.msg);
    WinDispatchMsg(NULLHANDLE, &qmsg);
    if (qmsg.msg == WM_USER) break;
  }
  EXPECT_EQ(returned, (std::vector<USHORT>{WM_COMMAND, WM_USER}));
  EXPECT_TRUE(SameMessages({select, clicked, clicked, Command(dlg, kApply, CMDSRC_PUSHBUTTON),
                            clicked, MessageRecord{dlg, WM_USER, MPVOID, MPVOID, true}},
                           MessagesTo(dlg)));
  WinDestroyWindow(dlg);
}

// Each act ends its modal loop; the loop returns without waiting again.
TEST_F(UserActTest, ADoubleClickThatDismissesTheDialogEndsItsLoopAtOnce) {
  reaction = Reaction::DismissDialog;
  HWND dlg = NULLHANDLE;
  platform_testing::SetDialogDriver([&](HWND hwnd) { dlg = hwnd; });
  loop_watch::ActWhileWaiting doubleClick([&] { DoubleClickTheLastItem(dlg); });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, NULLHANDLE, ReactingDlgProc, NULLHANDLE, kDialog, nullptr),
            kReacted);
  EXPECT_TRUE(doubleClick.Acted());
  EXPECT_FALSE(doubleClick.WaitedAfterTheAct());
}

TEST_F(UserActTest, AClickOnTheOkOfAMessageBoxEndsItsLoopAtOnce) {
  QString text, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  loop_watch::ActWhileWaiting clickOk([&] {
    QMessageBox* box = dialog_items::ShownMessageBox();
    ASSERT_NE(box, nullptr);
    text = box->text();
    title = box->windowTitle();
    icon = box->icon();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, NULLHANDLE, "Error 2", "Unrecognized path", 1,
                          MB_OK | MB_ICONHAND),
            MBID_OK);
  EXPECT_TRUE(clickOk.Acted());
  EXPECT_FALSE(clickOk.WaitedAfterTheAct());
  EXPECT_EQ(text, QStringLiteral("Error 2"));
  EXPECT_EQ(title, QStringLiteral("Unrecognized path"));
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(dialog_items::ShownMessageBox(), nullptr);
}

}  // namespace
