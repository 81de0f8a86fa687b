// What the platform asks of the machine it runs on: the clock, the country
// settings, where the profile lives, message boxes and the bell, the drives.
// The product runs on the real host; a test installs a host of its own, so
// nothing in the product can reach a test's answers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "platform/vio.h"
#include "platform/win.h"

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

  // The display kind VioGetConfig reports.
  virtual USHORT AdapterKind() { return DISPLAY_8514A; }
};

// The host in use; the real one until another is installed (nullptr: the
// real one again). The drive table is the host's drives: installing a host,
// even the same one again, reads them afresh at the next file service.
Host& host();
void SetHost(Host* host);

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
// The real wait for a volume: the loop goes on (timers, paints), no input
// reaches the program's windows, and after `noticeMs` a box names the
// volume and lets the user stop waiting.
bool WaitInLoop(VolumeWait& wait, int noticeMs);
// The root file system, then the mounts under /media, /run/media and /mnt
// that are no pseudo file systems, from the text of /proc/self/mountinfo.
std::vector<std::string> DriveRootsOfMountInfo(std::string_view text);
std::vector<std::string> SystemDriveRoots();

}  // namespace platform
