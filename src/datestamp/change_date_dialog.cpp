#include "datestamp/change_date_dialog.h"

#include <charconv>
#include <cstdio>

#include "config/choice_tables.h"
#include "datestamp/help_dialog.h"
#include "datestamp/stamp_text.h"
#include "platform/dlg.h"
#include "platform/dos.h"
#include "resources/ids.h"
#include "resources/month_names.h"
#include "state/app_state.h"

namespace {

// The dialog's state, set anew at every opening; the list fields are the
// positions selected in their lists.
struct DateChoice {
  DATETIME openedAt;    // the clock when the dialog opened
  USHORT chosenYear;    // years since FDATE_FIRST_YEAR
  USHORT chosenMonth;   // 1..12, 0 for "-None-"
  USHORT chosenDay;     // 1..31, 0 for "--"
  USHORT chosenHour;    // 0..24
  USHORT chosenMinute;  // 0..60
  USHORT useCurrentDate;
};

DateChoice dateChoice;

// The six numbers of a stamp, three blanks between date and time.
void SetStampText(HWND hwndDlg, USHORT id, FDATE date, FTIME time, bool trailingBlank) {
  char text[40];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d   %02d:%02d:%02d%s", FDateMonth(date),
                FDateDay(date), TwoDigitYear(date), FTimeHours(time), FTimeMinutes(time),
                FTimeTwoSecs(time) * 2, trailingBlank ? " " : "");
  WinSetDlgItemText(hwndDlg, id, text);
}

// The share of the allocated space that the file does not fill, in percent.
// Nothing allocated wastes nothing, nor does a sparse file, which allocates
// less than its size.
double SlackPercent(ULONGLONG size, ULONGLONG allocated) {
  if (allocated == 0 || size >= allocated) return 0.0;
  return (1.0 - static_cast<double>(size) / static_cast<double>(allocated)) * 100.0;
}

void SetSizesText(HWND hwndDlg, const FILESTATUS& status) {
  // Two decimals with a point whatever the user's locale, as printf's would
  // be in the C locale.
  char slack[32] = {};
  std::to_chars(slack, slack + sizeof slack - 1, SlackPercent(status.cbFile, status.cbFileAlloc),
                std::chars_format::fixed, 2);
  char text[128];
  std::snprintf(text, sizeof text, "File Size %llu     Space Allocated %llu     Slack %s%%",
                static_cast<unsigned long long>(status.cbFile),
                static_cast<unsigned long long>(status.cbFileAlloc), slack);
  WinSetDlgItemText(hwndDlg, IDC_SIZES, text);
}

void SetFileTexts(HWND hwndDlg) {
  const FILESTATUS& status = AppState.statusAsRead;
  char path[sizeof "File:  " + CCHMAXPATH];
  std::snprintf(path, sizeof path, "File:  %s", AppState.fileName);
  WinSetDlgItemText(hwndDlg, IDC_FILE_PATH, path);
  SetStampText(hwndDlg, IDC_CREATION, status.fdateCreation, status.ftimeCreation, true);
  SetStampText(hwndDlg, IDC_LAST_WRITE, status.fdateLastWrite, status.ftimeLastWrite, false);
  SetStampText(hwndDlg, IDC_LAST_ACCESS, status.fdateLastAccess, status.ftimeLastAccess, false);
  SetSizesText(hwndDlg, status);
  char attribute[32];
  std::snprintf(attribute, sizeof attribute, "Attribute Value %d", status.attrFile);
  WinSetDlgItemText(hwndDlg, IDC_ATTRIBUTE, attribute);

  const DATETIME& now = dateChoice.openedAt;
  char date[32];
  std::snprintf(date, sizeof date, "%s %d, %d", MonthNames[now.month - 1], now.day, now.year);
  WinSetDlgItemText(hwndDlg, IDC_CURRENT_DATE, date);
}

// A position past the end of a list selects nothing and raises nothing, so
// its value stays the file's own.
void SelectItem(HWND hwndDlg, USHORT idList, USHORT position) {
  WinSendDlgItemMsg(hwndDlg, idList, LM_SELECTITEM, MPFROMSHORT(static_cast<SHORT>(position)),
                    MPFROMSHORT(TRUE));
}

MRESULT InitDialog(HWND hwndDlg) {
  // One reading of the clock serves the date shown and the stamp written.
  DosGetDateTime(&dateChoice.openedAt);
  const FILESTATUS& status = AppState.statusAsRead;
  dateChoice.chosenYear = FDateYear(status.fdateLastWrite);
  dateChoice.chosenMonth = FDateMonth(status.fdateLastWrite);
  dateChoice.chosenDay = FDateDay(status.fdateLastWrite);
  dateChoice.chosenHour = FTimeHours(status.ftimeLastWrite);
  dateChoice.chosenMinute = FTimeMinutes(status.ftimeLastWrite);
  dateChoice.useCurrentDate = 0;

  FillYearList(hwndDlg, IDC_YEAR);
  FillMonthList(hwndDlg, IDC_MONTH);
  FillDayList(hwndDlg, IDC_DAY);
  FillHourList(hwndDlg, IDC_HOUR);
  FillMinuteList(hwndDlg, IDC_MINUTE);

  SetFileTexts(hwndDlg);

  SelectItem(hwndDlg, IDC_YEAR, dateChoice.chosenYear);
  SelectItem(hwndDlg, IDC_MONTH, dateChoice.chosenMonth);
  SelectItem(hwndDlg, IDC_DAY, dateChoice.chosenDay);
  SelectItem(hwndDlg, IDC_HOUR, dateChoice.chosenHour);
  SelectItem(hwndDlg, IDC_MINUTE, dateChoice.chosenMinute);
  WinSendDlgItemMsg(hwndDlg, IDC_USE_CURRENT_DATE, BM_SETCHECK,
                    MPFROMUSHORT(dateChoice.useCurrentDate), MPVOID);
  return FALSE;  // the dialog manager places the focus
}

USHORT* ChoiceOfList(USHORT id) {
  switch (id) {
    case IDC_YEAR:
      return &dateChoice.chosenYear;
    case IDC_MONTH:
      return &dateChoice.chosenMonth;
    case IDC_DAY:
      return &dateChoice.chosenDay;
    case IDC_HOUR:
      return &dateChoice.chosenHour;
    case IDC_MINUTE:
      return &dateChoice.chosenMinute;
    default:
      return nullptr;
  }
}

MRESULT ControlNotification(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2) {
  const USHORT id = USHORT1FROMMP(mp1);
  if (USHORT* choice = ChoiceOfList(id)) {
    const SHORT position = SHORT1FROMMR(
        WinSendDlgItemMsg(hwndDlg, id, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID));
    if (USHORT2FROMMP(mp1) == LN_SELECT) {
      *choice = static_cast<USHORT>(position);
      return 0;
    }
  }
  return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
}

// The check box's date and time as the dialog opened, or the lists' choice
// at 0 seconds; each number keeps only its field's width.
void WriteChosenStamp(HWND hwndDlg) {
  dateChoice.useCurrentDate =
      WinSendDlgItemMsg(hwndDlg, IDC_USE_CURRENT_DATE, BM_QUERYCHECK, MPVOID, MPVOID) != 0 ? 1 : 0;
  FILESTATUS& working = AppState.workingStatus;
  if (dateChoice.useCurrentDate) {
    const DATETIME& at = dateChoice.openedAt;
    if (at.year < FDATE_FIRST_YEAR || at.year > FDATE_LAST_YEAR) {
      // A clock no stamp can hold (a board without a clock starts in 1970)
      // gives no stamp, which the write-back refuses: its year would wrap.
      working.fdateLastWrite = FDATE{0};
      working.ftimeLastWrite = FTIME{0};
    } else {
      working.fdateLastWrite = MakeFDate(at.day, at.month, at.year - FDATE_FIRST_YEAR);
      working.ftimeLastWrite = MakeFTime(at.seconds / 2u, at.minutes, at.hours);
    }
    // Which of the two instants of a repeated hour the dialog opened at.
    working.timezoneLastWrite = at.timezone;
  } else {
    working.fdateLastWrite =
        MakeFDate(dateChoice.chosenDay, dateChoice.chosenMonth, dateChoice.chosenYear);
    working.ftimeLastWrite = MakeFTime(0, dateChoice.chosenMinute, dateChoice.chosenHour);
    working.timezoneLastWrite = TIMEZONE_UNDEFINED;  // a repeated hour's first
  }
}

MRESULT Command(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (USHORT1FROMMP(mp1)) {
    case IDC_HELP:
      // Modal over this dialog; what it returns does not matter.
      WinDlgBox(HWND_DESKTOP, hwndDlg, HELPMSGDLGPROC, NULLHANDLE, DLG_DATESTAMP_HELP, nullptr);
      return 0;
    case DID_OK:
      WriteChosenStamp(hwndDlg);
      WinDismissDlg(hwndDlg, TRUE);
      return 0;
    case DID_CANCEL:
      WinDismissDlg(hwndDlg, FALSE);
      return 0;
    default:
      return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
  }
}

}  // namespace

MRESULT CHANGEDATEDLGPROC(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      return InitDialog(hwndDlg);
    case WM_CONTROL:
      return ControlNotification(hwndDlg, msg, mp1, mp2);
    case WM_COMMAND:
      return Command(hwndDlg, msg, mp1, mp2);
    default:
      return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
  }
}
