// Instants as packed local dates and times, and back. Both read the zone
// the C library holds: callers run tzset() first.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/dos.h"

namespace platform {

struct Stamp {
  FDATE date;
  FTIME time;
  bool operator==(const Stamp&) const = default;
  bool IsZero() const { return date.value == 0 && time.value == 0; }
};

// The local time of an instant, seconds truncated to even; zero outside
// 1980-2107.
Stamp StampOfTime(std::int64_t seconds);

// The instant a stamp names in local time; in an overlap the one with the
// offset `timezone` (minutes west) when it is one of the two, else the
// first. Nothing for a field out of range or a time inside a gap.
std::optional<std::int64_t> TimeOfStamp(Stamp stamp, SHORT timezone = TIMEZONE_UNDEFINED);

}  // namespace platform
