// The calendar's client window: builds the character surface, paints the
// month and refreshes the clock line on every tick.
#include "calendar/client_window.h"

#include <cstdio>

#include "calendar/clock_line.h"
#include "calendar/commands.h"
#include "calendar/holidays.h"
#include "calendar/tables.h"
#include "datestamp/stamp_set.h"
#include "platform/dos.h"
#include "platform/vio.h"
#include "state/app_state.h"
#include "state/settings.h"

namespace {

// The surface keeps this fixed size in cells whatever the size of the window, and the row and
// column numbers used in painting count from its top left cell.
constexpr SHORT kSurfaceRows = 98;
constexpr SHORT kSurfaceColumns = 255;
constexpr USHORT kAll = 0xFFFF;
constexpr std::size_t kWorkBuffer = 80;

// Fills the whole surface: kAll as the line count makes VioScrollUp blank the full rectangle with
// the fill cell, character first and attribute second. The cell is built from the settings on each
// call, so changed colours show at the next paint.
void ClearSurface() {
  const BYTE fillCell[2] = {static_cast<BYTE>(calendarSettings.fillChar),
                            calendarSettings.fillAttr};
  VioScrollUp(0, 0, kAll, kAll, kAll, fillCell, AppState.hvps);
}

void Write(const char* text, int length, USHORT row, USHORT column) {
  if (length > 0) VioWrtCharStr(text, static_cast<USHORT>(length), row, column, AppState.hvps);
}

// The order matters: the device context comes first because both presentation spaces are tied to
// it, and AppState.hvps must exist before the cell size is set and the surface cleared. Returning
// 0 lets window creation go on.
MRESULT OnCreate(HWND hwnd) {
  AppState.hwndFrame = WinQueryWindow(hwnd, QW_PARENT, FALSE);
  const HDC hdc = WinOpenWindowDC(hwnd);
  SIZEL size = {0, 0};
  AppState.hps = GpiCreatePS(AppState.hab, hdc, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
  VioCreatePS(&AppState.hvps, kSurfaceRows, kSurfaceColumns, 0, 1, NULLHANDLE);
  VioAssociate(hdc, AppState.hvps);
  VioGetConfig(0, &AppState.videoConfig, AppState.hvps);
  ApplyCellSize(AppState.hvps);
  ClearSurface();
  DATETIME now;
  DosGetDateTime(&now);
  AppState.displayedYear = static_cast<SHORT>(now.year);
  AppState.displayedMonth = static_cast<SHORT>(now.month);
  return 0;
}

MRESULT OnPaint(HWND hwnd) {
  WinBeginPaint(hwnd, AppState.hps, nullptr);
  // Clearing first removes longer text from an earlier paint: "September 2025" after five spaces
  // ends at column 18, "May 2025" at column 12, so six old cells would stay.
  ClearSurface();
  DrawClockLine(AppState.hvps);

  char buffer[kWorkBuffer];
  // Months count from 1, so January reads entry 0 of MonthNames.
  int n = std::snprintf(buffer, sizeof buffer, "     %s %d",
                        &MonthNames[AppState.displayedMonth - 1][0], AppState.displayedYear);
  Write(buffer, n, 3, 0);
  n = std::snprintf(buffer, sizeof buffer, "%s", &WeekHeader[0]);
  Write(buffer, n, 4, 1);

  const int type = YearTypeOf(AppState.displayedYear);
  const int block = MonthBlockOf(type, AppState.displayedMonth);
  // Grid row r lands on surface row 5 + r. The holiday text starts at row 11, so a seventh grid
  // row would be overwritten by it.
  for (int r = 0; r < kGridRows; ++r) {
    const CHAR* row = MonthGridRow(block, r);
    for (int i = 0; i < kGridRowLength; ++i) buffer[i] = row[i];
    buffer[kGridRowLength] = '\0';
    Write(buffer, kGridRowLength, static_cast<USHORT>(5 + r), 1);
  }

  n = std::snprintf(buffer, sizeof buffer, "Next holiday - ");
  Write(buffer, n, 11, 0);
  n = std::snprintf(buffer, sizeof buffer, "  %s", HolidayTable.names[NextHolidayIndex()]);
  Write(buffer, n, 12, 0);
  n = std::snprintf(buffer, sizeof buffer, "%d%s", ShoppingDaysUntilChristmas(),
                    " more shopping days");
  Write(buffer, n, 13, 0);
  n = std::snprintf(buffer, sizeof buffer, "  %s", "until Christmas");
  Write(buffer, n, 14, 0);

  WinEndPaint(AppState.hps);
  return 0;
}

// Files dropped on the calendar go through Datestamp File as one set, over
// the calendar as when it is chosen from the menu.
MRESULT OnDropFiles(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  // The first parameter carries the number of names, the second the array of name pointers; a
  // count of zero or less does nothing.
  const LONG count = LONGFROMMP(mp1);
  if (count > 0) DatestampNamedFiles(static_cast<const PCSZ*>(PVOIDFROMMP(mp2)), count, hwnd);
  return 0;
}

}  // namespace

MRESULT CLIENTWNDPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE:
      return OnCreate(hwnd);
    case WM_SIZE:
      return WinDefAVioWindowProc(hwnd, msg, mp1, mp2);
    case WM_COMMAND:
      return OnCommand(hwnd, msg, mp1, mp2);
    case WM_PAINT:
      return OnPaint(hwnd);
    case WM_TIMER:
      // A tick leaves the month grid and holiday lines alone; OnPaint draws those.
      DrawClockLine(AppState.hvps);
      return 0;
    case WM_DROPFILES:
      return OnDropFiles(hwnd, mp1, mp2);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}
