// Stand-ins for the window records until the window core is linked in:
// just enough for a surface to find its window and the window its widget.
#include <map>

#include "platform/internal.h"

namespace platform {
namespace {

std::map<HWND, Window>& Records() {
  static std::map<HWND, Window> records;
  return records;
}

}  // namespace

Window* Find(HWND hwnd) {
  auto it = Records().find(hwnd);
  return it == Records().end() ? nullptr : &it->second;
}

HWND CreateWindowRecord(Window window, MPARAM createData) {
  static HWND next = 0x100;
  const HWND hwnd = next++;
  window.hwnd = hwnd;
  Records()[hwnd] = std::move(window);
  if (PFNWP proc = Records()[hwnd].proc; proc && proc(hwnd, WM_CREATE, createData, 0) != 0) {
    Records().erase(hwnd);
    return NULLHANDLE;
  }
  return hwnd;
}

void NotifyResized(HWND, QSize, QSize) {}
void NotifyShown(HWND) {}

}  // namespace platform
