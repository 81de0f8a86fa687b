// The help page of the Change File Date dialog.
#pragma once

#include "platform/win.h"

// "Okay" and Esc close the page.
MRESULT HELPMSGDLGPROC(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2);
