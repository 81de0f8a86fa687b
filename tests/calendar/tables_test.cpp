/*
 * Checks the month grid tables against the calendar of std::chrono, so the expected values do not
 * come from the tables themselves. A year gives a type, the type and a month give a block, and a
 * block gives six rows of 21 characters; the tests follow that path and compare each step. Row
 * reads one row of the tables and ChronoRows builds the same six rows independently. The remaining
 * tests pin single known months, the memory layout of the grid and the name strings.
 */
#include "calendar/tables.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

namespace chr = std::chrono;

// The length 21 is passed explicitly because the rows have no terminator; a plain char pointer
// conversion would run on into the following rows.
std::string Row(int block, int row) {
  return std::string(MonthGridRow(block, row), 21);
}

// The six rows of a month, built from the standard library's calendar.
std::array<std::string, 6> ChronoRows(int year, unsigned month) {
  const chr::year_month ym{chr::year{year}, chr::month{month}};
  // iso_encoding counts Monday as 1 and Sunday as 7, so subtracting 1 gives the grid column, with
  // Monday at 0.
  const int column = static_cast<int>(chr::weekday{chr::sys_days{ym / 1}}.iso_encoding()) - 1;
  const int length = static_cast<int>(unsigned{(ym / chr::last).day()});
  std::array<std::string, 6> rows;
  for (int cell = 0; cell < 42; ++cell) {
    // With the 1st on a Wednesday, column is 2: cells 0 and 1 give days -1 and 0 and stay blank,
    // and cell 2 gives day 1.
    const int day = cell - column + 1;
    char text[16];
    if (day >= 1 && day <= length) {
      std::snprintf(text, sizeof(text), "%3d", day);
    } else {
      std::snprintf(text, sizeof(text), "   ");
    }
    rows[cell / 7] += text;
  }
  return rows;
}

TEST(CalendarTables, EveryMonthFrom1800To2050MatchesTheCivilCalendar) {
  for (int year = kFirstCalendarYear; year <= kLastCalendarYear; ++year) {
    const chr::year y{year};
    const int type = YearTypeOf(year);
    const int newYear =
        static_cast<int>(chr::weekday{chr::sys_days{y / chr::January / 1}}.c_encoding());
    // c_encoding counts Sunday as 0, so types 1 to 7 are common years starting Sunday to Saturday
    // and 8 to 14 the leap years. 2024 began on a Monday: 1 + 1 + 7 = 9.
    ASSERT_EQ(type, newYear + 1 + (y.is_leap() ? 7 : 0)) << year;
    for (unsigned month = 1; month <= 12; ++month) {
      const int block = MonthBlockOf(type, static_cast<int>(month));
      ASSERT_GE(block, 0);
      ASSERT_LT(block, kBlockCount);
      const chr::year_month ym{y, chr::month{month}};
      const unsigned column = chr::weekday{chr::sys_days{ym / 1}}.iso_encoding() - 1;
      const unsigned length = unsigned{(ym / chr::last).day()};
      // A block number is column * 4 + (length - 28). March 2026 starts on a Sunday and has 31
      // days: 6 * 4 + 3 = 27.
      EXPECT_EQ(static_cast<unsigned>(block / 4), column) << year << "-" << month;
      EXPECT_EQ(static_cast<unsigned>(28 + block % 4), length) << year << "-" << month;
      const auto rows = ChronoRows(year, month);
      for (int r = 0; r < kGridRows; ++r) {
        ASSERT_EQ(Row(block, r), rows[r]) << year << "-" << month << " row " << r;
      }
    }
  }
}

TEST(CalendarTables, YearsOutsideTheTableFollowTheSameRule) {
  for (int year : {1, 1583, 1700, 1799, 2051, 2100, 2400, 9999, 32767}) {
    const chr::year y{year};
    const int newYear =
        static_cast<int>(chr::weekday{chr::sys_days{y / chr::January / 1}}.c_encoding());
    EXPECT_EQ(YearTypeOf(year), newYear + 1 + (y.is_leap() ? 7 : 0)) << year;
  }
}

struct MonthCase {
  int year;
  int month;
  int type;
  int block;
};

TEST(CalendarTables, KnownMonthsUseTheirBlocks) {
  const MonthCase cases[] = {
      {1800, 1, 4, 11},  {2050, 12, 7, 15}, {1900, 2, 2, 12}, {2000, 2, 14, 5}, {2010, 2, 6, 0},
      {2026, 3, 5, 27},  {2025, 2, 4, 20},  {2025, 3, 4, 23}, {2024, 2, 9, 13}, {2024, 9, 9, 26},
      {2025, 11, 4, 22}, {2026, 11, 5, 26}, {2027, 11, 6, 2}, {2022, 11, 7, 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(YearTypeOf(c.year), c.type) << c.year;
    EXPECT_EQ(MonthBlockOf(c.type, c.month), c.block) << c.year << "-" << c.month;
  }
}

TEST(CalendarTables, BlocksHoldEachDayOnceAndEndOnTheirLength) {
  for (int block = 0; block < kBlockCount; ++block) {
    std::set<int> days;
    int cells = 0;
    for (int r = 0; r < kGridRows; ++r) {
      const std::string row = Row(block, r);
      for (int cell = 0; cell < 7; ++cell) {
        const std::string text = row.substr(3 * cell, 3);
        if (text == "   ") continue;
        ++cells;
        days.insert(std::stoi(text));
      }
    }
    const int length = 28 + block % 4;
    EXPECT_EQ(cells, length) << block;
    // The set drops repeated days, so equal cell and set counts mean no day occurs twice. This
    // must hold before begin and rbegin are read, since an empty set has neither.
    ASSERT_EQ(static_cast<int>(days.size()), length) << block;
    EXPECT_EQ(*days.begin(), 1) << block;
    EXPECT_EQ(*days.rbegin(), length) << block;
  }
}

TEST(CalendarTables, RowsAreContiguousWithoutTerminators) {
  // 28 blocks of 6 rows of 21 characters make 3528, which leaves no room for terminators.
  EXPECT_EQ(MonthGridBlocks.size(), 3528u);
  EXPECT_EQ(MonthGridRow(0, 1), MonthGridRow(0, 0) + 21);
  EXPECT_EQ(MonthGridRow(1, 0), MonthGridRow(0, 5) + 21);
  EXPECT_EQ(MonthGridRow(27, 5) + 21, MonthGridBlocks.data() + MonthGridBlocks.size());
  for (char c : MonthGridBlocks) EXPECT_NE(c, '\0');
  EXPECT_EQ(Row(0, 0), "  1  2  3  4  5  6  7");
  EXPECT_EQ(Row(0, 4), std::string(21, ' '));
  EXPECT_EQ(Row(3, 4), " 29 30 31            ");
  EXPECT_EQ(Row(27, 0), "                    1");
  EXPECT_EQ(Row(27, 5), " 30 31               ");
}

TEST(CalendarTables, NamesAndHeader) {
  const char* expected[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
  for (int m = 0; m < 12; ++m) {
    EXPECT_STREQ(MonthNames[m], expected[m]);
    // The rest of each name's ten characters must be zero; "September" leaves one such byte, "May"
    // seven.
    for (std::size_t i = std::strlen(expected[m]); i < 10; ++i) EXPECT_EQ(MonthNames[m][i], '\0');
  }
  EXPECT_STREQ(WeekHeader, " Mn Tu We Th Fr Sa Su");
}

}  // namespace
