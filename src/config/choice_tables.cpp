/*
 * Checks the choice tables while compiling, so a wrong entry, stray padding or changed size stops
 * the build. At run time it only gives the dialogs one plain function per list, each passing its
 * table to the shared template.
 */
#include "config/choice_tables.h"

#include <string_view>

namespace {

template <std::size_t Width>
constexpr std::string_view Text(const ChoiceSlot<Width>& slot) {
  // The length comes from the first NUL; a slot without one would make the read leave the array,
  // which a constant expression rejects.
  return std::string_view(slot.data());
}

// The rest of every slot is NUL.
template <std::size_t Width, std::size_t Count>
constexpr bool Padded(const ChoiceTable<Width, Count>& table) {
  for (const auto& slot : table) {
    // Starts at the terminator itself: for "7" in a three-byte slot, bytes 1 and 2 are checked.
    for (std::size_t i = Text(slot).size(); i < Width; ++i) {
      if (slot[i] != '\0') return false;
    }
  }
  return true;
}

static_assert(Text(HourChoiceTable[0]) == "0" && Text(HourChoiceTable[9]) == "9");
static_assert(Text(HourChoiceTable[10]) == "10" && Text(HourChoiceTable[24]) == "24");
static_assert(Text(MinuteChoiceTable[7]) == "7" && Text(MinuteChoiceTable[60]) == "60");
static_assert(Text(YearChoiceTable[0]) == "1980" && Text(YearChoiceTable[20]) == "2000");
// The placeholder takes position 0, so day d sits at position d.
static_assert(Text(DayChoiceTable[0]) == "--" && Text(DayChoiceTable[1]) == "1");
static_assert(Text(DayChoiceTable[31]) == "31");
static_assert(Text(MonthChoiceTable[0]) == "-None-" && Text(MonthChoiceTable[7]) == "July");
static_assert(Text(MonthChoiceTable[12]) == "December");
static_assert(Text(ColourChoiceTable[1]) == "Dk. Blue" && Text(ColourChoiceTable[15]) == "White");
static_assert(Text(CellSizeNameTable[0]) == "8 x 8" && Text(CellSizeNameTable[5]) == "8 x 17");
static_assert(Text(CellSizeNameTable[9]) == "12 x 30");
static_assert(Padded(HourChoiceTable) && Padded(MinuteChoiceTable) && Padded(YearChoiceTable));
static_assert(Padded(DayChoiceTable) && Padded(MonthChoiceTable) && Padded(ColourChoiceTable));
static_assert(Padded(CellSizeNameTable));
static_assert(sizeof(HourChoiceTable) == 3 * 25 && sizeof(MinuteChoiceTable) == 3 * 61);
static_assert(sizeof(YearChoiceTable) == 5 * 21 && sizeof(DayChoiceTable) == 3 * 32);
// The longest texts fill their slots exactly: "September" is 9 characters plus NUL, "Dk. Magenta"
// 11 plus NUL.
static_assert(sizeof(MonthChoiceTable) == 10 * 13 && sizeof(ColourChoiceTable) == 12 * 16);
static_assert(sizeof(CellSizeNameTable) == 8 * 10);

}  // namespace

void FillHourList(HWND hwndDlg, USHORT idList) {
  FillChoiceList(hwndDlg, idList, HourChoiceTable);
}
void FillMinuteList(HWND hwndDlg, USHORT idList) {
  FillChoiceList(hwndDlg, idList, MinuteChoiceTable);
}
// Position is the year minus 1980 and ends at 20; 2024 would be position 44, which has no entry.
void FillYearList(HWND hwndDlg, USHORT idList) {
  FillChoiceList(hwndDlg, idList, YearChoiceTable);
}
void FillDayList(HWND hwndDlg, USHORT idList) {
  FillChoiceList(hwndDlg, idList, DayChoiceTable);
}
void FillMonthList(HWND hwndDlg, USHORT idList) {
  FillChoiceList(hwndDlg, idList, MonthChoiceTable);
}
void FillColourList(HWND hwndDlg, USHORT idList) {
  FillChoiceList(hwndDlg, idList, ColourChoiceTable);
}
