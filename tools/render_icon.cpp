// Renders icon 1 as the PNG files of the hicolor icon theme: the same
// picture data, through the same conversion, as the frame's own icon.
//   render_icon <theme dir> <icon name> <size>...
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "platform/window/resources.h"
#include "platform/window/session.h"
#include "resources/directory.h"
#include "resources/ids.h"

namespace {

// Whole multiples repeat each pel, so the picture stays as sharp as it is
// drawn; every other size averages the pels that each new pel covers, on
// premultiplied pels so that the transparent corners do not darken the edge.
QImage Scaled(const QImage& picture, int size) {
  if (size % picture.width() != 0 || size % picture.height() != 0)
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const int factor = size / picture.width();
  QImage scaled(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) scaled.setPixel(x, y, picture.pixel(x / factor, y / factor));
  return scaled;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <theme dir> <icon name> <size>...\n", argv[0]);
    return EXIT_FAILURE;
  }
  // A build step has no display, and needs none to make a pixmap.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::NameRuntimeDirectory();
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);

  PlatformUseResources(ProgramResources);
  const IconResource* icon = platform::FindIcon(NULLHANDLE, ID_RESOURCES);
  const QImage picture =
      icon ? platform::IconPixmap(*icon).toImage().convertToFormat(QImage::Format_ARGB32)
           : QImage();
  if (picture.isNull()) {
    std::fprintf(stderr, "%s: icon %u has no picture\n", argv[0], ID_RESOURCES);
    return EXIT_FAILURE;
  }

  const QDir theme(QString::fromLocal8Bit(argv[1]));
  const QString name = QString::fromLocal8Bit(argv[2]);
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    const QString folder = QStringLiteral("%1x%1/apps").arg(size);
    const QString file = theme.filePath(folder + '/' + name + QStringLiteral(".png"));
    if (size <= 0 || !theme.mkpath(folder) || !Scaled(picture, size).save(file, "PNG")) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
      return EXIT_FAILURE;
    }
  }
  return EXIT_SUCCESS;
}
