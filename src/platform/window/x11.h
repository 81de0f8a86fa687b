// What the program needs of X beyond what Qt offers: window properties that
// Qt sets otherwise or does not read. Everything here does nothing, or
// answers nothing, where the display is not X.
#pragma once

#include <QMargins>
#include <QWidget>

namespace platform {

// The decorations that the window manager says it put around a top-level
// window (_NET_FRAME_EXTENTS); none while it has not, or does not say.
QMargins FrameExtents(const QWidget* window);

// True when the display is X.
bool OnX();

// Gives a top-level window an empty title, where Qt would put the
// application's name.
void ClearTitle(QWidget* window);

}  // namespace platform
