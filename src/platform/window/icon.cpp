// Icon resources as pixmaps.
#include <QApplication>
#include <QIcon>
#include <QImage>

#include "platform/window/resources.h"

namespace platform {

// Finds a module's icon by id and decodes its packed colour and mask bits into a pixmap, at its
// own size or scaled to a screen. Both pixmap forms share one decoder, whose null image for short
// data becomes a null pixmap.
const IconResource* FindIcon(HMODULE hmod, USHORT id) {
  const ResourceDirectory* resources = ResourcesOf(hmod);
  if (!resources) return nullptr;
  for (const IconResource& icon : resources->icons)
    if (icon.id == id) return &icon;
  return nullptr;
}

namespace {

constexpr std::size_t kColours = 16;  // 4 bits a pel
constexpr QRgb kOpaque = 0xFF000000u;

QImage IconImage(const IconResource& icon) {
  const int w = icon.cx;
  const int h = icon.cy;
  // Rows are padded to whole bytes only: 5 pels take 3 colour bytes and 1 mask byte.
  const std::size_t colourRow = static_cast<std::size_t>(w + 1) / 2;
  const std::size_t maskRow = static_cast<std::size_t>(w + 7) / 8;
  // The mask must hold 2 * h rows, though the loop reads just the first h. Sixteen palette entries
  // keep any 4-bit index in range.
  if (icon.colourBits.size() < colourRow * h || icon.maskBits.size() < maskRow * h * 2 ||
      icon.palette.size() < kColours)
    return {};
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    auto* pels = reinterpret_cast<QRgb*>(image.scanLine(y));  // setPixel costs a call a pel
    for (int x = 0; x < w; ++x) {
      const BYTE pair = icon.colourBits[y * colourRow + x / 2];
      // The high nibble is the left pel: 0x3A gives 3, then 10.
      const int index = x % 2 ? pair & 0x0F : pair >> 4;
      const bool transparent = (icon.maskBits[y * maskRow + x / 8] >> (7 - x % 8)) & 1;
      pels[x] = transparent ? 0u : kOpaque | icon.palette[index];
    }
  }
  return image;
}

}  // namespace

QPixmap IconPixmap(const IconResource& icon) {
  return QPixmap::fromImage(IconImage(icon));
}

QPixmap IconPixmap(const IconResource& icon, int size, qreal devicePixelRatio) {
  const QImage image = IconImage(icon);
  if (image.isNull()) return {};
  // Size 16 at ratio 1.5 makes 24 pels, which the ratio set below draws as 16 again.
  const int pels = qRound(size * devicePixelRatio);
  QPixmap pixmap = QPixmap::fromImage(
      image.size() == QSize(pels, pels)
          ? image
          : image.scaled(pels, pels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

void UseProgramIcon() {
  if (const IconResource* icon = FindIcon(NULLHANDLE, 1))
    QApplication::setWindowIcon(QIcon(IconPixmap(*icon)));
}

}  // namespace platform
