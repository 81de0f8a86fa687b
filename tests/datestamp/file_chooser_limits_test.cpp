// The chooser at the edges of what its buffers and lists hold: a path too
// long to be one is refused whole, never cut, and a directory with more
// files than a list can address keeps every file reachable by name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <set>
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

TEST_F(ChooserLimitsTest, AFullFileListStopsFillingAndEveryFileStaysReachableByName) {
  constexpr std::size_t kListCapacity = std::numeric_limits<SHORT>::max();
  constexpr std::size_t kFiles = kListCapacity + 40;
  std::set<std::string> names;
  for (std::size_t i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "file-%05zu.txt", i);
    MakeFile(name);
    names.insert(name);
  }
  platform_testing::RecordMessages(true);
  Open();
  platform_testing::RecordMessages(false);
  const HWND files = WinWindowFromID(dlg_, IDC_FILES);
  const auto inserts = std::count_if(
      platform_testing::RecordedMessages().begin(), platform_testing::RecordedMessages().end(),
      [&](const auto& m) { return m.hwnd == files && m.msg == LM_INSERTITEM; });
  platform_testing::RecordedMessages().clear();

  // Once an insertion finds the list full, the fill stops: the list holds
  // as many as it can address, and no further insertion is tried.
  const Strings listed = Items(IDC_FILES);
  const bool full = listed.size() < kFiles;
  if (full) {
    EXPECT_EQ(listed.size(), kListCapacity);
  }
  EXPECT_EQ(static_cast<std::size_t>(inserts), listed.size() + (full ? 1 : 0));

  // Every file is reached by its name, the listed and the others alike.
  std::set<std::string> unlistedNames = names;
  for (const std::string& name : listed) unlistedNames.erase(name);
  const std::string unlisted = unlistedNames.empty() ? listed.back() : *unlistedNames.rbegin();
  Type(unlisted);
  Press(DID_OK);
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_EQ(Result(), kFileChosen);
  EXPECT_EQ(AppState.chosenPath, Path(unlisted));

  // And by a pattern that lists it among a few.
  Open();
  const std::string stem = unlisted.substr(0, unlisted.size() - 5);  // all but "N.txt"
  Type(stem + "?.txt");
  Press(DID_OK);
  Strings expected;
  for (const std::string& name : names)
    if (name.starts_with(stem)) expected.push_back(name);
  EXPECT_EQ(Items(IDC_FILES), expected);
  EXPECT_NE(std::find(expected.begin(), expected.end(), unlisted), expected.end());
}

}  // namespace
