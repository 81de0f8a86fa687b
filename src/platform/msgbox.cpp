// Message boxes and the alarm.
#include <QApplication>
#include <QMessageBox>

#include "platform/internal.h"

namespace {

QMessageBox::Icon IconOf(USHORT style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONHAND:
      return QMessageBox::Critical;
    case MB_ICONASTERISK:
      return QMessageBox::Information;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    default:
      return QMessageBox::NoIcon;
  }
}

QWidget* TopLevelOf(HWND hwnd) {
  const platform::Window* w = platform::Find(hwnd);
  // An unknown handle or a record without a widget gives null, and the box then opens without a
  // parent.
  return w && w->widget ? w->widget->window() : nullptr;
}

}  // namespace

USHORT WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption,
                     USHORT idWindow, USHORT flStyle) {
  auto& seams = platform::seams();
  // A null pointer becomes empty text here, since building a std::string from null is undefined.
  const std::string text = pszText ? pszText : "";
  const std::string caption = pszCaption ? pszCaption : "";
  // An answered box returns before any widget is made, and its texts are recorded still in code
  // page 437.
  if (seams.answerMessageBoxes) {
    seams.messageBoxes.push_back({hwndParent, hwndOwner, text, caption, idWindow, flStyle});
    return seams.messageBoxAnswer;
  }
  // Modal to the whole program, but run on our own loop so that timers and
  // paints go on behind it.
  QMessageBox box(IconOf(flStyle), platform::FromCp437(caption), platform::FromCp437(text),
                  QMessageBox::Ok, TopLevelOf(hwndOwner));
  box.setWindowModality(Qt::ApplicationModal);
  bool done = false;
  // However the box is closed, finished sets the flag that RunModalLoop watches. A WM_QUIT can end
  // the loop with the flag still false; the box then goes away as this function returns.
  QObject::connect(&box, &QDialog::finished, [&done] { done = true; });
  box.show();
  platform::RunModalLoop(done);
  return MBID_OK;
}

BOOL WinAlarm(HWND, USHORT rgfType) {
  auto& seams = platform::seams();
  if (seams.recordAlarms) {
    seams.alarms.push_back(rgfType);
  } else {
    QApplication::beep();
  }
  return TRUE;
}
