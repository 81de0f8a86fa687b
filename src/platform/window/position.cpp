// Window positions in pels, origin at the lower left of the parent (the
// desktop for a top-level window). A top-level size and position are those of
// the whole window, the window manager's frame included.
#include <QLayout>
#include <algorithm>

#include "platform/window/placement.h"
#include "platform/window/records.h"
#include "platform/window/session.h"

namespace {

// Enough of a window stays on the screen to grab it by its title bar.
constexpr int kKeepVisible = 48;

// Where the compositor alone places windows, the position last asked for
// stands in for the one it never tells; before any, there is none.
constexpr char kAskedPosition[] = "dayloomAskedPosition";
constexpr SHORT kNoPosition = -1;

// `value` within [low, high], and `low` where the two cross (a screen
// narrower than what must stay on it).
int Within(int value, int low, int high) {
  return std::max(low, std::min(value, high));
}

// Where a frame of size `outer`, as the window takes it, goes whose top
// left is asked at `topLeft`: its title bar on that screen.
QPoint KeptOnScreen(QPoint topLeft, QSize outer, const QRect& screen) {
  return {Within(topLeft.x(), screen.left() - outer.width() + kKeepVisible,
                 screen.right() - kKeepVisible),
          Within(topLeft.y(), screen.top(), screen.bottom() - kKeepVisible)};
}

// The client's size for a frame of size `outer`: the decorations taken off,
// raised to the window's minimum (its layout's).
QSize InnerSize(const QWidget* widget, QSize outer, const QMargins& decorations) {
  return outer.shrunkBy(decorations).expandedTo(widget->minimumSize()).expandedTo(QSize(1, 1));
}

void PlaceTopLevel(QWidget* widget, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT fs) {
  const bool compositorPlaces = platform::CompositorPlacesWindows();
  if ((fs & SWP_MOVE) && compositorPlaces) widget->setProperty(kAskedPosition, QPoint(x, y));
  const bool move = (fs & SWP_MOVE) && !compositorPlaces;
  if (!move && !(fs & SWP_SIZE)) return;
  // The minimum size is the layout's, which a size too small is raised to.
  if (QLayout* layout = widget->layout()) layout->activate();
  platform::PlaceFrame(widget, {}, [=](QWidget* w, const QMargins& decorations) {
    const QSize outer = (fs & SWP_SIZE) ? QSize(cx, cy) : w->size().grownBy(decorations);
    if (!move) {
      const QRect screen = platform::ScreenAround(w->geometry().center());
      w->resize(InnerSize(w, outer.boundedTo(screen.size()), decorations));
      return;
    }
    // The screen that holds the middle of the title bar asked for (or the
    // nearest one); the window no larger than that screen, nor smaller than
    // it can be, whatever numbers a saved record holds.
    const QRect desktop = platform::VirtualDesktop();
    const QPoint asked(desktop.left() + x, desktop.top() + desktop.height() - (y + outer.height()));
    const QRect screen = platform::ScreenAround(asked + QPoint(std::max(outer.width(), 0) / 2, 0));
    const QSize inner = InnerSize(w, outer.boundedTo(screen.size()), decorations);
    const QPoint kept = KeptOnScreen(asked, inner.grownBy(decorations), screen);
    w->setGeometry(QRect(kept + QPoint(decorations.left(), decorations.top()), inner));
  });
}

}  // namespace

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, SHORT x, SHORT y, SHORT cx, SHORT cy,
                     USHORT fs) {
  platform::Window* w = platform::FindWindow(hwnd);
  if (!w || !w->widget) return FALSE;
  QWidget* widget = w->widget;
  if (widget->isWindow()) {
    PlaceTopLevel(widget, x, y, cx, cy, fs);
  } else {
    const int parentHeight = widget->parentWidget() ? widget->parentWidget()->height() : 0;
    QRect g = widget->geometry();
    if (fs & SWP_SIZE) g.setSize(QSize(std::max<int>(cx, 0), std::max<int>(cy, 0)));
    if (fs & SWP_MOVE) g.moveTopLeft(QPoint(x, parentHeight - (y + g.height())));
    widget->setGeometry(g);
  }
  if ((fs & SWP_ZORDER) && hwndInsertBehind == HWND_TOP) widget->raise();
  if (fs & SWP_MINIMIZE) widget->showMinimized();
  if (fs & SWP_MAXIMIZE) widget->showMaximized();
  if (fs & SWP_RESTORE) widget->showNormal();
  if (fs & SWP_SHOW) widget->show();
  if (fs & SWP_HIDE) widget->hide();
  if (fs & SWP_ACTIVATE) widget->activateWindow();
  return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, SWP* pswp) {
  const platform::Window* w = platform::FindWindow(hwnd);
  if (!w || !w->widget || !pswp) return FALSE;
  const QWidget* widget = w->widget;
  QRect g;
  int height = 0;
  if (widget->isWindow()) {
    const QRect desktop = platform::VirtualDesktop();
    g = widget->geometry()
            .marginsAdded(platform::FrameMargins(widget))
            .translated(-desktop.topLeft());
    height = desktop.height();
  } else {
    g = widget->geometry();
    height = widget->parentWidget() ? widget->parentWidget()->height() : 0;
  }
  *pswp = {};
  pswp->x = static_cast<SHORT>(g.x());
  pswp->y = static_cast<SHORT>(height - (g.y() + g.height()));
  pswp->cx = static_cast<SHORT>(g.width());
  pswp->cy = static_cast<SHORT>(g.height());
  if (widget->isWindow() && platform::CompositorPlacesWindows()) {
    const QVariant asked = widget->property(kAskedPosition);
    pswp->x = asked.isValid() ? static_cast<SHORT>(asked.toPoint().x()) : kNoPosition;
    pswp->y = asked.isValid() ? static_cast<SHORT>(asked.toPoint().y()) : 0;
  }
  pswp->hwnd = hwnd;
  if (widget->isMinimized()) pswp->fs |= SWP_MINIMIZE;
  if (widget->isMaximized()) pswp->fs |= SWP_MAXIMIZE;
  if (widget->isVisible()) pswp->fs |= SWP_SHOW;
  return TRUE;
}
