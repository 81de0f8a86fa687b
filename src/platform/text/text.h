// The program's text (titles, control texts, list items, message boxes) as
// Qt shows it, and what the user types back as the program's text.
#pragma once

#include <QString>
#include <string>

namespace platform {

QString FromProgramText(const std::string& text);
std::string ToProgramText(const QString& text);

// A text with "~" marking the mnemonic, in Qt's form ("&", with a literal
// "&" doubled).
QString MnemonicText(const std::string& text);

}  // namespace platform
