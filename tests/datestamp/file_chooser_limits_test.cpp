// The chooser at the edges of what its buffers and lists hold: a path too
// long to be one is refused whole, never cut, and a directory with more
// entries than a list can address lists the first of them and keeps every
// file reachable by name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "chooser_fixture.h"
#include "datestamp/file_chooser.h"
#include "resources/ids.h"
#include "state/app_state.h"

namespace {

using Strings = std::vector<std::string>;
using ChooserLimitsTest = ChooserTest;

// Creates `name` in the directory `dir`, whatever the length of the two
// together, and removes it again at the end.
class FileIn {
 public:
  FileIn(const std::string& dir, std::string name) : name_(std::move(name)) {
    dirfd_ = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int fd = openat(dirfd_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0) << name_;
    if (fd >= 0) close(fd);
  }
  ~FileIn() {
    unlinkat(dirfd_, name_.c_str(), 0);
    close(dirfd_);
  }
  FileIn(const FileIn&) = delete;
  FileIn& operator=(const FileIn&) = delete;

 private:
  std::string name_;
  int dirfd_ = -1;
};

TEST_F(ChooserLimitsTest, ANameTooLongForAPathIsRefusedAndNeverCutToAnotherFile) {
  // A directory whose path is nearly as long as a path can be, and in it a
  // file whose path is longer; the name that the first CCHMAXPATH - 1
  // bytes of that path would give exists too, as a trap.
  const std::string component(200, 'd');
  std::string deep = component;
  MakeDirectory(deep);
  while (Path(deep + "/" + component).size() < CCHMAXPATH - 50) {
    deep += "/" + component;
    MakeDirectory(deep);
  }
  const std::string dir = Path(deep);
  const std::string longName(NAME_MAX, 'f');
  ASSERT_GT(dir.size() + 1 + longName.size(), CCHMAXPATH - 1u);
  const std::string cut = longName.substr(0, CCHMAXPATH - 1 - dir.size() - 1);
  const FileIn longFile(dir, longName);
  const FileIn trap(dir, cut);
  StartIn(deep);

  const HWND dlg = Open();
  EXPECT_EQ(AppState.currentPath, dir);
  EXPECT_EQ(Items(IDC_FILES), (Strings{cut, longName}));
  struct Case {
    const char* name;
    std::string typed;  // "" selects the long file
    bool enter;         // LN_ENTER, else OK
    const char* text;
  };
  const Case cases[] = {
      {"the long file, Enter", "", true, "Error 206"},
      {"the long file, OK", "", false, "Error 206 retrieving path information"},
      {"a long relative name, Enter", longName, true, "Error 206"},
      {"a long relative name, OK", longName, false, "Error 206 retrieving path information"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.typed.empty()) {
      Select(IDC_FILES, longName);
      EXPECT_EQ(FileName(), dir + "/" + longName);  // shown whole
    } else {
      Type(c.typed);
    }
    const ChooserView before = View();
    if (c.enter)
      EnterWithoutSelection(IDC_FILES);
    else
      Press(DID_OK);
    const auto boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].caption, "Unrecognized path");
    EXPECT_EQ(boxes[0].owner, dlg);
    EXPECT_EQ(View(), before);
    EXPECT_STREQ(AppState.chosenPath, "");
    EXPECT_EQ(Result(), kStillOpen);
  }
}

constexpr std::size_t kListCapacity = std::numeric_limits<SHORT>::max();

// The note a list shows after its last item, or "" when it has none.
std::string EndNote(QWidget* list) {
  platform_testing::Pump();
  auto* view = qobject_cast<QAbstractItemView*>(list);
  if (!view) return "<no list>";
  const int rows = view->model()->rowCount();
  const QModelIndex last = view->model()->index(rows - 1, 0);
  if (rows == 0 || (last.flags() & Qt::ItemIsEnabled)) return "";
  return last.data().toString().toStdString();
}

// Past what a list holds, the alphabetically first files are listed, in
// order, whatever order the directory gives them in; the list says how
// many more there are and how to reach them, and a typed name or a pattern
// reaches each of them.
TEST_F(ChooserLimitsTest, PastWhatAListHoldsTheFirstFilesAreListedAndTheRestReachedByName) {
  constexpr std::size_t kFiles = kListCapacity + 40;
  std::vector<std::string> names;  // in the list's order: ASCII, one case
  for (std::size_t i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "file-%05zu.txt", i);
    MakeFile(name);
    names.emplace_back(name);
  }
  Open();
  EXPECT_EQ(Items(IDC_FILES), Strings(names.begin(), names.begin() + kListCapacity));
  EXPECT_EQ(EndNote(ControlWidget(IDC_FILES)),
            "40 more files after these: type a name or a pattern in File Name");
  EXPECT_EQ(EndNote(ControlWidget(IDC_DIRECTORIES)), "");

  const std::string unlisted = names.back();
  Type(unlisted);
  Press(DID_OK);
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_EQ(Result(), kFileChosen);
  EXPECT_EQ(AppState.chosenPath, Path(unlisted));

  // A pattern lists it among a few, and the list has no note then.
  Open();
  const std::string stem = unlisted.substr(0, unlisted.size() - 5);  // all but "N.txt"
  Type(stem + "?.txt");
  Press(DID_OK);
  Strings expected;
  for (const std::string& name : names)
    if (name.starts_with(stem)) expected.push_back(name);
  EXPECT_EQ(Items(IDC_FILES), expected);
  EXPECT_NE(std::find(expected.begin(), expected.end(), unlisted), expected.end());
  EXPECT_EQ(EndNote(ControlWidget(IDC_FILES)), "");
}

// The same for directories below a drive's root: "/" and ".." head the
// list, the first directories follow, and the files of the others are
// reached by their paths.
TEST_F(ChooserLimitsTest, PastWhatAListHoldsTheFirstDirectoriesAreListedUnderTheRootEntry) {
  constexpr std::size_t kDirectories = kListCapacity + 3;
  MakeDirectory("many");
  Strings names;
  for (std::size_t i = 0; i < kDirectories; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "dir-%05zu", i);
    MakeDirectory(std::string("many/") + name);
    names.emplace_back(name);
  }
  MakeFile("many/" + names.back() + "/inner.txt");
  StartIn("many");
  Open();
  Strings expected = {"/", ".."};
  expected.insert(expected.end(), names.begin(), names.begin() + kListCapacity - 2);
  EXPECT_EQ(Items(IDC_DIRECTORIES), expected);
  EXPECT_EQ(EndNote(ControlWidget(IDC_DIRECTORIES)),
            "5 more directories after these: type a path in File Name");

  Type(names.back() + "/inner.txt");
  Press(DID_OK);
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_EQ(Result(), kFileChosen);
  EXPECT_EQ(AppState.chosenPath, Path("many/" + names.back() + "/inner.txt"));
}

}  // namespace
