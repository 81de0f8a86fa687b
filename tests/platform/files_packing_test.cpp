// Packed dates and times: every value of each field comes back, and the
// bytes lie as the record's readers expect them.
#include <gtest/gtest.h>

#include "files_support.h"
#include "platform/dos.h"

namespace {

TEST(Packing, EveryDateAndTimeUnpacksToItsFields) {
  for (unsigned year = 0; year < 128; ++year) {
    for (unsigned month = 0; month < 16; ++month) {
      for (unsigned day = 0; day < 32; ++day) {
        const FDATE d = MakeFDate(day, month, year);
        ASSERT_EQ(std::tuple(FDateDay(d), FDateMonth(d), FDateYear(d)),
                  std::tuple(day, month, year));
        // The high byte: the year shifted left by one, the month's top bit
        // in bit 0.
        ASSERT_EQ(d.value >> 8, (year << 1) | (month >> 3));
      }
    }
  }
  for (unsigned hours = 0; hours < 32; ++hours) {
    for (unsigned minutes = 0; minutes < 64; ++minutes) {
      for (unsigned twosecs = 0; twosecs < 32; ++twosecs) {
        const FTIME t = MakeFTime(twosecs, minutes, hours);
        ASSERT_EQ(std::tuple(FTimeTwoSecs(t), FTimeMinutes(t), FTimeHours(t)),
                  std::tuple(twosecs, minutes, hours));
        // The high byte: the hours shifted left by three, the minutes' top
        // three bits in bits 0 to 2.
        ASSERT_EQ(t.value >> 8, (hours << 3) | (minutes >> 3));
      }
    }
  }
}

TEST(Packing, StampsOfTheChangeDateDialog) {
  // 3 January 1991 09:30:37: 37 seconds are twosecs 18.
  EXPECT_EQ(MakeFDate(3, 1, 11).value, 0x1623);
  EXPECT_EQ(MakeFTime(37 / 2, 30, 9).value, 0x4BD2);
  // Past the fields' widths nothing but the low bits is kept.
  EXPECT_EQ(MakeFDate(21 + 32, 12 + 16, 10 + 128).value, 0x1595);
  EXPECT_EQ(MakeFTime(32, 5 + 64, 14 + 32).value, 0x70A0);
}

}  // namespace
