// The program's start-up path, run in-process: the frame it opens, the
// timer-failure path and every way of closing the window.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <ostream>
#include <vector>

#include "platform/dlg.h"
#include "platform/prf.h"
#include "platform/vio.h"
#include "resources/ids.h"
#include "shell/startup.h"
#include "state/app_state.h"
#include "state/settings.h"
#include "support/dialog_items.h"
#include "support/loop_watch.h"
#include "support/message_sequence.h"
#include "support/platform_testing.h"
#include "support/program_fixture.h"

// Where the program's loop runs, a test's callback to RunProgram inspects or drives the live
// window and then closes it, so the call returns. The frame is gone by then, so whatever depends
// on it is copied into locals inside the callback and checked afterwards. Tests of saved geometry
// write an encoded settings image to the profile before the run and compare calendarSettings with
// it after the run. The parameterised suites take their rows from tables, and the PrintTo
// overloads make failing values readable. The timer tests set the timer limit to 0 and expect the
// program to end without entering its loop.
static void PrintTo(const QSize& size, std::ostream* os) {
  *os << size.width() << " x " << size.height();
}

namespace {

using platform_testing::MessageRecord;

class StartupTest : public ProgramFixture {};

TEST_F(StartupTest, OpensWithTheDefaultSizeWhereTheShellPutsIt) {
  SWP swp{};
  RunProgram([&] {
    WinQueryWindowPos(AppState.hwndFrame, &swp);
    CloseProgram();
  });
  // Only the size is checked, because the position is the shell's choice.
  EXPECT_EQ(swp.cx, 200);
  EXPECT_EQ(swp.cy, 257);
}

TEST_F(StartupTest, MovesAndSizesTheFrameToASavedPosition) {
  CalendarSettings saved;
  saved.windowX = 120;
  saved.windowY = 80;
  saved.windowCx = 300;
  saved.windowCy = 320;
  // The image has to be in the profile before RunProgram, since the program takes its geometry
  // from there while starting.
  const SettingsImage image = EncodeSettings(saved);
  ASSERT_TRUE(
      PrfWriteProfileData(HINI_PROFILE, kProfileApp, kProfileKey, image.data(), kSettingsSize));
  SWP swp{};
  RunProgram([&] {
    WinQueryWindowPos(AppState.hwndFrame, &swp);
    CloseProgram();
  });
  EXPECT_EQ(swp.x, 120);
  EXPECT_EQ(swp.y, 80);
  EXPECT_EQ(swp.cx, 300);
  EXPECT_EQ(swp.cy, 320);
}

// Every time a window is shown (a widget) or exposed (its native window),
// and its size then.
class ShowWatch : public QObject {
 public:
  // The pointers serve as identities to compare, so an entry does no harm after its object is
  // destroyed.
  std::vector<std::pair<QObject*, QSize>> shown;
  std::vector<std::pair<QObject*, QSize>> exposed;

  // Picks one window's sizes in the order of its events, so a frame shown at one size and then at
  // another would give two entries.
  std::vector<QSize> Of(const std::vector<std::pair<QObject*, QSize>>& seen,
                        const QObject* window) const {
    std::vector<QSize> sizes;
    for (const auto& [object, size] : seen)
      if (object == window) sizes.push_back(size);
    return sizes;
  }

 protected:
  // Installed on qApp, this sees the events of every object, and it returns false so that each
  // event still reaches its target.
  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      // Child widgets get Show events too; isWindow() keeps the top-level ones.
      if (auto* widget = qobject_cast<QWidget*>(target); widget && widget->isWindow())
        shown.emplace_back(target, widget->size());
    } else if (event->type() == QEvent::Expose) {
      // Qt also sends Expose when a window stops being visible, and isExposed() drops those.
      if (auto* window = qobject_cast<QWindow*>(target); window && window->isExposed())
        exposed.emplace_back(target, window->size());
    }
    return false;
  }
};

TEST_F(StartupTest, TheFrameIsFirstShownAtItsSize) {
  ShowWatch watch;
  // The filter goes in before the run, or the frame's first Show would be missed.
  qApp->installEventFilter(&watch);
  QSize final;
  std::vector<QSize> shown, exposed;
  RunProgram([&] {
    // Lets pending events, such as the native window's Expose, arrive before the lists are read.
    platform_testing::Pump();
    QWidget* frame = FrameWidget();
    final = frame->size();
    shown = watch.Of(watch.shown, frame);
    exposed = watch.Of(watch.exposed, frame->windowHandle());
    CloseProgram();
  });
  qApp->removeEventFilter(&watch);
  const std::vector<QSize> once = {final};
  EXPECT_EQ(shown, once);
  // Without this check the loop below would pass on an empty list. Several exposures are allowed,
  // but each must have the final size.
  ASSERT_FALSE(exposed.empty());
  for (const QSize& size : exposed) EXPECT_EQ(size, final);
}

// A saved size too small to show the menu bar and one row of cells.
struct TooSmall {
  // Becomes part of the test's name, so it must be unique in the table and use only letters,
  // digits and underscores.
  const char* name;
  SHORT cx;
  SHORT cy;
};
void PrintTo(const TooSmall& c, std::ostream* os) {
  *os << c.name;
}

class TooSmallTest : public ProgramFixture, public ::testing::WithParamInterface<TooSmall> {
 protected:
  // What the frame shows at its size: the height of the client, and whether
  // every menu of the menu bar is on it.
  struct Shown {
    SWP swp{};
    int clientHeight = 0;
    bool wholeMenuBar = false;
  };
  // Needs a live frame, so it is called only inside the RunProgram callback.
  static Shown Look() {
    auto* frame = static_cast<QMainWindow*>(FrameWidget());
    Shown shown;
    WinQueryWindowPos(AppState.hwndFrame, &shown.swp);
    shown.clientHeight = frame->centralWidget()->height();
    QMenuBar* bar = frame->menuBar();
    // An empty bar counts as not whole; otherwise the loop below would have nothing to refute it.
    shown.wholeMenuBar = !bar->actions().isEmpty();
    for (QAction* action : bar->actions())
      shown.wholeMenuBar &= bar->rect().contains(bar->actionGeometry(action));
    return shown;
  }
};

TEST_P(TooSmallTest, IsRaisedToTheMenuBarAndOneRowAndTheRecordKept) {
  CalendarSettings saved;
  saved.windowCx = GetParam().cx;
  saved.windowCy = GetParam().cy;
  const SettingsImage image = EncodeSettings(saved);
  ASSERT_TRUE(
      PrfWriteProfileData(HINI_PROFILE, kProfileApp, kProfileKey, image.data(), kSettingsSize));
  Shown atStart, userShrunk;
  QSize minimum;
  RunProgram([&] {
    platform_testing::Pump();
    atStart = Look();
    QWidget* frame = FrameWidget();
    // minimumSize() leaves out the window's decorations while swp counts them, so the difference
    // between the outer and inner sizes is added before the two are compared.
    minimum = frame->minimumSize() + (frame->frameGeometry().size() - frame->geometry().size());
    // Qt clamps the request to the minimum size, so this ends at the smallest frame allowed.
    frame->resize(1, 1);  // as far as a user may drag the border
    platform_testing::Pump();
    userShrunk = Look();
    CloseProgram();
  });
  for (const Shown& shown : {atStart, userShrunk}) {
    EXPECT_TRUE(shown.wholeMenuBar);
    EXPECT_EQ(shown.clientHeight, 17);  // one row of 8 x 17 cells
    EXPECT_EQ(shown.swp.cy, minimum.height());
  }
  // A width that is large enough stays.
  EXPECT_EQ(atStart.swp.cx, std::max<int>(GetParam().cx, minimum.width()));
  EXPECT_EQ(userShrunk.swp.cx, minimum.width());
  // Raising the frame must not leak into the settings: Negative still holds -40 and -1 after the
  // run, although the window was larger.
  EXPECT_EQ(calendarSettings.windowCx, GetParam().cx);
  EXPECT_EQ(calendarSettings.windowCy, GetParam().cy);
}

const TooSmall kTooSmall[] = {
    {"Zero", 0, 0},
    {"One", 1, 1},
    {"Negative", -40, -1},
    {"OnlyTheHeight", 500, 1},
};

INSTANTIATE_TEST_SUITE_P(Sizes, TooSmallTest, ::testing::ValuesIn(kTooSmall),
                         [](const auto& size) { return std::string(size.param.name); });

// A saved geometry of any numbers (a hand-edited or damaged store) is used
// as it stands: the frame's title bar lies on the screen, where it can be
// grabbed, and the record keeps its numbers.
struct SavedGeometry {
  const char* name;
  SHORT x, y, cx, cy;
};
void PrintTo(const SavedGeometry& c, std::ostream* os) {
  *os << c.name;
}

class SavedGeometryTest : public ProgramFixture,
                          public ::testing::WithParamInterface<SavedGeometry> {};

TEST_P(SavedGeometryTest, LeavesTheTitleBarOnTheScreenAndTheRecordKept) {
  const SavedGeometry& g = GetParam();
  CalendarSettings saved;
  saved.windowX = g.x;
  saved.windowY = g.y;
  saved.windowCx = g.cx;
  saved.windowCy = g.cy;
  const SettingsImage image = EncodeSettings(saved);
  ASSERT_TRUE(
      PrfWriteProfileData(HINI_PROFILE, kProfileApp, kProfileKey, image.data(), kSettingsSize));
  QRect frame, screen;
  RunProgram([&] {
    platform_testing::Pump();
    QWidget* widget = FrameWidget();
    // The outer rectangle is taken because the title bar lies outside geometry().
    frame = widget->frameGeometry();
    screen = widget->screen()->geometry();
    CloseProgram();
  });
  constexpr int kTitleBar = 48;  // what must stay grabbable
  EXPECT_GE(frame.top(), screen.top());
  // QRect::bottom() is the last row inside. On a screen with rows 0 to 599 the limit is 599 - 48 +
  // 1 = 552, which leaves rows 552 to 599, exactly 48.
  EXPECT_LE(frame.top(), screen.bottom() - kTitleBar + 1);
  // The width of the overlap between frame and screen, with 1 added because both edges are
  // inclusive: a frame from -152 to 47 shows 47 - 0 + 1 = 48 columns. A frame narrower than 48
  // need only show its whole width.
  EXPECT_GE(std::min(frame.right(), screen.right()) - std::max(frame.left(), screen.left()) + 1,
            std::min(kTitleBar, frame.width()));
  EXPECT_EQ(calendarSettings.windowX, g.x);
  EXPECT_EQ(calendarSettings.windowY, g.y);
  EXPECT_EQ(calendarSettings.windowCx, g.cx);
  EXPECT_EQ(calendarSettings.windowCy, g.cy);
}

// The rows sit at the ends of SHORT's range, where a sum such as 32767 + 32767 no longer fits in a
// SHORT.
const SavedGeometry kSavedGeometries[] = {
    {"FarBelowAndUpsideDown", 0, -32768, 200, -32768},  // 20 1F 00 00 00 80 00 80
    {"AllLargest", 32767, 32767, 32767, 32767},
    {"AllSmallest", -32768, -32768, -32768, -32768},
    {"NegativeWidth", 0, 0, -32768, 200},
    {"FarAboveAtTheLeftEdge", -2, 32767, 1, -32768},
};

INSTANTIATE_TEST_SUITE_P(Records, SavedGeometryTest, ::testing::ValuesIn(kSavedGeometries),
                         [](const auto& g) { return std::string(g.param.name); });

TEST_F(StartupTest, TheSmallestFrameHoldsOneRowOfALargerCell) {
  int clientHeight = 0;
  RunProgram([&] {
    // The height comes first: cells 30 high and 12 wide, hence the client height of 30 expected
    // below. The Pump that follows lets the change take effect before the frame is shrunk.
    VioSetDeviceCellSize(30, 12, AppState.hvps);
    platform_testing::Pump();
    FrameWidget()->resize(1, 1);
    platform_testing::Pump();
    clientHeight = static_cast<QMainWindow*>(FrameWidget())->centralWidget()->height();
    CloseProgram();
  });
  EXPECT_EQ(clientHeight, 30);
}

TEST_F(StartupTest, WithoutATimerShowsTheBoxAndRunsNoLoop) {
  platform_testing::SetTimerLimit(0);
  bool loopRan = false;
  EXPECT_EQ(RunProgram([&] { loopRan = true; }), 0);
  EXPECT_FALSE(loopRan);
  // An ASSERT, because the next line indexes the first box.
  ASSERT_EQ(platform_testing::MessageBoxes().size(), 1u);
  const auto& box = platform_testing::MessageBoxes()[0];
  EXPECT_EQ(box.text, "Too many clocks or timers");
  EXPECT_EQ(box.caption, "Dayloom");
  EXPECT_EQ(box.style, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(box.parent, HWND_DESKTOP);
  EXPECT_EQ(box.owner, client);
  EXPECT_FALSE(WinIsWindow(AppState.hab, AppState.hwndFrame));
}

TEST_F(StartupTest, WithoutATimerTheShownBoxEndsAtItsOkAndSoDoesTheProgram) {
  platform_testing::SetTimerLimit(0);
  // The fake host now passes the request to the real message box instead of recording it and
  // answering at once.
  platform_testing::ShowMessageBoxes();
  QString text;
  loop_watch::ActWhileWaiting clickOk([&] {
    QMessageBox* box = dialog_items::ShownMessageBox();
    // A failure here leaves only the lambda; text then stays empty and the comparison after the
    // run fails too.
    ASSERT_NE(box, nullptr);
    text = box->text();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  EXPECT_EQ(RunDayloom(), 0);
  EXPECT_TRUE(clickOk.Acted());
  EXPECT_FALSE(clickOk.WaitedAfterTheAct());  // no timer would ever have woken it
  EXPECT_EQ(text, QStringLiteral("Too many clocks or timers"));
  EXPECT_FALSE(WinIsWindow(AppState.hab, AppState.hwndFrame));
}

struct CloseRoute {
  const char* name;
  // Gets both the client handle and the frame widget; a route uses the one it needs.
  std::function<void(HWND client, QWidget* frame)> close;
};
void PrintTo(const CloseRoute& c, std::ostream* os) {
  *os << c.name;
}

class CloseTest : public ProgramFixture, public ::testing::WithParamInterface<CloseRoute> {};

TEST_P(CloseTest, EndsTheLoopStopsTheTimerAndDestroysTheWindow) {
  // Recording starts before the run so that the close and destroy messages are both caught.
  platform_testing::RecordMessages(true);
  const int code = RunProgram([&] {
    GetParam().close(client, FrameWidget());
    // A posted message is only queued when close returns, so the pump delivers it here.
    platform_testing::Pump();
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(WinIsWindow(AppState.hab, AppState.hwndFrame));
  // The close, however it came, and then the window's end.
  EXPECT_TRUE(message_sequence::SameMessages(
      {{MessageRecord{client, WM_CLOSE, 0, 0, false}, message_sequence::kSentOrPosted},
       message_sequence::Sent(client, WM_DESTROY)},
      message_sequence::MessagesTo(client, {WM_CLOSE, WM_DESTROY})));
  // The program left no timer running: with room for one, one starts.
  platform_testing::SetTimerLimit(1);
  // The program's windows are gone, so this dialog exists only to own the trial timer.
  const HWND carrier =
      WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, NULLHANDLE, DLG_ABOUT, nullptr);
  EXPECT_NE(WinStartTimer(AppState.hab, carrier, 1, 1000), 0);
  WinDestroyWindow(carrier);
}

// ExitCommand posts to the client, while the other routes act on the frame's widget as keys or a
// window close would.
const CloseRoute kCloseRoutes[] = {
    {"ExitCommand",
     [](HWND c, QWidget*) { WinPostMsg(c, WM_COMMAND, MPFROMUSHORT(18), MPFROM2SHORT(2, 0)); }},
    {"CtrlX", [](HWND, QWidget* f) { QTest::keyClick(f, Qt::Key_X, Qt::ControlModifier); }},
    {"F3", [](HWND, QWidget* f) { QTest::keyClick(f, Qt::Key_F3); }},
    {"WindowClose", [](HWND, QWidget* f) { f->close(); }},
};

// Names each case after its route, as in
// Routes/CloseTest.EndsTheLoopStopsTheTimerAndDestroysTheWindow/F3.
INSTANTIATE_TEST_SUITE_P(Routes, CloseTest, ::testing::ValuesIn(kCloseRoutes),
                         [](const auto& route) { return std::string(route.param.name); });

}  // namespace
