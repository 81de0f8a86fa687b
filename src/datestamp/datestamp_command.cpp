#include "datestamp/datestamp_command.h"

// The file tool is not part of this build yet.
void RunDatestamp(HWND hwndClient) {
  WinMessageBox(HWND_DESKTOP, hwndClient, "Datestamp File is not available in this version.",
                "Dayloom", 0, MB_OK | MB_ICONASTERISK);
}
