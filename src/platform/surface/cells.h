// The cell buffer of a character surface, as its drawing and its widget
// see it.
#pragma once

#include <QRegion>
#include <QSize>
#include <QWidget>
#include <vector>

#include "platform/vio.h"
#include "platform/win.h"

namespace platform {

inline constexpr int kMaxRows = 255;
inline constexpr int kMaxCols = 255;
// A cell the screen may show in any state.
inline constexpr int kUnknownCell = -1;
// A row that no one cell fills whole.
inline constexpr int kMixedRow = -1;

inline constexpr int PackCell(char ch, BYTE attr) {
  return static_cast<unsigned char>(ch) << 8 | attr;
}
inline constexpr unsigned char CharOf(int cell) {
  return static_cast<unsigned char>(cell >> 8);
}

// Columns first..last of a row changed; first > last when nothing did.
struct Span {
  int first = kMaxCols;
  int last = -1;
};

struct Surface {
  HVPS handle = NULLHANDLE;
  int rows = 0;
  int cols = 0;
  std::vector<char> chars;
  std::vector<BYTE> attrs;
  // Per row, the one cell that fills it whole, or kMixedRow: lets a clear
  // pass over rows that already hold the fill cell without reading them.
  std::vector<int> rowFill;
  // Per cell, what the screen was last given (PackCell), or kUnknownCell: a
  // paint whose writes leave a cell as it was shown repaints nothing there.
  std::vector<int> shown;
  int cellWidth = 8;
  int cellHeight = 17;
  HWND hwnd = NULLHANDLE;  // the window that shows it
  std::vector<Span> damage;
  int damageTop = kMaxRows;
  int damageBottom = -1;
  bool inPaint = false;  // changes reach the screen at the end of the paint

  std::size_t At(int row, int col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
           static_cast<std::size_t>(col);
  }
};

// The surface of a handle, or nullptr.
Surface* FindSurface(HVPS hvps);

// The window showing the surface, when it still does.
QWidget* ShownIn(const Surface& s);

// Columns and rows that a window of this size shows, partial cells included.
QSize VisibleCells(const Surface& s, QSize windowSize);

// Bytes that show nothing.
inline bool IsBlank(unsigned char byte) {
  return byte == 0x00 || byte == 0x20 || byte == 0xFF;
}

}  // namespace platform
