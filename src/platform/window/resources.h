// Resource modules: the program's own set (module NULLHANDLE), handed over
// at start-up, the one there is.
#pragma once

#include <QPixmap>

#include "platform/resource.h"

namespace platform {

// The resources of a module, or nullptr.
const ResourceDirectory* ResourcesOf(HMODULE hmod);

const IconResource* FindIcon(HMODULE hmod, USHORT id);
// The icon at its own size in pels; a null pixmap when its data is short.
QPixmap IconPixmap(const IconResource& icon);
// The icon `size` pels square on a display of that device pixel ratio: its
// own pels where the ratio asks for as many, smoothly scaled otherwise.
QPixmap IconPixmap(const IconResource& icon, int size, qreal devicePixelRatio);

// Windows with no icon of their own (a dialog with no frame behind it, a
// message box) show the program's: icon 1 of its resources, as its frame
// does.
void UseProgramIcon();

}  // namespace platform
