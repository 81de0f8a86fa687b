// Several files named at once, in the whole program in-process: the first
// goes through Change File Date; once one is stamped, one decision for the
// rest; the others get the same stamp with every check a single stamp has,
// in slices from the loop; one account at the end. Real files, every stamp
// compared to the nanosecond.
#include "datestamp/stamp_set.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "platform/dlg.h"
#include "resources/ids.h"
#include "status_file_fixture.h"
#include "support/dialog_items.h"
#include "support/guards.h"
#include "support/locks.h"
#include "support/program_fixture.h"

namespace {

constexpr const char* kStampText = "12-21-90  14:05:00";

// What the user saw of the set's two dialogs.
struct Decision {
  std::string file, changed, question;
};
struct Account {
  std::string summary, left;
  std::vector<std::string> notStamped;
};

class StampSetTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    ASSERT_TRUE(dir_.isValid());
    root_ = QFile::encodeName(dir_.path()).toStdString();
    ASSERT_EQ(chdir(root_.c_str()), 0);
    platform_testing::SetDriveRoots({root_});
  }

  std::string Path(const std::string& name) const { return root_ + "/" + name; }

  // A file with stamps that carry nanoseconds, which no two-second stamp can.
  void MakeFile(const std::string& name, mode_t mode = 0644) {
    MakeStatusFile(Path(name), mode);
    SetFileTimes(Path(name), {UtcSeconds("2020-01-02 03:04:05"), 123456789},
                 {UtcSeconds("2021-06-07 08:09:10"), 987654321});
  }

  // Runs `dayloom names...`: each Change File Date dialog is set to
  // 21 December 1990 14:05 (or as choose_ sets it) and confirmed (cancelled for the names in
  // `cancel`); the decision is answered with `decision`; `onSet` runs in
  // the set's dialog before its account is read and closed.
  int Run(const std::vector<std::string>& names, USHORT decision,
          std::function<void(HWND)> onSet = {}, std::vector<std::string> cancel = {}) {
    platform_testing::SetDialogDriver([=, this](HWND hwndDlg) {
      const USHORT id = WinQueryWindowUShort(hwndDlg, QWS_ID);
      dialogs_.push_back(id);
      if (id == DLG_CHANGE_DATE) {
        const std::string shown = dialog_items::ItemText(hwndDlg, IDC_FILE_PATH);
        bool cancelled = false;
        for (const std::string& name : cancel) cancelled |= shown == "File:  " + Path(name);
        (choose_ ? choose_ : Choose1990)(hwndDlg);
        dialog_items::Press(hwndDlg, cancelled ? DID_CANCEL : DID_OK);
      } else if (id == DLG_SAME_STAMP) {
        decision_ = {dialog_items::ItemText(hwndDlg, IDC_SAME_FILE),
                     dialog_items::ItemText(hwndDlg, IDC_SAME_CHANGED),
                     dialog_items::ItemText(hwndDlg, IDC_SAME_QUESTION)};
        dialog_items::Press(hwndDlg, decision);
      } else if (id == DLG_STAMP_SET) {
        if (onSet) onSet(hwndDlg);
        account_ = {dialog_items::ItemText(hwndDlg, IDC_SET_SUMMARY),
                    dialog_items::ItemText(hwndDlg, IDC_SET_LEFT),
                    dialog_items::ListItems(hwndDlg, IDC_SET_NOT_STAMPED)};
        okText_ = dialog_items::ItemText(hwndDlg, DID_CANCEL);
        if (QWidget* list = dialog_items::ControlWidget(hwndDlg, IDC_SET_NOT_STAMPED))
          listName_ = list->accessibleName().toStdString();
        dialog_items::Press(hwndDlg, DID_CANCEL);
      }
    });
    return RunProgram([] {}, names);
  }

  // Stamped with the set's stamp, and nothing else of it changed.
  static void ExpectStamped(const std::string& path, const FileSnapshot& before) {
    SCOPED_TRACE(path);
    const FileSnapshot after = SnapshotOf(path);
    EXPECT_EQ(after.write, std::tuple(UtcSeconds("1990-12-21 14:05:00"), 0u));
    EXPECT_EQ(after.access, before.access);
    EXPECT_EQ(after.birth, before.birth);
    EXPECT_EQ(std::tie(after.size, after.mode, after.contents),
              std::tie(before.size, before.mode, before.contents));
  }

  QTemporaryDir dir_;
  WorkingDirectoryGuard workingDirectory_;
  std::string root_;
  std::function<void(HWND)> choose_;
  std::vector<USHORT> dialogs_;
  Decision decision_;
  Account account_;
  std::string okText_;
  std::string listName_;  // as a screen reader names it
};

// Among good files, one locked by flock(), one with another's record lock
// (which the read shares, the update does not), a read-only one, a missing
// one and a folder: the good ones get the first file's stamp; every other
// one is left exactly as it was and named with why, silently, in order.
TEST_F(StampSetTest, OneDecisionStampsTheGoodFilesAndNamesEachOtherWithWhy) {
  for (const char* name : {"first.txt", "flocked.txt", "recordlocked.txt", "good.txt", "last.txt"})
    MakeFile(name);
  MakeFile("readonly.txt", 0444);
  ASSERT_EQ(mkdir(Path("folder").c_str(), 0755), 0);
  const int flocked = open(Path("flocked.txt").c_str(), O_RDONLY);
  ASSERT_EQ(flock(flocked, LOCK_EX | LOCK_NB), 0);
  const std::function<void()> release =
      HoldInAnotherProcess(Path("recordlocked.txt"), O_RDONLY, RecordLock(F_RDLCK, 0, 0));

  const std::vector<std::string> names = {"first.txt", "flocked.txt",      "readonly.txt",
                                          "gone.txt",  "recordlocked.txt", "folder",
                                          "good.txt",  "last.txt"};
  std::map<std::string, FileSnapshot> before;
  for (const std::string& name : names) before[name] = SnapshotOf(Path(name));

  EXPECT_EQ(Run(names, IDC_SAME_FOR_ALL), 1);
  EXPECT_EQ(dialogs_, (std::vector<USHORT>{DLG_CHANGE_DATE, DLG_SAME_STAMP, DLG_STAMP_SET}));
  EXPECT_EQ(decision_.file, "File:  " + Path("first.txt"));
  EXPECT_EQ(decision_.changed, std::string("Date and time changed to ") + kStampText);
  EXPECT_EQ(decision_.question, "Give the other 7 files the same date and time?");
  EXPECT_TRUE(platform_testing::UserEvents().empty()) << "no box and no alarm for the others";
  EXPECT_EQ(account_.summary, std::string("Stamped 3 of 8 files with ") + kStampText + ".");
  EXPECT_EQ(account_.left, "Left as they were: 5");
  EXPECT_EQ(account_.notStamped, (std::vector<std::string>{
                                     "flocked.txt \u2014 in use by another program",
                                     "readonly.txt \u2014 read-only",
                                     "gone.txt \u2014 not found",
                                     "recordlocked.txt \u2014 in use by another program",
                                     "folder \u2014 not a file, or not readable by you",
                                 }));
  EXPECT_EQ(okText_, "~OK");
  EXPECT_EQ(listName_, "Not stamped");
  for (const char* name : {"first.txt", "good.txt", "last.txt"})
    ExpectStamped(Path(name), before[name]);
  for (const char* name : {"flocked.txt", "readonly.txt", "gone.txt", "recordlocked.txt", "folder"})
    EXPECT_EQ(SnapshotOf(Path(name)), before[name]) << name;
  close(flocked);
  release();
}

// The files before the first stamp go through their dialogs and boxes as
// single files do; the decision then goes for the rest: the same stamp,
// one dialog at a time (each confirmed, as today), or stop, which leaves
// them as they were. Each ends with the account, and the exit code says
// whether all were stamped.
TEST_F(StampSetTest, TheDecisionComesAfterTheFirstStampAndEachAnswerEndsInTheAccount) {
  struct Case {
    const char* name;
    USHORT decision;
    std::vector<USHORT> dialogs;
    std::vector<std::string> boxes;
    bool othersStamped;
    std::string summary, left;
    std::vector<std::string> notStamped;
  };
  const std::vector<std::string> names = {"gone.txt", "cancelled.txt", "a.txt", "b.txt", "c.txt"};
  const std::vector<std::string> leading = {"gone.txt \u2014 not found",
                                            "cancelled.txt \u2014 Change File Date was cancelled"};
  const Case cases[] = {
      {"same for all",
       IDC_SAME_FOR_ALL,
       {DLG_CHANGE_DATE, DLG_CHANGE_DATE, DLG_SAME_STAMP, DLG_STAMP_SET},
       {NamedUnable(Path("gone.txt"))},
       true,
       std::string("Stamped 3 of 5 files with ") + kStampText + ".",
       "Left as they were: 2",
       leading},
      {"one at a time",
       IDC_ONE_AT_A_TIME,
       {DLG_CHANGE_DATE, DLG_CHANGE_DATE, DLG_SAME_STAMP, DLG_CHANGE_DATE, DLG_CHANGE_DATE,
        DLG_STAMP_SET},
       {NamedUnable(Path("gone.txt")), NamedConfirmation(Path("b.txt")),
        NamedConfirmation(Path("c.txt"))},
       true,
       "Stamped 3 of 5 files.",
       "Left as they were: 2",
       leading},
      {"stop",
       DID_CANCEL,
       {DLG_CHANGE_DATE, DLG_CHANGE_DATE, DLG_SAME_STAMP, DLG_STAMP_SET},
       {NamedUnable(Path("gone.txt"))},
       false,
       "Stopped: stamped 1 of 5 files.",
       "Left as they were: 4",
       {leading[0], leading[1], "b.txt \u2014 stopped before its turn",
        "c.txt \u2014 stopped before its turn"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform_testing::MessageBoxes().clear();
    dialogs_.clear();
    std::map<std::string, FileSnapshot> before;
    for (const char* name : {"cancelled.txt", "a.txt", "b.txt", "c.txt"}) {
      MakeFile(name);
      before[name] = SnapshotOf(Path(name));
    }
    EXPECT_EQ(Run(names, c.decision, {}, {"cancelled.txt"}), 1);
    EXPECT_EQ(dialogs_, c.dialogs);
    EXPECT_EQ(BoxesShown(), c.boxes);
    EXPECT_EQ(decision_.file, "File:  " + Path("a.txt"));
    EXPECT_EQ(decision_.question, "Give the other 2 files the same date and time?");
    EXPECT_EQ(account_.summary, c.summary);
    EXPECT_EQ(account_.left, c.left);
    EXPECT_EQ(account_.notStamped, c.notStamped);
    EXPECT_EQ(SnapshotOf(Path("cancelled.txt")), before["cancelled.txt"]);
    ExpectStamped(Path("a.txt"), before["a.txt"]);
    for (const char* name : {"b.txt", "c.txt"}) {
      if (c.othersStamped)
        ExpectStamped(Path(name), before[name]);
      else
        EXPECT_EQ(SnapshotOf(Path(name)), before[name]) << name;
    }
  }
}

// Every file stamped: exit code 0; the last of a set, stamped, is confirmed
// by its own box, there being no others to decide for.
TEST_F(StampSetTest, ASetWhoseFilesAreAllStampedEndsWith0) {
  MakeFile("a.txt");
  MakeFile("b.txt");
  EXPECT_EQ(Run({"a.txt", "b.txt"}, IDC_SAME_FOR_ALL), 0);
  EXPECT_EQ(decision_.question, "Give the other file the same date and time?");
  EXPECT_EQ(account_.summary, std::string("Stamped 2 of 2 files with ") + kStampText + ".");
  EXPECT_EQ(account_.left, "Left as they were: 0");
  EXPECT_TRUE(account_.notStamped.empty());
  EXPECT_TRUE(platform_testing::MessageBoxes().empty());
}

// "Datestamp file with Current Date" gives every file the instant at which
// the dialog opened: in the hour that comes twice when the clocks go back,
// the second of the two, as the first file got it.
TEST_F(StampSetTest, TheCurrentDateIsTheSameInstantForEveryFile) {
  TimeZoneGuard zone("Europe/Berlin");
  DATETIME clock = MakeDateTime(2025, 10, 26, 2, 30, 37);
  clock.timezone = -60;  // winter time: the second 02:30
  platform_testing::SetClock(clock);
  choose_ = [](HWND hwndDlg) {
    WinSendDlgItemMsg(hwndDlg, IDC_USE_CURRENT_DATE, BM_SETCHECK, MPFROMUSHORT(1), MPVOID);
  };
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) MakeFile(name);
  EXPECT_EQ(Run({"a.txt", "b.txt", "c.txt"}, IDC_SAME_FOR_ALL), 0);
  EXPECT_EQ(account_.summary, "Stamped 3 of 3 files with 10-26-25  02:30:36.");
  for (const char* name : {"a.txt", "b.txt", "c.txt"})
    EXPECT_EQ(SnapshotOf(Path(name)).write, std::tuple(UtcSeconds("2025-10-26 01:30:36"), 0u))
        << name;
}

// A click on Stop while the others are being stamped: it reaches the
// dialog through Qt's events between two slices, so the run ends there;
// each file before is stamped, each after exactly as it was, and the
// account counts both.
TEST_F(StampSetTest, StopHalfWayLeavesEachFileStampedOrAsItWas) {
  constexpr int kFiles = 600;
  std::vector<std::string> names;
  std::vector<FileSnapshot> before;
  for (int i = 0; i < kFiles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.txt", i);
    names.push_back(name);
    MakeFile(name);
    before.push_back(SnapshotOf(Path(name)));
  }
  EXPECT_EQ(Run(names, IDC_SAME_FOR_ALL,
                [](HWND hwndDlg) {
                  // The first slice is done; the click waits in Qt's queue.
                  QWidget* stop = dialog_items::ControlWidget(hwndDlg, DID_CANCEL);
                  ASSERT_NE(stop, nullptr);
                  EXPECT_EQ(dialog_items::ItemText(hwndDlg, DID_CANCEL), "~Stop");
                  const QPoint at = stop->rect().center();
                  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                    QCoreApplication::postEvent(
                        stop, new QMouseEvent(
                                  type, at, stop->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                  Qt::NoModifier));
                  platform_testing::Pump();
                }),
            1);
  int stamped = 0;
  while (stamped < kFiles && StampedIn1990(Path(names[stamped]))) ++stamped;
  ASSERT_GT(stamped, 1) << "nothing stamped but the first";
  ASSERT_LT(stamped, kFiles) << "the stop came too late";
  for (int i = 0; i < kFiles; ++i) {
    if (i < stamped)
      ExpectStamped(Path(names[i]), before[i]);
    else
      ASSERT_EQ(SnapshotOf(Path(names[i])), before[i]) << names[i];
  }
  EXPECT_EQ(account_.summary, "Stopped: stamped " + std::to_string(stamped) +
                                  " of 600 files with " + kStampText + ".");
  EXPECT_EQ(account_.left, "Left as they were: " + std::to_string(kFiles - stamped));
  ASSERT_EQ(account_.notStamped.size(), static_cast<std::size_t>(kFiles - stamped));
  EXPECT_EQ(account_.notStamped.front(), names[stamped] + " \u2014 stopped before its turn");
  EXPECT_EQ(okText_, "~OK");
}

// With no timer to be had, the run cannot go on from the loop: it ends
// after its first slice, as a stop would, and says so; it never waits.
TEST_F(StampSetTest, WithoutATimerTheRunEndsAfterItsFirstSliceAndSaysSo) {
  std::vector<std::string> names;
  for (int i = 0; i < 600; ++i) {
    names.push_back("f" + std::to_string(i));
    MakeFile(names.back());
  }
  platform_testing::SetTimerLimit(0);
  EXPECT_EQ(Run(names, IDC_SAME_FOR_ALL), 1);
  EXPECT_TRUE(account_.summary.starts_with("Stopped: stamped ")) << account_.summary;
  EXPECT_EQ(okText_, "~OK");
  EXPECT_TRUE(StampedIn1990(Path("f1")));
  EXPECT_FALSE(StampedIn1990(Path("f599")));
}

}  // namespace
