/*
 * Exercises the profile calls against a real text file in a temporary directory, checking both
 * what a query gives back and the exact bytes left on disk. The fixture points the store at a path
 * that does not exist yet, and its helpers wrap the write and query calls so that a test can see
 * the count and the bytes copied. Many tests put a store's text in place by hand, query or write
 * through the calls, then read the file and list its directory for backups or leftovers. A
 * replacement fsync, which records only while directorySyncs is set, shows the order of renaming
 * and syncing.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/prf.h"
#include "support/datetime.h"
#include "support/file_size_limit.h"
#include "support/guards.h"
#include "support/platform_testing.h"

namespace {

namespace fs = std::filesystem;

// Each directory synced while a test watches, with what the store held at
// that moment.
struct DirectorySync {
  // The path as the descriptor's link in /proc gives it, with no trailing slash.
  std::string dir;
  std::string store;
  bool operator==(const DirectorySync&) const = default;
};
// Null means nothing is recorded. A test points it at a local vector and must set it back to null
// before that vector goes away, since any later directory sync would write through it.
std::vector<DirectorySync>* directorySyncs = nullptr;
std::string watchedStore;

}  // namespace

// Every fsync of the process passes here on its way to the C library's.
extern "C" int fsync(int fd) {
  // RTLD_NEXT finds the definition that comes after this one in the search order; calling fsync by
  // name here would call this function again without end.
  static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  struct stat st {};
  // readlink writes no terminating NUL. Zeroing the array and offering one byte less than its size
  // keeps the last byte zero, so the path is always a terminated string.
  char dir[PATH_MAX] = {};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  // The null check comes first, so syncs outside a watching test cost nothing more. Syncs of
  // regular files are passed over: only directories are recorded.
  if (directorySyncs != nullptr && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) &&
      readlink(link.c_str(), dir, sizeof dir - 1) > 0) {
    // Read before the real sync runs, so the record shows whether the new text already stood under
    // the store's name when the sync was asked for.
    std::ifstream in(watchedStore, std::ios::binary);
    directorySyncs->push_back(
        {dir, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
  }
  return real(fd);
}

namespace {

// A file that cannot be opened reads as an empty string, so a match with non-empty text also shows
// that the file exists. Binary mode keeps CR and LF as they are.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  // The unnamed stream closes at the end of the statement, so the text is in the file before the
  // caller's next step.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The names in a directory, sorted.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  // Directory iteration has no set order; sorting lets tests compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// Fills query buffers beforehand. No value stored by these tests contains this byte, so one that
// still holds it was not written.
constexpr BYTE kUntouched = 0xAA;
constexpr std::size_t kCap = 1024 * 1024;  // the largest store read or written

// Every test gets a directory of its own. The store's subdirectory is not made here, so a test
// starts with no store and the first write has to create both.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    dir_ = QFile::encodeName(temp_.path()).toStdString();
    path_ = dir_ + "/Dayloom/profile";
    platform_testing::SetProfilePath(path_);
  }
  // Returns to the default store path, so no later test uses a path inside a directory that is
  // gone.
  void TearDown() override { platform_testing::Reset(); }

  // Give it at least one byte: an empty vector's data() may be null, and null data asks for the
  // key to be removed. Tests of removal therefore make the call directly.
  static BOOL Write(const char* app, const char* key, const std::vector<BYTE>& value) {
    return PrfWriteProfileData(HINI_PROFILE, app, key, value.data(),
                               static_cast<ULONG>(value.size()));
  }

  // Queries into a buffer of `room` bytes, all kUntouched to begin with.
  struct Answer {
    BOOL found;
    // Goes in as the room in the buffer and comes back as the number of bytes copied.
    ULONG count;
    std::vector<BYTE> buffer;
  };
  static Answer Query(const char* app, const char* key, ULONG room = 64) {
    Answer answer{FALSE, room, std::vector<BYTE>(room, kUntouched)};
    answer.found = PrfQueryProfileData(HINI_PROFILE, app, key, answer.buffer.data(), &answer.count);
    return answer;
  }

  // A missing entry must set the count to 0, not leave the room that was passed in, and must not
  // touch the buffer. The ASSERT stops at the first changed byte rather than reporting up to 64 of
  // them.
  static void ExpectMissing(const Answer& answer) {
    EXPECT_EQ(answer.found, FALSE);
    EXPECT_EQ(answer.count, 0u);
    for (BYTE b : answer.buffer) ASSERT_EQ(b, kUntouched) << "a missing entry copied bytes";
  }

  QTemporaryDir temp_;
  std::string dir_;
  std::string path_;
};

// 22 bytes, with zeros and 0xFF among them, so a value treated as a C string would come back cut
// short.
const std::vector<BYTE> kRecord{0x20, 0x1F, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x01, 0xC8, 0x00, 0x11,
                                0x00, 0x08, 0x00, 0x30, 0x30, 0x00, 0x30, 0x30, 0x00, 0x00, 0x00};

TEST_F(ProfileTest, WrittenValueReadsBackAndTheFileIsReadableText) {
  EXPECT_EQ(platform_testing::ProfilePath(), path_);
  ASSERT_EQ(Write("Dayloom", "Profile type 1", kRecord), TRUE);

  const Answer answer = Query("Dayloom", "Profile type 1", 22);
  EXPECT_EQ(answer.found, TRUE);
  EXPECT_EQ(answer.count, 22u);
  EXPECT_EQ(answer.buffer, kRecord);
  EXPECT_EQ(ReadFile(path_),
            "[Dayloom]\n"
            "Profile type 1 = 20 1F FF FF 00 00 01 01 C8 00 11 00 08 00 30 30 00 30 30 00 00 00\n");
}

// Reset drops the path that SetUp chose. It comes after XDG_CONFIG_HOME is set, so the default
// path is worked out from the test's own directory and not from the user's.
TEST_F(ProfileTest, DefaultStoreLivesInTheUserConfigDirectory) {
  const std::string config = dir_ + "/config";
  EnvGuard xdg("XDG_CONFIG_HOME", config);
  platform_testing::Reset();
  EXPECT_EQ(platform_testing::ProfilePath(), config + "/Dayloom/profile");
  ASSERT_EQ(Write("Dayloom", "Profile type 1", kRecord), TRUE);
  EXPECT_TRUE(fs::is_regular_file(config + "/Dayloom/profile"));
  EXPECT_EQ(Query("Dayloom", "Profile type 1", 22).buffer, kRecord);
}

TEST_F(ProfileTest, MissingStoreAndMissingEntriesCopyNothing) {
  ExpectMissing(Query("Dayloom", "Profile type 1"));
  ASSERT_EQ(Write("Dayloom", "Profile type 1", kRecord), TRUE);
  ExpectMissing(Query("Dayloom", "Profile type 2"));
  ExpectMissing(Query("Other", "Profile type 1"));
  ExpectMissing(Query("dayloom", "Profile type 1"));  // names are exact
  // The entry exists by now, so its absence cannot be the reason for this FALSE; the handle is 1
  // where the other calls pass HINI_PROFILE.
  EXPECT_EQ(PrfQueryProfileData(1, "Dayloom", "Profile type 1", nullptr, nullptr), FALSE);
}

// The count comes back as the smaller of the room and the value's size: for the 22-byte record,
// room 4 gives 4, room 30 gives 22 and leaves the last 8 bytes alone, and room 0 gives 0.
TEST_F(ProfileTest, QueryCopiesNoMoreThanAskedNorPastTheValue) {
  ASSERT_EQ(Write("Dayloom", "Profile type 1", kRecord), TRUE);

  const Answer shortBuffer = Query("Dayloom", "Profile type 1", 4);
  EXPECT_EQ(shortBuffer.found, TRUE);
  EXPECT_EQ(shortBuffer.count, 4u);
  EXPECT_EQ(shortBuffer.buffer, std::vector<BYTE>(kRecord.begin(), kRecord.begin() + 4));

  const Answer longBuffer = Query("Dayloom", "Profile type 1", 30);
  EXPECT_EQ(longBuffer.count, 22u);
  EXPECT_EQ(std::vector<BYTE>(longBuffer.buffer.begin(), longBuffer.buffer.begin() + 22), kRecord);
  EXPECT_EQ(std::vector<BYTE>(longBuffer.buffer.begin() + 22, longBuffer.buffer.end()),
            std::vector<BYTE>(8, kUntouched));

  // With no room the entry is still found: the return value tells that it exists, the count only
  // what was copied.
  const Answer none = Query("Dayloom", "Profile type 1", 0);
  EXPECT_EQ(none.found, TRUE);
  EXPECT_EQ(none.count, 0u);
}

TEST_F(ProfileTest, WriteKeepsEveryOtherEntry) {
  ASSERT_EQ(Write("Dayloom", "Profile type 1", kRecord), TRUE);
  ASSERT_EQ(Write("Dayloom", "Other key", {1, 2, 3}), TRUE);
  ASSERT_EQ(Write("Another app", "Profile type 1", {4, 5}), TRUE);
  ASSERT_EQ(Write("Dayloom", "Profile type 1", {9}), TRUE);  // shorter than before

  EXPECT_EQ(Query("Dayloom", "Profile type 1", 1).buffer, std::vector<BYTE>{9});
  // Asked with room for 64, the count of 1 shows that nothing of the old 22 bytes remains behind
  // the new one.
  EXPECT_EQ(Query("Dayloom", "Profile type 1").count, 1u);
  EXPECT_EQ(Query("Dayloom", "Other key", 3).buffer, (std::vector<BYTE>{1, 2, 3}));
  EXPECT_EQ(Query("Another app", "Profile type 1", 2).buffer, (std::vector<BYTE>{4, 5}));
  // Sections and keys stay where they were first written.
  EXPECT_EQ(ReadFile(path_),
            "[Dayloom]\n"
            "Profile type 1 = 09\n"
            "Other key = 01 02 03\n"
            "\n"
            "[Another app]\n"
            "Profile type 1 = 04 05\n");
}

// The two removals differ in reach: null data with a key takes out that key and leaves its
// neighbour b, while a null key takes out the whole section and leaves the same key name in
// another section.
TEST_F(ProfileTest, NullDataRemovesAKeyAndNullKeyAnApplication) {
  ASSERT_EQ(Write("Dayloom", "a", {1}), TRUE);
  ASSERT_EQ(Write("Dayloom", "b", {2}), TRUE);
  ASSERT_EQ(Write("Other", "a", {3}), TRUE);

  ASSERT_EQ(PrfWriteProfileData(HINI_PROFILE, "Dayloom", "a", nullptr, 0), TRUE);
  ExpectMissing(Query("Dayloom", "a"));
  EXPECT_EQ(Query("Dayloom", "b").found, TRUE);

  ASSERT_EQ(PrfWriteProfileData(HINI_PROFILE, "Dayloom", nullptr, nullptr, 0), TRUE);
  ExpectMissing(Query("Dayloom", "b"));
  EXPECT_EQ(Query("Other", "a").found, TRUE);
}

TEST_F(ProfileTest, NamesAreKeptByteForByte) {
  // The name holds brackets itself, so its header line ends in "]]" and only the last bracket
  // closes it.
  const char* app = "\xC3\xBCn\xC3\xAF [x]";
  // Bytes that are not UTF-8, with a blank at either end. In the file the trailing blank stands
  // next to the one before "=", and only one of the two belongs to the separator.
  const char* key = " \xE9t\xE9 key ";
  ASSERT_EQ(Write(app, key, {7}), TRUE);
  ASSERT_EQ(Write(app, " \xE9t\xE9 key", {8}), TRUE);  // no trailing blank: another key
  EXPECT_EQ(Query(app, key, 1).buffer, std::vector<BYTE>{7});
  EXPECT_EQ(Query(app, " \xE9t\xE9 key", 1).buffer, std::vector<BYTE>{8});
  ExpectMissing(Query(app, "\xE9t\xE9 key"));
}

// Each of these names would read back as something else: a line end splits the line, "=" ends the
// key early, and a leading "[" makes the entry look like a section header. Empty names and a null
// application are refused as well. No case may create the file, so the check that it is absent
// holds from case to case.
TEST_F(ProfileTest, NamesThatWouldBreakTheStoreAreRefused) {
  struct Case {
    const char* app;
    const char* key;
  };
  for (const Case& c :
       {Case{"", "key"}, Case{"a\nb", "key"}, Case{"a\rb", "key"}, Case{"app", ""},
        Case{"app", "k\ney"}, Case{"app", "k=v"}, Case{"app", "[key"}, Case{nullptr, "key"}}) {
    // A std::string must not be built from a null pointer, hence the substitute for the one null
    // application.
    SCOPED_TRACE(std::string(c.app ? c.app : "(null)") + " / " + c.key);
    EXPECT_EQ(Write(c.app, c.key, {1}), FALSE);
    EXPECT_FALSE(fs::exists(path_));
  }
}

// Parsing is all or nothing: one bad line anywhere empties the whole store, even when the entry
// asked for is well formed, as in "another entry broken".
TEST_F(ProfileTest, StoresThatCannotBeParsedHoldNoEntries) {
  // Reads well on its own, so in the rows built on it the added text is the only cause of failure.
  const std::string good = "[Dayloom]\nProfile type 1 = 20 1F\n";
  struct Case {
    const char* what;
    std::string text;
  };
  // The garbage row gives its length, 17, because the text contains a NUL that would otherwise end
  // it. Its literal is split after \x7F because the E and F that follow would be taken as more hex
  // digits.
  const Case cases[] = {
      {"garbage", std::string("\x7F"
                              "ELF\x02\x01\x00\xFF garbage\n",
                              17)},
      {"bad hex digit", "[Dayloom]\nProfile type 1 = 20 1G\n"},
      {"odd digits", "[Dayloom]\nProfile type 1 = 20 1\n"},
      {"digits run together", "[Dayloom]\nProfile type 1 = 201F\n"},
      {"no blank before =", "[Dayloom]\nProfile type 1= 20 1F\n"},
      {"no =", "[Dayloom]\nProfile type 1 20 1F\n"},
      {"entry outside a section", "Profile type 1 = 20 1F\n[Dayloom]\n"},
      {"unclosed section", "[Dayloom\nProfile type 1 = 20 1F\n"},
      {"empty section name", "[]\n" + good},
      {"cut short in a byte", "[Dayloom]\nProfile type 1 = 20 1"},
      {"another entry broken", good + "Other = 2\n"},
      {"carriage return alone", "[Dayloom]\rProfile type 1 = 20 1F\r"},
      {"two carriage returns", "[Dayloom]\r\r\nProfile type 1 = 20 1F\n"},
      {"over the cap", good + std::string(kCap, '\n')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(path_, c.text);
    ExpectMissing(Query("Dayloom", "Profile type 1"));
  }
}

TEST_F(ProfileTest, ReadableVariantsOfTheStore) {
  struct Case {
    const char* what;
    std::string text;
    // No value means the entry must be missing; an empty vector means it is found with no bytes,
    // as after "Profile type 1 =".
    std::optional<std::vector<BYTE>> value;  // of Dayloom / Profile type 1
  };
  // In "exactly the cap" the section and entry lines take 10 + 23 = 33 bytes, and the newlines
  // fill the rest up to kCap, which is still read. One byte more would be over.
  const Case cases[] = {
      {"blank lines and lower-case digits",
       "\n[Other]\nx = 01\n\n[Dayloom]\nProfile type 1 = 2f 1F\n", std::vector<BYTE>{0x2F, 0x1F}},
      {"empty value", "[Dayloom]\nProfile type 1 =\n", std::vector<BYTE>{}},
      {"CR LF line ends", "[Dayloom]\r\nProfile type 1 = 20 1F\r\n\r\n",
       std::vector<BYTE>{0x20, 0x1F}},
      {"line ends mixed", "[Other]\r\nx = 01\n[Dayloom]\r\nProfile type 1 = 20\n",
       std::vector<BYTE>{0x20}},
      {"no final newline", "[Dayloom]\nProfile type 1 = 20 1F", std::vector<BYTE>{0x20, 0x1F}},
      {"no final newline after CR", "[Dayloom]\r\nProfile type 1 = 20\r", std::vector<BYTE>{0x20}},
      {"the key's later line wins", "[Dayloom]\nProfile type 1 = 01\nProfile type 1 = 02\n",
       std::vector<BYTE>{0x02}},
      {"a section met again goes on",
       "[Dayloom]\nProfile type 1 = 01\n[Other]\nProfile type 1 = 02\n[Dayloom]\nx = 03\n",
       std::vector<BYTE>{0x01}},
      {"a later section's line wins",
       "[Dayloom]\nProfile type 1 = 01\n[Other]\nProfile type 1 = 02\n"
       "[Dayloom]\nProfile type 1 = 03\n",
       std::vector<BYTE>{0x03}},
      {"the key only in another section", "[Dayloom]\nx = 01\n[Other]\nProfile type 1 = 02\n",
       std::nullopt},
      {"exactly the cap", "[Dayloom]\nProfile type 1 = 20 1F\n" + std::string(kCap - 33, '\n'),
       std::vector<BYTE>{0x20, 0x1F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(path_, c.text);
    const Answer answer = Query("Dayloom", "Profile type 1");
    if (!c.value) {
      ExpectMissing(answer);
      continue;
    }
    EXPECT_EQ(answer.found, TRUE);
    // An ASSERT, because the next check slices the buffer by this count.
    ASSERT_EQ(answer.count, c.value->size());
    EXPECT_EQ(std::vector<BYTE>(answer.buffer.begin(), answer.buffer.begin() + answer.count),
              *c.value);
  }
}

// A write puts out the whole store afresh in its own form: LF line ends, a blank line between
// sections, a final newline. The two [Other] sections become one at the first one's place, and a
// keeps its first position but takes its last value, 04, so it still precedes b.
TEST_F(ProfileTest, WriteKeepsWhatItCouldReadOfAHandEditedStore) {
  WriteFile(path_,
            "[Other]\r\n"
            "a = 01\r\n"
            "[Dayloom]\r\n"
            "Profile type 1 = 02\r\n"
            "[Other]\r\n"
            "b = 03\r\n"
            "a = 04");
  ASSERT_EQ(Write("Dayloom", "New", {5}), TRUE);
  EXPECT_EQ(ReadFile(path_),
            "[Other]\n"
            "a = 04\n"
            "b = 03\n"
            "\n"
            "[Dayloom]\n"
            "Profile type 1 = 02\n"
            "New = 05\n");
  EXPECT_EQ(FilesIn(dir_ + "/Dayloom"), std::vector<std::string>{"profile"}) << "no backup";
}

// A store that cannot be read is treated differently from one that is read but does not parse: the
// write fails and nothing is moved aside, since its contents are unknown.
TEST_F(ProfileTest, UnreadableStoreHoldsNoEntries) {
  fs::create_directories(path_);  // fails to read for root too
  ExpectMissing(Query("Dayloom", "Profile type 1"));
  EXPECT_EQ(Write("Dayloom", "Profile type 1", kRecord), FALSE);
  EXPECT_TRUE(fs::is_directory(path_));
  EXPECT_EQ(FilesIn(dir_ + "/Dayloom"), std::vector<std::string>{"profile"}) << "moved aside";

  if (geteuid() != 0) {  // permissions bind everyone else
    // Takes away the empty directory so that a regular file can have the name.
    fs::remove(path_);
    WriteFile(path_, "[Dayloom]\nProfile type 1 = 20 1F\n");
    chmod(path_.c_str(), 0);
    ExpectMissing(Query("Dayloom", "Profile type 1"));
  }
}

TEST_F(ProfileTest, StoreThatCannotBeParsedIsMovedAsideBeforeAWrite) {
  // The backup's name carries the time, so the clock is fixed to make it predictable: 19:30:00 on
  // 22 December 2026 gives 20261222-193000.
  platform_testing::SetClock(MakeDateTime(2026, 12, 22, 19, 30, 0));
  const std::string backup = path_ + ".bad-20261222-193000";
  // A name already taken is never overwritten: the next free one is used.
  WriteFile(backup + "-1", "taken");
  // The first text takes the plain backup name; the second finds that and "-1" in use and gets
  // "-2". The second also has one good line, kept = 01, which is not carried into the new store
  // but survives in the backup.
  const std::string broken[] = {"not a profile at all", "[Dayloom]\nkept = 01\nx = 1\n"};
  for (const std::string& text : broken) {
    WriteFile(path_, text);
    ASSERT_EQ(Write("Dayloom", "Profile type 1", {1, 2}), TRUE);
    EXPECT_EQ(ReadFile(path_), "[Dayloom]\nProfile type 1 = 01 02\n");
  }
  EXPECT_EQ(
      FilesIn(dir_ + "/Dayloom"),
      (std::vector<std::string>{"profile", "profile.bad-20261222-193000",
                                "profile.bad-20261222-193000-1", "profile.bad-20261222-193000-2"}));
  EXPECT_EQ(ReadFile(backup), broken[0]);
  EXPECT_EQ(ReadFile(backup + "-1"), "taken");
  EXPECT_EQ(ReadFile(backup + "-2"), broken[1]);
}

// A valid store is never taken for a damaged one because of its size: here
// another program's 600 settings, some 80 KiB, beside the program's record.
TEST_F(ProfileTest, ALargeValidStoreIsReadAndKeptWhole) {
  std::string others = "[Other]\n";
  for (int i = 0; i < 600; ++i) {
    // A line such as "setting 7 =" with its forty " 5A" and the newline comes to 11 + 120 + 1 =
    // 132 bytes.
    others += "setting " + std::to_string(i) + " =";
    for (int b = 0; b < 40; ++b) others += " 5A";
    others += '\n';
  }
  ASSERT_GT(others.size(), 78u * 1024);
  WriteFile(path_, others + "\n[Dayloom]\nProfile type 1 = 20 1F\n");
  EXPECT_EQ(Query("Dayloom", "Profile type 1", 2).buffer, (std::vector<BYTE>{0x20, 0x1F}));
  ASSERT_EQ(Write("Dayloom", "Profile type 1", {1, 2}), TRUE);
  // The text was already laid out as the writer does it, so the whole file can be compared and
  // only the one value may differ.
  EXPECT_EQ(ReadFile(path_), others + "\n[Dayloom]\nProfile type 1 = 01 02\n");
  EXPECT_EQ(FilesIn(dir_ + "/Dayloom"), std::vector<std::string>{"profile"}) << "moved aside";
}

// Past the cap the reader cannot tell a valid store from a damaged one: it
// reads as holding nothing, and a write leaves it as it is.
TEST_F(ProfileTest, AStoreOverTheCapIsLeftAsItIs) {
  // Well formed throughout but 33 bytes over the cap, so size alone decides. Unlike a store that
  // fails to parse, it is not moved aside: the write is refused.
  const std::string text = "[Dayloom]\nProfile type 1 = 20 1F\n" + std::string(kCap, '\n');
  WriteFile(path_, text);
  ExpectMissing(Query("Dayloom", "Profile type 1"));
  EXPECT_EQ(Write("Dayloom", "Profile type 1", {1, 2}), FALSE);
  EXPECT_EQ(ReadFile(path_), text);
  EXPECT_EQ(FilesIn(dir_ + "/Dayloom"), std::vector<std::string>{"profile"}) << "moved aside";
}

TEST_F(ProfileTest, StoreThatCannotBeMovedAsideIsLeftAlone) {
  // Every name a backup of this second may take (a hundred) is taken.
  platform_testing::SetClock(MakeDateTime(2025, 1, 15, 10, 0, 0));
  const std::string backup = path_ + ".bad-20250115-100000";
  WriteFile(backup, "taken");
  // The plain name and "-1" to "-99" make the hundred. Directories take up names as well as files
  // do.
  for (int n = 1; n < 100; ++n) fs::create_directory(backup + '-' + std::to_string(n));
  WriteFile(path_, "not a profile at all");
  EXPECT_EQ(Write("Dayloom", "Profile type 1", {1, 2}), FALSE);
  EXPECT_EQ(ReadFile(path_), "not a profile at all");
  EXPECT_EQ(ReadFile(backup), "taken");
  // The hundred taken names and the store itself: the failed write left no backup and no temporary
  // file.
  EXPECT_EQ(FilesIn(dir_ + "/Dayloom").size(), 101u) << "a file was added";
}

// A save lasts through a power cut: once the new store is renamed into
// place, its directory is synced (and the directory's own, the first time,
// when the save made it).
TEST_F(ProfileTest, ASaveSyncsTheDirectoryOnceTheNewStoreIsInPlace) {
  std::vector<DirectorySync> syncs;
  directorySyncs = &syncs;
  watchedStore = path_;
  // Results are kept and checked only after directorySyncs is null again; an ASSERT in between
  // could leave the test early with the pointer still set to a dead vector.
  const BOOL first = Write("Dayloom", "Profile type 1", {1});
  const BOOL second = Write("Dayloom", "Profile type 1", {1, 2});
  directorySyncs = nullptr;
  ASSERT_TRUE(first && second);
  // The first write makes the store's directory, so that directory and its parent are both synced;
  // the second needs only the former. Each record already holds the new text, which shows that the
  // rename came before the sync.
  EXPECT_EQ(syncs, (std::vector<DirectorySync>{
                       {dir_ + "/Dayloom", "[Dayloom]\nProfile type 1 = 01\n"},
                       {dir_, "[Dayloom]\nProfile type 1 = 01\n"},
                       {dir_ + "/Dayloom", "[Dayloom]\nProfile type 1 = 01 02\n"},
                   }));
}

TEST_F(ProfileTest, FailedWriteIsSilentAndLeavesTheOldStore) {
  // The directory of the store cannot be made: its place holds a file.
  WriteFile(dir_ + "/Dayloom", "a file");
  EXPECT_EQ(Write("Dayloom", "Profile type 1", kRecord), FALSE);
  EXPECT_EQ(ReadFile(dir_ + "/Dayloom"), "a file");
  ExpectMissing(Query("Dayloom", "Profile type 1"));

  // The new store cannot be written whole: the old one stays as it was.
  fs::remove(dir_ + "/Dayloom");
  ASSERT_EQ(Write("Dayloom", "Profile type 1", {1, 2}), TRUE);
  const std::string before = ReadFile(path_);
  {
    // The old store is 33 bytes, so the limit is 41, while the new one needs 93: writing starts
    // and fails partway, the case in which writing over the old file directly would ruin it.
    FileSizeLimit limit(before.size() + 8);
    EXPECT_EQ(Write("Dayloom", "Profile type 1", kRecord), FALSE);
  }
  EXPECT_EQ(ReadFile(path_), before);
  EXPECT_EQ(Query("Dayloom", "Profile type 1", 2).buffer, (std::vector<BYTE>{1, 2}));
  EXPECT_EQ(FilesIn(dir_ + "/Dayloom"), std::vector<std::string>{"profile"})
      << "a temporary file was left behind";

  // A store that would outgrow the cap is not written.
  EXPECT_EQ(Write("Dayloom", "Big", std::vector<BYTE>(kCap / 3 + 1)), FALSE);
  // Each byte of a value takes three characters in the file, so the 349526 bytes just tried need
  // 1048578, two more than the cap even before the names are counted.
  EXPECT_EQ(ReadFile(path_), before);
}

}  // namespace
