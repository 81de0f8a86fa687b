// Opening the Change File Date dialog in-process (its five lists filled, its
// seven texts set, the views caught up), and one file's status read and
// written back beside the least that can cost: one fstat and one futimens.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "datestamp/change_date_dialog.h"
#include "datestamp/file_status_access.h"
#include "platform/dlg.h"
#include "platform/dos.h"
#include "resources/directory.h"
#include "resources/ids.h"
#include "state/app_state.h"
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

// The floor: one fstat and one futimens on a file held open.
void BM_FstatAndFutimens(benchmark::State& state) {
  const int fd = open(BenchFile().c_str(), O_RDWR);
  timespec times[2] = {{0, UTIME_OMIT}, {660000000, 0}};
  for (auto _ : state) {
    struct stat st {};
    if (fstat(fd, &st) != 0) state.SkipWithError("fstat failed");
    times[1].tv_sec ^= 120;
    if (futimens(fd, times) != 0) state.SkipWithError("futimens failed");
  }
  close(fd);
}
BENCHMARK(BM_FstatAndFutimens)->Unit(benchmark::kMicrosecond);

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
