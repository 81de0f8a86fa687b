// Files named on the command line, in the whole program in-process: each
// goes through the Datestamp File steps without the chooser, in turn, the
// calendar never opens, and the exit code says whether all were stamped.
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

namespace {

struct SeenDialog {
  USHORT id;
  HWND owner;
  std::string file;  // the dialog's "File:" line
  bool operator==(const SeenDialog&) const = default;
};

void PrintTo(const SeenDialog& d, std::ostream* os) {
  *os << d.id << " owned by " << d.owner << ", " << d.file;
}

class NamedFilesTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    ASSERT_TRUE(dir_.isValid());
    root_ = QFile::encodeName(dir_.path()).toStdString();
    for (const char* name : {"a.txt", "b.txt"}) MakeFile(name);
    ASSERT_EQ(chdir(root_.c_str()), 0);
    platform_testing::SetDriveRoots({root_});
  }

  void MakeFile(const std::string& name) {
    MakeStatusFile(Path(name), 0644);
    SetFileTimes(Path(name), {UtcSeconds("2020-01-02 03:04:05"), 123456789},
                 {UtcSeconds("2021-06-07 08:09:10"), 987654321});
  }

  std::string Path(const std::string& name) const { return root_ + "/" + name; }

  // Runs `dayloom arguments...`; every Change File Date dialog is set to 21
  // December 1990 14:05 and confirmed, but the one numbered `cancelAt`
  // (from 1), which is cancelled.
  int Run(std::vector<std::string> arguments, std::size_t cancelAt = 0) {
    platform_testing::SetDialogDriver([this, cancelAt](HWND hwndDlg) {
      seen_.push_back({WinQueryWindowUShort(hwndDlg, QWS_ID), WinQueryWindow(hwndDlg, QW_OWNER, 0),
                       dialog_items::ItemText(hwndDlg, IDC_FILE_PATH)});
      if (seen_.size() == cancelAt) {
        dialog_items::Press(hwndDlg, DID_CANCEL);
        return;
      }
      dialog_items::Select(hwndDlg, IDC_YEAR, 1990 - 1980);
      dialog_items::Select(hwndDlg, IDC_MONTH, 12);
      dialog_items::Select(hwndDlg, IDC_DAY, 21);
      dialog_items::Select(hwndDlg, IDC_HOUR, 14);
      dialog_items::Select(hwndDlg, IDC_MINUTE, 5);
      dialog_items::Press(hwndDlg, DID_OK);
    });
    return RunProgram([] {}, std::move(arguments));
  }

  SeenDialog ChangeDateOf(const std::string& path) const {
    return {DLG_CHANGE_DATE, HWND_DESKTOP, "File:  " + path};
  }
  static std::string Confirmation(const std::string& path) {
    return Describe({HWND_DESKTOP, HWND_DESKTOP,
                     "Date and time changed to\n     12-21-90  14:05:00", path, 0, MB_OK});
  }
  static std::string Unable(const std::string& title) {
    return Describe(
        {HWND_DESKTOP, HWND_DESKTOP, "Unable to access the file", title, 0, MB_OK | MB_ICONHAND});
  }
  static bool Stamped(const FileSnapshot& file) {
    return file.write == std::tuple(UtcSeconds("1990-12-21 14:05:00"), 0u);
  }

  QTemporaryDir dir_;
  WorkingDirectoryGuard workingDirectory_;
  std::string root_;
  std::vector<SeenDialog> seen_;
};

// A relative name is qualified against the working directory, dots and all;
// each dialog shows its own file; the calendar window is never made.
TEST_F(NamedFilesTest, EachFileIsStampedInTurnAndTheCalendarNeverOpens) {
  EXPECT_EQ(Run({"sub/../a.txt", Path("b.txt")}), 0);
  EXPECT_EQ(seen_,
            (std::vector<SeenDialog>{ChangeDateOf(Path("a.txt")), ChangeDateOf(Path("b.txt"))}));
  EXPECT_EQ(BoxesShown(),
            (std::vector<std::string>{Confirmation(Path("a.txt")), Confirmation(Path("b.txt"))}));
  EXPECT_TRUE(Stamped(SnapshotOf(Path("a.txt"))));
  EXPECT_TRUE(Stamped(SnapshotOf(Path("b.txt"))));
  EXPECT_EQ(AppState.hwndFrame, NULLHANDLE);
  EXPECT_EQ(FrameWidget(), nullptr);
}

// A name is bytes: one that is no UTF-8 reaches the file it names.
TEST_F(NamedFilesTest, ANameThatIsNoUtf8IsStamped) {
  const std::string name = "caf\xE9 \xFF.txt";
  MakeFile(name);
  EXPECT_EQ(Run({name}), 0);
  EXPECT_EQ(seen_, std::vector<SeenDialog>{ChangeDateOf(Path(name))});
  EXPECT_TRUE(Stamped(SnapshotOf(Path(name))));
  unlink(Path(name).c_str());  // Qt's clean-up cannot name it
}

// Whatever is not stamped makes the exit code 1; the files after it are
// still done, and the file it names is left as it was.
TEST_F(NamedFilesTest, AFileNotStampedEndsWith1AndTheOthersAreStillDone) {
  const std::string tooLong(CCHMAXPATH, 'n');
  struct Case {
    const char* name;
    std::vector<std::string> arguments;  // "b.txt" always last
    std::size_t cancelAt;
    std::vector<std::string> boxesBeforeB;
    std::vector<USHORT> alarms;
  };
  const std::vector<Case> cases = {
      {"missing", {"gone.txt", "b.txt"}, 0, {Unable(Path("gone.txt"))}, {WA_WARNING}},
      {"too long to hold", {tooLong, "b.txt"}, 0, {Unable(tooLong)}, {WA_WARNING}},
      {"empty", {"", "b.txt"}, 0, {Unable("")}, {WA_WARNING}},
      {"cancelled", {"a.txt", "b.txt"}, 1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform_testing::MessageBoxes().clear();
    platform_testing::Alarms().clear();
    seen_.clear();
    MakeFile("a.txt");
    MakeFile("b.txt");
    const FileSnapshot a = SnapshotOf(Path("a.txt"));

    EXPECT_EQ(Run(c.arguments, c.cancelAt), 1);
    std::vector<std::string> boxes = c.boxesBeforeB;
    boxes.push_back(Confirmation(Path("b.txt")));
    EXPECT_EQ(BoxesShown(), boxes);
    EXPECT_EQ(platform_testing::Alarms(), c.alarms);
    EXPECT_EQ(seen_.back(), ChangeDateOf(Path("b.txt")));
    EXPECT_EQ(SnapshotOf(Path("a.txt")), a);
    EXPECT_TRUE(Stamped(SnapshotOf(Path("b.txt"))));
  }
}

}  // namespace
