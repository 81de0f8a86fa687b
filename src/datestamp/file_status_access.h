// The file's status between the file and the command's records: read into
// statusAsRead and workingStatus, and the new last-write stamp of
// workingStatus written back. Each reports its own failures to the user.
#pragma once

#include "platform/os2def.h"

// 1 when the status was read; 0 after a warning alarm (the file did not
// open) or a box (its status could not be read).
USHORT ReadFileStatus(PCSZ pszName, HWND hwndOwner);

// 1 when the last-write stamp was written and the file closed without
// error; 0 after a box that says which step failed.
USHORT WriteFileStatus(PCSZ pszName, HWND hwndOwner);
