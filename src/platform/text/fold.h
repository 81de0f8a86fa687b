// The program's one case fold: what name patterns compare and what the
// list's sort keys are worked out from, so that texts a pattern cannot tell
// apart also sort as one.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/text/utf8.h"

namespace platform {

// A byte that is not valid UTF-8 folds to itself, past every code point,
// so that it stays apart from every character.
constexpr char32_t kInvalidByteFold = 0x110000;

constexpr unsigned char FoldAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// A code point's simple case fold (one code point for one).
char32_t FoldCase(char32_t code);

inline char32_t FoldCase(Utf8Char c) {
  return c.valid ? FoldCase(c.code) : kInvalidByteFold + c.code;
}

// Calls `f` with the fold of each character of `text`, in order.
template <typename F>
void ForEachFold(std::string_view text, F f) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8(text, i);
    i += c.length;
    f(FoldCase(c));
  }
}

}  // namespace platform
