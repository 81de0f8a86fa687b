// The settings record: 22 bytes, kept in the user profile field by field in
// the order of the record, 16-bit words little-endian whatever the host's
// byte order.
#pragma once

#include <array>
#include <cstddef>

#include "platform/os2def.h"

struct CalendarSettings {
  CHAR fillChar = ' ';
  UCHAR fillAttr = 0x1F;  // white on dark blue
  SHORT windowX = -1;     // -1: no saved position
  SHORT windowY = 0;
  SHORT windowCy = 257;
  SHORT windowCx = 200;
  SHORT cellHeight = 17;
  SHORT cellWidth = 8;
  CHAR birthMonth[3] = {'0', '0', '\0'};  // "00": none
  CHAR birthDay[3] = {'0', '0', '\0'};
  USHORT includeHidden = 0;
};

inline constexpr std::size_t kSettingsSize = 22;
using SettingsImage = std::array<BYTE, kSettingsSize>;

static_assert(offsetof(CalendarSettings, fillChar) == 0);
static_assert(offsetof(CalendarSettings, fillAttr) == 1);
static_assert(offsetof(CalendarSettings, windowX) == 2);
static_assert(offsetof(CalendarSettings, windowY) == 4);
static_assert(offsetof(CalendarSettings, windowCy) == 6);
static_assert(offsetof(CalendarSettings, windowCx) == 8);
static_assert(offsetof(CalendarSettings, cellHeight) == 10);
static_assert(offsetof(CalendarSettings, cellWidth) == 12);
static_assert(offsetof(CalendarSettings, birthMonth) == 14);
static_assert(offsetof(CalendarSettings, birthDay) == 17);
static_assert(offsetof(CalendarSettings, includeHidden) == 20);
static_assert(sizeof(CalendarSettings) == kSettingsSize);

// The stored image of a record and back, independent of the host's byte order.
SettingsImage EncodeSettings(const CalendarSettings& settings);
CalendarSettings DecodeSettings(const SettingsImage& image);

extern CalendarSettings calendarSettings;

inline constexpr PCSZ kProfileApp = "Dayloom";
inline constexpr PCSZ kProfileKey = "Profile type 1";

void LoadSettings();
void SaveSettings(HWND hwndFrame);

// Sets the surface's cell to the size the record holds; the calendar window
// and the Configure command both apply it.
void ApplyCellSize(HVPS hvps);
