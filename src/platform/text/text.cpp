#include "platform/text/text.h"

#include <algorithm>
#include <vector>

#include "platform/text/utf8.h"

namespace platform {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

void AppendShown(QString& out, const Utf8Char& c) {
  if (!c.valid) {
    out += QChar(kReplacement);
  } else if (c.code < 0x10000) {
    out += QChar(static_cast<char16_t>(c.code));
  } else {
    out += QChar(QChar::highSurrogate(c.code));
    out += QChar(QChar::lowSurrogate(c.code));
  }
}

}  // namespace

QString FromProgramText(std::string_view text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8(text, i);
    AppendShown(out, c);
    i += c.length;
  }
  return out;
}

std::string ToProgramText(const QString& text) {
  return text.toStdString();
}

std::string EditedProgramText(std::string_view before, const QString& shown, qsizetype cursor) {
  // Where each character of `before` starts, in its bytes and in its shown
  // form; the last entry is the end.
  struct Boundary {
    std::size_t byte;
    qsizetype shown;
  };
  std::vector<Boundary> boundaries;
  QString old;
  old.reserve(static_cast<qsizetype>(before.size()));
  for (std::size_t i = 0; i < before.size();) {
    boundaries.push_back({i, old.size()});
    const Utf8Char c = DecodeUtf8(before, i);
    AppendShown(old, c);
    i += c.length;
  }
  boundaries.push_back({before.size(), old.size()});

  // The edit ends at the cursor: what follows it and is the same as the end
  // of the old text is kept, then what precedes the edit and is the same as
  // the old text's start. (Two marks side by side look alike; the cursor
  // tells which of them an edit took.)
  cursor = std::clamp<qsizetype>(cursor, 0, shown.size());
  const qsizetype room = std::min(old.size(), shown.size());
  qsizetype sameEnd = 0;
  const qsizetype endRoom = std::min(room, shown.size() - cursor);
  while (sameEnd < endRoom && old[old.size() - 1 - sameEnd] == shown[shown.size() - 1 - sameEnd])
    ++sameEnd;
  qsizetype same = 0;
  const qsizetype startRoom = std::min(cursor, room - sameEnd);
  while (same < startRoom && old[same] == shown[same]) ++same;

  // Both back to whole characters of the old text.
  std::size_t first = 0;  // boundaries[first]: where the edit starts
  while (first + 1 < boundaries.size() && boundaries[first + 1].shown <= same) ++first;
  std::size_t last = first;  // boundaries[last]: where the edit ends
  while (boundaries[last].shown < old.size() - sameEnd) ++last;
  auto edited = [&] {
    const qsizetype kept = boundaries[first].shown;
    const qsizetype keptEnd = old.size() - boundaries[last].shown;
    std::string out(before.substr(0, boundaries[first].byte));
    out += ToProgramText(shown.mid(kept, shown.size() - kept - keptEnd));
    out += before.substr(boundaries[last].byte);
    return out;
  };
  std::string out = edited();
  // Bytes that are not UTF-8, kept on both sides of an edit, can meet and
  // join into a character that the field does not show: then what the field
  // shows takes their place, one character more on each side at a time.
  while (FromProgramText(out) != shown && (first > 0 || last + 1 < boundaries.size())) {
    if (first > 0) --first;
    if (last + 1 < boundaries.size()) ++last;
    out = edited();
  }
  return out;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += DecodeUtf8(text, i).length) ++count;
  return count;
}

std::size_t WholeCharactersWithin(std::string_view text, std::size_t limit) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = end + DecodeUtf8(text, end).length;
    if (next > limit) break;
    end = next;
  }
  return end;
}

QString MnemonicText(std::string_view text) {
  const QString shown = FromProgramText(text);
  QString out;
  out.reserve(shown.size() + 1);
  for (QChar c : shown) {
    if (c == u'&')
      out += QStringLiteral("&&");
    else if (c == u'~')
      out += u'&';
    else
      out += c;
  }
  return out;
}

}  // namespace platform
