// The directory search: the system search handle hands out, one per call,
// the entries that its first call read. The directory is read whole and
// closed again at once, so no search ever holds a volume busy, however far
// the caller goes; the reading is a call on the directory's volume
// (volume_calls.h). An entry's kind comes from readdir; a status call is
// made only where readdir cannot tell it (a link, an unknown type), never
// for a read-only bit, which no list shows: an entry that is a mount point
// is then never asked, so a volume that does not answer cannot hold up the
// listing of the directory it is mounted in.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/drives.h"
#include "platform/base/paths.h"
#include "platform/base/pattern.h"
#include "platform/base/read_only.h"
#include "platform/base/return_codes.h"
#include "platform/base/volume_calls.h"
#include "platform/dos.h"

namespace platform {
namespace {

constexpr USHORT kExcluding = FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY;

struct Entry {
  std::string name;
  USHORT attr;
};

struct Search {
  std::vector<Entry> entries;
  std::size_t next = 0;
  USHORT end = ERROR_NO_MORE_FILES;  // what follows the last entry

  void Reset() { *this = Search{}; }
};

Search systemSearch;

// The attributes of an entry of a directory, or nothing when the mask leaves
// it out (or it has gone). A link counts as what it points to; one that
// points nowhere is a system entry. A listing (`listing`) reads no entry's
// mode: its entries are read-only only on a read-only mount; the look-up of
// one name reads it.
std::optional<USHORT> AttributesOf(int dirfd, const char* name, unsigned char type, USHORT mask,
                                   bool readOnlyMount, bool listing) {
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
  // A link that points nowhere has no mode.
  const bool modeKnown =
      readOnlyMount || (!listing && !dangling && (stated || fstatat(dirfd, name, &st, 0) == 0));
  if (modeKnown && IsReadOnly(readOnlyMount, st.st_mode)) attr |= FILE_READONLY;
  return attr;
}

// Whether the result record holds a name: one that does not fit is never
// returned, never cut.
bool Fits(std::string_view name) {
  return name.size() < sizeof FILEFINDBUF::achName;
}

void CopyEntryTo(FILEFINDBUF* found, const Entry& entry, USHORT* pcSearch) {
  found->attrFile = entry.attr;
  found->cchName = static_cast<USHORT>(entry.name.size());
  std::memcpy(found->achName, entry.name.c_str(), entry.name.size() + 1);
  *pcSearch = 1;
}

USHORT NextEntry(FILEFINDBUF* found, USHORT* pcSearch) {
  Search& s = systemSearch;
  if (s.next == s.entries.size()) {
    const USHORT end = s.end;
    s.Reset();
    return end;
  }
  CopyEntryTo(found, s.entries[s.next++], pcSearch);
  return NO_ERROR;
}

// What a call on a directory's volume hands back: the entries found, or
// the code that refused the directory.
struct Found {
  Search search;
  std::optional<USHORT> attr;  // of the one entry looked up
  USHORT rc = NO_ERROR;
};

// Every entry of the directory that the pattern and the mask take; a
// failure while reading ends its entries with that code.
void ReadEntries(const std::string& dir, const NamePattern& pattern, USHORT mask, Found& found) {
  DIR* stream = opendir(dir.c_str());
  if (stream == nullptr) {
    found.rc = LastError();
    return;
  }
  const bool readOnlyMount = OnReadOnlyMount(dirfd(stream));
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(stream);
    if (entry == nullptr) break;
    if (!Fits(entry->d_name) || !pattern.Matches(entry->d_name)) continue;
    if (const auto attr =
            AttributesOf(dirfd(stream), entry->d_name, entry->d_type, mask, readOnlyMount, true))
      found.search.entries.push_back({entry->d_name, *attr});
  }
  if (errno != 0) found.search.end = LastError();
  closedir(stream);
}

// The one entry of that name, if the mask takes it.
void LookUp(const std::string& dir, const std::string& name, USHORT mask, Found& found) {
  found.rc = ERROR_NO_MORE_FILES;
  const int dirfd = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dirfd < 0) {
    found.rc = LastError();
    return;
  }
  struct stat st {};
  if (name.empty() || fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (!name.empty() && errno != ENOENT) found.rc = LastError();
  } else {
    found.attr = AttributesOf(dirfd, name.c_str(), DT_UNKNOWN, mask, OnReadOnlyMount(dirfd), false);
    if (found.attr) found.rc = NO_ERROR;
  }
  close(dirfd);
}

// Reads the directory into the search, as a call on its volume.
USHORT ReadDirectory(const std::string& dir, const NamePattern& pattern, USHORT mask,
                     Search& search) {
  struct Reading {
    NamePattern pattern;
    USHORT mask;
    Found found;
    void Run(const std::string& dir, const VolumeCallProgress&) {
      ReadEntries(dir, pattern, mask, found);
    }
  } reading{pattern, mask, {}};
  if (const USHORT rc = CallOnVolume(dir, reading); rc != NO_ERROR) return rc;
  if (reading.found.rc == NO_ERROR) search = std::move(reading.found.search);
  return reading.found.rc;
}

// A name without wildcards names one entry; it is looked up, not searched
// for, and its letters count as they stand.
USHORT FindExact(const std::string& dir, const std::string& name, USHORT mask, FILEFINDBUF* result,
                 USHORT* pcSearch) {
  if (!Fits(name)) return ERROR_FILENAME_EXCED_RANGE;
  struct LookingUp {
    std::string dir, name;
    USHORT mask;
    Found found;
    void Run(const std::string&, const VolumeCallProgress&) { LookUp(dir, name, mask, found); }
  } lookingUp{dir, name, mask, {}};
  if (const USHORT rc = CallOnVolume(JoinPath(dir, name), lookingUp); rc != NO_ERROR) return rc;
  if (lookingUp.found.attr) CopyEntryTo(result, {name, *lookingUp.found.attr}, pcSearch);
  return lookingUp.found.rc;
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
  systemSearch.Reset();
  std::string qualified;
  if (const USHORT rc = QualifyName(pszFileSpec, qualified); rc != NO_ERROR) return rc;
  const auto [dir, last] = SplitLast(qualified);
  if (!NamePattern::HasWildcards(last))
    return FindExact(std::string(dir), std::string(last), usAttribute, pfindbuf, pcSearch);
  if (const USHORT rc =
          ReadDirectory(std::string(dir), NamePattern(last), usAttribute, systemSearch);
      rc != NO_ERROR)
    return rc;
  return NextEntry(pfindbuf, pcSearch);
}

USHORT DosFindNext(HDIR hdir, FILEFINDBUF* pfindbuf, USHORT cbBuf, USHORT* pcSearch) {
  using namespace platform;
  if (hdir != HDIR_SYSTEM) return ERROR_INVALID_HANDLE;
  if (const USHORT rc = CheckResultBuffer(pfindbuf, cbBuf, pcSearch); rc != NO_ERROR) return rc;
  return NextEntry(pfindbuf, pcSearch);
}
