// The desktop session: X11, or Wayland with or without X beside it.
#include "platform/window/session.h"

#include <errno.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The display platforms Qt is to try, in order: the user's choice
// (QT_QPA_PLATFORM, names before any ':' options), else the displays the
// session names. On Wayland with X beside it (XWayland) X goes first: there
// the program's windows go where it puts them, as X window managers let
// them, so a saved position holds; when that X server cannot be reached, Qt
// falls back to native Wayland.
std::vector<std::string> PlatformsToTry(bool& userChose) {
  std::vector<std::string> platforms;
  const std::string chosen = Environment("QT_QPA_PLATFORM");
  userChose = !chosen.empty();
  if (userChose) {
    std::string_view rest = chosen;
    while (!rest.empty()) {
      const std::string_view entry = rest.substr(0, rest.find(';'));
      rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
      if (const std::string_view name = entry.substr(0, entry.find(':')); !name.empty())
        platforms.emplace_back(name);
    }
    return platforms;
  }
  if (!Environment("DISPLAY").empty()) platforms.emplace_back("xcb");
  if (!Environment("WAYLAND_DISPLAY").empty()) platforms.emplace_back("wayland");
  return platforms;
}

bool XDisplayAnswers() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

// Where a Wayland client connects, as libwayland finds it: WAYLAND_DISPLAY
// ("wayland-0" when unset), an absolute path or a name in XDG_RUNTIME_DIR.
// Empty when it has no place.
std::string WaylandSocketPath() {
  std::string name = Environment("WAYLAND_DISPLAY");
  if (name.empty()) name = "wayland-0";
  if (name.starts_with('/')) return name;
  const std::string runtime = Environment("XDG_RUNTIME_DIR");
  return runtime.empty() ? std::string() : runtime + "/" + name;
}

bool WaylandDisplayAnswers() {
  if (!Environment("WAYLAND_SOCKET").empty()) return true;  // handed over already connected
  const std::string path = WaylandSocketPath();
  sockaddr_un address{};
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  int rc;
  do {
    rc = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (rc != 0 && errno == EINTR);
  close(fd);
  return rc == 0;
}

bool IsWayland(std::string_view platform) {
  return platform.starts_with("wayland");
}

// The display a platform would connect to, as the user reads it.
std::string Described(std::string_view platform) {
  if (platform == "xcb") {
    const std::string name = Environment("DISPLAY");
    return name.empty() ? "the X11 display (DISPLAY is not set)"
                        : "the X11 display \"" + name + "\"";
  }
  std::string name = Environment("WAYLAND_DISPLAY");
  if (name.empty()) name = "wayland-0";
  std::string text = "the Wayland display \"" + name + "\"";
  if (WaylandSocketPath().empty()) text += " (XDG_RUNTIME_DIR is not set)";
  return text;
}

}  // namespace

QtCommandLine& SessionCommandLine() {
  static char name[] = "dayloom";
  static char platformOption[] = "-platform";
  static std::string platformList;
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
  NameRuntimeDirectory();
  bool userChose = false;
  const std::vector<std::string> platforms = PlatformsToTry(userChose);
  if (!userChose && !platforms.empty()) {
    platformList.clear();
    for (const std::string& platform : platforms)
      platformList += (platformList.empty() ? "" : ";") + platform;
    argv[1] = platformOption;
    argv[2] = platformList.data();
    line.argc = 3;
  }
  return line;
}

bool DisplayReachable() {
  bool userChose = false;
  const std::vector<std::string> platforms = PlatformsToTry(userChose);
  std::string tried;
  for (const std::string& platform : platforms) {
    if (platform == "xcb") {
      if (XDisplayAnswers()) return true;
    } else if (IsWayland(platform)) {
      if (WaylandDisplayAnswers()) return true;
    } else {
      return true;  // offscreen, VNC and the like need no display server
    }
    const std::string display = Described(platform);
    if (tried.find(display) == std::string::npos) tried += (tried.empty() ? "" : " or ") + display;
  }
  const std::string why = platforms.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set"
                                            : "could not connect to " + tried;
  std::fprintf(stderr, "%s: needs an X11 or Wayland display; %s\n", program_invocation_short_name,
               why.c_str());
  return false;
}

void NameRuntimeDirectory() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
  const passwd* user = getpwuid(geteuid());
  if (!user) return;
  const QString fallback =
      QDir::tempPath() + QStringLiteral("/runtime-") + QFile::decodeName(user->pw_name);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(fallback));
}

void NameApplication() {
  QGuiApplication::setDesktopFileName(QStringLiteral(DAYLOOM_APP_ID));
}

bool CompositorPlacesWindows() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace platform
