#include "platform/base/pattern.h"

#include <QChar>

namespace platform {
namespace {

bool IsContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// One character of UTF-8 at text[i], its length in *size. A byte that
// starts no valid sequence stands for itself, as a code point no valid
// UTF-8 yields (a lone low surrogate).
char32_t Decode(std::string_view text, std::size_t i, std::size_t* size) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = at(0);
  *size = 1;
  if (lead < 0x80) return lead;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  }
  if (length == 0 || i + length > text.size() || at(1) < low || at(1) > high) return 0xDC00 + lead;
  char32_t c = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (!IsContinuation(at(k))) return 0xDC00 + lead;
    c = (c << 6) | (at(k) & 0x3F);
  }
  *size = length;
  return c;
}

char32_t Fold(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
  if (c >= 0xDC80 && c <= 0xDCFF) return c;
  return QChar::toCaseFolded(c);
}

void FoldInto(std::string_view text, std::u32string& out) {
  out.clear();
  for (std::size_t i = 0, size = 0; i < text.size(); i += size)
    out.push_back(Fold(Decode(text, i, &size)));
}

bool Wildcard(const std::u32string& pattern, const std::u32string& name) {
  std::size_t p = 0, n = 0;
  std::size_t star = std::u32string::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      star = p++;
      resume = n;
    } else if (star != std::u32string::npos) {
      p = star + 1;  // let the last star take one more character
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

}  // namespace

NamePattern::NamePattern(std::string_view pattern)
    : matchesAll_(pattern == "*.*" || pattern == "*") {
  FoldInto(pattern, folded_);
}

bool NamePattern::Matches(std::string_view name) const {
  if (matchesAll_) return true;
  FoldInto(name, name_);
  return Wildcard(folded_, name_);
}

bool NamePattern::HasWildcards(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

}  // namespace platform
