// The desktop session: X11, or Wayland with or without X beside it.
#include "platform/window/session.h"

#include <dirent.h>
#include <errno.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

namespace platform {
namespace {

// Qt's command line for the one application object: the program's name, and
// the display platforms to try where the user left that choice to us. Asking
// for it also has Qt go by the window manager's work area on every screen.
struct QtCommandLine {
  int argc;
  char** argv;
};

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

// How long an X server may take to answer a connection's setup.
constexpr auto kDisplayPatience = std::chrono::seconds(5);

enum class Answer { Yes, No, Silent };

bool XConnects() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool connects = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return connects;
}

// A server that takes the connection and never answers would hold
// xcb_connect for ever: it is asked on a thread of its own, and given up on
// after a while (the thread ends with the process).
Answer XDisplayAnswers() {
  auto answered = std::make_shared<std::promise<bool>>();
  std::future<bool> answer = answered->get_future();
  try {
    std::thread([answered] { answered->set_value(XConnects()); }).detach();
  } catch (const std::system_error&) {
    return XConnects() ? Answer::Yes : Answer::No;
  }
  if (answer.wait_for(kDisplayPatience) != std::future_status::ready) return Answer::Silent;
  return answer.get() ? Answer::Yes : Answer::No;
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

// What the process must be free to use beyond what it holds at start: the
// display's connection, the loop's wake-ups and the accessibility bus;
// fonts and plugins being read; a directory and a file being stamped. And
// address space for Qt, its threads and fonts. Below these it would hang
// without a window, or with one that is never drawn.
constexpr rlim_t kDescriptorsNeeded = 16;
constexpr rlim_t kAddressSpaceNeeded = rlim_t{256} << 20;

// The descriptors open now: with none to spare to look, as many as the
// limit allows; where the system does not tell, the standard three.
rlim_t OpenDescriptors() {
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr && errno == EMFILE) {
    rlimit limit{};
    return getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 3;
  }
  if (dir == nullptr) return 3;
  rlim_t open = 0;
  while (const dirent* entry = readdir(dir))
    if (entry->d_name[0] != '.') ++open;
  closedir(dir);
  return open - 1;  // the directory's own
}

// A soft limit raised towards `wanted` as far as the hard one allows.
rlim_t RaisedLimit(int resource, rlim_t wanted) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0) return RLIM_INFINITY;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
    limit.rlim_cur = std::min(wanted, limit.rlim_max);
    if (setrlimit(resource, &limit) != 0 || getrlimit(resource, &limit) != 0) return 0;
  }
  return limit.rlim_cur;
}

// Qt's messages while the application object is made are held: when no
// display platform starts, Qt's fatal one gives way to the program's one
// line and status 1 (Qt would abort); otherwise they are passed on.
struct HeldMessage {
  QtMsgType type;
  const char* category;
  QString text;
};
std::vector<HeldMessage> heldMessages;
QtMessageHandler previousHandler = nullptr;

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    heldMessages.push_back({type, context.category, text});
    return;
  }
  bool userChose = false;
  std::string names;
  for (const std::string& platform : PlatformsToTry(userChose))
    names += (names.empty() ? "\"" : " or \"") + platform + '"';
  const std::string what = names.empty() ? "a display platform" : "the display platform " + names;
  std::fprintf(stderr, "%s: needs an X11 or Wayland display; Qt could not start %s\n",
               program_invocation_short_name, what.c_str());
  std::_Exit(1);
}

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
  // On X, Qt's backing store lies in memory shared with the server, so
  // before each paint over pels it handed over Qt waits for the server to
  // say it is done reading them: a round trip and two more wake-ups at
  // every clock tick, and at every resize a new segment made and its pages
  // faulted in. Pels sent over the connection need no such wait: a tick's
  // few cells cost less than the round trip, a maximise half as much.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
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

}  // namespace

bool DisplayReachable() {
  bool userChose = false;
  const std::vector<std::string> platforms = PlatformsToTry(userChose);
  std::string tried;
  for (const std::string& platform : platforms) {
    std::string display = Described(platform);
    if (platform == "xcb") {
      const Answer answer = XDisplayAnswers();
      if (answer == Answer::Yes) return true;
      if (answer == Answer::Silent)
        display += ", which gave no answer within " + std::to_string(kDisplayPatience.count()) +
                   " seconds";
    } else if (IsWayland(platform)) {
      if (WaylandDisplayAnswers()) return true;
    } else {
      return true;  // offscreen, VNC and the like need no display server
    }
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

bool ProcessLimitsSuffice() {
  const rlim_t open = OpenDescriptors();
  const rlim_t descriptors = RaisedLimit(RLIMIT_NOFILE, open + kDescriptorsNeeded);
  if (descriptors < open + kDescriptorsNeeded) {
    std::fprintf(
        stderr, "%s: needs %llu free file descriptors, more than the limit (ulimit -n) leaves\n",
        program_invocation_short_name, static_cast<unsigned long long>(kDescriptorsNeeded));
    return false;
  }
  const rlim_t space = RaisedLimit(RLIMIT_AS, kAddressSpaceNeeded);
  if (space < kAddressSpaceNeeded) {
    std::fprintf(
        stderr, "%s: needs %llu MiB of address space; the limit (ulimit -v) allows %llu MiB\n",
        program_invocation_short_name, static_cast<unsigned long long>(kAddressSpaceNeeded >> 20),
        static_cast<unsigned long long>(space >> 20));
    return false;
  }
  return true;
}

QApplication* StartApplication() {
  QtCommandLine& line = SessionCommandLine();
  previousHandler = qInstallMessageHandler(HoldStartMessage);
  auto* app = new QApplication(line.argc, line.argv);
  qInstallMessageHandler(previousHandler);
  for (const HeldMessage& held : heldMessages) {
    const QMessageLogContext context(nullptr, 0, nullptr, held.category);
    qt_message_output(held.type, context, held.text);
  }
  heldMessages.clear();
  QGuiApplication::setDesktopFileName(QStringLiteral(DAYLOOM_APP_ID));
  return app;
}

bool CompositorPlacesWindows() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace platform
