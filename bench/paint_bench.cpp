// The client's paint of a whole month into the character surface, and the
// cell writes of one clock tick, with the program running in-process on a
// fixed clock. Only the cells are measured there: no pixel is drawn, since
// Qt's repaint of the widget waits for the loop (bench/idle.sh measures a
// real tick on the real binary). Resizes are measured whole, Qt's repaint
// included, beside a bare Qt window with a menu bar resized the same way.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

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

// Growing and shrinking in turn, as a user dragging a corner does.
constexpr std::array<QSize, 4> kSizes = {{{260, 300}, {320, 340}, {240, 280}, {200, 257}}};

// Resizes `window` through the sizes, each time until the client's paint
// reached it (a resize the display does not report is not counted).
void Resize(benchmark::State& state, QWidget* window, QWidget* shown) {
  PaintCounter counter;
  shown->installEventFilter(&counter);
  std::size_t i = 0;
  for (auto _ : state) {
    const long before = counter.paints;
    QSize next = kSizes[i++ % kSizes.size()];
    if (next == window->size()) next = kSizes[i++ % kSizes.size()];  // a resize, not a no-op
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

void BM_ResizeFrame(benchmark::State& state) {
  QWidget* widget = platform::Find(client)->widget;
  Resize(state, widget->window(), widget);
  WinSendMsg(client, WM_PAINT, MPVOID, MPVOID);
  CheckPainted(state);
}
BENCHMARK(BM_ResizeFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_ResizeBareWindow(benchmark::State& state) {
  QMainWindow window;
  window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
  window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
  auto* central = new QWidget;
  window.setCentralWidget(central);
  window.resize(kSizes.back());
  window.show();
  platform_testing::Pump();
  Resize(state, &window, central);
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
    platform_testing::Pump();
    benchmark::RunSpecifiedBenchmarks();
    WinPostMsg(client, WM_CLOSE, MPVOID, MPVOID);
  });
  DayloomMain();
  benchmark::Shutdown();
  return 0;
}
