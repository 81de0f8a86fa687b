#include "shell/startup.h"

#include "calendar/client_window.h"
#include "platform/win.h"
#include "resources/ids.h"
#include "state/app_state.h"
#include "state/settings.h"

namespace {

constexpr USHORT kClockTimer = 1;
constexpr USHORT kClockInterval = 1900;  // ms

}  // namespace

int DayloomMain() {
  AppState.hab = WinInitialize(0);
  const HMQ hmq = WinCreateMsgQueue(AppState.hab, 0);
  LoadSettings();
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
  WinDestroyMsgQueue(hmq);
  WinTerminate(AppState.hab);
  return 0;
}
