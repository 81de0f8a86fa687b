// Datestamp File: the chooser (or the command line, or a drop) names a file,
// its status is read, the Change File Date dialog picks the new last-write
// stamp, and the status goes back to the file. Each step can end the
// command; each failure is told.
#include "datestamp/datestamp_command.h"

#include <cstdio>

#include "datestamp/change_date_dialog.h"
#include "datestamp/file_chooser.h"
#include "datestamp/file_status_access.h"
#include "datestamp/stamp_text.h"
#include "platform/dlg.h"
#include "resources/ids.h"
#include "state/app_state.h"

namespace {

constexpr PCSZ kConfirmationFormat =
    "Date and time changed to\n     %02d-%02d-%02d  %02d:%02d:%02d";

void ShowBox(HWND hwndClient, PCSZ text, PCSZ title, USHORT style) {
  WinMessageBox(HWND_DESKTOP, hwndClient, text, title, 0, style);
}

void Confirm(HWND hwndClient) {
  const FDATE date = AppState.workingStatus.fdateLastWrite;
  const FTIME time = AppState.workingStatus.ftimeLastWrite;
  char text[80];
  std::snprintf(text, sizeof text, kConfirmationFormat, FDateMonth(date), FDateDay(date),
                ConfirmedYear(date), FTimeHours(time), FTimeMinutes(time), FTimeTwoSecs(time) * 2);
  ShowBox(hwndClient, text, AppState.fileName, MB_OK);
}

// The command's steps for the file in chosenPath, from the read to the
// confirmation; TRUE once it was stamped.
BOOL StampChosenFile(HWND hwndOwner) {
  if (!ReadFileStatus(AppState.chosenPath, hwndOwner)) {
    ShowBox(hwndOwner, "Unable to access the file", AppState.chosenPath, MB_OK | MB_ICONHAND);
    return FALSE;
  }
  if (WinDlgBox(HWND_DESKTOP, hwndOwner, CHANGEDATEDLGPROC, NULLHANDLE, DLG_CHANGE_DATE, nullptr) !=
      TRUE)
    return FALSE;
  if (!WriteFileStatus(AppState.chosenPath, hwndOwner)) {
    ShowBox(hwndOwner, "Error updating file information", AppState.fileName, MB_OK | MB_ICONHAND);
    return FALSE;
  }
  Confirm(hwndOwner);
  return TRUE;
}

}  // namespace

void RunDatestamp(HWND hwndClient) {
  if (WinDlgBox(HWND_DESKTOP, hwndClient, FILEDLGPROC, NULLHANDLE, DLG_CHOOSE_FILE, nullptr) ==
      kFileChosen)
    StampChosenFile(hwndClient);
}

BOOL DatestampNamedFile(PCSZ pszName, HWND hwndOwner) {
  // A name that cannot be qualified (empty, or too long to hold) fails as
  // its open would.
  if (DosQPathInfo(pszName, FIL_QUERYFULLNAME, AppState.chosenPath, CCHMAXPATH, 0) != NO_ERROR) {
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    ShowBox(hwndOwner, "Unable to access the file", pszName, MB_OK | MB_ICONHAND);
    return FALSE;
  }
  return StampChosenFile(hwndOwner);
}
