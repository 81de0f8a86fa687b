// Datestamp File: the chooser (or the command line, or a drop) names a file,
// its status is read, the Change File Date dialog picks the new last-write
// stamp, and the status goes back to the file. Each step can end the
// command; each failure is told.
#include "datestamp/datestamp_command.h"

#include <cstdio>

#include "datestamp/change_date_dialog.h"
#include "datestamp/file_chooser.h"
#include "datestamp/stamp_text.h"
#include "platform/dlg.h"
#include "resources/ids.h"
#include "state/app_state.h"

namespace {

void ShowBox(HWND hwndClient, PCSZ text, PCSZ title, USHORT style) {
  WinMessageBox(HWND_DESKTOP, hwndClient, text, title, 0, style);
}

void Confirm(HWND hwndClient) {
  char stamp[kConfirmedStampSize];
  ConfirmedStampText(AppState.workingStatus.fdateLastWrite, AppState.workingStatus.ftimeLastWrite,
                     stamp);
  char text[80];
  std::snprintf(text, sizeof text, "Date and time changed to\n     %s", stamp);
  ShowBox(hwndClient, text, AppState.fileName, MB_OK);
}

// The command's steps for the file in chosenPath, from the read to the
// confirmation (left out when fConfirm is FALSE); TRUE once it was stamped.
BOOL StampChosenFile(HWND hwndOwner, BOOL fConfirm, StampFailure* pWhy) {
  if (!ReadFileStatus(AppState.chosenPath, hwndOwner, pWhy)) {
    ShowBox(hwndOwner, "Unable to access the file", AppState.chosenPath, MB_OK | MB_ICONHAND);
    return FALSE;
  }
  if (WinDlgBox(HWND_DESKTOP, hwndOwner, CHANGEDATEDLGPROC, NULLHANDLE, DLG_CHANGE_DATE, nullptr) !=
      TRUE) {
    *pWhy = {StampStep::kCancelled, NO_ERROR};
    return FALSE;
  }
  if (!WriteFileStatus(AppState.chosenPath, hwndOwner, pWhy)) {
    ShowBox(hwndOwner, "Error updating file information", AppState.fileName, MB_OK | MB_ICONHAND);
    return FALSE;
  }
  if (fConfirm) Confirm(hwndOwner);
  return TRUE;
}

}  // namespace

void RunDatestamp(HWND hwndClient) {
  StampFailure why;
  if (WinDlgBox(HWND_DESKTOP, hwndClient, FILEDLGPROC, NULLHANDLE, DLG_CHOOSE_FILE, nullptr) ==
      kFileChosen)
    StampChosenFile(hwndClient, TRUE, &why);
}

BOOL StampNamedFile(PCSZ pszName, HWND hwndOwner, BOOL fConfirm, StampFailure* pWhy) {
  // A name that cannot be qualified (empty, or too long to hold) fails as
  // its open would.
  if (const USHORT rc =
          DosQPathInfo(pszName, FIL_QUERYFULLNAME, AppState.chosenPath, CCHMAXPATH, 0);
      rc != NO_ERROR) {
    *pWhy = {StampStep::kName, rc};
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    ShowBox(hwndOwner, "Unable to access the file", pszName, MB_OK | MB_ICONHAND);
    return FALSE;
  }
  return StampChosenFile(hwndOwner, fConfirm, pWhy);
}

BOOL DatestampNamedFile(PCSZ pszName, HWND hwndOwner) {
  StampFailure why;
  return StampNamedFile(pszName, hwndOwner, TRUE, &why);
}
