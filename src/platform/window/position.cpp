// Window positions in pels, origin at the lower left of the parent (the
// desktop for a top-level window). A top-level size and position are those of
// the whole window, the window manager's frame included.
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <algorithm>

#include "platform/window/records.h"
#include "platform/window/session.h"

namespace {

// Enough of a window stays on the screen to grab it by its title bar.
constexpr int kKeepVisible = 48;

// Where the compositor alone places windows, the position last asked for
// stands in for the one it never tells; before any, there is none.
constexpr char kAskedPosition[] = "dayloomAskedPosition";
constexpr SHORT kNoPosition = -1;

QRect DesktopOf(const QWidget* widget) {
  const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QMargins FrameMargins(const QWidget* widget) {
  const QRect outer = widget->frameGeometry();
  const QRect inner = widget->geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

void PlaceTopLevel(QWidget* widget, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT fs) {
  // A window not shown yet must know its frame (where the platform tells it
  // before the window is mapped) and its minimum size, which is its layout's
  // and which a size too small is raised to.
  widget->winId();
  if (QLayout* layout = widget->layout()) layout->activate();
  const QRect desktop = DesktopOf(widget);
  const QMargins margins = FrameMargins(widget);
  QSize outer = widget->frameGeometry().size();
  if (fs & SWP_SIZE) {
    outer =
        QSize(std::clamp<int>(cx, 1, desktop.width()), std::clamp<int>(cy, 1, desktop.height()));
    const QSize inner(std::max(1, outer.width() - margins.left() - margins.right()),
                      std::max(1, outer.height() - margins.top() - margins.bottom()));
    widget->resize(inner);
    outer = widget->size().grownBy(margins);
  }
  if ((fs & SWP_MOVE) && platform::CompositorPlacesWindows()) {
    widget->setProperty(kAskedPosition, QPoint(x, y));
  } else if (fs & SWP_MOVE) {
    int left = desktop.left() + x;
    int top = desktop.top() + desktop.height() - (y + outer.height());
    left = std::clamp(left, desktop.left() - outer.width() + kKeepVisible,
                      desktop.right() - kKeepVisible);
    top = std::clamp(top, desktop.top(), desktop.bottom() - kKeepVisible);
    widget->move(left, top);
  }
}

}  // namespace

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, SHORT x, SHORT y, SHORT cx, SHORT cy,
                     USHORT fs) {
  platform::Window* w = platform::Find(hwnd);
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
  const platform::Window* w = platform::Find(hwnd);
  if (!w || !w->widget || !pswp) return FALSE;
  const QWidget* widget = w->widget;
  QRect g;
  int height = 0;
  if (widget->isWindow()) {
    const QRect desktop = DesktopOf(widget);
    g = widget->frameGeometry().translated(-desktop.topLeft());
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
