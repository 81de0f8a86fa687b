// What a screen reader's piece queries get of a text that a control offers:
// every kind, at, before and after the start and the end, answered as the
// platform's pieces are (and so answered at all).
#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QString>

#include "platform/text/boundaries.h"

namespace text_pieces {

inline void ExpectReadAsPieces(QAccessibleTextInterface& text, const QString& shown) {
  ASSERT_EQ(text.text(0, text.characterCount()), shown);
  const int length = static_cast<int>(shown.size());
  for (const auto kind :
       {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::LineBoundary, QAccessible::ParagraphBoundary}) {
    for (const int offset : {0, length}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " at " << offset);
      int start = 0;
      int end = 0;
      int wantedStart = 0;
      int wantedEnd = 0;
      EXPECT_EQ(
          text.textAtOffset(offset, kind, &start, &end),
          platform::TextPiece(shown, offset, kind, platform::Piece::At, &wantedStart, &wantedEnd));
      EXPECT_EQ(std::pair(start, end), std::pair(wantedStart, wantedEnd));
      EXPECT_EQ(text.textBeforeOffset(offset, kind, &start, &end),
                platform::TextPiece(shown, offset, kind, platform::Piece::Before, &wantedStart,
                                    &wantedEnd));
      EXPECT_EQ(std::pair(start, end), std::pair(wantedStart, wantedEnd));
      EXPECT_EQ(text.textAfterOffset(offset, kind, &start, &end),
                platform::TextPiece(shown, offset, kind, platform::Piece::After, &wantedStart,
                                    &wantedEnd));
      EXPECT_EQ(std::pair(start, end), std::pair(wantedStart, wantedEnd));
    }
  }
}

}  // namespace text_pieces
