// The drives of this machine: the root file system, then the volumes
// mounted where a user browses them, read from the mount table.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/base/mounts.h"
#include "platform/base/paths.h"
#include "platform/base/system.h"

namespace platform {
namespace {

constexpr std::string_view kPlaces[] = {"/media", "/run/media", "/mnt"};

// File systems that hold no one's files.
constexpr std::string_view kPseudo[] = {
    "autofs", "binfmt_misc", "bpf",        "cgroup",     "cgroup2",   "configfs", "debugfs",
    "devpts", "devtmpfs",    "efivarfs",   "fusectl",    "hugetlbfs", "mqueue",   "nsfs",
    "proc",   "pstore",      "rpc_pipefs", "securityfs", "selinuxfs", "sysfs",    "tracefs",
};

// Spaces, tabs, line feeds and backslashes in a path come as three octal
// digits after a backslash.
std::string Unescape(std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    auto octal = [&](std::size_t at) {
      return at < field.size() && field[at] >= '0' && field[at] <= '7';
    };
    if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                (field[i + 3] - '0'));
      i += 3;
    } else {
      text += field[i];
    }
  }
  return text;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (!line.empty()) {
    const std::size_t space = line.find(' ');
    if (space != 0) fields.push_back(line.substr(0, space));
    if (space == std::string_view::npos) break;
    line.remove_prefix(space + 1);
  }
  return fields;
}

// A line: id, parent, device, root, mount point, options, optional fields,
// "-", file system type, source, super options.
bool IsBrowsable(const std::vector<std::string_view>& fields, const std::string& mountPoint) {
  auto dash =
      std::find(fields.begin() + std::min<std::size_t>(fields.size(), 6), fields.end(), "-");
  if (dash == fields.end() || dash + 1 == fields.end()) return false;
  const std::string_view type = *(dash + 1);
  if (std::find(std::begin(kPseudo), std::end(kPseudo), type) != std::end(kPseudo)) return false;
  return std::any_of(std::begin(kPlaces), std::end(kPlaces),
                     [&](std::string_view place) { return IsWithin(mountPoint, place); });
}

// Each line's fields, and its mount point resolved; lines too short to have
// one are left out.
template <typename Take>
void ForEachMount(std::string_view text, Take take) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::vector<std::string_view> fields = Fields(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (fields.size() < 5 || !fields[4].starts_with('/')) continue;
    take(fields, ResolvePath("/", Unescape(fields[4])));
  }
}

// The mount table as the kernel gives it; reading it asks no volume.
std::string MountInfo() {
  std::string text;
  const int fd = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char chunk[8192];
    for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;)
      text.append(chunk, static_cast<std::size_t>(n));
    close(fd);
  }
  return text;
}

}  // namespace

std::vector<std::string> DriveRootsOfMountInfo(std::string_view text) {
  std::vector<std::string> mounts;
  ForEachMount(text, [&](const std::vector<std::string_view>& fields, std::string mountPoint) {
    if (IsBrowsable(fields, mountPoint)) mounts.push_back(std::move(mountPoint));
  });
  std::sort(mounts.begin(), mounts.end());
  mounts.erase(std::unique(mounts.begin(), mounts.end()), mounts.end());
  mounts.insert(mounts.begin(), "/");
  return mounts;
}

std::vector<std::string> SystemDriveRoots() {
  return DriveRootsOfMountInfo(MountInfo());
}

std::string MountPointOf(std::string_view path) {
  const std::string text = MountInfo();
  std::string deepest = "/";
  ForEachMount(text, [&](const std::vector<std::string_view>&, std::string mountPoint) {
    if (IsWithin(path, mountPoint) && mountPoint.size() > deepest.size())
      deepest = std::move(mountPoint);
  });
  return deepest;
}

}  // namespace platform
