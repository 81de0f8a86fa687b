// Datestamp File: choose a file, show its status, give it a new last-write
// stamp.
#pragma once

#include "platform/win.h"

void RunDatestamp(HWND hwndClient);
