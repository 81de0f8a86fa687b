/*
 * Checks which holiday comes next, the tables of movable days and the count of days until
 * Christmas. Most tests put a date on the clock, and a birthday in the settings where it matters,
 * then call the function, which takes no arguments and reads both from there. Expected values come
 * from tables of cases or, where whole ranges are covered, from the calendar of std::chrono. The
 * fixture clears the clock and the birthday around each test, as both are shared by the whole
 * process.
 */
#include "calendar/holidays.h"

#include <gtest/gtest.h>

#include "support/datetime.h"

#include <chrono>
#include <cstring>

#include "state/settings.h"
#include "support/platform_testing.h"

namespace {

namespace chr = std::chrono;

class Holidays : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_testing::Reset();
    SetBirthday("00", "00");
  }
  void TearDown() override {
    SetBirthday("00", "00");
    platform_testing::Reset();
  }
  // Copies two digits and the NUL into fields of three characters, so both arguments must be
  // exactly two characters long.
  static void SetBirthday(const char* month, const char* day) {
    std::memcpy(calendarSettings.birthMonth, month, 3);
    std::memcpy(calendarSettings.birthDay, day, 3);
  }
};

struct HolidayCase {
  int year, month, day;
  int index;
};

TEST_F(Holidays, NextHolidayAfterToday) {
  // A holiday stops being the next one on its own day: 13 February gives 1 and 14 February already
  // 2. Labor Day, index 5, falls on 1 September in 2025 but on 2 September in 2024, so 1 September
  // gives 6 in one year and 5 in the other.
  const HolidayCase cases[] = {
      {2025, 1, 1, 1},
      {2025, 2, 13, 1},
      {2025, 2, 14, 2},
      {2025, 5, 29, 3},
      {2025, 8, 31, 5},
      {2025, 9, 1, 6},
      {2025, 11, 26, 7},
      {2025, 11, 27, 8},
      {2019, 11, 27, 7},
      {2025, 12, 23, 8},
      {2025, 12, 24, 0},
      {2025, 12, 25, 0},
      {2025, 12, 31, 0},
      {2025, 5, 30, 4},
      {2025, 10, 31, 7},
      {2024, 11, 28, 8},
      {2024, 11, 27, 7},
      {2024, 9, 1, 5},
      {2024, 9, 2, 6},
      // Past the table the movable days still follow the year: 2051 is type 1.
      {2051, 9, 3, 5},
      {2051, 9, 4, 6},
      {2051, 11, 22, 7},
      {2051, 11, 23, 8},
      {1799, 11, 27, 7},
      {1799, 11, 28, 8},
  };
  for (const auto& c : cases) {
    platform_testing::SetClock(MakeDateTime(c.year, c.month, c.day));
    const int index = NextHolidayIndex();
    EXPECT_EQ(index, c.index) << c.year << "-" << c.month << "-" << c.day << ": "
                              << HolidayTable.names[index];
  }
}

struct BirthdayCase {
  const char* month;
  const char* day;
  int todayMonth, todayDay;
  int index;
};

TEST_F(Holidays, BirthdayCompetesWithTheNextHoliday) {
  // Index 9 is the birthday. One on 15 June wins over 4 July until the 14th and gives way on the
  // day itself. On the same date as a holiday, as on 4 July, the holiday is named. A month of "00"
  // means no birthday, whatever the day says.
  const BirthdayCase cases[] = {
      {"06", "15", 6, 1, 9},   {"06", "15", 6, 15, 4},  {"07", "04", 7, 1, 4},
      {"12", "28", 12, 26, 0}, {"06", "15", 6, 14, 9},  {"06", "15", 7, 5, 5},
      {"00", "00", 1, 1, 1},   {"00", "15", 6, 1, 4},   {"01", "01", 12, 31, 0},
      {"12", "24", 12, 23, 8}, {"12", "23", 12, 22, 9},
  };
  for (const auto& c : cases) {
    SetBirthday(c.month, c.day);
    platform_testing::SetClock(MakeDateTime(2025, c.todayMonth, c.todayDay));
    EXPECT_EQ(NextHolidayIndex(), c.index)
        << c.month << c.day << " on " << c.todayMonth << "-" << c.todayDay;
  }
}

TEST_F(Holidays, NoBirthdayNeverWins) {
  for (int month = 1; month <= 12; ++month) {
    // Stopping at 28 keeps every date valid in all twelve months.
    for (int day = 1; day <= 28; ++day) {
      platform_testing::SetClock(MakeDateTime(2025, month, day));
      EXPECT_NE(NextHolidayIndex(), kBirthdayName) << month << "-" << day;
    }
  }
}

TEST_F(Holidays, NamesOfTheTable) {
  EXPECT_STREQ(HolidayTable.names[0], "New Year's Day");
  EXPECT_STREQ(HolidayTable.names[2], "St. Patrick's Day");
  EXPECT_STREQ(HolidayTable.names[8], "Christmas");
  EXPECT_STREQ(HolidayTable.names[9], "Your Birthday");
  EXPECT_STREQ(HolidayTable.keys[9], "1224");
}

// Checks the movable days of every table year against the civil calendar.
TEST(MovableHolidays, LaborDayAndThanksgivingForEveryYear) {
  for (int year = kFirstCalendarYear; year <= kLastCalendarYear; ++year) {
    const chr::year y{year};
    const chr::year_month_day labor{chr::Monday[1] / chr::September / y};
    const chr::year_month_day thanks{chr::Thursday[4] / chr::November / y};
    // The year type counts from 1 and the tables from 0, hence type - 1. The first Monday falls on
    // the 1st to the 7th, so Labor Day is one digit; the fourth Thursday falls on the 22nd to the
    // 28th, so Thanksgiving is two, and "27" is read as 2 * 10 + 7.
    const int type = YearTypeOf(year);
    EXPECT_EQ(LaborDayTable[type - 1][0] - '0', static_cast<int>(unsigned{labor.day()})) << year;
    EXPECT_EQ(LaborDayTable[type - 1][1], '\0');
    const int thanksgiving =
        (ThanksgivingDayTable[type - 1][0] - '0') * 10 + ThanksgivingDayTable[type - 1][1] - '0';
    EXPECT_EQ(thanksgiving, static_cast<int>(unsigned{thanks.day()})) << year;
    EXPECT_EQ(ThanksgivingDayTable[type - 1][2], '\0');
  }
}

struct ShoppingCase {
  int year, month, day;
  int count;
};

TEST_F(Holidays, ShoppingDaysUntilChristmas) {
  // Today is left out and Christmas counted, so 24 December gives 1. From 25 December the count
  // runs to the next year's Christmas: 365 days, or 366 from 2027, because 29 February 2028 lies
  // between. 1 January gives 358, and 359 in a leap year such as 2000, but not in 1900.
  const ShoppingCase cases[] = {
      {2025, 12, 24, 1},
      {2025, 12, 1, 24},
      {2025, 11, 30, 25},
      {2025, 1, 1, 358},
      {2024, 1, 1, 359},
      {2024, 2, 29, 300},
      {2024, 3, 1, 299},
      {1900, 1, 1, 358},
      {2000, 1, 1, 359},
      {2025, 12, 25, 365},
      {2025, 12, 31, 359},
      {2026, 1, 1, 358},
      {2027, 12, 25, 366},
      // The year after 2099 has no 29 February.
      {2099, 12, 25, 365},
  };
  for (const auto& c : cases) {
    platform_testing::SetClock(MakeDateTime(c.year, c.month, c.day));
    EXPECT_EQ(ShoppingDaysUntilChristmas(), c.count) << c.year << "-" << c.month << "-" << c.day;
  }
}

// Every day of some years around century ends, against the civil calendar.
TEST_F(Holidays, ShoppingDaysMatchTheCivilCalendarEveryDay) {
  // 1900 and 2100 have no 29 February and 2000 has one. 1999, 2023 and 2027 come just before leap
  // years, so their last days count across a 29 February.
  for (int year : {1899, 1900, 1999, 2000, 2023, 2024, 2027, 2099, 2100}) {
    for (chr::sys_days d{chr::year{year} / 1 / 1}; d < chr::sys_days{chr::year{year + 1} / 1 / 1};
         d += chr::days{1}) {
      const chr::year_month_day date{d};
      chr::year target = date.year();
      // Christmas itself already belongs to the next year's count.
      if (date >= target / chr::December / 25) ++target;
      const int expected = static_cast<int>((chr::sys_days{target / 12 / 25} - d).count());
      platform_testing::SetClock(MakeDateTime(year, static_cast<int>(unsigned{date.month()}),
                                              static_cast<int>(unsigned{date.day()})));
      // ASSERT stops at the first wrong day, as one mistake would otherwise be reported for
      // hundreds of days.
      ASSERT_EQ(ShoppingDaysUntilChristmas(), expected)
          << year << "-" << unsigned{date.month()} << "-" << unsigned{date.day()};
    }
  }
}

}  // namespace
