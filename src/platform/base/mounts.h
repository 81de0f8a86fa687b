// Where each path's volume is mounted, from the mount table, which the
// kernel gives without asking any volume.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The mount point that holds a resolved path: the deepest one the path
// lies within, as its text goes (a link may lead elsewhere).
std::string MountPointOf(std::string_view path);

}  // namespace platform
