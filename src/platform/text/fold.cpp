/*
 * Folds ASCII by arithmetic and leaves other code points to Qt.
 */
#include "platform/text/fold.h"

#include <QChar>

namespace platform {

char32_t FoldCase(char32_t code) {
  if (code < 0x80) return FoldAscii(static_cast<unsigned char>(code));
  return QChar::toCaseFolded(code);
}

}  // namespace platform
