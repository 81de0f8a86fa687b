// A moment for the clock seam, its weekday worked out independently of the
// program's own tables.
#pragma once

#include <chrono>

#include "platform/dos.h"

inline DATETIME MakeDateTime(int year, int month, int day, int hours = 10, int minutes = 0,
                             int seconds = 0) {
  namespace chr = std::chrono;
  const chr::year_month_day date{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                 chr::day{static_cast<unsigned>(day)}};
  DATETIME dt{};
  dt.hours = static_cast<UCHAR>(hours);
  dt.minutes = static_cast<UCHAR>(minutes);
  dt.seconds = static_cast<UCHAR>(seconds);
  dt.day = static_cast<UCHAR>(day);
  dt.month = static_cast<UCHAR>(month);
  dt.year = static_cast<USHORT>(year);
  dt.weekday = static_cast<UCHAR>(chr::weekday{chr::sys_days{date}}.c_encoding());
  return dt;
}
