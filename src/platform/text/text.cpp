#include "platform/text/text.h"

#include "platform/surface/cp437.h"

namespace platform {

QString FromProgramText(const std::string& text) {
  return FromCp437(text);
}

std::string ToProgramText(const QString& text) {
  return ToCp437(text);
}

QString MnemonicText(const std::string& text) {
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
