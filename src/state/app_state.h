// The process-wide state; each field belongs to the part of the program
// named beside it.
#pragma once

#include "platform/dos.h"
#include "platform/os2def.h"
#include "platform/vio.h"

struct ApplicationState {
  HAB hab = NULLHANDLE;  // start-up

  // Calendar client window.
  HWND hwndFrame = NULLHANDLE;
  HPS hps = NULLHANDLE;
  HVPS hvps = NULLHANDLE;
  VIOCONFIGINFO videoConfig = {6, 0, 0, 0};
  SHORT displayedYear = 0;
  SHORT displayedMonth = 0;

  // Saving, set by the configuration dialog.
  BOOL saveToProfile = FALSE;
  BOOL savePosition = FALSE;

  // Datestamp File: the file chosen, the name it was last opened by, and its
  // status as read and as it will be written back.
  char chosenPath[CCHMAXPATH] = {};
  char fileName[CCHMAXPATH] = {};
  FILESTATUS statusAsRead = {};
  FILESTATUS workingStatus = {};
};

extern ApplicationState AppState;
