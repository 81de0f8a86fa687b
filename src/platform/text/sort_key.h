// The order in which the program's texts sort, character by character,
// each by a key worked out from its case fold (platform/text/fold.h): a
// letter sorts as its base letter in lower case (accents stripped), an
// accent standing alone (a combining mark) does not count, any other
// character sorts as its case-folded self, and a byte that is not valid
// UTF-8 sorts after every character, by its value.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/fold.h"

namespace platform {

// CompareSortKeys from where one of the texts stops being ASCII on.
int CompareSortKeysPastAscii(std::string_view a, std::string_view b);

// Compares `a` and `b` by the sort keys of their characters: negative when
// `a` sorts first, 0 when the keys are the same (the bytes may differ:
// "Émile" and "emile"), positive when `b` sorts first.
inline int CompareSortKeys(std::string_view a, std::string_view b) {
  // Most names are ASCII: byte by byte while both texts are, with no table
  // and no decoding.
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if ((ca | cb) >= 0x80) break;
    const unsigned char fa = FoldAscii(ca);
    const unsigned char fb = FoldAscii(cb);
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  if (i == a.size() && i == b.size()) return 0;
  return CompareSortKeysPastAscii(a.substr(i), b.substr(i));
}

// Appends the sort keys of `text` to `out`, each written as UTF-8 writes a
// code point (the keys of bytes that are not UTF-8, past U+10FFFF, in the
// same form), so that two texts' keys compared byte by byte are in the
// order of CompareSortKeys: a text's keys are worked out once, not at
// every comparison.
void AppendSortKey(std::string_view text, std::string& out);

}  // namespace platform
