#include "platform/text/boundaries.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace platform {
namespace {

// Where the pieces of the kind start, in order, from 0 to the text's length
// (both always included): each found once, walking forward only.
std::vector<int> Boundaries(const QString& text, QAccessible::TextBoundaryType boundary) {
  const int length = static_cast<int>(text.size());
  std::vector<int> at{0};
  const auto add = [&](int position) {
    if (position > at.back() && position <= length) at.push_back(position);
  };
  switch (boundary) {
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
      // A line holds the line break that ends it.
      for (int i = 0; i < length; ++i)
        if (text[i] == u'\n') add(i + 1);
      break;
    case QAccessible::CharBoundary:
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary: {
      const auto kind = boundary == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                        : boundary == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                : QTextBoundaryFinder::Sentence;
      QTextBoundaryFinder finder(kind, text);
      // A word is a run of letters or digits, or a run of what lies between
      // them: the boundaries where no word starts or ends are passed over.
      constexpr auto kItemEdge = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
      for (qsizetype p = finder.toNextBoundary(), before = 0; p > before;
           before = p, p = finder.toNextBoundary()) {
        if (kind != QTextBoundaryFinder::Word || (finder.boundaryReasons() & kItemEdge))
          add(static_cast<int>(p));
      }
      break;
    }
    case QAccessible::NoBoundary:
      break;
  }
  add(length);
  return at;
}

}  // namespace

QString TextPiece(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                  Piece which, int* start, int* end) {
  const int length = static_cast<int>(text.size());
  if (offset < 0 || offset > length) {
    *start = *end = -1;
    return {};
  }
  const std::vector<int> at = Boundaries(text, boundary);
  const auto index = [&](int position) {
    return static_cast<std::size_t>(std::lower_bound(at.begin(), at.end(), position) - at.begin());
  };
  // The piece that holds the offset: [at[i], at[i + 1]).
  const auto i =
      static_cast<std::size_t>(std::upper_bound(at.begin(), at.end(), offset) - at.begin() - 1);
  int from = at[i];
  int to = from;  // at the end of the text, an empty piece there for a character
  if (offset < length) {
    to = at[i + 1];
  } else if (boundary != QAccessible::CharBoundary && at.size() > 1) {
    from = at[at.size() - 2];  // at the end of the text, its last piece
    to = length;
  }
  if (which == Piece::Before) {  // the piece that ends where this one starts
    const std::size_t j = index(from);
    to = from;
    if (j > 0) from = at[j - 1];
  } else if (which == Piece::After) {  // the piece that starts where this one ends
    const std::size_t j = index(to);
    from = to;
    if (j + 1 < at.size()) to = at[j + 1];
  }
  *start = from;
  *end = to;
  return text.mid(from, to - from);
}

}  // namespace platform
