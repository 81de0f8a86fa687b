// The Change File Date dialog: the chosen file's stamps, sizes and
// attribute, and a new last-write stamp from its lists or from the date and
// time at which it opened.
#pragma once

#include "platform/win.h"

// Shows fileName and statusAsRead. Dismissed with TRUE on OK, having written
// the new stamp into the last-write fields of workingStatus; with FALSE on
// CANCEL, having written nothing.
MRESULT CHANGEDATEDLGPROC(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2);
