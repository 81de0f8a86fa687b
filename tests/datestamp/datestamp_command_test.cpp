// Datestamp File in the whole program, in-process: Ctrl+D or the menu runs
// the chooser over the calendar (or the command line names the files), then
// the status read, the Change File Date dialog and the write-back, on a real
// file; the boxes are answered and recorded by the test host.
#include "datestamp/datestamp_command.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dlg.h"
#include "resources/ids.h"
#include "status_file_fixture.h"
#include "support/dialog_items.h"
#include "support/guards.h"
#include "support/program_fixture.h"

namespace {

class DatestampCommandTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    ASSERT_TRUE(dir_.isValid());
    root_ = QFile::encodeName(dir_.path()).toStdString();
    path_ = Path("notes.md");
    MakeFile(path_);
    ASSERT_EQ(chdir(root_.c_str()), 0);
    platform_testing::SetDriveRoots({root_});
  }

  std::string Path(const std::string& name) const { return root_ + "/" + name; }

  static void MakeFile(const std::string& path) {
    MakeStatusFile(path, 0644);
    // Stamps with nanoseconds, which no two-second stamp can carry.
    SetFileTimes(path, {UtcSeconds("2020-01-02 03:04:05"), 123456789},
                 {UtcSeconds("2021-06-07 08:09:10"), 987654321});
  }

  // Runs the program and in it the command, started by `start`; each modal
  // dialog, told by its template id, is worked by `drive`.
  void RunCommand(std::function<void()> start, std::function<void(USHORT, HWND)> drive) {
    RunProgram([&] {
      platform_testing::Pump();
      platform_testing::SetDialogDriver([&](HWND hwndDlg) {
        const USHORT id = WinQueryWindowUShort(hwndDlg, QWS_ID);
        dialogs_.push_back(id);
        owners_.push_back(WinQueryWindow(hwndDlg, QW_OWNER, FALSE));
        drive(id, hwndDlg);
      });
      start();
      platform_testing::Pump();
      CloseProgram();
    });
  }

  void RunFromMenu(std::function<void(USHORT, HWND)> drive) {
    RunCommand(
        [this] {
          WinSendMsg(client, WM_COMMAND, MPFROMUSHORT(CMD_DATESTAMP),
                     MPFROM2SHORT(CMDSRC_MENU, FALSE));
        },
        std::move(drive));
  }

  // The chooser takes notes.md; the Change File Date dialog ends with
  // `command` after the lists were set to 21 December 1990 14:05, or to
  // what `choose` picks.
  std::function<void(USHORT, HWND)> ChooseAndEnd(USHORT command,
                                                 std::function<void(HWND)> choose = {}) {
    return [command, choose](USHORT id, HWND hwndDlg) {
      if (id == DLG_CHOOSE_FILE) {
        WinSetDlgItemText(hwndDlg, IDC_FILE_NAME, "notes.md");
        dialog_items::Press(hwndDlg, DID_OK);
        return;
      }
      (choose ? choose : Choose1990)(hwndDlg);
      dialog_items::Press(hwndDlg, command);
    };
  }

  std::string Box(const std::string& title, const std::string& text, USHORT style) const {
    return Describe({HWND_DESKTOP, client, text, title, 0, style});
  }

  QTemporaryDir dir_;
  WorkingDirectoryGuard workingDirectory_;
  std::string root_;
  std::string path_;
  std::vector<USHORT> dialogs_;
  std::vector<HWND> owners_;
};

TEST_F(DatestampCommandTest, CtrlDRunsTheChooserOverTheCalendarAndEscapeEndsItSilently) {
  const FileSnapshot before = SnapshotOf(path_);
  RunCommand([] { QTest::keyClick(FrameWidget(), Qt::Key_D, Qt::ControlModifier); },
             [](USHORT, HWND hwndDlg) {
               QTest::keyClick(dialog_items::DialogWidget(WinQueryWindowUShort(hwndDlg, QWS_ID)),
                               Qt::Key_Escape);
             });
  EXPECT_EQ(dialogs_, std::vector<USHORT>{DLG_CHOOSE_FILE});
  EXPECT_EQ(owners_, std::vector<HWND>{client});
  EXPECT_TRUE(platform_testing::MessageBoxes().empty());
  EXPECT_EQ(SnapshotOf(path_), before);
}

TEST_F(DatestampCommandTest, TheChosenStampIsWrittenAndConfirmedAndNothingElseChanges) {
  const FileSnapshot before = SnapshotOf(path_);
  RunFromMenu(ChooseAndEnd(DID_OK));
  EXPECT_EQ(dialogs_, (std::vector<USHORT>{DLG_CHOOSE_FILE, DLG_CHANGE_DATE}));
  EXPECT_EQ(owners_, (std::vector<HWND>{client, client}));
  EXPECT_EQ(AppState.chosenPath, path_);
  EXPECT_EQ(BoxesShown(), std::vector<std::string>{Box(
                              path_, "Date and time changed to\n     12-21-90  14:05:00", MB_OK)});
  const FileSnapshot after = SnapshotOf(path_);
  EXPECT_EQ(after.write, std::tuple(UtcSeconds("1990-12-21 14:05:00"), 0u));
  EXPECT_EQ(after.access, before.access);
  EXPECT_EQ(after.birth, before.birth);
  EXPECT_EQ(std::tie(after.size, after.mode, after.contents),
            std::tie(before.size, before.mode, before.contents));
}

TEST_F(DatestampCommandTest, CancelInTheChangeFileDateDialogWritesNothing) {
  const FileSnapshot before = SnapshotOf(path_);
  RunFromMenu(ChooseAndEnd(DID_CANCEL));
  EXPECT_EQ(dialogs_, (std::vector<USHORT>{DLG_CHOOSE_FILE, DLG_CHANGE_DATE}));
  EXPECT_TRUE(platform_testing::MessageBoxes().empty());
  EXPECT_EQ(SnapshotOf(path_), before);
}

// Every failure ends the command with its boxes in order, and the file as
// it was.
TEST_F(DatestampCommandTest, EachFailureIsToldInOrderAndLeavesTheFileAsItWas) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> arrange;  // on the file, before the command
    std::function<void(HWND)> choose;                 // in the Change File Date dialog
    bool dialogRuns;
    std::vector<USHORT> alarms;
    std::vector<std::pair<std::string, USHORT>> boxes;  // text and style; titled with the path
  };
  int lock = -1;
  const std::vector<Case> cases = {
      {"held by another program",
       [&](const std::string& path) {
         lock = open(path.c_str(), O_RDONLY);
         ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
       },
       {},
       false,
       {WA_WARNING},
       {{"Unable to access the file", MB_OK | MB_ICONHAND}}},
      {"read-only",
       [](const std::string& path) { ASSERT_EQ(chmod(path.c_str(), 0444), 0); },
       {},
       true,
       {},
       {{"Error 5 accessing file for update", MB_OK},
        {"Error updating file information", MB_OK | MB_ICONHAND}}},
      {"no such month",
       [](const std::string&) {},
       [](HWND hwndDlg) { dialog_items::Select(hwndDlg, IDC_MONTH, 0); },
       true,
       {},
       {{"Error 87 updating file information", MB_OK},
        {"Error updating file information", MB_OK | MB_ICONHAND}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform_testing::MessageBoxes().clear();
    platform_testing::Alarms().clear();
    platform_testing::UserEvents().clear();
    dialogs_.clear();
    c.arrange(path_);
    const FileSnapshot before = SnapshotOf(path_);
    RunFromMenu(ChooseAndEnd(DID_OK, c.choose));
    EXPECT_EQ(dialogs_.size(), c.dialogRuns ? 2u : 1u);
    EXPECT_EQ(platform_testing::Alarms(), c.alarms);
    std::vector<std::string> expected;
    for (const auto& [text, style] : c.boxes) expected.push_back(Box(path_, text, style));
    EXPECT_EQ(BoxesShown(), expected);
    std::vector<std::string> heardAndSeen;  // the alarm comes before its box
    for (USHORT kind : c.alarms) heardAndSeen.push_back("alarm " + std::to_string(kind));
    for (const auto& box : c.boxes) heardAndSeen.push_back("box " + box.first);
    EXPECT_EQ(platform_testing::UserEvents(), heardAndSeen);
    EXPECT_EQ(SnapshotOf(path_), before);
    if (lock >= 0) close(lock);
    lock = -1;
    chmod(path_.c_str(), 0644);
  }
}

// Files named on the command line (dayloom FILE...): each goes through the
// same steps without the chooser (a set of them one dialog at a time here);
// the calendar never opens, the desktop owns the dialogs and boxes, and the
// exit code says whether all were stamped.
class NamedFilesTest : public DatestampCommandTest {
 protected:
  void SetUp() override {
    DatestampCommandTest::SetUp();
    for (const char* name : {"a.txt", "b.txt"}) MakeFile(Path(name));
  }

  // Runs `dayloom arguments...`; each Change File Date dialog is set to 21
  // December 1990 14:05 and confirmed, but the one numbered `cancelAt` (from
  // 1), which is cancelled, and records its "File:" line. A set goes on one
  // dialog at a time, and its account is closed.
  int Run(std::vector<std::string> arguments, std::size_t cancelAt = 0) {
    platform_testing::SetDialogDriver([this, cancelAt](HWND hwndDlg) {
      const USHORT id = WinQueryWindowUShort(hwndDlg, QWS_ID);
      dialogs_.push_back(id);
      owners_.push_back(WinQueryWindow(hwndDlg, QW_OWNER, FALSE));
      if (id == DLG_SAME_STAMP) return dialog_items::Press(hwndDlg, IDC_ONE_AT_A_TIME);
      if (id == DLG_STAMP_SET) return dialog_items::Press(hwndDlg, DID_CANCEL);
      files_.push_back(dialog_items::ItemText(hwndDlg, IDC_FILE_PATH));
      ChooseAndEnd(files_.size() == cancelAt ? DID_CANCEL : DID_OK)(id, hwndDlg);
    });
    return RunProgram([] {}, std::move(arguments));
  }

  std::vector<std::string> files_;
};

// A relative name is qualified against the working directory, dots and all.
TEST_F(NamedFilesTest, EachFileIsStampedInTurnAndTheCalendarNeverOpens) {
  ASSERT_TRUE(std::filesystem::create_directory(Path("sub")));
  EXPECT_EQ(Run({"sub/../a.txt", Path("b.txt")}), 0);
  EXPECT_EQ(dialogs_,
            (std::vector<USHORT>{DLG_CHANGE_DATE, DLG_SAME_STAMP, DLG_CHANGE_DATE, DLG_STAMP_SET}));
  EXPECT_EQ(owners_, std::vector<HWND>(4, HWND_DESKTOP));
  EXPECT_EQ(files_,
            (std::vector<std::string>{"File:  " + Path("a.txt"), "File:  " + Path("b.txt")}));
  // The first's stamp is shown with the decision for the second.
  EXPECT_EQ(BoxesShown(), std::vector<std::string>{NamedConfirmation(Path("b.txt"))});
  EXPECT_TRUE(StampedIn1990(Path("a.txt")));
  EXPECT_TRUE(StampedIn1990(Path("b.txt")));
  EXPECT_EQ(AppState.hwndFrame, NULLHANDLE);
  EXPECT_EQ(FrameWidget(), nullptr);
}

// A name is bytes: one that is no UTF-8 reaches the file it names.
TEST_F(NamedFilesTest, ANameThatIsNoUtf8IsStamped) {
  const std::string name = "caf\xE9 \xFF.txt";
  MakeFile(Path(name));
  EXPECT_EQ(Run({name}), 0);
  EXPECT_EQ(files_, std::vector<std::string>{"File:  " + Path(name)});
  EXPECT_TRUE(StampedIn1990(Path(name)));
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
      {"missing", {"gone.txt", "b.txt"}, 0, {NamedUnable(Path("gone.txt"))}, {WA_WARNING}},
      {"too long to hold", {tooLong, "b.txt"}, 0, {NamedUnable(tooLong)}, {WA_WARNING}},
      {"empty", {"", "b.txt"}, 0, {NamedUnable("")}, {WA_WARNING}},
      {"cancelled", {"a.txt", "b.txt"}, 1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform_testing::MessageBoxes().clear();
    platform_testing::Alarms().clear();
    files_.clear();
    MakeFile(Path("a.txt"));
    MakeFile(Path("b.txt"));
    const FileSnapshot a = SnapshotOf(Path("a.txt"));

    EXPECT_EQ(Run(c.arguments, c.cancelAt), 1);
    std::vector<std::string> boxes = c.boxesBeforeB;
    boxes.push_back(NamedConfirmation(Path("b.txt")));
    EXPECT_EQ(BoxesShown(), boxes);
    EXPECT_EQ(platform_testing::Alarms(), c.alarms);
    EXPECT_EQ(files_.back(), "File:  " + Path("b.txt"));
    EXPECT_EQ(SnapshotOf(Path("a.txt")), a);
    EXPECT_TRUE(StampedIn1990(Path("b.txt")));
  }
}

// The confirmation shows the stamp written, its year as its last two
// digits: 80 for 1980, where the dialog's stamp lines show 00.
TEST_F(DatestampCommandTest, TheConfirmationShowsTheYearAsItsLastTwoDigits) {
  struct Case {
    SHORT yearPosition;  // in the year list; -1 for the current date
    DATETIME clock;
    const char* confirmed;
  };
  const Case cases[] = {
      {0, MakeDateTime(2025, 1, 15), "12-21-80  14:05:00"},
      {19, MakeDateTime(2025, 1, 15), "12-21-99  14:05:00"},
      {20, MakeDateTime(2025, 1, 15), "12-21-00  14:05:00"},
      {-1, MakeDateTime(1980, 1, 1, 0, 0, 1), "01-01-80  00:00:00"},
      {-1, MakeDateTime(2026, 11, 1, 9, 30, 37), "11-01-26  09:30:36"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.confirmed);
    platform_testing::MessageBoxes().clear();
    platform_testing::SetClock(c.clock);
    RunFromMenu(ChooseAndEnd(DID_OK, [&c](HWND hwndDlg) {
      if (c.yearPosition < 0) {
        WinSendDlgItemMsg(hwndDlg, IDC_USE_CURRENT_DATE, BM_SETCHECK, MPFROMUSHORT(1), MPVOID);
        return;
      }
      dialog_items::Select(hwndDlg, IDC_YEAR, c.yearPosition);
      dialog_items::Select(hwndDlg, IDC_MONTH, 12);
      dialog_items::Select(hwndDlg, IDC_DAY, 21);
      dialog_items::Select(hwndDlg, IDC_HOUR, 14);
      dialog_items::Select(hwndDlg, IDC_MINUTE, 5);
    }));
    EXPECT_EQ(BoxesShown(),
              std::vector<std::string>{
                  Box(path_, std::string("Date and time changed to\n     ") + c.confirmed, MB_OK)});
  }
}

// A clock that no stamp can hold (a board without a clock starts in 1970;
// the year wraps in its seven bits past 2107) writes nothing.
TEST_F(DatestampCommandTest, TheCurrentDateIsRefusedOutsideTheYearsAStampHolds) {
  const DATETIME clocks[] = {MakeDateTime(1970, 1, 1, 0, 0, 5),
                             MakeDateTime(1979, 12, 31, 23, 59, 58),
                             MakeDateTime(2108, 1, 1, 0, 0, 0)};
  for (const DATETIME& clock : clocks) {
    SCOPED_TRACE(clock.year);
    platform_testing::MessageBoxes().clear();
    platform_testing::SetClock(clock);
    const FileSnapshot before = SnapshotOf(path_);
    RunFromMenu(ChooseAndEnd(DID_OK, [](HWND hwndDlg) {
      WinSendDlgItemMsg(hwndDlg, IDC_USE_CURRENT_DATE, BM_SETCHECK, MPFROMUSHORT(1), MPVOID);
    }));
    EXPECT_EQ(BoxesShown(),
              (std::vector<std::string>{
                  Box(path_, "Error 87 updating file information", MB_OK),
                  Box(path_, "Error updating file information", MB_OK | MB_ICONHAND)}));
    EXPECT_EQ(SnapshotOf(path_), before);
  }
}

// When the clocks go back, the current date is the instant at which the
// dialog opened, whichever of the two with that local time it was.
TEST_F(DatestampCommandTest, InTheRepeatedHourTheCurrentDateIsTheInstantTheDialogOpened) {
  TimeZoneGuard zone("Europe/Berlin");
  struct Case {
    SHORT minutesWest;  // of the clock's local time
    const char* utc;
  };
  const Case cases[] = {{-120, "2025-10-26 00:30:36"}, {-60, "2025-10-26 01:30:36"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utc);
    DATETIME clock = MakeDateTime(2025, 10, 26, 2, 30, 37);
    clock.timezone = c.minutesWest;
    platform_testing::SetClock(clock);
    platform_testing::MessageBoxes().clear();
    RunFromMenu(ChooseAndEnd(DID_OK, [](HWND hwndDlg) {
      WinSendDlgItemMsg(hwndDlg, IDC_USE_CURRENT_DATE, BM_SETCHECK, MPFROMUSHORT(1), MPVOID);
    }));
    ASSERT_EQ(platform_testing::MessageBoxes().size(), 1u);
    EXPECT_EQ(SnapshotOf(path_).write, std::tuple(UtcSeconds(c.utc), 0u));
  }
}

// The update writes the file whose status was read: a name that came to
// name another file while the Change File Date dialog was open is refused,
// and neither file changes.
TEST_F(DatestampCommandTest, AFileSwappedWhileTheDialogIsOpenIsNotStamped) {
  const std::string victim = root_ + "/victim.txt";
  struct Case {
    const char* name;
    std::function<void()> swap;
  };
  const Case cases[] = {
      {"for a link to another file",
       [&] {
         ASSERT_EQ(unlink(path_.c_str()), 0);
         ASSERT_EQ(symlink(victim.c_str(), path_.c_str()), 0);
       }},
      {"for another file",
       [&] {
         const std::string other = root_ + "/other";
         MakeStatusFile(other, 0644);
         ASSERT_EQ(rename(other.c_str(), path_.c_str()), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unlink(path_.c_str());
    MakeStatusFile(path_, 0644);
    MakeStatusFile(victim, 0666);
    SetFileTimes(victim, {UtcSeconds("2020-01-02 03:04:05"), 0},
                 {UtcSeconds("2021-06-07 08:09:10"), 0});
    platform_testing::MessageBoxes().clear();
    FileSnapshot swapped, target;
    RunFromMenu(ChooseAndEnd(DID_OK, [&](HWND hwndDlg) {
      c.swap();
      swapped = SnapshotOf(path_);
      target = SnapshotOf(victim);
      dialog_items::Select(hwndDlg, IDC_YEAR, 1990 - 1980);
    }));
    EXPECT_EQ(BoxesShown(),
              (std::vector<std::string>{
                  Box(path_, "Error 2 accessing file for update", MB_OK),
                  Box(path_, "Error updating file information", MB_OK | MB_ICONHAND)}));
    EXPECT_EQ(SnapshotOf(path_), swapped);
    EXPECT_EQ(SnapshotOf(victim), target);
    unlink(victim.c_str());
  }
}

}  // namespace
