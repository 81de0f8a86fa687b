// Where the strokes and blocks of the line and block characters lie in a
// cell of a given size.
#include "platform/surface/shapes.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr bool operator==(const Arms& a, const Arms& b) {
  return a.up == b.up && a.down == b.down && a.left == b.left && a.right == b.right;
}

// Exactly the box-drawing range of the code page has lines.
constexpr bool LinesExactlyInTheBoxRange() {
  for (int byte = 0; byte < 256; ++byte) {
    const bool box = byte >= 0xB3 && byte <= 0xDA;
    if ((kShapes[static_cast<std::size_t>(byte)].kind == ShapeKind::Lines) != box) return false;
  }
  return true;
}
static_assert(LinesExactlyInTheBoxRange());

// Where a line crosses the cell it has one weight: the strokes below rely
// on it.
constexpr bool StraightArmsMatch() {
  for (const Shape& shape : kShapes) {
    const Arms& a = shape.arms;
    if (a.up != Arm::None && a.down != Arm::None && a.up != a.down) return false;
    if (a.left != Arm::None && a.right != Arm::None && a.left != a.right) return false;
  }
  return true;
}
static_assert(StraightArmsMatch());

static_assert(kShapes[0xC9].arms == Arms{Arm::None, Arm::Double, Arm::None, Arm::Double});  // ╔
static_assert(kShapes[0xC5].arms == Arms{Arm::Single, Arm::Single, Arm::Single, Arm::Single});
static_assert(kShapes[0xB5].arms == Arms{Arm::Single, Arm::Single, Arm::Double, Arm::None});  // ╡
static_assert(kShapes[0xDB].kind == ShapeKind::Block && kShapes[0xDB].block == Block::Full);
static_assert(kShapes[0xB1].kind == ShapeKind::Shade && kShapes[0xB1].shade == 2);
static_assert(kShapes['A'].kind == ShapeKind::Glyph);

// One arm's strokes, from its edge of the cell to the centre. `horizontal`:
// the arm runs left or right; `towardsEnd`: right or down. `before` and
// `after` are the arms across it (up and down for a horizontal arm, left
// and right for a vertical one); `opposite` says whether the line goes on
// past the centre.
void AddArm(Strokes& out, bool horizontal, Arm arm, bool towardsEnd, Arm before, Arm after,
            bool opposite, QSize cell, int width) {
  if (arm == Arm::None) return;
  const int alongLength = horizontal ? cell.width() : cell.height();
  const int acrossLength = horizontal ? cell.height() : cell.width();
  // First pels of the centre strokes, along and across this arm; a double
  // line's strokes lie one line width either side of its centre stroke.
  const int along = (alongLength - width) / 2;
  const int across = (acrossLength - width) / 2;
  const bool crossingDouble = before == Arm::Double || after == Arm::Double;
  auto add = [&](int side) {
    int inner = towardsEnd ? along : along + width;  // meets a single line at its centre
    if (crossingDouble) {
      // A double line across: a stroke stops at the near one of its two
      // strokes where that goes on past it, else it reaches the far one to
      // close the corner.
      bool stops = false;
      if (side < 0) stops = before != Arm::None;
      if (side > 0) stops = after != Arm::None;
      if (side == 0) stops = before != Arm::None && after != Arm::None && !opposite;
      const int nearStroke = towardsEnd ? along + width : along - width;
      const int farStroke = towardsEnd ? along - width : along + width;
      const int stroke = stops ? nearStroke : farStroke;
      inner = towardsEnd ? stroke : stroke + width;
    }
    const int from = towardsEnd ? inner : 0;
    const int to = towardsEnd ? alongLength : inner;
    const int at = across + side * width;
    out.rects[static_cast<std::size_t>(out.count++)] =
        horizontal ? QRect(from, at, to - from, width) : QRect(at, from, width, to - from);
  };
  if (arm == Arm::Single) {
    add(0);
  } else {
    add(-1);
    add(1);
  }
}

}  // namespace

int LineWidth(QSize cell) {
  const int shorter = std::min(cell.width(), cell.height());
  return std::max(1, static_cast<int>(std::lround(shorter / 8.0)));
}

Strokes LineStrokes(const Arms& arms, QSize cell, int width) {
  Strokes strokes;
  AddArm(strokes, true, arms.left, false, arms.up, arms.down, arms.right != Arm::None, cell, width);
  AddArm(strokes, true, arms.right, true, arms.up, arms.down, arms.left != Arm::None, cell, width);
  AddArm(strokes, false, arms.up, false, arms.left, arms.right, arms.down != Arm::None, cell,
         width);
  AddArm(strokes, false, arms.down, true, arms.left, arms.right, arms.up != Arm::None, cell, width);
  return strokes;
}

QRect BlockRect(Block block, QSize cell) {
  const int w = cell.width();
  const int h = cell.height();
  switch (block) {
    case Block::Full:
      return {0, 0, w, h};
    case Block::Upper:
      return {0, 0, w, h / 2};
    case Block::Lower:
      return {0, h / 2, w, h - h / 2};
    case Block::Left:
      return {0, 0, w / 2, h};
    case Block::Right:
      return {w / 2, 0, w - w / 2, h};
    case Block::Square: {
      const int side = std::min(w - 2 * std::max(1, w / 8), h);
      return {(w - side) / 2, (h - side) / 2, side, side};
    }
  }
  return {};
}

}  // namespace platform
