/*
 * Picks the holiday name to show and counts the shopping days to Christmas, each from its own
 * reading of the system clock. The movable holidays come from tables indexed by year type, which
 * are checked here at compile time.
 */
#include "calendar/holidays.h"

#include <cstdio>
#include <cstring>

#include "platform/dos.h"
#include "state/settings.h"

namespace {

constexpr bool DaysAre(const std::array<int, kCalendarTypeCount>& expected, bool thanksgiving) {
  for (int i = 0; i < kCalendarTypeCount; ++i) {
    const int day =
        thanksgiving ? (ThanksgivingDayTable[i][0] - '0') * 10 + (ThanksgivingDayTable[i][1] - '0')
                     : LaborDayTable[i][0] - '0';
    if (day != expected[i]) return false;
  }
  return true;
}

static_assert(DaysAre({4, 3, 2, 1, 7, 6, 5, 3, 2, 1, 7, 6, 5, 4}, false));
static_assert(DaysAre({23, 22, 28, 27, 26, 25, 24, 22, 28, 27, 26, 25, 24, 23}, true));

}  // namespace

int NextHolidayIndex() {
  CHAR keys[kHolidayKeyCount][5];
  // The shared table is constant, so this year's movable days are patched into a copy: "0900"
  // becomes "0904" in a type 1 year.
  std::memcpy(keys, HolidayTable.keys, sizeof(keys));

  DATETIME now = {};
  DosGetDateTime(&now);
  const int type = YearTypeOf(now.year);
  keys[kThanksgivingKey][2] = ThanksgivingDayTable[type - 1][0];
  keys[kThanksgivingKey][3] = ThanksgivingDayTable[type - 1][1];
  keys[kLaborDayKey][3] = LaborDayTable[type - 1][0];

  const CHAR birthday[5] = {calendarSettings.birthMonth[0], calendarSettings.birthMonth[1],
                            calendarSettings.birthDay[0], calendarSettings.birthDay[1], '\0'};
  char today[16];
  std::snprintf(today, sizeof(today), "%02d%02d", now.month, now.day);

  // Key 0 sorts before every date and key 10 after, so the walk ends by 10.
  int i = 0;
  while (i < kHolidayKeyCount - 1 && std::strcmp(keys[i], today) <= 0) ++i;
  if (i == kHolidayKeyCount - 1) i = 1;  // after the Christmas key: New Year's Day

  // Both bounds are strict: a birthday on the holiday itself yields to the holiday, and one with
  // month "00" never shows.
  if (std::strcmp(birthday, keys[i]) < 0 && std::strcmp(birthday, today) > 0) {
    return kBirthdayName;
  }
  // On 4 July key 5 equals today and is passed, so i is 6 and name 5, Labor Day, results.
  return i - 1;
}

int ShoppingDaysUntilChristmas() {
  DATETIME now = {};
  DosGetDateTime(&now);
  const int day = now.day;
  const int month = now.month;

  if (month == 12) {
    if (day < 25) return 25 - day;
    // The following year's 29 February, by the Gregorian rule (2100 has none).
    return 32 - day + 358 + (IsLeapYear(now.year + 1) ? 1 : 0);
  }
  // Today counts, hence the + 1: 30 November gives 1 + 24 = 25.
  int count = MonthLength(month, false) - day + 1;
  for (int m = month + 1; m <= 11; ++m) count += MonthLength(m, false);
  count += 24;
  // Months were summed as common; 29 February gives 0 for its own month until this adds the day.
  if (month <= 2 && IsLeapYear(now.year)) ++count;
  return count;
}
