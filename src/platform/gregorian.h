// The Gregorian calendar's rules, which the base services (the days of a
// stamp's month) and the program (the month view, the days to Christmas)
// both count by.
#pragma once

constexpr bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Month 1..12 of a common or a leap year.
constexpr int MonthLength(int month, bool leap) {
  constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kLengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

constexpr int DaysInMonth(int year, int month) {
  return MonthLength(month, IsLeapYear(year));
}

static_assert(IsLeapYear(2000) && IsLeapYear(2024) && !IsLeapYear(1900) && !IsLeapYear(2100));
static_assert(DaysInMonth(2024, 2) == 29 && DaysInMonth(2100, 2) == 28 &&
              DaysInMonth(2025, 4) == 30);
