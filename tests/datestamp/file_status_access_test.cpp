// ReadFileStatus and WriteFileStatus on real files: what they read, the one
// stamp they write, and what the user sees, in order, when a step fails.
#include "datestamp/file_status_access.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "status_file_fixture.h"
#include "support/guards.h"

namespace {

using platform_testing::Alarms;

bool SameBytes(const FILESTATUS& a, const FILESTATUS& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// An open file description of its own holding the file's exclusive lock, as
// another use of the tool would.
class Locker {
 public:
  explicit Locker(const std::string& path) : fd_(open(path.c_str(), O_RDONLY)) {
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~Locker() { close(fd_); }

 private:
  int fd_;
};

class FileStatusAccessTest : public StatusFileTest {};

TEST_F(FileStatusAccessTest, ReadingFillsBothRecordsAndTouchesNothing) {
  TimeZoneGuard zone("Europe/Berlin");
  const FileSnapshot before = SnapshotOf(path_);
  EXPECT_EQ(ReadFileStatus(path_.c_str(), kOwner), 1);
  EXPECT_EQ(SnapshotOf(path_), before);
  EXPECT_STREQ(AppState.fileName, path_.c_str());
  const FILESTATUS& read = AppState.statusAsRead;
  EXPECT_TRUE(SameBytes(read, AppState.workingStatus));
  // 2021-06-07 08:09:10 UTC is 10:09:10 in Berlin's summer.
  EXPECT_EQ(read.fdateLastWrite, MakeFDate(7, 6, 2021 - 1980));
  EXPECT_EQ(read.ftimeLastWrite, MakeFTime(5, 9, 10));
  EXPECT_EQ(read.fdateLastAccess, MakeFDate(2, 1, 2020 - 1980));
  EXPECT_EQ(read.cbFile, before.size);
  EXPECT_EQ(read.attrFile, FILE_NORMAL);
  EXPECT_TRUE(BoxesShown().empty());
  EXPECT_TRUE(Alarms().empty());
}

// No box of its own: the command's "Unable to access the file" follows the
// alarm. What an earlier read left stays.
TEST_F(FileStatusAccessTest, AReadThatCannotOpenSoundsTheWarningAlone) {
  ASSERT_EQ(mkdir(Path("folder").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0644), 0);
  struct Case {
    const char* what;
    std::string path;
    bool locked;
  };
  const Case cases[] = {
      {"no such file", Path("missing.txt"), false},
      {"a directory", Path("folder"), false},
      {"a pipe, which must not block", Path("pipe"), false},
      {"held by another", path_, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(ReadFileStatus(path_.c_str(), kOwner), 1);
    const FILESTATUS earlier = AppState.statusAsRead;
    const FileSnapshot before = SnapshotOf(c.path);
    platform_testing::MessageBoxes().clear();
    Alarms().clear();
    {
      std::optional<Locker> other;
      if (c.locked) other.emplace(c.path);
      EXPECT_EQ(ReadFileStatus(c.path.c_str(), kOwner), 0);
    }
    EXPECT_EQ(Alarms(), std::vector<USHORT>{WA_WARNING});
    EXPECT_TRUE(BoxesShown().empty());
    EXPECT_STREQ(AppState.fileName, path_.c_str());
    EXPECT_TRUE(SameBytes(AppState.statusAsRead, earlier));
    EXPECT_EQ(SnapshotOf(c.path), before);
  }
}

// The last-write stamp as chosen, to the second, the first of two in an
// autumn overlap; the access and birth times keep their nanoseconds.
TEST_F(FileStatusAccessTest, WritingSetsTheLastWriteStampAlone) {
  struct Case {
    const char* zone;
    FDATE date;
    FTIME time;
    const char* utc;
  };
  const Case cases[] = {
      {"Europe/Berlin", MakeFDate(21, 12, 1990 - 1980), MakeFTime(0, 5, 14), "1990-12-21 13:05:00"},
      {"Europe/Berlin", MakeFDate(3, 1, 1991 - 1980), MakeFTime(18, 30, 9), "1991-01-03 08:30:36"},
      {"Europe/Berlin", MakeFDate(26, 10, 2025 - 1980), MakeFTime(0, 30, 2), "2025-10-26 00:30:00"},
      {"America/New_York", MakeFDate(2, 11, 2025 - 1980), MakeFTime(0, 30, 1),
       "2025-11-02 05:30:00"},
      {"America/New_York", MakeFDate(31, 12, 2107 - 1980), MakeFTime(29, 59, 23),
       "2108-01-01 04:59:58"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.utc);
    TimeZoneGuard zone(c.zone);
    const FileSnapshot before = SnapshotOf(path_);
    ASSERT_EQ(ReadFileStatus(path_.c_str(), kOwner), 1);
    AppState.workingStatus.fdateLastWrite = c.date;
    AppState.workingStatus.ftimeLastWrite = c.time;
    EXPECT_EQ(WriteFileStatus(path_.c_str(), kOwner), 1);
    const FileSnapshot after = SnapshotOf(path_);
    EXPECT_EQ(after.write, std::tuple(UtcSeconds(c.utc), 0u));
    EXPECT_EQ(std::tie(after.access, after.birth, after.size, after.mode, after.contents),
              std::tie(before.access, before.birth, before.size, before.mode, before.contents));
    EXPECT_TRUE(BoxesShown().empty());
    EXPECT_TRUE(Alarms().empty());
  }
}

// The file is closed while the user chooses; a read by another process
// meanwhile moves its access time, and the update leaves that as it is.
TEST_F(FileStatusAccessTest, AnAccessBetweenTheReadAndTheWriteIsKept) {
  TimeZoneGuard zone("UTC0");
  ASSERT_EQ(ReadFileStatus(path_.c_str(), kOwner), 1);
  const timespec later = {UtcSeconds("2024-05-06 07:08:09"), 555};
  SetTimes(path_, later, {0, UTIME_OMIT});
  AppState.workingStatus.fdateLastWrite = MakeFDate(1, 2, 2003 - 1980);
  AppState.workingStatus.ftimeLastWrite = MakeFTime(0, 0, 12);
  ASSERT_EQ(WriteFileStatus(path_.c_str(), kOwner), 1);
  const FileSnapshot after = SnapshotOf(path_);
  EXPECT_EQ(after.access, std::tuple(later.tv_sec, 555u));
  EXPECT_EQ(after.write, std::tuple(UtcSeconds("2003-02-01 12:00:00"), 0u));
}

struct WriteFailure {
  const char* what;
  std::function<void(const std::string&)> meanwhile;  // done to the file after the read
  FDATE date;                                         // the chosen stamp
  FTIME time;
  const char* text;
};

class WriteFailureTest : public StatusFileTest {
 protected:
  void Check(const WriteFailure& c) {
    SCOPED_TRACE(c.what);
    TimeZoneGuard zone("Europe/Berlin");
    const std::string path = Path(std::string("case ") + c.what);
    MakeFile(path, 0644);
    SetTimes(path, {UtcSeconds("2020-01-02 03:04:05"), 123456789},
             {UtcSeconds("2021-06-07 08:09:10"), 987654321});
    ASSERT_EQ(ReadFileStatus(path.c_str(), kOwner), 1);
    AppState.workingStatus.fdateLastWrite = c.date;
    AppState.workingStatus.ftimeLastWrite = c.time;
    const FILESTATUS chosen = AppState.workingStatus;
    if (c.meanwhile) c.meanwhile(path);
    const FileSnapshot before = SnapshotOf(path);
    EXPECT_EQ(WriteFileStatus(path.c_str(), kOwner), 0);
    EXPECT_EQ(SnapshotOf(path), before);
    EXPECT_EQ(BoxesShown(), std::vector<std::string>{Box(path, c.text)});
    EXPECT_TRUE(Alarms().empty());
    EXPECT_TRUE(SameBytes(AppState.workingStatus, chosen));
    platform_testing::MessageBoxes().clear();
  }
};

const FDATE kDate = MakeFDate(21, 12, 1990 - 1980);
const FTIME kTime = MakeFTime(0, 5, 14);

TEST_F(WriteFailureTest, TheUpdatesOpenFailsAndNothingChanges) {
  std::optional<Locker> other;
  auto mode = [](mode_t m) {
    return [m](const std::string& p) { ASSERT_EQ(chmod(p.c_str(), m), 0); };
  };
  const WriteFailure cases[] = {
      {"read-only", mode(0444), kDate, kTime, "Error 5 accessing file for update"},
      {"read by its owner alone", mode(0400), kDate, kTime, "Error 5 accessing file for update"},
      {"held by another", [&other](const std::string& p) { other.emplace(p); }, kDate, kTime,
       "Error 32 accessing file for update"},
      {"gone", [](const std::string& p) { ASSERT_EQ(unlink(p.c_str()), 0); }, kDate, kTime,
       "Error 2 accessing file for update"},
      {"replaced by a directory",
       [](const std::string& p) {
         ASSERT_EQ(unlink(p.c_str()), 0);
         ASSERT_EQ(mkdir(p.c_str(), 0755), 0);
       },
       kDate, kTime, "Error 5 accessing file for update"},
  };
  for (const WriteFailure& c : cases) {
    Check(c);
    other.reset();
  }
}

// A stamp that names no real local time is refused, and the file keeps
// every stamp it had.
TEST_F(WriteFailureTest, AStampThatNamesNoTimeIsRefused) {
  const char* refused = "Error 87 updating file information";
  const WriteFailure cases[] = {
      {"-None-", nullptr, MakeFDate(21, 0, 10), kTime, refused},
      {"--", nullptr, MakeFDate(0, 12, 10), kTime, refused},
      {"31 April", nullptr, MakeFDate(31, 4, 10), kTime, refused},
      {"29 February 1990", nullptr, MakeFDate(29, 2, 10), kTime, refused},
      {"hour 24", nullptr, kDate, MakeFTime(0, 5, 24), refused},
      {"minute 60", nullptr, kDate, MakeFTime(0, 60, 14), refused},
      {"inside the spring gap", nullptr, MakeFDate(30, 3, 2025 - 1980), MakeFTime(0, 30, 2),
       refused},
      {"1980, -None-, --, 0, 0: all zero", nullptr, FDATE{0}, FTIME{0}, refused},
  };
  for (const WriteFailure& c : cases) Check(c);
}

// Someone else's file that we may write to, but whose stamps only its owner
// may set: run as another user, which only root can arrange.
TEST_F(StatusFileTest, SomeoneElsesFileIsRefusedAtTheUpdate) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(chmod(dir_.path().toLocal8Bit().constData(), 0755), 0);
  ASSERT_EQ(chmod(path_.c_str(), 0666), 0);
  const FileSnapshot before = SnapshotOf(path_);

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only the result goes back; nothing of the test framework runs here.
    close(pipeFds[0]);
    std::string report = "could not become another user";
    if (setgid(kNobody) == 0 && setuid(kNobody) == 0) {
      const USHORT read = ReadFileStatus(path_.c_str(), kOwner);
      AppState.workingStatus.fdateLastWrite = MakeFDate(21, 12, 1990 - 1980);
      AppState.workingStatus.ftimeLastWrite = MakeFTime(0, 5, 14);
      const USHORT written = read ? WriteFileStatus(path_.c_str(), kOwner) : 9;
      report = std::to_string(read) + std::to_string(written);
      for (const std::string& box : BoxesShown()) report += "\n" + box;
    }
    if (write(pipeFds[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  close(pipeFds[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(report, "10\n" + Box(path_, "Error 5 updating file information"));
  EXPECT_EQ(SnapshotOf(path_), before);
}

}  // namespace
