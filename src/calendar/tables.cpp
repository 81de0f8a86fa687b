// Known layouts, checked by the compiler against the generated tables.
#include "calendar/tables.h"

namespace {

constexpr bool RowIs(int block, int row, const char (&text)[kGridRowLength + 1]) {
  const PCH cells = MonthGridRow(block, row);
  for (int i = 0; i < kGridRowLength; ++i) {
    if (cells[i] != text[i]) return false;
  }
  return true;
}

constexpr bool MonthBlocksAre(int type, const std::array<USHORT, 12>& blocks) {
  for (int month = 1; month <= 12; ++month) {
    if (MonthBlockOf(type, month) != blocks[month - 1]) return false;
  }
  return true;
}

constexpr char kBlankRow[] = "                     ";

}  // namespace

static_assert(YearTypeOf(1800) == 4);
static_assert(YearTypeOf(1900) == 2);
static_assert(YearTypeOf(1990) == 2);
static_assert(YearTypeOf(2000) == 14);
static_assert(YearTypeOf(2024) == 9);
static_assert(YearTypeOf(2025) == 4);
static_assert(YearTypeOf(2050) == 7);

static_assert(MonthBlocksAre(1, {27, 8, 11, 22, 3, 14, 23, 7, 18, 27, 10, 19}));
static_assert(MonthBlocksAre(8, {27, 9, 15, 26, 7, 18, 27, 11, 22, 3, 14, 23}));

// Monday, 28 days: four full rows, then two blank ones.
static_assert(RowIs(0, 0, "  1  2  3  4  5  6  7"));
static_assert(RowIs(0, 3, " 22 23 24 25 26 27 28"));
static_assert(RowIs(0, 4, kBlankRow) && RowIs(0, 5, kBlankRow));
// Monday, 31 days.
static_assert(RowIs(3, 4, " 29 30 31            "));
// Sunday, 31 days: six rows.
static_assert(RowIs(27, 0, "                    1"));
static_assert(RowIs(27, 5, " 30 31               "));

static_assert(MonthBlockOf(YearTypeOf(1800), 1) == 11);
static_assert(YearTypeOf(2050) == 7 && MonthBlockOf(7, 12) == 15);
static_assert(MonthBlockOf(YearTypeOf(1900), 2) == 12);
static_assert(MonthBlockOf(YearTypeOf(2000), 2) == 5);
static_assert(MonthBlockOf(YearTypeOf(2010), 2) == 0);
static_assert(MonthBlockOf(YearTypeOf(2026), 3) == 27);
static_assert(MonthBlockOf(4, 2) == 20 && RowIs(20, 4, " 24 25 26 27 28      "));
static_assert(MonthBlockOf(4, 3) == 23);
static_assert(MonthBlockOf(9, 2) == 13 && MonthBlockOf(9, 9) == 26);
static_assert(MonthBlockOf(YearTypeOf(2025), 11) == 22);
static_assert(YearTypeOf(2026) == 5 && MonthBlockOf(5, 11) == 26);
static_assert(YearTypeOf(2027) == 6 && MonthBlockOf(6, 11) == 2);
static_assert(YearTypeOf(2022) == 7 && MonthBlockOf(7, 11) == 6);

// Past either end of the table the rule still holds.
static_assert(YearTypeOf(1799) == 3);  // 1 January 1799 was a Tuesday
static_assert(YearTypeOf(2051) == 1);  // 1 January 2051 is a Sunday
static_assert(YearTypeOf(2100) == 6);  // a Friday; not a leap year
