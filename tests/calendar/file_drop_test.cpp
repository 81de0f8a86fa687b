// Files dropped on the calendar, in the whole program in-process: Qt's drag
// events on the frame become one WM_DROPFILES for the client, sent from the
// loop, and the files go through Datestamp File as one set over the calendar.
// A drop is refused while a modal window is up or the last one is pending,
// and never taken as a move. The real XDND drop is in tests/e2e.
#include <gtest/gtest.h>

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/dlg.h"
#include "resources/ids.h"
#include "support/dialog_items.h"
#include "support/message_sequence.h"
#include "support/program_fixture.h"

namespace {

class FileDropTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path().toStdString();
  }

  // Sends the drag's enter and, when it was taken, its drop to the frame, as
  // Qt does; whether the drop was taken, and with what action.
  static bool Drop(const std::vector<std::string>& paths, Qt::DropActions offered,
                   Qt::DropAction* action = nullptr) {
    QMimeData data;
    std::string list;
    for (const std::string& path : paths) list += "file://" + path + "\r\n";
    data.setData(QStringLiteral("text/uri-list"), QByteArray::fromStdString(list));
    QWidget* frame = FrameWidget();
    const QPoint middle = frame->rect().center();
    QDragEnterEvent enter(middle, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(middle, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &drop);
    if (action) *action = drop.dropAction();
    return drop.isAccepted();
  }

  // The "File:" line of each dialog run (empty for the chooser), each
  // cancelled.
  void CancelEachDialog(const std::function<void()>& meanwhile = {}) {
    platform_testing::SetDialogDriver([this, meanwhile](HWND hwndDlg) {
      shown_.push_back(dialog_items::ItemText(hwndDlg, IDC_FILE_PATH));
      owners_.push_back(WinQueryWindow(hwndDlg, QW_OWNER, FALSE));
      if (meanwhile) meanwhile();
      dialog_items::Press(hwndDlg, DID_CANCEL);
    });
  }

  // One WM_DROPFILES came, to the client, with `files` paths.
  ::testing::AssertionResult OneDropOf(SHORT files) const {
    return message_sequence::SameMessages(
        {{{client, WM_DROPFILES, MPFROMSHORT(files), 0, false}, message_sequence::kAnyMp2}},
        message_sequence::MessagesOf({WM_DROPFILES}));
  }

  QTemporaryDir dir_;
  std::string root_;
  std::vector<std::string> shown_;
  std::vector<HWND> owners_;
};

TEST_F(FileDropTest, EachDroppedFileGoesThroughTheCommandInTurnOverTheCalendar) {
  const std::string a = root_ + "/a.txt", b = root_ + "/b.txt";
  for (const std::string& path : {a, b})
    QFile(QString::fromStdString(path)).open(QIODevice::WriteOnly);
  CancelEachDialog();
  Qt::DropAction action = Qt::IgnoreAction;
  bool taken = false;
  RunProgram([&] {
    platform_testing::Pump();
    taken = Drop({a, b}, Qt::CopyAction | Qt::MoveAction, &action);
    EXPECT_TRUE(shown_.empty());  // not inside Qt's drop handling
    platform_testing::Pump();
    CloseProgram();
  });
  EXPECT_TRUE(taken);
  EXPECT_EQ(action, Qt::CopyAction);  // the source keeps its file
  EXPECT_TRUE(OneDropOf(2));
  // Then the set's account, which has no "File:" line.
  EXPECT_EQ(shown_, (std::vector<std::string>{"File:  " + a, "File:  " + b, ""}));
  EXPECT_EQ(owners_, (std::vector<HWND>{client, client, client}));
}

// A dropped path means what the kernel means by it: ".." after a link to a
// directory goes up from the link's target.
TEST_F(FileDropTest, ADroppedPathThroughALinkIsTheFileTheKernelMeans) {
  ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("other/sub")));
  for (const char* name : {"/victim", "/other/victim"})
    QFile(QString::fromStdString(root_ + name)).open(QIODevice::WriteOnly);
  ASSERT_TRUE(QFile::link(QStringLiteral("other/sub"), dir_.filePath(QStringLiteral("d"))));
  CancelEachDialog();
  RunProgram([&] {
    platform_testing::Pump();
    EXPECT_TRUE(Drop({root_ + "/d/../victim"}, Qt::CopyAction));
    platform_testing::Pump();
    CloseProgram();
  });
  EXPECT_EQ(shown_, (std::vector<std::string>{"File:  " + root_ + "/other/victim"}));
}

TEST_F(FileDropTest, ADropIsRefusedWhileAModalWindowIsUpWhenOnlyAMoveIsOfferedAndWhilePending) {
  const std::string a = root_ + "/a.txt";
  QFile(QString::fromStdString(a)).open(QIODevice::WriteOnly);
  bool duringChooser = true, moveOnly = true, whilePending = true;
  // The chooser is up first (Datestamp File from the menu), then the drop's
  // own dialog.
  CancelEachDialog([&] {
    if (shown_.size() == 1) duringChooser = Drop({a}, Qt::CopyAction);
  });
  RunProgram([&] {
    platform_testing::Pump();
    WinSendMsg(client, WM_COMMAND, MPFROMUSHORT(CMD_DATESTAMP), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    moveOnly = Drop({a}, Qt::MoveAction);
    EXPECT_TRUE(Drop({a}, Qt::CopyAction));
    whilePending = Drop({a}, Qt::CopyAction);
    platform_testing::Pump();
    CloseProgram();
  });
  EXPECT_FALSE(duringChooser);
  EXPECT_FALSE(moveOnly);
  EXPECT_FALSE(whilePending);
  EXPECT_TRUE(OneDropOf(1));
  EXPECT_EQ(shown_, (std::vector<std::string>{"", "File:  " + a}));
}

}  // namespace
