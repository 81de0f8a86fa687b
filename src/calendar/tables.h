// The month view's tables: each year's layout, each month's day-number block
// and the blocks themselves as ready rows, with the month names and the week
// header. Everything is built by the compiler from the Gregorian rules, so a
// paint only looks things up.
#pragma once

#include <array>
#include <cstddef>

#include "platform/gregorian.h"
#include "platform/os2def.h"
#include "resources/month_names.h"

// The calendar's range, January 1800 to December 2050: the years the
// tables hold and the months the commands reach.
inline constexpr int kFirstCalendarYear = 1800;
inline constexpr int kLastCalendarYear = 2050;
inline constexpr std::size_t kYearCount = kLastCalendarYear - kFirstCalendarYear + 1;

inline constexpr int kCalendarTypeCount = 14;  // 1..7 common, 8..14 leap
inline constexpr int kBlockCount = 28;
inline constexpr int kGridRows = 6;
inline constexpr int kGridRowLength = 21;  // seven cells of three characters

constexpr int FloorMod(int value, int divisor) {
  const int rest = value % divisor;
  return rest < 0 ? rest + divisor : rest;
}

// Weekday of 1 January, Sunday = 0 (Gauss's rule for the Gregorian calendar).
constexpr int WeekdayOfNewYear(int year) {
  const int y = year - 1;
  return FloorMod(1 + 5 * FloorMod(y, 4) + 4 * FloorMod(y, 100) + 6 * FloorMod(y, 400), 7);
}

// The year's layout: weekday of 1 January counted from Sunday = 1, plus 7 for
// a leap year. Valid for any year, inside the table or not.
constexpr USHORT CalendarTypeOfYear(int year) {
  return static_cast<USHORT>(WeekdayOfNewYear(year) + 1 + (IsLeapYear(year) ? 7 : 0));
}

// Monday-first column (Monday 0 .. Sunday 6) of the 1st of a month in a year
// of the given type.
constexpr int FirstColumnOf(int type, int month) {
  const bool leap = type >= 8;
  const int sundayFirst = (type - 1) % 7;
  int column = (sundayFirst + 6) % 7;
  for (int m = 1; m < month; ++m) column += MonthLength(m, leap);
  return column % 7;
}

constexpr std::array<USHORT, kYearCount> MakeYearTypeTable() {
  std::array<USHORT, kYearCount> table{};
  for (std::size_t i = 0; i < kYearCount; ++i) {
    table[i] = CalendarTypeOfYear(kFirstCalendarYear + static_cast<int>(i));
  }
  return table;
}

// Entry number m + 12 * (t - 1), counted from 1, sits at index m + 12 * (t - 1) - 1.
constexpr std::array<USHORT, 12 * kCalendarTypeCount> MakeMonthBlockTable() {
  std::array<USHORT, 12 * kCalendarTypeCount> table{};
  for (int type = 1; type <= kCalendarTypeCount; ++type) {
    for (int month = 1; month <= 12; ++month) {
      const int length = MonthLength(month, type >= 8);
      table[month + 12 * (type - 1) - 1] =
          static_cast<USHORT>(4 * FirstColumnOf(type, month) + (length - 28));
    }
  }
  return table;
}

inline constexpr std::size_t kGridBlocksSize =
    std::size_t{kBlockCount} * kGridRows * kGridRowLength;

constexpr std::array<char, kGridBlocksSize> MakeMonthGridBlocks() {
  std::array<char, kGridBlocksSize> grid{};
  for (int block = 0; block < kBlockCount; ++block) {
    const int column = block / 4;
    const int length = 28 + block % 4;
    for (int cell = 0; cell < 7 * kGridRows; ++cell) {
      const int day = cell - column + 1;
      char* at = grid.data() + (6 * block + cell / 7) * kGridRowLength + 3 * (cell % 7);
      const bool shown = day >= 1 && day <= length;
      at[0] = ' ';
      at[1] = shown && day >= 10 ? static_cast<char>('0' + day / 10) : ' ';
      at[2] = shown ? static_cast<char>('0' + day % 10) : ' ';
    }
  }
  return grid;
}

inline constexpr std::array<USHORT, kYearCount> YearTypeTable = MakeYearTypeTable();
inline constexpr std::array<USHORT, 12 * kCalendarTypeCount> MonthBlockTable =
    MakeMonthBlockTable();
inline constexpr std::array<char, kGridBlocksSize> MonthGridBlocks = MakeMonthGridBlocks();

inline constexpr char WeekHeader[] = " Mn Tu We Th Fr Sa Su";
static_assert(sizeof(WeekHeader) == kGridRowLength + 1);

// The type of a year. Years outside the table (a clock past 2050, a step past
// either end) get the same rule computed, so nothing reads outside the table.
constexpr USHORT YearTypeOf(int year) {
  if (year < kFirstCalendarYear || year > kLastCalendarYear) return CalendarTypeOfYear(year);
  return YearTypeTable[static_cast<std::size_t>(year - kFirstCalendarYear)];
}

// type 1..14, month 1..12.
constexpr USHORT MonthBlockOf(int type, int month) {
  return MonthBlockTable[static_cast<std::size_t>(month + 12 * (type - 1) - 1)];
}

// The 21 characters of one row (block 0..27, row 0..5), not terminated.
constexpr PCH MonthGridRow(int block, int row) {
  return MonthGridBlocks.data() + (6 * block + row) * kGridRowLength;
}
