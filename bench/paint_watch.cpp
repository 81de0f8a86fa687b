// Watches a program's windows on the X display from the outside, through the
// DAMAGE extension: when its first pixels reach the server, what resizing it
// costs, and what it does while nobody touches it. It starts the program
// itself, once it watches the display, and ends it (SIGTERM) when done.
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
//   paint_watch idle SECONDS -- PROGRAM [ARG...]
//     Once painted and quiet for a second, SECONDS untouched:
//     cpu_ms, wakeups (times its threads were put on a CPU), paints (bursts
//     of damage 100 ms or more apart), cpu_per_paint_us; then each thread.
//
// Several may watch one display at once: a window counts as the program's
// when its _NET_WM_PID says so. Their windows must not overlap, since
// drawing that nobody sees is no damage. The display must have no window
// manager, so that a configure request takes effect as it stands.
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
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

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "paint_watch: %s\n", what);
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
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    Sync();
    start_ = NowMs();
    if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv, environ) != 0) Fail("cannot start");
  }

  ~Watch() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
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
      event_ = Next(static_cast<int>(end - NowMs()));
      if (!event_) return nullptr;
      at = NowMs();
      const uint8_t type = event_->response_type & 0x7F;
      if (type == XCB_CREATE_NOTIFY) {
        OnCreate(*reinterpret_cast<xcb_create_notify_event_t*>(event_.get()));
      } else if (type == damageEvent_) {
        const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(event_.get());
        if (Ours(d->drawable)) return d;
      }
    }
  }

 private:
  Event Next(int timeoutMs) {
    const double end = NowMs() + timeoutMs;
    for (;;) {
      if (xcb_generic_event_t* e = xcb_poll_for_event(c_)) return {e, &std::free};
      if (xcb_connection_has_error(c_)) Fail("the display went away");
      const int left = static_cast<int>(end - NowMs());
      if (left <= 0) return {nullptr, &std::free};
      pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
      poll(&p, 1, left);
    }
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
  }

  bool Ours(xcb_window_t window) {
    auto [it, added] = owned_.try_emplace(window, false);
    if (added) {
      auto* reply = xcb_get_property_reply(
          c_, xcb_get_property(c_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
      if (reply && xcb_get_property_value_length(reply) == 4)
        it->second =
            *static_cast<uint32_t*>(xcb_get_property_value(reply)) == static_cast<uint32_t>(pid_);
      std::free(reply);
    }
    return it->second;
  }

  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = 0;
  uint8_t damageEvent_ = 0;
  xcb_atom_t pidAtom_ = 0;
  pid_t pid_ = 0;
  double start_ = 0;
  Event event_{nullptr, &std::free};
  std::map<xcb_window_t, bool> owned_;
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

int Resize(int count, char** argv) {
  Watch watch(argv);
  const xcb_window_t window = Painted(watch, kSettledQuietMs);
  // Grows and shrinks by steps that are not whole cells.
  std::vector<std::pair<uint32_t, uint32_t>> sizes;
  for (int i = 0; i < 20; ++i) sizes.emplace_back(240 + 23 * i, 300 + 17 * i);
  for (int i = 19; i >= 0; --i) sizes.emplace_back(251 + 23 * i, 309 + 17 * i);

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

int Usage() {
  std::fprintf(stderr,
               "usage: paint_watch first -- PROGRAM [ARG...]\n"
               "       paint_watch resize COUNT -- PROGRAM [ARG...]\n"
               "       paint_watch idle SECONDS -- PROGRAM [ARG...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "first") == 0 && std::strcmp(argv[2], "--") == 0)
    return First(argv + 3);
  if (argc < 5 || std::strcmp(argv[3], "--") != 0) return Usage();
  const double amount = std::atof(argv[2]);
  if (amount <= 0) return Usage();
  if (std::strcmp(argv[1], "resize") == 0) return Resize(static_cast<int>(amount), argv + 4);
  if (std::strcmp(argv[1], "idle") == 0) return Idle(amount, argv + 4);
  return Usage();
}
