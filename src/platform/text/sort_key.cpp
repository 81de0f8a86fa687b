#include "platform/text/sort_key.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <utility>

#include "platform/text/fold.h"
#include "platform/text/utf8.h"

namespace platform {
namespace {

// The key of a character that does not count: accents, and the
// noncharacter U+FFFF, which no text should hold.
constexpr char32_t kIgnored = 0xFFFF;

// Accents: the combining diacritical marks, in all their blocks.
bool IsAccent(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F);
}

// Latin letters with a stroke or bar (as folded) have no decomposition into
// a letter and an accent; they sort as the letter all the same.
constexpr std::pair<char16_t, char16_t> kStrokedLetters[] = {
    {u'\u00F8', u'o'}, {u'\u0111', u'd'}, {u'\u0127', u'h'}, {u'\u0142', u'l'}, {u'\u0167', u't'},
};

// The letter that `c` is made of when its canonical decomposition is that
// letter with accents (stripped until none is left); else `c`.
char32_t BaseLetter(char32_t c) {
  while (QChar::decompositionTag(c) == QChar::Canonical) {
    const QString parts = QChar::decomposition(c);
    if (parts.isEmpty() || parts[0].isSurrogate()) break;
    for (qsizetype k = 1; k < parts.size(); ++k)
      if (!IsAccent(parts[k].unicode())) return c;
    c = parts[0].unicode();
  }
  return c;
}

// A key is worked out from the character's case fold alone, so that texts
// of the same fold have the same keys. (The base letter is folded again: İ
// folds to itself, and its base letter is I.)
char32_t KeyOf(char32_t c) {
  const char32_t folded = FoldCase(c);
  if (IsAccent(folded) || folded == kIgnored) return kIgnored;
  for (const auto& [letter, base] : kStrokedLetters)
    if (folded == letter) return base;
  return FoldCase(BaseLetter(folded));
}

// The keys of the basic multilingual plane, worked out once, at the first
// text that is not ASCII: Qt's character data is too slow to consult in
// every comparison. (Simple case folding keeps the plane's characters in
// it.)
using BmpKeys = std::array<char16_t, 0x10000>;

const BmpKeys& Keys() {
  static const std::unique_ptr<const BmpKeys> keys = [] {
    auto table = std::make_unique<BmpKeys>();
    for (char32_t c = 0; c < table->size(); ++c) (*table)[c] = static_cast<char16_t>(KeyOf(c));
    return table;
  }();
  return *keys;
}

// The next key of `text` from byte `i` on, moving `i` past its character;
// false at the end of the text. Above the basic multilingual plane a key is
// the case fold.
[[gnu::always_inline]] inline bool NextKey(std::string_view text, std::size_t& i,
                                           const BmpKeys& keys, char32_t& key) {
  while (i < text.size()) {
    if (const ShortUtf8Char c = DecodeShortUtf8(text, i); c.length != 0) {
      i += c.length;
      key = keys[c.code];
    } else {
      const Utf8Char d = DecodeUtf8(text, i);
      i += d.length;
      key = d.valid && d.code < keys.size() ? keys[d.code] : FoldCase(d);
    }
    if (key != kIgnored) return true;
  }
  return false;
}

// A key as UTF-8 writes a code point: the byte order of the forms is the
// order of the numbers, and no form is the start of another.
void AppendKey(char32_t key, std::string& out) {
  const auto byte = [&](char32_t b) { out.push_back(static_cast<char>(b)); };
  if (key < 0x80) {
    byte(key);
  } else if (key < 0x800) {
    byte(0xC0 | (key >> 6));
    byte(0x80 | (key & 0x3F));
  } else if (key < 0x10000) {
    byte(0xE0 | (key >> 12));
    byte(0x80 | ((key >> 6) & 0x3F));
    byte(0x80 | (key & 0x3F));
  } else {
    byte(0xF0 | (key >> 18));
    byte(0x80 | ((key >> 12) & 0x3F));
    byte(0x80 | ((key >> 6) & 0x3F));
    byte(0x80 | (key & 0x3F));
  }
}

}  // namespace

void AppendSortKey(std::string_view text, std::string& out) {
  // ASCII without the table, as CompareSortKeys does.
  std::size_t i = 0;
  for (; i < text.size() && static_cast<unsigned char>(text[i]) < 0x80; ++i)
    out.push_back(static_cast<char>(FoldAscii(static_cast<unsigned char>(text[i]))));
  if (i == text.size()) return;
  const BmpKeys& keys = Keys();
  char32_t key;
  while (NextKey(text, i, keys, key)) AppendKey(key, out);
}

int CompareSortKeysPastAscii(std::string_view a, std::string_view b) {
  const BmpKeys& keys = Keys();
  std::size_t i = 0;
  std::size_t j = 0;
  for (;;) {
    char32_t ka;
    char32_t kb;
    const bool moreA = NextKey(a, i, keys, ka);
    const bool moreB = NextKey(b, j, keys, kb);
    if (!moreA || !moreB) return moreA == moreB ? 0 : (moreA ? 1 : -1);
    if (ka != kb) return ka < kb ? -1 : 1;
  }
}

}  // namespace platform
