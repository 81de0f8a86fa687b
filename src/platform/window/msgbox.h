// The machine's own message box and bell, which the real host passes on.
#pragma once

#include "platform/host/host.h"

namespace platform {

// A box with exactly the request's text and title, modal to the program
// and run on the one queue.
USHORT ShowMessageBox(const MessageBoxRequest& request);
void Beep();

}  // namespace platform
