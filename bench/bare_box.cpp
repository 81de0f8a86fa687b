// The least a Qt program does from OK in a dialog to a box confirming it: a
// dialog titled "Change File Date" whose OK (its default button, with the
// keyboard) hides it and shows a QMessageBox titled with the file named on
// the command line, with the confirmation's text and a plain OK button (no
// icon: none is read). The box's OK ends the program.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Change File Date"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  layout->addWidget(ok);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, [&] {
    dialog.hide();
    QMessageBox box(QMessageBox::NoIcon, file,
                    QStringLiteral("Date and time changed to\n     12-21-90  14:05:00"),
                    QMessageBox::NoButton);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
    app.quit();
  });
  dialog.resize(420, 245);
  dialog.show();
  return app.exec();
}
