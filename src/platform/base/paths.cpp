/*
 * Path arithmetic on strings alone: ResolvePath normalises a name through Walk's stack of
 * components, and the other helpers split, join and compare such results.
 */
#include "platform/base/paths.h"

#include <vector>

namespace platform {
namespace {

void Walk(std::string_view text, std::vector<std::string_view>& parts) {
  while (!text.empty()) {
    const std::size_t slash = text.find('/');
    const std::string_view part = text.substr(0, slash);
    text = slash == std::string_view::npos ? std::string_view{} : text.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // At the root there is nothing to take off, so "/a" with "../../b" gives "/b".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
}

}  // namespace

std::string ResolvePath(std::string_view directory, std::string_view name) {
  std::vector<std::string_view> parts;
  if (!name.starts_with('/')) Walk(directory, parts);
  Walk(name, parts);
  if (parts.empty()) return "/";
  std::string path;
  for (std::string_view part : parts) {
    path += '/';
    path += part;
  }
  return path;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.ends_with('/')) path += '/';
  path += name;
  return path;
}

std::pair<std::string_view, std::string_view> SplitLast(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {std::string_view{}, path};
  // The slash is kept only for the root: "/a" gives "/" and "a", "/a/b" gives "/a" and "b". Both
  // views point into the caller's text, which must outlive them.
  return {slash == 0 ? path.substr(0, 1) : path.substr(0, slash), path.substr(slash + 1)};
}

bool IsWithin(std::string_view path, std::string_view root) {
  if (root == "/") return path.starts_with('/');
  // The next character must be a slash, so "/mnt" holds "/mnt/x" but not "/mntx".
  return path.starts_with(root) && (path.size() == root.size() || path[root.size()] == '/');
}

bool IsHiddenName(std::string_view name) {
  return name.starts_with('.') && name != "." && name != "..";
}

}  // namespace platform
