// Watches a program's windows on the X display from the outside, through the
// DAMAGE extension: when its first pixels reach the server, what resizing it
// costs, what it does while nobody touches it, and how long a window that a
// real key press opens takes to be drawn. It starts the program
// itself, once it watches the display, and ends it (SIGTERM) when done or
// failed; a program that ends by itself fails the watch at once.
// CPU times are the scheduler's own, summed over the program's threads.
//
//   paint_watch first -- PROGRAM [ARG...]
//     first_paint_ms  exec until the first damage of a window of the program
//     settled_ms      exec until its last damage before a quiet 250 ms
//     cpu_ms          the program's CPU time at the first damage
//   paint_watch resize COUNT -- PROGRAM [ARG...]
//     Once painted and quiet, COUNT resizes through a fixed cycle of sizes,
//     each awaited until the window is damaged at its new size and quiet.
//     resize_cpu_us   the program's CPU time per resize
//     resize_wakeups  times its threads were put on a CPU, per resize
//   paint_watch maximise COUNT -- PROGRAM [ARG...]
//     The same, COUNT resizes from the size it opened at to the whole
//     screen and back in turn, as maximising and restoring do.
//   paint_watch idle SECONDS -- PROGRAM [ARG...]
//     Once painted and quiet for a second, SECONDS untouched:
//     cpu_ms, wakeups (times its threads were put on a CPU), paints (bursts
//     of damage 100 ms or more apart), cpu_per_paint_us; then each thread.
//   paint_watch steps STEP... -- PROGRAM [ARG...]
//     Once painted and quiet, the steps in turn, as a user would take them:
//     press KEYS     real key presses (XTEST) into the program's window in
//                    front, given the focus first; KEYS as "ctrl+d Return"
//                    (one argument, chords joined by "+")
//     drawn NAME TITLE
//                    waits for a new window titled TITLE to be painted and
//                    then quiet for 250 ms; from the last key press:
//                    NAME_first_ms  its first damage
//                    NAME_drawn_ms  its last damage before the quiet
//                    NAME_cpu_ms    the program's CPU time until then
//     closed         waits until the window in front is destroyed
//     settle         waits until the program's CPU time stands still for
//                    100 ms: what the keys before set off is done
//     memory NAME    once the program's CPU time stands still for 100 ms,
//                    NAME_private_dirty_kb and NAME_rss_kb of the program
//                    (/proc/PID/smaps_rollup)
//     run COMMAND    runs COMMAND (through sh) while the program stays as
//                    it is, e.g. to read what it shows; fails if it fails
//   paint_watch exit -- PROGRAM [ARG...]
//     A program that ends by itself (a peer such as touch), with no
//     display: exit_ms  from exec until it has ended; fails unless its
//     exit status is 0.
//
// Several may watch one display at once: a window counts as the program's
// when its _NET_WM_PID says so. Their windows must not overlap, since
// drawing that nobody sees is no damage. The display must have no window
// manager, so that a configure request takes effect as it stands.
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kStartTimeoutMs = 30000;
constexpr int kSettledQuietMs = 250;
constexpr int kIdleSettleMs = 1000;
constexpr int kPaintGapMs = 100;
constexpr int kResizeTimeoutMs = 5000;
constexpr int kResizeQuietMs = 30;
constexpr int kDrawnTimeoutMs = 30000;
constexpr int kDrawnQuietMs = 250;
constexpr int kFocusQuietMs = 100;
constexpr int kSettleMs = 100;

// The program started, until it is ended: a failure must not leave it
// running, holding the output that the caller reads to its end.
pid_t watched = 0;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "paint_watch: %s\n", what);
  if (watched > 0) {
    kill(watched, SIGTERM);
    waitpid(watched, nullptr, 0);
  }
  std::exit(2);
}

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// One thread's figures from /proc/PID/task/TID/schedstat: time on a CPU and
// the number of times it was put on one.
struct ThreadTimes {
  std::string name;
  long long cpuNs = 0;
  long long runs = 0;
};

std::map<std::string, ThreadTimes> ThreadsOf(pid_t pid) {
  std::map<std::string, ThreadTimes> threads;
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  DIR* tasks = opendir(dir.c_str());
  if (!tasks) return threads;
  while (const dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    const std::string path = dir + "/" + task->d_name;
    ThreadTimes t;
    if (FILE* f = std::fopen((path + "/schedstat").c_str(), "r")) {
      long long waitNs = 0;
      if (std::fscanf(f, "%lld %lld %lld", &t.cpuNs, &waitNs, &t.runs) != 3) t = {};
      std::fclose(f);
    }
    if (FILE* f = std::fopen((path + "/comm").c_str(), "r")) {
      char name[64] = {};
      if (std::fgets(name, sizeof name, f)) t.name = std::string(name, std::strcspn(name, "\n"));
      std::fclose(f);
    }
    threads[task->d_name] = t;
  }
  closedir(tasks);
  return threads;
}

ThreadTimes Total(const std::map<std::string, ThreadTimes>& threads) {
  ThreadTimes total;
  for (const auto& [tid, t] : threads) {
    total.cpuNs += t.cpuNs;
    total.runs += t.runs;
  }
  return total;
}

using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

class Watch {
 public:
  explicit Watch(char** argv) {
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_)) Fail("cannot open the display");
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c_, &xcb_damage_id);
    if (!ext || !ext->present) Fail("the display has no DAMAGE extension");
    damageEvent_ = ext->first_event + XCB_DAMAGE_NOTIFY;
    std::free(xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));
    pidAtom_ = Atom("_NET_WM_PID");
    netWmName_ = Atom("_NET_WM_NAME");
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(c_, &xcb_test_id);
    if (!test || !test->present) Fail("the display has no XTEST extension");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    Sync();
    start_ = NowMs();
    if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv, environ) != 0) Fail("cannot start");
    watched = pid_;
    // Readable once the program has ended; where the kernel offers no
    // such descriptor (-1), poll passes it over.
    exited_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  }

  ~Watch() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    watched = 0;
    if (exited_ >= 0) close(exited_);
    xcb_disconnect(c_);
  }

  pid_t pid() const { return pid_; }
  double start() const { return start_; }
  xcb_connection_t* connection() const { return c_; }

  // The next damage of one of the program's windows, within `timeoutMs`;
  // nullptr when none came. `at` is when it arrived.
  const xcb_damage_notify_event_t* NextDamage(int timeoutMs, double& at) {
    const double end = NowMs() + timeoutMs;
    for (;;) {
      const xcb_damage_notify_event_t* d = nullptr;
      if (!NextEvent(static_cast<int>(end - NowMs()), d, at)) return nullptr;
      if (d) return d;
    }
  }

  // Takes the next event within `timeoutMs`, false when none came; `damage`
  // is set when it is a damage of one of the program's windows.
  bool NextEvent(int timeoutMs, const xcb_damage_notify_event_t*& damage, double& at) {
    damage = nullptr;
    event_ = Next(timeoutMs);
    if (!event_) return false;
    at = NowMs();
    const uint8_t type = event_->response_type & 0x7F;
    if (type == XCB_CREATE_NOTIFY) {
      OnCreate(*reinterpret_cast<xcb_create_notify_event_t*>(event_.get()));
    } else if (type == XCB_DESTROY_NOTIFY) {
      windows_.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event_.get())->window);
    } else if (type == damageEvent_) {
      const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(event_.get());
      if (Ours(d->drawable)) damage = d;
    }
    return true;
  }

  bool Exists(xcb_window_t window) const { return windows_.count(window) != 0; }

  // The window's title as the program set it.
  std::string Title(xcb_window_t window) {
    std::string title;
    for (const xcb_atom_t name : {netWmName_, static_cast<xcb_atom_t>(XCB_ATOM_WM_NAME)}) {
      auto* reply = xcb_get_property_reply(
          c_, xcb_get_property(c_, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
      if (reply) {
        title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
      }
      if (!title.empty()) break;
    }
    return title;
  }

  // Gives `window` the keyboard, as a window manager would, unless it has
  // it; the paints that follow from it are over before this returns.
  void Focus(xcb_window_t window) {
    auto* reply = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
    const bool has = reply && reply->focus == window;
    std::free(reply);
    if (has) return;
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    Sync();
    double at = 0;
    while (NextDamage(kFocusQuietMs, at)) {
    }
  }

  // Presses and releases the keys of each chord in `keys` ("ctrl+d
  // Return"); the time when the last chord's keys went down.
  double Press(const std::string& keys) {
    std::vector<std::vector<xcb_keycode_t>> chords;
    std::size_t from = 0;
    while (from < keys.size()) {
      const std::size_t to = std::min(keys.find(' ', from), keys.size());
      std::vector<xcb_keycode_t> chord;
      std::size_t part = from;
      while (part < to) {
        const std::size_t end = std::min(keys.find('+', part), to);
        chord.push_back(Keycode(keys.substr(part, end - part)));
        part = end + 1;
      }
      if (!chord.empty()) chords.push_back(chord);
      from = to + 1;
    }
    double at = 0;
    for (const auto& chord : chords) {
      for (const xcb_keycode_t k : chord) Fake(XCB_KEY_PRESS, k);
      xcb_flush(c_);
      at = NowMs();
      for (auto k = chord.rbegin(); k != chord.rend(); ++k) Fake(XCB_KEY_RELEASE, *k);
      Sync();  // each chord reaches the server before the next
    }
    return at;
  }

 private:
  void Fake(uint8_t type, xcb_keycode_t key) {
    xcb_test_fake_input(c_, type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }

  // The keycode that gives `name` unshifted: a key's name ("Return",
  // "ctrl") or a character of its own.
  xcb_keycode_t Keycode(const std::string& name) {
    static const std::map<std::string, xcb_keysym_t> kNamed = {
        {"ctrl", 0xffe3},   {"alt", 0xffe9}, {"shift", 0xffe1}, {"Return", 0xff0d},
        {"Escape", 0xff1b}, {"Tab", 0xff09}, {"Home", 0xff50},  {"End", 0xff57},
        {"Down", 0xff54},   {"Up", 0xff52},  {"space", 0x20},
    };
    xcb_keysym_t sym = 0;
    if (const auto it = kNamed.find(name); it != kNamed.end())
      sym = it->second;
    else if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F)
      sym = static_cast<unsigned char>(name[0]);
    else
      Fail(("no such key: " + name).c_str());
    const xcb_setup_t* setup = xcb_get_setup(c_);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* map = xcb_get_keyboard_mapping_reply(
        c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
    if (!map) Fail("cannot read the keyboard map");
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    xcb_keycode_t found = 0;
    for (int i = 0; i < count && !found; ++i)
      if (syms[i * map->keysyms_per_keycode] == sym)
        found = static_cast<xcb_keycode_t>(setup->min_keycode + i);
    std::free(map);
    if (!found) Fail(("no key gives " + name).c_str());
    return found;
  }

  Event Next(int timeoutMs) {
    const double end = NowMs() + timeoutMs;
    for (;;) {
      if (xcb_generic_event_t* e = xcb_poll_for_event(c_)) return {e, &std::free};
      if (xcb_connection_has_error(c_)) Fail("the display went away");
      const int left = static_cast<int>(end - NowMs());
      if (left <= 0) return {nullptr, &std::free};
      pollfd p[] = {{xcb_get_file_descriptor(c_), POLLIN, 0}, {exited_, POLLIN, 0}};
      poll(p, 2, left);
      if (p[1].revents & POLLIN) Ended();
    }
  }

  // The program ended while it was watched: what it was waited for will
  // never come.
  [[noreturn]] void Ended() {
    int status = 0;
    waitpid(pid_, &status, 0);
    watched = 0;
    char what[64];
    if (WIFSIGNALED(status))
      std::snprintf(what, sizeof what, "the program ended (signal %d)", WTERMSIG(status));
    else
      std::snprintf(what, sizeof what, "the program ended (exit status %d)", WEXITSTATUS(status));
    Fail(what);
  }

  void Sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

  xcb_atom_t Atom(const char* name) {
    auto* reply = xcb_intern_atom_reply(
        c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (!reply) Fail("cannot intern an atom");
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
  }

  // Every new top-level window gets a damage watch as it is created, before
  // anyone can draw into it. Windows that cannot be drawn (input only) refuse
  // it with an error event, which is ignored.
  void OnCreate(const xcb_create_notify_event_t& e) {
    if (e.parent != root_) return;
    xcb_damage_create(c_, xcb_generate_id(c_), e.window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(c_);
    windows_.insert(e.window);
  }

  // A window is told apart by its _NET_WM_PID, which some programs (Xt's)
  // set only once the window is up: one without it yet is asked again.
  bool Ours(xcb_window_t window) {
    if (const auto known = owned_.find(window); known != owned_.end()) return known->second;
    auto* reply = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    const bool told = reply && xcb_get_property_value_length(reply) == 4;
    const bool ours = told && *static_cast<uint32_t*>(xcb_get_property_value(reply)) ==
                                  static_cast<uint32_t>(pid_);
    std::free(reply);
    if (told) owned_[window] = ours;
    return ours;
  }

  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = 0;
  uint8_t damageEvent_ = 0;
  xcb_atom_t pidAtom_ = 0;
  xcb_atom_t netWmName_ = 0;
  pid_t pid_ = 0;
  int exited_ = -1;  // the program's pidfd
  double start_ = 0;
  Event event_{nullptr, &std::free};
  std::map<xcb_window_t, bool> owned_;
  std::set<xcb_window_t> windows_;  // top-level, not yet destroyed
};

// Waits for the program's first paint and then for `quietMs` without damage;
// the window painted.
xcb_window_t Painted(Watch& watch, int quietMs) {
  double at = 0;
  const xcb_damage_notify_event_t* d = watch.NextDamage(kStartTimeoutMs, at);
  if (!d) Fail("no window of the program was painted");
  const xcb_window_t window = d->drawable;
  while (watch.NextDamage(quietMs, at)) {
  }
  return window;
}

int First(char** argv) {
  Watch watch(argv);
  double first = 0, last = 0;
  if (!watch.NextDamage(kStartTimeoutMs, first)) Fail("no window of the program was painted");
  const long long cpuNs = Total(ThreadsOf(watch.pid())).cpuNs;
  last = first;
  for (double at = 0; watch.NextDamage(kSettledQuietMs, at);) last = at;
  std::printf("first_paint_ms %.2f\nsettled_ms %.2f\ncpu_ms %.2f\n", first - watch.start(),
              last - watch.start(), cpuNs / 1e6);
  return 0;
}

int Resize(int count, bool maximise, char** argv) {
  Watch watch(argv);
  const xcb_window_t window = Painted(watch, kSettledQuietMs);
  std::vector<std::pair<uint32_t, uint32_t>> sizes;
  if (maximise) {
    // The whole screen from its top left, and back to the size it opened at.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(watch.connection())).data;
    auto* geometry = xcb_get_geometry_reply(watch.connection(),
                                            xcb_get_geometry(watch.connection(), window), nullptr);
    if (!geometry) Fail("cannot read the window's size");
    sizes = {{screen->width_in_pixels, screen->height_in_pixels},
             {geometry->width, geometry->height}};
    std::free(geometry);
    const uint32_t origin[] = {0, 0};
    xcb_configure_window(watch.connection(), window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                         origin);
  } else {
    // Grows and shrinks by steps that are not whole cells.
    for (int i = 0; i < 20; ++i) sizes.emplace_back(240 + 23 * i, 300 + 17 * i);
    for (int i = 19; i >= 0; --i) sizes.emplace_back(251 + 23 * i, 309 + 17 * i);
  }

  int painted = 0;
  const ThreadTimes t0 = Total(ThreadsOf(watch.pid()));
  const double wall0 = NowMs();
  for (int i = 0; i < count; ++i) {
    const auto [w, h] = sizes[i % sizes.size()];
    const uint32_t values[] = {w, h};
    xcb_configure_window(watch.connection(), window,
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(watch.connection());
    // Damage at the new size, then quiet: the program has drawn it.
    bool seen = false;
    double at = 0;
    while (const auto* d = watch.NextDamage(seen ? kResizeQuietMs : kResizeTimeoutMs, at))
      seen |= d->drawable == window && d->geometry.width == w && d->geometry.height == h;
    painted += seen;
  }
  const ThreadTimes t1 = Total(ThreadsOf(watch.pid()));
  std::printf("resizes %d\npainted %d\nresize_cpu_us %.1f\nresize_wakeups %.2f\nwall_ms %.0f\n",
              count, painted, (t1.cpuNs - t0.cpuNs) / 1e3 / count,
              static_cast<double>(t1.runs - t0.runs) / count, NowMs() - wall0);
  return painted == count ? 0 : 1;
}

int Idle(double seconds, char** argv) {
  Watch watch(argv);
  Painted(watch, kIdleSettleMs);
  const auto before = ThreadsOf(watch.pid());
  const double end = NowMs() + seconds * 1e3;
  int paints = 0;
  double last = -1e9;
  for (double at = 0;;) {
    const int left = static_cast<int>(end - NowMs());
    if (left <= 0 || !watch.NextDamage(left, at)) break;
    if (at - last >= kPaintGapMs) ++paints;
    last = at;
  }
  const auto after = ThreadsOf(watch.pid());
  const ThreadTimes t0 = Total(before), t1 = Total(after);
  const double cpuNs = static_cast<double>(t1.cpuNs - t0.cpuNs);
  std::printf("seconds %.1f\ncpu_ms %.3f\nwakeups %lld\npaints %d\ncpu_per_paint_us %.1f\n",
              seconds, cpuNs / 1e6, t1.runs - t0.runs, paints, paints ? cpuNs / 1e3 / paints : 0);
  for (const auto& [tid, t] : after) {
    const auto was = before.find(tid);
    const ThreadTimes b = was == before.end() ? ThreadTimes{} : was->second;
    std::printf("thread %s cpu_ms %.3f wakeups %lld\n", t.name.c_str(), (t.cpuNs - b.cpuNs) / 1e6,
                t.runs - b.runs);
  }
  return 0;
}

// Private_Dirty and Rss of the program, in kB.
std::pair<long, long> Memory(pid_t pid) {
  long dirty = -1, rss = -1;
  const std::string path = "/proc/" + std::to_string(pid) + "/smaps_rollup";
  if (FILE* f = std::fopen(path.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      std::sscanf(line, "Private_Dirty: %ld kB", &dirty);
      std::sscanf(line, "Rss: %ld kB", &rss);
    }
    std::fclose(f);
  }
  if (dirty < 0 || rss < 0) Fail("cannot read the program's memory");
  return {dirty, rss};
}

// Waits until the program's CPU time stands still for a while: what it was
// doing, freeing a dialog's records say, is done.
void Settle(Watch& watch) {
  const double end = NowMs() + kDrawnTimeoutMs;
  double at = 0;
  for (long long was = -1;;) {
    const long long now = Total(ThreadsOf(watch.pid())).cpuNs;
    if (now == was) return;
    if (NowMs() > end) Fail("the program never came to rest");
    was = now;
    for (const double until = NowMs() + kSettleMs; NowMs() < until;)
      watch.NextDamage(static_cast<int>(until - NowMs()), at);
  }
}

// Waits for a window of the program that is not in `front` to be painted,
// titled `title`, and then quiet; prints the figures of `name` from
// `pressedAt` and puts the window in front.
void Drawn(Watch& watch, std::vector<xcb_window_t>& front, const std::string& name,
           const std::string& title, double pressedAt, long long cpuAtPress) {
  double at = 0, first = 0, last = 0;
  long long cpuNs = 0;
  xcb_window_t window = 0;
  const double end = NowMs() + kDrawnTimeoutMs;
  while (!window) {
    const auto* d = watch.NextDamage(static_cast<int>(end - NowMs()), at);
    if (!d) Fail(("no new window was painted for " + name).c_str());
    if (std::find(front.begin(), front.end(), d->drawable) != front.end()) continue;
    window = d->drawable;
    const std::string shown = watch.Title(window);
    if (shown != title) Fail(("a window titled \"" + shown + "\" came for " + name).c_str());
    first = last = at;
    cpuNs = Total(ThreadsOf(watch.pid())).cpuNs;
  }
  while (const auto* d = watch.NextDamage(kDrawnQuietMs, at)) {
    if (d->drawable != window) continue;
    last = at;
    cpuNs = Total(ThreadsOf(watch.pid())).cpuNs;
  }
  std::printf("%s_first_ms %.2f\n%s_drawn_ms %.2f\n%s_cpu_ms %.2f\n", name.c_str(),
              first - pressedAt, name.c_str(), last - pressedAt, name.c_str(),
              (cpuNs - cpuAtPress) / 1e6);
  front.push_back(window);
}

// Waits until the window in front is destroyed.
void Closed(Watch& watch, std::vector<xcb_window_t>& front) {
  if (front.size() < 2) Fail("closed: no window of a step is in front");
  const double end = NowMs() + kDrawnTimeoutMs;
  const xcb_damage_notify_event_t* d = nullptr;
  double at = 0;
  while (watch.Exists(front.back()))
    if (!watch.NextEvent(static_cast<int>(end - NowMs()), d, at)) Fail("a window stayed open");
  front.pop_back();
}

int Steps(char** steps, char** argv) {
  Watch watch(argv);
  std::vector<xcb_window_t> front = {Painted(watch, kSettledQuietMs)};
  double pressedAt = 0;
  long long cpuAtPress = 0;
  for (char** step = steps; *step; ++step) {
    const std::string what = *step;
    auto argument = [&] {
      if (!*++step) Fail(("missing argument of " + what).c_str());
      return std::string(*step);
    };
    if (what == "press") {
      const std::string keys = argument();
      watch.Focus(front.back());
      cpuAtPress = Total(ThreadsOf(watch.pid())).cpuNs;
      pressedAt = watch.Press(keys);
    } else if (what == "drawn") {
      const std::string name = argument();
      Drawn(watch, front, name, argument(), pressedAt, cpuAtPress);
    } else if (what == "closed") {
      Closed(watch, front);
    } else if (what == "settle") {
      Settle(watch);
    } else if (what == "memory") {
      const std::string name = argument();
      Settle(watch);
      const auto [dirty, rss] = Memory(watch.pid());
      std::printf("%s_private_dirty_kb %ld\n%s_rss_kb %ld\n", name.c_str(), dirty, name.c_str(),
                  rss);
    } else if (what == "run") {
      const std::string command = argument();
      std::fflush(stdout);
      char* run[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                     const_cast<char*>(command.c_str()), nullptr};
      pid_t pid = 0;
      int status = 0;
      if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, run, environ) != 0 ||
          waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail(("failed: " + command).c_str());
    } else {
      Fail(("no such step: " + what).c_str());
    }
    std::fflush(stdout);
  }
  return 0;
}

int Exit(char** argv) {
  const double start = NowMs();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) Fail("cannot start");
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) Fail("cannot wait for the program");
  const double end = NowMs();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("the program failed");
  std::printf("exit_ms %.3f\n", end - start);
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: paint_watch first -- PROGRAM [ARG...]\n"
               "       paint_watch resize COUNT -- PROGRAM [ARG...]\n"
               "       paint_watch maximise COUNT -- PROGRAM [ARG...]\n"
               "       paint_watch idle SECONDS -- PROGRAM [ARG...]\n"
               "       paint_watch steps STEP... -- PROGRAM [ARG...]\n"
               "       paint_watch exit -- PROGRAM [ARG...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "first") == 0 && std::strcmp(argv[2], "--") == 0)
    return First(argv + 3);
  if (argc >= 4 && std::strcmp(argv[1], "exit") == 0 && std::strcmp(argv[2], "--") == 0)
    return Exit(argv + 3);
  if (argc >= 4 && std::strcmp(argv[1], "steps") == 0) {
    for (int i = 2; i < argc - 1; ++i) {
      if (std::strcmp(argv[i], "--") != 0) continue;
      argv[i] = nullptr;  // the steps end here
      return Steps(argv + 2, argv + i + 1);
    }
    return Usage();
  }
  if (argc < 5 || std::strcmp(argv[3], "--") != 0) return Usage();
  const double amount = std::atof(argv[2]);
  if (amount <= 0) return Usage();
  if (std::strcmp(argv[1], "resize") == 0) return Resize(static_cast<int>(amount), false, argv + 4);
  if (std::strcmp(argv[1], "maximise") == 0)
    return Resize(static_cast<int>(amount), true, argv + 4);
  if (std::strcmp(argv[1], "idle") == 0) return Idle(amount, argv + 4);
  return Usage();
}
