// Helpers for the character surface tests: an application, a surface and a
// shown client window that records what it repaints.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <ostream>
#include <string>
#include <vector>

#include "platform/surface/surface.h"
#include "platform/window/records.h"

// Regions print as their rectangles when a test fails.
inline void PrintTo(const QRegion& region, std::ostream* out) {
  *out << "{";
  for (const QRect& r : region) {
    *out << " " << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
  }
  *out << " }";
}

namespace vio_test {

inline void ProcessEvents() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Never a colour of the palette.
inline constexpr QRgb kUnpainted = 0xFFFF00FF;

inline MRESULT QuietProc(HWND, USHORT, MPARAM, MPARAM) {
  return 0;
}

// Every paint the widget receives, with its region.
class PaintRecorder : public QObject {
 public:
  std::vector<QRegion> paints;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      paints.push_back(static_cast<QPaintEvent*>(event)->region());
    }
    return false;
  }
};

// A client window of the given size in pels, shown offscreen: a window of
// its own, or a child of `parent` (at its top left) when one is given.
struct ShownWindow {
  HWND hwnd = NULLHANDLE;
  QWidget* widget = nullptr;
  PaintRecorder recorder;

  explicit ShownWindow(QSize size, PFNWP proc = QuietProc, QWidget* parent = nullptr) {
    platform::Window record;
    record.kind = platform::WindowKind::Client;
    record.parent = HWND_DESKTOP;
    record.proc = proc;
    hwnd = platform::CreateWindowRecord(std::move(record), MPVOID, [parent](HWND handle) {
      return platform::CreateClientWidget(handle, parent);
    });
    widget = platform::FindWindow(hwnd)->widget;
    widget->resize(size);
    widget->show();
    if (parent) parent->show();
    ProcessEvents();
    widget->installEventFilter(&recorder);
  }
  ~ShownWindow() {
    widget->removeEventFilter(&recorder);
    WinDestroyWindow(hwnd);
  }
  ShownWindow(const ShownWindow&) = delete;
  ShownWindow& operator=(const ShownWindow&) = delete;
};

// The surface painted whole into an image of `size` pels (times `ratio` in
// the pels of the image), on a colour of no cell.
inline QImage Paint(HVPS hvps, QSize size, qreal ratio = 1) {
  QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(kUnpainted);
  QPainter painter(&image);
  platform::PaintSurface(hvps, painter, QRect(QPoint(0, 0), size), size);
  return image;
}

// How many pels of `area` (pels of the image) have the given colour.
inline int Count(const QImage& image, QRect area, QRgb colour) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) count += image.pixel(x, y) == colour;
  }
  return count;
}

inline std::string ReadChars(HVPS hvps, USHORT row, USHORT col, USHORT count) {
  std::string text(count, '\0');
  USHORT length = count;
  if (VioReadCharStr(text.data(), &length, row, col, hvps) != NO_ERROR) return "<error>";
  text.resize(length);
  return text;
}

}  // namespace vio_test
