// Several files at once, named on the command line or dropped on the
// calendar: the first goes through Datestamp File as a single file does;
// once one is stamped, the user decides once whether the others get the
// same date and time without a dialog each, or go on one dialog at a time,
// or stop; one account of the whole set ends it.
#pragma once

#include "platform/win.h"

// TRUE when every file was stamped. A single file goes through Datestamp
// File exactly as DatestampNamedFile takes it. hwndOwner owns the dialogs
// and boxes; the names stay valid until this returns.
BOOL DatestampNamedFiles(const PCSZ* apszNames, ULONG cNames, HWND hwndOwner);

// The set's dialog: stamps the files left for it in slices from the loop,
// showing how far it is and stopping on its button, then gives the
// account: how many were stamped, and each file that was not with why.
MRESULT STAMPSETDLGPROC(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2);
