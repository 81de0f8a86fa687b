// When a file is read-only: the one rule that the directory search's
// attributes and the opens for update both follow.
#pragma once

#include <sys/types.h>

namespace platform {

// Whether the volume that `fd` (a file, or a directory on it) lies on is
// mounted read-only.
bool OnReadOnlyMount(int fd);

// A file is read-only when it lies on a read-only mount or has no write bit
// at all, for anyone: root could write it, but its attribute says
// read-only and the program keeps to that.
constexpr bool IsReadOnly(bool onReadOnlyMount, mode_t mode) {
  return onReadOnlyMount || (mode & 0222) == 0;
}

}  // namespace platform
