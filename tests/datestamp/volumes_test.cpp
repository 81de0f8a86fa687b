// Datestamp File on the volumes where people keep the files they stamp,
// made for real by the test (see volume_fixture.h), with the whole program
// in-process: one table of volumes, and what each case finds on each.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/dlg.h"
#include "resources/ids.h"
#include "state/app_state.h"
#include "status_file_fixture.h"
#include "support/dialog_items.h"
#include "support/guards.h"
#include "support/program_fixture.h"
#include "volume_fixture.h"

namespace {

enum class Locking {
  kSeen,     // the kernel's own: other programs' locks are seen
  kGranted,  // as NFSv4: every lock granted, an exclusive one needs write access
  kNone,     // as NFSv3 without a lock daemon: no locks at all
};

struct VolumeCase {
  VolumeSpec volume;
  std::size_t longName;     // the length of the long name made on it, in bytes
  const char* updateError;  // the first box of the stamp's failure; nullptr: it takes
  Locking locking;
};

void PrintTo(const VolumeCase& c, std::ostream* os) {
  *os << c.volume.name;
}

// Two-byte letters, so that a name's bytes are not its characters.
std::string LongName(std::size_t bytes) {
  std::string name;
  while (name.size() + 2 <= bytes) name += "\xC3\xA9";  // é
  if (name.size() < bytes) name += 'x';
  return name;
}

const VolumeCase kVolumes[] = {
    {{"tmpfs", VolumeKind::kTmpfs, {}}, 255, nullptr, Locking::kSeen},
    {{"readonly", VolumeKind::kReadOnlyBind, {}},
     255,
     "Error 5 accessing file for update",
     Locking::kSeen},
    {{"ext4", VolumeKind::kExt4Image, {}}, 255, nullptr, Locking::kSeen},
    {{"fuse", VolumeKind::kFuse, {}}, 1024, nullptr, Locking::kSeen},
    {{"nfs4-locks", VolumeKind::kFuse, {"--locks=nfs4"}}, 400, nullptr, Locking::kGranted},
    {{"no-locks", VolumeKind::kFuse, {"--locks=none"}}, 400, nullptr, Locking::kNone},
    {{"ignores-times", VolumeKind::kFuse, {"--times=ignore"}},
     400,
     "Error 29 updating file information",
     Locking::kSeen},
    {{"rounds-times", VolumeKind::kFuse, {"--times=minutes"}},
     400,
     "Error 29 updating file information",
     Locking::kSeen},
    // Changes that leave the access time out are dropped, as by exfat-fuse,
    // fusefat, fuse-zip and archivemount.
    {{"needs-access", VolumeKind::kFuse, {"--times=need-access"}}, 400, nullptr, Locking::kSeen},
    {{"exfat-fuse", VolumeKind::kExfatFuse, {}}, 255, nullptr, Locking::kSeen},
    // SFTP sets an access time left out to the present.
    {{"sshfs", VolumeKind::kSshfs, {}}, 255, nullptr, Locking::kSeen},
};

constexpr USHORT kOpenExisting = OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW;
constexpr ULONG kRead = OPEN_ACCESS_READONLY | OPEN_SHARE_DENYREADWRITE;
constexpr ULONG kUpdate = OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE;

// A file's access and last-write times, read without reading the file,
// which FUSE drivers take as an access whatever the open asked.
struct Times {
  std::tuple<std::int64_t, long> access, write;
  bool operator==(const Times&) const = default;
};

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_ino;
}

Times TimesOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return {{st.st_atim.tv_sec, st.st_atim.tv_nsec}, {st.st_mtim.tv_sec, st.st_mtim.tv_nsec}};
}

// Opens as the command does, closes again, and gives the open's code.
USHORT TryOpen(const std::string& path, ULONG mode) {
  HFILE hf = 0;
  USHORT action = 0;
  const USHORT rc = DosOpen2(path.c_str(), &hf, &action, 0, 0, kOpenExisting, mode, nullptr, 0);
  if (rc == NO_ERROR) {
    EXPECT_EQ(DosClose(hf), NO_ERROR);
  }
  return rc;
}

// Enter on a list's item, as a double click or the Enter key gives it.
void EnterItem(HWND hwndDlg, USHORT idList, const std::string& text) {
  const auto items = dialog_items::ListItems(hwndDlg, idList);
  const auto at = std::find(items.begin(), items.end(), text);
  ASSERT_NE(at, items.end()) << text;
  dialog_items::Select(hwndDlg, idList, static_cast<SHORT>(at - items.begin()));
  WinSendMsg(hwndDlg, WM_CONTROL, MPFROM2SHORT(static_cast<SHORT>(idList), LN_ENTER),
             MPFROMHWND(WinWindowFromID(hwndDlg, idList)));
}

class VolumeTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    ASSERT_TRUE(home_.isValid());
    ASSERT_EQ(chdir(Home().c_str()), 0);
  }

  // Mounts the volume, the program's second drive; or skips the test, with
  // the reason, where this machine cannot make it (the test's name names the
  // volume, and the reason alone lets skips be counted by reason).
  void Mount(const VolumeSpec& spec) {
    if (const std::string why = volume_.Mount(spec); !why.empty()) GTEST_SKIP() << why;
    platform_testing::SetDriveRoots({Home(), volume_.Root()});
  }

  std::string Home() const { return QFile::encodeName(home_.path()).toStdString(); }

  // Runs Datestamp File from the menu; each dialog, told by its template
  // id, is worked by `drive`.
  void RunCommand(std::function<void(USHORT, HWND)> drive) {
    RunProgram([&] {
      platform_testing::SetDialogDriver(
          [&](HWND hwndDlg) { drive(WinQueryWindowUShort(hwndDlg, QWS_ID), hwndDlg); });
      WinSendMsg(client, WM_COMMAND, MPFROMUSHORT(CMD_DATESTAMP), MPFROM2SHORT(CMDSRC_MENU, FALSE));
      platform_testing::Pump();
      CloseProgram();
    });
  }

  QTemporaryDir home_;
  WorkingDirectoryGuard workingDirectory_;
  Volume volume_;  // declared last: unmounted first
};

class EveryVolumeTest : public VolumeTest, public ::testing::WithParamInterface<VolumeCase> {
 protected:
  void SetUp() override {
    VolumeTest::SetUp();
    if (!IsSkipped()) Mount(GetParam().volume);
  }
};

// The chooser walks to the volume by its lists, lists a long name whole and
// takes it; the status is read, the current date written and read back;
// and then the volume can be unmounted, as a user ejects it.
TEST_P(EveryVolumeTest, ALongNameIsListedAndStampedAndTheVolumeIsLeftFree) {
  const VolumeCase& c = GetParam();
  const std::string name = LongName(c.longName);
  ASSERT_EQ(mkdir((volume_.Writable() + "/photos").c_str(), 0755), 0);
  // Looked at where it lives (for sshfs on the server), at whole seconds
  // that every volume keeps.
  const std::string stored = volume_.Writable() + "/photos/" + name;
  MakeStatusFile(stored, 0644);
  SetFileTimes(stored, {UtcSeconds("2001-02-03 04:05:06"), 0},
               {UtcSeconds("1990-12-21 14:05:36"), 0});
  const std::string path = volume_.Root() + "/photos/" + name;
  const Times before = TimesOf(stored);
  platform_testing::SetClock(MakeDateTime(1991, 1, 3, 9, 30, 37));

  std::vector<std::string> files;
  std::string chosen, shown;
  RunCommand([&](USHORT id, HWND hwndDlg) {
    if (id == DLG_CHOOSE_FILE) {
      EnterItem(hwndDlg, IDC_DRIVES, c.volume.name);
      EnterItem(hwndDlg, IDC_DIRECTORIES, "photos");
      files = dialog_items::ListItems(hwndDlg, IDC_FILES);
      dialog_items::Select(hwndDlg, IDC_FILES, 0);
      chosen = dialog_items::ItemText(hwndDlg, IDC_FILE_NAME);
      dialog_items::Press(hwndDlg, DID_OK);
    } else {
      shown = dialog_items::ItemText(hwndDlg, IDC_FILE_PATH);
      WinSendDlgItemMsg(hwndDlg, IDC_USE_CURRENT_DATE, BM_SETCHECK, MPFROMUSHORT(1), MPVOID);
      dialog_items::Press(hwndDlg, DID_OK);
    }
  });
  EXPECT_EQ(files, std::vector<std::string>{name});
  EXPECT_EQ(chosen, path);
  EXPECT_EQ(shown, "File:  " + path);
  if (c.updateError == nullptr) {
    EXPECT_EQ(BoxesShown(),
              std::vector<std::string>{
                  Describe({HWND_DESKTOP, client,
                            "Date and time changed to\n     01-03-91  09:30:36", path, 0, MB_OK})});
    EXPECT_EQ(TimesOf(stored).write, std::tuple(UtcSeconds("1991-01-03 09:30:36"), 0u));
  } else {
    EXPECT_EQ(BoxesShown(), (std::vector<std::string>{
                                Describe({HWND_DESKTOP, client, c.updateError, path, 0, MB_OK}),
                                Describe({HWND_DESKTOP, client, "Error updating file information",
                                          path, 0, MB_OK | MB_ICONHAND})}));
    EXPECT_NE(TimesOf(stored).write, std::tuple(UtcSeconds("1991-01-03 09:30:36"), 0u));
  }
  EXPECT_EQ(TimesOf(stored).access, before.access);

  // The search hands the name over whole; one left before its end holds
  // nothing open either.
  FILEFINDBUF found{};
  HDIR hdir = HDIR_SYSTEM;
  USHORT count = 1;
  ASSERT_EQ(DosFindFirst2((volume_.Root() + "/photos/*").c_str(), &hdir, FILE_NORMAL, &found,
                          sizeof found, &count, FIL_STANDARD, 0),
            NO_ERROR);
  EXPECT_EQ(found.cchName, name.size());
  EXPECT_EQ(found.achName, name);
  EXPECT_EQ(volume_.Unmount(), 0) << "the volume is held busy";
}

// What another program's lock does to the opens: seen where the volume
// keeps locks; where it has none, or grants every one, the opens go on.
TEST_P(EveryVolumeTest, LocksAreSeenWhereTheVolumeKeepsThemAndOpensGoOnWhereItHasNone) {
  const VolumeCase& c = GetParam();
  MakeStatusFile(volume_.Writable() + "/held", 0644);
  const std::string path = volume_.Root() + "/held";
  const USHORT update = c.volume.kind == VolumeKind::kReadOnlyBind ? ERROR_ACCESS_DENIED : NO_ERROR;
  EXPECT_EQ(TryOpen(path, kRead), NO_ERROR);
  EXPECT_EQ(TryOpen(path, kUpdate), update);
  if (c.locking != Locking::kSeen) return;

  // An exclusive flock() of this process's own; a shared record lock held
  // by another process (any close of a file drops the record locks of the
  // process that closes it).
  const int flocked = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(flocked, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(TryOpen(path, kRead), ERROR_SHARING_VIOLATION);
  close(flocked);

  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    struct flock whole {};
    whole.l_type = F_RDLCK;
    whole.l_whence = SEEK_SET;
    const int fd = open(path.c_str(), O_RDONLY);
    const char told = fd >= 0 && fcntl(fd, F_SETLK, &whole) == 0 ? 'y' : 'n';
    char wait = 0;
    _exit(write(ready[1], &told, 1) == 1 && read(done[0], &wait, 1) == 1 ? 0 : 1);
  }
  char told = 0;
  ASSERT_EQ(read(ready[0], &told, 1), 1);
  ASSERT_EQ(told, 'y');
  EXPECT_EQ(TryOpen(path, kRead), NO_ERROR);  // shared with it
  EXPECT_EQ(TryOpen(path, kUpdate), update == NO_ERROR ? ERROR_SHARING_VIOLATION : update);
  ASSERT_EQ(write(done[1], "x", 1), 1);
  ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
  EXPECT_EQ(TryOpen(path, kUpdate), update);
}

INSTANTIATE_TEST_SUITE_P(Volumes, EveryVolumeTest, ::testing::ValuesIn(kVolumes),
                         [](const auto& row) {
                           std::string name = row.param.volume.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// A name that changes hands between two looks at it (here a link on the
// tests' FUSE volume that names a regular file at one look and a FIFO or a
// device at the next): only the file that was looked at is ever opened.
class ShiftingNameTest : public VolumeTest {
 protected:
  void SetUp() override {
    VolumeTest::SetUp();
    if (!IsSkipped()) Mount({"shifting", VolumeKind::kFuse, {}});
  }
};

TEST_F(ShiftingNameTest, NothingButTheRegularFileLookedAtIsOpened) {
  std::string why;
  const std::string place = PrivateMountPlace(&why);
  MakeStatusFile(volume_.Root() + "/real", 0644);
  const std::string fifo = place + "/fifo";
  const std::string device = place + "/null";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  for (const std::string& target : {fifo, device}) {
    SCOPED_TRACE(target);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, target.c_str(), IN_OPEN), 0);
    const std::string link = volume_.Root() + "/shifty";
    unlink(link.c_str());
    ASSERT_EQ(symlink((volume_.Root() + "/real|" + target).c_str(), link.c_str()), 0);
    // The first look finds the file, the next the FIFO or the device.
    EXPECT_EQ(TryOpen(link, kRead), NO_ERROR);
    EXPECT_EQ(TryOpen(link, kUpdate), ERROR_ACCESS_DENIED);
    char events[256];
    EXPECT_LT(read(watch, events, sizeof events), 0) << "the FIFO or device was opened";
    close(watch);
  }
}

// A stick swapped at the same place while Change File Date is open: its
// photo.jpg is another file, although a fresh ext4 volume gives its first
// file the same inode and FUSE hands the device number out again, and even
// when it is a copy of the first, of the same size and times, as the mount
// is another. The update refuses it as for a name that names another file.
struct Swap {
  const char* what;
  const char* written;  // the other stick's photo's last write
  bool needsUniqueMountIds;
};

void PrintTo(const Swap& c, std::ostream* os) {
  *os << c.what;
}

bool KernelHasUniqueMountIds() {
  constexpr unsigned kUniqueMountId = 0x4000;  // STATX_MNT_ID_UNIQUE, Linux 6.8
  struct statx sx {};
  return statx(AT_FDCWD, "/", 0, kUniqueMountId, &sx) == 0 && (sx.stx_mask & kUniqueMountId) != 0;
}

class SwappedStickTest : public VolumeTest, public ::testing::WithParamInterface<Swap> {};

TEST_P(SwappedStickTest, TheUpdateRefusesTheOtherSticksFile) {
  const Swap& c = GetParam();
  if (c.needsUniqueMountIds && !KernelHasUniqueMountIds())
    GTEST_SKIP() << "this kernel hands mount ids out again";
  Mount({"stick", VolumeKind::kFuse2fs, {}});
  if (IsSkipped()) return;
  const std::string path = volume_.Root() + "/photo.jpg";
  auto makePhoto = [&](const char* written) {
    MakeStatusFile(path, 0644);
    SetFileTimes(path, {UtcSeconds("2001-02-03 04:05:06"), 0}, {UtcSeconds(written), 0});
  };
  makePhoto("2020-05-06 07:08:10");
  const ino_t first = InodeOf(path);
  Volume other;
  Times onOther;
  RunCommand([&](USHORT id, HWND hwndDlg) {
    if (id == DLG_CHOOSE_FILE) {
      EnterItem(hwndDlg, IDC_DRIVES, "stick");
      WinSetDlgItemText(hwndDlg, IDC_FILE_NAME, path.c_str());
      dialog_items::Press(hwndDlg, DID_OK);
      return;
    }
    ASSERT_EQ(volume_.Unmount(), 0);
    ASSERT_EQ(other.Mount({"stick", VolumeKind::kFuse2fs, {}}), "");
    makePhoto(c.written);
    EXPECT_EQ(InodeOf(path), first);
    onOther = TimesOf(path);
    WinSendDlgItemMsg(hwndDlg, IDC_USE_CURRENT_DATE, BM_SETCHECK, MPFROMUSHORT(1), MPVOID);
    dialog_items::Press(hwndDlg, DID_OK);
  });
  EXPECT_EQ(
      BoxesShown(),
      (std::vector<std::string>{
          Describe({HWND_DESKTOP, client, "Error 2 accessing file for update", path, 0, MB_OK}),
          Describe({HWND_DESKTOP, client, "Error updating file information", path, 0,
                    MB_OK | MB_ICONHAND})}));
  EXPECT_EQ(TimesOf(path), onOther);
}

INSTANTIATE_TEST_SUITE_P(Sticks, SwappedStickTest,
                         ::testing::Values(Swap{"another photo", "2021-01-01 00:00:00", false},
                                           Swap{"a copy of it", "2020-05-06 07:08:10", true}),
                         [](const auto& row) { return row.index == 0 ? "Another" : "ACopy"; });

// Entries as the search gives them: name and attributes.
std::vector<std::pair<std::string, USHORT>> Listing(const std::string& spec, USHORT mask) {
  std::vector<std::pair<std::string, USHORT>> found;
  FILEFINDBUF buf{};
  HDIR hdir = HDIR_SYSTEM;
  USHORT count = 1;
  USHORT rc = DosFindFirst2(spec.c_str(), &hdir, mask, &buf, sizeof buf, &count, FIL_STANDARD, 0);
  while (rc == NO_ERROR && count == 1) {
    found.emplace_back(buf.achName, buf.attrFile);
    rc = DosFindNext(HDIR_SYSTEM, &buf, sizeof buf, &count);
  }
  return found;
}

// The directory a volume is mounted in is listed without a look at that
// volume, which may have stopped answering: the mount point's kind comes
// from the directory's own entry.
TEST_F(VolumeTest, TheDirectoryAStoppedVolumeIsMountedInIsListedWithoutAskingIt) {
  Mount({"stopped", VolumeKind::kFuse, {"--stall=getattr:/"}});
  if (IsSkipped()) return;
  std::atomic<bool> listed{false}, askedWhileListing{false};
  std::thread watcher([&] {
    if (volume_.WaitUntilStalled()) askedWhileListing = !listed;
    volume_.Release();
  });
  std::string why;
  const auto found = Listing(PrivateMountPlace(&why) + "/*", FILE_DIRECTORY | FILE_SYSTEM);
  listed = true;
  // Now it is asked, and answers once released.
  struct stat st {};
  stat(volume_.Root().c_str(), &st);
  watcher.join();
  EXPECT_FALSE(askedWhileListing);
  EXPECT_NE(std::find(found.begin(), found.end(),
                      std::pair<std::string, USHORT>{"stopped", FILE_DIRECTORY}),
            found.end());
}

// A volume that stops answering in the middle of Datestamp File: the user
// gives up waiting (here at once, as at the box), the call fails with 21
// through the command's own failure path and nothing is written; until the
// call returns every call on the volume fails at once; once the volume
// answers, what it was still doing is undone and the file can be stamped.
// A close given up after the update fails nothing: the stamp has landed and
// read back, and the file closes once the volume answers.
struct Stop {
  const char* what;
  const char* stall;              // the request at which the volume stops
  std::vector<std::string> told;  // what the user heard and saw after the wait
  bool stamped = false;           // whether the stamp stays
};

void PrintTo(const Stop& c, std::ostream* os) {
  *os << c.what;
}

const Stop kStops[] = {
    {"search", "--stall=readdir:/photos", {}},
    {"status read", "--stall=open:/photos/photo.jpg", {"alarm 0", "box Unable to access the file"}},
    {"update",
     "--stall=utimens:/photos/photo.jpg",
     {"box Error 21 updating file information", "box Error updating file information"}},
    {"close after the update",
     "--stall=flush:/photos/photo.jpg",
     {"box Date and time changed to\n     01-03-91  09:30:36"},
     true},
};

class StoppedVolumeTest : public VolumeTest, public ::testing::WithParamInterface<Stop> {};

TEST_P(StoppedVolumeTest, GivingUpFailsTheCallAndTheVolumeServesAgainOnceItAnswers) {
  const Stop& c = GetParam();
  Mount({"stopping", VolumeKind::kFuse, {c.stall}});
  if (IsSkipped()) return;
  ASSERT_EQ(mkdir((volume_.Root() + "/photos").c_str(), 0755), 0);
  // Made under another name, so that the volume stops at the program's
  // request alone.
  const std::string path = volume_.Root() + "/photos/photo.jpg";
  const std::string made = volume_.Root() + "/photos/made";
  MakeStatusFile(made, 0644);
  SetFileTimes(made, {UtcSeconds("2001-02-03 04:05:06"), 0},
               {UtcSeconds("1990-12-21 14:05:36"), 0});
  ASSERT_EQ(rename(made.c_str(), path.c_str()), 0);
  const Times before = TimesOf(path);
  platform_testing::SetClock(MakeDateTime(1991, 1, 3, 9, 30, 37));

  platform_testing::GiveUpWaitingForVolumes();
  std::vector<std::string> files;
  RunCommand([&](USHORT id, HWND hwndDlg) {
    if (id == DLG_CHOOSE_FILE) {
      EnterItem(hwndDlg, IDC_DRIVES, "stopping");
      EnterItem(hwndDlg, IDC_DIRECTORIES, "photos");
      files = dialog_items::ListItems(hwndDlg, IDC_FILES);
      if (files.empty()) {
        dialog_items::Press(hwndDlg, DID_CANCEL);
        return;
      }
      dialog_items::Select(hwndDlg, IDC_FILES, 0);
      dialog_items::Press(hwndDlg, DID_OK);
    } else {
      WinSendDlgItemMsg(hwndDlg, IDC_USE_CURRENT_DATE, BM_SETCHECK, MPFROMUSHORT(1), MPVOID);
      dialog_items::Press(hwndDlg, DID_OK);
    }
  });
  std::vector<std::string> told = {"wait " + volume_.Root()};
  told.insert(told.end(), c.told.begin(), c.told.end());
  EXPECT_EQ(platform_testing::UserEvents(), told);
  EXPECT_EQ(files.empty(), c.told.empty()) << "a search given up lists nothing";

  // Until the call returns, the volume answers at once, and nobody waits.
  EXPECT_EQ(TryOpen(path, kRead), ERROR_NOT_READY);
  EXPECT_EQ(platform_testing::UserEvents(), told);
  volume_.Release();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (TryOpen(path, kRead) == ERROR_NOT_READY) {
    ASSERT_LT(std::chrono::steady_clock::now(), until) << "the call did not return";
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (c.stamped)
    EXPECT_EQ(TimesOf(path).write, std::tuple(UtcSeconds("1991-01-03 09:30:36"), 0l));
  else
    EXPECT_EQ(TimesOf(path), before) << "a given-up update was left on the file";

  platform_testing::GiveUpWaitingForVolumes(false);
  platform_testing::MessageBoxes().clear();
  RunCommand([&](USHORT id, HWND hwndDlg) {
    if (id == DLG_CHOOSE_FILE) {
      WinSetDlgItemText(hwndDlg, IDC_FILE_NAME, path.c_str());
    } else {
      WinSendDlgItemMsg(hwndDlg, IDC_USE_CURRENT_DATE, BM_SETCHECK, MPFROMUSHORT(1), MPVOID);
    }
    dialog_items::Press(hwndDlg, DID_OK);
  });
  EXPECT_EQ(BoxesShown(),
            std::vector<std::string>{
                Describe({HWND_DESKTOP, client, "Date and time changed to\n     01-03-91  09:30:36",
                          path, 0, MB_OK})});
  EXPECT_EQ(TimesOf(path).write, std::tuple(UtcSeconds("1991-01-03 09:30:36"), 0l));
}

INSTANTIATE_TEST_SUITE_P(Calls, StoppedVolumeTest, ::testing::ValuesIn(kStops),
                         [](const auto& row) {
                           std::string name = row.param.what;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// A read-only bind mount is read-only to a user who could not write the
// file anyway: there the access check asks the permissions first.
TEST_F(VolumeTest, AReadOnlyBindMountIsReadOnlyToAUserWhoMayNotWriteTheFile) {
  Mount({"readonly", VolumeKind::kReadOnlyBind, {}});
  if (IsSkipped()) return;
  MakeStatusFile(volume_.Writable() + "/photo.jpg", 0644);  // root's
  const std::string path = volume_.Root() + "/photo.jpg";
  const pid_t child = fork();
  if (child == 0) {
    // Nobody, who may read the file and not write it.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    HFILE hf = 0;
    USHORT action = 0;
    FILESTATUS status{};
    if (DosOpen2(path.c_str(), &hf, &action, 0, 0, kOpenExisting, kRead, nullptr, 0) != NO_ERROR ||
        DosQFileInfo(hf, FIL_STANDARD, &status, sizeof status) != NO_ERROR)
      _exit(3);
    _exit((status.attrFile & FILE_READONLY) != 0 ? 0 : 1);
  }
  ASSERT_GT(child, 0);
  int wstatus = 0;
  ASSERT_EQ(waitpid(child, &wstatus, 0), child);
  ASSERT_TRUE(WIFEXITED(wstatus));
  EXPECT_EQ(WEXITSTATUS(wstatus), 0) << "1: not read-only, 2: no other user, 3: not read";
}

}  // namespace
