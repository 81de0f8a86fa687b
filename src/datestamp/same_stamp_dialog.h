// The decision for a set of files, once the first of them was stamped:
// whether the others get the same date and time without a dialog each.
#pragma once

#include "platform/win.h"

// Shows fileName with the stamp of workingStatus, just written, and asks of
// the other files, as many as the ULONG that the creation parameters point
// to. Dismissed with IDC_SAME_FOR_ALL, IDC_ONE_AT_A_TIME, or DID_CANCEL
// for Stop (also Esc and closing the window).
MRESULT SAMESTAMPDLGPROC(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2);
