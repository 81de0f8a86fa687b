// The program's text (titles, control texts, list items, message boxes) as
// Qt shows it, and what the user types back as the program's text. The
// program's text is UTF-8 bytes; a byte that is not part of valid UTF-8
// shows as a replacement mark (U+FFFD) and is never lost on the way back.
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

QString FromProgramText(std::string_view text);
std::string ToProgramText(const QString& text);

// The program's text after the user edited the shown form of `before` into
// `shown`, with the cursor left at `cursor` (in `shown`): the bytes of the
// start and the end that the edit left alone stay as they were (invalid
// ones too); only the edited middle is new. It always shows as `shown`:
// kept bytes that would join into another character are given up for what
// the field shows.
std::string EditedProgramText(std::string_view before, const QString& shown, qsizetype cursor);

// The number of characters that `text` shows (a byte that is not UTF-8
// shows as one).
std::size_t CharacterCount(std::string_view text);

// The length of the longest start of `text` that is at most `limit` bytes
// and cuts no character in half.
std::size_t WholeCharactersWithin(std::string_view text, std::size_t limit);

// A text with "~" marking the mnemonic, in Qt's form ("&", with a literal
// "&" doubled).
QString MnemonicText(std::string_view text);

}  // namespace platform
