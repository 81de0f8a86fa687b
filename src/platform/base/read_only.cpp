#include "platform/base/read_only.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

// The kernel refuses a write on a read-only mount (or file system) before
// it looks at any permission, and asks the volume nothing for that: a
// file system's figures (statvfs) would cost a round trip to an NFS server
// or a FUSE daemon.
bool OnReadOnlyMount(int fd) {
  return faccessat(fd, "", W_OK, AT_EMPTY_PATH | AT_EACCESS) != 0 && errno == EROFS;
}

}  // namespace platform
