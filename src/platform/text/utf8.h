// Reading the program's text one character at a time. The text is UTF-8,
// but may hold any bytes (file names do): a byte that starts no well-formed
// sequence (a stray continuation byte, a cut or overlong sequence, a
// surrogate, a code point past U+10FFFF) is a character of its own, one
// byte long and not valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

struct Utf8Char {
  char32_t code;        // the code point, or the byte itself when not valid
  std::uint8_t length;  // in bytes, 1 to 4
  bool valid;
};

// The character that starts at byte `i` (i < text.size()) when it is ASCII
// or two bytes long (Latin, Greek, Cyrillic... letters), which is most of
// any name: taken without branches that depend on which of the two it is,
// since names mix them freely. Length 0: neither.
struct ShortUtf8Char {
  char32_t code;
  std::uint8_t length;
};

inline ShortUtf8Char DecodeShortUtf8(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
  const bool one = lead < 0x80;
  const bool two = (lead >= 0xC2) & (lead <= 0xDF) & ((next & 0xC0) == 0x80);
  const char32_t code = two ? ((lead & 0x1Fu) << 6) | (next & 0x3Fu) : lead;
  return {code, static_cast<std::uint8_t>(two ? 2 : (one ? 1 : 0))};
}

// The character that starts at byte `i` (i < text.size()).
inline Utf8Char DecodeUtf8(std::string_view text, std::size_t i) {
  if (const ShortUtf8Char c = DecodeShortUtf8(text, i); c.length != 0)
    return {c.code, c.length, true};
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  const Utf8Char invalid{lead, 1, false};
  // Longer forms: the length, the lead's payload and the range allowed for
  // the second byte (which rules out overlong forms, surrogates and code
  // points past U+10FFFF); later bytes are any continuation byte. A lead of
  // two bytes gets here only without its continuation byte.
  std::uint8_t length;
  char32_t code;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return invalid;
  }
  if (text.size() - i < length) return invalid;
  const unsigned char second = byte(i + 1);
  if (second < low || second > high) return invalid;
  code = (code << 6) | (second & 0x3Fu);
  for (std::size_t k = 2; k < length; ++k) {
    const unsigned char more = byte(i + k);
    if ((more & 0xC0) != 0x80) return invalid;
    code = (code << 6) | (more & 0x3Fu);
  }
  return {code, length, true};
}

}  // namespace platform
