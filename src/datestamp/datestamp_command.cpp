#include "datestamp/datestamp_command.h"

#include "datestamp/file_chooser.h"
#include "platform/dlg.h"
#include "resources/ids.h"

void RunDatestamp(HWND hwndClient) {
  if (WinDlgBox(HWND_DESKTOP, hwndClient, FILEDLGPROC, NULLHANDLE, DLG_CHOOSE_FILE, nullptr) !=
      kFileChosen)
    return;
  // The status of the chosen file and its new stamp are not part of this
  // build yet.
  WinMessageBox(HWND_DESKTOP, hwndClient, "Datestamp File is not available in this version.",
                "Dayloom", 0, MB_OK | MB_ICONASTERISK);
}
