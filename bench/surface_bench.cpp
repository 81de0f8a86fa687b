// Drawing the character surface of a maximised window: 1920 x 1080 pels at
// 8 x 17 cells shows 240 columns by 64 rows.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <string>

#include "platform/surface/surface.h"

namespace {

constexpr USHORT kAll = 0xFFFF;
const QSize kScreen(1920, 1080);

struct Fixture {
  HVPS hvps = NULLHANDLE;
  QImage image{kScreen, QImage::Format_ARGB32_Premultiplied};

  Fixture() {
    VioCreatePS(&hvps, 98, 255, 0, 1, NULLHANDLE);
    VioSetDeviceCellSize(17, 8, hvps);
  }
  ~Fixture() { VioDestroyPS(hvps); }

  void Write(const std::string& text, USHORT row, USHORT col) {
    VioWrtCharStr(text.data(), static_cast<USHORT>(text.size()), row, col, hvps);
  }
  void Clear() {
    const BYTE fill[2] = {' ', 0x1F};
    VioScrollUp(0, 0, kAll, kAll, kAll, fill, hvps);
  }
  // What a paint of the calendar leaves: fill cells and 15 rows of text.
  void Calendar() {
    Clear();
    Write("Mon 01-06-2025", 1, 0);
    Write("12:34:56 pm", 1, 12);
    Write("     January 2025", 3, 0);
    Write(" Mn Tu We Th Fr Sa Su", 4, 1);
    Write("        1  2  3  4  5", 5, 1);
    Write("  6  7  8  9 10 11 12", 6, 1);
    Write(" 13 14 15 16 17 18 19", 7, 1);
    Write(" 20 21 22 23 24 25 26", 8, 1);
    Write(" 27 28 29 30 31      ", 9, 1);
    Write("                     ", 10, 1);
    Write("Next holiday - ", 11, 0);
    Write("  Martin Luther King Day", 12, 0);
    Write("353 more shopping days", 13, 0);
    Write("  until Christmas", 14, 0);
  }
  void Paint(const QRect& dirty) {
    QPainter painter(&image);
    platform::PaintSurface(hvps, painter, dirty, kScreen);
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_FullRedrawCalendar(benchmark::State& state) {
  Fixture& f = Shared();
  f.Calendar();
  for (auto _ : state) {
    f.Paint(f.image.rect());
    benchmark::DoNotOptimize(f.image.constBits());
  }
}
BENCHMARK(BM_FullRedrawCalendar)->Unit(benchmark::kMicrosecond);

void BM_FullRedrawEveryCellText(benchmark::State& state) {
  Fixture& f = Shared();
  f.Clear();
  std::string row(255, ' ');
  for (USHORT r = 0; r < 98; ++r) {
    for (std::size_t c = 0; c < row.size(); ++c) row[c] = static_cast<char>('!' + (r + c) % 94);
    f.Write(row, r, 0);
  }
  for (auto _ : state) {
    f.Paint(f.image.rect());
    benchmark::DoNotOptimize(f.image.constBits());
  }
}
BENCHMARK(BM_FullRedrawEveryCellText)->Unit(benchmark::kMicrosecond);

void BM_FullRedrawEveryCellTextManyColours(benchmark::State& state) {
  Fixture& f = Shared();
  const BYTE fill[2] = {'#', 0x1F};
  for (USHORT r = 0; r < 98; ++r) {
    BYTE cell[2] = {fill[0], static_cast<BYTE>((r % 8) << 4 | (15 - r % 16))};
    VioScrollUp(r, 0, r, kAll, kAll, cell, f.hvps);
  }
  for (auto _ : state) {
    f.Paint(f.image.rect());
    benchmark::DoNotOptimize(f.image.constBits());
  }
}
BENCHMARK(BM_FullRedrawEveryCellTextManyColours)->Unit(benchmark::kMicrosecond);

// A clock tick: the time of row 1 changed, only its cells are drawn. Each
// tick shows another second, as in use (drawn pels kept from the last
// paint of the same cells would make it cheaper than it is).
void BM_TickRedraw(benchmark::State& state) {
  Fixture& f = Shared();
  f.Calendar();
  const QRect time(12 * 8, 1 * 17, 11 * 8, 17);
  const std::string seconds[2] = {"12:34:56 pm", "12:34:57 pm"};
  int i = 0;
  for (auto _ : state) {
    f.Write(seconds[i ^= 1], 1, 12);
    f.Paint(time);
    benchmark::DoNotOptimize(f.image.constBits());
  }
}
BENCHMARK(BM_TickRedraw)->Unit(benchmark::kMicrosecond);

// The buffer side of a paint of the calendar: clear and fifteen writes.
void BM_WriteCalendar(benchmark::State& state) {
  Fixture& f = Shared();
  const BYTE other[2] = {' ', 0x2E};
  for (auto _ : state) {
    VioScrollUp(0, 0, kAll, kAll, kAll, other, f.hvps);  // every cell changes
    f.Calendar();
  }
}
BENCHMARK(BM_WriteCalendar)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  char name[] = "surface_bench";
  char* qtArgv[] = {name, nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
