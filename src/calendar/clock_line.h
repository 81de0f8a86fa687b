// Row 1 of the calendar: day, date and time in the country's format.
#pragma once

#include <cstddef>

#include "platform/dos.h"
#include "platform/os2def.h"

inline constexpr PCSZ DayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

inline constexpr PCSZ kClockDateFormat = "%s %d%s%02d%s%02d";
inline constexpr PCSZ kClock24HourFormat = "%02d%s%02d%s%02d";
inline constexpr PCSZ kClock12HourFormat = " %d%s%02d%s%02d%cm";

inline constexpr USHORT kClockRow = 1;
inline constexpr USHORT kClockDateColumn = 0;
inline constexpr USHORT kClockTimeColumn = 12;
inline constexpr std::size_t kClockBufferSize = 80;

// Each writes its text into out (kClockBufferSize characters) and returns
// its length.
int FormatClockDate(const COUNTRYINFO& country, const DATETIME& now, char* out);
int FormatClockTime(const COUNTRYINFO& country, const DATETIME& now, char* out);

// Writes the clock line on row 1 of the surface. Cells that the previous
// line covered and this one does not are set back to the fill character.
void DrawClockLine(HVPS hvps);
