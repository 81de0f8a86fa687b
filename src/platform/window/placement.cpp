// Top-level windows on the desktop. A window manager tells the size of its
// decorations only once it has taken the window on (on X in
// _NET_FRAME_EXTENTS, after the window is mapped): a frame placed before
// that is placed again as soon as they are known, once.
#include "platform/window/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <utility>

namespace platform {
namespace {

constexpr char kWatchName[] = "dayloomFramePlacement";

// Places the window again when its decorations change from those it was
// placed with, until it has been placed with a window manager's.
class FrameWatch : public QObject {
 public:
  FrameWatch(QWidget* widget, const QMargins& placedWith, FramePlacer place)
      : QObject(widget), widget_(widget), placedWith_(placedWith), place_(std::move(place)) {
    setObjectName(QLatin1String(kWatchName));
    widget->installEventFilter(this);
    if (QWindow* window = widget->windowHandle()) window->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Expose:
        Check();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void Check() {
    if (placing_ || !widget_->isVisible()) return;
    const QMargins now = FrameMargins(widget_);
    if (now != placedWith_) {
      placedWith_ = now;
      placing_ = true;
      place_(widget_, now);
      placing_ = false;
    }
    if (!now.isNull()) deleteLater();  // the window manager's own: placed for good
  }

  QWidget* widget_;
  QMargins placedWith_;
  FramePlacer place_;
  bool placing_ = false;
};

int DistanceSquared(const QRect& rect, QPoint point) {
  const int dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
  const int dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
  return dx * dx + dy * dy;
}

}  // namespace

QRect VirtualDesktop() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}

QRect ScreenAround(QPoint point) {
  QRect best;
  int bestDistance = INT_MAX;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const int distance = DistanceSquared(screen->geometry(), point);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = screen->geometry();
    }
  }
  return best.isValid() ? best : VirtualDesktop();
}

QMargins FrameMargins(const QWidget* widget) {
  // The window's own: the widget's copy is brought up to date only by a move.
  const QWindow* window = widget->windowHandle();
  return window ? window->frameMargins() : QMargins();
}

void PlaceFrame(QWidget* widget, const QMargins& expected, FramePlacer place) {
  // The window must exist for its decorations to be asked for and watched.
  widget->winId();
  delete widget->findChild<FrameWatch*>(QLatin1String(kWatchName), Qt::FindDirectChildrenOnly);
  const QMargins known = FrameMargins(widget);
  const QMargins now = known.isNull() ? expected : known;
  place(widget, now);
  if (known.isNull()) new FrameWatch(widget, now, std::move(place));
}

}  // namespace platform
