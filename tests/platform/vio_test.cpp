/*
 * Exercises the Vio calls on a buffer of 98 rows by 255 columns, where a cell is a character byte
 * followed by an attribute byte. The fixture gives each of its tests a new surface cleared to
 * blanks of 0x1F; tests change it through writes and scrolls, then read it back through the same
 * interface, so nothing here depends on painting. The adapter kind lives outside the surface and
 * would outlast a test, which is why it is reset before each one.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "platform/vio.h"
#include "support/platform_testing.h"
#include "vio_support.h"

namespace {

using vio_test::ReadChars;

// As a bottom or right bound this is clamped to the buffer; as a number of lines it exceeds the
// height of any rectangle here, so the whole rectangle is filled.
constexpr USHORT kAll = 0xFFFF;

class Surface : public ::testing::Test {
 protected:
  void SetUp() override {
    // Undoes an adapter kind that an earlier test may have set.
    platform_testing::Reset();
    ASSERT_EQ(VioCreatePS(&hvps, 98, 255, 0, 1, NULLHANDLE), NO_ERROR);
    Clear(' ', 0x1F);
  }
  void TearDown() override { VioDestroyPS(hvps); }

  // Scrolling by at least the height of the rectangle leaves no row to move, so every cell takes
  // the given character and attribute.
  void Clear(char ch, BYTE attr) {
    const BYTE cell[2] = {static_cast<BYTE>(ch), attr};
    ASSERT_EQ(VioScrollUp(0, 0, kAll, kAll, kAll, cell, hvps), NO_ERROR);
  }
  // Hands back the return code instead of asserting on it, so that tests can also expect a
  // refusal. The length comes from the string, and attributes are left alone.
  USHORT Write(const std::string& text, USHORT row, USHORT col) {
    return VioWrtCharStr(text.data(), static_cast<USHORT>(text.size()), row, col, hvps);
  }
  // The attributes of `count` cells from (row, col).
  std::string Attrs(USHORT row, USHORT col, USHORT count) {
    // Lengths of cell reads are in bytes, two to a cell. For 7 cells 14 bytes are asked for, and
    // the attributes are those at offsets 1, 3 and so on to 13. Near the row end the returned
    // length is smaller, and so is the result.
    std::string cells(2u * count, '\0');
    USHORT length = static_cast<USHORT>(cells.size());
    EXPECT_EQ(VioReadCellStr(cells.data(), &length, row, col, hvps), NO_ERROR);
    std::string attrs;
    for (USHORT i = 1; i < length; i += 2) attrs.push_back(cells[i]);
    return attrs;
  }

  HVPS hvps = NULLHANDLE;
};

// Destroying one surface must retire its handle for good, for a second destroy as for a write,
// without disturbing the other surface.
TEST_F(Surface, HandlesAreSmallAndDistinct) {
  HVPS second = NULLHANDLE;
  ASSERT_EQ(VioCreatePS(&second, 98, 255, 0, 1, NULLHANDLE), NO_ERROR);
  EXPECT_NE(second, hvps);
  EXPECT_LT(second, 1000u);
  EXPECT_EQ(VioDestroyPS(second), NO_ERROR);
  EXPECT_NE(VioDestroyPS(second), NO_ERROR);
  EXPECT_EQ(Write("x", 0, 0), NO_ERROR);  // the first one still works
  EXPECT_EQ(VioWrtCharStr("x", 1, 0, 0, second), ERROR_INVALID_HANDLE);
}

TEST_F(Surface, ClearFillsEveryCellOfTheBuffer) {
  Clear('\xB0', 0x4E);
  // The first two rows, one in the middle and the last; 510 bytes are the 255 cells of a whole
  // row.
  for (USHORT row : {0, 1, 50, 97}) {
    std::string cells(510, '\0');
    USHORT length = 510;
    ASSERT_EQ(VioReadCellStr(cells.data(), &length, row, 0, hvps), NO_ERROR);
    ASSERT_EQ(length, 510);
    for (std::size_t i = 0; i < cells.size(); i += 2) {
      ASSERT_EQ(cells[i], '\xB0') << "row " << row << " cell " << i / 2;
      ASSERT_EQ(static_cast<BYTE>(cells[i + 1]), 0x4E) << "row " << row << " cell " << i / 2;
    }
  }
  EXPECT_EQ(ReadChars(hvps, 98, 0, 1), "<error>");  // there is no row 98
}

// A clear passes over runs of cells that already hold the fill: the cells
// it must change may sit anywhere along the row, alone or in pairs.
TEST_F(Surface, AClearLeavesNoWrittenCellBehind) {
  const BYTE green[2] = {' ', 0x2F};
  // The columns lie at both ends of the row and around multiples of eight. At 254 only the "x"
  // fits, which leaves a single changed cell in the last column.
  for (USHORT col : {0, 1, 7, 8, 9, 100, 238, 246, 247, 248, 253, 254}) {
    for (bool onlyColour : {false, true}) {
      if (onlyColour) {
        // Changes the attribute of one blank and not its character, so a clear that compared
        // characters alone would pass over it.
        ASSERT_EQ(VioScrollUp(3, col, 3, col, 1, green, hvps), NO_ERROR);
      } else {
        ASSERT_EQ(Write("xy", 3, col), NO_ERROR);
      }
      Clear(' ', 0x1F);
      EXPECT_EQ(ReadChars(hvps, 3, 0, 255), std::string(255, ' ')) << col;
      EXPECT_EQ(Attrs(3, 0, 255), std::string(255, '\x1F')) << col << " colour";
    }
  }
}

TEST_F(Surface, WritingPutsCharactersAndKeepsAttributes) {
  // A block of other attributes under part of the text.
  const BYTE red[2] = {'.', 0x4E};
  // Colours columns 5 to 7 only. The attributes read below start at column 3, so two cells of 0x1F
  // come before the three of 0x4E and two after.
  ASSERT_EQ(VioScrollUp(3, 5, 3, 7, kAll, red, hvps), NO_ERROR);
  ASSERT_EQ(Write("     January 2025", 3, 0), NO_ERROR);
  EXPECT_EQ(ReadChars(hvps, 3, 0, 20), "     January 2025   ");
  EXPECT_EQ(Attrs(3, 3, 7), "\x1F\x1F\x4E\x4E\x4E\x1F\x1F");
  EXPECT_EQ(ReadChars(hvps, 2, 0, 5), "     ");
  EXPECT_EQ(ReadChars(hvps, 4, 0, 5), "     ");
}

TEST_F(Surface, WritesAndReadsStopAtTheRowEnd) {
  ASSERT_EQ(Write("ABCDEFGHIJ", 7, 250), NO_ERROR);
  // ReadChars shortens its text to the length the call reports, so ten asked for at column 250
  // come back as 255 - 250 = 5.
  EXPECT_EQ(ReadChars(hvps, 7, 250, 10), "ABCDE");  // five cells are left in the row
  EXPECT_EQ(ReadChars(hvps, 8, 0, 5), "     ");     // nothing wrapped
  ASSERT_EQ(Write("Z", 97, 254), NO_ERROR);         // the last cell of the buffer
  EXPECT_EQ(ReadChars(hvps, 97, 254, 1), "Z");

  // A start outside the buffer is an error, unlike text that merely runs past the row end, which
  // is cut.
  EXPECT_EQ(Write("x", 98, 0), ERROR_VIO_INVALID_PARMS);
  EXPECT_EQ(Write("x", 0, 255), ERROR_VIO_INVALID_PARMS);
  EXPECT_EQ(Write("", 0, 0), NO_ERROR);
}

TEST_F(Surface, ReadsReportWhatFitsTheBuffer) {
  ASSERT_EQ(Write("Mn Tu We", 4, 1), NO_ERROR);
  EXPECT_EQ(ReadChars(hvps, 4, 1, 5), "Mn Tu");
  EXPECT_EQ(ReadChars(hvps, 4, 1, 0), "");

  // A cell buffer of 5 bytes holds two whole cells.
  char cells[6] = {'?', '?', '?', '?', '?', '?'};
  // The odd fifth byte cannot hold a cell, so the length drops to 4 and the last two question
  // marks must survive.
  USHORT length = 5;
  ASSERT_EQ(VioReadCellStr(cells, &length, 4, 1, hvps), NO_ERROR);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(std::string(cells, 6), std::string("M\x1Fn\x1F??", 6));
}

// Both reads check their arguments alike: the handle first, then the
// length and its buffer, then the cell; a refused read leaves the length
// and the buffer as they were.
TEST_F(Surface, ReadsRefuseWhatTheyCannotRead) {
  using Read = USHORT (*)(PSZ, USHORT*, USHORT, USHORT, HVPS);
  struct Case {
    const char* what;
    bool knownHandle;
    bool withLength;
    bool withBuffer;
    USHORT length;
    USHORT row;
    USHORT col;
    USHORT expected;
  };
  // The first case is wrong in every argument, so its result shows which check comes first. A
  // missing buffer is accepted only when the length is 0.
  const Case cases[] = {
      {"an unknown handle before anything else", false, false, false, 4, 98, 255,
       ERROR_INVALID_HANDLE},
      {"no length", true, false, true, 4, 0, 0, ERROR_VIO_INVALID_PARMS},
      {"no buffer for the length", true, true, false, 4, 0, 0, ERROR_VIO_INVALID_PARMS},
      {"no buffer for nothing", true, true, false, 0, 0, 0, NO_ERROR},
      {"past the last row", true, true, true, 4, 98, 0, ERROR_VIO_INVALID_PARMS},
      {"past the last column", true, true, true, 4, 0, 255, ERROR_VIO_INVALID_PARMS},
  };
  for (const auto& [name, read] : {std::pair<const char*, Read>{"chars", VioReadCharStr},
                                   std::pair<const char*, Read>{"cells", VioReadCellStr}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + ": " + c.what);
      char buffer[4] = {'?', '?', '?', '?'};
      USHORT length = c.length;
      const USHORT rc = read(c.withBuffer ? buffer : nullptr, c.withLength ? &length : nullptr,
                             c.row, c.col, c.knownHandle ? hvps : hvps + 1);
      EXPECT_EQ(rc, c.expected);
      // The one case that succeeds asks for nothing, so success means a length of 0.
      EXPECT_EQ(length, c.expected == NO_ERROR ? 0 : c.length);
      EXPECT_EQ(std::string(buffer, 4), "????");
    }
  }
}

TEST_F(Surface, ScrollUpMovesOnlyTheRectangle) {
  for (USHORT row = 0; row < 6; ++row) {
    ASSERT_EQ(Write(std::string(8, static_cast<char>('a' + row)), row, 0), NO_ERROR);
  }
  const BYTE fill[2] = {'#', 0x70};
  // Within rows 1 to 4 and columns 2 to 5, row 3 moves to row 1 and row 4 to row 2, then rows 3
  // and 4 are filled. Row 1 thus keeps its outer "bb" pairs around "dddd".
  ASSERT_EQ(VioScrollUp(1, 2, 4, 5, 2, fill, hvps), NO_ERROR);
  EXPECT_EQ(ReadChars(hvps, 0, 0, 8), "aaaaaaaa");
  EXPECT_EQ(ReadChars(hvps, 1, 0, 8), "bbddddbb");
  EXPECT_EQ(ReadChars(hvps, 2, 0, 8), "cceeeecc");
  EXPECT_EQ(ReadChars(hvps, 3, 0, 8), "dd####dd");
  EXPECT_EQ(ReadChars(hvps, 4, 0, 8), "ee####ee");
  EXPECT_EQ(ReadChars(hvps, 5, 0, 8), "ffffffff");
  EXPECT_EQ(Attrs(3, 1, 6), "\x1F\x70\x70\x70\x70\x1F");

  // No lines: nothing moves. Bounds past the buffer are clamped to it.
  ASSERT_EQ(VioScrollUp(0, 0, kAll, kAll, 0, fill, hvps), NO_ERROR);
  EXPECT_EQ(ReadChars(hvps, 0, 0, 8), "aaaaaaaa");
  ASSERT_EQ(VioScrollUp(0, 0, 500, 500, 1, fill, hvps), NO_ERROR);
  EXPECT_EQ(ReadChars(hvps, 0, 0, 8), "bbddddbb");
  EXPECT_EQ(ReadChars(hvps, 97, 0, 3), "###");

  // Only the far bounds are clamped: a top below the bottom or past the last row is refused, and
  // so is a missing fill cell.
  EXPECT_EQ(VioScrollUp(5, 0, 4, kAll, 1, fill, hvps), ERROR_VIO_INVALID_PARMS);
  EXPECT_EQ(VioScrollUp(98, 0, kAll, kAll, 1, fill, hvps), ERROR_VIO_INVALID_PARMS);
  EXPECT_EQ(VioScrollUp(0, 0, kAll, kAll, 1, nullptr, hvps), ERROR_VIO_INVALID_PARMS);
}

// Height comes first, as in the arguments of the cell size calls; the failure messages print width
// first.
struct CellSize {
  SHORT height;
  SHORT width;
};

TEST_F(Surface, EveryOfferedCellSizeIsAccepted) {
  constexpr std::array<CellSize, 10> kOffered = {{
      {8, 8},
      {12, 8},
      {14, 8},
      {15, 7},
      {25, 7},
      {17, 8},
      {16, 12},
      {20, 12},
      {22, 12},
      {30, 12},
  }};
  for (const CellSize& size : kOffered) {
    ASSERT_EQ(VioSetDeviceCellSize(size.height, size.width, hvps), NO_ERROR)
        << size.width << " x " << size.height;
    SHORT height = 0;
    SHORT width = 0;
    ASSERT_EQ(VioGetDeviceCellSize(&height, &width, hvps), NO_ERROR);
    EXPECT_EQ(height, size.height);
    EXPECT_EQ(width, size.width);
  }
}

TEST_F(Surface, ACellSizeTheDisplayCannotDrawIsRefusedAndTheOldOneKept) {
  // A size found in none of the refused entries, so reading it back shows that neither dimension
  // was taken over.
  ASSERT_EQ(VioSetDeviceCellSize(20, 12, hvps), NO_ERROR);
  // One bad dimension is enough for a refusal. The last four entries lie one pel outside the
  // bounds of 6 to 128 high and 4 to 64 wide.
  constexpr std::array<CellSize, 12> kRefused = {{
      {0, 0},
      {17, 0},
      {0, 8},
      {-17, 8},
      {17, -8},
      {-32768, -32768},
      {30000, 8},
      {17, 30000},
      {5, 8},
      {17, 3},
      {129, 8},
      {17, 65},
  }};
  for (const CellSize& size : kRefused) {
    EXPECT_EQ(VioSetDeviceCellSize(size.height, size.width, hvps), ERROR_VIO_INVALID_PARMS)
        << size.width << " x " << size.height;
    SHORT height = 0;
    SHORT width = 0;
    ASSERT_EQ(VioGetDeviceCellSize(&height, &width, hvps), NO_ERROR);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(width, 12);
  }
  // The bounds themselves are drawable.
  EXPECT_EQ(VioSetDeviceCellSize(6, 4, hvps), NO_ERROR);
  EXPECT_EQ(VioSetDeviceCellSize(128, 64, hvps), NO_ERROR);
}

TEST_F(Surface, ConfigFillsOnlyWhatTheLengthHolds) {
  VIOCONFIGINFO config{};
  // Six bytes take in adapter but end before cbMemory, whose marker value must therefore survive.
  config.cb = 6;
  config.cbMemory = 12345;
  ASSERT_EQ(VioGetConfig(0, &config, hvps), NO_ERROR);
  EXPECT_EQ(config.adapter, DISPLAY_8514A);
  EXPECT_EQ(config.cbMemory, 12345u);  // past the length given
  EXPECT_EQ(config.cb, 6);

  config = VIOCONFIGINFO{};
  // Two bytes end before adapter, so the 99 must stay.
  config.cb = 2;
  config.adapter = 99;
  ASSERT_EQ(VioGetConfig(0, &config, hvps), NO_ERROR);
  EXPECT_EQ(config.adapter, 99);

  config = VIOCONFIGINFO{};
  config.cb = sizeof config;
  ASSERT_EQ(VioGetConfig(0, &config, hvps), NO_ERROR);
  EXPECT_NE(config.cbMemory, 0u);

  EXPECT_EQ(VioGetConfig(0, nullptr, hvps), ERROR_VIO_INVALID_PARMS);
}

TEST_F(Surface, ConfigReportsTheAdapterOfTheSeam) {
  for (USHORT adapter : {DISPLAY_MONOCHROME, DISPLAY_CGA, DISPLAY_EGA, DISPLAY_VGA}) {
    // The same surface has to report each kind in turn, so the adapter must be looked up at the
    // time of the call and not kept from creation.
    platform_testing::SetAdapterKind(adapter);
    VIOCONFIGINFO config{};
    config.cb = 6;
    ASSERT_EQ(VioGetConfig(0, &config, hvps), NO_ERROR);
    EXPECT_EQ(config.adapter, adapter);
  }
  platform_testing::Reset();
  VIOCONFIGINFO config{};
  config.cb = 6;
  ASSERT_EQ(VioGetConfig(0, &config, hvps), NO_ERROR);
  EXPECT_EQ(config.adapter, DISPLAY_8514A);
}

TEST(SurfaceCreation, RefusesShapesItCannotHold) {
  // Each call below spoils one argument of a shape, and the handle must still be null after all of
  // them: a refused creation stores nothing.
  HVPS hvps = NULLHANDLE;
  EXPECT_EQ(VioCreatePS(&hvps, 0, 80, 0, 1, NULLHANDLE), ERROR_VIO_INVALID_PARMS);
  EXPECT_EQ(VioCreatePS(&hvps, 25, -1, 0, 1, NULLHANDLE), ERROR_VIO_INVALID_PARMS);
  EXPECT_EQ(VioCreatePS(&hvps, 25, 80, 1, 1, NULLHANDLE), ERROR_VIO_INVALID_PARMS);
  EXPECT_EQ(VioCreatePS(&hvps, 25, 80, 0, 3, NULLHANDLE), ERROR_VIO_INVALID_PARMS);
  EXPECT_EQ(VioCreatePS(nullptr, 25, 80, 0, 1, NULLHANDLE), ERROR_VIO_INVALID_PARMS);
  EXPECT_EQ(hvps, NULLHANDLE);
}

}  // namespace
