// Timers post WM_TIMER to their window; as on the old system, a timer has at
// most one WM_TIMER waiting in the queue.
#include <QTimer>
#include <map>

#include "platform/window/timer.h"

#include "platform/host/host.h"
#include "platform/window/queue.h"
#include "platform/window/records.h"

namespace platform {
namespace {

constexpr USHORT kNoTimer = 0;  // what WinStartTimer returns when it starts none

std::map<std::pair<HWND, USHORT>, std::unique_ptr<QTimer>>& timers() {
  static std::map<std::pair<HWND, USHORT>, std::unique_ptr<QTimer>> t;
  return t;
}

}  // namespace

void StopTimersOf(HWND hwnd) {
  auto& t = timers();
  for (auto it = t.begin(); it != t.end();) it = it->first.first == hwnd ? t.erase(it) : ++it;
}

}  // namespace platform

USHORT WinStartTimer(HAB, HWND hwnd, USHORT idTimer, USHORT dtTimeout) {
  if (!platform::FindWindow(hwnd) || idTimer == platform::kNoTimer) return platform::kNoTimer;
  auto& t = platform::timers();
  auto& timer = t[{hwnd, idTimer}];
  if (!timer) {
    // One more than the host offers fails to start, as when none is free.
    if (static_cast<int>(t.size()) > platform::host().TimerLimit()) {
      t.erase({hwnd, idTimer});
      return platform::kNoTimer;
    }
    timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, [hwnd, idTimer] {
      if (!platform::TimerMessageWaiting(hwnd, idTimer))
        WinPostMsg(hwnd, WM_TIMER, MPFROMUSHORT(idTimer), MPVOID);
    });
  }
  timer->start(dtTimeout);
  return idTimer;
}

BOOL WinStopTimer(HAB, HWND hwnd, USHORT idTimer) {
  return platform::timers().erase({hwnd, idTimer}) ? TRUE : FALSE;
}
