// Datestamp File in the whole program, in-process: Ctrl+D or the menu runs
// the chooser over the calendar; what follows depends on its result.
#include "datestamp/datestamp_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <string>

#include "platform/dlg.h"
#include "resources/ids.h"
#include "support/guards.h"
#include "support/program_fixture.h"

namespace {

class DatestampCommandTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    ASSERT_TRUE(dir_.isValid());
    root_ = QFile::encodeName(dir_.path()).toStdString();
    QFile file(dir_.filePath("notes.md"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(chdir(root_.c_str()), 0);
    platform_testing::SetDriveRoots({root_});
  }

  // Runs the program and in it the command, started by `start`; `drive`
  // works the chooser once it runs.
  void RunCommand(std::function<void()> start, std::function<void(HWND)> drive) {
    RunProgram([&] {
      platform_testing::Pump();
      platform_testing::SetDialogDriver([&](HWND hwndDlg) {
        QWidget* dialog = WidgetNamed(QStringLiteral("dialog-%1").arg(DLG_CHOOSE_FILE));
        chooserRan_ = dialog && dialog->isVisible() && dialog->isModal();
        chooserOwner_ = WinQueryWindow(hwndDlg, QW_OWNER, FALSE);
        drive(hwndDlg);
      });
      start();
      platform_testing::Pump();
      CloseProgram();
    });
  }

  static QWidget* WidgetNamed(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == name) return w;
    return nullptr;
  }

  QTemporaryDir dir_;
  WorkingDirectoryGuard workingDirectory_;
  std::string root_;
  bool chooserRan_ = false;
  HWND chooserOwner_ = NULLHANDLE;
};

TEST_F(DatestampCommandTest, CtrlDRunsTheChooserOverTheCalendarAndEscapeEndsItSilently) {
  RunCommand([] { QTest::keyClick(FrameWidget(), Qt::Key_D, Qt::ControlModifier); },
             [](HWND) {
               QTest::keyClick(WidgetNamed(QStringLiteral("dialog-%1").arg(DLG_CHOOSE_FILE)),
                               Qt::Key_Escape);
             });
  EXPECT_TRUE(chooserRan_);
  EXPECT_EQ(chooserOwner_, client);
  EXPECT_TRUE(platform_testing::MessageBoxes().empty());
}

TEST_F(DatestampCommandTest, AChosenFileComesToTheStepsThatFollow) {
  RunCommand(
      [this] {
        WinSendMsg(client, WM_COMMAND, MPFROMUSHORT(CMD_DATESTAMP),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
      },
      [](HWND hwndDlg) {
        WinSetDlgItemText(hwndDlg, IDC_FILE_NAME, "notes.md");
        WinSendMsg(hwndDlg, WM_COMMAND, MPFROMUSHORT(DID_OK),
                   MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
      });
  EXPECT_TRUE(chooserRan_);
  EXPECT_EQ(AppState.chosenPath, root_ + "/notes.md");
  const auto& boxes = platform_testing::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Datestamp File is not available in this version.");
  EXPECT_EQ(boxes[0].owner, client);
}

}  // namespace
