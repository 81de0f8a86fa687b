// The program's start-up path, run in-process: the frame it opens, the
// timer-failure path and every way of closing the window.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <algorithm>

#include "platform/prf.h"
#include "shell/startup.h"
#include "state/app_state.h"
#include "state/settings.h"
#include "support/dialog_items.h"
#include "support/loop_watch.h"
#include "support/platform_testing.h"
#include "support/program_fixture.h"

namespace {

using platform_testing::RecordedMessages;

class StartupTest : public ProgramFixture {};

TEST_F(StartupTest, OpensWithTheDefaultSizeWhereTheShellPutsIt) {
  SWP swp{};
  RunProgram([&] {
    WinQueryWindowPos(AppState.hwndFrame, &swp);
    CloseProgram();
  });
  EXPECT_EQ(swp.cx, 200);
  EXPECT_EQ(swp.cy, 257);
}

TEST_F(StartupTest, MovesAndSizesTheFrameToASavedPosition) {
  CalendarSettings saved;
  saved.windowX = 120;
  saved.windowY = 80;
  saved.windowCx = 300;
  saved.windowCy = 320;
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

TEST_F(StartupTest, WithoutATimerShowsTheBoxAndRunsNoLoop) {
  platform_testing::SetTimerLimit(0);
  bool loopRan = false;
  EXPECT_EQ(RunProgram([&] { loopRan = true; }), 0);
  EXPECT_FALSE(loopRan);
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
  platform_testing::ShowMessageBoxes();
  QString text;
  loop_watch::ActWhileWaiting clickOk([&] {
    QMessageBox* box = dialog_items::ShownMessageBox();
    ASSERT_NE(box, nullptr);
    text = box->text();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  EXPECT_EQ(DayloomMain(), 0);
  EXPECT_TRUE(clickOk.Acted());
  EXPECT_FALSE(clickOk.WaitedAfterTheAct());  // no timer would ever have woken it
  EXPECT_EQ(text, QStringLiteral("Too many clocks or timers"));
  EXPECT_FALSE(WinIsWindow(AppState.hab, AppState.hwndFrame));
}

struct CloseRoute {
  const char* name;
  std::function<void(HWND client, QWidget* frame)> close;
};

class CloseTest : public ProgramFixture, public ::testing::WithParamInterface<CloseRoute> {};

TEST_P(CloseTest, EndsTheLoopStopsTheTimerAndDestroysTheWindow) {
  platform_testing::RecordMessages(true);
  const int code = RunProgram([&] {
    GetParam().close(client, FrameWidget());
    platform_testing::Pump();
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(WinIsWindow(AppState.hab, AppState.hwndFrame));
  const auto& log = RecordedMessages();
  const auto destroyed = std::find_if(log.begin(), log.end(), [&](const auto& m) {
    return m.hwnd == client && m.msg == WM_DESTROY;
  });
  ASSERT_NE(destroyed, log.end());
  const auto close = std::find_if(
      log.begin(), log.end(), [&](const auto& m) { return m.hwnd == client && m.msg == WM_CLOSE; });
  EXPECT_LT(close, destroyed);
  EXPECT_EQ(platform_testing::ActiveTimerCount(), 0);
}

const CloseRoute kCloseRoutes[] = {
    {"ExitCommand",
     [](HWND c, QWidget*) { WinPostMsg(c, WM_COMMAND, MPFROMUSHORT(18), MPFROM2SHORT(2, 0)); }},
    {"CtrlX", [](HWND, QWidget* f) { QTest::keyClick(f, Qt::Key_X, Qt::ControlModifier); }},
    {"F3", [](HWND, QWidget* f) { QTest::keyClick(f, Qt::Key_F3); }},
    {"WindowClose", [](HWND, QWidget* f) { f->close(); }},
};

INSTANTIATE_TEST_SUITE_P(Routes, CloseTest, ::testing::ValuesIn(kCloseRoutes),
                         [](const auto& route) { return std::string(route.param.name); });

}  // namespace
