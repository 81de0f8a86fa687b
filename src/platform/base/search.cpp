// The directory search: one directory stream behind the system search
// handle. An entry's kind comes from readdir where it can; a status call is
// made only where the kind (links, unknown types) or the read-only bit needs
// it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "platform/base/drives.h"
#include "platform/base/paths.h"
#include "platform/base/pattern.h"
#include "platform/base/return_codes.h"
#include "platform/dos.h"

namespace platform {
namespace {

constexpr USHORT kExcluding = FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY;

struct Search {
  DIR* stream = nullptr;
  std::optional<NamePattern> pattern;
  USHORT mask = 0;
  bool readOnlyMount = false;

  void End() {
    if (stream != nullptr) closedir(stream);
    stream = nullptr;
    pattern.reset();
  }
};

Search systemSearch;

bool IsReadOnlyMount(int fd) {
  struct statvfs vfs {};
  return fstatvfs(fd, &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0;
}

// The attributes of an entry of a directory, or nothing when the mask leaves
// it out (or it has gone). A link counts as what it points to; one that
// points nowhere is a system entry.
std::optional<USHORT> AttributesOf(int dirfd, const char* name, unsigned char type, USHORT mask,
                                   bool readOnlyMount) {
  USHORT attr = IsHiddenName(name) ? FILE_HIDDEN : FILE_NORMAL;
  if ((attr & ~mask) != 0) return std::nullopt;
  struct stat st {};
  bool stated = false;
  bool dangling = false;
  if (type == DT_LNK || type == DT_UNKNOWN) {
    if (fstatat(dirfd, name, &st, 0) == 0) {
      stated = true;
      type = IFTODT(st.st_mode);
    } else if (fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      dangling = true;
    } else {
      return std::nullopt;
    }
  }
  attr |= dangling         ? FILE_SYSTEM
          : type == DT_DIR ? FILE_DIRECTORY
          : type == DT_REG ? FILE_NORMAL
                           : FILE_SYSTEM;
  if ((attr & kExcluding & ~mask) != 0) return std::nullopt;
  if (readOnlyMount) {
    attr |= FILE_READONLY;
  } else if (!dangling && (stated || fstatat(dirfd, name, &st, 0) == 0) &&
             (st.st_mode & 0222) == 0) {
    attr |= FILE_READONLY;
  }
  return attr;
}

void Fill(FILEFINDBUF* found, const char* name, USHORT attr, USHORT* pcSearch) {
  const std::size_t length = std::strlen(name);  // at most NAME_MAX
  found->attrFile = attr;
  found->cchName = static_cast<UCHAR>(length);
  std::memcpy(found->achName, name, length + 1);
  *pcSearch = 1;
}

USHORT NextEntry(FILEFINDBUF* found, USHORT* pcSearch) {
  Search& s = systemSearch;
  if (s.stream == nullptr) return ERROR_NO_MORE_FILES;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(s.stream);
    if (entry == nullptr) break;
    if (!s.pattern->Matches(entry->d_name)) continue;
    const auto attr =
        AttributesOf(dirfd(s.stream), entry->d_name, entry->d_type, s.mask, s.readOnlyMount);
    if (!attr) continue;
    Fill(found, entry->d_name, *attr, pcSearch);
    return NO_ERROR;
  }
  const int error = errno;
  s.End();
  return error != 0 ? ErrorOfErrno(error) : ERROR_NO_MORE_FILES;
}

// A name without wildcards names one entry; it is looked up, not searched
// for, and its letters count as they stand.
USHORT FindExact(const std::string& dir, const std::string& name, USHORT mask, FILEFINDBUF* found,
                 USHORT* pcSearch) {
  const int dirfd = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dirfd < 0) return LastError();
  USHORT rc = ERROR_NO_MORE_FILES;
  struct stat st {};
  if (name.empty() || fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (!name.empty() && errno != ENOENT) rc = LastError();
  } else if (const auto attr =
                 AttributesOf(dirfd, name.c_str(), DT_UNKNOWN, mask, IsReadOnlyMount(dirfd))) {
    Fill(found, name.c_str(), *attr, pcSearch);
    rc = NO_ERROR;
  }
  close(dirfd);
  return rc;
}

USHORT CheckResultBuffer(const FILEFINDBUF* found, USHORT cbBuf, USHORT* pcSearch) {
  if (found == nullptr || pcSearch == nullptr || cbBuf < sizeof(FILEFINDBUF) || *pcSearch == 0)
    return ERROR_INVALID_PARAMETER;
  *pcSearch = 0;
  return NO_ERROR;
}

}  // namespace
}  // namespace platform

USHORT DosFindFirst2(PCSZ pszFileSpec, HDIR* phdir, USHORT usAttribute, FILEFINDBUF* pfindbuf,
                     USHORT cbBuf, USHORT* pcSearch, USHORT usInfoLevel, ULONG /*ulReserved*/) {
  using namespace platform;
  if (phdir == nullptr || usInfoLevel != FIL_STANDARD) return ERROR_INVALID_PARAMETER;
  if (*phdir != HDIR_SYSTEM) return ERROR_INVALID_HANDLE;
  if (const USHORT rc = CheckResultBuffer(pfindbuf, cbBuf, pcSearch); rc != NO_ERROR) return rc;
  systemSearch.End();
  std::string qualified;
  if (const USHORT rc = QualifyName(pszFileSpec, qualified); rc != NO_ERROR) return rc;
  const auto [dir, last] = SplitLast(qualified);
  if (!NamePattern::HasWildcards(last))
    return FindExact(std::string(dir), std::string(last), usAttribute, pfindbuf, pcSearch);
  DIR* stream = opendir(std::string(dir).c_str());
  if (stream == nullptr) return LastError();
  systemSearch.stream = stream;
  systemSearch.pattern.emplace(last);
  systemSearch.mask = usAttribute;
  systemSearch.readOnlyMount = IsReadOnlyMount(dirfd(stream));
  return NextEntry(pfindbuf, pcSearch);
}

USHORT DosFindNext(HDIR hdir, FILEFINDBUF* pfindbuf, USHORT cbBuf, USHORT* pcSearch) {
  using namespace platform;
  if (hdir != HDIR_SYSTEM) return ERROR_INVALID_HANDLE;
  if (const USHORT rc = CheckResultBuffer(pfindbuf, cbBuf, pcSearch); rc != NO_ERROR) return rc;
  return NextEntry(pfindbuf, pcSearch);
}
