// Checks an installed hicolor theme against icon 1's own picture data, read
// straight from its colour bits, palette and AND mask: every size is there
// and square; 64 pels and its whole multiples show each pel of the icon as
// a square of pels; its whole divisors average the pels that each of theirs
// covers; and the other sizes show the same picture on average.
//   icon_check <theme dir> <icon name>
#include <QImage>
#include <QString>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "resources/templates.h"

namespace {

constexpr std::array kSizes = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int kIconSize = 64;
// How far a channel may stray: of an averaged pel, by rounding; of a
// picture's mean colour, when scaling by a fraction.
constexpr int kRounding = 1;
constexpr double kMeanDrift = 2;

// The pel as the icon resource defines it: transparent (0, as premultiplied
// pels are) where the AND mask has a 1, else the opaque palette colour of
// its 4-bit index.
QRgb IconPel(int x, int y) {
  const IconResource& icon = MainIcon;
  const int maskRow = (icon.cx + 7) / 8;
  if ((icon.maskBits[y * maskRow + x / 8] >> (7 - x % 8)) & 1) return 0;
  const int colourRow = (icon.cx + 1) / 2;
  const unsigned pair = icon.colourBits[y * colourRow + x / 2];
  return 0xFF000000u | icon.palette[x % 2 ? pair & 0x0F : pair >> 4];
}

using Channels = std::array<double, 4>;

Channels Split(QRgb p) {
  return {double(qRed(p)), double(qGreen(p)), double(qBlue(p)), double(qAlpha(p))};
}

// What the pel at (x, y) of the icon shown at `size` must be: the icon's own
// pel for whole multiples, the mean of the pels it covers for divisors.
Channels Expected(int size, int x, int y) {
  if (size >= kIconSize) return Split(IconPel(x * kIconSize / size, y * kIconSize / size));
  const int block = kIconSize / size;
  Channels sum{};
  for (int dy = 0; dy < block; ++dy)
    for (int dx = 0; dx < block; ++dx) {
      const Channels p = Split(IconPel(x * block + dx, y * block + dy));
      for (std::size_t c = 0; c < sum.size(); ++c) sum[c] += p[c];
    }
  for (double& s : sum) s /= block * block;
  return sum;
}

QRgb PelAt(const QImage& premultiplied, int x, int y) {
  return reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y))[x];
}

Channels MeanOf(const QImage& premultiplied) {
  Channels sum{};
  for (int y = 0; y < premultiplied.height(); ++y)
    for (int x = 0; x < premultiplied.width(); ++x) {
      const Channels p = Split(PelAt(premultiplied, x, y));
      for (std::size_t c = 0; c < sum.size(); ++c) sum[c] += p[c];
    }
  for (double& s : sum) s /= premultiplied.width() * premultiplied.height();
  return sum;
}

double Distance(const Channels& a, const Channels& b) {
  double worst = 0;
  for (std::size_t c = 0; c < a.size(); ++c) worst = std::max(worst, std::abs(a[c] - b[c]));
  return worst;
}

// What is wrong with the icon at `size`, or an empty text.
QString Fault(const QImage& image, int size) {
  if (image.width() != size || image.height() != size)
    return QStringLiteral("the image is %1x%2").arg(image.width()).arg(image.height());
  const QImage pre = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (size % kIconSize == 0 || kIconSize % size == 0) {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (Distance(Split(PelAt(pre, x, y)), Expected(size, x, y)) > kRounding)
          return QStringLiteral("pel (%1, %2) is #%3, not as icon 1 has it")
              .arg(x)
              .arg(y)
              .arg(PelAt(pre, x, y), 8, 16, QLatin1Char('0'));
    return {};
  }
  QImage icon(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) icon.setPixel(x, y, IconPel(x, y));
  const double drift = Distance(MeanOf(pre), MeanOf(icon));
  if (drift > kMeanDrift) return QStringLiteral("the mean colour is %1 off icon 1's").arg(drift);
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <theme dir> <icon name>\n", argv[0]);
    return EXIT_FAILURE;
  }
  if (MainIcon.cx != kIconSize || MainIcon.cy != kIconSize) {
    std::fprintf(stderr, "icon 1 is %ux%u, not 64x64\n", MainIcon.cx, MainIcon.cy);
    return EXIT_FAILURE;
  }
  int failures = 0;
  for (const int size : kSizes) {
    const QString path = QStringLiteral("%1/%2x%2/apps/%3.png")
                             .arg(QString::fromLocal8Bit(argv[1]))
                             .arg(size)
                             .arg(QString::fromLocal8Bit(argv[2]));
    QImage image;
    const QString fault =
        image.load(path, "PNG") ? Fault(image, size) : QStringLiteral("no PNG file at ") + path;
    if (!fault.isEmpty()) {
      std::fprintf(stderr, "%dx%d: %s\n", size, size, qPrintable(fault));
      ++failures;
    }
  }
  if (failures == 0) std::printf("icons match icon 1 at %zu sizes\n", kSizes.size());
  return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
