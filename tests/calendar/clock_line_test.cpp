/*
 * Checks how a country's settings shape the clock line's date and time, first in the formatters
 * alone and then on a drawn row. The formatter tests pass a hand-built COUNTRYINFO and a fixed
 * moment and compare the returned text. The fixture tests fill a presentation space with dots, set
 * the test clock and country, call DrawClockLine and read whole rows back. The country record and
 * its loaded flag are globals that outlast a draw, so the fixture clears them before and after
 * each test.
 */
#include "calendar/clock_line.h"

#include <gtest/gtest.h>

#include "support/datetime.h"

#include <string>

#include "platform/vio.h"
#include "state/settings.h"
#include "support/platform_testing.h"

namespace {

// Zeroing the record first leaves a NUL in the second byte of both separators, so each is a
// terminated one-character string.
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

// The text's extent comes from the returned length, not from a terminator, so a wrong count fails
// the comparison even when the characters are right.
std::string Date(const COUNTRYINFO& info, const DATETIME& now) {
  char text[kClockBufferSize];
  const int length = FormatClockDate(info, now, text);
  return std::string(text, static_cast<std::size_t>(length));
}

// The 12-hour form starts with a blank that belongs to the text: " 2:05:09pm" has length 10.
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

// Format 0 puts the month first, 1 the day, and 2 the year; the out-of-range 7 also comes out year
// first. The leading date field drops its zero while the later two keep theirs, so 15 January 2005
// in format 2 is "5-01-15". The year is taken modulo 100, which makes 2100 "00". On the 12-hour
// clock hour 0 shows as 12am, 12 stays 12pm and 14 becomes 2pm.
TEST(ClockFormat, DatesAndTimesInTheCountrysForm) {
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
    if (c.date) {
      EXPECT_EQ(Date(c.country, c.now), c.date);
    }
    if (c.time) {
      EXPECT_EQ(Time(c.country, c.now), c.time);
    }
  }
}

TEST(ClockFormat, SeparatorWithoutItsNulIsOneCharacter) {
  COUNTRYINFO info = Country(1, '.', ':', true);
  // Overwriting the NUL leaves both separators unterminated. Code that copied them as strings
  // would put the X or Y, and whatever follows, into the text.
  info.szDateSeparator[1] = 'X';
  info.szTimeSeparator[1] = 'Y';
  EXPECT_EQ(Date(info, kMonday), "Mon 14.11.94");
  EXPECT_EQ(Time(info, kMonday), "14:05:09");
}

// Row 1 of a real surface, drawn through the platform.
class ClockLine : public ::testing::Test {
 protected:
  // Columns read back from each row. It must exceed the longest line of 23 characters, since the
  // expected strings pad with kWidth minus the line's length.
  static constexpr USHORT kWidth = 40;

  void SetUp() override {
    platform_testing::Reset();
    countryInfo = {};
    countryInfoLoaded = 0;
    // Saved before it is overwritten, because TearDown puts it back for the tests that follow.
    savedFill = calendarSettings.fillChar;
    calendarSettings.fillChar = '.';
    // 98 rows by 255 columns with one attribute byte per cell, which is why the fill cell below is
    // two bytes.
    VioCreatePS(&hvps, 98, 255, 0, 1, NULLHANDLE);
    const BYTE cell[2] = {'.', 0x1F};
    // A line count of 0xFFFF blanks the whole area with the given cell instead of scrolling it, so
    // each row starts as dots.
    VioScrollUp(0, 0, 0xFFFF, 0xFFFF, 0xFFFF, cell, hvps);
  }
  // A country left loaded here would be reused by the next draw in the same process, whatever
  // settings that test had set.
  void TearDown() override {
    VioDestroyPS(hvps);
    calendarSettings.fillChar = savedFill;
    countryInfo = {};
    countryInfoLoaded = 0;
    platform_testing::Reset();
  }

  std::string RowText(USHORT row) {
    char text[kWidth];
    // In and out: the characters wanted go in, and the number read comes back and sizes the
    // string.
    USHORT length = kWidth;
    VioReadCharStr(text, &length, row, 0, hvps);
    return std::string(text, length);
  }

  // DrawClockLine receives only the presentation space, so the moment has to be set on the test
  // clock before the call.
  void Draw(const DATETIME& now) {
    platform_testing::SetClock(now);
    DrawClockLine(hvps);
  }

  HVPS hvps = NULLHANDLE;
  CHAR savedFill = ' ';
};

TEST_F(ClockLine, DayMonthYearRunsIntoTheTwentyFourHourTime) {
  platform_testing::SetCountryInfo(Country(1, '.', ':', true));
  Draw(kMonday);
  // The date takes columns 0 to 11 and the time 12 to 19, 20 cells in all. The gap seen in the
  // 12-hour form is the time's own leading blank, which the 24-hour form lacks.
  EXPECT_EQ(RowText(1), "Mon 14.11.9414:05:09" + std::string(kWidth - 20, '.'));
  EXPECT_EQ(RowText(0), std::string(kWidth, '.'));
  EXPECT_EQ(RowText(2), std::string(kWidth, '.'));
}

TEST_F(ClockLine, CountryIsRequestedOncePerProcess) {
  platform_testing::SetCountryInfo(Country(0, '/', ':', false));
  // The counter is compared with its value here, so the test does not depend on where it started.
  const int before = platform_testing::CountryRequests();
  Draw(kMonday);
  platform_testing::SetCountryInfo(Country(1, '.', ':', true));
  Draw(kMonday);
  EXPECT_EQ(platform_testing::CountryRequests(), before + 1);
  EXPECT_EQ(countryInfoLoaded, 1);
  // The second settings were never read.
  EXPECT_EQ(RowText(1).substr(0, 22), "Mon 11/14/94 2:05:09pm");
}

TEST_F(ClockLine, ShorterLineLeavesNoStaleCharacter) {
  platform_testing::SetCountryInfo(Country(0, '/', ':', false));
  Draw(MakeDateTime(1999, 12, 31, 12, 59, 59));
  ASSERT_EQ(RowText(1), "Fri 12/31/99 12:59:59pm" + std::string(kWidth - 23, '.'));
  // Marks beyond both strings must survive the clearing of their tails.
  VioWrtCharStr("#", 1, 1, 24, hvps);
  VioWrtCharStr("#", 1, 1, 23, hvps);
  Draw(MakeDateTime(2000, 1, 1, 13, 0, 0));
  // The date shrinks from 12 characters to 11 and the time from 11 to 10, while the time still
  // starts at column 12. Columns 11 and 22 therefore go back to the fill character. The marks at
  // 23 and 24 show that clearing stops at the end of the previous time text.
  EXPECT_EQ(RowText(1), "Sat 1/01/00. 1:00:00pm.##" + std::string(kWidth - 25, '.'));
  EXPECT_EQ(RowText(0), std::string(kWidth, '.'));
  EXPECT_EQ(RowText(2), std::string(kWidth, '.'));
}

// Here both parts grow by one character, from 11 to 12 and from 10 to 11, so the new text covers
// the old and there is no tail to fill.
TEST_F(ClockLine, LongerLineOverwritesWithoutClearing) {
  platform_testing::SetCountryInfo(Country(0, '/', ':', false));
  Draw(MakeDateTime(2000, 1, 1, 1, 0, 0));
  Draw(MakeDateTime(2000, 10, 10, 10, 0, 0));
  EXPECT_EQ(RowText(1), "Tue 10/10/00 10:00:00am" + std::string(kWidth - 23, '.'));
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
  for (const auto& c : cases) {
    // The first draw keeps its country, so without this reset each later locale would still print
    // the en_US line.
    countryInfo = {};
    countryInfoLoaded = 0;
    const BYTE cell[2] = {'.', 0x1F};
    // Refilling the surface makes the row depend on this locale alone, not on the line drawn
    // before it.
    VioScrollUp(0, 0, 0xFFFF, 0xFFFF, 0xFFFF, cell, hvps);
    platform_testing::SetCountryLocale(c.locale);
    Draw(kMonday);
    const std::string line = c.line;
    EXPECT_EQ(RowText(1), line + std::string(kWidth - line.size(), '.')) << c.locale;
  }
}

}  // namespace
