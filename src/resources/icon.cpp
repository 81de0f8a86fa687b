// Icon 1: a dark grey month sheet in a blue frame, the month name lettered
// across the top and a grid of black day squares below. Drawn by rule at
// compile time.
#include <array>

#include "platform/vio.h"
#include "resources/ids.h"
#include "resources/templates.h"

namespace {

constexpr int kSize = 64;
// Colours of the character surface's table (VIO_COLOURS).
constexpr BYTE kBlack = 0, kBlue = 9, kDarkGray = 8, kWhite = 15;

// "JAN" in a 5 x 7 font, drawn at twice its size.
constexpr const char* kLetters[3][7] = {
    {"..###", "...#.", "...#.", "...#.", "#..#.", "#..#.", ".##.."},
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},
    {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"},
};
constexpr int kLetterLeft = 15, kLetterTop = 6, kLetterScale = 2, kLetterPitch = 6;

constexpr int kGridLeft = 9, kGridTop = 26, kSquare = 5, kGap = 2;

constexpr bool InLettering(int x, int y) {
  const int lx = (x - kLetterLeft) / kLetterScale;
  const int ly = (y - kLetterTop) / kLetterScale;
  if (x < kLetterLeft || y < kLetterTop || ly >= 7 || lx >= 3 * kLetterPitch) return false;
  const int letter = lx / kLetterPitch;
  const int column = lx % kLetterPitch;
  return column < 5 && kLetters[letter][ly][column] == '#';
}

constexpr bool InDaySquare(int x, int y) {
  const int gx = x - kGridLeft, gy = y - kGridTop;
  if (gx < 0 || gy < 0) return false;
  const int pitch = kSquare + kGap;
  return gx / pitch < 7 && gy / pitch < 5 && gx % pitch < kSquare && gy % pitch < kSquare;
}

constexpr BYTE Pel(int x, int y) {
  if (x < 4 || y < 4 || x >= kSize - 4 || y >= kSize - 4) return kBlue;
  if (InLettering(x, y)) return kWhite;
  if (InDaySquare(x, y)) return kBlack;
  return kDarkGray;
}

// Only the rounded corners are transparent.
constexpr bool Transparent(int x, int y) {
  const int cx = x < 2 ? 2 - x : (x > kSize - 3 ? x - (kSize - 3) : 0);
  const int cy = y < 2 ? 2 - y : (y > kSize - 3 ? y - (kSize - 3) : 0);
  return cx + cy > 2;
}

constexpr auto kColour = [] {
  std::array<BYTE, kSize * kSize / 2> bits{};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; x += 2)
      bits[(y * kSize + x) / 2] = static_cast<BYTE>(Pel(x, y) << 4 | Pel(x + 1, y));
  return bits;
}();

// AND mask (1: transparent) above an all-zero XOR mask.
constexpr auto kMask = [] {
  std::array<BYTE, kSize * kSize * 2 / 8> bits{};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (Transparent(x, y)) bits[(y * kSize + x) / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
  return bits;
}();

static_assert(Pel(0, 0) == kBlue && Pel(32, 40) != kWhite && Pel(kGridLeft, kGridTop) == kBlack);

}  // namespace

const IconResource MainIcon = {ID_RESOURCES, kSize, kSize, 32, 32, VIO_COLOURS, kColour, kMask};
