// Block, line and shade characters, read back from the pels of a painted
// surface at several cell sizes.
#include <gtest/gtest.h>

#include <QImage>
#include <QSize>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/vio.h"
#include "vio_support.h"

namespace {

constexpr USHORT kAll = 0xFFFF;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// The smallest and largest cells the display draws, the usual one, and
// tall and wide ones.
const QSize kCellSizes[] = {{8, 17}, {7, 25}, {12, 30}, {4, 6}, {64, 128}, {16, 12}};

// A surface of white on black with a given cell size.
class Shapes : public ::testing::Test {
 protected:
  void TearDown() override {
    if (hvps) VioDestroyPS(hvps);
  }
  void Make(QSize size) {
    if (hvps) VioDestroyPS(hvps);
    ASSERT_EQ(VioCreatePS(&hvps, 98, 255, 0, 1, NULLHANDLE), NO_ERROR);
    ASSERT_EQ(VioSetDeviceCellSize(static_cast<SHORT>(size.height()),
                                   static_cast<SHORT>(size.width()), hvps),
              NO_ERROR);
    cell = size;
    const BYTE fill[2] = {' ', 0x0F};
    ASSERT_EQ(VioScrollUp(0, 0, kAll, kAll, kAll, fill, hvps), NO_ERROR);
  }
  // Writes rows of characters from (row, col) down.
  void Write(const std::vector<std::string>& rows, USHORT row, USHORT col) {
    for (const std::string& text : rows) {
      ASSERT_EQ(VioWrtCharStr(text.data(), static_cast<USHORT>(text.size()), row++, col, hvps),
                NO_ERROR);
    }
  }
  QImage Paint(int rows, int cols) {
    return vio_test::Paint(hvps, QSize(cols * cell.width(), rows * cell.height()));
  }
  QRect Cell(int row, int col) const {
    return {col * cell.width(), row * cell.height(), cell.width(), cell.height()};
  }

  HVPS hvps = NULLHANDLE;
  QSize cell;
};

// The lit pels of one cell, row by row.
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<bool> lit;
  bool At(int x, int y) const { return lit[static_cast<std::size_t>(y * width + x)]; }
  int Count() const { return static_cast<int>(std::count(lit.begin(), lit.end(), true)); }
};

Mask MaskOf(const QImage& image, QRect cell) {
  Mask mask{cell.width(), cell.height(), {}};
  for (int y = cell.top(); y <= cell.bottom(); ++y) {
    for (int x = cell.left(); x <= cell.right(); ++x)
      mask.lit.push_back(image.pixel(x, y) == kWhite);
  }
  return mask;
}

// The first `lines` rows (or columns) of the cell are lit, the rest dark;
// -1 when the mask is not of that form.
int LitFromTop(const Mask& m, bool byColumn) {
  const int lines = byColumn ? m.width : m.height;
  const int length = byColumn ? m.height : m.width;
  int lit = 0;
  while (lit < lines && m.At(byColumn ? lit : 0, byColumn ? 0 : lit)) ++lit;
  for (int line = 0; line < lines; ++line) {
    for (int i = 0; i < length; ++i) {
      const bool on = byColumn ? m.At(line, i) : m.At(i, line);
      if (on != (line < lit)) return -1;
    }
  }
  return lit;
}

TEST_F(Shapes, BlocksCoverTheirPartOfTheCellAndNothingElse) {
  for (const QSize size : kCellSizes) {
    Make(size);
    // Full, upper, lower, left, right, small square, each between blanks.
    Write({"\xDB \xDF \xDC \xDD \xDE \xFE"}, 1, 1);
    const QImage image = Paint(3, 13);
    const Mask full = MaskOf(image, Cell(1, 1));
    const Mask upper = MaskOf(image, Cell(1, 3));
    const Mask lower = MaskOf(image, Cell(1, 5));
    const Mask left = MaskOf(image, Cell(1, 7));
    const Mask right = MaskOf(image, Cell(1, 9));
    const Mask square = MaskOf(image, Cell(1, 11));
    const int w = size.width();
    const int h = size.height();
    SCOPED_TRACE(testing::Message() << w << " x " << h);

    EXPECT_EQ(full.Count(), w * h);
    // The halves are the top and left lines of the cell, and their
    // partners light exactly the other pels.
    const int top = LitFromTop(upper, false);
    const int leftColumns = LitFromTop(left, true);
    EXPECT_NEAR(top, h / 2.0, 0.5);
    EXPECT_NEAR(leftColumns, w / 2.0, 0.5);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        EXPECT_NE(upper.At(x, y), lower.At(x, y)) << x << "," << y;
        EXPECT_NE(left.At(x, y), right.At(x, y)) << x << "," << y;
      }
    }
    // The small square: a square of lit pels, centred, clear of the edges.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (!square.At(x, y)) continue;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
    ASSERT_GE(x1, x0);
    EXPECT_EQ(square.Count(), (x1 - x0 + 1) * (y1 - y0 + 1));
    EXPECT_EQ(x1 - x0, y1 - y0);
    EXPECT_GT(x0, 0);
    EXPECT_LT(x1, w - 1);
    EXPECT_LE(std::abs(x0 - (w - 1 - x1)), 1);
    EXPECT_LE(std::abs(y0 - (h - 1 - y1)), 1);
    // Nothing is drawn outside the cells.
    EXPECT_EQ(vio_test::Count(image, image.rect(), kWhite), full.Count() + upper.Count() +
                                                                lower.Count() + left.Count() +
                                                                right.Count() + square.Count());
  }
}

TEST_F(Shapes, LinesRunFromEdgeToEdgeSoNeighboursJoin) {
  struct Line {
    const char* what;
    char ch;
    bool horizontal;
    int strokes;
  };
  const Line lines[] = {
      {"single across", '\xC4', true, 1},
      {"double across", '\xCD', true, 2},
      {"single down", '\xB3', false, 1},
      {"double down", '\xBA', false, 2},
  };
  std::map<std::pair<int, int>, int> thickness;  // of a single line, by cell size
  for (const QSize size : kCellSizes) {
    for (const Line& line : lines) {
      Make(size);
      SCOPED_TRACE(testing::Message()
                   << size.width() << " x " << size.height() << ", " << line.what);
      // Three in a row (or column), from cell (1, 1).
      const std::string one(1, line.ch);
      Write(line.horizontal ? std::vector<std::string>{one + one + one}
                            : std::vector<std::string>{one, one, one},
            1, 1);
      const QImage image = Paint(5, 5);
      const QRect run =
          line.horizontal ? Cell(1, 1).united(Cell(1, 3)) : Cell(1, 1).united(Cell(3, 1));
      // Every line of pels across the run crosses the same lit pels: the
      // strokes reach each cell's edges and meet the next cell's.
      auto across = [&](int i) {
        std::vector<bool> lit;
        const int length = line.horizontal ? run.height() : run.width();
        for (int j = 0; j < length; ++j) {
          const QPoint pel = line.horizontal ? QPoint(run.left() + i, run.top() + j)
                                             : QPoint(run.left() + j, run.top() + i);
          lit.push_back(image.pixel(pel) == kWhite);
        }
        return lit;
      };
      const int along = line.horizontal ? run.width() : run.height();
      const std::vector<bool> first = across(0);
      for (int i = 1; i < along; ++i) ASSERT_EQ(across(i), first) << "pel " << i << " along";
      // As many strokes as the line has, evenly about the cell's middle.
      int strokes = 0;
      int lo = static_cast<int>(first.size());
      int hi = -1;
      for (int j = 0; j < static_cast<int>(first.size()); ++j) {
        if (!first[static_cast<std::size_t>(j)]) continue;
        strokes += j == 0 || !first[static_cast<std::size_t>(j - 1)];
        lo = std::min(lo, j);
        hi = std::max(hi, j);
      }
      EXPECT_EQ(strokes, line.strokes);
      EXPECT_LE(std::abs(lo - (static_cast<int>(first.size()) - 1 - hi)), 1);
      if (line.strokes == 1) thickness[{size.width(), size.height()}] = hi - lo + 1;
    }
  }
  // One pel in the usual cell, more in large ones.
  EXPECT_EQ((thickness[{8, 17}]), 1);
  EXPECT_GT((thickness[{64, 128}]), 1);
}

// Parts of the image connected through pels of the same kind (lit or dark).
int Components(const QImage& image, bool lit) {
  const int w = image.width();
  const int h = image.height();
  std::vector<char> same(static_cast<std::size_t>(w * h));  // not vector<bool>: slow unoptimised
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x)
      same[static_cast<std::size_t>(y * w + x)] = (line[x] == kWhite) == lit;
  }
  int components = 0;
  std::vector<int> stack;
  for (int start = 0; start < w * h; ++start) {
    if (!same[static_cast<std::size_t>(start)]) continue;
    ++components;
    same[static_cast<std::size_t>(start)] = false;
    stack.push_back(start);
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      const int x = p % w;
      for (const int q : {x > 0 ? p - 1 : -1, x < w - 1 ? p + 1 : -1, p - w, p + w}) {
        if (q < 0 || q >= w * h || !same[static_cast<std::size_t>(q)]) continue;
        same[static_cast<std::size_t>(q)] = false;
        stack.push_back(q);
      }
    }
  }
  return components;
}

TEST_F(Shapes, BoxesCloseAtEveryCornerAndJunction) {
  struct Box {
    const char* what;
    std::vector<std::string> rows;
    int lit;   // connected strokes
    int dark;  // the outside, each compartment, and between double strokes
  };
  const Box boxes[] = {
      {"single",
       {"\xDA\xC4\xC2\xC4\xBF", "\xB3 \xB3 \xB3", "\xC3\xC4\xC5\xC4\xB4", "\xB3 \xB3 \xB3",
        "\xC0\xC4\xC1\xC4\xD9"},
       1,
       5},
      // The outer line and a ring inside each compartment; the gap between
      // the strokes runs all round as one.
      {"double",
       {"\xC9\xCD\xCB\xCD\xBB", "\xBA \xBA \xBA", "\xCC\xCD\xCE\xCD\xB9", "\xBA \xBA \xBA",
        "\xC8\xCD\xCA\xCD\xBC"},
       5,
       6},
      // The single lines cut the gap between the double strokes where they
      // cross them, in the middle; the tees above and below meet only the
      // inner stroke and leave the gap whole.
      {"double across, single down",
       {"\xD5\xCD\xD1\xCD\xB8", "\xB3 \xB3 \xB3", "\xC6\xCD\xD8\xCD\xB5", "\xB3 \xB3 \xB3",
        "\xD4\xCD\xCF\xCD\xBE"},
       1,
       9},
      {"single across, double down",
       {"\xD6\xC4\xD2\xC4\xB7", "\xBA \xBA \xBA", "\xC7\xC4\xD7\xC4\xB6", "\xBA \xBA \xBA",
        "\xD3\xC4\xD0\xC4\xBD"},
       1,
       9},
  };
  for (const QSize size : kCellSizes) {
    for (const Box& box : boxes) {
      Make(size);
      SCOPED_TRACE(testing::Message()
                   << size.width() << " x " << size.height() << ", " << box.what);
      Write(box.rows, 1, 1);
      const QImage image = Paint(7, 7);
      EXPECT_EQ(Components(image, true), box.lit);
      EXPECT_EQ(Components(image, false), box.dark);
    }
  }
}

TEST_F(Shapes, ShadesAreTheForegroundBlendedEvenlyOverTheBackground) {
  Make({8, 17});
  Write({"\xB0\xB1\xB2"}, 0, 0);
  const BYTE yellowOnBlue[2] = {0xB1, 0x1E};
  ASSERT_EQ(VioScrollUp(1, 0, 1, 0, kAll, yellowOnBlue, hvps), NO_ERROR);
  const QImage image = Paint(2, 3);
  std::vector<int> grey;
  for (int col = 0; col < 3; ++col) {
    const QRgb colour = image.pixel(Cell(0, col).topLeft());
    EXPECT_EQ(vio_test::Count(image, Cell(0, col), colour), 8 * 17) << col;  // no pattern
    grey.push_back(qGreen(colour));
  }
  EXPECT_GT(grey[0], 0);
  EXPECT_LT(grey[0], grey[1]);
  EXPECT_LT(grey[1], grey[2]);
  EXPECT_LT(grey[2], 255);
  // Half of yellow (0xFFFF55) over dark blue (0x0000AA).
  const QRgb half = image.pixel(Cell(1, 0).center());
  EXPECT_NEAR(qRed(half), 0xFF / 2, 1);
  EXPECT_NEAR(qGreen(half), 0xFF / 2, 1);
  EXPECT_NEAR(qBlue(half), (0x55 + 0xAA) / 2, 1);
  EXPECT_EQ(image.pixel(Cell(1, 1).center()), kBlack);
}

}  // namespace
