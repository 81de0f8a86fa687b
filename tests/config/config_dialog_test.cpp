/*
 * Drives the configuration dialog by messages and checks what its lists and check boxes show and
 * what they leave in calendarSettings and AppState. A test puts values into these globals, opens
 * the dialog, selects items or clicks, and ends with OK or CANCEL before it reads the globals
 * again. Both are shared by the whole process, so the fixture resets the fields the tests depend
 * on before each one. The adapter kind must be set before opening, because it decides which cell
 * sizes are offered.
 */
#include "config/config_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "config/choice_tables.h"
#include "platform/dlg.h"
#include "platform/vio.h"
#include "resources/ids.h"
#include "state/app_state.h"
#include "state/settings.h"
#include "support/dialog_items.h"
#include "support/loaded_dialog.h"
#include "support/message_sequence.h"
#include "support/platform_testing.h"

namespace {

using dialog_items::Checked;
using dialog_items::ListItems;
using dialog_items::Press;
using dialog_items::Select;
using dialog_items::SelectedText;
using dialog_items::Selection;

class ConfigDialogTest : public ProgramDialogTest {
 protected:
  ConfigDialogTest() : ProgramDialogTest(CONFIGDLGPROC, DLG_CONFIG) {}

  // The base set-up runs first, then the defaults go in over whatever an earlier test left. The
  // 8514/A is chosen because its list offers the default 8 x 17 cell; on other adapters the size
  // list can open with nothing selected.
  void SetUp() override {
    ProgramDialogTest::SetUp();
    calendarSettings = CalendarSettings{};
    AppState.saveToProfile = FALSE;
    AppState.savePosition = FALSE;
    AppState.videoConfig.adapter = DISPLAY_8514A;
  }

  void OkAndClose() {
    Press(dialog_, DID_OK);
    Close();
  }

  // Copies three bytes, two digits and the terminator, so both arguments must be texts of exactly
  // two characters.
  void SetBirthday(const char* month, const char* day) {
    std::memcpy(calendarSettings.birthMonth, month, 3);
    std::memcpy(calendarSettings.birthDay, day, 3);
  }
};

// The default attribute 0x1F holds the background in its high half, 1 for Dk. Blue, and the
// foreground in its low half, 15 for White. OK with nothing touched must write the same values
// back.
TEST_F(ConfigDialogTest, DefaultsOpenOnTheirItemsOnAn8514A) {
  const HWND dlg = Open();
  EXPECT_EQ(SelectedText(dlg, IDC_FOREGROUND), "White");
  EXPECT_EQ(SelectedText(dlg, IDC_BACKGROUND), "Dk. Blue");
  EXPECT_EQ(Selection(dlg, IDC_CELL_SIZE), 3);
  EXPECT_EQ(SelectedText(dlg, IDC_CELL_SIZE), "8 x 17");
  EXPECT_EQ(SelectedText(dlg, IDC_BIRTH_MONTH), "-None-");
  EXPECT_EQ(SelectedText(dlg, IDC_BIRTH_DAY), "--");
  EXPECT_FALSE(Checked(dlg, IDC_SAVE_POSITION));
  EXPECT_FALSE(Checked(dlg, IDC_SAVE_TO_DISK));

  OkAndClose();
  EXPECT_EQ(calendarSettings.fillAttr, 0x1F);
  EXPECT_EQ(calendarSettings.cellWidth, 8);
  EXPECT_EQ(calendarSettings.cellHeight, 17);
  EXPECT_STREQ(calendarSettings.birthMonth, "00");
  EXPECT_STREQ(calendarSettings.birthDay, "00");
}

// A VGA offers 8 x 8 and 8 x 14 only, so the stored 8 x 17 has no item to select. With no
// selection made, OK must leave the stored size alone rather than replace it with a list entry.
TEST_F(ConfigDialogTest, OnAVgaTheDefaultCellIsNotOfferedAndOkKeepsIt) {
  AppState.videoConfig.adapter = DISPLAY_VGA;
  const HWND dlg = Open();
  EXPECT_EQ(Selection(dlg, IDC_CELL_SIZE), LIT_NONE);
  EXPECT_EQ(SelectedText(dlg, IDC_FOREGROUND), "White");

  OkAndClose();
  EXPECT_EQ(calendarSettings.cellWidth, 8);
  EXPECT_EQ(calendarSettings.cellHeight, 17);
}

TEST_F(ConfigDialogTest, YellowOnRedIsCE) {
  const HWND dlg = Open();
  // List positions are colour numbers: foreground 14 is 0xE and background 12 is 0xC, which
  // combine as 12 * 16 + 14 = 0xCE.
  Select(dlg, IDC_FOREGROUND, 14);
  Select(dlg, IDC_BACKGROUND, 12);
  ASSERT_EQ(SelectedText(dlg, IDC_FOREGROUND), "Yellow");
  ASSERT_EQ(SelectedText(dlg, IDC_BACKGROUND), "Red");
  OkAndClose();
  EXPECT_EQ(calendarSettings.fillAttr, 0xCE);
}

TEST_F(ConfigDialogTest, AnAttributeOpensOnBothOfItsColours) {
  // Read the other way round from the previous test: the high half 4 selects Dk. Red as
  // background, the low half 0xA selects Green as foreground.
  calendarSettings.fillAttr = 0x4A;
  const HWND dlg = Open();
  EXPECT_EQ(SelectedText(dlg, IDC_FOREGROUND), "Green");
  EXPECT_EQ(SelectedText(dlg, IDC_BACKGROUND), "Dk. Red");
}

TEST_F(ConfigDialogTest, TheOpeningSelectionsNotifyInOrderAndTheCheckBoxesDoNot) {
  platform_testing::RecordMessages(true);
  const HWND dlg = Open();
  platform_testing::RecordMessages(false);

  std::vector<message_sequence::Expected> expected;
  // The background comes before the foreground here, and the comparison depends on that order. A
  // check box notification would show up as an extra WM_CONTROL message and fail the test.
  for (USHORT id : {IDC_BACKGROUND, IDC_FOREGROUND, IDC_CELL_SIZE, IDC_BIRTH_MONTH, IDC_BIRTH_DAY})
    expected.push_back(message_sequence::Notification(dlg, id, LN_SELECT));
  EXPECT_TRUE(
      message_sequence::SameMessages(expected, message_sequence::MessagesTo(dlg, {WM_CONTROL})));
}

// One adapter kind with the sizes it must offer, and one choice among them with the width and
// height that choice must store.
struct CellSizeCase {
  USHORT adapter;
  std::vector<std::string> offered;
  SHORT position;  // chosen
  SHORT width;
  SHORT height;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter of a failing
// case instead of its raw bytes.
void PrintTo(const CellSizeCase& c, std::ostream* os) {
  *os << "adapter " << c.adapter << ", position " << c.position;
}

class CellSizeListTest : public ConfigDialogTest,
                         public ::testing::WithParamInterface<CellSizeCase> {};

TEST_P(CellSizeListTest, OffersTheAdaptersSizesAndStoresTheChosenOne) {
  const CellSizeCase& c = GetParam();
  AppState.videoConfig.adapter = c.adapter;
  calendarSettings.cellWidth = 99;  // offered nowhere: the choice alone sets the size
  calendarSettings.cellHeight = 99;
  const HWND dlg = Open();
  EXPECT_EQ(ListItems(dlg, IDC_CELL_SIZE), c.offered);
  // 99 x 99 matches no item, so the list opens without a selection and the size stored later can
  // come only from the choice below.
  EXPECT_EQ(Selection(dlg, IDC_CELL_SIZE), LIT_NONE);

  Select(dlg, IDC_CELL_SIZE, c.position);
  OkAndClose();
  EXPECT_EQ(calendarSettings.cellWidth, c.width);
  EXPECT_EQ(calendarSettings.cellHeight, c.height);

  // The stored size is found again at the next opening.
  Open();
  EXPECT_EQ(Selection(dialog_, IDC_CELL_SIZE), c.position);
}

const std::vector<std::string> kAll = {"8 x 8",  "8 x 12",  "8 x 14",  "7 x 15",  "7 x 25",
                                       "8 x 17", "12 x 16", "12 x 20", "12 x 22", "12 x 30"};
// The full list without 8 x 12 and 8 x 14, which moves 8 x 17 from position 5 to position 3.
const std::vector<std::string> k8514 = {"8 x 8",   "7 x 15",  "7 x 25",  "8 x 17",
                                        "12 x 16", "12 x 20", "12 x 22", "12 x 30"};

// The positions count within the adapter's own list, not within the full one: on the 8514/A
// position 6 is 12 x 22, while in the full list that size stands at 8.
INSTANTIATE_TEST_SUITE_P(Adapters, CellSizeListTest,
                         ::testing::Values(CellSizeCase{DISPLAY_MONOCHROME, {"8 x 8"}, 0, 8, 8},
                                           CellSizeCase{DISPLAY_CGA, {"8 x 8"}, 0, 8, 8},
                                           CellSizeCase{DISPLAY_EGA, {"8 x 8", "8 x 12"}, 1, 8, 12},
                                           CellSizeCase{DISPLAY_EGA, {"8 x 8", "8 x 12"}, 0, 8, 8},
                                           CellSizeCase{DISPLAY_VGA, {"8 x 8", "8 x 14"}, 1, 8, 14},
                                           CellSizeCase{DISPLAY_VGA, {"8 x 8", "8 x 14"}, 0, 8, 8},
                                           CellSizeCase{DISPLAY_8514A, k8514, 6, 12, 22},
                                           CellSizeCase{DISPLAY_8514A, k8514, 1, 7, 15},
                                           CellSizeCase{DISPLAY_8514A, k8514, 7, 12, 30},
                                           CellSizeCase{DISPLAY_8514A, k8514, 0, 8, 8},
                                           // A kind without a range of its own offers every size.
                                           CellSizeCase{5, kAll, 2, 8, 14},
                                           CellSizeCase{5, kAll, 9, 12, 30}));

// Height comes before width here, the order in which CellSizeListPosition takes them and the
// reverse of the item texts.
struct PositionCase {
  USHORT adapter;
  SHORT height;
  SHORT width;
  SHORT position;
};

TEST_F(ConfigDialogTest, CellSizeListPositionRunsPastTheListForSizesItLacks) {
  // A size the adapter lacks still gets a number, at or past the end of its list. On a VGA 8 x 12
  // is left out of the count, so 8 x 14 is 1, 7 x 15 is 2, 7 x 25 is 3 and 8 x 17 is 4. A size
  // that is not met at all yields the number of sizes counted: 9 for 8 x 12 on a VGA, 8 on an
  // 8514/A, and 10 for 99 x 99 on a monochrome adapter.
  const PositionCase cases[] = {
      {DISPLAY_8514A, 8, 8, 0},  {DISPLAY_CGA, 8, 8, 0},           {DISPLAY_VGA, 8, 8, 0},
      {DISPLAY_8514A, 17, 8, 3}, {DISPLAY_8514A, 30, 12, 7},       {DISPLAY_8514A, 12, 8, 8},
      {DISPLAY_VGA, 14, 8, 1},   {DISPLAY_VGA, 17, 8, 4},          {DISPLAY_VGA, 12, 8, 9},
      {DISPLAY_EGA, 12, 8, 1},   {DISPLAY_EGA, 14, 8, 2},          {DISPLAY_CGA, 12, 8, 1},
      {DISPLAY_CGA, 30, 12, 9},  {DISPLAY_MONOCHROME, 99, 99, 10}, {5, 17, 8, 5},
      {DISPLAY_8514A, 8, 12, 8},  // width and height swapped match nothing
  };
  for (const PositionCase& c : cases) {
    AppState.videoConfig.adapter = c.adapter;
    EXPECT_EQ(CellSizeListPosition(c.height, c.width), c.position)
        << "adapter " << c.adapter << ", " << c.width << " x " << c.height;
  }
}

// Position 0 stands for no month or no day, and the other positions equal the number itself.
// Position 7 in the month list is July and is stored as "07"; position 0 is stored as "00". Month
// and day are independent, so a day without a month is kept as it is.
TEST_F(ConfigDialogTest, ABirthdayIsStoredAsTwoDigitTexts) {
  struct Case {
    SHORT month;
    SHORT day;
    const char* monthName;
    const char* dayText;
    const char* storedMonth;
    const char* storedDay;
  };
  const Case cases[] = {
      {7, 4, "July", "4", "07", "04"},     {12, 31, "December", "31", "12", "31"},
      {0, 0, "-None-", "--", "00", "00"},  {0, 15, "-None-", "15", "00", "15"},
      {10, 9, "October", "9", "10", "09"},
  };
  // Starts from a birthday that is none of the cases, so the first case has to change both texts.
  // Each later case starts from what the one before it stored.
  SetBirthday("03", "21");
  for (const Case& c : cases) {
    const HWND dlg = Open();
    Select(dlg, IDC_BIRTH_MONTH, c.month);
    Select(dlg, IDC_BIRTH_DAY, c.day);
    EXPECT_EQ(SelectedText(dlg, IDC_BIRTH_MONTH), c.monthName);
    EXPECT_EQ(SelectedText(dlg, IDC_BIRTH_DAY), c.dayText);
    OkAndClose();
    EXPECT_STREQ(calendarSettings.birthMonth, c.storedMonth);
    EXPECT_STREQ(calendarSettings.birthDay, c.storedDay);

    // And the next opening shows it again.
    Open();
    EXPECT_EQ(Selection(dialog_, IDC_BIRTH_MONTH), c.month);
    EXPECT_EQ(Selection(dialog_, IDC_BIRTH_DAY), c.day);
  }
}

// No item stands for month 13 or day 99, so neither list has a selection, and OK must not
// overwrite the texts with "00".
TEST_F(ConfigDialogTest, AnUnusableBirthdayOpensWithNothingSelectedAndOkKeepsIt) {
  SetBirthday("13", "99");
  const HWND dlg = Open();
  EXPECT_EQ(Selection(dlg, IDC_BIRTH_MONTH), LIT_NONE);
  EXPECT_EQ(Selection(dlg, IDC_BIRTH_DAY), LIT_NONE);
  OkAndClose();
  EXPECT_STREQ(calendarSettings.birthMonth, "13");
  EXPECT_STREQ(calendarSettings.birthDay, "99");
}

TEST_F(ConfigDialogTest, CancelDropsThePendingValues) {
  SetBirthday("05", "06");
  const CalendarSettings before = calendarSettings;
  const HWND dlg = Open();
  Select(dlg, IDC_FOREGROUND, 0);
  Select(dlg, IDC_CELL_SIZE, 1);
  Select(dlg, IDC_BIRTH_MONTH, 11);
  dialog_items::Click(dlg, IDC_SAVE_POSITION);
  Press(dlg, DID_CANCEL);
  Close();
  // Comparing the encoded records covers the settings in one step instead of field by field.
  EXPECT_EQ(EncodeSettings(calendarSettings), EncodeSettings(before));
  EXPECT_FALSE(AppState.savePosition);
}

// Unlike the other controls, this check box writes AppState.saveToProfile on the click itself, so
// CANCEL has nothing to drop. Both directions are tried, setting and clearing, each ended by
// CANCEL.
TEST_F(ConfigDialogTest, SaveValuesToDiskTakesEffectAtOnceAndSurvivesCancel) {
  HWND dlg = Open();
  dialog_items::Click(dlg, IDC_SAVE_TO_DISK);
  EXPECT_TRUE(Checked(dlg, IDC_SAVE_TO_DISK));
  EXPECT_TRUE(AppState.saveToProfile);
  Press(dlg, DID_CANCEL);
  Close();
  EXPECT_TRUE(AppState.saveToProfile);

  dlg = Open();
  EXPECT_TRUE(Checked(dlg, IDC_SAVE_TO_DISK));
  dialog_items::Click(dlg, IDC_SAVE_TO_DISK);
  EXPECT_FALSE(AppState.saveToProfile);
  Press(dlg, DID_CANCEL);
  Close();
  EXPECT_FALSE(AppState.saveToProfile);
}

TEST_F(ConfigDialogTest, SaveWindowPositionAlwaysOpensClear) {
  HWND dlg = Open();
  dialog_items::Click(dlg, IDC_SAVE_POSITION);
  EXPECT_TRUE(Checked(dlg, IDC_SAVE_POSITION));
  EXPECT_FALSE(AppState.savePosition);  // only OK commits it
  OkAndClose();
  EXPECT_TRUE(AppState.savePosition);

  dlg = Open();
  // The box opens clear although savePosition is still TRUE from the first round, and OK then
  // commits the clear box. The wish to save the position thus lasts for one use of the dialog.
  EXPECT_FALSE(Checked(dlg, IDC_SAVE_POSITION));
  OkAndClose();
  EXPECT_FALSE(AppState.savePosition);
}

TEST_F(ConfigDialogTest, EveryListHoldsItsItemsOnceHoweverOftenItOpens) {
  const auto expectOnce = [](HWND dlg) {
    EXPECT_EQ(ListItems(dlg, IDC_FOREGROUND).size(), ColourChoiceTable.size());
    EXPECT_EQ(ListItems(dlg, IDC_BACKGROUND).size(), ColourChoiceTable.size());
    // Eight is the length of the 8514/A list, the adapter that SetUp chose.
    EXPECT_EQ(ListItems(dlg, IDC_CELL_SIZE).size(), 8u);
    EXPECT_EQ(ListItems(dlg, IDC_BIRTH_MONTH).size(), MonthChoiceTable.size());
    EXPECT_EQ(ListItems(dlg, IDC_BIRTH_DAY).size(), DayChoiceTable.size());
  };
  expectOnce(Open());
  expectOnce(Open());
  // The same dialog initialised again refills rather than appends.
  WinSendMsg(dialog_, WM_INITDLG, MPFROMHWND(dialog_), MPVOID);
  expectOnce(dialog_);
  // Refilling empties the list and with it the selection, so the initialisation has to select the
  // stored size again.
  EXPECT_EQ(SelectedText(dialog_, IDC_CELL_SIZE), "8 x 17");
}

TEST_F(ConfigDialogTest, EveryListShowsItsSelectedItemWhenTheDialogOpens) {
  calendarSettings.fillAttr = 0x1F;  // White, the last colour but one, on Dk. Blue
  SetBirthday("12", "31");           // the last month and day
  std::vector<std::string> notShown;
  // The driver must be in place before WinDlgBox, which does not return until the dialog is
  // dismissed; the checks therefore run inside it, while the dialog is up.
  platform_testing::SetDialogDriver([&](HWND dlg) {
    // Delivers the pending messages first, so that visibility and scroll positions are settled
    // before they are measured.
    platform_testing::Pump();
    for (USHORT id :
         {IDC_FOREGROUND, IDC_BACKGROUND, IDC_CELL_SIZE, IDC_BIRTH_MONTH, IDC_BIRTH_DAY}) {
      auto* view = qobject_cast<QAbstractItemView*>(dialog_items::ControlWidget(dlg, id));
      ASSERT_NE(view, nullptr);
      // The whole row must lie within the viewport; an item cut off at the edge counts as not
      // shown.
      const QRect row = dialog_items::ItemRect(dlg, id, Selection(dlg, id));
      if (!view->isVisible() || !view->viewport()->rect().contains(row))
        notShown.push_back(SelectedText(dlg, id));
    }
    // Ends the modal dialog, which lets WinDlgBox return to the test.
    Press(dlg, DID_CANCEL);
  });
  WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, CONFIGDLGPROC, NULLHANDLE, DLG_CONFIG, nullptr);
  // Comparing with an empty vector makes a failure print the texts of the items that were out of
  // view.
  EXPECT_EQ(notShown, std::vector<std::string>{});
}

}  // namespace
