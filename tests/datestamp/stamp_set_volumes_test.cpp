// A set of files reaching onto the tests' FUSE volume (see volume_fixture.h),
// with the whole program in-process: the cases a single stamp meets there
// are met by each file of a set stamped without its dialog.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/dlg.h"
#include "resources/ids.h"
#include "status_file_fixture.h"
#include "support/dialog_items.h"
#include "support/guards.h"
#include "support/program_fixture.h"
#include "volume_fixture.h"

namespace {

class StampSetVolumeTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    ASSERT_TRUE(home_.isValid());
    ASSERT_EQ(chdir(Home().c_str()), 0);
    // A volume that keeps no time change: no stamp takes there.
    if (const std::string why =
            volume_.Mount({"ignores-times", VolumeKind::kFuse, {"--times=ignore"}});
        !why.empty())
      GTEST_SKIP() << why;
    platform_testing::SetDriveRoots({Home(), volume_.Root()});
  }

  std::string Home() const { return QFile::encodeName(home_.path()).toStdString(); }

  QTemporaryDir home_;
  WorkingDirectoryGuard workingDirectory_;
  Volume volume_;  // declared last: unmounted first
};

// Among files on the local disk, one whose stamp the volume ignores and a
// link there that names one file when the status is read and another when
// it is updated (the tests' FUSE volume reads such a link's two targets in
// turn): neither is counted stamped, both are named with why, and neither
// the link's files nor the other change.
TEST_F(StampSetVolumeTest, AStampThatDoesNotTakeAndASwappedFileAreNamedAndNotCounted) {
  const std::string volume = volume_.Root();
  for (const std::string& path : {Home() + "/first.txt", Home() + "/last.txt",
                                  volume + "/ignored.txt", volume + "/real", volume + "/other"})
    MakeStatusFile(path, 0644);
  ASSERT_EQ(symlink((volume + "/real|" + volume + "/other").c_str(), (volume + "/shifty").c_str()),
            0);
  const FileSnapshot first = SnapshotOf(Home() + "/first.txt");
  const FileSnapshot ignored = SnapshotOf(volume + "/ignored.txt");
  const FileSnapshot real = SnapshotOf(volume + "/real");
  const FileSnapshot other = SnapshotOf(volume + "/other");

  std::string summary;
  std::vector<std::string> notStamped;
  platform_testing::SetDialogDriver([&](HWND hwndDlg) {
    switch (WinQueryWindowUShort(hwndDlg, QWS_ID)) {
      case DLG_CHANGE_DATE:
        dialog_items::Select(hwndDlg, IDC_YEAR, 1990 - 1980);
        return dialog_items::Press(hwndDlg, DID_OK);
      case DLG_SAME_STAMP:
        return dialog_items::Press(hwndDlg, IDC_SAME_FOR_ALL);
      default:
        summary = dialog_items::ItemText(hwndDlg, IDC_SET_SUMMARY);
        notStamped = dialog_items::ListItems(hwndDlg, IDC_SET_NOT_STAMPED);
        return dialog_items::Press(hwndDlg, DID_CANCEL);
    }
  });
  const std::vector<std::string> names = {"first.txt", volume + "/ignored.txt", volume + "/shifty",
                                          "last.txt"};
  EXPECT_EQ(RunProgram([] {}, names), 1);
  EXPECT_TRUE(summary.starts_with("Stamped 2 of 4 files with ")) << summary;
  EXPECT_EQ(notStamped,
            (std::vector<std::string>{volume + "/ignored.txt \u2014 the volume ignored the change",
                                      volume + "/shifty \u2014 no longer the same file"}));
  EXPECT_NE(SnapshotOf(Home() + "/first.txt").write, first.write);
  EXPECT_EQ(SnapshotOf(Home() + "/last.txt").write, SnapshotOf(Home() + "/first.txt").write);
  // The volume took the call and kept its times; only the change time moved.
  const FileSnapshot kept = SnapshotOf(volume + "/ignored.txt");
  EXPECT_EQ(std::tie(kept.write, kept.access, kept.contents),
            std::tie(ignored.write, ignored.access, ignored.contents));
  EXPECT_EQ(SnapshotOf(volume + "/real"), real);
  EXPECT_EQ(SnapshotOf(volume + "/other"), other);
}

}  // namespace
