// The file chooser's opening in a directory of 30,000 files, from
// WM_INITDLG to the file list filled and shown, beside a floor: reading the
// same directory, classifying each entry as the search must (one status
// call each) and sorting the files' names in the list's order, alone.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "datestamp/file_chooser.h"
#include "platform/dialog/listbox_items.h"
#include "platform/dlg.h"
#include "platform/resource.h"
#include "resources/directory.h"
#include "resources/ids.h"
#include "support/platform_testing.h"

namespace {

constexpr int kFiles = 30000;

// Removed at exit; plain characters, so that nothing of it is destroyed
// before then.
char tree[] = "/tmp/dayloom-chooser-bench-XXXXXX";

// Camera files and documents, one in fifty hidden, one in a hundred a
// subdirectory.
void MakeTree() {
  if (mkdtemp(tree) == nullptr) std::abort();
  std::atexit([] {
    nftw(
        tree, [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
  });
  std::mt19937 random(2024);
  for (int i = 0; i < kFiles; ++i) {
    char name[96];
    const unsigned n = random() % 1000000;
    if (i % 100 == 1) {
      std::snprintf(name, sizeof name, "%s/Album %06u", tree, n);
      if (mkdir(name, 0755) != 0) std::abort();
      continue;
    }
    std::snprintf(name, sizeof name, "%s/%s%s_%06u-%d.%s", tree, i % 50 == 0 ? "." : "",
                  i % 2 ? "IMG" : "notes", n, i, i % 2 ? "JPG" : "txt");
    const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) std::abort();
    close(fd);
  }
}

// The dialog loaded and shown once, in the tree; each opening refills it.
HWND Chooser() {
  static const HWND dialog = [] {
    if (chdir(tree) != 0) std::abort();
    platform_testing::SetDriveRoots({tree});
    const HWND hwnd =
        WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, FILEDLGPROC, NULLHANDLE, DLG_CHOOSE_FILE, nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("dialog-%1").arg(DLG_CHOOSE_FILE)) w->show();
    platform_testing::Pump();
    return hwnd;
  }();
  return dialog;
}

LONG FileCount(HWND dialog) {
  return LONGFROMMR(WinSendDlgItemMsg(dialog, IDC_FILES, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
}

void BM_ChooserOpening(benchmark::State& state) {
  const HWND dialog = Chooser();
  for (auto _ : state) {
    WinSendMsg(dialog, WM_INITDLG, MPVOID, MPVOID);
    platform_testing::Pump();  // the lists' views catch up and are laid out
  }
  state.counters["files"] = static_cast<double>(FileCount(dialog));
}

// The same without the views: what the procedure itself spends.
void BM_ChooserOpeningMessagesOnly(benchmark::State& state) {
  const HWND dialog = Chooser();
  for (auto _ : state) {
    WinSendMsg(dialog, WM_INITDLG, MPVOID, MPVOID);
    state.PauseTiming();
    platform_testing::Pump();
    state.ResumeTiming();
  }
  state.counters["files"] = static_cast<double>(FileCount(dialog));
}

void BM_FloorReadClassifySort(benchmark::State& state) {
  std::size_t files = 0;
  for (auto _ : state) {
    DIR* stream = opendir(tree);
    std::vector<std::string> names;
    struct stat st {};
    while (const dirent* entry = readdir(stream)) {
      if (entry->d_name[0] == '.') continue;  // hidden, and "." and ".."
      if (fstatat(dirfd(stream), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
        names.emplace_back(entry->d_name);
    }
    closedir(stream);
    std::sort(names.begin(), names.end(),
              [](const auto& a, const auto& b) { return platform::CompareListText(a, b) < 0; });
    files = names.size();
    benchmark::DoNotOptimize(names.data());
  }
  state.counters["files"] = static_cast<double>(files);
}

BENCHMARK(BM_FloorReadClassifySort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserOpeningMessagesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserOpening)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // a display is not needed
  PlatformUseResources(ProgramResources);
  platform_testing::Reset();
  WinCreateMsgQueue(WinInitialize(0), 0);
  MakeTree();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
