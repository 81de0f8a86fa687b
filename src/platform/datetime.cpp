// The date and time: local time of the system clock.
#include <time.h>

#include "platform/dos.h"
#include "platform/internal.h"

USHORT DosGetDateTime(DATETIME* pdatetime) {
  if (pdatetime == nullptr) return 87;  // invalid parameter
  if (platform::seams().clock) {
    *pdatetime = *platform::seams().clock;
    return 0;
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  tzset();  // localtime_r alone may keep a zone read earlier
  localtime_r(&now.tv_sec, &local);
  DATETIME dt{};
  dt.hours = static_cast<UCHAR>(local.tm_hour);
  dt.minutes = static_cast<UCHAR>(local.tm_min);
  // A leap second reads as the last ordinary one.
  dt.seconds = static_cast<UCHAR>(local.tm_sec > 59 ? 59 : local.tm_sec);
  dt.hundredths = static_cast<UCHAR>(now.tv_nsec / 10'000'000);
  dt.day = static_cast<UCHAR>(local.tm_mday);
  dt.month = static_cast<UCHAR>(local.tm_mon + 1);
  dt.year = static_cast<USHORT>(local.tm_year + 1900);
  // Minutes west of UTC, daylight saving included.
  dt.timezone = static_cast<SHORT>(-local.tm_gmtoff / 60);
  dt.weekday = static_cast<UCHAR>(local.tm_wday);
  *pdatetime = dt;
  return 0;
}
