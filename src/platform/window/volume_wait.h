// The machine's own wait for a volume that does not answer, which the real
// host passes on.
#pragma once

#include "platform/host/host.h"

namespace platform {

// The loop goes on (timers, paints), no input reaches the program's
// windows, and after `noticeMs` a box names the volume and lets the user
// stop waiting; false once the user did.
bool WaitInLoop(VolumeWait& wait, int noticeMs);

}  // namespace platform
