// The client's paint of a whole month into the character surface, and the
// cell writes of one clock tick, with the program running in-process on a
// fixed clock. Only the cells are measured there: no pixel is drawn, since
// Qt's repaint of the widget waits for the loop (bench/idle.sh measures a
// real tick on the real binary). Resizes are measured whole, Qt's repaint
// and the client's paint included, beside the bare window of
// bench/bare_window.cpp resized through the same sizes. Here the program
// resizes its own window offscreen and goes straight on to the next size:
// no display server, no configure from outside, no pels sent anywhere. So
// both figures come out at 4 to 8 % of bench/resize.sh's (92 to 96 %
// below), where the display resizes the real binary as a user does and
// waits for each to be drawn, and their ratio is not that script's either:
// here it changes with the order the two run in. That script is the figure
// to go by.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/client_window.h"
#include "platform/resource.h"
#include "platform/vio.h"
#include "platform/win.h"
#include "platform/window/records.h"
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

// Counts the paints a widget receives and the pels they cover.
class PaintCounter : public QObject {
 public:
  long paints = 0;
  long pels = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) {
        pels += static_cast<long>(rect.width()) * rect.height();
      }
    }
    return false;
  }
};

// The cycle of sizes of bench/resize.sh: growing and shrinking by steps
// that are not whole cells.
std::vector<QSize> Sizes() {
  std::vector<QSize> sizes;
  for (int i = 0; i < 20; ++i) sizes.emplace_back(240 + 23 * i, 300 + 17 * i);
  for (int i = 19; i >= 0; --i) sizes.emplace_back(251 + 23 * i, 309 + 17 * i);
  return sizes;
}

// Resizes `window` through the sizes, each time until `shown` was painted
// and the work the paint leaves queued is done.
void Resize(benchmark::State& state, QWidget* window, QWidget* shown) {
  PaintCounter counter;
  shown->installEventFilter(&counter);
  const std::vector<QSize> sizes = Sizes();
  std::size_t i = 0;
  for (auto _ : state) {
    const long before = counter.paints;
    QSize next = sizes[i++ % sizes.size()];
    if (next == window->size()) next = sizes[i++ % sizes.size()];  // a resize, not a no-op
    window->resize(next);
    for (int round = 0; round < 1000 && counter.paints == before; ++round) {
      platform_testing::Pump();
    }
    platform_testing::Pump();
  }
  shown->removeEventFilter(&counter);
  const auto n = static_cast<double>(state.iterations());
  state.counters["paints"] = static_cast<double>(counter.paints) / n;
  state.counters["pels"] = static_cast<double>(counter.pels) / n;
}

// bench/bare_window.cpp's window, made once the application is.
QMainWindow* bare = nullptr;

void MakeBareWindow() {
  bare = new QMainWindow;
  bare->setWindowTitle(QStringLiteral("Bare"));
  bare->menuBar()->addMenu(QStringLiteral("&Actions"))->addAction(QStringLiteral("E&xit"));
  bare->menuBar()
      ->addMenu(QStringLiteral("&Date Actions"))
      ->addAction(QStringLiteral("&Next Month"));
  bare->resize(200, 257);
}

void BM_ResizeFrame(benchmark::State& state) {
  QWidget* widget = platform::FindWindow(client)->widget;
  Resize(state, widget->window(), widget);
  WinSendMsg(client, WM_PAINT, MPVOID, MPVOID);
  CheckPainted(state);
}
BENCHMARK(BM_ResizeFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_ResizeBareWindow(benchmark::State& state) {
  bare->show();
  platform_testing::Pump();
  Resize(state, bare, bare);
}
BENCHMARK(BM_ResizeBareWindow)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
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
    MakeBareWindow();
    platform_testing::Pump();
    benchmark::RunSpecifiedBenchmarks();
    delete bare;
    WinPostMsg(client, WM_CLOSE, MPVOID, MPVOID);
  });
  DayloomMain(1, argv);
  benchmark::Shutdown();
  return 0;
}
