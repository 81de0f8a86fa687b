// The block and box-drawing characters of code page 437, drawn as shapes
// that fill their cell whatever its size, so that neighbouring cells join:
// a font's glyphs end short of a tall cell.
#pragma once

#include <QRect>
#include <QSize>
#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

enum class Arm : std::uint8_t { None, Single, Double };

// The lines that leave a box-drawing cell's centre for its four edges.
struct Arms {
  Arm up = Arm::None;
  Arm down = Arm::None;
  Arm left = Arm::None;
  Arm right = Arm::None;
};

// The part of the cell a block covers.
enum class Block : std::uint8_t { Full, Upper, Lower, Left, Right, Square };

enum class ShapeKind : std::uint8_t { Glyph, Lines, Block, Shade };

struct Shape {
  ShapeKind kind = ShapeKind::Glyph;  // a glyph is drawn from the font
  Arms arms;
  Block block = Block::Full;
  int shade = 0;  // a shade's colour: quarters of foreground over background
};

namespace shape_table {

constexpr Arm ArmOf(char c) {
  return c == 's' ? Arm::Single : c == 'd' ? Arm::Double : Arm::None;
}

// Arms spelt up, down, left, right: '-' none, 's' single, 'd' double.
constexpr Shape Lines(std::string_view udlr) {
  Shape shape;
  shape.kind = ShapeKind::Lines;
  shape.arms = {ArmOf(udlr[0]), ArmOf(udlr[1]), ArmOf(udlr[2]), ArmOf(udlr[3])};
  return shape;
}

constexpr Shape Solid(Block block) {
  Shape shape;
  shape.kind = ShapeKind::Block;
  shape.block = block;
  return shape;
}

constexpr Shape Shade(int quarters) {
  Shape shape;
  shape.kind = ShapeKind::Shade;
  shape.shade = quarters;
  return shape;
}

struct Entry {
  unsigned char byte;
  Shape shape;
};

constexpr Entry kEntries[] = {
    {0xB0, Shade(1)},              // ░
    {0xB1, Shade(2)},              // ▒
    {0xB2, Shade(3)},              // ▓
    {0xB3, Lines("ss--")},         // │
    {0xB4, Lines("sss-")},         // ┤
    {0xB5, Lines("ssd-")},         // ╡
    {0xB6, Lines("dds-")},         // ╢
    {0xB7, Lines("-ds-")},         // ╖
    {0xB8, Lines("-sd-")},         // ╕
    {0xB9, Lines("ddd-")},         // ╣
    {0xBA, Lines("dd--")},         // ║
    {0xBB, Lines("-dd-")},         // ╗
    {0xBC, Lines("d-d-")},         // ╝
    {0xBD, Lines("d-s-")},         // ╜
    {0xBE, Lines("s-d-")},         // ╛
    {0xBF, Lines("-ss-")},         // ┐
    {0xC0, Lines("s--s")},         // └
    {0xC1, Lines("s-ss")},         // ┴
    {0xC2, Lines("-sss")},         // ┬
    {0xC3, Lines("ss-s")},         // ├
    {0xC4, Lines("--ss")},         // ─
    {0xC5, Lines("ssss")},         // ┼
    {0xC6, Lines("ss-d")},         // ╞
    {0xC7, Lines("dd-s")},         // ╟
    {0xC8, Lines("d--d")},         // ╚
    {0xC9, Lines("-d-d")},         // ╔
    {0xCA, Lines("d-dd")},         // ╩
    {0xCB, Lines("-ddd")},         // ╦
    {0xCC, Lines("dd-d")},         // ╠
    {0xCD, Lines("--dd")},         // ═
    {0xCE, Lines("dddd")},         // ╬
    {0xCF, Lines("s-dd")},         // ╧
    {0xD0, Lines("d-ss")},         // ╨
    {0xD1, Lines("-sdd")},         // ╤
    {0xD2, Lines("-dss")},         // ╥
    {0xD3, Lines("d--s")},         // ╙
    {0xD4, Lines("s--d")},         // ╘
    {0xD5, Lines("-s-d")},         // ╒
    {0xD6, Lines("-d-s")},         // ╓
    {0xD7, Lines("ddss")},         // ╫
    {0xD8, Lines("ssdd")},         // ╪
    {0xD9, Lines("s-s-")},         // ┘
    {0xDA, Lines("-s-s")},         // ┌
    {0xDB, Solid(Block::Full)},    // █
    {0xDC, Solid(Block::Lower)},   // ▄
    {0xDD, Solid(Block::Left)},    // ▌
    {0xDE, Solid(Block::Right)},   // ▐
    {0xDF, Solid(Block::Upper)},   // ▀
    {0xFE, Solid(Block::Square)},  // ■
};

}  // namespace shape_table

// The shape of every byte; most are glyphs.
inline constexpr std::array<Shape, 256> kShapes = [] {
  std::array<Shape, 256> shapes{};
  for (const shape_table::Entry& entry : shape_table::kEntries) shapes[entry.byte] = entry.shape;
  return shapes;
}();

// The rectangles that draw a shape, in pels from the cell's top left: a
// double line has two strokes per arm.
struct Strokes {
  std::array<QRect, 8> rects{};
  int count = 0;
};

// How thick a line is in a cell of this size: one pel in the usual cells,
// more as the cell grows.
int LineWidth(QSize cell);

// `width` is the LineWidth of the grid's cells, so that a line keeps one
// width across cells whose sizes differ by a pel.
Strokes LineStrokes(const Arms& arms, QSize cell, int width);
QRect BlockRect(Block block, QSize cell);

}  // namespace platform
