#include "platform/base/stamps.h"

#include <time.h>

#include <initializer_list>

#include "platform/gregorian.h"

namespace platform {
namespace {

// Further than any zone's offset from UTC: the offsets in effect this far
// either side of a local time are the ones it can have.
constexpr std::int64_t kOffsetSpan = 30 * 3600;

bool Local(std::int64_t seconds, tm& local) {
  const time_t t = static_cast<time_t>(seconds);
  return localtime_r(&t, &local) != nullptr;
}

// Whether an instant reads as the wanted local time.
bool ReadsAs(std::int64_t seconds, const tm& wanted) {
  tm back{};
  return Local(seconds, back) && back.tm_year == wanted.tm_year && back.tm_mon == wanted.tm_mon &&
         back.tm_mday == wanted.tm_mday && back.tm_hour == wanted.tm_hour &&
         back.tm_min == wanted.tm_min && back.tm_sec == wanted.tm_sec;
}

// The fields of a stamp as a local time; nothing for a field out of range.
std::optional<tm> LocalTimeOf(Stamp stamp) {
  const int year = FDATE_FIRST_YEAR + FDateYear(stamp.date);
  const int month = FDateMonth(stamp.date);
  const int day = FDateDay(stamp.date);
  const int hours = FTimeHours(stamp.time);
  const int minutes = FTimeMinutes(stamp.time);
  const int twosecs = FTimeTwoSecs(stamp.time);
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hours > 23 ||
      minutes > 59 || twosecs > 29)
    return std::nullopt;
  tm wanted{};
  wanted.tm_year = year - 1900;
  wanted.tm_mon = month - 1;
  wanted.tm_mday = day;
  wanted.tm_hour = hours;
  wanted.tm_min = minutes;
  wanted.tm_sec = twosecs * 2;
  return wanted;
}

}  // namespace

Stamp StampOfTime(std::int64_t seconds) {
  tm local{};
  if (!Local(seconds, local)) return {};
  const int year = local.tm_year + 1900;
  if (year < FDATE_FIRST_YEAR || year > FDATE_LAST_YEAR) return {};
  const int second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
  return {MakeFDate(static_cast<unsigned>(local.tm_mday), static_cast<unsigned>(local.tm_mon + 1),
                    static_cast<unsigned>(year - FDATE_FIRST_YEAR)),
          MakeFTime(static_cast<unsigned>(second / 2), static_cast<unsigned>(local.tm_min),
                    static_cast<unsigned>(local.tm_hour))};
}

std::optional<std::int64_t> TimeOfStamp(Stamp stamp) {
  const std::optional<tm> wanted = LocalTimeOf(stamp);
  if (!wanted) return std::nullopt;
  tm copy = *wanted;
  const std::int64_t asUtc = timegm(&copy);
  // The local time minus each offset in effect around it; those that read
  // back as the same local time are its instants.
  std::optional<std::int64_t> first;
  for (std::int64_t probe : {asUtc - kOffsetSpan, asUtc, asUtc + kOffsetSpan}) {
    tm around{};
    if (!Local(probe, around)) continue;
    const std::int64_t candidate = asUtc - around.tm_gmtoff;
    if (ReadsAs(candidate, *wanted) && (!first || candidate < *first)) first = candidate;
  }
  return first;
}

std::optional<std::int64_t> TimeOfStampAt(Stamp stamp, SHORT timezone) {
  const std::optional<tm> wanted = LocalTimeOf(stamp);
  if (!wanted || timezone == TIMEZONE_UNDEFINED) return std::nullopt;
  tm copy = *wanted;
  const std::int64_t instant = timegm(&copy) + std::int64_t{timezone} * 60;
  if (!ReadsAs(instant, *wanted)) return std::nullopt;
  return instant;
}

}  // namespace platform
