/*
 * Checks the texts offered in the configuration lists and the functions that put them into list
 * boxes. The table tests turn each table into strings and compare the whole sequence, since an
 * item's position carries its meaning. The list test loads a small dialog with six list boxes and
 * runs each filler twice on its own box.
 */
#include "config/choice_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dlg.h"
#include "platform/resource.h"
#include "support/dialog_items.h"
#include "support/one_off_dialog.h"

namespace {

template <std::size_t Width, std::size_t Count>
std::vector<std::string> Texts(const ChoiceTable<Width, Count>& table) {
  std::vector<std::string> texts;
  // Each slot is read up to its first NUL, so an unterminated text would run into the next slot
  // and fail the comparison.
  for (const auto& slot : table) texts.emplace_back(slot.data());
  return texts;
}

// Both ends are included and no zeros are padded: Numbers(0, 24) gives 25 texts from "0" to "24".
std::vector<std::string> Numbers(int first, int last) {
  std::vector<std::string> texts;
  for (int n = first; n <= last; ++n) texts.push_back(std::to_string(n));
  return texts;
}

TEST(ChoiceTables, NumberTablesRunToTheirUpperValues) {
  EXPECT_EQ(Texts(HourChoiceTable), Numbers(0, 24));
  EXPECT_EQ(Texts(MinuteChoiceTable), Numbers(0, 60));
  EXPECT_EQ(Texts(YearChoiceTable), Numbers(1980, 2000));

  std::vector<std::string> days = Numbers(1, 31);
  // The placeholder takes position 0, so every day sits at the position equal to its number.
  days.insert(days.begin(), "--");
  EXPECT_EQ(Texts(DayChoiceTable), days);
}

TEST(ChoiceTables, MonthsHaveAPlaceholderAtZero) {
  EXPECT_EQ(
      Texts(MonthChoiceTable),
      (std::vector<std::string>{"-None-", "January", "February", "March", "April", "May", "June",
                                "July", "August", "September", "October", "November", "December"}));
}

// The order is fixed because the position is the colour number: Red is 12 and Yellow 14. Sorting
// the names would change what a selection means.
TEST(ChoiceTables, ColoursArePositionedByColourNumber) {
  EXPECT_EQ(Texts(ColourChoiceTable),
            (std::vector<std::string>{"Black", "Dk. Blue", "Dk. Green", "Dk. Cyan", "Dk. Red",
                                      "Dk. Magenta", "Brown", "Gray", "Dk. Gray", "Blue", "Green",
                                      "Cyan", "Red", "Magenta", "Yellow", "White"}));
}

// The names and the sizes are two parallel tables. Entry k of one must describe entry k of the
// other, so an insertion has to be made in both.
TEST(ChoiceTables, CellSizesAndTheirNamesAgree) {
  EXPECT_EQ(Texts(CellSizeNameTable),
            (std::vector<std::string>{"8 x 8", "8 x 12", "8 x 14", "7 x 15", "7 x 25", "8 x 17",
                                      "12 x 16", "12 x 20", "12 x 22", "12 x 30"}));
  const std::vector<std::pair<int, int>> expected = {
      {8, 8}, {8, 12}, {8, 14}, {7, 15}, {7, 25}, {8, 17}, {12, 16}, {12, 20}, {12, 22}, {12, 30}};
  // Fatal, so that the loop cannot index past the end of a shorter table.
  ASSERT_EQ(CellSizeTable.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(CellSizeTable[k].width, expected[k].first) << "entry " << k;
    EXPECT_EQ(CellSizeTable[k].height, expected[k].second) << "entry " << k;
  }
}

// A dialog of its own with one list box per filler.
constexpr ULONG kList = WS_VISIBLE;
// Ids 11 to 16 match the filler table in the test below, one box per function.
constexpr DlgItemTemplate kListItems[] = {
    {WC_LISTBOX, 11, "", 5, 5, 40, 40, kList},  {WC_LISTBOX, 12, "", 50, 5, 40, 40, kList},
    {WC_LISTBOX, 13, "", 95, 5, 40, 40, kList}, {WC_LISTBOX, 14, "", 140, 5, 40, 40, kList},
    {WC_LISTBOX, 15, "", 5, 50, 40, 40, kList}, {WC_LISTBOX, 16, "", 50, 50, 40, 40, kList},
};
constexpr USHORT kListDialog = 10;
constexpr DlgTemplate kListDialogTemplate = {
    kListDialog, 437, "Lists", 10, 10, 200, 100, FS_DLGBORDER, FCF_DLGBORDER, kListItems};
constexpr const DlgTemplate* kDialogs[] = {&kListDialogTemplate};
// Only the dialog table is filled; the other three resource tables stay empty.
const ResourceDirectory kListResources = {{}, {}, {}, kDialogs};

class ChoiceLists : public OneOffDialogTest {
 protected:
  ChoiceLists() : OneOffDialogTest(kListResources) {}
};

TEST_F(ChoiceLists, FillingTwiceLeavesTheTableOnceInOrder) {
  // A fatal failure inside Load returns only from Load. This wrapper ends the test as well, before
  // dialog_ is used.
  ASSERT_NO_FATAL_FAILURE(Load(kListDialog));
  const HWND dlg = dialog_;

  struct Filler {
    void (*fill)(HWND, USHORT);
    USHORT id;
    std::vector<std::string> expected;
  };
  const Filler fillers[] = {
      {FillHourList, 11, Texts(HourChoiceTable)},   {FillMinuteList, 12, Texts(MinuteChoiceTable)},
      {FillYearList, 13, Texts(YearChoiceTable)},   {FillDayList, 14, Texts(DayChoiceTable)},
      {FillMonthList, 15, Texts(MonthChoiceTable)}, {FillColourList, 16, Texts(ColourChoiceTable)},
  };
  for (const Filler& f : fillers) {
    f.fill(dlg, f.id);
    EXPECT_EQ(dialog_items::ListItems(dlg, f.id), f.expected) << "list " << f.id;
    // The second fill must empty the box first; appending would leave 50 hours instead of 25.
    f.fill(dlg, f.id);
    EXPECT_EQ(dialog_items::ListItems(dlg, f.id), f.expected) << "list " << f.id << ", again";
  }
  // The expected lists above come from the tables themselves, so these literal counts and last
  // items hold even if a table and its list go wrong together.
  EXPECT_EQ(dialog_items::ListItems(dlg, 11).size(), 25u);
  EXPECT_EQ(dialog_items::ListItems(dlg, 11).back(), "24");
  EXPECT_EQ(dialog_items::ListItems(dlg, 12).size(), 61u);
  EXPECT_EQ(dialog_items::ListItems(dlg, 12).back(), "60");
  EXPECT_EQ(dialog_items::ListItems(dlg, 13).size(), 21u);
  EXPECT_EQ(dialog_items::ListItems(dlg, 13).back(), "2000");
}

}  // namespace
