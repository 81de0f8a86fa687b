#include "support/loop_watch.h"

#include "platform/win.h"
#include "support/platform_testing.h"

namespace loop_watch {

namespace {
constexpr int kRescueAfterMs = 3000;  // no measure of speed: only the way out of a hang
}  // namespace

ActWhileWaiting::ActWhileWaiting(std::function<void()> act) : act_(std::move(act)) {
  actTimer_.setSingleShot(true);
  actTimer_.setInterval(0);
  QObject::connect(&actTimer_, &QTimer::timeout, [this] {
    act_();
    acted_ = true;
    waitsAtAct_ = platform_testing::Waits();
    rescueTimer_.start();
  });
  rescueTimer_.setSingleShot(true);
  rescueTimer_.setInterval(kRescueAfterMs);
  QObject::connect(&rescueTimer_, &QTimer::timeout,
                   [] { WinPostMsg(NULLHANDLE, WM_NULL, MPVOID, MPVOID); });
  platform_testing::SetIdleDriver([this] {
    armed_ = true;
    actTimer_.start();
  });
}

ActWhileWaiting::~ActWhileWaiting() {
  if (!armed_) platform_testing::SetIdleDriver(nullptr);  // no loop waited: nor may a later one
}

bool ActWhileWaiting::WaitedAfterTheAct() const {
  return platform_testing::Waits() > waitsAtAct_;
}

}  // namespace loop_watch
