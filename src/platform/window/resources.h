// Resource modules: the program's own set (module NULLHANDLE), handed over
// at start-up, and any further sets a test registers.
#pragma once

#include <QPixmap>

#include "platform/resource.h"

namespace platform {

// The resources of a module, or nullptr.
const ResourceDirectory* ResourcesOf(HMODULE hmod);
// Makes a set loadable under the returned module handle.
HMODULE AddResourceModule(const ResourceDirectory* resources);

const IconResource* FindIcon(HMODULE hmod, USHORT id);
QPixmap IconPixmap(const IconResource& icon);

}  // namespace platform
