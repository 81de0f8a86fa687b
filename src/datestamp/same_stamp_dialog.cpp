#include "datestamp/same_stamp_dialog.h"

#include <cstdio>

#include "datestamp/stamp_text.h"
#include "platform/dlg.h"
#include "resources/ids.h"
#include "state/app_state.h"

namespace {

MRESULT InitDialog(HWND hwndDlg, const ULONG* pOthers) {
  char path[sizeof "File:  " + CCHMAXPATH];
  std::snprintf(path, sizeof path, "File:  %s", AppState.fileName);
  WinSetDlgItemText(hwndDlg, IDC_SAME_FILE, path);

  char stamp[kConfirmedStampSize];
  ConfirmedStampText(AppState.workingStatus.fdateLastWrite, AppState.workingStatus.ftimeLastWrite,
                     stamp);
  char changed[80];
  std::snprintf(changed, sizeof changed, "Date and time changed to %s", stamp);
  WinSetDlgItemText(hwndDlg, IDC_SAME_CHANGED, changed);

  const ULONG others = pOthers != nullptr ? *pOthers : 0;
  char question[80];
  if (others == 1)
    std::snprintf(question, sizeof question, "Give the other file the same date and time?");
  else
    std::snprintf(question, sizeof question, "Give the other %lu files the same date and time?",
                  static_cast<unsigned long>(others));
  WinSetDlgItemText(hwndDlg, IDC_SAME_QUESTION, question);
  return FALSE;  // the dialog manager places the focus: on Same for All
}

}  // namespace

MRESULT SAMESTAMPDLGPROC(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      return InitDialog(hwndDlg, static_cast<const ULONG*>(PVOIDFROMMP(mp2)));
    default:  // each button ends the dialog with its id; Esc and closing with DID_CANCEL
      return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
  }
}
