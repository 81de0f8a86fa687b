// Message boxes and the alarm, through the host; the real ones below.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QImageReader>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>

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

// The application's style, but that the buttons of a dialog carry no
// icon: a box's standard button is made without one, so that making it
// searches no icon theme.
class ButtonsWithoutIcons : public QProxyStyle {
 public:
  ButtonsWithoutIcons() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// One for the application's style, gone with the application.
QStyle* BoxStyle() {
  static QPointer<QStyle> style;
  static QPointer<QStyle> madeFor;
  if (!style || madeFor != QApplication::style()) {
    delete style;
    madeFor = QApplication::style();
    style = new ButtonsWithoutIcons;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

// What the style puts on an OK button when no icon theme is asked: Qt's own
// pictures of it, read as the PNG files they are (a reader left to find out
// what they are loads every image format plugin first).
QIcon OkButtonIcon() {
  QIcon icon;
  for (const int size : {16, 32, 128}) {
    QFile file(QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-ok-%1.png")
                   .arg(size));
    QImageReader reader(&file, "png");
    reader.setAutoDetectImageFormat(false);
    if (const QImage image = reader.read(); !image.isNull())
      icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

// The box's standard OK button, with the text and keys Qt gives it, and the
// icon the style shows on it where its buttons carry icons.
void AddOkButton(QMessageBox& box) {
  // Qt's own dialog buttons take the style of the button box they are in.
  if (auto* buttons = box.findChild<QDialogButtonBox*>()) buttons->setStyle(BoxStyle());
  box.setStandardButtons(QMessageBox::Ok);
  if (QApplication::style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, &box))
    box.button(QMessageBox::Ok)->setIcon(OkButtonIcon());
}

}  // namespace

USHORT ShowMessageBox(const MessageBoxRequest& request) {
  // Modal to the whole program, but run on our own loop so that timers and
  // paints go on behind it.
  QMessageBox box(IconOf(request.style), FromProgramText(request.caption),
                  FromProgramText(request.text), QMessageBox::NoButton, TopLevelOf(request.owner));
  AddOkButton(box);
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
