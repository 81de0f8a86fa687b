// The list-box choices of the dialogs. Every list is filled from one of these
// tables, item k from entry k, so the selected position is the value itself.
#pragma once

#include <array>
#include <cstddef>

#include "platform/dlg.h"
#include "platform/dos.h"
#include "platform/os2def.h"
#include "resources/month_names.h"

// Fixed-width slots, each a NUL-terminated string padded with NULs.
template <std::size_t Width>
using ChoiceSlot = std::array<char, Width>;
template <std::size_t Width, std::size_t Count>
using ChoiceTable = std::array<ChoiceSlot<Width>, Count>;

namespace choice_detail {

template <std::size_t Width>
constexpr ChoiceSlot<Width> SlotOf(const char* text) {
  ChoiceSlot<Width> slot{};
  std::size_t i = 0;
  for (; text[i] != '\0'; ++i) {
    if (i + 1 >= Width) throw "text does not fit its slot";  // stops the compile
    slot[i] = text[i];
  }
  return slot;
}

template <std::size_t Width>
constexpr ChoiceSlot<Width> DecimalSlot(int value) {
  if (value < 0) throw "only numbers from 0 up";
  char digits[Width] = {};
  std::size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && n < Width);
  if (value > 0 || n >= Width) throw "number does not fit its slot";
  ChoiceSlot<Width> slot{};
  for (std::size_t i = 0; i < n; ++i) slot[i] = digits[n - 1 - i];
  return slot;
}

// Entries first, first + 1, ... in decimal; a placeholder, when given, takes
// position 0 and the numbers start at position 1.
template <std::size_t Width, std::size_t Count>
constexpr ChoiceTable<Width, Count> NumberTable(int first, const char* placeholder = nullptr) {
  ChoiceTable<Width, Count> table{};
  std::size_t position = 0;
  if (placeholder != nullptr) table[position++] = SlotOf<Width>(placeholder);
  for (int value = first; position < Count; ++position, ++value) {
    table[position] = DecimalSlot<Width>(value);
  }
  return table;
}

template <std::size_t Width, std::size_t Count>
constexpr ChoiceTable<Width, Count> TextTable(const char* const (&texts)[Count]) {
  ChoiceTable<Width, Count> table{};
  for (std::size_t i = 0; i < Count; ++i) table[i] = SlotOf<Width>(texts[i]);
  return table;
}

// A placeholder at position 0, then the texts.
template <std::size_t Width, std::size_t Count, std::size_t Length>
constexpr ChoiceTable<Width, Count + 1> TextTable(const char* placeholder,
                                                  const char (&texts)[Count][Length]) {
  ChoiceTable<Width, Count + 1> table{};
  table[0] = SlotOf<Width>(placeholder);
  for (std::size_t i = 0; i < Count; ++i) table[i + 1] = SlotOf<Width>(texts[i]);
  return table;
}

}  // namespace choice_detail

inline constexpr auto HourChoiceTable = choice_detail::NumberTable<3, 25>(0);
inline constexpr auto MinuteChoiceTable = choice_detail::NumberTable<3, 61>(0);
// The stamps' first years, 1980 to 2000: position = the FDATE year field.
inline constexpr auto YearChoiceTable = choice_detail::NumberTable<5, 21>(FDATE_FIRST_YEAR);
inline constexpr auto DayChoiceTable = choice_detail::NumberTable<3, 32>(1, "--");

// "-None-", then the month names: position = month number.
inline constexpr auto MonthChoiceTable = choice_detail::TextTable<10>("-None-", MonthNames);

// Position = colour number, the value of one nibble of a cell attribute.
inline constexpr const char* kColourChoices[] = {
    "Black",    "Dk. Blue", "Dk. Green", "Dk. Cyan", "Dk. Red", "Dk. Magenta", "Brown",  "Gray",
    "Dk. Gray", "Blue",     "Green",     "Cyan",     "Red",     "Magenta",     "Yellow", "White"};
inline constexpr auto ColourChoiceTable = choice_detail::TextTable<12>(kColourChoices);

struct CellSize {
  SHORT width;
  SHORT height;
};

// Cell sizes in pels; entry k is named by entry k of CellSizeNameTable.
inline constexpr std::array<CellSize, 10> CellSizeTable = {{
    {8, 8},
    {8, 12},
    {8, 14},
    {7, 15},
    {7, 25},
    {8, 17},
    {12, 16},
    {12, 20},
    {12, 22},
    {12, 30},
}};

namespace choice_detail {

// "width x height", the way the list names a size.
constexpr ChoiceTable<8, 10> CellSizeNames() {
  ChoiceTable<8, 10> table{};
  for (std::size_t k = 0; k < CellSizeTable.size(); ++k) {
    const auto width = DecimalSlot<3>(CellSizeTable[k].width);
    const auto height = DecimalSlot<3>(CellSizeTable[k].height);
    std::size_t n = 0;
    for (std::size_t i = 0; width[i] != '\0'; ++i) table[k][n++] = width[i];
    for (char c : {' ', 'x', ' '}) table[k][n++] = c;
    for (std::size_t i = 0; height[i] != '\0'; ++i) table[k][n++] = height[i];
    if (n >= 8) throw "name does not fit its slot";
  }
  return table;
}

}  // namespace choice_detail

inline constexpr auto CellSizeNameTable = choice_detail::CellSizeNames();

// Empties the list box, then appends every entry of the table in order.
template <std::size_t Width, std::size_t Count>
void FillChoiceList(HWND hwndDlg, USHORT idList, const ChoiceTable<Width, Count>& table) {
  WinSendDlgItemMsg(hwndDlg, idList, LM_DELETEALL, MPVOID, MPVOID);
  for (const auto& slot : table) {
    WinSendDlgItemMsg(hwndDlg, idList, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(slot.data()));
  }
}

void FillHourList(HWND hwndDlg, USHORT idList);
void FillMinuteList(HWND hwndDlg, USHORT idList);
void FillYearList(HWND hwndDlg, USHORT idList);
void FillDayList(HWND hwndDlg, USHORT idList);
void FillMonthList(HWND hwndDlg, USHORT idList);
void FillColourList(HWND hwndDlg, USHORT idList);
