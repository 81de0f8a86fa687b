// The date and time: local time of the system clock, through the host.
#include <time.h>

#include "platform/base/system.h"
#include "platform/base/zone.h"
#include "platform/dos.h"
#include "platform/host/host.h"

namespace platform {

DATETIME SystemDateTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return LocalDateTime(now.tv_sec, now.tv_nsec);
}

DATETIME LocalDateTime(std::int64_t seconds, long nanoseconds) {
  const time_t t = static_cast<time_t>(seconds);
  tm local{};
  ReadZoneIfChanged();  // localtime_r alone keeps the zone it read first
  localtime_r(&t, &local);
  DATETIME dt{};
  dt.hours = static_cast<UCHAR>(local.tm_hour);
  dt.minutes = static_cast<UCHAR>(local.tm_min);
  // A leap second reads as the last ordinary one.
  dt.seconds = static_cast<UCHAR>(local.tm_sec > 59 ? 59 : local.tm_sec);
  dt.hundredths = static_cast<UCHAR>(nanoseconds / 10'000'000);
  dt.day = static_cast<UCHAR>(local.tm_mday);
  dt.month = static_cast<UCHAR>(local.tm_mon + 1);
  dt.year = static_cast<USHORT>(local.tm_year + 1900);
  // Minutes west of UTC, daylight saving included.
  dt.timezone = static_cast<SHORT>(-local.tm_gmtoff / 60);
  dt.weekday = static_cast<UCHAR>(local.tm_wday);
  return dt;
}

}  // namespace platform

USHORT DosGetDateTime(DATETIME* pdatetime) {
  if (pdatetime == nullptr) return ERROR_INVALID_PARAMETER;
  *pdatetime = platform::host().Now();
  return NO_ERROR;
}
