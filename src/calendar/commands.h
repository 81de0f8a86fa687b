// The client window's commands and the About box.
#pragma once

#include "platform/win.h"

MRESULT OnCommand(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

MRESULT ABOUTDLGPROC(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2);
