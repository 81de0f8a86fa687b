// The least a Qt program with a menu bar does before its first frame: a
// main window titled "Bare", of Dayloom's default size, with a menu bar of
// Dayloom's two menus. It stays open until closed (F3 or the window
// manager), so that it is timed the same way as Dayloom.
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Bare"));
  window.menuBar()->addMenu(QStringLiteral("&Actions"))->addAction(QStringLiteral("E&xit"));
  window.menuBar()
      ->addMenu(QStringLiteral("&Date Actions"))
      ->addAction(QStringLiteral("&Next Month"));
  QShortcut exit(QKeySequence(Qt::Key_F3), &window);
  QObject::connect(&exit, &QShortcut::activated, &app, &QApplication::quit);
  window.resize(200, 257);
  window.show();
  return app.exec();
}
