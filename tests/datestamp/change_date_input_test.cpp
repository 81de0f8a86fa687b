// The Change File Date dialog run as the user runs it, with real key presses
// and clicks on its widgets.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "change_date_fixture.h"
#include "support/message_sequence.h"

namespace {

using dialog_items::ControlWidget;
using dialog_items::DialogWidget;
using dialog_items::SelectedText;

class ChangeDateInputTest : public ChangeDateTest {
 protected:
  using Driver = std::function<void(HWND, QWidget*)>;

  // Runs the dialog; `drive` gets it once it is shown and active, and
  // `driveHelp` the help page when that runs over it.
  USHORT Run(Driver drive, Driver driveHelp = nullptr) {
    // A dialog that a failed step leaves open is ended, so the test goes on.
    std::vector<HWND> running;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&running] {
      ADD_FAILURE() << "the dialog did not end";
      for (auto it = running.rbegin(); it != running.rend(); ++it) WinDismissDlg(*it, DID_ERROR);
    });
    watchdog.start(10'000);
    platform_testing::SetDialogDriver([drive, driveHelp, &running](HWND hwnd) {
      running.push_back(hwnd);
      QWidget* help = DialogWidget(DLG_DATESTAMP_HELP);
      const bool isHelp = help && help->isVisible();
      if (isHelp && !driveHelp) ADD_FAILURE() << "the help page ran";
      QWidget* widget = isHelp ? help : DialogWidget(DLG_CHANGE_DATE);
      if (widget) {
        widget->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(widget));
      }
      if (widget && !HasFailure()) (isHelp ? driveHelp : drive)(hwnd, widget);
      if (!widget || HasFailure()) WinDismissDlg(hwnd, DID_ERROR);
    });
    const USHORT result = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, CHANGEDATEDLGPROC, NULLHANDLE,
                                    DLG_CHANGE_DATE, nullptr);
    platform_testing::SetDialogDriver(nullptr);
    return result;
  }

  // A key for the focused control of a dialog.
  static void Key(QWidget* dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, key, modifiers);
  }
};

TEST_F(ChangeDateInputTest, TheKeyboardAloneWorksTheDialog) {
  std::vector<USHORT> focused;
  HWND outer = NULLHANDLE;
  bool helpShown = false;
  const USHORT result = Run(
      [&](HWND dlg, QWidget* widget) {
        outer = dlg;
        auto focusedId = [dlg] {
          for (USHORT id : {IDC_YEAR, IDC_MONTH, IDC_DAY, IDC_HOUR, IDC_MINUTE,
                            IDC_USE_CURRENT_DATE, DID_OK, DID_CANCEL, IDC_HELP})
            if (QApplication::focusWidget() == ControlWidget(dlg, id)) return id;
          return ID_NONE;
        };
        focused.push_back(focusedId());
        for (int i = 0; i < 9; ++i) {
          Key(widget, Qt::Key_Tab);
          focused.push_back(focusedId());
        }

        // Back on the year list: a step down is 1991; Enter is the list's.
        platform_testing::RecordMessages(true);
        Key(widget, Qt::Key_Down);
        Key(widget, Qt::Key_Return);
        platform_testing::Pump();
        platform_testing::RecordMessages(false);
        EXPECT_TRUE(widget->isVisible());  // Enter in a list ends nothing
        EXPECT_TRUE(message_sequence::SameMessages(
            {message_sequence::Notification(dlg, IDC_YEAR, LN_SELECT),
             message_sequence::Notification(dlg, IDC_YEAR, LN_ENTER)},
            message_sequence::MessagesTo(dlg, {WM_CONTROL})));

        // A mnemonic presses its button a moment later, as a click would.
        Key(widget, Qt::Key_H, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] {
          platform_testing::Pump();  // the help page runs and goes
          return helpShown;
        }));
        EXPECT_EQ(SelectedText(dlg, IDC_YEAR), "1991");
        // The page gave the keyboard back to the dialog it stood over.
        EXPECT_TRUE(QTest::qWaitForWindowActive(widget));
        Key(widget, Qt::Key_O, Qt::AltModifier);
      },
      [&](HWND help, QWidget* widget) {
        helpShown = WinQueryWindow(help, QW_OWNER, FALSE) == outer;
        Key(widget, Qt::Key_Escape);
      });

  const std::vector<USHORT> order = {
      IDC_YEAR, IDC_MONTH,  IDC_DAY,  IDC_HOUR, IDC_MINUTE, IDC_USE_CURRENT_DATE,
      DID_OK,   DID_CANCEL, IDC_HELP, IDC_YEAR};
  EXPECT_EQ(focused, order);
  EXPECT_TRUE(helpShown);
  EXPECT_EQ(result, TRUE);
  EXPECT_EQ(AppState.workingStatus.fdateLastWrite, MakeFDate(21, 12, 1991 - 1980));
  EXPECT_EQ(AppState.workingStatus.ftimeLastWrite, MakeFTime(0, 5, 14));
}

TEST_F(ChangeDateInputTest, EscapeAndAltCCancelAndWriteNothing) {
  struct Case {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Case cases[] = {{"Esc", Qt::Key_Escape, Qt::NoModifier},
                        {"Alt+C", Qt::Key_C, Qt::AltModifier}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const USHORT result = Run([&](HWND, QWidget* widget) {
      Key(widget, Qt::Key_Down);  // a change of year first
      Key(widget, c.key, c.modifiers);
    });
    EXPECT_EQ(result, FALSE);
    EXPECT_TRUE(SameBytes(AppState.workingStatus, StatusOf1990()));
  }
}

// A click on a row selects it; a click on the check box sets it; a click on
// OK ends the dialog.
TEST_F(ChangeDateInputTest, ClicksChooseAMinuteOrTheCurrentDate) {
  QString clickedMinute;
  USHORT result = Run([&](HWND dlg, QWidget*) {
    auto* view = qobject_cast<QAbstractItemView*>(ControlWidget(dlg, IDC_MINUTE));
    ASSERT_NE(view, nullptr);
    const QModelIndex current = view->currentIndex();
    ASSERT_TRUE(current.isValid());
    QModelIndex next = view->model()->index(current.row() + 1, 0);
    if (!view->viewport()->rect().contains(view->visualRect(next).center()))
      next = view->model()->index(current.row() - 1, 0);
    clickedMinute = next.data().toString();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(next).center());
    dialog_items::Click(dlg, DID_OK);
  });
  EXPECT_EQ(result, TRUE);
  ASSERT_FALSE(clickedMinute.isEmpty());
  EXPECT_EQ(AppState.workingStatus.ftimeLastWrite,
            MakeFTime(0, static_cast<unsigned>(clickedMinute.toInt()), 14));

  UseFile("/home/ann/letters/ledger.txt", StatusOf1990());
  bool checked = false;
  result = Run([&](HWND dlg, QWidget*) {
    dialog_items::Click(dlg, IDC_USE_CURRENT_DATE);
    checked = dialog_items::Checked(dlg, IDC_USE_CURRENT_DATE);
    dialog_items::Click(dlg, DID_OK);
  });
  EXPECT_TRUE(checked);
  EXPECT_EQ(result, TRUE);
  EXPECT_EQ(AppState.workingStatus.fdateLastWrite, FDATE{0x1623});
  EXPECT_EQ(AppState.workingStatus.ftimeLastWrite, FTIME{0x4BD2});
}

}  // namespace
