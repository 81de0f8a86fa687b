// The base services' return codes for the system's errno values.
#pragma once

#include "platform/os2def.h"

namespace platform {

USHORT ErrorOfErrno(int error);
// The code for errno as the last failed call left it.
USHORT LastError();

}  // namespace platform
