// Opening files and their status. Only existing regular files open, and
// every later step works on the opened descriptor, never on the path again.
// The system calls are calls on the file's volume (volume_calls.h): they
// run on a worker, and what they read or make is handed back to this
// thread in records that the call shares with it.
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/drives.h"
#include "platform/base/paths.h"
#include "platform/base/read_only.h"
#include "platform/base/return_codes.h"
#include "platform/base/stamps.h"
#include "platform/base/volume_calls.h"
#include "platform/base/zone.h"
#include "platform/dos.h"

// A mount id that is never handed out again (Linux 6.8); Debian 12's
// headers know only the plain one, which a new mount may reuse.
#ifndef STATX_MNT_ID_UNIQUE
#define STATX_MNT_ID_UNIQUE 0x00004000U
#endif

namespace platform {
namespace {

constexpr ULONG kAccessBits = 0x0007;
constexpr ULONG kShareBits = 0x0070;

constexpr unsigned kStatusMask =
    STATX_BASIC_STATS | STATX_BTIME | STATX_MNT_ID | STATX_MNT_ID_UNIQUE;

struct Instant {
  std::int64_t seconds = 0;
  std::uint32_t nanoseconds = 0;
  bool operator==(const Instant&) const = default;
};

// What a status read saw of a file, for an update to find the same file
// there: the device and inode on the same mount, and its birth (where the
// file system keeps one), size and last write as the read saw them. A
// swapped stick repeats device and inode numbers, and on kernels without
// unique mount ids its mount id too; its files were not born or written at
// the same instants. Its access or change time may move meanwhile (another
// program reads the file, or sets its mode): it is still the file read.
struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  std::uint64_t mount = 0;
  bool uniqueMount = false;
  std::optional<Instant> birth;
  std::uint64_t size = 0;
  Instant write;
  bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const struct statx& sx) {
  Identity id;
  id.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
  id.inode = sx.stx_ino;
  if ((sx.stx_mask & (STATX_MNT_ID | STATX_MNT_ID_UNIQUE)) != 0) id.mount = sx.stx_mnt_id;
  id.uniqueMount = (sx.stx_mask & STATX_MNT_ID_UNIQUE) != 0;
  if ((sx.stx_mask & STATX_BTIME) != 0)
    id.birth = Instant{sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec};
  id.size = sx.stx_size;
  id.write = {sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec};
  return id;
}

int StatusOf(int fd, struct statx& sx) {
  return statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, kStatusMask, &sx);
}

struct OpenFile {
  int fd = -1;
  bool forUpdate = false;
  std::string path;  // qualified, as it was opened by
};

// Handle n is slot n - 1.
std::vector<std::optional<OpenFile>> openFiles;

// The file whose status was read last, and the name it was opened by: an
// update of that name must find the same file there.
struct LastRead {
  std::string path;
  Identity identity;
};
std::optional<LastRead> lastRead;

OpenFile* FileOf(HFILE hf) {
  if (hf == 0 || hf > openFiles.size() || !openFiles[hf - 1u]) return nullptr;
  return &*openFiles[hf - 1u];
}

HFILE NewFileHandle(OpenFile file) {
  std::size_t slot = 0;
  while (slot < openFiles.size() && openFiles[slot]) ++slot;
  if (slot == openFiles.size()) openFiles.emplace_back();
  openFiles[slot] = std::move(file);
  return static_cast<HFILE>(slot + 1);
}

// What the name names now, held without being opened: a regular file, and
// for an update one that is not read-only (root may write any file, so the
// mode is looked at here) and, where a status was read by that name, the
// file that read saw.
USHORT CheckNamed(int pathFd, bool forUpdate, const std::optional<Identity>& read) {
  struct statx sx {};
  if (StatusOf(pathFd, sx) != 0) return LastError();
  if (!S_ISREG(sx.stx_mode)) return ERROR_ACCESS_DENIED;
  if (!forUpdate) return NO_ERROR;
  if (IsReadOnly(OnReadOnlyMount(pathFd), sx.stx_mode)) return ERROR_ACCESS_DENIED;
  if (read && *read != IdentityOf(sx))
    return ERROR_FILE_NOT_FOUND;  // the file read is not under this name any more
  return NO_ERROR;
}

// A lock call that fails this way finds no locking on the file system
// (NFS without a lock daemon, some FUSE volumes): the open goes on.
bool OffersNoLocking(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;  // EOPNOTSUPP is ENOTSUP
}

// Both kinds of lock that other programs take, for as long as the file is
// open (closing it releases them): flock() and a POSIX record lock over
// the whole file, held by the open file so that it sees the record locks of
// this process's other opens too. A shared flock() never needs write
// access, which NFS asks of an exclusive one.
USHORT Lock(int fd, bool exclusive) {
  if (flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0 && !OffersNoLocking(errno))
    return LastLockError();
  struct flock whole {};
  whole.l_type = exclusive ? F_WRLCK : F_RDLCK;
  whole.l_whence = SEEK_SET;
  if (fcntl(fd, F_OFD_SETLK, &whole) != 0 && !OffersNoLocking(errno)) return LastLockError();
  return NO_ERROR;
}

// The process's descriptors as a directory, held open so that a file
// held by a descriptor that opens nothing is opened by its number alone. A
// child of a fork opens its own: the one it inherits lists its parent's.
std::atomic<int> processFds{-1};

int ProcessFds() {
  if (const int fds = processFds.load(); fds >= 0) return fds;
  static const bool forks = pthread_atfork(nullptr, nullptr, [] {
                              if (const int inherited = processFds.exchange(-1); inherited >= 0)
                                close(inherited);
                            }) == 0;
  static_cast<void>(forks);
  int fds = open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (int none = -1; fds >= 0 && !processFds.compare_exchange_strong(none, fds)) {
    close(fds);  // another worker was first
    fds = none;
  }
  return fds;
}

// The name is looked up once, into a descriptor that opens nothing; the
// file it holds is then opened through it, so that whatever the name comes
// to name meanwhile, only the regular file that was looked at is opened.
// As a call on the file's volume: what it is asked, and the descriptor it
// hands back or the code that refused it.
struct Opening {
  bool forUpdate = false;
  bool locked = false;
  std::optional<Identity> read;
  int fd = -1;
  USHORT rc = NO_ERROR;

  void Run(const std::string& path, const VolumeCallProgress&) {
    const int pathFd = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (pathFd < 0) {
      rc = LastError();
      return;
    }
    rc = CheckNamed(pathFd, forUpdate, read);
    if (rc == NO_ERROR) {
      fd = openat(ProcessFds(), std::to_string(pathFd).c_str(),
                  (forUpdate ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) rc = LastError();
    }
    close(pathFd);
    if (rc == NO_ERROR && locked) {
      rc = Lock(fd, forUpdate);
      if (rc != NO_ERROR) {
        close(fd);
        fd = -1;
      }
    }
  }
  // Nobody takes the file: it closes, and its locks go with it.
  void Abandoned() {
    if (fd >= 0) close(fd);
  }
};

// A status read as a call on the file's volume: what the program shows of
// the file and what an update must find again.
struct StatusRead {
  int fd = -1;
  Identity identity;
  std::int64_t access = 0;
  std::uint64_t blocks = 0;
  mode_t mode = 0;
  bool readOnlyMount = false;
  USHORT rc = NO_ERROR;

  void Run(const std::string&, const VolumeCallProgress&) {
    struct statx sx {};
    if (StatusOf(fd, sx) != 0) {
      rc = LastError();
      return;
    }
    identity = IdentityOf(sx);
    access = sx.stx_atime.tv_sec;
    blocks = sx.stx_blocks;
    mode = sx.stx_mode;
    readOnlyMount = OnReadOnlyMount(fd);
  }
};

// Whether the file reads back the instant set, at a stamp's two-second
// resolution.
bool ReadsBack(const timespec& present, std::int64_t instant) {
  return present.tv_sec >= instant && present.tv_sec < instant + 2;
}

// A change of the access and last-write times (futimens: [0], [1]) as a
// call on the file's volume, and what the file reads back.
struct TimesChange {
  int fd = -1;
  // Asked: per time, the instant wanted and the stamp it is, or none for a
  // time to leave as it is.
  std::optional<std::int64_t> instants[2];
  Stamp stamps[2];
  bool exact[2] = {false, false};  // the instant is the one meant, not just its stamp
  // Done: what was set, what the file had before and reads back after.
  bool set[2] = {false, false};
  timespec times[2]{};
  timespec found[2]{};
  timespec present[2]{};
  bool landed = false;
  USHORT rc = NO_ERROR;

  void Run(const std::string&, const VolumeCallProgress& progress);
  // An update given up while it waits may still land once the volume
  // answers: the times it found then go back, so that a failure leaves the
  // file as it was.
  void Abandoned() {
    if (landed) futimens(fd, found);
  }
};

// Runs on the file's worker. A time left as it is goes back exactly as
// found, never as UTIME_OMIT: several FUSE drivers then drop the whole
// change, and SFTP sets the access time to the present.
void TimesChange::Run(const std::string&, const VolumeCallProgress& progress) {
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    rc = LastError();
    return;
  }
  found[0] = times[0] = st.st_atim;
  found[1] = times[1] = st.st_mtim;
  for (int i = 0; i < 2; ++i) {
    if (!instants[i]) continue;
    // The same stamp is left alone with its full precision; with its offset
    // known it must be the same instant too.
    if (stamps[i] == StampOfTime(found[i].tv_sec) &&
        (!exact[i] || ReadsBack(found[i], *instants[i])))
      continue;
    times[i] = {static_cast<time_t>(*instants[i]), 0};
    set[i] = true;
  }
  if (!set[0] && !set[1]) return;
  if (progress.GivenUp()) return;
  if (futimens(fd, times) != 0) {
    rc = LastError();
    return;
  }
  landed = true;
  // A file system may ignore or round what it was given, and say nothing.
  if (fstat(fd, &st) != 0) {
    rc = LastError();
    return;
  }
  present[0] = st.st_atim;
  present[1] = st.st_mtim;
}

}  // namespace
}  // namespace platform

USHORT DosOpen2(PCSZ pszFileName, HFILE* phf, USHORT* pusAction, ULONG /*ulFileSize*/,
                USHORT /*usAttribute*/, USHORT fsOpenFlags, ULONG fsOpenMode, EAOP* peaop,
                ULONG /*ulReserved*/) {
  using namespace platform;
  if (phf == nullptr || pusAction == nullptr || peaop != nullptr) return ERROR_INVALID_PARAMETER;
  // Nothing is created or replaced.
  if (fsOpenFlags != (OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW))
    return ERROR_INVALID_PARAMETER;
  const ULONG access = fsOpenMode & kAccessBits;
  const ULONG share = fsOpenMode & kShareBits;
  if ((fsOpenMode & ~(kAccessBits | kShareBits)) != 0 ||
      (access != OPEN_ACCESS_READONLY && access != OPEN_ACCESS_READWRITE) ||
      (share != OPEN_SHARE_DENYREADWRITE && share != OPEN_SHARE_DENYNONE))
    return ERROR_INVALID_PARAMETER;
  OpenFile file;
  if (const USHORT rc = QualifyName(pszFileName, file.path); rc != NO_ERROR) return rc;
  file.forUpdate = access == OPEN_ACCESS_READWRITE;
  Opening opening{file.forUpdate, share == OPEN_SHARE_DENYREADWRITE, {}};
  if (file.forUpdate && lastRead && lastRead->path == file.path) opening.read = lastRead->identity;
  if (const USHORT rc = CallOnVolume(file.path, opening); rc != NO_ERROR) return rc;
  if (opening.rc != NO_ERROR) return opening.rc;
  file.fd = opening.fd;
  *phf = NewFileHandle(std::move(file));
  *pusAction = FILE_EXISTED;
  return NO_ERROR;
}

USHORT DosQFileInfo(HFILE hf, USHORT usInfoLevel, FILESTATUS* pInfo, USHORT cbInfoBuf) {
  using namespace platform;
  const OpenFile* file = FileOf(hf);
  if (file == nullptr) return ERROR_INVALID_HANDLE;
  if (usInfoLevel != FIL_STANDARD || pInfo == nullptr || cbInfoBuf < sizeof(FILESTATUS))
    return ERROR_INVALID_PARAMETER;
  StatusRead read;
  read.fd = file->fd;
  if (const USHORT rc = CallOnVolume(file->path, read); rc != NO_ERROR) return rc;
  if (read.rc != NO_ERROR) return read.rc;
  const Identity& id = read.identity;
  ReadZoneIfChanged();
  const Stamp creation = id.birth ? StampOfTime(id.birth->seconds) : Stamp{};
  const Stamp access = StampOfTime(read.access);
  const Stamp write = StampOfTime(id.write.seconds);
  FILESTATUS status{};
  status.fdateCreation = creation.date;
  status.ftimeCreation = creation.time;
  status.fdateLastAccess = access.date;
  status.ftimeLastAccess = access.time;
  status.fdateLastWrite = write.date;
  status.ftimeLastWrite = write.time;
  status.cbFile = id.size;
  status.cbFileAlloc = read.blocks * 512;  // st_blocks counts 512-byte units
  status.attrFile =
      static_cast<USHORT>((IsReadOnly(read.readOnlyMount, read.mode) ? FILE_READONLY : 0) |
                          (IsHiddenName(SplitLast(file->path).second) ? FILE_HIDDEN : 0));
  std::memcpy(pInfo, &status, sizeof status);
  lastRead = LastRead{file->path, id};
  return NO_ERROR;
}

USHORT DosSetFileInfo(HFILE hf, USHORT usInfoLevel, const FILESTATUS* pInfo, USHORT cbInfoBuf) {
  using namespace platform;
  const OpenFile* file = FileOf(hf);
  if (file == nullptr) return ERROR_INVALID_HANDLE;
  if (usInfoLevel != FIL_STANDARD || pInfo == nullptr || cbInfoBuf < sizeof(FILESTATUS))
    return ERROR_INVALID_PARAMETER;
  if (!file->forUpdate) return ERROR_ACCESS_DENIED;
  FILESTATUS wanted{};
  std::memcpy(&wanted, pInfo, sizeof wanted);
  ReadZoneIfChanged();
  // [0] the access time, [1] the last-write time. Only the last-write stamp
  // carries its offset.
  TimesChange change;
  change.fd = file->fd;
  change.stamps[0] = {wanted.fdateLastAccess, wanted.ftimeLastAccess};
  change.stamps[1] = {wanted.fdateLastWrite, wanted.ftimeLastWrite};
  const SHORT zones[2] = {TIMEZONE_UNDEFINED, wanted.timezoneLastWrite};
  for (int i = 0; i < 2; ++i) {
    if (change.stamps[i].IsZero()) continue;
    const std::optional<std::int64_t> exact = TimeOfStampAt(change.stamps[i], zones[i]);
    change.instants[i] = exact ? exact : TimeOfStamp(change.stamps[i]);
    change.exact[i] = exact.has_value();
    if (!change.instants[i]) return ERROR_INVALID_PARAMETER;  // before anything is written
  }
  if (!change.instants[0] && !change.instants[1]) return NO_ERROR;
  if (const USHORT rc = CallOnVolume(file->path, change); rc != NO_ERROR) return rc;
  if (change.rc != NO_ERROR) return change.rc;
  for (int i = 0; i < 2; ++i)
    if (change.set[i] && !ReadsBack(change.present[i], change.times[i].tv_sec))
      return ERROR_WRITE_FAULT;
  return NO_ERROR;
}

USHORT DosClose(HFILE hf) {
  using namespace platform;
  const OpenFile* file = FileOf(hf);
  if (file == nullptr) return ERROR_INVALID_HANDLE;
  const OpenFile closing = *file;
  openFiles[hf - 1u].reset();
  return CloseOnVolume(closing.path, closing.fd);  // the locks go with it
}
