// How a packed stamp's year reads as two digits: in the dialog's stamp
// lines and in the command's confirmation, which part ways at 1980 only.
#pragma once

#include <cstdio>

#include "platform/dos.h"

// The year as the confirmation shows it: the calendar year modulo 100, so
// 80 for 1980 and 26 for 2026.
constexpr USHORT ConfirmedYear(FDATE date) {
  return static_cast<USHORT>((FDATE_FIRST_YEAR + FDateYear(date)) % 100);
}

// The year as the stamp lines show it: 00 for a year field of 0 (an
// unvalued stamp, and 1980), else as the confirmation shows it.
constexpr USHORT TwoDigitYear(FDATE date) {
  return FDateYear(date) == 0 ? 0 : ConfirmedYear(date);
}

// A stamp as the confirmation shows it: "12-21-90  14:05:00".
inline constexpr std::size_t kConfirmedStampSize = 40;  // the fields can hold no more
inline void ConfirmedStampText(FDATE date, FTIME time, char (&text)[kConfirmedStampSize]) {
  std::snprintf(text, sizeof text, "%02d-%02d-%02d  %02d:%02d:%02d", FDateMonth(date),
                FDateDay(date), ConfirmedYear(date), FTimeHours(time), FTimeMinutes(time),
                FTimeTwoSecs(time) * 2);
}

static_assert(ConfirmedYear(MakeFDate(1, 1, 0)) == 80 && ConfirmedYear(FDATE{0}) == 80);
static_assert(ConfirmedYear(MakeFDate(31, 12, 1999 - FDATE_FIRST_YEAR)) == 99);
static_assert(ConfirmedYear(MakeFDate(1, 1, 2000 - FDATE_FIRST_YEAR)) == 0);

static_assert(TwoDigitYear(MakeFDate(1, 1, 0)) == 0 && TwoDigitYear(FDATE{0}) == 0);
static_assert(TwoDigitYear(MakeFDate(21, 12, 1990 - FDATE_FIRST_YEAR)) == 90);
static_assert(TwoDigitYear(MakeFDate(31, 12, 1999 - FDATE_FIRST_YEAR)) == 99);
static_assert(TwoDigitYear(MakeFDate(1, 1, 2000 - FDATE_FIRST_YEAR)) == 0);
static_assert(TwoDigitYear(MakeFDate(1, 1, 2026 - FDATE_FIRST_YEAR)) == 26);
static_assert(TwoDigitYear(MakeFDate(31, 12, 127)) == 7);
