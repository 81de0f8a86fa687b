// Painting: a window's device context and presentation space are its own
// handle; a paint validates the whole window.
#include "platform/surface/surface.h"
#include "platform/window/queue.h"
#include "platform/window/records.h"

HDC WinOpenWindowDC(HWND hwnd) {
  return platform::FindWindow(hwnd) ? hwnd : NULLHANDLE;
}

HPS GpiCreatePS(HAB, HDC hdc, SIZEL*, ULONG) {
  return hdc;
}

HPS WinBeginPaint(HWND hwnd, HPS hps, RECTL* prclPaint) {
  platform::Window* w = platform::FindWindow(hwnd);
  if (!w) return NULLHANDLE;
  w->invalid = false;
  w->paintBegun = true;
  platform::SurfacePaintBegins(w->surface);
  if (prclPaint) {
    const QSize size = w->widget ? w->widget->size() : QSize();
    *prclPaint = {0, 0, size.width(), size.height()};
  }
  return hps ? hps : hwnd;
}

// A presentation space is its window's handle.
BOOL WinEndPaint(HPS hps) {
  if (const platform::Window* w = platform::FindWindow(hps)) platform::SurfacePaintEnds(w->surface);
  return TRUE;
}

// The whole window is invalidated whatever the rectangle: a paint redraws
// everything anyway.
BOOL WinInvalidateRect(HWND hwnd, const RECTL*, BOOL) {
  if (!platform::FindWindow(hwnd)) return FALSE;
  platform::Invalidate(hwnd);
  return TRUE;
}
