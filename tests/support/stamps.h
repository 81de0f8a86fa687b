// Packed stamps as a person reads them in a failed expectation, and
// instants written as UTC text.
#pragma once

#include <gtest/gtest.h>
#include <time.h>

#include <cstdint>
#include <ostream>

#include "platform/dos.h"

inline void PrintTo(FDATE d, std::ostream* os) {
  *os << "0x" << std::hex << d.value << std::dec << " (" << FDateDay(d) << '.' << FDateMonth(d)
      << '.' << 1980 + FDateYear(d) << ')';
}
inline void PrintTo(FTIME t, std::ostream* os) {
  *os << "0x" << std::hex << t.value << std::dec << " (" << FTimeHours(t) << ':' << FTimeMinutes(t)
      << ':' << 2 * FTimeTwoSecs(t) << ')';
}

// "2021-06-07 08:09:10" in UTC, as seconds since the epoch.
inline std::int64_t UtcSeconds(const char* text) {
  tm fields{};
  EXPECT_NE(strptime(text, "%Y-%m-%d %H:%M:%S", &fields), nullptr) << text;
  return timegm(&fields);
}
