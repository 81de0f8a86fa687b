// The configuration dialog and the Configure command.
#pragma once

#include "platform/win.h"

MRESULT CONFIGDLGPROC(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2);

// Command 16: the dialog, then saving, cell size and repaint on OK.
void ConfigureCommand(HWND hwndClient);
