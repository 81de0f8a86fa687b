// Sorted insertion of many names into one list box, through the list box's
// messages (one name a message, or all in one), with the view catching up
// once at the end of each batch.
#include <benchmark/benchmark.h>

#include <QWidget>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/dialog/listbox_items.h"
#include "platform/dlg.h"
#include "support/dialog_items.h"
#include "support/platform_testing.h"
#include "support/test_resources.h"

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

// Names of 4 to 12 letters in mixed case: ASCII names of the letters A to
// Z alone; accented names draw a third of their letters from Latin, Greek
// and Cyrillic letters, most of them accented, in both cases (UTF-8).
enum class Names { Ascii, Accented };

std::vector<std::string> RandomNames(std::size_t count, Names kind) {
  static const char* const kAccented[] = {"\u00e9", "\u00c9", "\u00e8", "\u00fc", "\u00dc",
                                          "\u00f8", "\u00c5", "\u00f1", "\u00e7", "\u00df",
                                          "\u0142", "\u0160", "\u03bb", "\u039b", "\u03ac",
                                          "\u0436", "\u0416", "\u0451", "\u1ebd", "\u00ea"};
  std::mt19937 random(1990);
  std::vector<std::string> names(count);
  for (std::string& name : names) {
    const std::size_t letters = 4 + random() % 9;
    for (std::size_t i = 0; i < letters; ++i) {
      if (kind == Names::Accented && random() % 3 == 0)
        name += kAccented[random() % std::size(kAccented)];
      else
        name += static_cast<char>((random() % 2 ? 'a' : 'A') + random() % 26);
    }
  }
  return names;
}

MRESULT BenchDlgProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

HWND OpenDialog() {
  static HWND dialog = [] {
    test_resources::UseTestResources(kResources);
    const HWND hwnd =
        WinLoadDlg(HWND_DESKTOP, NULLHANDLE, BenchDlgProc, NULLHANDLE, kDialog, nullptr);
    if (QWidget* widget = dialog_items::DialogWidget(kDialog)) widget->show();
    platform_testing::Pump();
    return hwnd;
  }();
  return dialog;
}

// One LM_INSERTITEM a name, or all of them in one LM_INSERTMULTITEMS.
enum class Insert { OneByOne, AllAtOnce };

void InsertNames(HWND dialog, const std::vector<std::string>& names, Insert how) {
  if (how == Insert::OneByOne) {
    for (const std::string& name : names)
      WinSendDlgItemMsg(dialog, kList, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING),
                        MPFROMP(name.c_str()));
    return;
  }
  std::vector<PCSZ> texts;
  for (const std::string& name : names) texts.push_back(name.c_str());
  const LBOXINFO where = {LIT_SORTASCENDING, static_cast<ULONG>(texts.size())};
  WinSendDlgItemMsg(dialog, kList, LM_INSERTMULTITEMS, MPFROMP(&where), MPFROMP(texts.data()));
}

void BM_ListBoxSortedInsert(benchmark::State& state, Names kind, Insert how) {
  const auto names = RandomNames(static_cast<std::size_t>(state.range(0)), kind);
  const HWND dialog = OpenDialog();
  for (auto _ : state) {
    state.PauseTiming();
    WinSendDlgItemMsg(dialog, kList, LM_DELETEALL, 0, 0);
    platform_testing::Pump();
    state.ResumeTiming();
    InsertNames(dialog, names, how);
    platform_testing::Pump();  // the view catches up with the whole batch
  }
  if (LONGFROMMR(WinSendDlgItemMsg(dialog, kList, LM_QUERYITEMCOUNT, 0, 0)) != state.range(0))
    state.SkipWithError("the list box lost items");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// A list box holds at most 32,767 items; the store alone goes further.
BENCHMARK_CAPTURE(BM_ListBoxSortedInsert, ascii, Names::Ascii, Insert::OneByOne)
    ->Arg(10'000)
    ->Arg(32'767)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListBoxSortedInsert, accented, Names::Accented, Insert::OneByOne)
    ->Arg(10'000)
    ->Arg(32'767)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListBoxSortedInsert, ascii_at_once, Names::Ascii, Insert::AllAtOnce)
    ->Arg(10'000)
    ->Arg(32'767)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListBoxSortedInsert, accented_at_once, Names::Accented, Insert::AllAtOnce)
    ->Arg(10'000)
    ->Arg(32'767)
    ->Unit(benchmark::kMillisecond);

// The item store alone, without messages or view.
void BM_ListItemsSortedInsert(benchmark::State& state, Names kind) {
  const auto names = RandomNames(static_cast<std::size_t>(state.range(0)), kind);
  for (auto _ : state) {
    platform::ListItems items;
    for (const std::string& name : names) items.insert(items.sortedPosition(name), name);
    benchmark::DoNotOptimize(items.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(BM_ListItemsSortedInsert, ascii, Names::Ascii)
    ->Arg(10'000)
    ->Arg(32'767)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_CAPTURE(BM_ListItemsSortedInsert, accented, Names::Accented)
    ->Arg(10'000)
    ->Arg(32'767)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // a display is not needed
  platform_testing::Reset();                  // the test host, whose idle hook ends each Pump
  WinCreateMsgQueue(WinInitialize(0), 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
