/*
 * Checks how the calendar settings move between the global calendarSettings, their 22-byte image
 * and the profile file. The fixture points the test host at a path inside a fresh temporary
 * directory, so the profile calls work on a throwaway file. Tests plant bytes with Store, run
 * LoadSettings or SaveSettings, then compare the global through Fields, the entry through Stored
 * or the file's text through ReadFile. The globals outlive a test, so the fixture puts them back
 * both before and after it.
 */
#include "state/settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "platform/prf.h"
#include "state/app_state.h"
#include "support/file_size_limit.h"
#include "support/platform_testing.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a comparison with expected text fails
// rather than throws.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

auto Fields(const CalendarSettings& s) {
  // The two birth arrays are copied as three characters each, terminator included; placed in the
  // tuple as arrays they would decay to pointers and compare by address.
  return std::tuple(s.fillChar, s.fillAttr, s.windowX, s.windowY, s.windowCy, s.windowCx,
                    s.cellHeight, s.cellWidth, std::string(s.birthMonth, 3),
                    std::string(s.birthDay, 3), s.includeHidden);
}

// A record unlike the defaults in every field.
CalendarSettings Sample() {
  CalendarSettings s;
  s.fillChar = '\xB0';
  s.fillAttr = 0x4E;
  s.windowX = -2;
  s.windowY = 0x1234;
  s.windowCy = 300;
  s.windowCx = 640;
  s.cellHeight = 12;
  s.cellWidth = 5;
  // Three bytes take the literal's terminating zero along, which the stored image holds too.
  std::memcpy(s.birthMonth, "07", 3);
  std::memcpy(s.birthDay, "31", 3);
  s.includeHidden = 1;
  return s;
}

// Two single bytes come first, then six little-endian words, two three-byte strings and
// includeHidden at offset 20. The word at offset 6 is windowCy and the one at 8 is windowCx: 01 01
// is 257 and C8 00 is 200.
const SettingsImage kDefaultImage{0x20, 0x1F, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x01, 0xC8, 0x00, 0x11,
                                  0x00, 0x08, 0x00, '0',  '0',  0x00, '0',  '0',  0x00, 0x00, 0x00};

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    dir_ = temp_.path().toStdString();
    path_ = dir_ + "/profile";
    // Only the path is set here; the file appears with the first write, which lets tests take its
    // absence as proof that nothing was saved.
    platform_testing::SetProfilePath(path_);
    platform_testing::AnswerMessageBoxes();
    calendarSettings = CalendarSettings{};
    AppState.saveToProfile = FALSE;
    AppState.savePosition = FALSE;
  }
  void TearDown() override {
    // Runs before temp_ is destroyed, so the host has let go of the path by the time the directory
    // is removed.
    platform_testing::Reset();
    calendarSettings = CalendarSettings{};
    AppState.saveToProfile = FALSE;
    AppState.savePosition = FALSE;
  }

  // Writes through the profile call rather than SaveSettings, so an entry can have a length the
  // program itself would not produce. A failed assertion leaves only this helper; the calling test
  // goes on.
  static void Store(const std::vector<BYTE>& bytes) {
    ASSERT_EQ(PrfWriteProfileData(HINI_PROFILE, "Dayloom", "Profile type 1", bytes.data(),
                                  static_cast<ULONG>(bytes.size())),
              TRUE);
  }

  // The stored entry, as much of it as there is (up to 64 bytes).
  static std::vector<BYTE> Stored() {
    std::vector<BYTE> bytes(64);
    // Goes in as the buffer's capacity and comes back as the number of bytes delivered, to which
    // the vector is then cut.
    ULONG length = static_cast<ULONG>(bytes.size());
    if (!PrfQueryProfileData(HINI_PROFILE, "Dayloom", "Profile type 1", bytes.data(), &length))
      return {};
    bytes.resize(length);
    return bytes;
  }

  static std::vector<BYTE> Bytes(const SettingsImage& image) {
    return {image.begin(), image.end()};
  }

  QTemporaryDir temp_;
  std::string dir_;
  std::string path_;
};

TEST_F(SettingsTest, DefaultsAreTheStoredImageByteForByte) {
  // Each direction is held against the handwritten bytes, since a round trip alone would pass if
  // encoding and decoding shared the same mistake.
  EXPECT_EQ(EncodeSettings(CalendarSettings{}), kDefaultImage);
  EXPECT_EQ(Fields(DecodeSettings(kDefaultImage)), Fields(CalendarSettings{}));

  // Words are little-endian whatever the host: -2 is FE FF, 0x1234 is 34 12.
  const SettingsImage image = EncodeSettings(Sample());
  EXPECT_EQ(image[2], 0xFE);
  EXPECT_EQ(image[3], 0xFF);
  EXPECT_EQ(image[4], 0x34);
  EXPECT_EQ(image[5], 0x12);
  EXPECT_EQ(image[8], 0x80);  // 640
  EXPECT_EQ(image[9], 0x02);
  EXPECT_EQ(image[20], 0x01);
  EXPECT_EQ(Fields(DecodeSettings(image)), Fields(Sample()));
}

TEST_F(SettingsTest, WithoutAnEntryEveryFieldKeepsItsDefault) {
  // Starts from values that differ from the defaults, so the checks pass only if loading itself
  // puts the defaults back.
  calendarSettings = Sample();
  LoadSettings();
  const CalendarSettings& s = calendarSettings;
  EXPECT_EQ(s.fillChar, ' ');
  EXPECT_EQ(s.fillAttr, 0x1F);
  EXPECT_EQ(s.windowX, -1);
  EXPECT_EQ(s.windowCx, 200);
  EXPECT_EQ(s.windowCy, 257);
  EXPECT_EQ(s.cellWidth, 8);
  EXPECT_EQ(s.cellHeight, 17);
  EXPECT_STREQ(s.birthMonth, "00");
  EXPECT_STREQ(s.birthDay, "00");
  EXPECT_EQ(s.includeHidden, 0);
  EXPECT_FALSE(fs::exists(path_)) << "loading wrote the profile";
}

TEST_F(SettingsTest, AnEntryFillsTheRecordFromItsFirstByteAndNoFurther) {
  const std::vector<BYTE> full = Bytes(EncodeSettings(Sample()));

  // 20 bytes: everything but includeHidden, which keeps 0.
  Store(std::vector<BYTE>(full.begin(), full.begin() + 20));
  LoadSettings();
  CalendarSettings expected = Sample();
  expected.includeHidden = 0;
  EXPECT_EQ(Fields(calendarSettings), Fields(expected));

  // 30 bytes: the first 22 are the record, the rest is ignored.
  std::vector<BYTE> longer = full;
  // Pads the 22 bytes with eight of 0xEE, a value that would show up if any of them reached a
  // field.
  longer.resize(30, 0xEE);
  Store(longer);
  LoadSettings();
  EXPECT_EQ(Fields(calendarSettings), Fields(Sample()));

  // 3 bytes: the rest keeps the defaults.
  Store({'#', 0x70, 0x05});
  LoadSettings();
  expected = CalendarSettings{};
  expected.fillChar = '#';
  expected.fillAttr = 0x70;
  // The entry ends in the middle of a word: low byte 05 is stored, high byte FF stays from the
  // default -1, and 0xFF05 is -251 as a SHORT.
  expected.windowX = static_cast<SHORT>(0xFF05);  // the high byte is the default's
  EXPECT_EQ(Fields(calendarSettings), Fields(expected));
}

TEST_F(SettingsTest, NothingIsWrittenUnlessSaveToProfileIsSet) {
  AppState.savePosition = TRUE;  // not even with the position to save
  calendarSettings = Sample();
  SaveSettings(NULLHANDLE);
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_EQ(Fields(calendarSettings), Fields(Sample()));
}

TEST_F(SettingsTest, SavingWithoutPositionWritesTheRecordAsItIs) {
  AppState.saveToProfile = TRUE;
  SaveSettings(NULLHANDLE);
  EXPECT_EQ(Stored(), Bytes(kDefaultImage));
  // Pins the text form as well: the application name in brackets, then the key and its bytes in
  // hex, where the character '0' appears as 30.
  EXPECT_EQ(ReadFile(path_),
            "[Dayloom]\n"
            "Profile type 1 = 20 1F FF FF 00 00 01 01 C8 00 11 00 08 00 30 30 00 30 30 00 00 00\n");

  // A position saved earlier survives a save that does not capture one.
  Store(Bytes(EncodeSettings(Sample())));
  LoadSettings();
  // One field is changed after loading, so the save has to carry both the edit and the position
  // that came from the store.
  calendarSettings.fillAttr = 0x2F;
  SaveSettings(NULLHANDLE);
  CalendarSettings expected = Sample();
  expected.fillAttr = 0x2F;
  EXPECT_EQ(Fields(calendarSettings), Fields(expected));
  EXPECT_EQ(Stored(), Bytes(EncodeSettings(expected)));
}

TEST_F(SettingsTest, WindowXOfMinusOneReadsBackAsNoSavedPosition) {
  AppState.saveToProfile = TRUE;
  calendarSettings = Sample();
  calendarSettings.windowX = -1;
  calendarSettings.windowY = 55;
  SaveSettings(NULLHANDLE);
  calendarSettings = CalendarSettings{};
  // The fresh record already has -1 here; 10 makes sure that the -1 seen after loading came from
  // the entry.
  calendarSettings.windowX = 10;
  LoadSettings();
  EXPECT_EQ(calendarSettings.windowX, -1);
  EXPECT_EQ(calendarSettings.windowY, 55);
}

TEST_F(SettingsTest, FailedSaveIsSilentAndChangesNothing) {
  AppState.saveToProfile = TRUE;

  // The store's directory cannot be made: a file holds its place.
  std::ofstream(dir_ + "/blocked") << "a file";
  platform_testing::SetProfilePath(dir_ + "/blocked/profile");
  calendarSettings = Sample();
  SaveSettings(NULLHANDLE);
  EXPECT_EQ(Fields(calendarSettings), Fields(Sample()));
  EXPECT_EQ(ReadFile(dir_ + "/blocked"), "a file");

  // The new store cannot be written whole: the old entry stays.
  platform_testing::SetProfilePath(path_);
  Store(Bytes(kDefaultImage));
  const std::string before = ReadFile(path_);
  {
    // Half the old file's size is too little for a full rewrite. The guard ignores SIGXFSZ, so an
    // oversized write returns an error instead of ending the process, and the braces lift the
    // limit before the checks.
    FileSizeLimit limit(before.size() / 2);
    SaveSettings(NULLHANDLE);
  }
  EXPECT_EQ(Fields(calendarSettings), Fields(Sample()));
  EXPECT_EQ(ReadFile(path_), before);
  // The host records each box it answers, so an empty list shows that neither failure was reported
  // to the user.
  EXPECT_TRUE(platform_testing::MessageBoxes().empty());
}

}  // namespace
