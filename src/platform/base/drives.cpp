// Drives and current directories. A drive is a mount path with the
// directory last made current on it, and this table is the one record of
// both: the process's working directory is read once, when the table is
// first needed, and never changed, so that no volume is held busy by it.
#include "platform/base/drives.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/base/paths.h"
#include "platform/base/return_codes.h"
#include "platform/base/volume_calls.h"
#include "platform/dos.h"
#include "platform/host/host.h"

static_assert(CCHMAXPATH == PATH_MAX);

namespace platform {
namespace {

struct Drive {
  std::string root;  // "/" or a mount path with no slash at the end
  std::string dir;   // relative to the root: no leading slash, empty at the root
};

struct DriveTable {
  bool loaded = false;
  unsigned host = 0;  // the host installation it was read from
  std::vector<Drive> drives;
  std::size_t current = 0;
};

DriveTable table;

std::string PathOf(const Drive& drive) {
  return drive.dir.empty() ? drive.root : JoinPath(drive.root, drive.dir);
}

// The host's drives in its order, each keeping the directory it had.
std::vector<Drive> ReadDrives(const std::vector<Drive>& known) {
  std::vector<Drive> drives;
  for (const std::string& mount : host().DriveRoots()) {
    Drive drive{ResolvePath("/", mount), {}};
    auto same = [&](const Drive& d) { return d.root == drive.root; };
    if (std::any_of(drives.begin(), drives.end(), same)) continue;
    if (auto old = std::find_if(known.begin(), known.end(), same); old != known.end())
      drive.dir = old->dir;
    drives.push_back(std::move(drive));
  }
  if (drives.empty()) drives.push_back({"/", {}});
  return drives;
}

std::string ProcessDirectory() {
  char* cwd = getcwd(nullptr, 0);
  if (cwd == nullptr) return {};
  std::string path(cwd);
  std::free(cwd);
  return path;
}

// At start the current drive is the one that holds the process's working
// directory most closely.
DriveTable& Drives() {
  // A host installed since the table was read has drives of its own.
  if (table.loaded && table.host == HostInstallations()) return table;
  table = DriveTable{};
  table.drives = ReadDrives({});
  table.current = 0;
  const std::string cwd = ProcessDirectory();
  std::size_t best = table.drives.size();
  for (std::size_t i = 0; i < table.drives.size(); ++i) {
    const std::string& root = table.drives[i].root;
    if (IsWithin(cwd, root) &&
        (best == table.drives.size() || root.size() > table.drives[best].root.size()))
      best = i;
  }
  if (best < table.drives.size()) {
    table.current = best;
    table.drives[best].dir = ResolvePath("/", cwd.substr(table.drives[best].root.size())).substr(1);
  }
  table.loaded = true;
  table.host = HostInstallations();
  return table;
}

// 0 is the current drive, then 1..n.
Drive* DriveOf(USHORT number) {
  DriveTable& t = Drives();
  if (number == 0) return &t.drives[t.current];
  if (number > t.drives.size()) return nullptr;
  return &t.drives[number - 1];
}

// Whether a directory can be entered, as chdir() would tell, without going
// there; a call on its volume.
USHORT CheckDirectory(const std::string& path) {
  struct Checking {
    USHORT rc = NO_ERROR;
    void Run(const std::string& path, const VolumeCallProgress&) {
      struct stat st {};
      if (stat(path.c_str(), &st) != 0)
        rc = LastError();
      else if (!S_ISDIR(st.st_mode))
        rc = ERROR_PATH_NOT_FOUND;
      else if (faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) != 0)
        rc = LastError();
    }
  } checking;
  const USHORT rc = CallOnVolume(path, checking);
  return rc != NO_ERROR ? rc : checking.rc;
}

// Makes a directory of a drive its current one, and that drive current.
USHORT Enter(std::size_t index, const std::string& dir) {
  const std::string path = PathOf({table.drives[index].root, dir});
  if (path.size() >= CCHMAXPATH) return ERROR_FILENAME_EXCED_RANGE;
  if (const USHORT rc = CheckDirectory(path); rc != NO_ERROR) return rc;
  table.current = index;
  table.drives[index].dir = dir;
  return NO_ERROR;
}

// A drive's own directory, or its root when that directory has gone.
USHORT EnterDrive(std::size_t index) {
  const std::string dir = table.drives[index].dir;
  const USHORT rc = Enter(index, dir);
  return rc != NO_ERROR && !dir.empty() ? Enter(index, {}) : rc;
}

// Where a path leads as the kernel finds it, every link followed, when that
// is a directory; a call on its volume.
USHORT RealDirectory(std::string& path) {
  if (path.size() >= CCHMAXPATH) return ERROR_FILENAME_EXCED_RANGE;
  struct Finding {
    std::string real;
    USHORT rc = NO_ERROR;
    void Run(const std::string& path, const VolumeCallProgress&) {
      char* found = realpath(path.c_str(), nullptr);
      if (found == nullptr) {
        rc = LastError();
        return;
      }
      real = found;
      std::free(found);
      struct stat st {};
      if (stat(real.c_str(), &st) != 0)
        rc = LastError();
      else if (!S_ISDIR(st.st_mode))
        rc = ERROR_PATH_NOT_FOUND;
    }
  } finding;
  if (const USHORT rc = CallOnVolume(path, finding); rc != NO_ERROR) return rc;
  if (finding.rc == NO_ERROR) path = finding.real;
  return finding.rc;
}

// A name resolved against a directory as the kernel resolves it: ".." goes
// up from where the path so far leads, so after a link it goes up from the
// link's target (`touch d/../f`, with d a link to other/sub, touches
// other/f); a name that ends in "/" or "." must name a directory. Other
// parts are joined as their text, so a name keeps the links it names.
USHORT ResolveName(const std::string& directory, std::string_view name, std::string& path) {
  path = name.starts_with('/') ? "/" : directory;
  bool real = false;  // `path` is known to hold no link
  bool mustBeDirectory = false;
  for (std::size_t start = 0; start <= name.size();) {  // a final "/" ends in an empty part
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") {
      mustBeDirectory = true;
    } else if (part == "..") {
      if (!real)
        if (const USHORT rc = RealDirectory(path); rc != NO_ERROR) return rc;
      real = true;
      path = std::string(SplitLast(path).first);
      mustBeDirectory = false;
    } else {
      path = JoinPath(path, part);
      real = mustBeDirectory = false;
    }
  }
  if (mustBeDirectory && !real) {
    std::string target = path;
    if (const USHORT rc = RealDirectory(target); rc != NO_ERROR) return rc;
  }
  return NO_ERROR;
}

USHORT CopyOut(const std::string& text, PSZ buffer, USHORT size) {
  if (buffer == nullptr) return ERROR_INVALID_PARAMETER;
  if (text.size() >= size) return ERROR_FILENAME_EXCED_RANGE;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return NO_ERROR;
}

}  // namespace

USHORT QualifyName(PCSZ name, std::string& qualified) {
  if (name == nullptr || *name == '\0') return ERROR_INVALID_NAME;
  DriveTable& t = Drives();
  if (const USHORT rc = ResolveName(PathOf(t.drives[t.current]), name, qualified); rc != NO_ERROR)
    return rc;
  return qualified.size() < CCHMAXPATH ? NO_ERROR : ERROR_FILENAME_EXCED_RANGE;
}

}  // namespace platform

USHORT DosQCurDisk(USHORT* pusDisk, ULONG* pulLogicalDrives) {
  using namespace platform;
  if (pusDisk == nullptr || pulLogicalDrives == nullptr) return ERROR_INVALID_PARAMETER;
  DriveTable& t = Drives();
  const std::string currentRoot = t.drives[t.current].root;
  t.drives = ReadDrives(t.drives);
  auto current = std::find_if(t.drives.begin(), t.drives.end(),
                              [&](const Drive& d) { return d.root == currentRoot; });
  if (current != t.drives.end()) {
    t.current = static_cast<std::size_t>(current - t.drives.begin());
  } else {
    // The current drive has gone: the first takes its place.
    EnterDrive(0);
    t.current = 0;
  }
  *pusDisk = static_cast<USHORT>(t.current + 1);
  const std::size_t count = std::min<std::size_t>(t.drives.size(), MAX_DRIVES);
  *pulLogicalDrives = count == MAX_DRIVES ? ~ULONG{0} : (ULONG{1} << count) - 1;
  return NO_ERROR;
}

USHORT DosSelectDisk(USHORT usDrive) {
  using namespace platform;
  if (usDrive == 0 || DriveOf(usDrive) == nullptr) return ERROR_INVALID_DRIVE;
  return EnterDrive(usDrive - 1u);
}

USHORT DosQDriveRoot(USHORT usDrive, PSZ pszRoot, USHORT cbRoot) {
  using namespace platform;
  const Drive* drive = DriveOf(usDrive);
  if (drive == nullptr) return ERROR_INVALID_DRIVE;
  return CopyOut(drive->root, pszRoot, cbRoot);
}

USHORT DosQCurPath(PSZ pszPath, USHORT cbPath) {
  using namespace platform;
  DriveTable& t = Drives();
  const Drive& drive = t.drives[t.current];
  std::string path = PathOf(drive);
  if (drive.dir.empty() && !path.ends_with('/')) path += '/';
  return CopyOut(path, pszPath, cbPath);
}

USHORT DosQCurDir(USHORT usDrive, PSZ pszPath, USHORT* pcbPath) {
  using namespace platform;
  if (pcbPath == nullptr) return ERROR_INVALID_PARAMETER;
  const Drive* drive = DriveOf(usDrive);
  if (drive == nullptr) return ERROR_INVALID_DRIVE;
  if (drive->dir.size() >= *pcbPath) {
    *pcbPath = static_cast<USHORT>(drive->dir.size() + 1);
    return ERROR_FILENAME_EXCED_RANGE;
  }
  return CopyOut(drive->dir, pszPath, *pcbPath);
}

USHORT DosChDir(PCSZ pszDir, ULONG /*ulReserved*/) {
  using namespace platform;
  if (pszDir == nullptr || *pszDir == '\0') return ERROR_INVALID_NAME;
  DriveTable& t = Drives();
  // Resolved as if the drive's root were "/", so ".." stops there.
  const std::string dir = ResolvePath("/" + t.drives[t.current].dir, pszDir).substr(1);
  return Enter(t.current, dir);
}

USHORT DosQPathInfo(PCSZ pszPath, USHORT usInfoLevel, PSZ pszBuf, USHORT cbBuf,
                    ULONG /*ulReserved*/) {
  using namespace platform;
  if (usInfoLevel != FIL_QUERYFULLNAME) return ERROR_INVALID_PARAMETER;
  std::string qualified;
  if (const USHORT rc = QualifyName(pszPath, qualified); rc != NO_ERROR) return rc;
  return CopyOut(qualified, pszBuf, cbBuf);
}
