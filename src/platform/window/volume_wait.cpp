// Waiting for a volume that does not answer: the loop goes on (the clock
// ticks, windows repaint) while no input reaches the program's windows, and
// once the wait is long enough to notice, a box names the volume and lets
// the user stop waiting.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "platform/window/volume_wait.h"

#include "platform/text/text.h"
#include "platform/window/queue.h"
#include "platform/window/records.h"

namespace platform {
namespace {

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// The user's input, while a call waits, goes to the box alone once it
// shows, and until then nowhere: a key typed now must not act on the
// window behind once the call returns.
class InputHeld final : public QObject {
 public:
  InputHeld() { QCoreApplication::instance()->installEventFilter(this); }
  ~InputHeld() override { QCoreApplication::instance()->removeEventFilter(this); }
  void Allow(QWidget* box) { box_ = box; }

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    return IsInput(event->type()) && !IsInBox(target);
  }

 private:
  bool IsInBox(QObject* target) const {
    if (!box_) return false;
    if (target == static_cast<QObject*>(box_->windowHandle())) return true;
    const auto* widget = qobject_cast<const QWidget*>(target);
    return widget != nullptr && (widget == box_ || box_->isAncestorOf(widget));
  }

  QPointer<QWidget> box_;
};

std::unique_ptr<QMessageBox> WaitBox(const std::string& volume, QWidget* parent) {
  const QString name = FromProgramText(volume);
  auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, name,
                                           QStringLiteral("%1 does not answer.").arg(name),
                                           QMessageBox::NoButton, parent);
  box->setInformativeText(QStringLiteral(
      "Dayloom waits for it. Stop waiting, and what it was asked fails as for a drive that is "
      "not ready; once it answers, it can be used again."));
  box->setEscapeButton(box->addButton(QStringLiteral("&Stop Waiting"), QMessageBox::RejectRole));
  box->setWindowModality(Qt::ApplicationModal);
  return box;
}

}  // namespace

bool WaitInLoop(VolumeWait& wait, int noticeMs) {
  InputHeld held;
  QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance();
  wait.WakeOnAnswer([dispatcher] { dispatcher->wakeUp(); });
  const QPointer<QWidget> hadKeyboard = QApplication::activeWindow();
  bool gaveUp = false;
  std::unique_ptr<QMessageBox> box;
  QTimer notice;
  notice.setSingleShot(true);
  QObject::connect(&notice, &QTimer::timeout, [&] {
    box = WaitBox(wait.Volume(), hadKeyboard);
    held.Allow(box.get());
    // Stop Waiting, Esc, or the window manager's close all give up.
    QObject::connect(box.get(), &QDialog::finished, [&gaveUp] {
      gaveUp = true;
      WakeLoop();
    });
    ShowTakingKeyboard(box.get());
  });
  notice.start(noticeMs);
  RunWaitingLoop([&] { return gaveUp || wait.Answered(); });
  if (box) {
    const bool boxHadKeyboard = QApplication::activeWindow() == box.get() || gaveUp;
    box->disconnect();
    box->hide();
    if (boxHadKeyboard && hadKeyboard) hadKeyboard->activateWindow();
  }
  return !gaveUp;
}

}  // namespace platform
