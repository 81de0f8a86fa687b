// Drawing a character surface in the pels of the device: a monospace font
// fitted to the cell, glyph runs at exact cell positions, line and block
// characters as shapes, backgrounds merged into few rectangles.
#include <QtGui/qrgb.h>
#include <QGlyphRun>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/surface/cells.h"
#include "platform/surface/cp437.h"
#include "platform/surface/shapes.h"
#include "platform/surface/surface.h"

namespace platform {
namespace {

// The 16 colours of an attribute nibble, opaque.
constexpr std::array<QRgb, 16> kPalette = [] {
  std::array<QRgb, 16> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = 0xFF000000 | VIO_COLOURS[i];
  return palette;
}();

// The cells of a row that its last paint drew, and where, and once painted
// twice the same, their pels: a paint that finds them again copies these.
struct Strip {
  QRect device;  // the cells' pels on the device
  QImage::Format format = QImage::Format_Invalid;
  std::string cells;  // their characters, then their attributes
  QImage pels;
};

// A monospace font fitted to a cell, with the glyph of every byte.
struct CellFont {
  QFont font;
  QRawFont raw;
  std::array<quint32, 256> glyph{};  // 0: drawn through the fallback
  std::array<bool, 256> blank{};
  QPointF offset;  // from a cell's top left to its glyph's origin
  QRectF cell;
  // Whether a glyph's pels all lie within its cell, worked out when first
  // asked: loading every glyph's outline would slow the first paint.
  enum class Inside : unsigned char { Unknown, Yes, No };
  mutable std::array<Inside, 256> inside{};
  mutable std::vector<Strip> strips;  // by row, of the rows on show
};

bool GlyphInside(const CellFont& font, unsigned char byte) {
  CellFont::Inside& known = font.inside[byte];
  if (known == CellFont::Inside::Unknown) {
    // A glyph's bounding box holds every pel it draws.
    const bool inside =
        font.glyph[byte] != 0 &&
        font.cell.contains(font.raw.boundingRect(font.glyph[byte]).translated(font.offset));
    known = inside ? CellFont::Inside::Yes : CellFont::Inside::No;
  }
  return known == CellFont::Inside::Yes;
}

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
  // The same face at the fitted size, without matching the font again.
  fit->raw = reference;
  if (fit->raw.isValid()) fit->raw.setPixelSize(font.pixelSize());
  fit->cell = QRectF(0, 0, cellWidth, cellHeight);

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
  } else {
    fit->offset = QPointF(0, std::round(cellHeight * 0.8));
  }
  return fit;
}

// The fonts fitted to each cell size. Emptied before the queue deletes the
// application (ReleaseSurfaceFonts), since a font must not outlive the
// application that made it; never destroyed itself, so that nothing is
// left for the end of the process to destroy after the application.
std::map<std::pair<int, int>, std::unique_ptr<CellFont>>& Fonts() {
  static auto* fonts = new std::map<std::pair<int, int>, std::unique_ptr<CellFont>>;
  return *fonts;
}

const CellFont& FontFor(int cellWidth, int cellHeight) {
  auto& slot = Fonts()[{cellWidth, cellHeight}];
  if (!slot) slot = FitFont(cellWidth, cellHeight);
  return *slot;
}

// Pels a strip copies into unchanged: those of an image in a window's
// format (its backing store, the images of tests), placed pel for pel.
// Elsewhere cells are drawn each time.
bool CopiesStrips(const QPainter& painter, QImage::Format& format) {
  const QPaintEngine* engine = painter.paintEngine();
  const QPaintDevice* target = engine ? engine->paintDevice() : nullptr;
  if (target == nullptr || target->devType() != QInternal::Image) return false;
  if (painter.deviceTransform().type() > QTransform::TxTranslate) return false;
  format = static_cast<const QImage*>(target)->format();
  return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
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

void PaintText(const Surface& s, const DeviceGrid& grid, QPainter& painter, const QRect& area,
               QSize visible, bool copies);

// The cells first..last of a row that a strip can hold: characters whose
// glyphs stay within their cells, lines and blocks, blanks.
bool Strippable(const CellFont& font, const char* chars, int first, int last) {
  for (int col = first; col <= last; ++col) {
    const auto byte = static_cast<unsigned char>(chars[col]);
    if (!font.blank[byte] && kShapes[byte].kind == ShapeKind::Glyph && !GlyphInside(font, byte)) {
      return false;
    }
  }
  return true;
}

// Copies cells first..last of a row from their strip when the row's last
// paint found the same cells at the same place, drawing the strip first if
// it has not been; false when they are new (they are drawn as they are:
// cells that change at every paint, a clock's, would never be copied) or
// hold a glyph that leaves its cell.
bool PaintStrip(const Surface& s, const DeviceGrid& grid, QPainter& painter, QSize visible,
                const CellFont& font, Strip& strip, int row, int first, int last,
                QImage::Format format) {
  const char* chars = &s.chars[s.At(row, first)];
  const BYTE* attrs = &s.attrs[s.At(row, first)];
  const auto n = static_cast<std::size_t>(last - first + 1);
  const QRect device(QPoint(grid.X(first), grid.Y(row)),
                     QPoint(grid.X(last + 1) - 1, grid.Y(row + 1) - 1));
  if (strip.device != device || strip.format != format || strip.cells.size() != 2 * n ||
      std::memcmp(strip.cells.data(), chars, n) != 0 ||
      std::memcmp(strip.cells.data() + n, attrs, n) != 0) {
    strip.device = device;
    strip.format = format;
    strip.cells.assign(chars, n);
    strip.cells.append(reinterpret_cast<const char*>(attrs), n);
    strip.pels = QImage();
    return false;
  }
  // Asked only of cells painted twice the same: a first paint need not
  // look at every glyph's outline.
  if (!Strippable(font, &s.chars[s.At(row, 0)], first, last)) return false;
  if (strip.pels.isNull()) {
    strip.pels = QImage(device.size(), format);
    QPainter cells(&strip.pels);
    cells.translate(-device.topLeft());
    PaintBackground(s, grid, cells, device);
    PaintText(s, grid, cells, device, visible, false);
  }
  const QPainter::CompositionMode mode = painter.compositionMode();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(device.topLeft(), strip.pels);
  painter.setCompositionMode(mode);
  return true;
}

// Copies from its strip the cells of a row that lie wholly in `area`
// (columns wholeFrom..wholeTo), from its first character to its last; the
// columns copied, none when the strip cannot hold them or they are new.
Span CopyRow(const Surface& s, const DeviceGrid& grid, QPainter& painter, const QRect& area,
             QSize visible, const CellFont& font, int row, int wholeFrom, int wholeTo,
             QImage::Format format) {
  if (grid.Y(row) < area.top() || grid.Y(row + 1) - 1 > area.bottom()) return {};
  const char* chars = &s.chars[s.At(row, 0)];
  auto blank = [&](int col) { return font.blank[static_cast<unsigned char>(chars[col])]; };
  int first = wholeFrom;
  int last = wholeTo;
  while (first <= last && blank(first)) ++first;
  while (last >= first && blank(last)) --last;
  if (first > last ||
      !PaintStrip(s, grid, painter, visible, font, font.strips[static_cast<std::size_t>(row)], row,
                  first, last, format)) {
    return {};
  }
  return {first, last};
}

// Draws the characters of the cells in `area` (device pels): one glyph run
// per colour, each glyph at its cell's own position so columns never drift,
// and the line and block characters as shapes. When `copies`, the part of a
// row that lies wholly in the area may come from its strip.
void PaintText(const Surface& s, const DeviceGrid& grid, QPainter& painter, const QRect& area,
               QSize visible, bool copies) {
  const int rowFrom = grid.RowAt(area.top());
  const int rowTo = std::min(grid.RowAt(area.bottom()), visible.height() - 1);
  const int colFrom = grid.ColAt(area.left());
  const int colTo = std::min(grid.ColAt(area.right()), visible.width() - 1);
  if (rowFrom > rowTo || colFrom > colTo) return;
  const QSize cellSize = grid.CellSize();
  const CellFont& font = FontFor(cellSize.width(), cellSize.height());
  QImage::Format format = QImage::Format_Invalid;
  copies = copies && CopiesStrips(painter, format);
  if (copies) font.strips.resize(static_cast<std::size_t>(visible.height()));
  // The columns whose cells lie wholly in the area.
  const int wholeFrom = grid.X(colFrom) >= area.left() ? colFrom : colFrom + 1;
  const int wholeTo = grid.X(colTo + 1) - 1 <= area.right() ? colTo : colTo - 1;
  // Each call its own: a strip is drawn from within a call.
  std::array<QList<quint32>, 16> glyphs;
  std::array<QList<QPointF>, 16> positions;
  struct Odd {
    int row;
    int col;
    unsigned char byte;
    BYTE attr;
  };
  std::vector<Odd> shapes;
  std::vector<Odd> fallbacks;
  for (int row = rowFrom; row <= rowTo; ++row) {
    // A row filled with one blank cell shows no character.
    const int fill = s.rowFill[static_cast<std::size_t>(row)];
    if (fill != kMixedRow && font.blank[CharOf(fill)]) continue;
    const char* chars = &s.chars[s.At(row, 0)];
    const BYTE* attrs = &s.attrs[s.At(row, 0)];
    const Span copied =
        copies ? CopyRow(s, grid, painter, area, visible, font, row, wholeFrom, wholeTo, format)
               : Span{};
    const qreal y = grid.Y(row) + font.offset.y();
    for (int col = colFrom; col <= colTo; ++col) {
      if (col == copied.first) {
        col = copied.last;
        continue;
      }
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
      const int colour = attrs[col] & 0x0F;
      glyphs[colour].append(glyph);
      positions[colour].append(QPointF(grid.X(col) + font.offset.x(), y));
    }
  }
  for (int colour = 0; colour < 16; ++colour) {
    if (glyphs[colour].isEmpty()) continue;
    QGlyphRun run;
    run.setRawFont(font.raw);
    run.setGlyphIndexes(glyphs[colour]);
    run.setPositions(positions[colour]);
    painter.setPen(QColor(kPalette[colour]));
    painter.drawGlyphRun(QPointF(0, 0), run);
  }
  if (!shapes.empty()) {
    const int lineWidth = LineWidth(cellSize);
    for (const Odd& cell : shapes) {
      PaintShape(kShapes[cell.byte], cell.attr, grid.Cell(cell.row, cell.col), lineWidth, painter);
    }
  }
  if (!fallbacks.empty()) {
    // Glyphs the fitted font lacks come from whatever font has them.
    painter.setFont(font.font);
    for (const Odd& f : fallbacks) {
      painter.setPen(QColor(kPalette[f.attr & 0x0F]));
      painter.drawText(grid.Cell(f.row, f.col), Qt::AlignCenter,
                       FromCp437(reinterpret_cast<const char*>(&f.byte), 1));
    }
  }
}

}  // namespace

void PaintSurface(HVPS hvps, QPainter& painter, const QRect& dirty, QSize windowSize) {
  const QRect area = dirty & QRect(QPoint(0, 0), windowSize);
  if (area.isEmpty()) return;
  const Surface* s = FindSurface(hvps);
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
  PaintText(*s, grid, painter, device, VisibleCells(*s, windowSize), true);
  if (scaled) painter.restore();
}

void ReleaseSurfaceFonts() {
  Fonts().clear();
}

}  // namespace platform
