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
#include <memory>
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
  if (table.loaded) return table;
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
  auto checked = std::make_shared<USHORT>(NO_ERROR);
  const USHORT rc =
      CallOnVolume(path, {[path, checked](const VolumeCallProgress&) {
                            struct stat st {};
                            if (stat(path.c_str(), &st) != 0)
                              *checked = LastError();
                            else if (!S_ISDIR(st.st_mode))
                              *checked = ERROR_PATH_NOT_FOUND;
                            else if (faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) != 0)
                              *checked = LastError();
                          },
                          {}});
  return rc != NO_ERROR ? rc : *checked;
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
  qualified = ResolvePath(PathOf(t.drives[t.current]), name);
  return qualified.size() < CCHMAXPATH ? NO_ERROR : ERROR_FILENAME_EXCED_RANGE;
}

void ForgetDrives() {
  table = DriveTable{};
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
  const std::size_t count = std::min<std::size_t>(t.drives.size(), 32);
  *pulLogicalDrives = count == 32 ? ~ULONG{0} : (ULONG{1} << count) - 1;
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
