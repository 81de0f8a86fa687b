#include "config/choice_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template <std::size_t Width, std::size_t Count>
std::vector<std::string> Texts(const ChoiceTable<Width, Count>& table) {
  std::vector<std::string> texts;
  for (const auto& slot : table) texts.emplace_back(slot.data());
  return texts;
}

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
  days.insert(days.begin(), "--");
  EXPECT_EQ(Texts(DayChoiceTable), days);
}

TEST(ChoiceTables, MonthsHaveAPlaceholderAtZero) {
  EXPECT_EQ(
      Texts(MonthChoiceTable),
      (std::vector<std::string>{"-None-", "January", "February", "March", "April", "May", "June",
                                "July", "August", "September", "October", "November", "December"}));
}

TEST(ChoiceTables, ColoursArePositionedByColourNumber) {
  EXPECT_EQ(Texts(ColourChoiceTable),
            (std::vector<std::string>{"Black", "Dk. Blue", "Dk. Green", "Dk. Cyan", "Dk. Red",
                                      "Dk. Magenta", "Brown", "Gray", "Dk. Gray", "Blue", "Green",
                                      "Cyan", "Red", "Magenta", "Yellow", "White"}));
}

TEST(ChoiceTables, CellSizesAndTheirNamesAgree) {
  EXPECT_EQ(Texts(CellSizeNameTable),
            (std::vector<std::string>{"8 x 8", "8 x 12", "8 x 14", "7 x 15", "7 x 25", "8 x 17",
                                      "12 x 16", "12 x 20", "12 x 22", "12 x 30"}));
  const std::vector<std::pair<int, int>> expected = {
      {8, 8}, {8, 12}, {8, 14}, {7, 15}, {7, 25}, {8, 17}, {12, 16}, {12, 20}, {12, 22}, {12, 30}};
  ASSERT_EQ(CellSizeTable.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(CellSizeTable[k].width, expected[k].first) << "entry " << k;
    EXPECT_EQ(CellSizeTable[k].height, expected[k].second) << "entry " << k;
  }
}

}  // namespace
