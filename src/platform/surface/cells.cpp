// The character surface: a buffer of cells (character, attribute) that a
// window shows. Every change records which cells of a row it touched; only
// changed cells that the window shows are repainted, so the cost of a write
// follows what it changed, never the size of the buffer.
#include "platform/surface/cells.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/host/host.h"
#include "platform/surface/cp437.h"
#include "platform/surface/surface.h"
#include "platform/surface/surface_widget.h"
#include "platform/window/records.h"

namespace platform {
namespace {

// Cell sizes the display can draw; anything else is refused.
constexpr int kMinCellWidth = 4;
constexpr int kMaxCellWidth = 64;
constexpr int kMinCellHeight = 6;
constexpr int kMaxCellHeight = 128;
constexpr char kBlank = ' ';
constexpr BYTE kDefaultAttr = 0x07;

// Larger than any window: repaint all of it.
const QRegion kEverything(0, 0, 1 << 16, 1 << 16);

struct AdapterInfo {
  USHORT adapter;
  USHORT display;  // the kind of display attached to it
  ULONG memory;    // bytes of display memory
};
constexpr std::array<AdapterInfo, 5> kAdapters = {{
    {DISPLAY_MONOCHROME, 0, 4 * 1024},
    {DISPLAY_CGA, 1, 16 * 1024},
    {DISPLAY_EGA, 2, 256 * 1024},
    {DISPLAY_VGA, 3, 256 * 1024},
    {DISPLAY_8514A, 3, 1024 * 1024},
}};

std::vector<std::unique_ptr<Surface>>& Surfaces() {
  static std::vector<std::unique_ptr<Surface>> surfaces;
  return surfaces;
}

void Damage(Surface& s, int row, int first, int last) {
  Span& span = s.damage[static_cast<std::size_t>(row)];
  span.first = std::min(span.first, first);
  span.last = std::max(span.last, last);
  s.damageTop = std::min(s.damageTop, row);
  s.damageBottom = std::max(s.damageBottom, row);
}

void SetCell(Surface& s, int row, int col, char ch, BYTE attr) {
  const std::size_t i = s.At(row, col);
  if (s.chars[i] == ch && s.attrs[i] == attr) return;
  s.chars[i] = ch;
  s.attrs[i] = attr;
  s.rowFill[static_cast<std::size_t>(row)] = kMixedRow;
  Damage(s, row, col, col);
}

// Whether the kWord bytes at `bytes` all are `value`.
constexpr int kWord = 8;
bool SameWord(const void* bytes, unsigned char value) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word == 0x0101010101010101ULL * value;
}

// Fills columns left..right of a row with one cell, damaging only what
// changes; a paint clears the whole buffer, so rows that already hold the
// cell must cost next to nothing.
void FillRow(Surface& s, int row, int left, int right, char ch, BYTE attr) {
  int& rowFill = s.rowFill[static_cast<std::size_t>(row)];
  const bool wholeRow = left == 0 && right == s.cols - 1;
  if (wholeRow && rowFill == PackCell(ch, attr)) return;
  char* chars = &s.chars[s.At(row, left)];
  BYTE* attrs = &s.attrs[s.At(row, left)];
  const int n = right - left + 1;
  int first = 0;
  while (first < n && chars[first] == ch && attrs[first] == attr) ++first;
  if (first < n) {
    // A row's text is short: most of it is passed over from the right.
    int last = n - 1;
    while (last - first >= kWord && SameWord(chars + last - (kWord - 1), ch) &&
           SameWord(attrs + last - (kWord - 1), attr)) {
      last -= kWord;
    }
    while (chars[last] == ch && attrs[last] == attr) --last;
    std::fill(chars + first, chars + last + 1, ch);
    std::fill(attrs + first, attrs + last + 1, attr);
    Damage(s, row, left + first, left + last);
    if (!wholeRow) rowFill = kMixedRow;
  }
  if (wholeRow) rowFill = PackCell(ch, attr);
}

// Narrows a damaged span of a row to the cells that differ from what the
// screen was given, and gives it them; false when none differ.
bool NetChange(Surface& s, int row, int& first, int& last) {
  const std::size_t start = s.At(row, 0);
  auto same = [&](int col) {
    const std::size_t i = start + static_cast<std::size_t>(col);
    return s.shown[i] == PackCell(s.chars[i], s.attrs[i]);
  };
  while (first <= last && same(first)) ++first;
  while (last > first && same(last)) --last;
  if (first > last) return false;
  for (int col = first; col <= last; ++col) {
    const std::size_t i = start + static_cast<std::size_t>(col);
    s.shown[i] = PackCell(s.chars[i], s.attrs[i]);
  }
  return true;
}

// Hands the visible cells that changed since the screen last had them to
// the window as one region (rows with the same changed columns merge), and
// forgets the damage. A paint that clears and writes the same text again
// so repaints nothing.
void Flush(Surface& s) {
  if (s.inPaint || s.damageTop > s.damageBottom) return;
  const int top = s.damageTop;
  const int bottom = s.damageBottom;
  s.damageTop = kMaxRows;
  s.damageBottom = -1;
  QWidget* widget = ShownIn(s);
  const QSize visible = widget ? VisibleCells(s, widget->size()) : QSize();
  QRegion region;
  QRect pending;
  for (int row = top; row <= bottom; ++row) {
    Span& span = s.damage[static_cast<std::size_t>(row)];
    int first = span.first;
    int last = std::min(span.last, visible.width() - 1);
    span = Span{};
    if (row >= visible.height() || !NetChange(s, row, first, last)) continue;
    const QRect rect(first * s.cellWidth, row * s.cellHeight, (last - first + 1) * s.cellWidth,
                     s.cellHeight);
    if (pending.left() == rect.left() && pending.right() == rect.right() &&
        pending.bottom() + 1 == rect.top()) {
      pending.setBottom(rect.bottom());
      continue;
    }
    if (!pending.isEmpty()) region += pending;
    pending = rect;
  }
  if (!pending.isEmpty()) region += pending;
  if (!region.isEmpty()) SurfaceChanged(s.hwnd, region);
}

// Cells first..last of one direction that `area` covers as far as the
// window shows them (the last may be cut by the window's edge).
struct Covered {
  int first;
  int last;
};
Covered CoveredCells(int areaFrom, int areaTo, int cell, int windowEnd) {
  const int first = (std::max(areaFrom, 0) + cell - 1) / cell;
  // A cell ends where the next begins, or at the window's edge.
  const int last = areaTo >= windowEnd - 1 ? (windowEnd - 1) / cell : (areaTo + 1) / cell - 1;
  return {first, last};
}

// Every visible cell of the surface must be drawn again (new cell size,
// new window).
void RepaintAll(const Surface& s) {
  if (ShownIn(s) != nullptr) SurfaceChanged(s.hwnd, kEverything);
}

// What a read of the buffer asks: a presentation space, a length and a
// buffer for it, a cell inside the buffer.
USHORT CheckRead(const Surface* s, const void* buffer, const USHORT* pcb, USHORT usRow,
                 USHORT usColumn) {
  if (s == nullptr) return ERROR_INVALID_HANDLE;
  if (pcb == nullptr || (buffer == nullptr && *pcb > 0)) return ERROR_VIO_INVALID_PARMS;
  if (usRow >= s->rows || usColumn >= s->cols) return ERROR_VIO_INVALID_PARMS;
  return NO_ERROR;
}

}  // namespace

Surface* FindSurface(HVPS hvps) {
  auto& all = Surfaces();
  if (hvps == NULLHANDLE || hvps > all.size()) return nullptr;
  return all[hvps - 1].get();
}

QWidget* ShownIn(const Surface& s) {
  if (s.hwnd == NULLHANDLE) return nullptr;
  Window* window = FindWindow(s.hwnd);
  if (window == nullptr || window->surface != s.handle) return nullptr;
  return window->widget;
}

QSize VisibleCells(const Surface& s, QSize windowSize) {
  const int cols = (std::max(windowSize.width(), 0) + s.cellWidth - 1) / s.cellWidth;
  const int rows = (std::max(windowSize.height(), 0) + s.cellHeight - 1) / s.cellHeight;
  return {std::min(cols, s.cols), std::min(rows, s.rows)};
}

void SurfacePaintBegins(HVPS hvps) {
  if (Surface* s = FindSurface(hvps)) s->inPaint = true;
}

void SurfacePaintEnds(HVPS hvps) {
  if (Surface* s = FindSurface(hvps)) {
    s->inPaint = false;
    Flush(*s);
  }
}

}  // namespace platform

// The public procedures live outside the namespace of their helpers.
using namespace platform;

USHORT VioCreatePS(HVPS* phvps, SHORT sDepth, SHORT sWidth, SHORT sFormat, SHORT sAttrs,
                   HVPS hvpsReserved) {
  if (phvps == nullptr || sDepth < 1 || sDepth > kMaxRows || sWidth < 1 || sWidth > kMaxCols ||
      sFormat != 0 || sAttrs != 1 || hvpsReserved != NULLHANDLE) {
    return ERROR_VIO_INVALID_PARMS;
  }
  auto surface = std::make_unique<Surface>();
  surface->rows = sDepth;
  surface->cols = sWidth;
  const auto cells = static_cast<std::size_t>(sDepth) * static_cast<std::size_t>(sWidth);
  surface->chars.assign(cells, kBlank);
  surface->attrs.assign(cells, kDefaultAttr);
  surface->rowFill.assign(static_cast<std::size_t>(sDepth), PackCell(kBlank, kDefaultAttr));
  surface->shown.assign(cells, kUnknownCell);
  surface->damage.assign(static_cast<std::size_t>(sDepth), Span{});
  auto& all = Surfaces();
  all.push_back(std::move(surface));
  all.back()->handle = static_cast<HVPS>(all.size());
  *phvps = all.back()->handle;
  return NO_ERROR;
}

USHORT VioDestroyPS(HVPS hvps) {
  Surface* s = FindSurface(hvps);
  if (s == nullptr) return ERROR_INVALID_HANDLE;
  if (Window* window = s->hwnd ? FindWindow(s->hwnd) : nullptr; window && window->surface == hvps) {
    window->surface = NULLHANDLE;
    SurfaceChanged(s->hwnd, kEverything);
  }
  Surfaces()[hvps - 1].reset();
  return NO_ERROR;
}

USHORT VioAssociate(HDC hdc, HVPS hvps) {
  Surface* s = FindSurface(hvps);
  if (s == nullptr) return ERROR_INVALID_HANDLE;
  // The old window stops showing it; a null device context only does that.
  if (Window* old = s->hwnd ? FindWindow(s->hwnd) : nullptr; old && old->surface == hvps) {
    old->surface = NULLHANDLE;
    SurfaceChanged(s->hwnd, kEverything);
  }
  s->hwnd = NULLHANDLE;
  if (hdc == NULLHANDLE) return NO_ERROR;
  // A device context is the handle of its window.
  Window* window = FindWindow(hdc);
  if (window == nullptr) return ERROR_INVALID_HANDLE;
  if (Surface* previous = FindSurface(window->surface); previous && previous != s) {
    previous->hwnd = NULLHANDLE;
  }
  window->surface = hvps;
  s->hwnd = hdc;
  RepaintAll(*s);
  return NO_ERROR;
}

USHORT VioGetConfig(USHORT usConfigId, VIOCONFIGINFO* pvioin, HVPS hvps) {
  if (pvioin == nullptr || usConfigId > 1) return ERROR_VIO_INVALID_PARMS;
  if (hvps != NULLHANDLE && FindSurface(hvps) == nullptr) return ERROR_INVALID_HANDLE;
  const USHORT adapter = host().AdapterKind();
  AdapterInfo info{adapter, 3, 256 * 1024};
  for (const AdapterInfo& known : kAdapters) {
    if (known.adapter == adapter) info = known;
  }
  // Only the fields that fit in the length the caller gives are filled.
  const std::size_t room = pvioin->cb;
  auto fits = [room](std::size_t offset, std::size_t size) { return offset + size <= room; };
  if (fits(offsetof(VIOCONFIGINFO, adapter), sizeof pvioin->adapter)) {
    pvioin->adapter = info.adapter;
  }
  if (fits(offsetof(VIOCONFIGINFO, display), sizeof pvioin->display)) {
    pvioin->display = info.display;
  }
  if (fits(offsetof(VIOCONFIGINFO, cbMemory), sizeof pvioin->cbMemory)) {
    pvioin->cbMemory = info.memory;
  }
  return NO_ERROR;
}

USHORT VioSetDeviceCellSize(SHORT sHeight, SHORT sWidth, HVPS hvps) {
  Surface* s = FindSurface(hvps);
  if (s == nullptr) return ERROR_INVALID_HANDLE;
  if (sWidth < kMinCellWidth || sWidth > kMaxCellWidth || sHeight < kMinCellHeight ||
      sHeight > kMaxCellHeight) {
    return ERROR_VIO_INVALID_PARMS;
  }
  if (s->cellWidth == sWidth && s->cellHeight == sHeight) return NO_ERROR;
  s->cellWidth = sWidth;
  s->cellHeight = sHeight;
  RepaintAll(*s);
  return NO_ERROR;
}

USHORT VioGetDeviceCellSize(SHORT* psHeight, SHORT* psWidth, HVPS hvps) {
  const Surface* s = FindSurface(hvps);
  if (s == nullptr) return ERROR_INVALID_HANDLE;
  if (psHeight == nullptr || psWidth == nullptr) return ERROR_VIO_INVALID_PARMS;
  *psHeight = static_cast<SHORT>(s->cellHeight);
  *psWidth = static_cast<SHORT>(s->cellWidth);
  return NO_ERROR;
}

USHORT VioScrollUp(USHORT usTopRow, USHORT usLeftCol, USHORT usBotRow, USHORT usRightCol,
                   USHORT cbLines, const BYTE* pbCell, HVPS hvps) {
  Surface* s = FindSurface(hvps);
  if (s == nullptr) return ERROR_INVALID_HANDLE;
  if (pbCell == nullptr) return ERROR_VIO_INVALID_PARMS;
  const int top = usTopRow;
  const int left = usLeftCol;
  const int bottom = std::min<int>(usBotRow, s->rows - 1);
  const int right = std::min<int>(usRightCol, s->cols - 1);
  if (top > bottom || left > right) return ERROR_VIO_INVALID_PARMS;
  const int height = bottom - top + 1;
  const int lines = std::min<int>(cbLines, height);
  const char fillChar = static_cast<char>(pbCell[0]);
  const BYTE fillAttr = pbCell[1];
  if (lines == height) {
    for (int row = top; row <= bottom; ++row) FillRow(*s, row, left, right, fillChar, fillAttr);
    Flush(*s);
    return NO_ERROR;
  }
  for (int row = top; row <= bottom; ++row) {
    const int from = row + lines;
    for (int col = left; col <= right; ++col) {
      if (from <= bottom) {
        const std::size_t i = s->At(from, col);
        SetCell(*s, row, col, s->chars[i], s->attrs[i]);
      } else {
        SetCell(*s, row, col, fillChar, fillAttr);
      }
    }
  }
  Flush(*s);
  return NO_ERROR;
}

USHORT VioWrtCharStr(PCH pchStr, USHORT cb, USHORT usRow, USHORT usColumn, HVPS hvps) {
  Surface* s = FindSurface(hvps);
  if (s == nullptr) return ERROR_INVALID_HANDLE;
  if (usRow >= s->rows || usColumn >= s->cols || (pchStr == nullptr && cb > 0)) {
    return ERROR_VIO_INVALID_PARMS;
  }
  // Along the row only: what passes its end is dropped.
  const int count = std::min<int>(cb, s->cols - usColumn);
  const std::size_t start = s->At(usRow, usColumn);
  int first = -1;
  int last = -1;
  for (int i = 0; i < count; ++i) {
    char& cell = s->chars[start + static_cast<std::size_t>(i)];
    if (cell == pchStr[i]) continue;
    cell = pchStr[i];
    s->rowFill[usRow] = kMixedRow;
    if (first < 0) first = i;
    last = i;
  }
  if (first >= 0) Damage(*s, usRow, usColumn + first, usColumn + last);
  Flush(*s);
  return NO_ERROR;
}

USHORT VioReadCharStr(PSZ pchStr, USHORT* pcb, USHORT usRow, USHORT usColumn, HVPS hvps) {
  const Surface* s = FindSurface(hvps);
  if (const USHORT rc = CheckRead(s, pchStr, pcb, usRow, usColumn); rc != NO_ERROR) return rc;
  const int count = std::min<int>(*pcb, s->cols - usColumn);
  std::copy_n(&s->chars[s->At(usRow, usColumn)], count, pchStr);
  *pcb = static_cast<USHORT>(count);
  return NO_ERROR;
}

USHORT VioReadCellStr(PSZ pchCellStr, USHORT* pcb, USHORT usRow, USHORT usColumn, HVPS hvps) {
  const Surface* s = FindSurface(hvps);
  if (const USHORT rc = CheckRead(s, pchCellStr, pcb, usRow, usColumn); rc != NO_ERROR) return rc;
  // Whole cells only: a character and its attribute.
  const int count = std::min<int>(*pcb / 2, s->cols - usColumn);
  const std::size_t start = s->At(usRow, usColumn);
  for (int i = 0; i < count; ++i) {
    pchCellStr[2 * i] = s->chars[start + static_cast<std::size_t>(i)];
    pchCellStr[2 * i + 1] = static_cast<char>(s->attrs[start + static_cast<std::size_t>(i)]);
  }
  *pcb = static_cast<USHORT>(count * 2);
  return NO_ERROR;
}

namespace platform {

QSize SurfaceCellSize(HVPS hvps) {
  const Surface* s = FindSurface(hvps);
  return s ? QSize(s->cellWidth, s->cellHeight) : QSize();
}

void SurfacePainted(HVPS hvps, const QRect& area, QSize windowSize) {
  Surface* s = FindSurface(hvps);
  if (s == nullptr || area.isEmpty()) return;
  const QRect shown = area & QRect(QPoint(0, 0), windowSize);
  if (shown.isEmpty()) return;
  const QSize visible = VisibleCells(*s, windowSize);
  const int rowFrom = shown.top() / s->cellHeight;
  const int rowTo = std::min(shown.bottom() / s->cellHeight, visible.height() - 1);
  const int colFrom = shown.left() / s->cellWidth;
  const int colTo = std::min(shown.right() / s->cellWidth, visible.width() - 1);
  const Covered rows = CoveredCells(area.top(), area.bottom(), s->cellHeight, windowSize.height());
  const Covered cols = CoveredCells(area.left(), area.right(), s->cellWidth, windowSize.width());
  for (int row = rowFrom; row <= rowTo; ++row) {
    int* shownRow = &s->shown[s->At(row, 0)];
    const char* chars = &s->chars[s->At(row, 0)];
    const BYTE* attrs = &s->attrs[s->At(row, 0)];
    // A cell painted in part shows two states until it is painted whole.
    std::fill(shownRow + colFrom, shownRow + colTo + 1, kUnknownCell);
    if (row < rows.first || row > rows.last) continue;
    for (int col = std::max(colFrom, cols.first); col <= std::min(colTo, cols.last); ++col) {
      shownRow[col] = PackCell(chars[col], attrs[col]);
    }
  }
}

QString SurfaceText(HVPS hvps, QSize windowSize) {
  const Surface* s = FindSurface(hvps);
  if (s == nullptr) return {};
  const QSize visible = VisibleCells(*s, windowSize);
  QString text;
  for (int row = 0; row < visible.height(); ++row) {
    const char* chars = &s->chars[s->At(row, 0)];
    int length = visible.width();
    while (length > 0 && IsBlank(static_cast<unsigned char>(chars[length - 1]))) --length;
    if (row > 0) text += QLatin1Char('\n');
    QString line = FromCp437(chars, static_cast<std::size_t>(length));
    line.replace(QChar(0), QLatin1Char(' '));  // a null cell reads as a blank
    text += line;
  }
  return text;
}

QString SurfaceAccessibleText(HVPS hvps) {
  const Surface* s = FindSurface(hvps);
  if (s == nullptr) return {};
  QWidget* widget = ShownIn(*s);
  return widget ? SurfaceText(hvps, widget->size()) : QString();
}

}  // namespace platform
