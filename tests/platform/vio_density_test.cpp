// The surface on screens of more than one device pel per pel: cells keep
// their size in pels and are drawn at the device's resolution.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <string>

#include "platform/vio.h"
#include "vio_support.h"

namespace {

constexpr USHORT kAll = 0xFFFF;
constexpr int kRows = 10;
constexpr int kCols = 25;

// Text in several colours, lines, blocks and a shade.
void Fill(HVPS hvps) {
  const BYTE fill[2] = {' ', 0x1F};
  ASSERT_EQ(VioScrollUp(0, 0, kAll, kAll, kAll, fill, hvps), NO_ERROR);
  const BYTE red[2] = {' ', 0x4E};
  ASSERT_EQ(VioScrollUp(5, 3, 6, 9, kAll, red, hvps), NO_ERROR);
  const std::string rows[] = {
      "Wednesday 01-15-2025  10:00:00",
      "     January 2025",
      " Mn Tu We Th Fr Sa Su",
      "\xC9\xCD\xCB\xCD\xBB \xDA\xC4\xBF \xDB\xDC\xDF\xDD\xDE\xFE \xB0\xB1\xB2",
      "  6  7  8  9 10 11 12",
  };
  USHORT row = 1;
  for (const std::string& text : rows) {
    ASSERT_EQ(VioWrtCharStr(text.data(), static_cast<USHORT>(text.size()), row, 0, hvps), NO_ERROR);
    row += 1;
  }
}

// The same surface with cells of `cell` pels.
struct Filled {
  HVPS hvps = NULLHANDLE;
  explicit Filled(QSize cell) {
    VioCreatePS(&hvps, 98, 255, 0, 1, NULLHANDLE);
    VioSetDeviceCellSize(static_cast<SHORT>(cell.height()), static_cast<SHORT>(cell.width()), hvps);
    Fill(hvps);
  }
  ~Filled() { VioDestroyPS(hvps); }
  Filled(const Filled&) = delete;
  Filled& operator=(const Filled&) = delete;
};

// Pels of two images of one size that differ.
int Differing(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_ARGB32);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32);
  if (x.size() != y.size()) return -1;
  int differing = 0;
  for (int row = 0; row < x.height(); ++row) {
    for (int col = 0; col < x.width(); ++col) differing += x.pixel(col, row) != y.pixel(col, row);
  }
  return differing;
}

// Fonts fitted at device pels and shapes placed in them draw a cell at a
// ratio of 2 exactly as a cell twice its size at a ratio of 1; a scaled-up
// drawing would not.
TEST(Density, AtTwiceTheDensityACellDrawsAsOneTwiceItsSize) {
  const Filled normal({8, 17});
  const Filled twice({16, 34});
  const QSize window(kCols * 8, kRows * 17);
  const QImage dense = vio_test::Paint(normal.hvps, window, 2);
  const QImage large = vio_test::Paint(twice.hvps, window * 2);
  ASSERT_EQ(dense.size(), window * 2);
  EXPECT_EQ(Differing(dense, large), 0);

  // A part painted alone, as a tick's cells are, covers its device pels.
  QImage part(window * 2, QImage::Format_ARGB32_Premultiplied);
  part.setDevicePixelRatio(2);
  part.fill(vio_test::kUnpainted);
  const QRect time(12 * 8, 1 * 17, 8 * 8, 17);
  {
    QPainter painter(&part);
    platform::PaintSurface(normal.hvps, painter, time, window);
  }
  const QRect device(time.topLeft() * 2, time.size() * 2);
  EXPECT_EQ(Differing(part.copy(device), large.copy(device)), 0);
  EXPECT_EQ(vio_test::Count(part, part.rect(), vio_test::kUnpainted),
            part.width() * part.height() - device.width() * device.height());
}

// Runs only with QT_SCALE_FACTOR=2 (its own test entry): the client window
// on a screen of twice the density, read back from the widget.
TEST(HighDensity, TheClientWindowIsDrawnAtTheScreensDensity) {
  if (qEnvironmentVariable("QT_SCALE_FACTOR") != QLatin1String("2")) {
    GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
  }
  const Filled surface({8, 17});
  vio_test::ShownWindow window(QSize(kCols * 8, kRows * 17));
  ASSERT_EQ(VioAssociate(window.hwnd, surface.hvps), NO_ERROR);
  vio_test::ProcessEvents();
  ASSERT_EQ(window.widget->devicePixelRatio(), 2);

  const QPixmap grabbed = window.widget->grab();
  EXPECT_EQ(grabbed.devicePixelRatio(), 2);
  const QImage shown = grabbed.toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(shown.size(), QSize(kCols * 16, kRows * 34));
  // A pel of a glyph: the stem of the "W" of row 1 at its device pels; of
  // the background: the last device pel of the window.
  int lit = 0;
  for (int y = 34; y < 68; ++y) {
    for (int x = 0; x < 16; ++x) lit += qRed(shown.pixel(x, y)) > 0xC0;
  }
  EXPECT_GT(lit, 16);
  EXPECT_EQ(shown.pixel(kCols * 16 - 1, kRows * 34 - 1), 0xFF0000AAu);
  // Every pel as a surface of cells twice the size draws them.
  const Filled twice({16, 34});
  EXPECT_EQ(Differing(shown, vio_test::Paint(twice.hvps, shown.size())), 0);
}

}  // namespace
