// Name patterns and the list's order read a text's characters through one
// case fold: what a pattern cannot tell apart, the list sorts as one.
#include <gtest/gtest.h>

#include <QString>
#include <map>
#include <string>
#include <vector>

#include "platform/base/pattern.h"
#include "platform/text/fold.h"
#include "platform/text/sort_key.h"

namespace {

using platform::CompareSortKeys;
using platform::FoldCase;
using platform::NamePattern;

std::string Utf8(char32_t c) {
  return QString::fromUcs4(&c, 1).toUtf8().toStdString();
}

bool SortAsOne(const std::string& a, const std::string& b) {
  std::string keyA;
  std::string keyB;
  platform::AppendSortKey(a, keyA);
  platform::AppendSortKey(b, keyB);
  EXPECT_EQ(keyA == keyB, CompareSortKeys(a, b) == 0) << a << " vs " << b;
  return CompareSortKeys(a, b) == 0;
}

TEST(OneFold, PatternsAndTheListAgree) {
  struct Case {
    const char* a;
    const char* b;
    bool match;  // each, as a pattern, matches the other
    bool sortsAsOne;
  } cases[] = {
      {"A.TXT", "a.txt", true, true},
      {"ÉMILE.txt", "émile.TXT", true, true},
      {"ΣΟΦΌΣ", "σοφός", true, true},  // final sigma folds to σ
      {"ǅ", "ǆ", true, true},          // a title-case letter
      {"\xCD\x85", "ι", true, true},   // the iota subscript folds to iota
      // Accents count for patterns, not for the order.
      {"émile", "emile", false, true},
      {"e\xCC\x81", "é", false, true},
      {"İ", "i", false, true},  // I with a dot folds to itself
      // Bytes that are not UTF-8 are themselves, in either.
      {"caf\xE9", "café", false, false},
      {"\xC3", "\xC3\xA9", false, false},
      {"\xFF", "\xFF", true, true},
      {"Straße", "STRASSE", false, false},  // one code point for one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
    EXPECT_EQ(NamePattern(c.a).Matches(c.b), c.match);
    EXPECT_EQ(NamePattern(c.b).Matches(c.a), c.match);
    EXPECT_EQ(SortAsOne(c.a, c.b), c.sortsAsOne);
  }
}

// Over every code point: characters of one fold match each other as
// patterns and sort as one.
TEST(OneFold, CharactersOfOneFoldMatchAndSortAlike) {
  std::map<char32_t, std::vector<char32_t>> byFold;
  for (char32_t c = 0; c < 0x110000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    const char32_t fold = FoldCase(c);
    ASSERT_EQ(FoldCase(fold), fold) << std::hex << static_cast<unsigned>(c);
    if (fold != c) byFold[fold].push_back(c);
  }
  ASSERT_GT(byFold.size(), 1000u);  // letters of many scripts have cases
  for (const auto& [fold, chars] : byFold) {
    const std::string folded = Utf8(fold);
    for (const char32_t c : chars) {
      const std::string text = Utf8(c);
      SCOPED_TRACE(testing::Message() << std::hex << "U+" << static_cast<unsigned>(c)
                                      << " folds to U+" << static_cast<unsigned>(fold));
      EXPECT_TRUE(NamePattern(text).Matches(folded));
      EXPECT_TRUE(NamePattern(folded).Matches(text));
      EXPECT_TRUE(SortAsOne(text, folded));
    }
  }
}

}  // namespace
