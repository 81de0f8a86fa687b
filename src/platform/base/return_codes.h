// The base services' return codes for the system's errno values.
#pragma once

#include "platform/os2def.h"

namespace platform {

USHORT ErrorOfErrno(int error);
// The code for errno as the last failed call left it.
USHORT LastError();
// The same for a lock call, where a lock another holds may read EACCES as
// well as EWOULDBLOCK (POSIX lets fcntl say either): a sharing violation,
// not access denied.
USHORT LastLockError();

}  // namespace platform
