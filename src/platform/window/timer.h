// Timers, as window destruction sees them.
#pragma once

#include "platform/win.h"

namespace platform {

// Timers of a window that goes away.
void StopTimersOf(HWND hwnd);

// How many timers run now.
int RunningTimerCount();

}  // namespace platform
