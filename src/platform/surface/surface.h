// What the window system asks of the character surface.
#pragma once

#include <QPainter>
#include <QRect>
#include <QSize>
#include <QWidget>

#include "platform/vio.h"
#include "platform/win.h"

namespace platform {

// The widget of every client window: it shows the character surface
// associated with the window, and makes its text available to assistive
// technology.
QWidget* CreateClientWidget(HWND hwnd, QWidget* parent);

// Draws the visible cells of the surface that lie in `dirty`, for a window
// of the given size.
void PaintSurface(HVPS hvps, QPainter& painter, const QRect& dirty, QSize windowSize);

// Between the two, the writes of a paint gather and go to the screen as one
// change.
void SurfacePaintBegins(HVPS hvps);
void SurfacePaintEnds(HVPS hvps);

// The surfaces let go of what they made of the application (the fonts
// fitted to their cells) before it is deleted; a surface drawn after makes
// them again.
void ReleaseSurfaceFonts();

}  // namespace platform
