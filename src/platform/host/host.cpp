#include "platform/host/host.h"

namespace platform {
namespace {

class RealHost final : public Host {
 public:
  DATETIME Now() override { return SystemDateTime(); }
  COUNTRYINFO Country() override { return SystemCountry(); }
  std::string ProfilePath() override { return DefaultProfilePath(); }
  USHORT MessageBox(const MessageBoxRequest& request) override { return ShowMessageBox(request); }
  void Alarm(USHORT) override { Beep(); }
  std::vector<std::string> DriveRoots() override { return SystemDriveRoots(); }
  bool AssistiveTechnologyListens() override { return AccessibilityBusListens(); }
  void TellAssistiveTechnology(QAccessibleTextUpdateEvent& event) override {
    TellAccessibilityBus(event);
  }
};

RealHost realHost;
Host* current = &realHost;
unsigned installations = 0;

}  // namespace

Host& host() {
  return *current;
}

void SetHost(Host* replacement) {
  current = replacement ? replacement : &realHost;
  ++installations;
}

unsigned HostInstallations() {
  return installations;
}

}  // namespace platform
