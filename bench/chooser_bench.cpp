// The in-process part of the chooser's opening (bench/chooser.sh times the
// whole on the real binary), over the directories of bench/chooser_tree.h:
// 1,000 / 10,000 / 30,000 / 100,000 entries, names outside ASCII, the last
// past what a list holds. Each opening builds the dialog from its template
// (WM_INITDLG reads the directory and fills the lists), shows it and lets
// the views catch up and paint (offscreen), then dismisses and destroys it,
// as a use of the chooser does. The counters split the time:
//   load_ms   template to widgets, and WM_INITDLG: the search and the
//             lists' insertion
//   show_ms   shown, the views caught up, laid out and painted
//   close_ms  dismissed and destroyed: the lists' items freed
// Beside it the floor of bench/chooser_floor.cpp (readdir, one fstatat per
// entry, hidden names skipped, the files and the directories sorted once
// in the list's order), and the same without the sorts, in-process.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "chooser_tree.h"
#include "datestamp/file_chooser.h"
#include "platform/dialog/listbox_items.h"
#include "platform/dlg.h"
#include "platform/resource.h"
#include "resources/directory.h"
#include "resources/ids.h"
#include "support/dialog_items.h"
#include "support/platform_testing.h"

namespace {

constexpr int kSizes[] = {1000, 10000, 30000, 100000};
constexpr LONG kListCap = 32767;

// Removed at exit; plain characters, so that nothing of it is destroyed
// before then.
char trees[] = "/tmp/dayloom-chooser-bench-XXXXXX";

std::string TreeOf(int entries) {
  return std::string(trees) + "/" + std::to_string(entries);
}

void MakeTrees() {
  if (mkdtemp(trees) == nullptr) std::abort();
  std::atexit([] {
    nftw(
        trees, [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
  });
  for (const int n : kSizes) {
    const std::string dir = TreeOf(n);
    if (mkdir(dir.c_str(), 0755) != 0 || !chooser_tree::Make(dir, n)) std::abort();
  }
}

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The floor's work: the listed files and directories of `dir`, each sorted
// in the list's order when `sort` says so.
struct Listing {
  std::vector<std::string> files, directories;
};

Listing ReadClassify(const std::string& dir, bool sort) {
  Listing listing;
  DIR* stream = opendir(dir.c_str());
  struct stat st {};
  while (const dirent* entry = readdir(stream)) {
    if (entry->d_name[0] == '.') continue;  // hidden, and "." and ".."
    if (fstatat(dirfd(stream), entry->d_name, &st, 0) != 0) continue;
    (S_ISDIR(st.st_mode) ? listing.directories : listing.files).emplace_back(entry->d_name);
  }
  closedir(stream);
  if (sort) {
    const auto inListOrder = [](const auto& a, const auto& b) {
      return platform::CompareListText(a, b) < 0;
    };
    std::sort(listing.files.begin(), listing.files.end(), inListOrder);
    std::sort(listing.directories.begin(), listing.directories.end(), inListOrder);
  }
  return listing;
}

// The chooser opens where the program was started, on the root file
// system's drive, as the real binary does in bench/chooser.sh.
void OpenIn(const std::string& dir) {
  if (chdir(dir.c_str()) != 0) std::abort();
  platform_testing::SetDriveRoots({"/"});
}

std::string ItemText(HWND dialog, USHORT list, SHORT position) {
  char text[1024] = {};
  WinSendDlgItemMsg(dialog, list, LM_QUERYITEMTEXT, MPFROM2SHORT(position, sizeof text),
                    MPFROMP(text));
  return text;
}

// The file list must hold the directory's files, the first of them first
// (past the cap too: the alphabetically first), or the figure measures
// nothing.
void CheckListed(benchmark::State& state, HWND dialog, const Listing& expected) {
  const LONG listed =
      LONGFROMMR(WinSendDlgItemMsg(dialog, IDC_FILES, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
  const LONG files = static_cast<LONG>(expected.files.size());
  state.counters["files"] = static_cast<double>(listed);
  if (listed != std::min(files, kListCap))
    state.SkipWithError("the file list does not hold the directory's files");
  else if (ItemText(dialog, IDC_FILES, 0) != expected.files.front())
    state.SkipWithError("the file list does not start with the first file");
}

void BM_ChooserOpening(benchmark::State& state) {
  const std::string dir = TreeOf(static_cast<int>(state.range(0)));
  OpenIn(dir);
  double load = 0, show = 0, close = 0;
  bool checked = false;
  for (auto _ : state) {
    const double t0 = NowMs();
    const HWND dialog =
        WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, FILEDLGPROC, NULLHANDLE, DLG_CHOOSE_FILE, nullptr);
    const double t1 = NowMs();
    QWidget* widget = dialog_items::DialogWidget(DLG_CHOOSE_FILE);
    if (!widget) {
      state.SkipWithError("the chooser was not built");
      break;
    }
    widget->show();
    platform_testing::Pump();  // the views catch up, are laid out and painted
    const double t2 = NowMs();
    if (!checked) {
      state.PauseTiming();
      CheckListed(state, dialog, ReadClassify(dir, true));
      checked = true;
      state.ResumeTiming();
    }
    const double t3 = NowMs();
    WinDismissDlg(dialog, DID_CANCEL);
    WinDestroyWindow(dialog);
    platform_testing::Pump();
    const double t4 = NowMs();
    load += t1 - t0;
    show += t2 - t1;
    close += t4 - t3;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["load_ms"] = load / n;
  state.counters["show_ms"] = show / n;
  state.counters["close_ms"] = close / n;
}

void Floor(benchmark::State& state, bool sort) {
  const std::string dir = TreeOf(static_cast<int>(state.range(0)));
  std::size_t files = 0;
  for (auto _ : state) {
    const Listing listing = ReadClassify(dir, sort);
    files = listing.files.size();
    benchmark::DoNotOptimize(listing.files.data());
  }
  state.counters["files"] = static_cast<double>(files);
}

void BM_FloorReadClassifySort(benchmark::State& state) {
  Floor(state, true);
}
void BM_FloorReadClassify(benchmark::State& state) {
  Floor(state, false);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const int n : kSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FloorReadClassify)->Apply(Sizes);
BENCHMARK(BM_FloorReadClassifySort)->Apply(Sizes);
BENCHMARK(BM_ChooserOpening)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // a display is not needed
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PlatformUseResources(ProgramResources);
  platform_testing::Reset();
  WinCreateMsgQueue(WinInitialize(0), 0);
  MakeTrees();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
