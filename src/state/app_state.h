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

  // The file chooser: its current drive and directory as one path (ending
  // in "/" only at a drive's root), the pattern of its file list, and
  // whether it lists hidden entries.
  char currentPath[CCHMAXPATH] = {};
  char filePattern[CCHMAXPATH] = {};
  USHORT listHidden = 0;

  // Datestamp File: the file chosen, the name it was last opened by, and its
  // status as read and as it will be written back.
  char chosenPath[CCHMAXPATH] = {};
  char fileName[CCHMAXPATH] = {};
  FILESTATUS statusAsRead = {};
  FILESTATUS workingStatus = {};
};

extern ApplicationState AppState;
