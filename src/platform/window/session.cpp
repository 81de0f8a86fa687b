// The desktop session: X11, or Wayland with or without X beside it.
#include "platform/window/session.h"

#include <QGuiApplication>

namespace platform {

QtCommandLine& SessionCommandLine() {
  static char name[] = "dayloom";
  static char platformOption[] = "-platform";
  // On Wayland with X beside it (XWayland) the program's windows can go where
  // it puts them, as X window managers let them, so a saved position holds;
  // when that X server cannot be reached, Qt falls back to native Wayland.
  static char xFirst[] = "xcb;wayland";
  static char* argv[4];
  static QtCommandLine line;
  // Qt takes out the options it reads: every application object gets the
  // line afresh.
  line = {1, argv};
  argv[0] = name;
  argv[1] = argv[2] = argv[3] = nullptr;
  // On X with more than one screen Qt leaves the window manager's work area
  // aside, panels and all, unless told to go by it: dialogs are kept out of
  // the panels there too.
  if (!qEnvironmentVariableIsSet("QT_RELY_ON_NET_WORKAREA_ATOM"))
    qputenv("QT_RELY_ON_NET_WORKAREA_ATOM", "1");
  const bool userChose = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  if (!userChose && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      !qEnvironmentVariableIsEmpty("DISPLAY")) {
    argv[1] = platformOption;
    argv[2] = xFirst;
    line.argc = 3;
  }
  return line;
}

void NameApplication() {
  QGuiApplication::setDesktopFileName(QStringLiteral(DAYLOOM_APP_ID));
}

bool CompositorPlacesWindows() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace platform
