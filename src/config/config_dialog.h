// The configuration dialog and the Configure command.
#pragma once

#include "platform/win.h"

MRESULT CONFIGDLGPROC(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2);

// Command 16: the dialog, then saving, cell size and repaint on OK.
void ConfigureCommand(HWND hwndClient);

// The cell size list for the present adapter kind: "8 x 8" at position 0,
// then the adapter's further sizes.
void FillCellSizeList(HWND hwndDlg, USHORT idList);

// The position of that size in the list, or a position past its end when the
// list does not offer it.
SHORT CellSizeListPosition(SHORT height, SHORT width);
