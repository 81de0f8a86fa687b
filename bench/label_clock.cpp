// The yardstick for the clock's tick: the plain way to show a clock in Qt, a
// label whose text a timer sets every 1.9 s, in a window of Dayloom's size
// titled "Label clock". It stays open until closed (F3 or the window
// manager).
#include <QApplication>
#include <QDateTime>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Label clock"));
  auto* layout = new QVBoxLayout(&window);
  auto* label = new QLabel(&window);
  layout->addWidget(label);
  layout->addStretch();
  const auto tick = [label] {
    label->setText(
        QDateTime::currentDateTime().toString(QStringLiteral("ddd MM-dd-yyyy  hh:mm:ss ap")));
  };
  tick();
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, tick);
  timer.start(1900);
  QShortcut exit(QKeySequence(Qt::Key_F3), &window);
  QObject::connect(&exit, &QShortcut::activated, &app, &QApplication::quit);
  window.resize(200, 257);
  window.show();
  return app.exec();
}
