/*
 * Dismisses the help page on its two closing commands and passes everything else to the default
 * dialog procedure.
 */
#include "datestamp/help_dialog.h"

#include "platform/dlg.h"

MRESULT HELPMSGDLGPROC(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND) {
    switch (USHORT1FROMMP(mp1)) {
      case DID_OK:      // "Okay"
      case DID_CANCEL:  // Esc
        // Both commands end with TRUE, so the result doesn't tell Esc from "Okay".
        WinDismissDlg(hwndDlg, TRUE);
        return 0;
      default:
        break;
    }
  }
  return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
}
