// Timers, as window destruction sees them.
#pragma once

#include "platform/win.h"

namespace platform {

// Timers of a window that goes away.
void StopTimersOf(HWND hwnd);

}  // namespace platform
