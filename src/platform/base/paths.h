// Paths as text: resolved without asking the file system, for paths the
// platform itself holds (mount paths, a drive's directories). A name the
// user gives is qualified as the kernel resolves it, links and all
// (drives.cpp, QualifyName).
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace platform {

// A name resolved against an absolute directory: empty and "." components
// are dropped, ".." takes one off (never above "/"); a name that starts with
// "/" starts from "/". The result starts with "/" and ends in one only when
// it is "/".
std::string ResolvePath(std::string_view directory, std::string_view name);

// A directory and a name, one slash between them.
std::string JoinPath(std::string_view directory, std::string_view name);

// The directory and the last component of a resolved path ("/" and "" for
// "/").
std::pair<std::string_view, std::string_view> SplitLast(std::string_view path);

// Whether a resolved path is the root or lies below it.
bool IsWithin(std::string_view path, std::string_view root);

// A name that starts with a dot is hidden; "." and ".." are not.
bool IsHiddenName(std::string_view name);

}  // namespace platform
