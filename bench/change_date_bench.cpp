// Opening the Change File Date dialog in-process (its five lists filled, its
// seven texts set, the views caught up; offscreen, so nothing is mapped or
// drawn on a display: bench/change_date.sh times what a user waits for,
// from Return in the chooser to the dialog painted), and one file's status
// read and written back beside three floors: the least a tool given a path
// does to stamp it (open, lock, fstat, futimens, close), which only writes;
// the least that reads the status and then writes it, like for like; and
// the very system calls of the read and the write, issued directly, which
// leave the program's own work between them. Then a set of 10,000
// files on tmpfs given the first one's stamp, from the decision to the
// account, beside each of them read and written back in turn.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "datestamp/change_date_dialog.h"
#include "datestamp/file_status_access.h"
#include "datestamp/stamp_set.h"
#include "platform/dlg.h"
#include "platform/dos.h"
#include "resources/directory.h"
#include "resources/ids.h"
#include "state/app_state.h"
#include "support/dialog_items.h"
#include "support/platform_testing.h"

namespace {

// Last written 21 December 1990 at 14:05:36, 1000 bytes in 2048.
void UseFile(const char* name) {
  std::snprintf(AppState.fileName, sizeof AppState.fileName, "%s", name);
  FILESTATUS status{};
  status.fdateLastWrite = MakeFDate(21, 12, 10);
  status.ftimeLastWrite = MakeFTime(18, 5, 14);
  status.cbFile = 1000;
  status.cbFileAlloc = 2048;
  AppState.statusAsRead = status;
  AppState.workingStatus = status;
}

HWND Load() {
  return WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, CHANGEDATEDLGPROC, NULLHANDLE, DLG_CHANGE_DATE,
                    nullptr);
}

// The lists must hold their tables and the stamp its text, or the figure
// measures nothing.
void CheckOpened(benchmark::State& state, HWND dialog) {
  char text[32] = {};
  WinQueryDlgItemText(dialog, IDC_LAST_WRITE, sizeof text, text);
  const LONG minutes =
      LONGFROMMR(WinSendDlgItemMsg(dialog, IDC_MINUTE, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
  if (std::string(text) != "12-21-90   14:05:36" || minutes != 61)
    state.SkipWithError("the dialog did not open on the file");
}

// WM_INITDLG again on a loaded dialog: the lists emptied and filled, the
// texts set, the selections made, and the views caught up with all of it.
void BM_InitChangeDateDialog(benchmark::State& state) {
  UseFile("/home/ann/letters/ledger.txt");
  const HWND dialog = Load();
  for (auto _ : state) {
    WinSendMsg(dialog, WM_INITDLG, MPVOID, MPVOID);
    platform_testing::Pump();
  }
  CheckOpened(state, dialog);
  WinDestroyWindow(dialog);
}
BENCHMARK(BM_InitChangeDateDialog)->Unit(benchmark::kMicrosecond);

// The whole of it: the widgets built from the template, WM_INITDLG, the
// views caught up, and the dialog destroyed again.
void BM_LoadChangeDateDialog(benchmark::State& state) {
  UseFile("/home/ann/letters/ledger.txt");
  for (auto _ : state) {
    const HWND dialog = Load();
    platform_testing::Pump();
    state.PauseTiming();
    CheckOpened(state, dialog);
    state.ResumeTiming();
    WinDestroyWindow(dialog);
  }
}
BENCHMARK(BM_LoadChangeDateDialog)->Unit(benchmark::kMicrosecond);

// Removed at exit; plain characters, so that nothing of it is destroyed
// before then.
char directory[] = "/tmp/dayloom-bench-XXXXXX";

const std::string& BenchFile() {
  static const std::string path = [] {
    if (mkdtemp(directory) == nullptr) std::abort();
    std::string file = std::string(directory) + "/ledger.txt";
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0 || write(fd, "some text\n", 10) != 10) std::abort();
    close(fd);
    std::atexit([] {
      unlink((std::string(directory) + "/ledger.txt").c_str());
      rmdir(directory);
    });
    return file;
  }();
  return path;
}

// Two stamps taken in turn, so that every write changes the file.
void BM_ReadAndWriteFileStatus(benchmark::State& state) {
  const std::string& path = BenchFile();
  const FTIME times[2] = {MakeFTime(0, 5, 14), MakeFTime(0, 6, 14)};
  int i = 0;
  for (auto _ : state) {
    if (ReadFileStatus(path.c_str(), HWND_DESKTOP) != 1) state.SkipWithError("read failed");
    AppState.workingStatus.fdateLastWrite = MakeFDate(21, 12, 10);
    AppState.workingStatus.ftimeLastWrite = times[i ^= 1];
    if (WriteFileStatus(path.c_str(), HWND_DESKTOP) != 1) state.SkipWithError("write failed");
  }
  if (!platform_testing::MessageBoxes().empty()) state.SkipWithError("a box was shown");
}
BENCHMARK(BM_ReadAndWriteFileStatus)->Unit(benchmark::kMicrosecond);

// The least a tool given a path does to stamp it: open, lock, fstat,
// futimens (a new last-write time each turn, the access time left), close.
void StampAsAToolDoes(const std::string& path, timespec (&times)[2], benchmark::State& state) {
  const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) state.SkipWithError("open or lock failed");
  struct stat st {};
  if (fstat(fd, &st) != 0) state.SkipWithError("fstat failed");
  times[1].tv_sec ^= 120;
  if (futimens(fd, times) != 0) state.SkipWithError("futimens failed");
  close(fd);
}

// The floor: the path opened for update without blocking, locked, its
// status read, its last-write time set and the file closed, once each.
void BM_OpenLockFstatFutimensClose(benchmark::State& state) {
  const std::string& path = BenchFile();
  timespec times[2] = {{0, UTIME_OMIT}, {660000000, 0}};
  for (auto _ : state) {
    StampAsAToolDoes(path, times, state);
  }
}
BENCHMARK(BM_OpenLockFstatFutimensClose)->Unit(benchmark::kMicrosecond);

// Like for like: the status read (open to read, a shared lock, statx for
// the birth time, close), then written as the floor above writes it.
void BM_ToolReadThenWrite(benchmark::State& state) {
  const std::string& path = BenchFile();
  timespec times[2] = {{0, UTIME_OMIT}, {660000000, 0}};
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || flock(fd, LOCK_SH | LOCK_NB) != 0) state.SkipWithError("read open failed");
    struct statx sx {};
    if (statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
      state.SkipWithError("statx failed");
    close(fd);
    StampAsAToolDoes(path, times, state);
  }
}
BENCHMARK(BM_ToolReadThenWrite)->Unit(benchmark::kMicrosecond);

// The system calls ReadFileStatus and WriteFileStatus make, in their order
// (as strace shows them), with nothing between: the name looked up without
// opening it, checked and opened through /proc/self/fd, both kinds of lock,
// the status with its file system, the zone's watch asked, and the stamp
// set and read back. Keep it in step with the platform.
void BM_TheirSystemCallsDirectly(benchmark::State& state) {
  const std::string& path = BenchFile();
  const int zoneWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (zoneWatch < 0 || inotify_add_watch(zoneWatch, "/etc", IN_CREATE | IN_DELETE) < 0)
    state.SkipWithError("no watch");
  char events[4096];
  timespec times[2] = {{0, UTIME_OMIT}, {660000000, 0}};
  const auto lookUp = [&] {
    const int pathFd = open(path.c_str(), O_PATH | O_CLOEXEC);
    struct stat st {};
    if (pathFd < 0 || fstat(pathFd, &st) != 0) state.SkipWithError("look-up failed");
    return pathFd;
  };
  const auto openThrough = [&](int pathFd, int flags) {
    const std::string proc = "/proc/self/fd/" + std::to_string(pathFd);
    const int fd = open(proc.c_str(), flags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    close(pathFd);
    return fd;
  };
  for (auto _ : state) {
    int fd = openThrough(lookUp(), O_RDONLY);
    flock(fd, LOCK_SH | LOCK_NB);
    struct flock record {};
    record.l_type = F_RDLCK;
    fcntl(fd, F_OFD_SETLK, &record);
    struct statx sx {};
    statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &sx);
    if (read(zoneWatch, events, sizeof events) > 0) state.SkipWithError("the zone changed");
    struct statfs fs {};
    fstatfs(fd, &fs);
    close(fd);

    const int pathFd = lookUp();
    fstatfs(pathFd, &fs);
    fd = openThrough(pathFd, O_RDWR);
    flock(fd, LOCK_EX | LOCK_NB);
    record.l_type = F_WRLCK;
    fcntl(fd, F_OFD_SETLK, &record);
    struct stat st {};
    fstat(fd, &st);
    if (read(zoneWatch, events, sizeof events) > 0) state.SkipWithError("the zone changed");
    times[1].tv_sec ^= 120;
    if (futimens(fd, times) != 0) state.SkipWithError("futimens failed");
    fstat(fd, &st);
    close(fd);
  }
  close(zoneWatch);
}
BENCHMARK(BM_TheirSystemCallsDirectly)->Unit(benchmark::kMicrosecond);

// 10,000 files on a tmpfs (DAYLOOM_BENCH_TMPFS, else /dev/shm), made once and
// removed at exit; every file is written with its own stamp in each pass.
constexpr int kSetFiles = 10000;

const std::vector<std::string>& SetFiles() {
  static const std::vector<std::string> files = [] {
    const char* tmpfs = std::getenv("DAYLOOM_BENCH_TMPFS");
    static std::string place = std::string(tmpfs ? tmpfs : "/dev/shm") + "/dayloom-set-XXXXXX";
    if (mkdtemp(place.data()) == nullptr) std::abort();
    std::vector<std::string> made;
    for (int i = 0; i < kSetFiles; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/photo-%05d.jpg", i);
      made.push_back(place + name);
      const int fd = open(made.back().c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (fd < 0 || write(fd, "some text\n", 10) != 10) std::abort();
      close(fd);
    }
    std::atexit([] {
      for (const std::string& file : SetFiles()) unlink(file.c_str());
      rmdir(place.c_str());
    });
    return made;
  }();
  return files;
}

long ResidentKiB() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The whole set through the program: the first file's Change File Date
// (untimed) with its minute taken in turn, Same for All, and the clock
// stopped once the account shows every file stamped. Counters: the time of
// one file of the run, and what the resident memory grew by over a run.
void BM_StampSetOf10000Files(benchmark::State& state) {
  std::vector<PCSZ> names;
  for (const std::string& file : SetFiles()) names.push_back(file.c_str());
  int minute = 5;
  std::chrono::steady_clock::time_point start;
  double seconds = 0;
  long grown = 0;
  platform_testing::SetDialogDriver([&](HWND hwndDlg) {
    switch (WinQueryWindowUShort(hwndDlg, QWS_ID)) {
      case DLG_CHANGE_DATE:
        dialog_items::Select(hwndDlg, IDC_MINUTE, minute);
        return dialog_items::Press(hwndDlg, DID_OK);
      case DLG_SAME_STAMP:
        start = std::chrono::steady_clock::now();
        return dialog_items::Press(hwndDlg, IDC_SAME_FOR_ALL);
      default:
        while (dialog_items::ItemText(hwndDlg, DID_CANCEL) != "~OK") platform_testing::Pump();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (dialog_items::ItemText(hwndDlg, IDC_SET_LEFT) != "Left as they were: 0")
          state.SkipWithError("not every file was stamped");
        return dialog_items::Press(hwndDlg, DID_CANCEL);
    }
  });
  double total = 0;
  for (auto _ : state) {
    minute = minute == 5 ? 6 : 5;
    const long before = ResidentKiB();
    DatestampNamedFiles(names.data(), static_cast<ULONG>(names.size()), HWND_DESKTOP);
    grown = std::max(grown, ResidentKiB() - before);
    state.SetIterationTime(seconds);
    total += seconds;
  }
  platform_testing::SetDialogDriver({});
  state.counters["us_per_file"] = total * 1e6 / (state.iterations() * (kSetFiles - 1));
  state.counters["rss_growth_KiB"] = static_cast<double>(grown);
}
BENCHMARK(BM_StampSetOf10000Files)->UseManualTime()->Unit(benchmark::kMillisecond);

// Beside it: ReadFileStatus and WriteFileStatus on each of the same files.
void BM_ReadAndWriteEachOf10000Files(benchmark::State& state) {
  const FTIME times[2] = {MakeFTime(0, 5, 14), MakeFTime(0, 6, 14)};
  int i = 0;
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    i ^= 1;
    for (const std::string& file : SetFiles()) {
      if (ReadFileStatus(file.c_str(), HWND_DESKTOP) != 1) state.SkipWithError("read failed");
      AppState.workingStatus.fdateLastWrite = MakeFDate(21, 12, 10);
      AppState.workingStatus.ftimeLastWrite = times[i];
      if (WriteFileStatus(file.c_str(), HWND_DESKTOP) != 1) state.SkipWithError("write failed");
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["us_per_file"] = total * 1e6 / (state.iterations() * kSetFiles);
}
BENCHMARK(BM_ReadAndWriteEachOf10000Files)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // a display is not needed
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PlatformUseResources(ProgramResources);
  platform_testing::Reset();
  platform_testing::AnswerMessageBoxes();
  WinCreateMsgQueue(WinInitialize(0), 0);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
