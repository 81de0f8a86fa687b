// The pieces that a screen reader reads a text by: at every offset of every
// text, of every kind, the piece there and its neighbours fit together into
// the whole text, and each answer comes at once (Qt's own loops for ever on
// a word at a text that starts with no word).
#include "platform/text/boundaries.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using platform::Piece;
using platform::TextPiece;

// The piece covers the half-open range from start up to but not including end, counted in
// QString's UTF-16 units, so U+1F600 takes two.
struct Found {
  QString text;
  int start;
  int end;
};

// Found's two offsets begin uninitialised, so TextPiece has to set both whatever it returns; the
// tests read them even when the text is empty.
Found PieceOf(const QString& text, int offset, QAccessible::TextBoundaryType kind, Piece which) {
  Found f;
  f.text = TextPiece(text, offset, kind, which, &f.start, &f.end);
  return f;
}

// The pieces of a text from its start, each the one after the last.
QStringList Walk(const QString& text, QAccessible::TextBoundaryType kind) {
  QStringList pieces;
  // Each step asks for the piece after the one at the last start. A piece that isn't empty takes
  // at least one unit, so a text of n units has at most n pieces; the size test ends a walk that
  // makes no progress after n + 1, and the comparison then fails instead of hanging.
  for (Found f = PieceOf(text, 0, kind, Piece::At);
       !f.text.isEmpty() && pieces.size() <= text.size();
       f = PieceOf(text, f.start, kind, Piece::After))
    pieces << f.text;
  return pieces;
}

const QString kTexts[] = {
    QString(),
    QStringLiteral("/"),
    QStringLiteral("/tmp/a b.txt"),
    QStringLiteral("hello world"),
    QStringLiteral("\nMon 4 01 27 05:08:25\n\n     January 2027\n  Mn Tu We"),
    QStringLiteral("Es ist 5 Uhr. Gut!"),
    QStringLiteral("..//  --"),
    QString::fromUcs4(U"cafe\u0301 \U0001F600x"),
};

constexpr QAccessible::TextBoundaryType kKinds[] = {
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary,
};

TEST(TextPieces, AtEveryOffsetThePiecesAroundItFitTogether) {
  for (const QString& text : kTexts) {
    const int length = static_cast<int>(text.size());
    for (const auto kind : kKinds) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " of '" << text.toStdString() << "'");
      EXPECT_EQ(Walk(text, kind).join(QString()), text);
      // The offset equal to length is included, since a caret can stand behind the last character.
      for (int offset = 0; offset <= length; ++offset) {
        SCOPED_TRACE(testing::Message() << "offset " << offset);
        const Found at = PieceOf(text, offset, kind, Piece::At);
        const Found before = PieceOf(text, offset, kind, Piece::Before);
        const Found after = PieceOf(text, offset, kind, Piece::After);
        for (const Found& f : {at, before, after}) {
          EXPECT_LE(0, f.start);
          EXPECT_LE(f.start, f.end);
          EXPECT_LE(f.end, length);
          EXPECT_EQ(f.text, text.mid(f.start, f.end - f.start));
        }
        if (offset < length) {
          // For "/" by words, offsets 0 and 1 both give [0, 1); by characters, offset 1 gives the
          // empty range [1, 1).
          EXPECT_LE(at.start, offset);
          EXPECT_LT(offset, at.end);
        } else if (kind == QAccessible::CharBoundary || length == 0) {
          EXPECT_EQ(at.start, length);  // no character at the end
          EXPECT_EQ(at.end, length);
        } else {
          EXPECT_EQ(at.end, length);  // the last piece
          EXPECT_LT(at.start, length);
        }
        // The neighbours are those of the piece, not of the offset: in "hello world" by words,
        // offset 8 lies in [6, 11), so the piece before is the blank at [5, 6) and the one after
        // is empty at [11, 11).
        EXPECT_EQ(before.end, at.start);
        EXPECT_EQ(before.text.isEmpty(), at.start == 0);
        EXPECT_EQ(after.start, at.end);
        EXPECT_EQ(after.text.isEmpty(), at.end == length);
      }
      // Offsets of -1 tell a position outside the text from the empty piece at its end, which
      // starts at length.
      for (const int outside : {-1, length + 1}) {
        const Found f = PieceOf(text, outside, kind, Piece::At);
        EXPECT_TRUE(f.text.isEmpty());
        EXPECT_EQ(f.start, -1);
        EXPECT_EQ(f.end, -1);
      }
    }
  }
}

// A text returned as one undivided word would pass the fitting checks, so these cases fix where
// the cuts fall: a line keeps its newline, a sentence its trailing blank, and a combining accent
// stays with its letter.
TEST(TextPieces, AreTheWordsLinesSentencesAndCharactersAReaderMeans) {
  struct Case {
    QString text;
    QAccessible::TextBoundaryType kind;
    QStringList pieces;
  } cases[] = {
      {QStringLiteral("/tmp/a b.txt"),
       QAccessible::WordBoundary,
       {"/", "tmp", "/", "a", " ", "b", ".", "txt"}},
      {QStringLiteral("/"), QAccessible::WordBoundary, {"/"}},
      {QStringLiteral("\nMon 4\n\n     January"),
       QAccessible::LineBoundary,
       {"\n", "Mon 4\n", "\n", "     January"}},
      {QStringLiteral("\nMon 4"), QAccessible::WordBoundary, {"\n", "Mon", " ", "4"}},
      {QStringLiteral("Es ist 5 Uhr. Gut!"),
       QAccessible::SentenceBoundary,
       {"Es ist 5 Uhr. ", "Gut!"}},
      {QString::fromUcs4(U"e\u0301\U0001F600"),
       QAccessible::CharBoundary,
       {QString::fromUcs4(U"e\u0301"), QString::fromUcs4(U"\U0001F600")}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Walk(c.text, c.kind), c.pieces) << c.text.toStdString() << " by " << c.kind;
}

}  // namespace
