#include "calendar/clock_line.h"

#include <cstdio>

#include "platform/vio.h"
#include "state/settings.h"

// The country settings, asked of the system once in the life of the
// process, by the first clock line drawn.
COUNTRYINFO countryInfo = {};
USHORT countryInfoLoaded = 0;

namespace {

// Current country and code page.
constexpr COUNTRYCODE kCurrentCountry = {0, 0};

// What the last line left on row 1, so that a shorter line can clear the
// rest of the longer one.
struct LastClockLine {
  HVPS hvps = NULLHANDLE;
  int dateLength = 0;
  int timeLength = 0;
};
LastClockLine lastLine;

// A separator is one character; taking only that one keeps a record that
// lacks its NUL from being read past its end.
struct Separator {
  char text[2];
};
Separator SeparatorOf(const CHAR (&field)[2]) {
  return {{field[0], '\0'}};
}

// The length written into a buffer of kClockBufferSize characters.
int WrittenLength(int length) {
  constexpr int kLongest = static_cast<int>(kClockBufferSize) - 1;
  return length < 0 ? 0 : (length > kLongest ? kLongest : length);
}

void WriteText(PCH text, int length, USHORT column, HVPS hvps) {
  if (length > 0) VioWrtCharStr(text, static_cast<USHORT>(length), kClockRow, column, hvps);
}

// Puts the fill character into the cells [from, to) of the clock row that
// start at column `origin`.
void ClearTail(USHORT origin, int from, int to, HVPS hvps) {
  if (to <= from) return;
  char fill[kClockBufferSize];
  for (int i = from; i < to; ++i) fill[i - from] = calendarSettings.fillChar;
  WriteText(fill, to - from, static_cast<USHORT>(origin + from), hvps);
}

}  // namespace

int FormatClockDate(const COUNTRYINFO& country, const DATETIME& now, char* out) {
  const int yy = now.year % 100;
  int first = yy;
  int second = now.month;
  int third = now.day;
  if (country.fsDateFmt == DATEFMT_MM_DD_YY) {
    first = now.month;
    second = now.day;
    third = yy;
  } else if (country.fsDateFmt == DATEFMT_DD_MM_YY) {
    first = now.day;
    second = now.month;
    third = yy;
  }
  const Separator separator = SeparatorOf(country.szDateSeparator);
  return WrittenLength(std::snprintf(out, kClockBufferSize, kClockDateFormat,
                                     DayNames[now.weekday % 7], first, separator.text, second,
                                     separator.text, third));
}

int FormatClockTime(const COUNTRYINFO& country, const DATETIME& now, char* out) {
  const Separator separator = SeparatorOf(country.szTimeSeparator);
  if (country.fsTimeFmt & 1) {
    return WrittenLength(std::snprintf(out, kClockBufferSize, kClock24HourFormat, now.hours,
                                       separator.text, now.minutes, separator.text, now.seconds));
  }
  const int hour = (now.hours + 11) % 12 + 1;
  const char half = now.hours < 12 ? 'a' : 'p';
  return WrittenLength(std::snprintf(out, kClockBufferSize, kClock12HourFormat, hour,
                                     separator.text, now.minutes, separator.text, now.seconds,
                                     half));
}

void DrawClockLine(HVPS hvps) {
  if (countryInfoLoaded == 0) {
    USHORT length = 0;
    DosGetCtryInfo(sizeof(countryInfo), &kCurrentCountry, &countryInfo, &length);
    countryInfoLoaded = 1;
  }
  DATETIME now = {};
  DosGetDateTime(&now);

  char text[kClockBufferSize];
  const int dateLength = FormatClockDate(countryInfo, now, text);
  WriteText(text, dateLength, kClockDateColumn, hvps);
  const int timeLength = FormatClockTime(countryInfo, now, text);
  WriteText(text, timeLength, kClockTimeColumn, hvps);

  if (lastLine.hvps == hvps) {
    // The date's cells end where the time begins.
    const int dateEnd =
        lastLine.dateLength < kClockTimeColumn ? lastLine.dateLength : kClockTimeColumn;
    ClearTail(kClockDateColumn, dateLength, dateEnd, hvps);
    ClearTail(kClockTimeColumn, timeLength, lastLine.timeLength, hvps);
  }
  lastLine = {hvps, dateLength, timeLength};
}
