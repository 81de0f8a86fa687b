// What `dayloom --help` and `dayloom --version` say.
#pragma once

#include "platform/cmdline.h"

extern const CMDLINEUSAGE ProgramUsage;
