// The machine the program runs on, as the host interface offers it.
#pragma once

#include "platform/host/host.h"

namespace platform {

Host& RealHost();

}  // namespace platform
