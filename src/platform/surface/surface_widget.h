// The widget that shows a window's character surface, and what the cells
// (cells.cpp) and the widget ask of each other.
#pragma once

#include <QAccessible>
#include <QRegion>
#include <QString>
#include <QWidget>

#include "platform/surface/surface.h"
#include "platform/window/records.h"

namespace platform {

class SurfaceWidget : public QWidget, public QAccessible::ActivationObserver {
  Q_OBJECT

 public:
  SurfaceWidget(HWND hwnd, QWidget* parent);
  ~SurfaceWidget() override;
  HWND hwnd() const { return hwnd_; }

  // Cells of the surface changed: repaint exactly `region` (pels) and,
  // once the writes of the moment are done, tell assistive technology what
  // changed in the text it reads.
  void CellsChanged(const QRegion& region);

  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void accessibilityActiveChanged(bool active) override;

 private:
  void AnnounceText();

  void AnnounceLater();

  HWND hwnd_;
  bool shown_ = false;
  QSize cell_;               // the cell size the layout was last told
  bool announcing_ = false;  // an announcement is queued
  QString announced_;        // the text as assistive technology knows it
};

// The surface associated with a window, or NULLHANDLE.
HVPS SurfaceOf(HWND hwnd);

// Called by the surface when visible cells of the window changed.
void SurfaceChanged(HWND hwnd, const QRegion& region);

// The cell size of a surface in pels (an empty size for an unknown handle).
QSize SurfaceCellSize(HVPS hvps);

// The window painted `area` (pels) from the cells as they are now.
void SurfacePainted(HVPS hvps, const QRect& area, QSize windowSize);

// The rows of the surface that a window of this size shows, as text: each
// row's trailing blanks trimmed, rows joined with "\n".
QString SurfaceText(HVPS hvps, QSize windowSize);

// The same for the window the surface is associated with; this is what
// assistive technology reads.
QString SurfaceAccessibleText(HVPS hvps);

}  // namespace platform
