#include "platform/base/read_only.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

// Asked of the access check, which fails with EROFS on a read-only mount
// without any look at the file system's figures (statvfs is a round trip to
// an NFS server or a FUSE daemon). The check puts the permissions first
// only where the mount alone (a bind mount) is read-only: a file the user
// may not write is then asked of the figures, which know the mount's flags.
bool OnReadOnlyMount(int fd) {
  if (faccessat(fd, "", W_OK, AT_EMPTY_PATH | AT_EACCESS) == 0) return false;
  if (errno == EROFS) return true;
  if (errno != EACCES && errno != EPERM) return false;
  struct statvfs vfs {};
  return fstatvfs(fd, &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0;
}

}  // namespace platform
