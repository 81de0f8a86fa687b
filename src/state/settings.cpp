/*
 * Holds the settings record and the process-wide state, and carries the record to and from the
 * user profile as a 22-byte image. LoadSettings has to run before the calendar window is sized
 * from the record; SaveSettings writes only when saving was asked for. EncodeSettings and
 * DecodeSettings must agree on every offset, or stored entries are misread.
 */
#include "state/settings.h"

#include "platform/prf.h"
#include "platform/vio.h"
#include "platform/win.h"
#include "state/app_state.h"

CalendarSettings calendarSettings;
ApplicationState AppState;

namespace {

// Low byte first: a windowX of -1 arrives as 0xFFFF and is stored as FF FF, and the cast to SHORT
// in DecodeSettings makes it -1 again.
void PutWord(SettingsImage& image, std::size_t offset, USHORT value) {
  image[offset] = static_cast<BYTE>(value & 0xFF);
  image[offset + 1] = static_cast<BYTE>(value >> 8);
}

USHORT GetWord(const SettingsImage& image, std::size_t offset) {
  return static_cast<USHORT>(image[offset] | (image[offset + 1] << 8));
}

}  // namespace

SettingsImage EncodeSettings(const CalendarSettings& s) {
  SettingsImage image{};
  image[0] = static_cast<BYTE>(s.fillChar);
  image[1] = s.fillAttr;
  PutWord(image, 2, static_cast<USHORT>(s.windowX));
  PutWord(image, 4, static_cast<USHORT>(s.windowY));
  // The height comes before the width, here and in the cell size.
  PutWord(image, 6, static_cast<USHORT>(s.windowCy));
  PutWord(image, 8, static_cast<USHORT>(s.windowCx));
  PutWord(image, 10, static_cast<USHORT>(s.cellHeight));
  PutWord(image, 12, static_cast<USHORT>(s.cellWidth));
  // Three bytes each, terminator included: the month fills 14 to 16, the day 17 to 19.
  for (std::size_t i = 0; i < 3; ++i) {
    image[14 + i] = static_cast<BYTE>(s.birthMonth[i]);
    image[17 + i] = static_cast<BYTE>(s.birthDay[i]);
  }
  PutWord(image, 20, s.includeHidden);
  return image;
}

CalendarSettings DecodeSettings(const SettingsImage& image) {
  CalendarSettings s;
  s.fillChar = static_cast<CHAR>(image[0]);
  s.fillAttr = image[1];
  s.windowX = static_cast<SHORT>(GetWord(image, 2));
  s.windowY = static_cast<SHORT>(GetWord(image, 4));
  s.windowCy = static_cast<SHORT>(GetWord(image, 6));
  s.windowCx = static_cast<SHORT>(GetWord(image, 8));
  s.cellHeight = static_cast<SHORT>(GetWord(image, 10));
  s.cellWidth = static_cast<SHORT>(GetWord(image, 12));
  for (std::size_t i = 0; i < 3; ++i) {
    s.birthMonth[i] = static_cast<CHAR>(image[14 + i]);
    s.birthDay[i] = static_cast<CHAR>(image[17 + i]);
  }
  s.includeHidden = GetWord(image, 20);
  return s;
}

void LoadSettings() {
  // The entry overwrites the record from its first byte; what it does not
  // reach keeps the defaults.
  SettingsImage image = EncodeSettings(CalendarSettings{});
  // The buffer's size on entry, which keeps a longer entry from running past the image.
  ULONG length = kSettingsSize;
  PrfQueryProfileData(HINI_PROFILE, kProfileApp, kProfileKey, image.data(), &length);
  calendarSettings = DecodeSettings(image);
}

void SaveSettings(HWND hwndFrame) {
  if (!AppState.saveToProfile) return;
  // Without this choice the position already in the record is written back unchanged.
  if (AppState.savePosition) {
    SWP swp{};
    WinQueryWindowPos(hwndFrame, &swp);
    calendarSettings.windowX = swp.x;
    calendarSettings.windowY = swp.y;
    calendarSettings.windowCx = swp.cx;
    calendarSettings.windowCy = swp.cy;
  }
  const SettingsImage image = EncodeSettings(calendarSettings);
  PrfWriteProfileData(HINI_PROFILE, kProfileApp, kProfileKey, image.data(), kSettingsSize);
}

// Takes the height first, then the width.
void ApplyCellSize(HVPS hvps) {
  VioSetDeviceCellSize(calendarSettings.cellHeight, calendarSettings.cellWidth, hvps);
}
