// Opening files and their status. Only existing regular files open, and
// every later step works on the opened descriptor, never on the path again.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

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
#include "platform/dos.h"

namespace platform {
namespace {

constexpr ULONG kAccessBits = 0x0007;
constexpr ULONG kShareBits = 0x0070;

struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const Identity&) const = default;
};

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
// mode is looked at here) and the one whose status was read by that name.
USHORT CheckNamed(int pathFd, const std::string& path, bool forUpdate) {
  struct stat st {};
  if (fstat(pathFd, &st) != 0) return LastError();
  if (!S_ISREG(st.st_mode)) return ERROR_ACCESS_DENIED;
  if (!forUpdate) return NO_ERROR;
  if (IsReadOnly(OnReadOnlyMount(pathFd), st.st_mode)) return ERROR_ACCESS_DENIED;
  if (lastRead && lastRead->path == path && lastRead->identity != Identity{st.st_dev, st.st_ino})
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

// The name is looked up once, into a descriptor that opens nothing; the
// file it holds is then opened through it, so that whatever the name comes
// to name meanwhile, only the regular file that was looked at is opened.
USHORT Open(const std::string& path, bool forUpdate, bool locked, int* fd) {
  const int pathFd = open(path.c_str(), O_PATH | O_CLOEXEC);
  if (pathFd < 0) return LastError();
  USHORT rc = CheckNamed(pathFd, path, forUpdate);
  if (rc == NO_ERROR) {
    const std::string held = "/proc/self/fd/" + std::to_string(pathFd);
    *fd = open(held.c_str(), (forUpdate ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (*fd < 0) rc = LastError();
  }
  close(pathFd);
  if (rc == NO_ERROR && locked) {
    rc = Lock(*fd, forUpdate);
    if (rc != NO_ERROR) close(*fd);
  }
  return rc;
}

// Whether the file reads back the instant set, at a stamp's two-second
// resolution.
bool ReadsBack(const timespec& present, std::int64_t instant) {
  return present.tv_sec >= instant && present.tv_sec < instant + 2;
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
  if (const USHORT rc =
          Open(file.path, file.forUpdate, share == OPEN_SHARE_DENYREADWRITE, &file.fd);
      rc != NO_ERROR)
    return rc;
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
  struct statx sx {};
  if (statx(file->fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME,
            &sx) != 0)
    return LastError();
  tzset();
  const Stamp creation =
      (sx.stx_mask & STATX_BTIME) != 0 ? StampOfTime(sx.stx_btime.tv_sec) : Stamp{};
  const Stamp access = StampOfTime(sx.stx_atime.tv_sec);
  const Stamp write = StampOfTime(sx.stx_mtime.tv_sec);
  FILESTATUS status{};
  status.fdateCreation = creation.date;
  status.ftimeCreation = creation.time;
  status.fdateLastAccess = access.date;
  status.ftimeLastAccess = access.time;
  status.fdateLastWrite = write.date;
  status.ftimeLastWrite = write.time;
  status.cbFile = sx.stx_size;
  status.cbFileAlloc = sx.stx_blocks * 512;  // st_blocks counts 512-byte units
  status.attrFile =
      static_cast<USHORT>((IsReadOnly(OnReadOnlyMount(file->fd), sx.stx_mode) ? FILE_READONLY : 0) |
                          (IsHiddenName(SplitLast(file->path).second) ? FILE_HIDDEN : 0));
  std::memcpy(pInfo, &status, sizeof status);
  lastRead = LastRead{file->path, {makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino}};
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
  struct stat st {};
  if (fstat(file->fd, &st) != 0) return LastError();
  tzset();
  // futimens: [0] the access time, [1] the last-write time. Only the
  // last-write stamp carries its offset.
  const Stamp stamps[2] = {{wanted.fdateLastAccess, wanted.ftimeLastAccess},
                           {wanted.fdateLastWrite, wanted.ftimeLastWrite}};
  const SHORT zones[2] = {TIMEZONE_UNDEFINED, wanted.timezoneLastWrite};
  timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
  bool changes = false;
  for (int i = 0; i < 2; ++i) {
    if (stamps[i].IsZero()) continue;
    const std::optional<std::int64_t> exact = TimeOfStampAt(stamps[i], zones[i]);
    const std::optional<std::int64_t> instant = exact ? exact : TimeOfStamp(stamps[i]);
    if (!instant) return ERROR_INVALID_PARAMETER;  // before anything is written
    const timespec& present = i == 0 ? st.st_atim : st.st_mtim;
    // The same stamp is left alone with its full precision; with its offset
    // known it must be the same instant too.
    if (stamps[i] == StampOfTime(present.tv_sec) && (!exact || ReadsBack(present, *exact)))
      continue;
    times[i] = {static_cast<time_t>(*instant), 0};
    changes = true;
  }
  if (!changes) return NO_ERROR;
  if (futimens(file->fd, times) != 0) return LastError();
  // A file system may ignore or round what it was given, and say nothing.
  if (fstat(file->fd, &st) != 0) return LastError();
  const timespec present[2] = {st.st_atim, st.st_mtim};
  for (int i = 0; i < 2; ++i)
    if (times[i].tv_nsec != UTIME_OMIT && !ReadsBack(present[i], times[i].tv_sec))
      return ERROR_WRITE_FAULT;
  return NO_ERROR;
}

USHORT DosClose(HFILE hf) {
  using namespace platform;
  const OpenFile* file = FileOf(hf);
  if (file == nullptr) return ERROR_INVALID_HANDLE;
  const USHORT rc = close(file->fd) == 0 ? NO_ERROR : LastError();  // the lock goes with it
  openFiles[hf - 1u].reset();
  return rc;
}
