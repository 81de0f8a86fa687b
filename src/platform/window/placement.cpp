// Top-level windows on the desktop. A window manager tells the size of its
// decorations only once it has taken the window on (on X in
// _NET_FRAME_EXTENTS, as it maps the window): a frame placed before that is
// placed again once they are known.
#include "platform/window/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/window/x11.h"

namespace platform {
namespace {

constexpr char kWatchName[] = "dayloomFramePlacement";

// Places the window again when its decorations change from those it was
// placed with. A window manager tells them before the window is first
// exposed, so that is the last look: after it, the window is the user's to
// move and size.
class FrameWatch : public QObject {
 public:
  FrameWatch(QWidget* widget, const QMargins& placedWith, FramePlacer place)
      : QObject(widget), widget_(widget), placedWith_(placedWith), place_(std::move(place)) {
    setObjectName(QLatin1String(kWatchName));
    if (QWindow* window = widget->windowHandle()) window->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Expose || !widget_->isVisible()) return false;
    const QMargins now = FrameMargins(widget_);
    if (now != placedWith_) place_(widget_, now);
    deleteLater();
    return false;
  }

 private:
  QWidget* widget_;
  QMargins placedWith_;
  FramePlacer place_;
};

// In 64 bits: a point from a saved record may lie far beyond any screen.
std::int64_t DistanceSquared(const QRect& rect, QPoint point) {
  const std::int64_t dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
  const std::int64_t dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
  return dx * dx + dy * dy;
}

}  // namespace

QRect VirtualDesktop() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}

QRect ScreenAround(QPoint point) {
  QRect best;
  std::int64_t bestDistance = INT64_MAX;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const std::int64_t distance = DistanceSquared(screen->geometry(), point);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = screen->geometry();
    }
  }
  return best.isValid() ? best : VirtualDesktop();
}

QMargins FrameMargins(const QWidget* widget) {
  // On X only what the window manager says: where it does not, Qt measures
  // the window it put ours in, which can hold invisible shadows too.
  if (OnX()) return FrameExtents(widget);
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
  if (!widget->isVisible()) new FrameWatch(widget, now, std::move(place));
}

}  // namespace platform
