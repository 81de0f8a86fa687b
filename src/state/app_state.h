// The process-wide state; each field belongs to the part of the program
// named beside it.
#pragma once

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
};

extern ApplicationState AppState;
