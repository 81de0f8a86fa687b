// Instants as packed local dates and times, and back. Both read the zone
// the C library holds: callers run ReadZoneIfChanged() first.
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

// The instant a stamp names in local time: the first of the two in an
// overlap; nothing for a field out of range or a time inside a gap.
std::optional<std::int64_t> TimeOfStamp(Stamp stamp);

// The instant of a stamp in local time with the offset `timezone` (minutes
// west), where that is the offset of that local time; else nothing.
std::optional<std::int64_t> TimeOfStampAt(Stamp stamp, SHORT timezone);

}  // namespace platform
