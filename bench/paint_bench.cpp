// The client's paint of a whole month into the character surface, and the
// cell writes of one clock tick, with the program running in-process on the
// test clock. Only the cells are measured: no pixel is drawn, since Qt's
// repaint of the widget waits for the loop. What a real tick costs, drawing
// and all, bench/idle.sh measures on the real binary.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "calendar/client_window.h"
#include "platform/resource.h"
#include "platform/vio.h"
#include "platform/win.h"
#include "resources/directory.h"
#include "shell/startup.h"
#include "state/app_state.h"
#include "support/platform_testing.h"

namespace {

HWND client = NULLHANDLE;

DATETIME Moment(int seconds) {
  DATETIME dt{};
  dt.hours = 10;
  dt.minutes = 0;
  dt.seconds = static_cast<UCHAR>(seconds);
  dt.day = 15;
  dt.month = 1;
  dt.year = 2025;
  dt.weekday = 3;  // a Wednesday
  return dt;
}

// The surface must hold the month, or the figure measures nothing.
void CheckPainted(benchmark::State& state) {
  char text[16] = {};
  USHORT length = 12;
  VioReadCharStr(text, &length, 3, 5, AppState.hvps);
  if (std::string_view(text, length).find("January") != 0)
    state.SkipWithError("the month was not painted");
}

void BM_PaintBySendMsg(benchmark::State& state) {
  for (auto _ : state) WinSendMsg(client, WM_PAINT, MPVOID, MPVOID);
  CheckPainted(state);
}
BENCHMARK(BM_PaintBySendMsg)->Unit(benchmark::kMicrosecond);

void BM_PaintByProcedure(benchmark::State& state) {
  for (auto _ : state) CLIENTWNDPROC(client, WM_PAINT, MPVOID, MPVOID);
  CheckPainted(state);
}
BENCHMARK(BM_PaintByProcedure)->Unit(benchmark::kMicrosecond);

// The clock stands still: the tick formats and writes, no cell changes.
void BM_TickCellsFixedClock(benchmark::State& state) {
  platform_testing::SetClock(Moment(0));
  for (auto _ : state) WinSendMsg(client, WM_TIMER, MPFROMSHORT(1), MPVOID);
}
BENCHMARK(BM_TickCellsFixedClock)->Unit(benchmark::kMicrosecond);

// Each tick shows another second, so the time's cells change as they do
// in use (setting the clock seam is part of the figure).
void BM_TickCellsSecondsChange(benchmark::State& state) {
  const DATETIME moments[2] = {Moment(10), Moment(12)};
  int i = 0;
  for (auto _ : state) {
    platform_testing::SetClock(moments[i ^= 1]);
    WinSendMsg(client, WM_TIMER, MPFROMSHORT(1), MPVOID);
  }
}
BENCHMARK(BM_TickCellsSecondsChange)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PlatformUseResources(ProgramResources);
  platform_testing::Reset();
  platform_testing::AnswerMessageBoxes();
  platform_testing::SetClock(Moment(0));
  const char* tmp = std::getenv("TMPDIR");
  platform_testing::SetProfilePath(std::string(tmp ? tmp : "/tmp") + "/dayloom-paint-bench.ini");
  // The benchmarks run once the program's loop first waits for input.
  platform_testing::SetIdleDriver([] {
    client = WinWindowFromID(AppState.hwndFrame, FID_CLIENT);
    platform_testing::Pump();
    benchmark::RunSpecifiedBenchmarks();
    WinPostMsg(client, WM_CLOSE, MPVOID, MPVOID);
  });
  DayloomMain();
  benchmark::Shutdown();
  return 0;
}
