// Opening files and their status. Only existing regular files open, and
// every later step works on the opened descriptor, never on the path again.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/drives.h"
#include "platform/base/paths.h"
#include "platform/base/return_codes.h"
#include "platform/base/stamps.h"
#include "platform/dos.h"

namespace platform {
namespace {

constexpr ULONG kAccessBits = 0x0007;
constexpr ULONG kShareBits = 0x0070;

struct OpenFile {
  int fd = -1;
  bool forUpdate = false;
  bool hidden = false;  // the name it was opened by
};

// Handle n is slot n - 1.
std::vector<std::optional<OpenFile>> openFiles;

OpenFile* FileOf(HFILE hf) {
  if (hf == 0 || hf > openFiles.size() || !openFiles[hf - 1u]) return nullptr;
  return &*openFiles[hf - 1u];
}

HFILE Keep(const OpenFile& file) {
  std::size_t slot = 0;
  while (slot < openFiles.size() && openFiles[slot]) ++slot;
  if (slot == openFiles.size()) openFiles.emplace_back();
  openFiles[slot] = file;
  return static_cast<HFILE>(slot + 1);
}

bool HasNoWriteBit(mode_t mode) {
  return (mode & 0222) == 0;
}

bool OnReadOnlyMount(int fd) {
  struct statvfs vfs {};
  return fstatvfs(fd, &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0;
}

// The file as opened: a regular file, and for an update one that is not
// read-only. Root may write any file, so the mode is looked at here.
USHORT CheckOpened(int fd, bool forUpdate) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return LastError();
  if (!S_ISREG(st.st_mode)) return ERROR_ACCESS_DENIED;
  if (forUpdate && (HasNoWriteBit(st.st_mode) || OnReadOnlyMount(fd))) return ERROR_ACCESS_DENIED;
  return NO_ERROR;
}

USHORT Open(const std::string& path, bool forUpdate, bool exclusive, int* fd) {
  // Looked at first, so that no FIFO or device is ever opened; looked at
  // again once open, in case the name changed hands meanwhile.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return LastError();
  if (!S_ISREG(st.st_mode) || (forUpdate && HasNoWriteBit(st.st_mode))) return ERROR_ACCESS_DENIED;
  *fd = open(path.c_str(), (forUpdate ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (*fd < 0) return LastError();
  USHORT rc = CheckOpened(*fd, forUpdate);
  if (rc == NO_ERROR && exclusive && flock(*fd, LOCK_EX | LOCK_NB) != 0) rc = LastError();
  if (rc != NO_ERROR) close(*fd);
  return rc;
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
  std::string path;
  if (const USHORT rc = QualifyName(pszFileName, path); rc != NO_ERROR) return rc;
  OpenFile file;
  file.forUpdate = access == OPEN_ACCESS_READWRITE;
  file.hidden = IsHiddenName(SplitLast(path).second);
  if (const USHORT rc = Open(path, file.forUpdate, share == OPEN_SHARE_DENYREADWRITE, &file.fd);
      rc != NO_ERROR)
    return rc;
  *phf = Keep(file);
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
  status.attrFile = static_cast<USHORT>(
      (HasNoWriteBit(sx.stx_mode) || OnReadOnlyMount(file->fd) ? FILE_READONLY : 0) |
      (file->hidden ? FILE_HIDDEN : 0));
  std::memcpy(pInfo, &status, sizeof status);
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
  // futimens: [0] the access time, [1] the last-write time.
  const Stamp stamps[2] = {{wanted.fdateLastAccess, wanted.ftimeLastAccess},
                           {wanted.fdateLastWrite, wanted.ftimeLastWrite}};
  const timespec present[2] = {st.st_atim, st.st_mtim};
  timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
  bool changes = false;
  for (int i = 0; i < 2; ++i) {
    if (stamps[i].IsZero() || stamps[i] == StampOfTime(present[i].tv_sec)) continue;
    const std::optional<std::int64_t> instant = TimeOfStamp(stamps[i]);
    if (!instant) return ERROR_INVALID_PARAMETER;  // before anything is written
    times[i] = {static_cast<time_t>(*instant), 0};
    changes = true;
  }
  if (changes && futimens(file->fd, times) != 0) return LastError();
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
