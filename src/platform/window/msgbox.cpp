// Message boxes and the alarm, through the host; the real ones below.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include "platform/window/msgbox.h"

#include "platform/host/host.h"
#include "platform/text/text.h"
#include "platform/window/queue.h"
#include "platform/window/records.h"

namespace platform {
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
  const Window* w = FindWindow(hwnd);
  return w && w->widget ? w->widget->window() : nullptr;
}

}  // namespace

USHORT ShowMessageBox(const MessageBoxRequest& request) {
  // Modal to the whole program, but run on our own loop so that timers and
  // paints go on behind it.
  QMessageBox box(IconOf(request.style), FromProgramText(request.caption),
                  FromProgramText(request.text), QMessageBox::Ok, TopLevelOf(request.owner));
  box.setWindowModality(Qt::ApplicationModal);
  bool done = false;
  // Whether the program has the keyboard is seen as the box is answered:
  // once it is hidden, nothing of the program's is active any more.
  bool hadKeyboard = false;
  QObject::connect(&box, &QMessageBox::buttonClicked,
                   [&hadKeyboard] { hadKeyboard = QApplication::activeWindow() != nullptr; });
  QObject::connect(&box, &QDialog::finished, [&done, &hadKeyboard, owner = request.owner] {
    if (hadKeyboard) ReturnKeyboardTo(owner);
    done = true;
    WakeLoop();  // the box's loop may be waiting for Qt's events
  });
  ShowTakingKeyboard(&box);
  RunModalLoop(NULLHANDLE, [&done] { return done; });
  return MBID_OK;
}

void Beep() {
  QApplication::beep();
}

}  // namespace platform

USHORT WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption,
                     USHORT idWindow, USHORT flStyle) {
  return platform::host().MessageBox({hwndParent, hwndOwner, pszText ? pszText : "",
                                      pszCaption ? pszCaption : "", idWindow, flStyle});
}

BOOL WinAlarm(HWND, USHORT rgfType) {
  platform::host().Alarm(rgfType);
  return TRUE;
}
