// The next holiday and the shopping days left until Christmas, both for the
// system's current date.
#pragma once

#include <array>

#include "calendar/tables.h"
#include "platform/os2def.h"

inline constexpr int kHolidayKeyCount = 11;
inline constexpr int kHolidayNameCount = 10;
inline constexpr int kLaborDayKey = 6;
inline constexpr int kThanksgivingKey = 8;
inline constexpr int kBirthdayName = 9;

// Keys are MMDD strings, so string order is date order within a year. Keys
// 0 and 10 are bounds; key i (1..9) belongs to name i - 1. Keys 6 and 8 get
// their days from the year's type; name 9 is the birthday's.
struct HolidayTableRecord {
  CHAR keys[kHolidayKeyCount][5];
  CHAR names[kHolidayNameCount][18];
};

inline constexpr HolidayTableRecord HolidayTable = {
    {"0000", "0101", "0214", "0317", "0530", "0704", "0900", "1031", "1100", "1224", "9999"},
    {"New Year's Day", "Valentine's Day", "St. Patrick's Day", "Memorial Day", "4th of July",
     "Labor Day", "Halloween", "Thanksgiving", "Christmas", "Your Birthday"}};

// Day of the month of the first given weekday (Monday-first column 0..6) on
// or after the 1st, in a year of the given type.
constexpr int FirstWeekdayOf(int type, int month, int column) {
  return 1 + (column - MonthBlockOf(type, month) / 4 + 7) % 7;
}

// Entry t - 1: the day of September of the first Monday in a year of type t.
constexpr std::array<std::array<CHAR, 2>, kCalendarTypeCount> MakeLaborDayTable() {
  std::array<std::array<CHAR, 2>, kCalendarTypeCount> table{};
  for (int type = 1; type <= kCalendarTypeCount; ++type) {
    table[type - 1] = {static_cast<CHAR>('0' + FirstWeekdayOf(type, 9, 0)), '\0'};
  }
  return table;
}

// Entry t - 1: the day of November of the fourth Thursday in a year of type t.
constexpr std::array<std::array<CHAR, 3>, kCalendarTypeCount> MakeThanksgivingDayTable() {
  std::array<std::array<CHAR, 3>, kCalendarTypeCount> table{};
  for (int type = 1; type <= kCalendarTypeCount; ++type) {
    const int day = FirstWeekdayOf(type, 11, 3) + 21;
    table[type - 1] = {static_cast<CHAR>('0' + day / 10), static_cast<CHAR>('0' + day % 10), '\0'};
  }
  return table;
}

inline constexpr std::array<std::array<CHAR, 2>, kCalendarTypeCount> LaborDayTable =
    MakeLaborDayTable();
inline constexpr std::array<std::array<CHAR, 3>, kCalendarTypeCount> ThanksgivingDayTable =
    MakeThanksgivingDayTable();

// Index 0..9 of the name to show: the first holiday after today, or the
// birthday from the settings when it falls after today and before it.
int NextHolidayIndex();

// Days from today (counted) up to the next 25 December (not counted); on
// 25 December and later, up to the one of the following year. 1..366.
int ShoppingDaysUntilChristmas();
