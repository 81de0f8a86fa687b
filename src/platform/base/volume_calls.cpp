// Calls that can wait on a volume, on workers of their own. A worker runs
// one call at a time and, idle, waits for the next: spinning a little first
// where it has a core to itself (a status read and write-back is a handful
// of calls in quick succession, and waking a thread that sleeps costs more
// than most of them), then asleep. A call whose caller gave up holds its
// worker until the kernel returns; until then its volume answers every call
// at once with ERROR_NOT_READY, and on that worker what the call left is
// undone and the descriptors handed in meanwhile are closed before the
// volume is ready again.
#include "platform/base/volume_calls.h"

#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/mounts.h"
#include "platform/base/paths.h"
#include "platform/base/return_codes.h"
#include "platform/dos.h"
#include "platform/host/host.h"

namespace platform {
namespace {

enum CallState : int { kRunning, kAnswered, kGivenUp };

// How long a caller waits without the loop: what a volume that answers
// takes for one call, a directory of many thousands included.
constexpr auto kAnswerAtOnce = std::chrono::milliseconds(100);
// How long each side spins before it sleeps, where there is a core for
// each, in turns of a spin (some tens of nanoseconds each): some tens of
// microseconds, which most calls take less than.
constexpr unsigned kCallerSpins = 1000;
constexpr unsigned kWorkerSpins = 4000;

// The call a worker runs, one at a time; the worker keeps it between calls.
// What both sides look at for every call starts one cache line, the work
// with its inputs and results right behind, so that a call crosses between
// the cores as few times as it can. The path stays until the next call on
// another replaces it: a file's calls ask for it again and again.
struct Call {
  struct alignas(64) Hot {
    std::atomic<unsigned> posted{0};  // calls handed to the worker
    std::atomic<int> state{kAnswered};
    // Whether the caller may sleep on `state` or the host wait on `wake`:
    // only then does the worker wake them.
    std::atomic<bool> watched{false};
    const VolumeWorkKind* kind = nullptr;
    alignas(std::max_align_t) unsigned char work[kVolumeWorkBytes];
  } hot;
  std::string path;
  std::mutex mutex;            // guards wake
  std::function<void()> wake;  // the host's, while it waits
};
static_assert(offsetof(Call::Hot, work) == 32 && sizeof(Call::Hot) == 192);
static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);

// The caller sleeps on the call's state itself, with a timeout that is
// relative: an absolute deadline would be measured on a clock that a faked
// one (libfaketime, as the end-to-end tests run) shifts, and the kernel
// would wait for it on the real one.
void SleepWhileRunning(Call& call, const timespec* timeout) {
  syscall(SYS_futex, reinterpret_cast<int*>(&call.hot.state), FUTEX_WAIT_PRIVATE, int{kRunning},
          timeout, nullptr, 0);
}

void WakeSleeper(Call& call) {
  syscall(SYS_futex, reinterpret_cast<int*>(&call.hot.state), FUTEX_WAKE_PRIVATE, 1, nullptr,
          nullptr, 0);
}

// A volume whose call was given up, until that call returns.
struct Outstanding {
  const Call* call;
  std::string mountPoint;
  std::vector<int> leftovers;  // descriptors to close once it has returned
};

class Worker;

struct Pool {
  std::mutex mutex;
  std::vector<Worker*> idle;
  std::vector<Outstanding> outstanding;
  std::atomic<std::size_t> outstandingCount{0};  // read without the mutex
};

// Never destroyed: a worker may still be in a call at exit. A child of a
// fork has none of the workers, so it starts with a pool of its own.
Pool* thePool = nullptr;
// The worker that answered the calling thread last, kept by it (there is
// one calling thread) as it is likely to be spinning still.
Worker* kept = nullptr;

Pool& ThePool() {
  static const bool made = [] {
    thePool = new Pool;
    return pthread_atfork(nullptr, nullptr, [] {
             thePool = new Pool;
             kept = nullptr;
           }) == 0;
  }();
  static_cast<void>(made);
  return *thePool;
}

// Spinning helps only where the other side has a core of its own.
bool SharesOneCore() {
  static const bool one = [] {
    cpu_set_t cpus;
    return sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) < 2;
  }();
  return one;
}

// Spins until `done`, for at most that many turns.
template <typename Done>
bool SpinUntil(Done done, unsigned turns) {
  if (SharesOneCore()) return done();
  for (unsigned i = 0; i < turns; ++i) {
    if (done()) return true;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  return done();
}

bool IsAnswered(const Call& call) {
  return call.hot.state.load() == kAnswered;
}

class Worker {
 public:
  // The kept worker, an idle one, or a new one; nullptr when no thread can
  // be had.
  static Worker* Take() {
    Pool& pool = ThePool();
    if (Worker* worker = std::exchange(kept, nullptr)) return worker;
    {
      std::lock_guard lock(pool.mutex);
      if (!pool.idle.empty()) {
        Worker* worker = pool.idle.back();
        pool.idle.pop_back();
        return worker;
      }
    }
    auto* worker = new Worker;
    try {
      std::thread([worker] { worker->Loop(); }).detach();
    } catch (const std::system_error&) {
      delete worker;
      return nullptr;
    }
    return worker;
  }

  Call& TheCall() { return call_; }

  void Post(const std::string& path, void* work, const VolumeWorkKind& kind) {
    if (call_.path != path) call_.path = path;
    Call::Hot& hot = call_.hot;
    kind.moveIn(work, hot.work);
    hot.kind = &kind;
    hot.watched.store(false, std::memory_order_relaxed);
    hot.state.store(kRunning, std::memory_order_relaxed);
    hot.posted.fetch_add(1, std::memory_order_release);
    hot.posted.notify_one();
  }

  // The results, once the call was answered.
  void TakeResults(void* work) { call_.hot.kind->moveOut(call_.hot.work, work); }

  // Back to its caller's keeping once it has taken the answer; a worker
  // kept before goes to the pool.
  void Answered() {
    if (Worker* before = std::exchange(kept, this)) before->Idle();
  }

 private:
  void Idle() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    pool.idle.push_back(this);
  }

  void Loop() {
    // Signals go to the thread that draws, as they did before there were
    // workers: none interrupts a call here.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    unsigned taken = 0;
    for (;;) {
      std::atomic<unsigned>& calls = call_.hot.posted;
      auto posted = [&] { return calls.load(std::memory_order_acquire) != taken; };
      if (!SpinUntil(posted, kWorkerSpins))
        while (!posted()) calls.wait(taken, std::memory_order_acquire);
      ++taken;
      Run();
    }
  }

  void Run() {
    Call::Hot& hot = call_.hot;
    hot.kind->run(hot.work, call_.path, VolumeCallProgress(hot.state));
    int running = kRunning;
    if (hot.state.compare_exchange_strong(running, kAnswered)) {
      if (hot.watched.load()) {
        {
          std::lock_guard lock(call_.mutex);
          if (call_.wake) call_.wake();
        }
        WakeSleeper(call_);
      }
      return;  // its caller hands the worker back
    }
    hot.kind->abandon(hot.work);
    CloseLeftovers();
    Idle();
  }

  // The volume is ready again once every descriptor handed in while the
  // call was out is closed.
  void CloseLeftovers() {
    Pool& pool = ThePool();
    for (;;) {
      std::vector<int> leftovers;
      {
        std::lock_guard lock(pool.mutex);
        const auto entry = std::find_if(pool.outstanding.begin(), pool.outstanding.end(),
                                        [&](const Outstanding& o) { return o.call == &call_; });
        if (entry == pool.outstanding.end()) return;
        if (entry->leftovers.empty()) {
          pool.outstanding.erase(entry);
          pool.outstandingCount.store(pool.outstanding.size());
          return;
        }
        leftovers.swap(entry->leftovers);
      }
      for (const int fd : leftovers) close(fd);
    }
  }

  Call call_;
};

// The call as the host sees it while it waits.
class CallWait final : public VolumeWait {
 public:
  explicit CallWait(Call& call) : call_(call), volume_(MountPointOf(call.path)) {}
  ~CallWait() override {
    std::lock_guard lock(call_.mutex);
    call_.wake = nullptr;
  }

  const std::string& Volume() const override { return volume_; }
  bool Answered() const override { return IsAnswered(call_); }
  void WakeOnAnswer(std::function<void()> wake) override {
    std::unique_lock lock(call_.mutex);
    if (!IsAnswered(call_)) {
      call_.wake = std::move(wake);
      return;
    }
    lock.unlock();
    wake();
  }

 private:
  Call& call_;
  const std::string volume_;
};

// Whether the call answers before the loop has to take over. From here on
// the worker tells of its answer.
bool AnswersAtOnce(Call& call) {
  if (SpinUntil([&] { return IsAnswered(call); }, kCallerSpins)) return true;
  call.hot.watched.store(true);
  const auto started = std::chrono::steady_clock::now();
  while (!IsAnswered(call)) {
    const auto left = kAnswerAtOnce - (std::chrono::steady_clock::now() - started);
    if (left <= std::chrono::nanoseconds::zero()) return false;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const timespec timeout = {static_cast<time_t>(ns / 1000000000),
                              static_cast<long>(ns % 1000000000)};
    SleepWhileRunning(call, &timeout);
  }
  return true;
}

void WaitForAnswer(Call& call) {
  while (!IsAnswered(call)) SleepWhileRunning(call, nullptr);
}

// The volume stays out until the call returns; false when it answered
// just as the user gave up, and its results count.
bool GiveUp(Call& call, const std::string& mountPoint) {
  Pool& pool = ThePool();
  {
    // Entered first: the worker looks for it once it sees the call given up.
    std::lock_guard lock(pool.mutex);
    pool.outstanding.push_back({&call, mountPoint, {}});
    pool.outstandingCount.store(pool.outstanding.size());
  }
  int running = kRunning;
  if (call.hot.state.compare_exchange_strong(running, kGivenUp)) return true;
  std::lock_guard lock(pool.mutex);
  std::erase_if(pool.outstanding, [&](const Outstanding& o) { return o.call == &call; });
  pool.outstandingCount.store(pool.outstanding.size());
  return false;
}

// The call given up and not yet returned on the volume that holds `path`,
// if any; with the pool's mutex held. A volume mounted inside that one
// counts as held too: its names are reached through the one that waits.
Outstanding* OutstandingOn(Pool& pool, const std::string& path) {
  for (Outstanding& o : pool.outstanding)
    if (IsWithin(path, o.mountPoint)) return &o;
  return nullptr;
}

}  // namespace

bool VolumeCallProgress::GivenUp() const {
  return state_.load() == kGivenUp;
}

USHORT VolumeReady(const std::string& path) {
  Pool& pool = ThePool();
  if (pool.outstandingCount.load() == 0) return NO_ERROR;
  std::lock_guard lock(pool.mutex);
  return OutstandingOn(pool, path) ? ERROR_NOT_READY : NO_ERROR;
}

USHORT CallWithWork(const std::string& path, void* work, const VolumeWorkKind& kind) {
  if (const USHORT rc = VolumeReady(path); rc != NO_ERROR) return rc;
  Worker* worker = Worker::Take();
  if (worker == nullptr) return ERROR_GEN_FAILURE;
  worker->Post(path, work, kind);
  Call& call = worker->TheCall();
  if (!AnswersAtOnce(call)) {
    bool waited = false;
    std::string mountPoint;
    {
      CallWait wait(call);
      waited = host().WaitForVolume(wait);
      mountPoint = wait.Volume();
    }
    // The worker lets go of the call once it returns.
    if (!waited && GiveUp(call, mountPoint)) return ERROR_NOT_READY;
    WaitForAnswer(call);
  }
  worker->TakeResults(work);
  worker->Answered();
  return NO_ERROR;
}

USHORT CloseOnVolume(const std::string& path, int fd) {
  if (Pool& pool = ThePool(); pool.outstandingCount.load() != 0) {
    std::lock_guard lock(pool.mutex);
    if (Outstanding* o = OutstandingOn(pool, path)) {
      o->leftovers.push_back(fd);
      return NO_ERROR;
    }
  }
  struct Closing {
    int fd;
    USHORT rc = NO_ERROR;
    void Run(const std::string&, const VolumeCallProgress&) {
      if (close(fd) != 0) rc = LastError();
    }
  } closing{fd};
  switch (CallOnVolume(path, closing)) {
    case NO_ERROR:
      return closing.rc;
    case ERROR_NOT_READY:
      return NO_ERROR;  // given up: its worker closes it once the volume answers
    default:
      return close(fd) == 0 ? NO_ERROR : LastError();  // no worker: here, rather than never
  }
}

}  // namespace platform
