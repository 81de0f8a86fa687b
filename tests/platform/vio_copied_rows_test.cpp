// Into a window's pels, the characters of a row are drawn once and then
// copied while they stay the same; into other pels they are drawn each
// time. Both must give the same pels.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/surface/surface.h"
#include "platform/vio.h"
#include "vio_support.h"

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 17;
constexpr int kSide = 16;  // 16 x 16 cells: every byte once

// Every byte, each row in colours of its own.
struct EveryByte {
  HVPS hvps = NULLHANDLE;
  EveryByte() {
    VioCreatePS(&hvps, 98, 255, 0, 1, NULLHANDLE);
    VioSetDeviceCellSize(kCellHeight, kCellWidth, hvps);
    for (USHORT row = 0; row < kSide; ++row) {
      const BYTE attr = static_cast<BYTE>((row % 8) << 4 | (15 - row));
      const BYTE fill[2] = {' ', attr};
      VioScrollUp(row, 0, row, kSide - 1, 1, fill, hvps);
      char bytes[kSide];
      for (int col = 0; col < kSide; ++col) bytes[col] = static_cast<char>(row * kSide + col);
      VioWrtCharStr(bytes, kSide, row, 0, hvps);
    }
  }
  ~EveryByte() { VioDestroyPS(hvps); }
  EveryByte(const EveryByte&) = delete;
  EveryByte& operator=(const EveryByte&) = delete;
};

const QSize kWindow(kSide* kCellWidth, kSide* kCellHeight);

template <typename Device>
void PaintInto(Device& device, HVPS hvps, const QRect& area) {
  QPainter painter(&device);
  platform::PaintSurface(hvps, painter, area, kWindow);
}

TEST(CopiedRows, ARowCopiedIsPelForPelTheRowDrawn) {
  const QRect whole(QPoint(0, 0), kWindow);
  // Cells cut by the area are drawn, not copied, either way; rows with a
  // glyph larger than its cell are drawn whole.
  const QRect cutting = whole.adjusted(kCellWidth / 2, kCellHeight / 2, -kCellWidth / 2, 0);
  for (const qreal ratio : {1.0, 1.25, 2.0}) {
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
      for (const QRect& area : {whole, cutting}) {
        // Rows are copied into a window's formats only, so into an image of
        // another format they are drawn each time. Each image is painted
        // three times: the first paint draws the rows that the second
        // copies, and the third finds some of their cells changed.
        const EveryByte surface;
        QImage drawn(kWindow * ratio, QImage::Format_ARGB32);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(vio_test::kUnpainted);
        QImage copied(kWindow * ratio, format);
        copied.setDevicePixelRatio(ratio);
        copied.fill(vio_test::kUnpainted);
        for (int time = 0; time < 3; ++time) {
          if (time == 2) {
            for (USHORT row = 0; row < kSide; row += 3)
              VioWrtCharStr("Zz", 2, row, 5, surface.hvps);
          }
          PaintInto(drawn, surface.hvps, area);
          PaintInto(copied, surface.hvps, area);
        }
        const QImage a = drawn.convertToFormat(QImage::Format_RGB32);
        const QImage b = copied.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(a.size(), b.size());
        int differing = 0;
        for (int y = 0; y < a.height(); ++y) {
          for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
        }
        EXPECT_EQ(differing, 0) << "ratio " << ratio << ", format " << format << ", area "
                                << area.width() << "x" << area.height();
      }
    }
  }
}

}  // namespace
