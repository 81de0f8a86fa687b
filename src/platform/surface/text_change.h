// What assistive technology is told of a change of the surface's text
// (rows joined by line breaks): the characters that changed in a line (a
// clock's tick), whole lines where several changed (a new page).
#pragma once

#include <QString>
#include <optional>

namespace platform {

struct TextChange {
  int position = 0;  // where `removed` stood in the text told before
  QString removed;
  QString inserted;
};

// The change to tell of `now`, given the text a reader was told last in
// `*told`, which becomes what the reader knows after it: nothing when the
// text is the same. Where one line changed, its changed characters. Where
// several did, whole lines from the first changed line of the first
// paragraph in which several lines changed (else from the first changed
// line) to the last changed line; a line above those keeps its change for
// the next time, so that a page is told from its top without the tick of
// a clock that came with it.
std::optional<TextChange> ChangeToTell(QString* told, const QString& now);

}  // namespace platform
