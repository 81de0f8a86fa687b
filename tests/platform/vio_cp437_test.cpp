/*
 * Converts single bytes with FromCp437 and compares each result with one expected character, so
 * that even 0x01 must give a visible glyph.
 */
#include <gtest/gtest.h>

#include "platform/surface/cp437.h"

namespace {

using platform::FromCp437;

TEST(Cp437, ShowsTheDisplaysGlyphs) {
  struct Case {
    // Unsigned, so values above 0x7F fit the braces without narrowing.
    unsigned char byte;
    char16_t unicode;
  };
  constexpr Case kCases[] = {
      {0x01, 0x263A}, {0x03, 0x2665}, {0x1F, 0x25BC}, {0x20, u' '},   {0x41, u'A'},
      {0x7E, u'~'},   {0x7F, 0x2302}, {0x80, 0x00C7}, {0x9B, 0x00A2}, {0xB0, 0x2591},
      {0xC4, 0x2500}, {0xC9, 0x2554}, {0xDB, 0x2588}, {0xE1, 0x00DF}, {0xE3, 0x03C0},
      {0xF8, 0x00B0}, {0xFD, 0x00B2}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
  };
  for (const Case& c : kCases) {
    const char byte = static_cast<char>(c.byte);
    EXPECT_EQ(FromCp437(&byte, 1), QString(QChar(c.unicode))) << int{c.byte};
  }
}

}  // namespace
