/*
 * Asks the descriptor's file system for its flags; a failed query counts as writable.
 */
#include "platform/base/read_only.h"

#include <sys/statvfs.h>

namespace platform {

bool OnReadOnlyMount(int fd) {
  struct statvfs vfs {};
  return fstatvfs(fd, &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0;
}

}  // namespace platform
