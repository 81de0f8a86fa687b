// Drawing a character surface: a monospace font fitted to the cell, glyph
// runs at exact cell positions, backgrounds merged into few rectangles.
#include <QtGui/qrgb.h>
#include <QCoreApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/surface/cells.h"
#include "platform/surface/cp437.h"
#include "platform/surface/surface.h"

namespace platform {
namespace {

// The 16 colours of an attribute nibble.
constexpr std::array<QRgb, 16> kPalette = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// A monospace font fitted to a cell, with the glyph of every byte.
struct CellFont {
  QFont font;
  QRawFont raw;
  std::array<quint32, 256> glyph{};  // 0: drawn through the fallback
  std::array<bool, 256> blank{};
  QPointF offset;  // from a cell's top left to its glyph's origin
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

// Fills the background of the cells in `area`, merging rows that are one
// run of the same colour into one rectangle. Pels right of and below the
// grid take the background of the nearest cell.
void PaintBackground(const Surface& s, QPainter& painter, const QRect& area) {
  const int lastRow = s.rows - 1;
  const int lastCol = s.cols - 1;
  const int rowFrom = std::min(area.top() / s.cellHeight, lastRow);
  const int rowTo = std::min(area.bottom() / s.cellHeight, lastRow);
  const int colFrom = std::min(area.left() / s.cellWidth, lastCol);
  const int colTo = std::min(area.right() / s.cellWidth, lastCol);
  QRect pending;
  int pendingColour = -1;
  auto flush = [&] {
    if (pendingColour >= 0) painter.fillRect(pending, QColor(kPalette[pendingColour]));
    pendingColour = -1;
  };
  for (int row = rowFrom; row <= rowTo; ++row) {
    const int y0 = std::max(row * s.cellHeight, area.top());
    const int y1 =
        row == lastRow ? area.bottom() : std::min((row + 1) * s.cellHeight - 1, area.bottom());
    const BYTE* attrs = &s.attrs[s.At(row, 0)];
    for (int col = colFrom; col <= colTo;) {
      const int colour = attrs[col] >> 4;
      int end = col;
      while (end < colTo && (attrs[end + 1] >> 4) == colour) ++end;
      const int x0 = std::max(col * s.cellWidth, area.left());
      const int x1 =
          end == lastCol ? area.right() : std::min((end + 1) * s.cellWidth - 1, area.right());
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

// Draws the characters of the cells in `area`: one glyph run per colour,
// each glyph at its cell's own position so columns never drift.
void PaintText(const Surface& s, QPainter& painter, const QRect& area, QSize visible) {
  const int rowFrom = area.top() / s.cellHeight;
  const int rowTo = std::min(area.bottom() / s.cellHeight, visible.height() - 1);
  const int colFrom = area.left() / s.cellWidth;
  const int colTo = std::min(area.right() / s.cellWidth, visible.width() - 1);
  if (rowFrom > rowTo || colFrom > colTo) return;
  const CellFont& font = FontFor(s.cellWidth, s.cellHeight);
  static std::array<QList<quint32>, 16> glyphs;
  static std::array<QList<QPointF>, 16> positions;
  struct Fallback {
    QPoint cell;
    unsigned char byte;
    int colour;
  };
  static std::vector<Fallback> fallbacks;
  for (int row = rowFrom; row <= rowTo; ++row) {
    const char* chars = &s.chars[s.At(row, 0)];
    const BYTE* attrs = &s.attrs[s.At(row, 0)];
    const qreal y = row * s.cellHeight + font.offset.y();
    for (int col = colFrom; col <= colTo; ++col) {
      const auto byte = static_cast<unsigned char>(chars[col]);
      if (font.blank[byte]) continue;
      const int colour = attrs[col] & 0x0F;
      const quint32 glyph = font.glyph[byte];
      if (glyph == 0) {
        fallbacks.push_back({QPoint(col, row), byte, colour});
        continue;
      }
      glyphs[colour].append(glyph);
      positions[colour].append(QPointF(col * s.cellWidth + font.offset.x(), y));
    }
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
  if (!fallbacks.empty()) {
    // Glyphs the fitted font lacks come from whatever font has them.
    painter.setFont(font.font);
    for (const Fallback& f : fallbacks) {
      painter.setPen(QColor(kPalette[f.colour]));
      const QRect cell(f.cell.x() * s.cellWidth, f.cell.y() * s.cellHeight, s.cellWidth,
                       s.cellHeight);
      painter.drawText(cell, Qt::AlignCenter, FromCp437(reinterpret_cast<const char*>(&f.byte), 1));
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
  PaintBackground(*s, painter, area);
  PaintText(*s, painter, area, VisibleCells(*s, windowSize));
}

}  // namespace platform
