/*
 * Checks the text of the clock line in two stages. The ClockFormat tests call the date and time
 * formatters directly with country records built here, and need no surface. The ClockLine tests
 * set the country and the clock, draw on a surface and read the cells back. Their drawing and
 * checking both happen in a child process, and only its exit code and error output reach the
 * parent.
 */
#include "calendar/clock_line.h"

#include <gtest/gtest.h>

#include "support/datetime.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/vio.h"
#include "state/settings.h"
#include "support/platform_testing.h"

namespace {

// The record starts zeroed, so each separator set here is followed by its NUL. fsTimeFmt 1 asks
// for the 24-hour clock, 0 for am and pm.
COUNTRYINFO Country(USHORT dateFormat, char dateSeparator, char timeSeparator, bool hours24) {
  COUNTRYINFO info = {};
  info.fsDateFmt = dateFormat;
  info.szDateSeparator[0] = dateSeparator;
  info.szTimeSeparator[0] = timeSeparator;
  info.fsTimeFmt = hours24 ? 1 : 0;
  return info;
}

// Monday 14 November 1994, 14:05:09.
const DATETIME kMonday = MakeDateTime(1994, 11, 14, 14, 5, 9);

// The string is built from the length the formatter returns, so a wrong length shows up as a wrong
// text.
std::string Date(const COUNTRYINFO& info, const DATETIME& now) {
  char text[kClockBufferSize];
  const int length = FormatClockDate(info, now, text);
  return std::string(text, static_cast<std::size_t>(length));
}

std::string Time(const COUNTRYINFO& info, const DATETIME& now) {
  char text[kClockBufferSize];
  const int length = FormatClockTime(info, now, text);
  return std::string(text, static_cast<std::size_t>(length));
}

struct FormatCase {
  COUNTRYINFO country;
  DATETIME now;
  const char* date;  // nullptr: not checked
  const char* time;
};

TEST(ClockFormat, DatesAndTimesInTheCountrysForm) {
  // Format 0 puts the month first, 1 the day, 2 the year, and 7 reads like 2. The first field
  // loses its leading zero and the later ones keep theirs: 2005 in format 2 gives "5-01-15". A
  // 12-hour time starts with a space and shows hour 0 as 12am and hour 12 as 12pm; a 24-hour time
  // has no space and pads the hour to two digits.
  const FormatCase cases[] = {
      {Country(0, '/', ':', false), kMonday, "Mon 11/14/94", " 2:05:09pm"},
      {Country(1, '.', ':', true), kMonday, "Mon 14.11.94", "14:05:09"},
      {Country(2, '-', ':', true), kMonday, "Mon 94-11-14", nullptr},
      {Country(2, '-', ':', true), MakeDateTime(2005, 1, 15, 0, 0, 0), "Sat 5-01-15", nullptr},
      {Country(0, '/', ':', false), MakeDateTime(2000, 1, 1, 0, 0, 0), "Sat 1/01/00", nullptr},
      {Country(0, '/', ':', false), MakeDateTime(1994, 11, 14, 0, 30, 0), nullptr, " 12:30:00am"},
      {Country(0, '/', ':', false), MakeDateTime(1994, 11, 14, 12, 0, 0), nullptr, " 12:00:00pm"},
      {Country(0, '/', ':', false), MakeDateTime(1994, 11, 14, 23, 59, 59), nullptr, " 11:59:59pm"},
      {Country(0, '/', ':', false), MakeDateTime(1994, 11, 14, 1, 0, 0), nullptr, " 1:00:00am"},
      {Country(0, '/', ':', true), MakeDateTime(1994, 11, 14, 0, 0, 0), nullptr, "00:00:00"},
      {Country(7, '.', '.', true), MakeDateTime(2031, 3, 9, 9, 8, 7), "Sun 31.03.09", "09.08.07"},
      {Country(1, '/', ':', false), MakeDateTime(2100, 12, 31, 11, 59, 59), "Fri 31/12/00",
       " 11:59:59am"},
      // A failed request leaves the record zero: month first, no separators,
      // the 12-hour clock.
      {COUNTRYINFO{}, kMonday, "Mon 111494", " 20509pm"},
  };
  for (const auto& c : cases) {
    // The null test also keeps a std::string from being compared with a null pointer, which is
    // undefined.
    if (c.date) {
      EXPECT_EQ(Date(c.country, c.now), c.date);
    }
    if (c.time) {
      EXPECT_EQ(Time(c.country, c.now), c.time);
    }
  }
}

// The second character of each separator is overwritten, so a formatter that read it as a string
// would run on into the X or Y.
TEST(ClockFormat, SeparatorWithoutItsNulIsOneCharacter) {
  COUNTRYINFO info = Country(1, '.', ':', true);
  info.szDateSeparator[1] = 'X';
  info.szTimeSeparator[1] = 'Y';
  EXPECT_EQ(Date(info, kMonday), "Mon 14.11.94");
  EXPECT_EQ(Time(info, kMonday), "14:05:09");
}

// Row 1 of a real surface, drawn through the platform. The country settings
// are asked for once in the life of a process, by its first clock line, so
// each test draws in a process of its own.
class ClockLine : public ::testing::Test {
 protected:
  // The columns read back and compared. The surface is wider, and the expected rows are padded
  // with dots to this width.
  static constexpr USHORT kWidth = 40;

  // The threadsafe style starts the test program again for each death test and runs it up to that
  // statement, so the child inherits no memory from the parent, as a plain fork would.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  // Runs `draw` in a fresh process, on a surface of fill characters, and
  // passes when `check` then finds nothing wrong (an empty text); else the
  // test fails with what it found.
  void InFreshProcess(const std::function<void()>& draw,
                      const std::function<std::string()>& check) {
    EXPECT_EXIT(DrawAndExit(draw, check), ::testing::ExitedWithCode(0), "");
  }

  // EXPECT_EXIT needs the process to end, so every path leaves through std::exit. The check has to
  // run here as well: whatever `draw` stores in captured variables is lost to the parent.
  [[noreturn]] void DrawAndExit(const std::function<void()>& draw,
                                const std::function<std::string()>& check) {
    platform_testing::Reset();
    // The fill is a dot and not a blank, so a cell the clock line cleared or never touched can be
    // told from a space it wrote.
    calendarSettings.fillChar = '.';
    // A surface of 98 rows and 255 columns with one attribute byte to a cell.
    VioCreatePS(&hvps, 98, 255, 0, 1, NULLHANDLE);
    const BYTE cell[2] = {'.', 0x1F};
    // Scrolling the whole surface by 0xFFFF lines fills every cell with `cell`.
    VioScrollUp(0, 0, 0xFFFF, 0xFFFF, 0xFFFF, cell, hvps);
    draw();
    const std::string wrong = check();
    // A failed EXPECT_EXIT prints the child's error output, which is how the found text reaches
    // the test's report.
    std::fputs(wrong.c_str(), stderr);
    std::fflush(stderr);
    std::exit(wrong.empty() ? 0 : 1);
  }

  // Empty when row `row` reads `expected`.
  std::string Row(USHORT row, const std::string& expected) {
    char text[kWidth];
    USHORT length = kWidth;
    VioReadCharStr(text, &length, row, 0, hvps);
    const std::string actual(text, length);
    if (actual == expected) return {};
    return "row " + std::to_string(row) + ": \"" + actual + "\", not \"" + expected + "\"\n";
  }

  void Draw(const DATETIME& now) {
    platform_testing::SetClock(now);
    DrawClockLine(hvps);
  }

  static std::string Dots(std::size_t n) { return std::string(n, '.'); }

  HVPS hvps = NULLHANDLE;
};

TEST_F(ClockLine, DayMonthYearRunsIntoTheTwentyFourHourTime) {
  InFreshProcess(
      [&] {
        platform_testing::SetCountryInfo(Country(1, '.', ':', true));
        Draw(kMonday);
      },
      [&] {
        // The date takes 12 columns and the time 8, with no space between, so 20 dots follow. The
        // Row results are joined, and the sum is empty only when all three rows are right; rows 0
        // and 2 show that nothing was written outside row 1.
        return Row(1, "Mon 14.11.9414:05:09" + Dots(kWidth - 20)) + Row(0, Dots(kWidth)) +
               Row(2, Dots(kWidth));
      });
}

TEST_F(ClockLine, CountryIsRequestedOncePerProcess) {
  int requests = 0;
  InFreshProcess(
      [&] {
        platform_testing::SetCountryInfo(Country(0, '/', ':', false));
        // Only the difference counts, so requests made before the first draw do not matter.
        const int before = platform_testing::CountryRequests();
        Draw(kMonday);
        platform_testing::SetCountryInfo(Country(1, '.', ':', true));
        Draw(kMonday);
        requests = platform_testing::CountryRequests() - before;
      },
      [&] {
        // The second settings were never read.
        const std::string asked =
            requests == 1 ? "" : "asked " + std::to_string(requests) + " times\n";
        return asked + Row(1, "Mon 11/14/94 2:05:09pm" + Dots(kWidth - 22));
      });
}

TEST_F(ClockLine, ShorterLineLeavesNoStaleCharacter) {
  InFreshProcess(
      [&] {
        platform_testing::SetCountryInfo(Country(0, '/', ':', false));
        Draw(MakeDateTime(1999, 12, 31, 12, 59, 59));
        // Marks beyond both strings must survive the clearing of their tails.
        VioWrtCharStr("#", 1, 1, 24, hvps);
        VioWrtCharStr("#", 1, 1, 23, hvps);
        Draw(MakeDateTime(2000, 1, 1, 13, 0, 0));
      },
      [&] {
        // The first line fills columns 0 to 22 and the marks stand in 23 and 24. The new date is
        // one shorter and leaves column 11 to be cleared; the new time starts at column 12, is one
        // shorter too, and leaves column 22. Clearing one cell more would wipe out the mark in 23.
        return Row(1, "Sat 1/01/00. 1:00:00pm.##" + Dots(kWidth - 25)) + Row(0, Dots(kWidth)) +
               Row(2, Dots(kWidth));
      });
}

TEST_F(ClockLine, LongerLineOverwritesWithoutClearing) {
  InFreshProcess(
      [&] {
        platform_testing::SetCountryInfo(Country(0, '/', ':', false));
        Draw(MakeDateTime(2000, 1, 1, 1, 0, 0));
        Draw(MakeDateTime(2000, 10, 10, 10, 0, 0));
      },
      [&] { return Row(1, "Tue 10/10/00 10:00:00am" + Dots(kWidth - 23)); });
}

struct LocaleCase {
  const char* locale;
  const char* line;
};

TEST_F(ClockLine, CountrySettingsFromTheSystemLocale) {
  const LocaleCase cases[] = {
      {"en_US", "Mon 11/14/94 2:05:09pm"},
      {"de_DE", "Mon 14.11.9414:05:09"},
      {"sv_SE", "Mon 94-11-1414:05:09"},
      {"en_GB", "Mon 14/11/9414:05:09"},
  };
  // Every locale gets a child of its own, since a process would keep the settings of the first one
  // drawn.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    InFreshProcess(
        [&] {
          platform_testing::SetCountryLocale(c.locale);
          Draw(kMonday);
        },
        [&] {
          const std::string line = c.line;
          return Row(1, line + Dots(kWidth - line.size()));
        });
  }
}

}  // namespace
