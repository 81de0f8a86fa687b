// The client window's widget: it shows the character surface associated
// with its window and offers the visible text to assistive technology.
#include "platform/surface/surface_widget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPointer>
#include <QProxyStyle>
#include <algorithm>

#include "platform/host/host.h"
#include "platform/surface/text_change.h"
#include "platform/text/boundaries.h"

namespace platform {
namespace {

// What assistive technology sees of the widget: a text that is read, not
// edited, named as its window is, with one line per visible row.
class SurfaceAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit SurfaceAccessible(SurfaceWidget* widget)
      : QAccessibleWidget(widget, QAccessible::EditableText) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text type) const override {
    if (type == QAccessible::Value) return Text();
    if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
      return widget()->window()->windowTitle();
    return QAccessibleWidget::text(type);
  }

  // No selection and no caret: the surface is read, not edited.
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = offset;
    *endOffset = offset;
    return {};
  }

  QString text(int startOffset, int endOffset) const override {
    const QString all = Text();
    const auto from = std::clamp<qsizetype>(startOffset, 0, all.size());
    const auto to = std::clamp<qsizetype>(endOffset, from, all.size());
    return all.mid(from, to - from);
  }
  int characterCount() const override { return static_cast<int>(Text().size()); }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override {
    return TextPiece(Text(), offset, boundary, Piece::At, startOffset, endOffset);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                           int* endOffset) const override {
    return TextPiece(Text(), offset, boundary, Piece::Before, startOffset, endOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                          int* endOffset) const override {
    return TextPiece(Text(), offset, boundary, Piece::After, startOffset, endOffset);
  }

  QRect characterRect(int offset) const override {
    const QPoint cell = CellOf(offset);
    if (cell.x() < 0) return {};
    const QSize size = SurfaceCellSize(SurfaceOf(Widget()->hwnd()));
    const QRect local(cell.x() * size.width(), cell.y() * size.height(), size.width(),
                      size.height());
    return QRect(Widget()->mapToGlobal(local.topLeft()), local.size());
  }

  int offsetAtPoint(const QPoint& point) const override {
    const QSize size = SurfaceCellSize(SurfaceOf(Widget()->hwnd()));
    if (size.isEmpty()) return -1;
    const QPoint local = Widget()->mapFromGlobal(point);
    if (local.x() < 0 || local.y() < 0) return -1;
    const int row = local.y() / size.height();
    const int col = local.x() / size.width();
    const QStringList lines = Text().split(QLatin1Char('\n'));
    if (row >= lines.size()) return -1;
    int offset = 0;
    for (int r = 0; r < row; ++r) offset += static_cast<int>(lines[r].size()) + 1;
    return offset + std::min(col, static_cast<int>(lines[row].size()));
  }

 private:
  SurfaceWidget* Widget() const { return static_cast<SurfaceWidget*>(widget()); }
  QString Text() const { return SurfaceAccessibleText(SurfaceOf(Widget()->hwnd())); }

  // Row and column of a text offset; (-1, -1) past the end.
  QPoint CellOf(int offset) const {
    const QString all = Text();
    if (offset < 0 || offset >= all.size()) return {-1, -1};
    const auto lineStart = all.lastIndexOf(QLatin1Char('\n'), offset - 1) + 1;
    const auto row = all.left(lineStart).count(QLatin1Char('\n'));
    return {static_cast<int>(offset - lineStart), static_cast<int>(row)};
  }
};

// A frame's layout places its client through the style's widget animation,
// which on every resize of the frame is an animation of no length made,
// run and deleted; the client's own style animates nothing, so that it is
// placed at once.
class UnanimatedStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_Widget_Animation_Duration) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// One for the application, gone with it.
QStyle* ClientStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = new UnanimatedStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

// Whether anyone hears what the text's changes are.
bool ChangesAreHeard() {
  return host().AssistiveTechnologyListens();
}

QAccessibleInterface* AccessibleFactory(const QString&, QObject* object) {
  if (auto* widget = qobject_cast<SurfaceWidget*>(object)) return new SurfaceAccessible(widget);
  return nullptr;
}

}  // namespace

SurfaceWidget::SurfaceWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
  QAccessible::installActivationObserver(this);
  // Every pel is painted from the cells; nothing needs erasing first. The
  // cells stay where they are when the widget grows or shrinks: only what a
  // resize uncovers needs painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_StaticContents);
  setFocusPolicy(Qt::StrongFocus);
  setStyle(ClientStyle());
}

SurfaceWidget::~SurfaceWidget() {
  QAccessible::removeActivationObserver(this);
}

// A reader that starts listening reads the text as it is: what changes
// from then on is what it is told.
void SurfaceWidget::accessibilityActiveChanged(bool active) {
  if (active) announced_ = SurfaceAccessibleText(SurfaceOf(hwnd_));
}

// A frame is never smaller than its menu bar and one row of cells.
QSize SurfaceWidget::minimumSizeHint() const {
  return SurfaceCellSize(SurfaceOf(hwnd_));
}

void SurfaceWidget::CellsChanged(const QRegion& region) {
  if (const QSize cell = SurfaceCellSize(SurfaceOf(hwnd_)); cell != cell_) {
    cell_ = cell;
    updateGeometry();
  }
  update(region);
  AnnounceLater();
}

// A paint clears the surface and writes it anew: only the net change of all
// those writes is worth telling, so it is told from the event loop.
void SurfaceWidget::AnnounceLater() {
  if (announcing_ || !ChangesAreHeard()) return;
  announcing_ = true;
  QMetaObject::invokeMethod(this, &SurfaceWidget::AnnounceText, Qt::QueuedConnection);
}

void SurfaceWidget::AnnounceText() {
  announcing_ = false;
  if (!ChangesAreHeard()) return;
  const std::optional<TextChange> change =
      ChangeToTell(&announced_, SurfaceAccessibleText(SurfaceOf(hwnd_)));
  if (!change) return;
  QAccessibleTextUpdateEvent event(this, change->position, change->removed, change->inserted);
  host().TellAssistiveTechnology(event);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const HVPS hvps = SurfaceOf(hwnd_);
  for (const QRect& rect : event->region()) {
    if (hvps == NULLHANDLE) {
      painter.fillRect(rect, Qt::black);
    } else {
      PaintSurface(hvps, painter, rect, size());
      SurfacePainted(hvps, rect, size());
    }
  }
}

void SurfaceWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  NotifyResized(hwnd_, event->oldSize(), event->size());
  AnnounceLater();  // more or fewer cells are visible
}

void SurfaceWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  NotifyShown(hwnd_);
}

HVPS SurfaceOf(HWND hwnd) {
  const Window* window = FindWindow(hwnd);
  return window ? window->surface : NULLHANDLE;
}

void SurfaceChanged(HWND hwnd, const QRegion& region) {
  const Window* window = FindWindow(hwnd);
  if (auto* widget = window ? qobject_cast<SurfaceWidget*>(window->widget) : nullptr) {
    widget->CellsChanged(region);
  } else if (window && window->widget) {
    window->widget->update(region);
  }
}

QWidget* CreateClientWidget(HWND hwnd, QWidget* parent) {
  static const bool installed = [] {
    QAccessible::installFactory(AccessibleFactory);
    return true;
  }();
  (void)installed;
  return new SurfaceWidget(hwnd, parent);
}

}  // namespace platform
