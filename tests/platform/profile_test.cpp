#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include "support/file_size_limit.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/prf.h"
#include "support/guards.h"
#include "support/platform_testing.h"

namespace {

namespace fs = std::filesystem;

std::string MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "dayloom-profile-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
  return pattern;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

constexpr BYTE kUntouched = 0xAA;

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    path_ = dir_ + "/Dayloom/profile";
    platform_testing::SetProfilePath(path_);
  }
  void TearDown() override {
    platform_testing::Reset();
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }

  static BOOL Write(const char* app, const char* key, const std::vector<BYTE>& value) {
    return PrfWriteProfileData(HINI_PROFILE, app, key, value.data(),
                               static_cast<ULONG>(value.size()));
  }

  // Queries into a buffer of `room` bytes, all kUntouched to begin with.
  struct Answer {
    BOOL found;
    ULONG count;
    std::vector<BYTE> buffer;
  };
  static Answer Query(const char* app, const char* key, ULONG room = 64) {
    Answer answer{FALSE, room, std::vector<BYTE>(room, kUntouched)};
    answer.found = PrfQueryProfileData(HINI_PROFILE, app, key, answer.buffer.data(), &answer.count);
    return answer;
  }

  static void ExpectMissing(const Answer& answer) {
    EXPECT_EQ(answer.found, FALSE);
    EXPECT_EQ(answer.count, 0u);
    for (BYTE b : answer.buffer) ASSERT_EQ(b, kUntouched) << "a missing entry copied bytes";
  }

  std::string dir_;
  std::string path_;
};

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
  EXPECT_EQ(PrfQueryProfileData(1, "Dayloom", "Profile type 1", nullptr, nullptr), FALSE);
}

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
  EXPECT_EQ(Query("Dayloom", "Profile type 1").count, 1u);
  EXPECT_EQ(Query("Dayloom", "Other key", 3).buffer, (std::vector<BYTE>{1, 2, 3}));
  EXPECT_EQ(Query("Another app", "Profile type 1", 2).buffer, (std::vector<BYTE>{4, 5}));
}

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
  const char* app = "\xC3\xBCn\xC3\xAF [x]";
  const char* key = " \xE9t\xE9 key ";
  ASSERT_EQ(Write(app, key, {7}), TRUE);
  ASSERT_EQ(Write(app, " \xE9t\xE9 key", {8}), TRUE);  // no trailing blank: another key
  EXPECT_EQ(Query(app, key, 1).buffer, std::vector<BYTE>{7});
  EXPECT_EQ(Query(app, " \xE9t\xE9 key", 1).buffer, std::vector<BYTE>{8});
  ExpectMissing(Query(app, "\xE9t\xE9 key"));
}

TEST_F(ProfileTest, NamesThatWouldBreakTheStoreAreRefused) {
  struct Case {
    const char* app;
    const char* key;
  };
  for (const Case& c :
       {Case{"", "key"}, Case{"a\nb", "key"}, Case{"a\rb", "key"}, Case{"app", ""},
        Case{"app", "k\ney"}, Case{"app", "k=v"}, Case{"app", "[key"}, Case{nullptr, "key"}}) {
    SCOPED_TRACE(std::string(c.app ? c.app : "(null)") + " / " + c.key);
    EXPECT_EQ(Write(c.app, c.key, {1}), FALSE);
    EXPECT_FALSE(fs::exists(path_));
  }
}

TEST_F(ProfileTest, StoresThatCannotBeReadWholeHoldNoEntries) {
  const std::string good = "[Dayloom]\nProfile type 1 = 20 1F\n";
  struct Case {
    const char* what;
    std::string text;
  };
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
      {"cut short in a line", "[Dayloom]\nProfile type 1 = 20 1F"},
      {"cut short in a byte", "[Dayloom]\nProfile type 1 = 20 1"},
      {"another entry broken", good + "Other = 2\n"},
      {"duplicate key", good + "Profile type 1 = 30\n"},
      {"duplicate section", good + "[Dayloom]\nOther = 30\n"},
      {"carriage returns", "[Dayloom]\r\nProfile type 1 = 20 1F\r\n"},
      {"too large", good + std::string(64 * 1024, '\n')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(path_, c.text);
    ExpectMissing(Query("Dayloom", "Profile type 1"));
  }
}

TEST_F(ProfileTest, ReadableVariantsAndTheSizeCap) {
  WriteFile(path_, "\n[Other]\nx = 01\n\n[Dayloom]\nProfile type 1 = 2f 1F\nEmpty =\n");
  EXPECT_EQ(Query("Dayloom", "Profile type 1", 2).buffer, (std::vector<BYTE>{0x2F, 0x1F}));
  EXPECT_EQ(Query("Dayloom", "Empty").found, TRUE);
  EXPECT_EQ(Query("Dayloom", "Empty").count, 0u);

  // Blank lines pad the store to exactly the cap: still read.
  const std::string good = "[Dayloom]\nProfile type 1 = 20 1F\n";
  WriteFile(path_, good + std::string(64 * 1024 - good.size(), '\n'));
  EXPECT_EQ(Query("Dayloom", "Profile type 1").count, 2u);
}

TEST_F(ProfileTest, UnreadableStoreHoldsNoEntries) {
  fs::create_directories(path_);  // fails to read for root too
  ExpectMissing(Query("Dayloom", "Profile type 1"));
  EXPECT_EQ(Write("Dayloom", "Profile type 1", kRecord), FALSE);
  EXPECT_TRUE(fs::is_directory(path_));

  if (geteuid() != 0) {  // permissions bind everyone else
    fs::remove(path_);
    WriteFile(path_, "[Dayloom]\nProfile type 1 = 20 1F\n");
    chmod(path_.c_str(), 0);
    ExpectMissing(Query("Dayloom", "Profile type 1"));
  }
}

TEST_F(ProfileTest, MalformedStoreIsReplacedByAWrite) {
  WriteFile(path_, "not a profile at all");
  ASSERT_EQ(Write("Dayloom", "Profile type 1", {1, 2}), TRUE);
  EXPECT_EQ(ReadFile(path_), "[Dayloom]\nProfile type 1 = 01 02\n");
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
    FileSizeLimit limit(before.size() + 8);
    EXPECT_EQ(Write("Dayloom", "Profile type 1", kRecord), FALSE);
  }
  EXPECT_EQ(ReadFile(path_), before);
  EXPECT_EQ(Query("Dayloom", "Profile type 1", 2).buffer, (std::vector<BYTE>{1, 2}));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_ + "/Dayloom")) ++files;
  EXPECT_EQ(files, 1u) << "a temporary file was left behind";

  // A store that would outgrow the cap is not written.
  EXPECT_EQ(Write("Dayloom", "Big", std::vector<BYTE>(30 * 1024)), FALSE);
  EXPECT_EQ(ReadFile(path_), before);
}

}  // namespace
