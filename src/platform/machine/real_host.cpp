// The real host, assembled from the machine's own services where they live:
// the clock, the locale, the profile's place and the mounts in base, the
// message box, the bell and the wait for a volume in the window system, the
// accessibility bus through Qt.
#include "platform/machine/real_host.h"

#include <malloc.h>

#include <QAccessible>

#include "platform/base/system.h"
#include "platform/machine.h"
#include "platform/window/msgbox.h"
#include "platform/window/volume_wait.h"

namespace platform {
namespace {

// A wait the user notices: then the box names the volume.
constexpr int kNoticeableWaitMs = 1000;

class SystemHost final : public Host {
 public:
  DATETIME Now() override { return SystemDateTime(); }
  COUNTRYINFO Country() override { return CountryInfoOf(QLocale::system()); }
  std::string ProfilePath() override { return DefaultProfilePath(); }
  USHORT MessageBox(const MessageBoxRequest& request) override { return ShowMessageBox(request); }
  void Alarm(USHORT) override { Beep(); }
  std::vector<std::string> DriveRoots() override { return SystemDriveRoots(); }
  bool WaitForVolume(VolumeWait& wait) override { return WaitInLoop(wait, kNoticeableWaitMs); }
  bool AssistiveTechnologyListens() override { return QAccessible::isActive(); }
  void TellAssistiveTechnology(QAccessibleTextUpdateEvent& event) override {
    QAccessible::updateAccessibility(&event);
  }
};

}  // namespace

Host& RealHost() {
  static SystemHost real;
  return real;
}

}  // namespace platform

void PlatformUseMachine() {
  // One heap for every thread, chosen before any thread has one. A file
  // service's worker makes what its caller then frees (a directory's
  // listing): in an arena of the worker's own, those pages went back to that
  // arena, whose top no trim gives back, and each chooser on a large
  // directory kept megabytes more.
  mallopt(M_ARENA_MAX, 1);
  platform::SetHost(platform::RealHost());
}
