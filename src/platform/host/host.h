// What the platform asks of the machine it runs on: the clock, the country
// settings, where the profile lives, message boxes and the bell, the drives,
// waiting for a volume, assistive technology. The product installs the real machine
// (machine/real_host.cpp); a test installs a host of its own, so nothing in
// the product can reach a test's answers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/vio.h"
#include "platform/win.h"

class QAccessibleTextUpdateEvent;

namespace platform {

struct MessageBoxRequest {
  HWND parent;
  HWND owner;
  std::string text;
  std::string caption;
  USHORT id;
  USHORT style;
};

// A call on a volume that has not answered at once, as the host waits for
// it.
class VolumeWait {
 public:
  virtual ~VolumeWait() = default;
  // The mount path of the volume, as the user knows it.
  virtual const std::string& Volume() const = 0;
  virtual bool Answered() const = 0;
  // `wake` is called, on the thread the answer comes from, once the call
  // has answered (at once if it has), and never after the wait ended.
  virtual void WakeOnAnswer(std::function<void()> wake) = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  virtual DATETIME Now() = 0;
  virtual COUNTRYINFO Country() = 0;
  virtual std::string ProfilePath() = 0;
  virtual USHORT MessageBox(const MessageBoxRequest& request) = 0;
  virtual void Alarm(USHORT kind) = 0;
  // The mount paths of the drives, drive 1 first.
  virtual std::vector<std::string> DriveRoots() = 0;

  // Keeps the window system going while a call waits on a volume, until it
  // answers (true) or the user gives up waiting (false).
  virtual bool WaitForVolume(VolumeWait& wait) = 0;

  // Assistive technology: whether any listens to what windows tell it of
  // their text, and telling it a change.
  virtual bool AssistiveTechnologyListens() = 0;
  virtual void TellAssistiveTechnology(QAccessibleTextUpdateEvent& event) = 0;

  // The display kind VioGetConfig reports.
  virtual USHORT AdapterKind() { return DISPLAY_8514A; }
  // How many timers may run at once; one more fails to start.
  virtual int TimerLimit() { return 32; }
};

// The host in use, once one is installed: asking before is a fault.
Host& host();
void SetHost(Host& host);
// How many times a host was installed. A service that keeps what it read
// of the host reads it afresh once this changed: installing a host, even
// the same one again, has the drive table read afresh at the next file
// service.
unsigned HostInstallations();

}  // namespace platform
