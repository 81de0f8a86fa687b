// The UTF-8 decoder against the table of well-formed byte sequences (the
// Unicode standard's table 3-7), at every byte of the input: the same
// code point and length for a well-formed sequence; otherwise one byte
// that is not valid and stands for itself. The short path agrees wherever
// it answers, and answers for every character of one or two bytes. A text
// that is well-formed throughout is what Qt reads it as.
#include <QString>

#include "fuzz_support.h"
#include "platform/text/utf8.h"

namespace {

struct Range {
  unsigned char low, high;
};

// The well-formed sequences: the lead's range, then each following byte's.
struct Form {
  Range bytes[4];
  std::size_t length;
};
constexpr Form kForms[] = {
    {{{0x00, 0x7F}}, 1},
    {{{0xC2, 0xDF}, {0x80, 0xBF}}, 2},
    {{{0xE0, 0xE0}, {0xA0, 0xBF}, {0x80, 0xBF}}, 3},
    {{{0xE1, 0xEC}, {0x80, 0xBF}, {0x80, 0xBF}}, 3},
    {{{0xED, 0xED}, {0x80, 0x9F}, {0x80, 0xBF}}, 3},
    {{{0xEE, 0xEF}, {0x80, 0xBF}, {0x80, 0xBF}}, 3},
    {{{0xF0, 0xF0}, {0x90, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}, 4},
    {{{0xF1, 0xF3}, {0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}, 4},
    {{{0xF4, 0xF4}, {0x80, 0x8F}, {0x80, 0xBF}, {0x80, 0xBF}}, 4},
};

// The length of the well-formed sequence at i, 0 when there is none.
std::size_t WellFormed(std::string_view text, std::size_t i) {
  for (const Form& form : kForms) {
    if (text.size() - i < form.length) continue;
    bool fits = true;
    for (std::size_t k = 0; k < form.length; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      fits = fits && b >= form.bytes[k].low && b <= form.bytes[k].high;
    }
    if (fits) return form.length;
  }
  return 0;
}

// The code point of a well-formed sequence: the lead's bits below its
// length marker, then six bits of each byte that follows.
char32_t CodeOf(std::string_view text, std::size_t i, std::size_t length) {
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t code = static_cast<unsigned char>(text[i]) & kLeadBits[length];
  for (std::size_t k = 1; k < length; ++k)
    code = code * 64 + (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);
  bool allWellFormed = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t length = WellFormed(text, i);
    const platform::Utf8Char c = platform::DecodeUtf8(text, i);
    if (length == 0) {
      allWellFormed = false;
      fuzz::Check(!c.valid && c.length == 1 && c.code == static_cast<unsigned char>(text[i]),
                  "a byte that starts no well-formed sequence is not itself", text.substr(i, 4));
    } else {
      fuzz::Check(c.valid && c.length == length && c.code == CodeOf(text, i, length),
                  "a well-formed sequence is not decoded as its code point", text.substr(i, 4));
    }
    const platform::ShortUtf8Char s = platform::DecodeShortUtf8(text, i);
    fuzz::Check(length <= 2 && length > 0 ? s.length == length && s.code == c.code : s.length == 0,
                "the short path disagrees", text.substr(i, 4));
  }
  if (allWellFormed) {
    // Skipped over whole characters, the text is read the same.
    std::u32string codes;
    for (std::size_t i = 0; i < text.size();) {
      const platform::Utf8Char c = platform::DecodeUtf8(text, i);
      codes.push_back(c.code);
      i += c.length;
    }
    const QString qt = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    fuzz::Check(qt.toStdU32String() == codes,
                "a well-formed text is read otherwise than Qt reads it", text);
  }
  return 0;
}
