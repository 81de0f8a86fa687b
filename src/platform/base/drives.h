// The drives and their current directories, as the other file services see
// them.
#pragma once

#include <string>

#include "platform/os2def.h"

namespace platform {

// A name qualified against the current directory, naming what the kernel
// names by it: ERROR_INVALID_NAME for an empty name, the kernel's failure
// when a ".." goes up from no directory (or a name ending in "/" names
// none), ERROR_FILENAME_EXCED_RANGE when the result is too long to be a path.
USHORT QualifyName(PCSZ name, std::string& qualified);

}  // namespace platform
