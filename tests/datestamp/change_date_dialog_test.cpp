// The Change File Date dialog driven by messages: what it shows of the file,
// where its lists open, and what OK, CANCEL and HELP leave in workingStatus.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <string>
#include <utility>
#include <vector>

#include "change_date_fixture.h"
#include "config/choice_tables.h"
#include "support/message_sequence.h"

namespace {

using dialog_items::Checked;
using dialog_items::ListItems;
using dialog_items::Select;
using dialog_items::SelectedText;
using dialog_items::Selection;

// The fields of workingStatus outside its last-write stamp (date, time and
// offset).
FILESTATUS WithoutLastWrite(FILESTATUS status) {
  // The status is a copy, so the caller's fields stay intact. Blanking the same three fields on
  // both sides lets a byte comparison prove that the rest of the structure is unchanged.
  status.fdateLastWrite = FDATE{0};
  status.ftimeLastWrite = FTIME{0};
  status.timezoneLastWrite = TIMEZONE_UNDEFINED;
  return status;
}

// The lists open on the last-write stamp, not on the creation or last-access one, and 14:05:36
// shows as hour 14 and minute 5 because there is no list for seconds. The slack is the unused
// share of the allocation: (2048 - 1000) / 2048 = 51.17%.
TEST_F(ChangeDateTest, ShowsTheFileAndOpensTheListsOnItsLastWriteStamp) {
  const HWND dlg = Open();
  EXPECT_EQ(Text(IDC_FILE_PATH), "File:  /home/ann/letters/ledger.txt");
  // The creation text ends in a blank that the other two stamps do not have; a comparison without
  // it would fail.
  EXPECT_EQ(Text(IDC_CREATION), "00-00-00   00:00:00 ");
  EXPECT_EQ(Text(IDC_LAST_WRITE), "12-21-90   14:05:36");
  EXPECT_EQ(Text(IDC_LAST_ACCESS), "12-31-99   23:59:58");
  EXPECT_EQ(Text(IDC_SIZES), "File Size 1000     Space Allocated 2048     Slack 51.17%");
  EXPECT_EQ(Text(IDC_ATTRIBUTE), "Attribute Value 1");
  EXPECT_EQ(Text(IDC_CURRENT_DATE), "January 3, 1991");

  EXPECT_EQ(SelectedText(dlg, IDC_YEAR), "1990");
  EXPECT_EQ(SelectedText(dlg, IDC_MONTH), "December");
  EXPECT_EQ(SelectedText(dlg, IDC_DAY), "21");
  EXPECT_EQ(SelectedText(dlg, IDC_HOUR), "14");
  EXPECT_EQ(SelectedText(dlg, IDC_MINUTE), "5");
  EXPECT_FALSE(Checked(dlg, IDC_USE_CURRENT_DATE));
}

TEST_F(ChangeDateTest, StampTextsCarryATwoDigitYearAndEvenSeconds) {
  struct Case {
    FDATE date;
    FTIME time;
    const char* text;
  };
  // MakeFDate takes day, month and years since 1980; MakeFTime takes two-second units, minutes and
  // hours. So 29 units print as 58 seconds, and a year field of 127 is 2107 and prints as 07. A
  // year field of 0 prints as 00, even with a day and month set, while 1 prints as 81.
  const Case cases[] = {
      {FDATE{0}, FTIME{0}, "00-00-00   00:00:00"},  // no stamp
      {MakeFDate(1, 1, 0), MakeFTime(0, 0, 0), "01-01-00   00:00:00"},
      {MakeFDate(2, 3, 1981 - 1980), MakeFTime(1, 2, 3), "03-02-81   03:02:02"},
      {MakeFDate(31, 12, 1999 - 1980), MakeFTime(29, 59, 23), "12-31-99   23:59:58"},
      {MakeFDate(29, 2, 2000 - 1980), MakeFTime(15, 0, 12), "02-29-00   12:00:30"},
      {MakeFDate(4, 7, 2026 - 1980), MakeFTime(0, 30, 8), "07-04-26   08:30:00"},
      {MakeFDate(31, 12, 127), MakeFTime(29, 59, 23), "12-31-07   23:59:58"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case starts from a fresh status and puts one stamp into all three places, so the three
    // texts can differ only by the creation line's trailing blank.
    FILESTATUS status = StatusOf1990();
    status.fdateCreation = c.date;
    status.ftimeCreation = c.time;
    status.fdateLastWrite = c.date;
    status.ftimeLastWrite = c.time;
    status.fdateLastAccess = c.date;
    status.ftimeLastAccess = c.time;
    UseFile("f", status);
    Open();
    EXPECT_EQ(Text(IDC_CREATION), std::string(c.text) + " ");
    EXPECT_EQ(Text(IDC_LAST_WRITE), c.text);
    EXPECT_EQ(Text(IDC_LAST_ACCESS), c.text);
  }
}

TEST_F(ChangeDateTest, SizesPrintWholeAndSlackIsNeverNegative) {
  // 5368709120 bytes do not fit into 32 bits, so a size cut to an ULONG on its way to the text
  // would show here.
  constexpr ULONGLONG kFiveGiB = 5ull << 30;
  struct Case {
    ULONGLONG size;
    ULONGLONG allocated;
    const char* text;
  };
  // Slack is (allocated - size) / allocated: 2000 of 3000 gives 66.67%. With nothing allocated
  // there is no divisor, and with fewer bytes allocated than the file is long the difference would
  // be negative; both cases must print 0.00%. The last row needs more than 32 bits for the
  // allocation alone.
  const Case cases[] = {
      {1000, 2048, "File Size 1000     Space Allocated 2048     Slack 51.17%"},
      {1000, 3000, "File Size 1000     Space Allocated 3000     Slack 66.67%"},
      {4096, 4096, "File Size 4096     Space Allocated 4096     Slack 0.00%"},
      {0, 4096, "File Size 0     Space Allocated 4096     Slack 100.00%"},
      {0, 0, "File Size 0     Space Allocated 0     Slack 0.00%"},                  // empty
      {kFiveGiB, 0, "File Size 5368709120     Space Allocated 0     Slack 0.00%"},  // sparse
      {kFiveGiB, 8192, "File Size 5368709120     Space Allocated 8192     Slack 0.00%"},
      {3'000'000'000u, 1ull << 32,
       "File Size 3000000000     Space Allocated 4294967296     Slack 30.15%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FILESTATUS status = StatusOf1990();
    status.cbFile = c.size;
    status.cbFileAlloc = c.allocated;
    UseFile("f", status);
    Open();
    EXPECT_EQ(Text(IDC_SIZES), c.text);
  }
}

TEST_F(ChangeDateTest, TheFixedTextsReadAsTheTemplateHasThem) {
  const HWND dlg = Open();
  QWidget* widget = dialog_items::DialogWidget(DLG_CHANGE_DATE);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->windowTitle(), QStringLiteral("Change File Date"));
  std::vector<QString> labels;
  // Labels without an identifier of their own share the object name built from ID_NONE, which
  // separates the fixed texts from the statics that the dialog fills in.
  for (const QLabel* label : widget->findChildren<QLabel*>())
    if (label->objectName() == QStringLiteral("control-%1").arg(ID_NONE))
      labels.push_back(label->text());
  // The trailing blank in "Hour " belongs to the text and is compared with it.
  const std::vector<QString> expected = {"Creation", "Last Written", "Last Accessed", "Year",
                                         "Month",    "Day",          "Hour ",         "Minute"};
  EXPECT_EQ(labels, expected);
  auto* check =
      qobject_cast<QAbstractButton*>(dialog_items::ControlWidget(dlg, IDC_USE_CURRENT_DATE));
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->text(), QStringLiteral("Datestamp file with Current Date - "));
}

// Each list's heading stands above it, wholly readable.
TEST_F(ChangeDateTest, TheListHeadingsStandAboveTheirLists) {
  const HWND dlg = Open();
  QWidget* widget = dialog_items::DialogWidget(DLG_CHANGE_DATE);
  ASSERT_NE(widget, nullptr);
  const std::pair<const char*, USHORT> headings[] = {{"Year", IDC_YEAR},
                                                     {"Month", IDC_MONTH},
                                                     {"Day", IDC_DAY},
                                                     {"Hour ", IDC_HOUR},
                                                     {"Minute", IDC_MINUTE}};
  for (const auto& [text, list] : headings) {
    SCOPED_TRACE(text);
    const QLabel* heading = nullptr;
    for (const QLabel* label : widget->findChildren<QLabel*>())
      if (label->text() == QString::fromLatin1(text)) heading = label;
    ASSERT_NE(heading, nullptr);
    const QWidget* view = dialog_items::ControlWidget(dlg, list);
    ASSERT_NE(view, nullptr);
    // Measures where the text ends, from the label's top plus the height of its font, instead of
    // using the label's own bottom edge. The label's box may reach into the list as long as the
    // letters do not.
    const int textBottom = heading->y() + heading->fontMetrics().height();
    EXPECT_LE(textBottom, view->y())
        << "heading's text ends at " << textBottom << ", list starts at " << view->y();
  }
}

// A path wider than its static shows elided on screen; the whole of it is
// the tooltip and the accessible name.
TEST_F(ChangeDateTest, ALongPathIsWholeInItsTooltipAndAccessibleName) {
  // The 200 letters in the middle make the line wider than the label; the short name in the same
  // loop covers the case that fits.
  const std::string longName = "/home/ann/" + std::string(200, 'd') + "/ledger.txt";
  for (const std::string& name : {std::string("/home/ann/ledger.txt"), longName}) {
    SCOPED_TRACE(name);
    UseFile(name.c_str(), StatusOf1990());
    const HWND dlg = Open();
    auto* label = qobject_cast<QLabel*>(dialog_items::ControlWidget(dlg, IDC_FILE_PATH));
    ASSERT_NE(label, nullptr);
    const QString whole = QString::fromStdString("File:  " + name);
    EXPECT_EQ(Text(IDC_FILE_PATH), whole.toStdString());
    EXPECT_EQ(label->text(), whole);
    // Measured with the label's own font, so the outcome follows the font actually in use rather
    // than a fixed number of characters.
    const bool wider = label->fontMetrics().horizontalAdvance(whole) > label->width();
    // Checks the premise of the test: the long name has to overflow and the short one has to fit,
    // or the tooltip check below would prove nothing.
    EXPECT_EQ(wider, name == longName);
    // A line that fits has no tooltip, while the accessible name is the whole line in both cases.
    EXPECT_EQ(label->toolTip(), wider ? whole : QString());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), whole);
  }
}

// On screen the long line reads as its middle-elided form would.
TEST_F(ChangeDateTest, ALongPathShowsBothItsEnds) {
  UseFile(("/home/ann/" + std::string(200, 'd') + "/ledger.txt").c_str(), StatusOf1990());
  const HWND dlg = Open();
  auto* label = qobject_cast<QLabel*>(dialog_items::ControlWidget(dlg, IDC_FILE_PATH));
  ASSERT_NE(label, nullptr);
  // Elides to the width of the contents rectangle, the room the text really has inside the label.
  const QString elided = label->fontMetrics().elidedText(label->text(), Qt::ElideMiddle,
                                                         label->contentsRect().width());
  // The file name must survive at the end, otherwise the picture compared below would not show
  // both ends of the path.
  ASSERT_TRUE(elided.endsWith(QStringLiteral("/ledger.txt")));
  // The same line drawn by a plain label of the same size and font.
  auto image = [label](const QString& text) {
    QLabel plain(text);
    plain.setTextFormat(Qt::PlainText);
    plain.setAlignment(label->alignment());
    plain.setFont(label->font());
    plain.setFixedSize(label->size());
    return plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  // Both pictures are converted to the same format, so the comparison is about pixels and not
  // about how they are stored.
  const QImage shown = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown, image(elided));
  // Proves that the comparison can tell the two apart: the label must not look like the unelided
  // text cut off at its edge.
  EXPECT_NE(shown, image(label->text()));
}

// The selections of the opening notify the procedure as clicks would, in
// the lists' order; a year the list does not offer selects nothing there.
TEST_F(ChangeDateTest, OpeningSelectionsNotifyInOrderAndTheCheckBoxDoesNot) {
  struct Case {
    const char* what;
    FDATE date;
    std::vector<USHORT> notifying;
  };
  const std::vector<USHORT> all = {IDC_YEAR, IDC_MONTH, IDC_DAY, IDC_HOUR, IDC_MINUTE};
  // An empty stamp has the year, month and day 0, and each of them is the first position of its
  // list, so all five lists still notify. The year 2026 is past the end of the year list, so that
  // list selects nothing and sends nothing, while the other four do.
  const Case cases[] = {
      {"1990", MakeFDate(21, 12, 1990 - 1980), all},
      {"no stamp: every first item", FDATE{0}, all},
      {"2026", MakeFDate(4, 7, 2026 - 1980), {IDC_MONTH, IDC_DAY, IDC_HOUR, IDC_MINUTE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FILESTATUS status = StatusOf1990();
    status.fdateLastWrite = c.date;
    UseFile("f", status);
    // Drops the records of the previous case before recording starts again, since the record list
    // is shared between openings.
    platform_testing::RecordedMessages().clear();
    platform_testing::RecordMessages(true);
    const HWND dlg = Open();
    platform_testing::RecordMessages(false);

    // WM_INITDLG arrives before the selections it causes, and its first parameter names the year
    // list, the control that is to receive the focus.
    std::vector<message_sequence::Expected> expected = {platform_testing::MessageRecord{
        dlg, WM_INITDLG, MPFROMHWND(WinWindowFromID(dlg, IDC_YEAR)), 0, false}};
    for (USHORT id : c.notifying)
      expected.push_back(message_sequence::Notification(dlg, id, LN_SELECT));
    // No message filter is given, so any further recorded message to the dialog, such as a
    // notification from the check box, breaks the match.
    EXPECT_TRUE(message_sequence::SameMessages(expected, message_sequence::MessagesTo(dlg)));
  }
}

// The position is an index into the list. For the year it counts from 1980, so 20 is 2000; for
// month and day 0 is the empty item, and for hour and minute the position is the number itself.
struct Choice {
  USHORT list;
  SHORT position;
};

// OK with the check box clear writes the lists' choice at 0 seconds, as
// chosen, even where it names no day or time; nothing else changes.
TEST_F(ChangeDateTest, OkWritesTheListsChoiceAsChosen) {
  struct Case {
    const char* what;
    FDATE fileDate;
    std::vector<Choice> choices;
    FDATE date;
    FTIME time;
  };
  const FDATE k1990 = MakeFDate(21, 12, 1990 - 1980);
  // The first row spells out the packed words. The date is 10 << 9 | 12 << 5 | 21 = 0x1595 for 21
  // December 1990, and the time is 14 << 11 | 5 << 5 = 0x70A0 for 14:05. The file's 36 seconds are
  // gone, since the lists cannot express them. The later rows expect impossible values such as 31
  // April or 24:60 to go into the fields unchecked. For 2026 no year is selected, so the year from
  // the file stays until an item is chosen.
  const Case cases[] = {
      {"the lists as they opened", k1990, {}, FDATE{0x1595}, FTIME{0x70A0}},
      {"-None-", k1990, {{IDC_MONTH, 0}}, MakeFDate(21, 0, 10), MakeFTime(0, 5, 14)},
      {"--", k1990, {{IDC_DAY, 0}}, MakeFDate(0, 12, 10), MakeFTime(0, 5, 14)},
      {"hour 24, minute 60",
       k1990,
       {{IDC_HOUR, 24}, {IDC_MINUTE, 60}},
       k1990,
       MakeFTime(0, 60, 24)},
      {"31 April",
       k1990,
       {{IDC_MONTH, 4}, {IDC_DAY, 31}},
       MakeFDate(31, 4, 10),
       MakeFTime(0, 5, 14)},
      {"2000 and midnight",
       k1990,
       {{IDC_YEAR, 20}, {IDC_HOUR, 0}, {IDC_MINUTE, 0}},
       MakeFDate(21, 12, 20),
       MakeFTime(0, 0, 0)},
      {"a later year than the list offers stays",
       MakeFDate(4, 7, 2026 - 1980),
       {{IDC_DAY, 9}},
       MakeFDate(9, 7, 2026 - 1980),
       MakeFTime(0, 5, 14)},
      {"a later year given up for one the list offers",
       MakeFDate(4, 7, 2026 - 1980),
       {{IDC_YEAR, 19}},
       MakeFDate(4, 7, 1999 - 1980),
       MakeFTime(0, 5, 14)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FILESTATUS status = StatusOf1990();
    status.fdateLastWrite = c.fileDate;
    UseFile("f", status);
    const HWND dlg = Open();
    // Each selection notifies the dialog, which is how a choice reaches it; lists that a case does
    // not name keep the value they opened with.
    for (const Choice& choice : c.choices) Select(dlg, choice.list, choice.position);
    EXPECT_EQ(Finish(DID_OK), TRUE);
    EXPECT_EQ(AppState.workingStatus.fdateLastWrite, c.date);
    EXPECT_EQ(AppState.workingStatus.ftimeLastWrite, c.time);
    EXPECT_TRUE(SameBytes(WithoutLastWrite(AppState.workingStatus), WithoutLastWrite(status)));
    // statusAsRead must still hold the file as it was read, so the dialog may write to
    // workingStatus alone.
    EXPECT_TRUE(SameBytes(AppState.statusAsRead, status));
  }
}

// The check box stands for the moment the dialog opened, not the moment OK
// is pressed; 37 seconds are written as twosecs 18.
TEST_F(ChangeDateTest, OkWithTheCheckBoxWritesTheMomentTheDialogOpened) {
  const HWND dlg = Open();
  EXPECT_EQ(Text(IDC_CURRENT_DATE), "January 3, 1991");
  // A different year is chosen in the list first, to show that the check box overrides the lists.
  Select(dlg, IDC_YEAR, 5);
  // Moves the clock on while the dialog is open; a dialog that asked for the time again on OK
  // would write June 1992.
  platform_testing::SetClock(MakeDateTime(1992, 6, 7, 20, 15, 2));
  WinSendDlgItemMsg(dlg, IDC_USE_CURRENT_DATE, BM_SETCHECK, MPFROMUSHORT(1), MPVOID);
  EXPECT_EQ(Finish(DID_OK), TRUE);
  // 3 January 1991 packs as 11 << 9 | 1 << 5 | 3 = 0x1623.
  EXPECT_EQ(AppState.workingStatus.fdateLastWrite, FDATE{0x1623});
  // 9:30:37 packs as 9 << 11 | 30 << 5 | 18 = 0x4BD2; half of 37 is rounded down, so the stamp
  // reads back as 36 seconds.
  EXPECT_EQ(AppState.workingStatus.ftimeLastWrite, FTIME{0x4BD2});
  EXPECT_EQ(FTimeTwoSecs(AppState.workingStatus.ftimeLastWrite), 18);
  EXPECT_TRUE(
      SameBytes(WithoutLastWrite(AppState.workingStatus), WithoutLastWrite(StatusOf1990())));
}

// Every list and the check box are changed, and still the whole of workingStatus must match the
// status the dialog started from, byte for byte. The result FALSE tells the caller that the dialog
// was cancelled.
TEST_F(ChangeDateTest, CancelAfterChangingEverythingWritesNothing) {
  const HWND dlg = Open();
  for (USHORT list : {IDC_YEAR, IDC_MONTH, IDC_DAY, IDC_HOUR, IDC_MINUTE}) Select(dlg, list, 3);
  WinSendDlgItemMsg(dlg, IDC_USE_CURRENT_DATE, BM_SETCHECK, MPFROMUSHORT(1), MPVOID);
  EXPECT_EQ(Finish(DID_CANCEL), FALSE);
  EXPECT_TRUE(SameBytes(AppState.workingStatus, StatusOf1990()));
}

TEST_F(ChangeDateTest, HelpRunsOverTheDialogAndLeavesEveryChoiceAsItWas) {
  const HWND dlg = Open();
  // Each list gets a different position, so a value that ended up in the wrong list would be
  // noticed.
  Select(dlg, IDC_YEAR, 3);
  Select(dlg, IDC_MONTH, 4);
  Select(dlg, IDC_DAY, 5);
  Select(dlg, IDC_HOUR, 6);
  Select(dlg, IDC_MINUTE, 7);
  WinSendDlgItemMsg(dlg, IDC_USE_CURRENT_DATE, BM_SETCHECK, MPFROMUSHORT(1), MPVOID);
  HWND help = NULLHANDLE;
  HWND helpOwner = NULLHANDLE;
  // Installed only after the main dialog is open, so it acts on the help dialog. The owner is
  // queried inside it because the help window no longer exists once the press of HELP returns.
  platform_testing::SetDialogDriver([&](HWND hwnd) {
    help = hwnd;
    helpOwner = WinQueryWindow(hwnd, QW_OWNER, FALSE);
    dialog_items::Press(hwnd, DID_OK);  // "Okay"
  });
  dialog_items::Press(dlg, IDC_HELP);
  // Removed at once, as the driver holds references to local variables of this test.
  platform_testing::SetDialogDriver(nullptr);
  ASSERT_NE(help, NULLHANDLE);
  EXPECT_EQ(helpOwner, dlg);
  // The handle must be dead again, which shows that HELP destroyed its dialog and did not just
  // hide it.
  EXPECT_FALSE(WinIsWindow(NULLHANDLE, help));  // gone again

  const std::vector<std::pair<USHORT, const char*>> shown = {
      {IDC_YEAR, "1983"}, {IDC_MONTH, "April"}, {IDC_DAY, "5"}, {IDC_HOUR, "6"}, {IDC_MINUTE, "7"}};
  for (const auto& [list, text] : shown) EXPECT_EQ(SelectedText(dlg, list), text);
  EXPECT_TRUE(Checked(dlg, IDC_USE_CURRENT_DATE));
  // The lists' choice too is still the one made before HELP.
  WinSendDlgItemMsg(dlg, IDC_USE_CURRENT_DATE, BM_SETCHECK, MPFROMUSHORT(0), MPVOID);
  // With the check box cleared again, OK has to fall back on the lists. It writes 5 April 1983 and
  // 6:07, which shows that neither the help dialog nor the check box disturbed the values chosen
  // earlier.
  EXPECT_EQ(Finish(DID_OK), TRUE);
  EXPECT_EQ(AppState.workingStatus.fdateLastWrite, MakeFDate(5, 4, 3));
  EXPECT_EQ(AppState.workingStatus.ftimeLastWrite, MakeFTime(0, 7, 6));
}

// Nothing carries over from one use to the next: the lists hold their
// tables once, and every text and value comes from the second file.
TEST_F(ChangeDateTest, ASecondOpeningTakesEverythingFromTheSecondFile) {
  // The first use leaves traces on purpose, a changed day and a set check box, which the second
  // opening must not show.
  HWND dlg = Open();
  Select(dlg, IDC_DAY, 9);
  WinSendDlgItemMsg(dlg, IDC_USE_CURRENT_DATE, BM_SETCHECK, MPFROMUSHORT(1), MPVOID);
  ASSERT_EQ(Finish(DID_OK), TRUE);

  // Fields not assigned below stay zero, so the last access reads as an empty stamp and the
  // attribute as 0, where the first file had values in both.
  FILESTATUS second{};
  second.fdateCreation = MakeFDate(1, 2, 2024 - 1980);
  second.ftimeCreation = MakeFTime(5, 6, 7);
  second.fdateLastWrite = MakeFDate(17, 8, 2026 - 1980);
  second.ftimeLastWrite = MakeFTime(20, 45, 22);
  second.cbFile = 10;
  second.cbFileAlloc = 4096;
  UseFile("/srv/second.dat", second);
  platform_testing::SetClock(MakeDateTime(2026, 8, 18, 7, 0, 0));
  dlg = Open();

  // Turns a table of character slots into strings, each read up to its terminator, so that it can
  // be compared with the list's items. A list filled twice would be twice as long and fail.
  auto texts = [](const auto& table) {
    std::vector<std::string> out;
    for (const auto& slot : table) out.emplace_back(slot.data());
    return out;
  };
  EXPECT_EQ(ListItems(dlg, IDC_YEAR), texts(YearChoiceTable));
  EXPECT_EQ(ListItems(dlg, IDC_MONTH), texts(MonthChoiceTable));
  EXPECT_EQ(ListItems(dlg, IDC_DAY), texts(DayChoiceTable));
  EXPECT_EQ(ListItems(dlg, IDC_HOUR), texts(HourChoiceTable));
  EXPECT_EQ(ListItems(dlg, IDC_MINUTE), texts(MinuteChoiceTable));
  EXPECT_EQ(Text(IDC_FILE_PATH), "File:  /srv/second.dat");
  EXPECT_EQ(Text(IDC_CREATION), "02-01-24   07:06:10 ");
  EXPECT_EQ(Text(IDC_LAST_WRITE), "08-17-26   22:45:40");
  EXPECT_EQ(Text(IDC_LAST_ACCESS), "00-00-00   00:00:00");
  // (4096 - 10) / 4096 is 99.756%, rounded to 99.76.
  EXPECT_EQ(Text(IDC_SIZES), "File Size 10     Space Allocated 4096     Slack 99.76%");
  EXPECT_EQ(Text(IDC_ATTRIBUTE), "Attribute Value 0");
  EXPECT_EQ(Text(IDC_CURRENT_DATE), "August 18, 2026");
  // 2026 is not in the year list. A selection here would be left over from 1990, the year of the
  // first file.
  EXPECT_EQ(Selection(dlg, IDC_YEAR), LIT_NONE);
  EXPECT_EQ(SelectedText(dlg, IDC_DAY), "17");
  EXPECT_FALSE(Checked(dlg, IDC_USE_CURRENT_DATE));
  EXPECT_EQ(Finish(DID_OK), TRUE);
  // The day is 17 from the second file, not the 9 chosen in the first use, and the unoffered year
  // is kept from the stamp.
  EXPECT_EQ(AppState.workingStatus.fdateLastWrite, MakeFDate(17, 8, 2026 - 1980));
  // The hour and minute come from the second file, not from the clock set to 7:00, so the check
  // box of the first use has no effect. The 40 seconds become 0 because the lists' choice is what
  // is written.
  EXPECT_EQ(AppState.workingStatus.ftimeLastWrite, MakeFTime(0, 45, 22));
}

}  // namespace
