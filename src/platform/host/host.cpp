#include "platform/host/host.h"

#include "platform/base/drives.h"

namespace platform {
namespace {

// A wait the user notices: then the box names the volume.
constexpr int kNoticeableWaitMs = 1000;

class RealHost final : public Host {
 public:
  DATETIME Now() override { return SystemDateTime(); }
  COUNTRYINFO Country() override { return SystemCountry(); }
  std::string ProfilePath() override { return DefaultProfilePath(); }
  USHORT MessageBox(const MessageBoxRequest& request) override { return ShowMessageBox(request); }
  void Alarm(USHORT) override { Beep(); }
  std::vector<std::string> DriveRoots() override { return SystemDriveRoots(); }
  bool WaitForVolume(VolumeWait& wait) override { return WaitInLoop(wait, kNoticeableWaitMs); }
};

RealHost realHost;
Host* current = &realHost;

}  // namespace

Host& host() {
  return *current;
}

void SetHost(Host* replacement) {
  current = replacement ? replacement : &realHost;
  ForgetDrives();
}

}  // namespace platform
