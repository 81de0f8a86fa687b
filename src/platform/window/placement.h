// Top-level windows on the desktop: the desktop of every screen, the
// window manager's decorations, and placing a window's frame, decorations
// included, before and after the window manager has told how large they are.
#pragma once

#include <QMargins>
#include <QRect>
#include <QWidget>
#include <functional>

namespace platform {

// Every screen together, in Qt's coordinates: positions from the lower left
// of the desktop are from this one's.
QRect VirtualDesktop();

// The screen (its whole area) that holds the point, or the nearest to it.
QRect ScreenAround(QPoint point);

// The decorations around a top-level widget, as far as they are known.
QMargins FrameMargins(const QWidget* widget);

// Places a top-level widget, given the decorations its frame has: at once,
// with those known or else `expected`, and for a window not shown yet again
// when it is first exposed, if the window manager told other ones by then.
// Without a window manager there are none, and the first placing stays.
using FramePlacer = std::function<void(QWidget* widget, const QMargins& decorations)>;
void PlaceFrame(QWidget* widget, const QMargins& expected, FramePlacer place);

}  // namespace platform
