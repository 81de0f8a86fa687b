// Drawing a character surface in the pels of the device: a monospace font
// fitted to the cell, glyph runs at exact cell positions, line and block
// characters as shapes, backgrounds merged into few rectangles.
#include <QtGui/qrgb.h>
#include <QCoreApplication>
#include <QGlyphRun>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/surface/cells.h"
#include "platform/surface/cp437.h"
#include "platform/surface/shapes.h"
#include "platform/surface/surface.h"

namespace platform {
namespace {

// The 16 colours of an attribute nibble.
constexpr std::array<QRgb, 16> kPalette = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// More drawn cells than a screen of many colours needs; past it the
// store starts again.
constexpr std::size_t kMaxDrawnCells = 2048;

// A monospace font fitted to a cell, with the glyph of every byte.
struct CellFont {
  QFont font;
  QRawFont raw;
  std::array<quint32, 256> glyph{};  // 0: drawn through the fallback
  std::array<bool, 256> blank{};
  std::array<bool, 256> inside{};  // the glyph's pels all lie within its cell
  QPointF offset;                  // from a cell's top left to its glyph's origin
  // Cells drawn once (background and glyph) by character, attribute, size
  // in device pels and pel format: drawing a cell again copies its pels.
  mutable std::unordered_map<quint64, QImage> drawn;
};

std::unique_ptr<CellFont> FitFont(int cellWidth, int cellHeight) {
  auto fit = std::make_unique<CellFont>();
  QFont font(QStringLiteral("monospace"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setKerning(false);
  font.setPixelSize(100);
  QRawFont reference = QRawFont::fromFont(font);
  qreal advance = 60;
  qreal height = 117;
  if (reference.isValid()) {
    const auto glyphs = reference.glyphIndexesForString(QStringLiteral("M"));
    const auto advances = reference.advancesForGlyphIndexes(glyphs);
    if (!advances.isEmpty() && advances[0].x() > 0) advance = advances[0].x();
    height = std::max<qreal>(reference.ascent() + reference.descent(), 1);
  }
  const qreal scale = std::min(cellHeight / height, cellWidth / advance);
  font.setPixelSize(std::max(1, static_cast<int>(std::floor(scale * 100))));
  fit->font = font;
  fit->raw = QRawFont::fromFont(font);

  std::array<char, 256> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
  const QString all = FromCp437(bytes.data(), bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    fit->blank[i] = IsBlank(static_cast<unsigned char>(i));
  }
  if (fit->raw.isValid()) {
    const auto glyphs = fit->raw.glyphIndexesForString(all);
    for (std::size_t i = 0; i < bytes.size() && i < static_cast<std::size_t>(glyphs.size()); ++i) {
      fit->glyph[i] = glyphs[static_cast<qsizetype>(i)];
    }
    const auto m = fit->raw.glyphIndexesForString(QStringLiteral("M"));
    const auto advances = fit->raw.advancesForGlyphIndexes(m);
    const qreal width = advances.isEmpty() ? cellWidth : advances[0].x();
    const qreal ascent = fit->raw.ascent();
    const qreal descent = fit->raw.descent();
    fit->offset = QPointF(std::round((cellWidth - width) / 2),
                          std::round((cellHeight - ascent - descent) / 2 + ascent));
    // A glyph's bounding box holds every pel it draws.
    const QRectF cell(0, 0, cellWidth, cellHeight);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const QRectF ink = fit->raw.boundingRect(fit->glyph[i]).translated(fit->offset);
      fit->inside[i] = fit->glyph[i] != 0 && cell.contains(ink);
    }
  } else {
    fit->offset = QPointF(0, std::round(cellHeight * 0.8));
  }
  return fit;
}

const CellFont& FontFor(int cellWidth, int cellHeight) {
  // Never destroyed: the fonts must not outlive the application that made
  // them at exit, and a new application (tests) starts a new cache.
  static auto* cache = new std::map<std::pair<int, int>, std::unique_ptr<CellFont>>;
  static const QCoreApplication* owner = nullptr;
  if (owner != QCoreApplication::instance()) {
    owner = QCoreApplication::instance();
    cache = new std::map<std::pair<int, int>, std::unique_ptr<CellFont>>;
  }
  auto& slot = (*cache)[{cellWidth, cellHeight}];
  if (!slot) slot = FitFont(cellWidth, cellHeight);
  return *slot;
}

// The pel formats a drawn cell copies into unchanged (a window's backing
// store, the images of tests); elsewhere cells are drawn each time.
bool CopiesCells(const QPainter& painter, QImage::Format& format) {
  const QPaintEngine* engine = painter.paintEngine();
  const QPaintDevice* target = engine ? engine->paintDevice() : nullptr;
  if (target == nullptr || target->devType() != QInternal::Image) return false;
  format = static_cast<const QImage*>(target)->format();
  return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

// The pels of a cell showing `byte` in `attr`, drawn as a glyph run draws
// it over the cell's background.
const QImage& DrawnCell(const CellFont& font, unsigned char byte, BYTE attr, QSize size,
                        QImage::Format format) {
  const quint64 key = quint64{byte} | quint64{attr} << 8 | quint64(size.width()) << 16 |
                      quint64(size.height()) << 32 | quint64(format) << 48;
  if (font.drawn.size() >= kMaxDrawnCells && !font.drawn.count(key)) font.drawn.clear();
  auto [it, added] = font.drawn.try_emplace(key);
  if (added) {
    QImage& image = it->second;
    image = QImage(size, format);
    image.fill(QColor(kPalette[attr >> 4]));
    QPainter painter(&image);
    QGlyphRun run;
    run.setRawFont(font.raw);
    run.setGlyphIndexes({font.glyph[byte]});
    run.setPositions({font.offset});
    painter.setPen(QColor(kPalette[attr & 0x0F]));
    painter.drawGlyphRun(QPointF(0, 0), run);
  }
  return it->second;
}

// The surface's grid in the pels of the device: cell c of a row starts at
// c × cell width × pixel ratio, rounded, so that cells stay whole pels at
// any ratio and a ratio of 2 draws every cell twice as large.
class DeviceGrid {
 public:
  DeviceGrid(const Surface& s, qreal ratio)
      : cellWidth_(s.cellWidth * ratio),
        cellHeight_(s.cellHeight * ratio),
        whole_(cellWidth_ == std::floor(cellWidth_) && cellHeight_ == std::floor(cellHeight_)) {}

  // Whole cells (a ratio of 1 or 2) need no rounding.
  int X(int col) const {
    return whole_ ? col * static_cast<int>(cellWidth_)
                  : static_cast<int>(std::lround(col * cellWidth_));
  }
  int Y(int row) const {
    return whole_ ? row * static_cast<int>(cellHeight_)
                  : static_cast<int>(std::lround(row * cellHeight_));
  }
  int ColAt(int x) const { return IndexAt(x, cellWidth_, &DeviceGrid::X); }
  int RowAt(int y) const { return IndexAt(y, cellHeight_, &DeviceGrid::Y); }
  QRect Cell(int row, int col) const {
    return {QPoint(X(col), Y(row)), QPoint(X(col + 1) - 1, Y(row + 1) - 1)};
  }
  // The smallest cell, which the font is fitted to.
  QSize CellSize() const {
    return {static_cast<int>(std::floor(cellWidth_)), static_cast<int>(std::floor(cellHeight_))};
  }

 private:
  int IndexAt(int pel, qreal size, int (DeviceGrid::*edge)(int) const) const {
    int index = static_cast<int>(pel / size);
    while (index > 0 && (this->*edge)(index) > pel) --index;
    while ((this->*edge)(index + 1) <= pel) ++index;
    return index;
  }

  qreal cellWidth_;
  qreal cellHeight_;
  bool whole_;
};

// The pels of the device that a rectangle of the window covers.
QRect ToDevice(const QRect& rect, qreal ratio) {
  if (ratio == 1) return rect;
  return {QPoint(static_cast<int>(std::floor(rect.left() * ratio)),
                 static_cast<int>(std::floor(rect.top() * ratio))),
          QPoint(static_cast<int>(std::ceil((rect.right() + 1) * ratio)) - 1,
                 static_cast<int>(std::ceil((rect.bottom() + 1) * ratio)) - 1)};
}

// Fills the background of the cells in `area` (device pels), merging rows
// that are one run of the same colour into one rectangle. Pels right of and
// below the grid take the background of the nearest cell.
void PaintBackground(const Surface& s, const DeviceGrid& grid, QPainter& painter,
                     const QRect& area) {
  const int lastRow = s.rows - 1;
  const int lastCol = s.cols - 1;
  const int rowFrom = std::min(grid.RowAt(area.top()), lastRow);
  const int rowTo = std::min(grid.RowAt(area.bottom()), lastRow);
  const int colFrom = std::min(grid.ColAt(area.left()), lastCol);
  const int colTo = std::min(grid.ColAt(area.right()), lastCol);
  QRect pending;
  int pendingColour = -1;
  auto flush = [&] {
    if (pendingColour >= 0) painter.fillRect(pending, QColor(kPalette[pendingColour]));
    pendingColour = -1;
  };
  for (int row = rowFrom; row <= rowTo; ++row) {
    const int y0 = std::max(grid.Y(row), area.top());
    const int y1 = row == lastRow ? area.bottom() : std::min(grid.Y(row + 1) - 1, area.bottom());
    const BYTE* attrs = &s.attrs[s.At(row, 0)];
    const bool filled = s.rowFill[static_cast<std::size_t>(row)] != kMixedRow;
    for (int col = colFrom; col <= colTo;) {
      const int colour = attrs[col] >> 4;
      int end = filled ? colTo : col;
      while (end < colTo && (attrs[end + 1] >> 4) == colour) ++end;
      const int x0 = std::max(grid.X(col), area.left());
      const int x1 = end == lastCol ? area.right() : std::min(grid.X(end + 1) - 1, area.right());
      const QRect rect(QPoint(x0, y0), QPoint(x1, y1));
      const bool wholeRow = col == colFrom && end == colTo;
      if (wholeRow && colour == pendingColour && pending.left() == rect.left() &&
          pending.right() == rect.right() && pending.bottom() + 1 == rect.top()) {
        pending.setBottom(rect.bottom());
      } else {
        flush();
        if (wholeRow) {
          pending = rect;
          pendingColour = colour;
        } else {
          painter.fillRect(rect, QColor(kPalette[colour]));
        }
      }
      col = end + 1;
    }
  }
  flush();
}

// A shade's colour: `quarters` of the foreground over the background.
QColor Blend(QRgb background, QRgb foreground, int quarters) {
  auto mix = [quarters](int b, int f) { return b + (f - b) * quarters / 4; };
  return {mix(qRed(background), qRed(foreground)), mix(qGreen(background), qGreen(foreground)),
          mix(qBlue(background), qBlue(foreground))};
}

// Draws a line, block or shade character over its cell's background.
void PaintShape(const Shape& shape, BYTE attr, const QRect& cell, int lineWidth,
                QPainter& painter) {
  const QColor foreground(kPalette[attr & 0x0F]);
  switch (shape.kind) {
    case ShapeKind::Lines: {
      const Strokes strokes = LineStrokes(shape.arms, cell.size(), lineWidth);
      for (int i = 0; i < strokes.count; ++i) {
        painter.fillRect(strokes.rects[static_cast<std::size_t>(i)].translated(cell.topLeft()),
                         foreground);
      }
      break;
    }
    case ShapeKind::Block:
      painter.fillRect(BlockRect(shape.block, cell.size()).translated(cell.topLeft()), foreground);
      break;
    case ShapeKind::Shade:
      painter.fillRect(cell, Blend(kPalette[attr >> 4], kPalette[attr & 0x0F], shape.shade));
      break;
    case ShapeKind::Glyph:
      break;
  }
}

// Draws the characters of the cells in `area` (device pels): one glyph run
// per colour, each glyph at its cell's own position so columns never drift,
// and the line and block characters as shapes.
void PaintText(const Surface& s, const DeviceGrid& grid, QPainter& painter, const QRect& area,
               QSize visible) {
  const int rowFrom = grid.RowAt(area.top());
  const int rowTo = std::min(grid.RowAt(area.bottom()), visible.height() - 1);
  const int colFrom = grid.ColAt(area.left());
  const int colTo = std::min(grid.ColAt(area.right()), visible.width() - 1);
  if (rowFrom > rowTo || colFrom > colTo) return;
  const QSize cellSize = grid.CellSize();
  const CellFont& font = FontFor(cellSize.width(), cellSize.height());
  static std::array<QList<quint32>, 16> glyphs;
  static std::array<QList<QPointF>, 16> positions;
  struct Odd {
    int row;
    int col;
    unsigned char byte;
    BYTE attr;
  };
  static std::vector<Odd> shapes;
  static std::vector<Odd> fallbacks;
  struct Copied {
    QPoint at;
    const QImage* pels;
  };
  static std::vector<Copied> copied;
  QImage::Format format = QImage::Format_Invalid;
  const bool copies = CopiesCells(painter, format);
  for (int row = rowFrom; row <= rowTo; ++row) {
    // A row filled with one blank cell shows no character.
    const int fill = s.rowFill[static_cast<std::size_t>(row)];
    if (fill != kMixedRow && font.blank[CharOf(fill)]) continue;
    const char* chars = &s.chars[s.At(row, 0)];
    const BYTE* attrs = &s.attrs[s.At(row, 0)];
    const qreal y = grid.Y(row) + font.offset.y();
    for (int col = colFrom; col <= colTo; ++col) {
      const auto byte = static_cast<unsigned char>(chars[col]);
      if (font.blank[byte]) continue;
      if (kShapes[byte].kind != ShapeKind::Glyph) {
        shapes.push_back({row, col, byte, attrs[col]});
        continue;
      }
      const quint32 glyph = font.glyph[byte];
      if (glyph == 0) {
        fallbacks.push_back({row, col, byte, attrs[col]});
        continue;
      }
      if (copies && font.inside[byte]) {
        // A cell wholly in the area whose glyph stays in it is copied.
        const QRect cell = grid.Cell(row, col);
        if (cell.left() >= area.left() && cell.right() <= area.right() &&
            cell.top() >= area.top() && cell.bottom() <= area.bottom()) {
          copied.push_back(
              {cell.topLeft(), &DrawnCell(font, byte, attrs[col], cell.size(), format)});
          continue;
        }
      }
      const int colour = attrs[col] & 0x0F;
      glyphs[colour].append(glyph);
      positions[colour].append(QPointF(grid.X(col) + font.offset.x(), y));
    }
  }
  if (!copied.empty()) {
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const Copied& cell : copied) painter.drawImage(cell.at, *cell.pels);
    painter.setCompositionMode(mode);
    copied.clear();
  }
  for (int colour = 0; colour < 16; ++colour) {
    if (glyphs[colour].isEmpty()) continue;
    {
      QGlyphRun run;
      run.setRawFont(font.raw);
      run.setGlyphIndexes(glyphs[colour]);
      run.setPositions(positions[colour]);
      painter.setPen(QColor(kPalette[colour]));
      painter.drawGlyphRun(QPointF(0, 0), run);
    }
    glyphs[colour].clear();
    positions[colour].clear();
  }
  if (!shapes.empty()) {
    const int lineWidth = LineWidth(cellSize);
    for (const Odd& cell : shapes) {
      PaintShape(kShapes[cell.byte], cell.attr, grid.Cell(cell.row, cell.col), lineWidth, painter);
    }
    shapes.clear();
  }
  if (!fallbacks.empty()) {
    // Glyphs the fitted font lacks come from whatever font has them.
    painter.setFont(font.font);
    for (const Odd& f : fallbacks) {
      painter.setPen(QColor(kPalette[f.attr & 0x0F]));
      painter.drawText(grid.Cell(f.row, f.col), Qt::AlignCenter,
                       FromCp437(reinterpret_cast<const char*>(&f.byte), 1));
    }
    fallbacks.clear();
  }
}

}  // namespace

void PaintSurface(HVPS hvps, QPainter& painter, const QRect& dirty, QSize windowSize) {
  const QRect area = dirty & QRect(QPoint(0, 0), windowSize);
  if (area.isEmpty()) return;
  const Surface* s = Get(hvps);
  if (s == nullptr) {
    painter.fillRect(area, Qt::black);
    return;
  }
  // Everything is placed in the pels of the device: glyphs from a font of
  // the device's cell size and lines at its resolution, never scaled up.
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1;
  const bool scaled = ratio != 1;
  if (scaled) {
    painter.save();
    painter.scale(1 / ratio, 1 / ratio);
  }
  const DeviceGrid grid(*s, ratio);
  const QRect device = ToDevice(area, ratio);
  PaintBackground(*s, grid, painter, device);
  PaintText(*s, grid, painter, device, VisibleCells(*s, windowSize));
  if (scaled) painter.restore();
}

}  // namespace platform
