// Until the calendar lands, the client shows its empty surface.
#include "calendar/client_window.h"

MRESULT CLIENTWNDPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void ApplyCellSize(HVPS) {}
