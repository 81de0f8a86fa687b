// Opening files: only existing regular files, never blocking, never
// creating, locked while open, read-only files never for update.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "files_support.h"
#include "platform/dos.h"
#include "support/locks.h"

namespace {

constexpr USHORT kOpenExisting = OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW;
constexpr ULONG kRead = OPEN_ACCESS_READONLY | OPEN_SHARE_DENYREADWRITE;
constexpr ULONG kUpdate = OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE;

USHORT Open(const std::string& path, ULONG mode, HFILE* hf, USHORT flags = kOpenExisting) {
  USHORT action = 0;
  return DosOpen2(path.c_str(), hf, &action, 0, 0, flags, mode, nullptr, 0);
}

// Opens, closes again, and gives the code of the open.
USHORT TryOpen(const std::string& path, ULONG mode, USHORT flags = kOpenExisting) {
  HFILE hf = 0;
  const USHORT rc = Open(path, mode, &hf, flags);
  if (rc == NO_ERROR) {
    EXPECT_EQ(DosClose(hf), NO_ERROR);
  }
  return rc;
}

// Runs a step in a child process of its own (for identities and mounts the
// test must not take on itself); its exit status, or -1.
int InChild(const std::function<int()>& step) {
  const pid_t pid = fork();
  if (pid == 0) _exit(step());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

constexpr int kCannotSetUp = 77;

class OpenTest : public OneFileTest {};

// A FIFO with no one at the other end would block an open: none is opened.
TEST_F(OpenTest, OnlyExistingRegularFilesOpen) {
  MakeFifo("pipe");
  MakeDir("dir");
  MakeLink("dangling", "nowhere");
  MakeLink("link", "f");
  struct Case {
    std::string path;
    USHORT rc;
  };
  const Case cases[] = {
      {file_, NO_ERROR},
      {Path("link"), NO_ERROR},
      {Path("pipe"), ERROR_ACCESS_DENIED},
      {"/dev/null", ERROR_ACCESS_DENIED},
      {Path("dir"), ERROR_ACCESS_DENIED},
      {Path("missing"), ERROR_FILE_NOT_FOUND},
      {Path("dangling"), ERROR_FILE_NOT_FOUND},
      {Path("f/x"), ERROR_PATH_NOT_FOUND},
      {"", ERROR_INVALID_NAME},
  };
  for (const Case& c : cases) {
    for (ULONG mode : {kRead, kUpdate}) {
      SCOPED_TRACE(c.path + (mode == kRead ? " read" : " update"));
      EXPECT_EQ(TryOpen(c.path, mode), c.rc);
    }
  }
  EXPECT_NE(access(Path("missing").c_str(), F_OK), 0);
}

TEST_F(OpenTest, NothingIsCreatedOrReplaced) {
  struct Case {
    USHORT flags;
    ULONG mode;
  };
  const Case cases[] = {
      {OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, kUpdate},
      {OPEN_ACTION_REPLACE_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW, kUpdate},
      {OPEN_ACTION_REPLACE_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, kUpdate},
      {OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, kRead},
      {kOpenExisting, 0x0001 | OPEN_SHARE_DENYREADWRITE},  // write only
      {kOpenExisting, OPEN_ACCESS_READWRITE | 0x0020},     // deny write only
      {kOpenExisting, kUpdate | 0x4000},                   // a flag of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << c.mode);
    EXPECT_EQ(TryOpen(Path("new"), c.mode, c.flags), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(TryOpen(file_, c.mode, c.flags), ERROR_INVALID_PARAMETER);
  }
  EXPECT_NE(access(Path("new").c_str(), F_OK), 0);
  struct stat st {};
  ASSERT_EQ(stat(file_.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 8);
}

// The denying opens lock the file while it is open: a read shares it with
// other readers, an update holds it alone. Each sees this program's own
// opens and both kinds of lock that other programs take: flock() and POSIX
// record locks (fcntl, lockf), on the whole file or on a part of it.
TEST_F(OpenTest, TheDenyingOpensLockAgainstFlockAndRecordLocks) {
  auto ours = [this](ULONG mode) {
    return [this, mode] {
      HFILE hf = 0;
      EXPECT_EQ(Open(file_, mode, &hf), NO_ERROR);
      return std::function<void()>([hf] { EXPECT_EQ(DosClose(hf), NO_ERROR); });
    };
  };
  auto flocked = [this](int operation) {
    return [this, operation] {
      const int fd = open(file_.c_str(), O_RDONLY | O_CLOEXEC);
      EXPECT_EQ(flock(fd, operation), 0);
      return std::function<void()>([fd] { close(fd); });
    };
  };
  auto other = [this](int flags, std::function<bool(int)> lock) {
    return [this, flags, lock] { return HoldInAnotherProcess(file_, flags, lock); };
  };
  struct Holder {
    const char* what;
    std::function<std::function<void()>()> hold;  // returns the release
    USHORT read;                                  // what our read open then gives
  };
  const Holder holders[] = {
      {"our read open", ours(kRead), NO_ERROR},
      {"our update open", ours(kUpdate), ERROR_SHARING_VIOLATION},
      {"exclusive flock", flocked(LOCK_EX), ERROR_SHARING_VIOLATION},
      {"shared flock", flocked(LOCK_SH), NO_ERROR},
      {"fcntl write lock", other(O_RDWR, RecordLock(F_WRLCK, 0, 0)), ERROR_SHARING_VIOLATION},
      {"fcntl read lock", other(O_RDONLY, RecordLock(F_RDLCK, 0, 0)), NO_ERROR},
      {"fcntl write lock on one byte", other(O_RDWR, RecordLock(F_WRLCK, 3, 1)),
       ERROR_SHARING_VIOLATION},
      {"lockf", other(O_WRONLY, [](int fd) { return lockf(fd, F_TLOCK, 0) == 0; }),
       ERROR_SHARING_VIOLATION},
  };
  for (const Holder& h : holders) {
    SCOPED_TRACE(h.what);
    const std::function<void()> release = h.hold();
    EXPECT_EQ(TryOpen(file_, kRead), h.read);
    EXPECT_EQ(TryOpen(file_, kUpdate), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(TryOpen(file_, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE), NO_ERROR);
    release();
    EXPECT_EQ(TryOpen(file_, kUpdate), NO_ERROR);
  }
}

// Read-only is the mode's, not the caller's rights: the same for root.
TEST_F(OpenTest, ReadOnlyFilesNeverOpenForUpdate) {
  struct Case {
    mode_t mode;
    USHORT update;
  };
  const Case cases[] = {
      {0644, NO_ERROR},
      {0600, NO_ERROR},
      {0444, ERROR_ACCESS_DENIED},
      {0400, ERROR_ACCESS_DENIED},
      {0555, ERROR_ACCESS_DENIED},
      {0000, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.mode);
    ASSERT_EQ(chmod(file_.c_str(), c.mode), 0);
    EXPECT_EQ(TryOpen(file_, kUpdate), c.update);
    if (geteuid() == 0 || (c.mode & 0400) != 0) {
      EXPECT_EQ(TryOpen(file_, kRead), NO_ERROR);
    }
  }
}

TEST_F(OpenTest, OpeningForUpdateChangesNothing) {
  const timespec times[2] = {{1577872800, 123456789}, {1622541600, 987654321}};
  ASSERT_EQ(utimensat(AT_FDCWD, file_.c_str(), times, 0), 0);
  struct stat before {};
  ASSERT_EQ(stat(file_.c_str(), &before), 0);
  HFILE hf = 0;
  ASSERT_EQ(Open(file_, kUpdate, &hf), NO_ERROR);
  FILESTATUS status{};
  EXPECT_EQ(DosQFileInfo(hf, FIL_STANDARD, &status, sizeof status), NO_ERROR);
  EXPECT_EQ(DosClose(hf), NO_ERROR);
  struct stat after {};
  ASSERT_EQ(stat(file_.c_str(), &after), 0);
  auto key = [](const struct stat& st) {
    return std::tuple(st.st_size, st.st_mode, st.st_atim.tv_sec, st.st_atim.tv_nsec,
                      st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
  };
  EXPECT_EQ(key(after), key(before));
  char text[16] = {};
  const int fd = open(file_.c_str(), O_RDONLY);
  EXPECT_EQ(read(fd, text, sizeof text), 8);
  close(fd);
  EXPECT_STREQ(text, "contents");
}

TEST_F(OpenTest, HandlesAndRequestsThatAreNotValid) {
  FILESTATUS status{};
  for (HFILE bad : {HFILE{0}, HFILE{999}}) {
    EXPECT_EQ(DosQFileInfo(bad, FIL_STANDARD, &status, sizeof status), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosSetFileInfo(bad, FIL_STANDARD, &status, sizeof status), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosClose(bad), ERROR_INVALID_HANDLE);
  }
  HFILE hf = 0;
  ASSERT_EQ(Open(file_, kRead, &hf), NO_ERROR);
  EXPECT_EQ(DosQFileInfo(hf, FIL_STANDARD, &status, sizeof status - 1), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosQFileInfo(hf, FIL_QUERYFULLNAME, &status, sizeof status), ERROR_INVALID_PARAMETER);
  ASSERT_EQ(DosQFileInfo(hf, FIL_STANDARD, &status, sizeof status), NO_ERROR);
  status.fdateLastWrite = MakeFDate(21, 12, 10);
  EXPECT_EQ(DosSetFileInfo(hf, FIL_STANDARD, &status, sizeof status), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DosClose(hf), NO_ERROR);
  EXPECT_EQ(DosClose(hf), ERROR_INVALID_HANDLE);

  // Two files open at once have two handles; a closed one's is used again.
  HFILE first = 0, second = 0, third = 0;
  ASSERT_EQ(Open(file_, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, &first), NO_ERROR);
  ASSERT_EQ(Open(file_, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, &second), NO_ERROR);
  EXPECT_NE(first, second);
  EXPECT_EQ(DosClose(first), NO_ERROR);
  ASSERT_EQ(Open(file_, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, &third), NO_ERROR);
  EXPECT_EQ(third, first);
  EXPECT_EQ(DosClose(second), NO_ERROR);
  EXPECT_EQ(DosClose(third), NO_ERROR);
}

// The stamps of a file that belongs to someone else cannot be set, even when
// its mode lets everyone write it.
TEST_F(OpenTest, SomeoneElsesFileIsNotStamped) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to take another identity";
  ASSERT_EQ(chmod(Root().c_str(), 0755), 0);
  ASSERT_EQ(chmod(file_.c_str(), 0666), 0);
  const int rc = InChild([&] {
    if (setgid(65534) != 0 || setuid(65534) != 0) return kCannotSetUp;
    HFILE hf = 0;
    if (Open(file_, kUpdate, &hf) != NO_ERROR) return kCannotSetUp;
    FILESTATUS status{};
    DosQFileInfo(hf, FIL_STANDARD, &status, sizeof status);
    status.fdateLastWrite = MakeFDate(21, 12, 10);
    const USHORT set = DosSetFileInfo(hf, FIL_STANDARD, &status, sizeof status);
    DosClose(hf);
    return static_cast<int>(set);
  });
  EXPECT_EQ(rc, ERROR_ACCESS_DENIED);
}

// A volume mounted read-only: its files are read-only, never open for
// update, and a search marks every entry so without looking at each. The
// mount is made in a namespace of the child's own.
TEST_F(OpenTest, FilesOnAReadOnlyMountAreReadOnly) {
  MakeDir("mnt");
  const std::string volume = Path("mnt");
  const int rc = InChild([&] {
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return kCannotSetUp;
    auto put = [](const char* file, const std::string& text) {
      const int fd = open(file, O_WRONLY);
      const bool ok = fd >= 0 && write(fd, text.data(), text.size()) == ssize_t(text.size());
      if (fd >= 0) close(fd);
      return ok;
    };
    if (!put("/proc/self/setgroups", "deny") ||
        !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1") ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("dayloom", volume.c_str(), "tmpfs", 0, nullptr) != 0)
      return kCannotSetUp;
    const std::string file = volume + "/writable";
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT, 0666);
    if (fd < 0 || mkdir((volume + "/dir").c_str(), 0777) != 0) return kCannotSetUp;
    close(fd);
    if (mount(nullptr, volume.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return kCannotSetUp;
    HFILE hf = 0;
    if (Open(file, kUpdate, &hf) != ERROR_ACCESS_DENIED) return 1;
    FILESTATUS status{};
    if (Open(file, kRead, &hf) != NO_ERROR ||
        DosQFileInfo(hf, FIL_STANDARD, &status, sizeof status) != NO_ERROR ||
        status.attrFile != FILE_READONLY || DosClose(hf) != NO_ERROR)
      return 2;
    const std::vector<Found> expected = {{"dir", FILE_DIRECTORY | FILE_READONLY},
                                         {"writable", FILE_READONLY}};
    std::vector<Found> found = Search(volume + "/*", FILE_DIRECTORY);
    std::sort(found.begin(), found.end());
    found.erase(found.begin(), found.begin() + 2);  // "." and ".."
    if (found != expected) return 3;
    return Search(file, 0) == std::vector<Found>{{"writable", FILE_READONLY}} ? 0 : 4;
  });
  if (rc == kCannotSetUp) GTEST_SKIP() << "no read-only mount can be made here";
  EXPECT_EQ(rc, 0);
}

}  // namespace
