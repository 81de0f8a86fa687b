#include <gtest/gtest.h>

#include <string>

#include "platform/surface/cp437.h"

namespace {

using platform::FromCp437;
using platform::ToCp437;

TEST(Cp437, EveryByteComesBackAsItself) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  const QString unicode = FromCp437(all);
  ASSERT_EQ(unicode.size(), 256);
  EXPECT_EQ(ToCp437(unicode), all);
}

TEST(Cp437, ShowsTheDisplaysGlyphs) {
  struct Case {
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

TEST(Cp437, UnmappableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(ToCp437(QStringLiteral("Gr\u00FC\u00DFe")),
            "Gr\x81\xE1"
            "e");
  EXPECT_EQ(ToCp437(QStringLiteral("\u20AC5")), "?5");
  // A character outside the basic plane is one character, so one mark.
  EXPECT_EQ(ToCp437(QString::fromUcs4(U"a\U0001F600b", 3)), "a?b");
  EXPECT_EQ(ToCp437(QString()), "");
}

}  // namespace
