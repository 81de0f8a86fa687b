// Helpers for the character surface tests: an application, a surface and a
// shown client window that records what it repaints.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/surface/surface.h"
#include "platform/window/records.h"

namespace vio_test {

inline void ProcessEvents() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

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

// A client window of the given size in pels, shown offscreen, with its own
// widget.
struct ShownWindow {
  HWND hwnd = NULLHANDLE;
  QWidget* widget = nullptr;
  PaintRecorder recorder;

  explicit ShownWindow(QSize size) {
    platform::Window record;
    record.kind = platform::WindowKind::Client;
    record.parent = HWND_DESKTOP;
    record.proc = QuietProc;
    hwnd = platform::CreateWindowRecord(std::move(record), MPVOID, [](HWND handle) {
      return platform::CreateClientWidget(handle, nullptr);
    });
    widget = platform::Find(hwnd)->widget;
    widget->resize(size);
    widget->show();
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

inline std::string ReadChars(HVPS hvps, USHORT row, USHORT col, USHORT count) {
  std::string text(count, '\0');
  USHORT length = count;
  if (VioReadCharStr(text.data(), &length, row, col, hvps) != NO_ERROR) return "<error>";
  text.resize(length);
  return text;
}

}  // namespace vio_test
