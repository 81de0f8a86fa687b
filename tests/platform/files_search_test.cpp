// The directory search: masks, patterns, full names, the search handle.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "files_support.h"
#include "platform/dos.h"

namespace {

// A mask and an entry's attributes are sums of the same four bits, so one set of short names
// serves both the table below and the searches.
constexpr USHORT R = FILE_READONLY, H = FILE_HIDDEN, S = FILE_SYSTEM, D = FILE_DIRECTORY;

// Every kind of entry in directory "t" of the tree, with the attributes a
// listing must find it with. A listing reads no entry's mode: read-only
// shows there only on a read-only mount ("locked.txt" and "rodir" have no
// write bit); the look-up of one name reads it.
const std::map<std::string, USHORT> kEntries = {
    {".", D},           {"..", D},          {".hdir", H | D},
    {".hidden", H},     {".hlink", H | S},   // a hidden link to nothing
    {"IMG_001.JPG", 0}, {"caf\xE9.txt", 0},  // not UTF-8
    {"dangling", S},    {"dirlink", D},     {"filelink", 0},
    {"locked.txt", 0},  {"pipe", S},        {"plain.txt", 0},
    {"rodir", D},       {"sub", D},         {"\xC3\x84rger.txt", 0},  // "Ärger.txt"
};

class SearchTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    MakeDir("t");
    MakeDir("t/.hdir");
    MakeFile("t/.hidden");
    MakeLink("t/.hlink", "nowhere");
    MakeFile("t/IMG_001.JPG");
    MakeFile("t/caf\xE9.txt");
    MakeLink("t/dangling", "nowhere");
    MakeLink("t/dirlink", "sub");
    MakeLink("t/filelink", "plain.txt");
    MakeFile("t/locked.txt", 0444);
    MakeFifo("t/pipe");
    MakeFile("t/plain.txt");
    MakeDir("t/rodir", 0555);
    MakeDir("t/sub");
    MakeFile("t/sub/inner.txt");
    MakeFile("t/\xC3\x84rger.txt");
    ASSERT_EQ(chdir(Path("t").c_str()), 0);
    UseDrives({""});
  }

  // Looks each name up with at(), which throws for a name the table lacks, so a misspelt
  // expectation fails the test instead of counting as an entry without attributes.
  static std::vector<Found> Entries(const std::vector<std::string>& names) {
    std::vector<Found> found;
    for (const std::string& name : names) found.push_back({name, kEntries.at(name)});
    return found;
  }

  // A directory is read in no particular order, so results and expectations are both sorted before
  // they are compared.
  static std::vector<Found> Sorted(std::vector<Found> found) {
    std::sort(found.begin(), found.end());
    return found;
  }
};

// An entry with some of the hidden, system and directory bits is found only
// when the mask has each of them; read-only never keeps one out.
TEST_F(SearchTest, MasksChooseTheKindsOfEntries) {
  // None of these has a hidden, system or directory bit, so they turn up under every mask.
  // locked.txt belongs here although it is read-only.
  const std::vector<std::string> plain = {"IMG_001.JPG", "caf\xE9.txt", "filelink",
                                          "locked.txt",  "plain.txt",   "\xC3\x84rger.txt"};
  // Takes the list by value, so that the plain names can be appended to it, and returns the sum
  // sorted.
  auto with = [&](std::vector<std::string> more) {
    more.insert(more.end(), plain.begin(), plain.end());
    return Sorted(Entries(more));
  };
  struct Case {
    USHORT mask;
    std::vector<Found> expected;
  };
  // An entry with two of the deciding bits needs both in the mask. For example .hlink is H | S: it
  // appears for H | S | R but not for H | D, where .hdir, being H | D, does appear.
  const Case cases[] = {
      {FILE_NORMAL, with({})},
      {FILE_READONLY | FILE_ARCHIVED, with({})},
      {S | R, with({"dangling", "pipe"})},  // the file list
      {H | S | R, with({"dangling", "pipe", ".hidden", ".hlink"})},
      {D | S | R, with({"dangling", "pipe", ".", "..", "dirlink", "rodir", "sub"})},  // directories
      {D | H | S | R, Sorted(Entries([] {
         std::vector<std::string> all;
         for (const auto& [name, attr] : kEntries) all.push_back(name);
         return all;
       }()))},
      {H | D, with({".hidden", ".hdir", ".", "..", "dirlink", "rodir", "sub"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask 0x" << std::hex << c.mask);
    // Preset to a value the check below does not accept, so the search itself must have reported
    // its end.
    USHORT end = NO_ERROR;
    EXPECT_EQ(Sorted(Search("*.*", c.mask, &end)), c.expected);
    EXPECT_EQ(end, ERROR_NO_MORE_FILES);
  }
}

TEST_F(SearchTest, PatternsMatchTheLastComponentWithoutRegardToCase) {
  struct Case {
    std::string pattern;
    std::vector<std::string> names;
  };
  // The map iterates in byte order, the same order the sort in the loop below gives, so this list
  // needs no sorting. The names written out in the table must keep that order too: "IMG_001.JPG"
  // before "caf\xE9.txt", and bytes from 0x80 up last.
  std::vector<std::string> all;
  for (const auto& [name, attr] : kEntries) all.push_back(name);
  const Case cases[] = {
      {"*.*", all},
      {"*", all},
      {"*.jpg", {"IMG_001.JPG"}},
      {"img_???.JPG", {"IMG_001.JPG"}},
      {"img_??.jpg", {}},
      {"*.txt", {"caf\xE9.txt", "locked.txt", "plain.txt", "\xC3\x84rger.txt"}},
      {"?lain.*", {"plain.txt"}},
      {"P*", {"pipe", "plain.txt"}},
      {"*d*", {".hdir", ".hidden", "dangling", "dirlink", "locked.txt", "rodir"}},
      {"*i*n*", {".hidden", ".hlink", "dangling", "dirlink", "filelink", "plain.txt"}},
      {"caf?.txt", {"caf\xE9.txt"}},        // a stray byte is one character
      {"?rger.txt", {"\xC3\x84rger.txt"}},  // and so is a letter of two bytes
      {"\xC3\xA4*", {"\xC3\x84rger.txt"}},  // "ä*"
      {"../t/sub/*.TXT", {"inner.txt"}},    // a directory part
      {Path("t/sub/inn*"), {"inner.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // The mask has all the deciding bits, so the pattern alone chooses what is found.
    std::vector<Found> found = Search(c.pattern, D | H | S | R);
    std::vector<std::string> names;
    for (const Found& f : found) names.push_back(f.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.names);
  }
}

// A name may hold "*" and "?" itself: there they are characters like any
// other, and a star of the pattern still takes them.
TEST_F(SearchTest, WildcardsInNamesAreCharacters) {
  MakeDir("t/w");
  for (const char* name : {"*ax", "a*b", "abc", "bax", "**b", "*a.txt", "?b"})
    MakeFile(std::string("t/w/") + name);
  struct Case {
    std::string pattern;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"*x", {"*ax", "bax"}},
      {"a*", {"a*b", "abc"}},
      {"*b", {"**b", "?b", "a*b"}},
      {"*.txt", {"*a.txt"}},
      {"?a*", {"*a.txt", "*ax", "bax"}},
      {"**", {"**b", "*a.txt", "*ax", "?b", "a*b", "abc", "bax"}},
      {"*?b", {"**b", "?b", "a*b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::vector<std::string> names;
    for (const Found& f : Search("w/" + c.pattern, S | R)) names.push_back(f.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.names);
  }
}

// A name without wildcards names one entry, exactly as written.
TEST_F(SearchTest, FullNamesFindTheirOneEntry) {
  struct Case {
    std::string name;
    USHORT mask;
    std::vector<Found> found;
    USHORT end;
  };
  const Case cases[] = {
      {Path("t/plain.txt"), S | R, {{"plain.txt", 0}}, ERROR_NO_MORE_FILES},
      {"locked.txt", S | R, {{"locked.txt", R}}, ERROR_NO_MORE_FILES},
      {"sub/inner.txt", S | R, {{"inner.txt", 0}}, ERROR_NO_MORE_FILES},
      {"filelink", S | R, {{"filelink", 0}}, ERROR_NO_MORE_FILES},
      {"dangling", S | R, {{"dangling", S}}, ERROR_NO_MORE_FILES},
      {"sub", S | R, {}, ERROR_NO_MORE_FILES},  // the file mask finds no directory
      {"sub", D | S | R, {{"sub", D}}, ERROR_NO_MORE_FILES},
      {"rodir", D | S | R, {{"rodir", D | R}}, ERROR_NO_MORE_FILES},
      {".hidden", S | R, {}, ERROR_NO_MORE_FILES},
      {".hidden", H | S | R, {{".hidden", H}}, ERROR_NO_MORE_FILES},
      {"PLAIN.TXT", S | R, {}, ERROR_NO_MORE_FILES},
      {"sub/", S | R, {}, ERROR_NO_MORE_FILES},
      {"/", D | H | S | R, {}, ERROR_NO_MORE_FILES},
      {"missing/x.txt", S | R, {}, ERROR_FILE_NOT_FOUND},
      {"missing/*.*", S | R, {}, ERROR_FILE_NOT_FOUND},
      {"plain.txt/x", S | R, {}, ERROR_PATH_NOT_FOUND},
      {"", S | R, {}, ERROR_INVALID_NAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    USHORT end = NO_ERROR;
    EXPECT_EQ(Search(c.name, c.mask, &end), c.found);
    EXPECT_EQ(end, c.end);
  }
}

// The count includes "." and ".." and the descriptor opendir itself holds. These extras are the
// same at each call, so only the difference between two counts means anything.
int OpenDescriptors() {
  DIR* fds = opendir("/proc/self/fd");
  int count = 0;
  while (readdir(fds) != nullptr) ++count;
  closedir(fds);
  return count;
}

// One directory stream for the handle: a new search ends the one before it.
TEST_F(SearchTest, EachSearchReplacesTheOneBefore) {
  FILEFINDBUF buf{};
  HDIR hdir = HDIR_SYSTEM;
  // Goes in as the number of entries wanted and comes back changed, which is why it is set to 1
  // again before the later calls.
  USHORT count = 1;
  ASSERT_EQ(DosFindFirst2("*.*", &hdir, D | H | S | R, &buf, sizeof buf, &count, FIL_STANDARD, 0),
            NO_ERROR);
  // The search begun above still has entries of "t" left. Only the contents of "sub" may come back
  // here, which shows that the old stream was dropped and not continued.
  EXPECT_EQ(Sorted(Search("sub/*.*", D)),
            (std::vector<Found>{{".", D}, {"..", D}, {"inner.txt", 0}}));

  count = 1;
  ASSERT_EQ(DosFindFirst2("*.*", &hdir, D, &buf, sizeof buf, &count, FIL_STANDARD, 0), NO_ERROR);
  const int before = OpenDescriptors();  // with one search under way
  // Each round abandons a search after its first entry. If a replaced stream stayed open, the
  // count would end 100 higher.
  for (int i = 0; i < 100; ++i) {
    count = 1;
    ASSERT_EQ(DosFindFirst2("*.*", &hdir, D, &buf, sizeof buf, &count, FIL_STANDARD, 0), NO_ERROR);
  }
  EXPECT_EQ(OpenDescriptors(), before);

  // Past the end the handle keeps saying so.
  Search("plain.*", 0);
  count = 1;
  EXPECT_EQ(DosFindNext(HDIR_SYSTEM, &buf, sizeof buf, &count), ERROR_NO_MORE_FILES);
  EXPECT_EQ(count, 0);
}

// Each request is refused for one bad argument: in turn a handle other than HDIR_SYSTEM, a count
// of zero, a buffer one byte short, another information level, and a handle with no search behind
// it.
TEST_F(SearchTest, MalformedRequestsAreRefused) {
  FILEFINDBUF buf{};
  HDIR hdir = HDIR_SYSTEM;
  HDIR other = 0xFFFF;
  USHORT one = 1, none = 0;
  EXPECT_EQ(DosFindFirst2("*.*", &other, 0, &buf, sizeof buf, &one, FIL_STANDARD, 0),
            ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosFindFirst2("*.*", &hdir, 0, &buf, sizeof buf, &none, FIL_STANDARD, 0),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosFindFirst2("*.*", &hdir, 0, &buf, sizeof buf - 1, &one, FIL_STANDARD, 0),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosFindFirst2("*.*", &hdir, 0, &buf, sizeof buf, &one, FIL_QUERYFULLNAME, 0),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosFindNext(2, &buf, sizeof buf, &one), ERROR_INVALID_HANDLE);
}

// Names are bytes from the search to the open: one that is not UTF-8 can be
// stamped like any other.
TEST_F(SearchTest, AFoundNameOpensAsItsBytes) {
  // With local time equal to UTC, the fields packed below can be compared directly with the
  // seconds that stat returns.
  TimeZoneGuard zone("UTC0");
  const std::vector<Found> found = Search("caf?.txt", 0);
  ASSERT_EQ(found.size(), 1u);
  HFILE hf = 0;
  USHORT action = 0;
  ASSERT_EQ(DosOpen2(found[0].name.c_str(), &hf, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS,
                     OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE, nullptr, 0),
            NO_ERROR);
  FILESTATUS status{};
  // The record is read first and only the last-write stamp replaced, so the other fields go back
  // as they came.
  ASSERT_EQ(DosQFileInfo(hf, FIL_STANDARD, &status, sizeof status), NO_ERROR);
  status.fdateLastWrite = MakeFDate(21, 12, 10);
  status.ftimeLastWrite = MakeFTime(0, 5, 14);
  EXPECT_EQ(DosSetFileInfo(hf, FIL_STANDARD, &status, sizeof status), NO_ERROR);
  EXPECT_EQ(DosClose(hf), NO_ERROR);
  struct stat st {};
  ASSERT_EQ(stat(Path("t/caf\xE9.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 661788300);  // 1990-12-21 14:05:00 UTC
}

}  // namespace
