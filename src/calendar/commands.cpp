// Commands of the menu and the accelerators, and the About box.
#include "calendar/commands.h"

#include "calendar/tables.h"
#include "config/config_dialog.h"
#include "datestamp/datestamp_command.h"
#include "platform/dlg.h"
#include "platform/dos.h"
#include "resources/ids.h"
#include "state/app_state.h"

namespace {

// Passing no rectangle marks the whole window invalid; the drawing itself comes later, with
// WM_PAINT.
void Repaint(HWND hwnd) {
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

void Refuse() {
  WinAlarm(HWND_DESKTOP, WA_NOTE);
}

// The month commands stop at the ends of the calendar as the year commands
// do; from a month outside it (a clock past 2050) they still step inwards.
void NextMonth() {
  // December 2050 stays where it is and only sounds the alarm. A year past 2050 is refused in
  // every month, not just in December.
  if (AppState.displayedYear > kLastCalendarYear ||
      (AppState.displayedYear == kLastCalendarYear && AppState.displayedMonth == 12)) {
    Refuse();
  } else if (AppState.displayedMonth == 12) {
    AppState.displayedMonth = 1;
    ++AppState.displayedYear;
  } else {
    ++AppState.displayedMonth;
  }
}

void PreviousMonth() {
  // The mirror of NextMonth: January 2051 steps back to December 2050, while January 1800 is
  // refused.
  if (AppState.displayedYear < kFirstCalendarYear ||
      (AppState.displayedYear == kFirstCalendarYear && AppState.displayedMonth == 1)) {
    Refuse();
  } else if (AppState.displayedMonth == 1) {
    AppState.displayedMonth = 12;
    --AppState.displayedYear;
  } else {
    --AppState.displayedMonth;
  }
}

// A refusal here also clamps: from 2051, which the clock can supply, the year drops to 2050. The
// month is kept.
void NextYear() {
  if (AppState.displayedYear < kLastCalendarYear) {
    ++AppState.displayedYear;
  } else {
    Refuse();
    AppState.displayedYear = kLastCalendarYear;
  }
}

void PreviousYear() {
  if (AppState.displayedYear > kFirstCalendarYear) {
    --AppState.displayedYear;
  } else {
    Refuse();
    AppState.displayedYear = kFirstCalendarYear;
  }
}

// The clock's year is taken unclamped, so it may lie outside the calendar's range; YearTypeOf
// computes a layout for such years too.
void CurrentDate() {
  DATETIME now;
  DosGetDateTime(&now);
  AppState.displayedYear = static_cast<SHORT>(now.year);
  AppState.displayedMonth = static_cast<SHORT>(now.month);
}

}  // namespace

// Cases that break may have changed the displayed month or year and share the repaint at the end,
// refused steps included. Cases that return skip it.
MRESULT OnCommand(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (USHORT1FROMMP(mp1)) {
    case CMD_NEXT_MONTH:
      NextMonth();
      break;
    case CMD_PREVIOUS_MONTH:
      PreviousMonth();
      break;
    case CMD_NEXT_YEAR:
      NextYear();
      break;
    case CMD_PREVIOUS_YEAR:
      PreviousYear();
      break;
    case CMD_CURRENT_DATE:
      CurrentDate();
      break;
    case CMD_DATESTAMP:
      RunDatestamp(hwnd);
      return 0;
    case CMD_CONFIGURE:
      // No shared repaint is needed: ConfigureCommand invalidates the window itself after OK and
      // leaves it alone after a cancel.
      ConfigureCommand(hwnd);
      return 0;
    case CMD_ABOUT:
      WinDlgBox(HWND_DESKTOP, hwnd, ABOUTDLGPROC, NULLHANDLE, DLG_ABOUT, nullptr);
      return 0;
    case CMD_EXIT:
      WinSendMsg(hwnd, WM_CLOSE, MPVOID, MPVOID);
      return 0;
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
  Repaint(hwnd);
  return 0;
}

MRESULT ABOUTDLGPROC(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND) {
    const USHORT cmd = USHORT1FROMMP(mp1);
    // Escape arrives as DID_CANCEL, so the key and the button both close the box.
    if (cmd == DID_OK || cmd == DID_CANCEL) {
      WinDismissDlg(hwndDlg, TRUE);
      return 0;
    }
  }
  return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
}
