// Datestamp File: choose a file (or name it), show its status, give it a
// new last-write stamp.
#pragma once

#include "datestamp/file_status_access.h"
#include "platform/win.h"

void RunDatestamp(HWND hwndClient);

// The same steps without the chooser, for a file named by its path (a
// relative one is qualified as a name typed in the chooser is, against the
// current directory); hwndOwner owns the dialog and the boxes. TRUE when
// the file was stamped; after a cancel it was not.
BOOL DatestampNamedFile(PCSZ pszName, HWND hwndOwner);

// The same, for one file of a set: with fConfirm FALSE the confirmation is
// left to the caller; *pWhy says where a file that was not stamped was
// left as it was.
BOOL StampNamedFile(PCSZ pszName, HWND hwndOwner, BOOL fConfirm, StampFailure* pWhy);
