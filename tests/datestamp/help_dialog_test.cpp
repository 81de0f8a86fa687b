// The help page: its lines as the user reads them, and what closes it.
#include "datestamp/help_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/dlg.h"
#include "resources/ids.h"
#include "support/dialog_items.h"
#include "support/loaded_dialog.h"
#include "support/platform_testing.h"

namespace {

// Checks the help page from two sides: its labels and button as Qt widgets, and the result its
// modal loop returns. Closing is tried with commands pressed from code and with a mouse click on
// the button. During a modal run a driver callback stands in for the user, and it falls back on
// DID_ERROR so that a dialog which fails to close shows up as a wrong result.
class HelpDialogTest : public ProgramDialogTest {
 protected:
  HelpDialogTest() : ProgramDialogTest(HELPMSGDLGPROC, DLG_DATESTAMP_HELP) {}
};

TEST_F(HelpDialogTest, TheLinesReadBackWithTheirBlanksAndOnlyTheFirstCentred) {
  Open();
  QWidget* widget = dialog_items::DialogWidget(DLG_DATESTAMP_HELP);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->windowTitle(), QString());
  // Blank lines are labels made of spaces, 42 or 41 of them, and trailing blanks count because
  // whole strings are compared.
  const std::vector<std::string> expected = {
      "Datestamp File",
      std::string(42, ' '),
      "   Select  OKAY  to change the file's date",
      "and time to the date and time indicated   ",
      "by the scrollable list boxes.   If the    ",
      "'Datestamp File with Current Date' box is ",
      "checked, the file will be datestamped with",
      "the current system date and time.         ",
      std::string(42, ' '),
      "   File information shown includes the    ",
      "current date and time stamp, the numeric  ",
      "value of the attribute, the file size, the",
      "amount of disk space actually allocated to the",
      "file, and the percent of wasted space (slack).",
      std::string(41, ' '),
      "   The 'Creation' and 'Last Access' dates ",
      "and times will only be valued for disks   ",
      "formatted with HPFS.                      ",
  };
  std::vector<std::string> lines;
  // The labels come in child order, which says nothing of where they stand, hence the separate
  // check of their heights below.
  const QList<QLabel*> labels = widget->findChildren<QLabel*>();
  for (const QLabel* label : labels) lines.push_back(label->text().toStdString());
  EXPECT_EQ(lines, expected);
  // This has to stop the test on a mismatch, since front() below needs a list that is not empty.
  ASSERT_EQ(static_cast<std::size_t>(labels.size()), expected.size());
  // Top to bottom, in the order the user reads them.
  for (qsizetype i = 1; i < labels.size(); ++i)
    EXPECT_GT(labels[i]->y(), labels[i - 1]->y()) << "line " << i;
  EXPECT_TRUE(labels.front()->alignment() & Qt::AlignHCenter);
  for (qsizetype i = 1; i < labels.size(); ++i)
    EXPECT_TRUE(labels[i]->alignment() & Qt::AlignLeft) << "line " << i;
  auto* okay = qobject_cast<QAbstractButton*>(dialog_items::ControlWidget(dialog_, DID_OK));
  ASSERT_NE(okay, nullptr);
  EXPECT_EQ(okay->text(), QStringLiteral("Okay"));
}

// Okay and Esc end it with TRUE; any other command goes to the default
// procedure, which ends a dialog with the command's id.
TEST_F(HelpDialogTest, OkayAndCancelCloseItWithTrueOtherCommandsWithTheirId) {
  struct Case {
    USHORT command;
    USHORT result;
  };
  // DID_OK has the same value as TRUE, so the Cancel case is the one that tells the procedure's
  // own answer from the default of returning the id.
  for (const Case c : {Case{DID_OK, TRUE}, Case{DID_CANCEL, TRUE}, Case{IDC_HELP, IDC_HELP}}) {
    SCOPED_TRACE(c.command);
    const HWND dlg = Open();
    // The command comes before the loop starts, so WinProcessDlg must still deliver the result it
    // set.
    dialog_items::Press(dlg, c.command);
    platform_testing::SetDialogDriver([](HWND hwnd) { WinDismissDlg(hwnd, DID_ERROR); });
    EXPECT_EQ(WinProcessDlg(dlg), c.result);
    WinDestroyWindow(dlg);
    // The window is already destroyed, so the fixture must not keep its handle.
    dialog_ = NULLHANDLE;
  }
}

TEST_F(HelpDialogTest, AClickOnOkayClosesIt) {
  bool clicked = false;
  platform_testing::SetDialogDriver([&](HWND hwnd) {
    QWidget* okay = dialog_items::ControlWidget(hwnd, DID_OK);
    if (okay == nullptr) {
      ADD_FAILURE() << "no Okay button";
      // Without this the modal loop would have nothing left to end it, as no click follows.
      WinDismissDlg(hwnd, DID_ERROR);
      return;
    }
    QTest::mouseClick(okay, Qt::LeftButton);
    clicked = true;
  });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, HELPMSGDLGPROC, NULLHANDLE, DLG_DATESTAMP_HELP,
                      nullptr),
            TRUE);
  // The result alone would not show that the mouse click was what closed the dialog.
  EXPECT_TRUE(clicked);
}

}  // namespace
