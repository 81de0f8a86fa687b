// How a packed stamp reads as text: the dialog's stamp lines and the
// command's confirmation show the same two-digit year.
#pragma once

#include "platform/dos.h"

// The year as two digits: 00 for a year field of 0 (an unvalued stamp, and
// 1980), the calendar year minus 1900 for 1981 to 1999, and the calendar
// year modulo 100 from 2000 on.
constexpr USHORT TwoDigitYear(FDATE date) {
  constexpr USHORT kFirstYear = 1980;
  const USHORT field = FDateYear(date);
  if (field == 0) return 0;
  return static_cast<USHORT>((kFirstYear + field) % 100);
}

static_assert(TwoDigitYear(MakeFDate(1, 1, 0)) == 0 && TwoDigitYear(FDATE{0}) == 0);
static_assert(TwoDigitYear(MakeFDate(21, 12, 1990 - 1980)) == 90);
static_assert(TwoDigitYear(MakeFDate(31, 12, 1999 - 1980)) == 99);
static_assert(TwoDigitYear(MakeFDate(1, 1, 2000 - 1980)) == 0);
static_assert(TwoDigitYear(MakeFDate(1, 1, 2026 - 1980)) == 26);
static_assert(TwoDigitYear(MakeFDate(31, 12, 127)) == 7);
