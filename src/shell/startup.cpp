#include "shell/startup.h"

#include "calendar/client_window.h"
#include "datestamp/stamp_set.h"
#include "platform/cmdline.h"
#include "platform/win.h"
#include "resources/ids.h"
#include "resources/usage.h"
#include "state/app_state.h"
#include "state/settings.h"

namespace {

constexpr USHORT kClockTimer = 1;
constexpr USHORT kClockInterval = 1900;  // ms

// The calendar window, until it is closed.
void RunCalendar() {
  WinRegisterClass(AppState.hab, kClientClass, CLIENTWNDPROC, 0, 0);

  ULONG createFlags = FCF_STANDARD;
  HWND hwndClient = NULLHANDLE;
  const HWND hwndFrame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &createFlags, kClientClass,
                                            nullptr, 0, NULLHANDLE, ID_RESOURCES, &hwndClient);
  WinSetWindowText(hwndFrame, "Dayloom");

  USHORT flags = SWP_SIZE | SWP_SHOW;
  if (calendarSettings.windowX != -1) flags |= SWP_MOVE;
  WinSetWindowPos(hwndFrame, HWND_TOP, calendarSettings.windowX, calendarSettings.windowY,
                  calendarSettings.windowCx, calendarSettings.windowCy, flags);

  if (WinStartTimer(AppState.hab, hwndClient, kClockTimer, kClockInterval)) {
    QMSG qmsg;
    while (WinGetMsg(AppState.hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(AppState.hab, &qmsg);
    WinStopTimer(AppState.hab, hwndClient, kClockTimer);
  } else {
    WinMessageBox(HWND_DESKTOP, hwndClient, "Too many clocks or timers", kClientClass, 0,
                  MB_OK | MB_ICONEXCLAMATION);
  }

  WinDestroyWindow(hwndFrame);
}

// Files named on the command line go through Datestamp File as one set, and
// the calendar never opens. With no window of the program's own the desktop
// owns each dialog and box: each is a top-level window that the window
// manager lists, places and gives the keyboard, as it would any program's
// first window. 0 when every file was stamped.
int DatestampFiles(const CMDLINE& line) {
  return DatestampNamedFiles(line.apszFiles, static_cast<ULONG>(line.cFiles), HWND_DESKTOP) ? 0 : 1;
}

}  // namespace

int DayloomMain(int argc, char** argv) {
  const CMDLINE line = PlatformReadCommandLine(argc, argv, ProgramUsage);
  if (line.action != CMDLINE_RUN) return line.action == CMDLINE_ANSWERED ? 0 : 1;

  AppState.hab = WinInitialize(0);
  const HMQ hmq = WinCreateMsgQueue(AppState.hab, 0);
  if (hmq == NULLHANDLE) {  // no display to show anything on: the platform said so
    WinTerminate(AppState.hab);
    return 1;
  }
  LoadSettings();
  int code = 0;
  if (line.cFiles > 0)
    code = DatestampFiles(line);
  else
    RunCalendar();
  WinDestroyMsgQueue(hmq);
  WinTerminate(AppState.hab);
  return code;
}
