// Sorted insertion of many names into one list box, through the list box's
// messages, with the view catching up once at the end of each batch.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/dialog/listbox_items.h"
#include "platform/dlg.h"
#include "support/platform_testing.h"

namespace {

constexpr USHORT kDialog = 900;
constexpr USHORT kList = 901;
constexpr DlgItemTemplate kItems[] = {
    {WC_LISTBOX, kList, "", 5, 5, 150, 120, WS_VISIBLE | WS_TABSTOP | LS_HORZSCROLL},
};
constexpr DlgTemplate kTemplate = {
    kDialog, 437, "Names", 10, 10, 160, 130, FS_DLGBORDER, FCF_TITLEBAR | FCF_DLGBORDER, kItems};
const DlgTemplate* const kDialogs[] = {&kTemplate};
const ResourceDirectory kResources = {{}, {}, {}, kDialogs};

std::vector<std::string> RandomNames(std::size_t count) {
  std::mt19937 random(1990);
  std::vector<std::string> names(count);
  for (std::string& name : names) {
    name.resize(4 + random() % 9);
    for (char& c : name) c = static_cast<char>((random() % 2 ? 'a' : 'A') + random() % 26);
  }
  return names;
}

MRESULT BenchDlgProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

HWND OpenDialog() {
  static HWND dialog = [] {
    const HMODULE module = platform_testing::RegisterModule(&kResources);
    const HWND hwnd = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, BenchDlgProc, module, kDialog, nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("dialog-%1").arg(kDialog)) w->show();
    platform_testing::Pump();
    return hwnd;
  }();
  return dialog;
}

void BM_ListBoxSortedInsert(benchmark::State& state) {
  const auto names = RandomNames(static_cast<std::size_t>(state.range(0)));
  const HWND dialog = OpenDialog();
  for (auto _ : state) {
    state.PauseTiming();
    WinSendDlgItemMsg(dialog, kList, LM_DELETEALL, 0, 0);
    platform_testing::Pump();
    state.ResumeTiming();
    for (const std::string& name : names)
      WinSendDlgItemMsg(dialog, kList, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING),
                        MPFROMP(name.c_str()));
    platform_testing::Pump();  // the view catches up with the whole batch
  }
  if (LONGFROMMR(WinSendDlgItemMsg(dialog, kList, LM_QUERYITEMCOUNT, 0, 0)) != state.range(0))
    state.SkipWithError("the list box lost items");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ListBoxSortedInsert)
    ->Arg(10'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The item store alone, without messages or view.
void BM_ListItemsSortedInsert(benchmark::State& state) {
  const auto names = RandomNames(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    platform::ListItems items;
    for (const std::string& name : names) items.insert(items.sortedPosition(name), name);
    benchmark::DoNotOptimize(items.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ListItemsSortedInsert)
    ->Arg(10'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // a display is not needed
  WinCreateMsgQueue(WinInitialize(0), 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
