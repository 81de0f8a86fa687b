// The calendar window through the real start-up path, with a set clock: what
// the screen rows read, how the commands page, and what a tick changes.
#include <gtest/gtest.h>

#include <QTest>
#include <ostream>
#include <string>
#include <vector>

#include "platform/surface/surface_widget.h"
#include "platform/vio.h"
#include "resources/ids.h"
#include "support/message_sequence.h"
#include "support/program_fixture.h"

namespace {

// Reads from column 0, at most 255 cells; the call sets length to the number read. Trailing blanks
// are cut so that the expected rows can be written without padding. For a row of blanks
// find_last_not_of gives npos, npos + 1 wraps to 0, and the whole text is erased.
std::string Row(USHORT row) {
  char buffer[255];
  USHORT length = sizeof buffer;
  VioReadCharStr(buffer, &length, row, 0, AppState.hvps);
  std::string text(buffer, length);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The command is posted as a menu would post it, and the pump handles it before returning, so a
// caller can check its effects on the next line.
void Command(HWND client, USHORT id) {
  WinPostMsg(client, WM_COMMAND, MPFROMUSHORT(id), MPFROM2SHORT(CMDSRC_MENU, 0));
  platform_testing::Pump();
}

class ClientWindowTest : public ProgramFixture {
 protected:
  // Runs the program on `today` and hands the running window to `body`.
  void Run(const DATETIME& today, const std::function<void()>& body) {
    // The clock must be set before start-up, because the window opens on the clock's month. A
    // fatal assertion inside `body` returns from `body` alone, so CloseProgram still runs and the
    // message loop ends.
    platform_testing::SetClock(today);
    RunProgram([&] {
      platform_testing::Pump();
      body();
      CloseProgram();
    });
  }
};

struct MonthScreen {
  int year, month;
  std::vector<std::string> rows;  // rows 3 to 10
};

// A day's last digit stands in column 3 * w + 3, with w the weekday counted from Monday as 0.
// January 2025 begins on a Wednesday, w = 2, so its 1 is in column 9. February 2010 begins on a
// Monday and has 28 days, so it fills just four week rows; the others here take five.
const MonthScreen kMonths[] = {
    {2025,
     1,
     {"     January 2025", "  Mn Tu We Th Fr Sa Su", "         1  2  3  4  5",
      "   6  7  8  9 10 11 12", "  13 14 15 16 17 18 19", "  20 21 22 23 24 25 26",
      "  27 28 29 30 31", ""}},
    {2050,
     9,
     {"     September 2050", "  Mn Tu We Th Fr Sa Su", "            1  2  3  4",
      "   5  6  7  8  9 10 11", "  12 13 14 15 16 17 18", "  19 20 21 22 23 24 25",
      "  26 27 28 29 30", ""}},
    {1800,
     5,
     {"     May 1800", "  Mn Tu We Th Fr Sa Su", "            1  2  3  4", "   5  6  7  8  9 10 11",
      "  12 13 14 15 16 17 18", "  19 20 21 22 23 24 25", "  26 27 28 29 30 31", ""}},
    {2010,
     2,
     {"     February 2010", "  Mn Tu We Th Fr Sa Su", "   1  2  3  4  5  6  7",
      "   8  9 10 11 12 13 14", "  15 16 17 18 19 20 21", "  22 23 24 25 26 27 28", "", ""}},
};

TEST_F(ClientWindowTest, OpensOnTheMonthOfTheClockAndShowsItWhole) {
  for (const MonthScreen& m : kMonths) {
    SCOPED_TRACE(m.rows[0]);
    Run(MakeDateTime(m.year, m.month, 10), [&] {
      for (USHORT r = 0; r < m.rows.size(); ++r)
        EXPECT_EQ(Row(3 + r), m.rows[r]) << "row " << 3 + r;
      EXPECT_EQ(Row(0), "");
      EXPECT_EQ(Row(11), "Next holiday -");
      EXPECT_EQ(Row(14), "  until Christmas");
      EXPECT_EQ(Row(15), "");
      // Rows 9 and 10 of a four-row month are written as blanks, not left out.
      char cells[2 * 22];
      // The length is in bytes, two to a cell with the character first, so 44 bytes cover columns
      // 1 to 22. The loop steps by cells and i + 1 picks the attribute, which tells a written
      // blank by its colour where Row would show only an empty text.
      USHORT length = sizeof cells;
      VioReadCellStr(cells, &length, 10, 1, AppState.hvps);
      for (USHORT i = 0; i < length; i += 2) EXPECT_EQ(static_cast<BYTE>(cells[i + 1]), 0x1F);
      // What a screen reader reads is what the surface holds.
      EXPECT_EQ(platform::SurfaceAccessibleText(AppState.hvps).split('\n').value(3).toStdString(),
                m.rows[0]);
    });
  }
}

TEST_F(ClientWindowTest, ShowsTheNextHolidayAndTheShoppingDays) {
  // Today is not counted but Christmas is: 4 days are left in November and 25 follow in December,
  // which makes 29.
  Run(MakeDateTime(2025, 11, 26), [&] {
    EXPECT_EQ(Row(12), "  Thanksgiving");
    EXPECT_EQ(Row(13), "29 more shopping days");
  });
}

// A command and what must be displayed after it. Steps build on each other, so each starts from
// the month the one before it left.
struct Step {
  USHORT command;
  int year, month;
  bool alarm;
};

struct Walk {
  const char* name;
  DATETIME today;
  std::vector<Step> steps;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the walk's name in its
// messages, not the bytes of the struct.
void PrintTo(const Walk& c, std::ostream* os) {
  *os << c.name;
}

// At a bound the display stays and the alarm sounds: from December 2050 neither the next year nor
// the next month moves it. A clock past the range still opens on its own month, March 2061. There
// the next month is refused, while the next year brings the year back to 2050 and keeps the month,
// with an alarm as well.
const Walk kWalks[] = {
    {"AcrossYearEnds",
     MakeDateTime(1999, 12, 5),
     {{CMD_NEXT_MONTH, 2000, 1, false},
      {CMD_PREVIOUS_MONTH, 1999, 12, false},
      {CMD_NEXT_YEAR, 2000, 12, false},
      {CMD_PREVIOUS_YEAR, 1999, 12, false},
      {CMD_NEXT_MONTH, 2000, 1, false},
      {CMD_CURRENT_DATE, 1999, 12, false}}},
    {"UpperBound",
     MakeDateTime(2049, 12, 5),
     {{CMD_NEXT_YEAR, 2050, 12, false},
      {CMD_NEXT_YEAR, 2050, 12, true},
      {CMD_NEXT_MONTH, 2050, 12, true},
      {CMD_PREVIOUS_MONTH, 2050, 11, false}}},
    {"LowerBound",
     MakeDateTime(1800, 1, 5),
     {{CMD_PREVIOUS_YEAR, 1800, 1, true},
      {CMD_PREVIOUS_MONTH, 1800, 1, true},
      {CMD_NEXT_MONTH, 1800, 2, false}}},
    {"ClockPast2050",
     MakeDateTime(2061, 3, 5),
     {{CMD_NEXT_MONTH, 2061, 3, true}, {CMD_NEXT_YEAR, 2050, 3, true}}},
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the fixture's own.
class NavigationTest : public ClientWindowTest, public ::testing::WithParamInterface<Walk> {};

TEST_P(NavigationTest, StepsAndStopsAtTheBounds) {
  Run(GetParam().today, [&] {
    for (const Step& step : GetParam().steps) {
      // Both records are emptied before each command, so what is checked below comes from this
      // step and not from start-up or an earlier one.
      platform_testing::Alarms().clear();
      platform_testing::RecordedMessages().clear();
      Command(client, step.command);
      EXPECT_EQ(AppState.displayedYear, step.year) << "command " << step.command;
      EXPECT_EQ(AppState.displayedMonth, step.month) << "command " << step.command;
      EXPECT_EQ(platform_testing::Alarms() == std::vector<USHORT>{WA_NOTE}, step.alarm);
      // The window is repainted, in the alarm case as well.
      EXPECT_TRUE(message_sequence::SameMessages({message_sequence::Posted(client, WM_PAINT)},
                                                 message_sequence::MessagesTo(client, {WM_PAINT})))
          << "command " << step.command;
    }
  });
}

// The walk's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Walks, NavigationTest, ::testing::ValuesIn(kWalks),
                         [](const auto& walk) { return std::string(walk.param.name); });

TEST_F(ClientWindowTest, CtrlKeysReachTheCommandsThroughTheAcceleratorTable) {
  Run(MakeDateTime(2025, 1, 15), [&] {
    QWidget* frame = FrameWidget();
    ASSERT_NE(frame, nullptr);
    const struct {
      Qt::Key key;
      int year, month;
    } presses[] = {{Qt::Key_N, 2025, 2}, {Qt::Key_Y, 2026, 2}, {Qt::Key_P, 2026, 1},
                   {Qt::Key_V, 2025, 1}, {Qt::Key_N, 2025, 2}, {Qt::Key_R, 2025, 1}};
    // The presses add up: N and P step a month, Y and V a year, and the last R returns from
    // February to the clock's January 2025. Each key goes to the widget with the focus, as a real
    // one would, or to the frame when none has it.
    for (const auto& press : presses) {
      QTest::keyClick(frame->focusWidget() ? frame->focusWidget() : frame, press.key,
                      Qt::ControlModifier);
      platform_testing::Pump();
      EXPECT_EQ(AppState.displayedYear, press.year);
      EXPECT_EQ(AppState.displayedMonth, press.month);
    }
    EXPECT_EQ(Row(3), "     January 2025");
  });
}

TEST_F(ClientWindowTest, ATickRewritesOnlyTheClockLineAndPaintsNothing) {
  // The two clock readings differ in hour, minute and second but share the day, so the clock line
  // must change while the calendar and the holiday rows have no reason to.
  Run(MakeDateTime(2025, 1, 15, 12, 59, 58), [&] {
    std::vector<std::string> before;
    for (USHORT r = 0; r < 20; ++r) before.push_back(Row(r));
    platform_testing::SetClock(MakeDateTime(2025, 1, 15, 13, 0, 1));
    platform_testing::RecordedMessages().clear();
    // The tick is posted by hand with the id start-up gives its timer, 1, so the test need not
    // wait for the interval.
    WinPostMsg(client, WM_TIMER, MPFROMUSHORT(1), MPVOID);
    platform_testing::Pump();
    EXPECT_TRUE(message_sequence::SameMessages({}, message_sequence::MessagesOf({WM_PAINT})));
    EXPECT_NE(Row(1), before[1]);
    for (USHORT r = 0; r < 20; ++r) {
      if (r == 1) continue;
      EXPECT_EQ(Row(r), before[r]) << "row " << r;
    }
  });
}

}  // namespace
