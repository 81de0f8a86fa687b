// The Configure command run in the whole program, in-process: the dialog is
// driven by messages while it runs modally.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "config/config_dialog.h"
#include "platform/dlg.h"
#include "platform/prf.h"
#include "platform/vio.h"
#include "resources/ids.h"
#include "state/app_state.h"
#include "state/settings.h"
#include "support/dialog_items.h"
#include "support/message_sequence.h"
#include "support/platform_testing.h"
#include "support/program_fixture.h"

namespace {

using dialog_items::Click;
using dialog_items::Press;
using dialog_items::Select;

// Runs the Configure command inside a running program and keeps what the tests need afterwards.
// Anything tied to the live program, such as the screen contents, has to be read in the callbacks;
// the settings and the profile entry are checked once Configure has returned.
class ConfigureCommandTest : public ProgramFixture {
 protected:
  // Runs the program, and in it the Configure command with `drive` working
  // the dialog; `before` sees the program just before the command, `after`
  // once the command has returned and every resulting message and paint has
  // been delivered.
  void Configure(std::function<void(HWND)> drive, std::function<void()> after = {},
                 std::function<void()> before = {}) {
    RunProgram([&] {
      // Lets the start-up messages and paints finish, so they are not counted as results of the
      // command.
      platform_testing::Pump();
      // Installed before the command is sent, because WinSendMsg returns only after the modal
      // dialog has been dismissed. The driver therefore has to end the dialog itself with OK or
      // CANCEL.
      platform_testing::SetDialogDriver([&](HWND hwndDlg) {
        dialogRan_ = true;
        drive(hwndDlg);
      });
      hwndClient_ = client;  // the fixture's own guess changes once the program ends
      if (before) before();
      // Dropped after `before` has run, so paints caused by that callback do not count either.
      platform_testing::RecordedMessages().clear();
      // As the menu sends it.
      WinSendMsg(hwndClient_, WM_COMMAND, MPFROMUSHORT(CMD_CONFIGURE),
                 MPFROM2SHORT(CMDSRC_MENU, FALSE));
      platform_testing::Pump();
      // Collected before `after` runs, so nothing that callback does can add to the paints being
      // judged.
      paintsAfter_ = message_sequence::MessagesTo(hwndClient_, {WM_PAINT});
      if (after) after();
      CloseProgram();
    });
    // Without this check, a command that opened no dialog could pass the tests that expect nothing
    // to change.
    EXPECT_TRUE(dialogRan_);
  }

  // The profile entry: its length and, when it has 22 bytes, the record.
  static ULONG StoredLength(SettingsImage* image = nullptr) {
    BYTE buffer[64] = {};
    // Goes in as the size of the buffer and comes back as the length of the entry. The buffer is
    // larger than a record, so an entry of the wrong size shows as a different length. The tests
    // take 0 to mean that nothing is stored.
    ULONG length = sizeof buffer;
    PrfQueryProfileData(HINI_PROFILE, kProfileApp, kProfileKey, buffer, &length);
    // The image is filled only from an entry of exactly the right size; otherwise the caller's
    // record stays as it was, so callers assert the length first.
    if (image != nullptr && length == kSettingsSize)
      std::copy_n(buffer, kSettingsSize, image->data());
    return length;
  }

  static std::string Row(USHORT row) {
    char text[24] = {};
    // One less than the array, so the text stays terminated; at most 23 characters of the row are
    // read, starting at column 0.
    USHORT length = sizeof text - 1;
    VioReadCharStr(text, &length, row, 0, AppState.hvps);
    return std::string(text, length);
  }

  static BYTE AttrAt(USHORT row, USHORT column) {
    char cell[2] = {};
    USHORT length = sizeof cell;
    VioReadCellStr(cell, &length, row, column, AppState.hvps);
    // Vio cells are pairs of character and attribute, so the attribute is the second byte.
    return static_cast<BYTE>(cell[1]);
  }

  // The pair is height first, the order of VioGetDeviceCellSize: the item "12 x 22" reads back as
  // {22, 12}.
  static std::pair<SHORT, SHORT> CellSize() {
    SHORT height = 0;
    SHORT width = 0;
    VioGetDeviceCellSize(&height, &width, AppState.hvps);
    return {height, width};
  }

  // The paints of the client the command brought: one, or none.
  ::testing::AssertionResult ClientPainted(bool once) const {
    // An empty expected list means that a single paint already fails the check.
    if (!once) return message_sequence::SameMessages({}, paintsAfter_);
    return message_sequence::SameMessages({message_sequence::Posted(hwndClient_, WM_PAINT)},
                                          paintsAfter_);
  }

  HWND hwndClient_ = NULLHANDLE;
  bool dialogRan_ = false;
  std::vector<platform_testing::MessageRecord> paintsAfter_;
};

// The save box is left alone, so the new attribute 12 * 16 + 14 = 0xCE reaches the settings and
// the client is painted once, while the profile entry still has length 0.
TEST_F(ConfigureCommandTest, OkWithoutSavingChangesTheSettingsAndRepaintsButWritesNothing) {
  Configure([](HWND dlg) {
    Select(dlg, IDC_FOREGROUND, 14);
    Select(dlg, IDC_BACKGROUND, 12);
    Press(dlg, DID_OK);
  });
  EXPECT_EQ(calendarSettings.fillAttr, 0xCE);
  EXPECT_TRUE(ClientPainted(true));
  EXPECT_EQ(StoredLength(), 0u);
}

TEST_F(ConfigureCommandTest, OkWithSavingWritesTheRecordWithItsOldGeometry) {
  Configure([](HWND dlg) {
    Select(dlg, IDC_BIRTH_MONTH, 7);
    Select(dlg, IDC_BIRTH_DAY, 4);
    Click(dlg, IDC_SAVE_TO_DISK);
    Press(dlg, DID_OK);
  });
  SettingsImage stored{};
  ASSERT_EQ(StoredLength(&stored), kSettingsSize);
  const CalendarSettings record = DecodeSettings(stored);
  EXPECT_STREQ(record.birthMonth, "07");
  EXPECT_STREQ(record.birthDay, "04");
  // The position box was not checked, so the record carries the geometry the settings already had,
  // not that of the window on screen.
  EXPECT_EQ(record.windowX, -1);
  EXPECT_EQ(record.windowY, 0);
  EXPECT_EQ(record.windowCx, 200);
  EXPECT_EQ(record.windowCy, 257);
  // The stored bytes must equal the settings in memory, so the command may not write one thing and
  // keep another.
  EXPECT_EQ(stored, EncodeSettings(calendarSettings));
}

TEST_F(ConfigureCommandTest, OkWithSavingAndPositionCapturesTheFrame) {
  // Declared outside the program run because the comparisons are made after the program has
  // closed.
  SWP frame{};
  RunProgram([&] {
    WinSetWindowPos(AppState.hwndFrame, HWND_TOP, 140, 90, 330, 310, SWP_MOVE | SWP_SIZE);
    platform_testing::Pump();
    // The expected values are read back from the frame after the pump, so they are the position it
    // really took. The literal 330 and 310 further down make sure that the resize happened at all.
    WinQueryWindowPos(AppState.hwndFrame, &frame);
    platform_testing::SetDialogDriver([](HWND dlg) {
      Click(dlg, IDC_SAVE_POSITION);
      Click(dlg, IDC_SAVE_TO_DISK);
      Press(dlg, DID_OK);
    });
    // Calls the command function directly instead of sending the menu message, so this test
    // depends on the capture alone and not on the menu path.
    ConfigureCommand(client);
    CloseProgram();
  });
  EXPECT_TRUE(AppState.savePosition);
  SettingsImage stored{};
  ASSERT_EQ(StoredLength(&stored), kSettingsSize);
  const CalendarSettings record = DecodeSettings(stored);
  EXPECT_EQ(record.windowX, frame.x);
  EXPECT_EQ(record.windowY, frame.y);
  EXPECT_EQ(record.windowCx, frame.cx);
  EXPECT_EQ(record.windowCy, frame.cy);
  EXPECT_EQ(record.windowCx, 330);
  EXPECT_EQ(record.windowCy, 310);
}

TEST_F(ConfigureCommandTest, OkShowsTheNewColoursAndCellSizeAtOnce) {
  std::pair<SHORT, SHORT> cell;
  BYTE attr = 0;
  Configure(
      [](HWND dlg) {
        Select(dlg, IDC_FOREGROUND, 14);
        Select(dlg, IDC_BACKGROUND, 12);
        Select(dlg, IDC_CELL_SIZE, 6);  // "12 x 22" on an 8514/A
        Press(dlg, DID_OK);
      },
      [&] {
        // Read while the program still runs, since both helpers go through the presentation space
        // in AppState.hvps.
        cell = CellSize();
        attr = AttrAt(20, 100);
      });
  EXPECT_EQ(cell, (std::pair<SHORT, SHORT>{22, 12}));
  EXPECT_EQ(attr, 0xCE);
}

TEST_F(ConfigureCommandTest, ANewBirthdayAppearsOnTheHolidayLine) {
  std::string holidayBefore;
  std::string holidayAfter;
  // Today is 15 January 2025; 20 January comes before any holiday.
  Configure(
      [](HWND dlg) {
        // The month list has its empty item at 0, so position 1 is January, and position 20 in the
        // day list is the 20th.
        Select(dlg, IDC_BIRTH_MONTH, 1);
        Select(dlg, IDC_BIRTH_DAY, 20);
        Press(dlg, DID_OK);
      },
      [&] { holidayAfter = Row(12); }, [&] { holidayBefore = Row(12); });
  // The compared text is exactly 15 characters, two blanks and thirteen letters with their space.
  // The same row is read before the command, which shows that the birthday was not there already.
  EXPECT_EQ(holidayAfter.substr(0, 15), "  Your Birthday");
  EXPECT_NE(holidayBefore.substr(0, 15), "  Your Birthday");
}

TEST_F(ConfigureCommandTest, CancelRepaintsNothingAndWritesNothing) {
  const CalendarSettings before = calendarSettings;
  std::pair<SHORT, SHORT> cell;
  Configure(
      [](HWND dlg) {
        Select(dlg, IDC_FOREGROUND, 0);
        Select(dlg, IDC_CELL_SIZE, 1);
        // Clicked on purpose: even with saving switched on, a cancelled dialog must not write the
        // record.
        Click(dlg, IDC_SAVE_TO_DISK);
        Press(dlg, DID_CANCEL);
      },
      [&] { cell = CellSize(); });
  EXPECT_TRUE(ClientPainted(false));
  // Still the default cell of 8 x 17, given as height and width, although position 1 had been
  // selected.
  EXPECT_EQ(cell, (std::pair<SHORT, SHORT>{17, 8}));
  EXPECT_EQ(StoredLength(), 0u);
  EXPECT_EQ(EncodeSettings(calendarSettings), EncodeSettings(before));
  EXPECT_TRUE(AppState.saveToProfile);  // the one change CANCEL keeps
}

}  // namespace
