// The pieces of a text that assistive technology asks for by kind (a
// character, a word, a sentence, a line, a paragraph) around an offset, for
// every text a reader can read. Each answer takes one pass over the text:
// Qt's own answer loops for ever on a word at a text that starts with
// anything but a word ("/tmp", a line break).
#pragma once

#include <QAccessible>
#include <QString>

namespace platform {

enum class Piece { At, Before, After };

// The piece of `text` of the kind `boundary` that holds `offset` (At), the
// one that ends where that one starts (Before), or the one that starts
// where it ends (After); its offsets in `*start` and `*end`. At the end of
// the text the piece At is the last one, save for a character, of which
// there is none there. Where there is no such piece, the text is empty and
// both offsets are the edge of the text it would lie beyond; an offset
// outside the text gives -1 for both.
QString TextPiece(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                  Piece which, int* start, int* end);

}  // namespace platform
