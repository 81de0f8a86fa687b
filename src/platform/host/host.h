// What the platform asks of the machine it runs on: the clock, the country
// settings, where the profile lives, message boxes and the bell, the drives.
// The product runs on the real host; a test installs a host of its own, so
// nothing in the product can reach a test's answers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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

  // Assistive technology: whether any listens to what windows tell it of
  // their text, and telling it a change.
  virtual bool AssistiveTechnologyListens() = 0;
  virtual void TellAssistiveTechnology(QAccessibleTextUpdateEvent& event) = 0;

  // The display kind VioGetConfig reports.
  virtual USHORT AdapterKind() { return DISPLAY_8514A; }
};

// The host in use; the real one until another is installed (nullptr: the
// real one again).
Host& host();
void SetHost(Host* host);
// How many times a host was installed. A service that keeps what it read
// of the host reads it afresh once this changed: installing a host, even
// the same one again, has the drive table read afresh at the next file
// service.
unsigned HostInstallations();

// The real services, for a host that passes some of them on.
DATETIME SystemDateTime();
// An instant (seconds and nanoseconds since the epoch) in local time.
DATETIME LocalDateTime(std::int64_t seconds, long nanoseconds);
COUNTRYINFO SystemCountry();
// The country settings of a named locale ("de_DE"), as the system's own
// would be read.
COUNTRYINFO CountryOfLocale(const std::string& name);
std::string DefaultProfilePath();
USHORT ShowMessageBox(const MessageBoxRequest& request);
void Beep();
// A reader on the accessibility bus, through Qt.
bool AccessibilityBusListens();
void TellAccessibilityBus(QAccessibleTextUpdateEvent& event);
// The root file system, then the mounts under /media, /run/media and /mnt
// that are no pseudo file systems, from the text of /proc/self/mountinfo.
std::vector<std::string> DriveRootsOfMountInfo(std::string_view text);
std::vector<std::string> SystemDriveRoots();

}  // namespace platform
