// The machine's own answers behind the base services, which the real host
// passes on: the system clock, the system locale's country settings, where
// the user's profile lives, the mounted drives.
#pragma once

#include <QLocale>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"

namespace platform {

DATETIME SystemDateTime();
// An instant (seconds and nanoseconds since the epoch) in local time.
DATETIME LocalDateTime(std::int64_t seconds, long nanoseconds);

// The country settings of a locale, as DosGetCtryInfo gives them.
COUNTRYINFO CountryInfoOf(const QLocale& locale);

// Under the XDG configuration directory.
std::string DefaultProfilePath();

// The root file system, then the mounts under /media, /run/media and /mnt
// that are no pseudo file systems, from the text of /proc/self/mountinfo.
std::vector<std::string> DriveRootsOfMountInfo(std::string_view text);
std::vector<std::string> SystemDriveRoots();

}  // namespace platform
