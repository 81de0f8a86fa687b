/*
 * Drives a file chooser dialog that is loaded but not run, against a temporary tree on the real
 * file system. Setup resets the settings and application state, then makes the tree's root both
 * the working directory and the only drive. Tests build entries, send the dialog procedure the
 * messages that controls would send, and read lists, field and check box back through queries.
 * Because the state is global, a snapshot combines what the controls show with what the procedure
 * stored there.
 */
#include "chooser_fixture.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>

#include "datestamp/file_chooser.h"
#include "resources/ids.h"
#include "state/app_state.h"
#include "state/settings.h"

// Found by GoogleTest through argument-dependent lookup when a comparison of views fails. The
// quotes make empty names and stray spaces visible.
void PrintTo(const ChooserView& view, std::ostream* os) {
  auto list = [os](const char* name, const std::vector<std::string>& items) {
    *os << name << " [";
    for (const std::string& item : items) *os << " \"" << item << "\"";
    *os << " ] ";
  };
  list("drives", view.drives);
  list("directories", view.directories);
  list("files", view.files);
  *os << "field \"" << view.fileName << "\" currentPath \"" << view.currentPath << "\" pattern \""
      << view.filePattern << "\" listHidden " << view.listHidden;
}

ChooserTest::ChooserTest() : ProgramDialogTest(FILEDLGPROC, DLG_CHOOSE_FILE) {}

void ChooserTest::SetUp() {
  ProgramDialogTest::SetUp();
  calendarSettings = CalendarSettings{};
  AppState = ApplicationState{};
  ASSERT_TRUE(tree_.isValid());
  StartIn("");
}

// FTW_DEPTH visits a directory's contents before the directory itself, since remove() fails on one
// that is not empty. FTW_PHYS keeps the walk from following symbolic links, so a link goes and its
// target stays.
void ChooserTest::TearDown() {
  ProgramDialogTest::TearDown();
  // By bytes: names that are not UTF-8 would defeat the temporary
  // directory's own removal.
  nftw(
      Path("").c_str(),
      [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 16,
      FTW_DEPTH | FTW_PHYS);
}

std::string ChooserTest::Path(const std::string& relative) const {
  const std::string root = QFile::encodeName(tree_.path()).toStdString();
  return relative.empty() ? root : root + "/" + relative;
}

void ChooserTest::MakeFile(const std::string& relative) const {
  // O_EXCL turns a name that already exists into a test failure instead of quietly reusing the
  // file.
  const int fd = open(Path(relative).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << relative;
  close(fd);
}

void ChooserTest::MakeDirectory(const std::string& relative) const {
  ASSERT_EQ(mkdir(Path(relative).c_str(), 0755), 0) << relative;
}

void ChooserTest::MakeSmallTree() const {
  // Parents come before children, as mkdir creates one level only: "sub" must exist before
  // "sub/deeper" and "sub/inner.txt".
  for (const char* dir : {"sub", "sub/deeper", "zeta", ".cache"}) MakeDirectory(dir);
  for (const char* file :
       {"alpha.txt", "Beta.TXT", "notes.md", ".secret", "sub/inner.txt", "sub/.inner"})
    MakeFile(file);
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0644), 0);
}

void ChooserTest::StartIn(const std::string& relative, std::vector<std::string> roots) {
  ASSERT_EQ(chdir(Path(relative).c_str()), 0) << relative;
  // An empty list means the default, so a chooser with no drives at all cannot be arranged through
  // this call.
  if (roots.empty()) roots.push_back(Path(""));
  platform_testing::SetDriveRoots(std::move(roots));
}

USHORT ChooserTest::Result() {
  // A dismissed dialog returns its result at once; one still open runs,
  // and is ended with kStillOpen as soon as it does.
  platform_testing::SetDialogDriver([](HWND hwnd) { WinDismissDlg(hwnd, kStillOpen); });
  const USHORT result = WinProcessDlg(dialog_);
  // Cleared so that a dialog run later is not ended by this driver.
  platform_testing::SetDialogDriver(nullptr);
  return result;
}

std::vector<std::string> ChooserTest::Items(USHORT idList) const {
  const LONG count =
      LONGFROMMR(WinSendDlgItemMsg(dialog_, idList, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
  std::vector<std::string> items;
  items.reserve(static_cast<std::size_t>(count));
  for (LONG i = 0; i < count; ++i) {
    // Zeroed on each pass, so an item's text cannot keep the tail of the one before it.
    char text[CCHMAXPATH] = {};
    WinSendDlgItemMsg(dialog_, idList, LM_QUERYITEMTEXT,
                      MPFROM2SHORT(static_cast<SHORT>(i), static_cast<SHORT>(sizeof text)),
                      MPFROMP(text));
    items.emplace_back(text);
  }
  return items;
}

SHORT ChooserTest::Selection(USHORT idList) const {
  return SHORT1FROMMR(
      WinSendDlgItemMsg(dialog_, idList, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID));
}

std::string ChooserTest::FileName() const {
  // Room for more than a path: the field may hold a joined name that is
  // longer.
  std::vector<char> text(4 * CCHMAXPATH);
  // The buffer length travels as a SHORT, so it must stay below 32768. The vector starts as zeros,
  // which leaves an empty field as an empty string.
  WinQueryDlgItemText(dialog_, IDC_FILE_NAME, static_cast<SHORT>(text.size()), text.data());
  return text.data();
}

bool ChooserTest::HiddenChecked() const {
  return SHORT1FROMMR(
             WinSendDlgItemMsg(dialog_, IDC_INCLUDE_HIDDEN, BM_QUERYCHECK, MPVOID, MPVOID)) != 0;
}

ChooserView ChooserTest::View() const {
  // Initialised by position, so the order must match the fields of ChooserView; two strings
  // swapped here would still compile.
  return {Items(IDC_DRIVES),    Items(IDC_DIRECTORIES), Items(IDC_FILES),   FileName(),
          AppState.currentPath, AppState.filePattern,   AppState.listHidden};
}

QWidget* ChooserTest::ControlWidget(USHORT id) const {
  const HWND control = WinWindowFromID(dialog_, id);
  for (QWidget* widget : QApplication::allWidgets()) {
    const QVariant tag = widget->property("hwnd");
    // The null check keeps a control id that the dialog lacks from matching a widget tagged with
    // 0.
    if (control != NULLHANDLE && tag.isValid() && tag.value<quint32>() == control) return widget;
  }
  ADD_FAILURE() << "no widget for control " << id;
  return nullptr;
}

void ChooserTest::Type(const std::string& text) const {
  WinSetDlgItemText(dialog_, IDC_FILE_NAME, text.c_str());
}

void ChooserTest::Select(USHORT idList, const std::string& item) const {
  const auto items = Items(idList);
  const auto found = std::find(items.begin(), items.end(), item);
  ASSERT_NE(found, items.end()) << "no \"" << item << "\" in list " << idList;
  // The list takes a zero-based position, not a text. With duplicates the first match is selected.
  WinSendDlgItemMsg(dialog_, idList, LM_SELECTITEM, MPFROMSHORT(found - items.begin()),
                    MPFROMSHORT(TRUE));
}

void ChooserTest::Enter(USHORT idList, const std::string& item) const {
  Select(idList, item);
  EnterWithoutSelection(idList);
}

void ChooserTest::EnterWithoutSelection(USHORT idList) const {
  WinSendMsg(dialog_, WM_CONTROL, MPFROM2SHORT(static_cast<SHORT>(idList), LN_ENTER),
             MPFROMHWND(WinWindowFromID(dialog_, idList)));
}

void ChooserTest::ClickHidden() const {
  // The new state is set before the click is reported, so a procedure that queries the box on
  // BN_CLICKED sees the toggled value: an unchecked box is sent 1, then the notification.
  WinSendDlgItemMsg(dialog_, IDC_INCLUDE_HIDDEN, BM_SETCHECK, MPFROMSHORT(HiddenChecked() ? 0 : 1),
                    MPVOID);
  WinSendMsg(dialog_, WM_CONTROL, MPFROM2SHORT(static_cast<SHORT>(IDC_INCLUDE_HIDDEN), BN_CLICKED),
             MPFROMHWND(WinWindowFromID(dialog_, IDC_INCLUDE_HIDDEN)));
}

void ChooserTest::Press(USHORT idButton) const {
  // Goes straight to the dialog procedure, past the button widget, and is handled by the time the
  // call returns.
  WinSendMsg(dialog_, WM_COMMAND, MPFROMUSHORT(idButton), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

std::vector<platform_testing::MessageBoxRecord> ChooserTest::TakeBoxes() const {
  auto boxes = std::move(platform_testing::MessageBoxes());
  // A moved-from vector has unspecified contents, so only this clear guarantees that the next call
  // starts from none.
  platform_testing::MessageBoxes().clear();
  return boxes;
}
