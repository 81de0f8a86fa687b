// The yardstick of the Change File Date dialog's opening: the same walk in
// plain Qt. Ctrl+D in a bare main window opens a dialog titled "Choose File
// to Datestamp" with a drive, a directory and a file list (the working
// directory's files, in QDir's order); Return on a file closes it and opens
// a dialog titled "Change File Date" with Dayloom's controls: nine labels,
// the five lists of years, months, days, hours and minutes filled and
// selected, a check box and three buttons.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

namespace {

QListWidget* List(QWidget* parent, const QStringList& items) {
  auto* list = new QListWidget(parent);
  list->addItems(items);
  return list;
}

QStringList Numbers(int from, int to) {
  QStringList numbers;
  for (int i = from; i <= to; ++i) numbers << QString::number(i);
  return numbers;
}

// Returns the file chosen, or an empty text.
QString ChooseFile(QWidget* owner) {
  QDialog dialog(owner);
  dialog.setWindowTitle(QStringLiteral("Choose File to Datestamp"));
  auto* grid = new QGridLayout(&dialog);
  const QDir here = QDir::current();
  grid->addWidget(new QLabel(QStringLiteral("Drives")), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Directories")), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Files")), 0, 2);
  grid->addWidget(List(&dialog, {QStringLiteral("/")}), 1, 0);
  grid->addWidget(List(&dialog, QStringList{QStringLiteral("..")} +
                                    here.entryList(QDir::Dirs | QDir::NoDotAndDotDot)),
                  1, 1);
  QListWidget* files = List(&dialog, here.entryList(QDir::Files));
  grid->addWidget(files, 1, 2);
  grid->addWidget(new QCheckBox(QStringLiteral("Include Hidden Files")), 2, 0, 1, 3);
  auto* name = new QLineEdit;
  grid->addWidget(name, 3, 0, 1, 3);
  grid->addWidget(new QPushButton(QStringLiteral("&OK")), 4, 0);
  grid->addWidget(new QPushButton(QStringLiteral("&CANCEL")), 4, 2);
  QObject::connect(files, &QListWidget::currentTextChanged, name, &QLineEdit::setText);
  QObject::connect(files, &QListWidget::activated, &dialog, &QDialog::accept);
  dialog.resize(570, 270);
  return dialog.exec() == QDialog::Accepted ? here.absoluteFilePath(name->text()) : QString();
}

void ChangeDate(QWidget* owner, const QString& path) {
  QDialog dialog(owner);
  dialog.setWindowTitle(QStringLiteral("Change File Date"));
  auto* grid = new QGridLayout(&dialog);
  const QFileInfo file(path);
  const QString format = QStringLiteral("MM-dd-yy   HH:mm:ss");
  grid->addWidget(new QLabel(QStringLiteral("File:  ") + path), 0, 0, 1, 5);
  grid->addWidget(new QLabel(QStringLiteral("Creation")), 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("Last Written")), 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Last Accessed")), 1, 4);
  grid->addWidget(new QLabel(file.birthTime().toString(format)), 2, 0);
  grid->addWidget(new QLabel(file.lastModified().toString(format)), 2, 2);
  grid->addWidget(new QLabel(file.lastRead().toString(format)), 2, 4);
  grid->addWidget(new QLabel(QStringLiteral("Size: %1").arg(file.size())), 3, 0, 1, 5);
  grid->addWidget(new QLabel(QStringLiteral("Attribute: 0")), 4, 0, 1, 5);
  QStringList months = {QStringLiteral("-None-")};
  for (int m = 1; m <= 12; ++m) months << QLocale::c().monthName(m);
  const QStringList lists[] = {Numbers(1980, 2000), months,
                               QStringList{QStringLiteral("--")} + Numbers(1, 31), Numbers(0, 24),
                               Numbers(0, 60)};
  const char* headings[] = {"Year", "Month", "Day", "Hour", "Minute"};
  for (int i = 0; i < 5; ++i) {
    grid->addWidget(new QLabel(QString::fromLatin1(headings[i])), 5, i);
    QListWidget* list = List(&dialog, lists[i]);
    list->setCurrentRow(1);
    grid->addWidget(list, 6, i);
  }
  grid->addWidget(new QCheckBox(QStringLiteral("Datestamp file with Current Date - ")), 7, 0, 1, 3);
  grid->addWidget(new QPushButton(QStringLiteral("&OK")), 8, 0);
  grid->addWidget(new QPushButton(QStringLiteral("&CANCEL")), 8, 2);
  grid->addWidget(new QPushButton(QStringLiteral("&HELP")), 8, 4);
  dialog.resize(570, 300);
  dialog.exec();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Bare"));
  window.menuBar()->addMenu(QStringLiteral("&Actions"))->addAction(QStringLiteral("E&xit"));
  QShortcut datestamp(QKeySequence(QStringLiteral("Ctrl+D")), &window);
  QObject::connect(&datestamp, &QShortcut::activated, &window, [&window] {
    if (const QString path = ChooseFile(&window); !path.isEmpty()) ChangeDate(&window, path);
  });
  QShortcut exit(QKeySequence(Qt::Key_F3), &window);
  QObject::connect(&exit, &QShortcut::activated, &app, &QApplication::quit);
  window.resize(200, 257);
  window.show();
  return app.exec();
}
