// The one queue: paints, the order in which messages reach procedures, and
// the hooks that watch it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dlg.h"
#include "platform/window/queue.h"
#include "platform/window/records.h"
#include "resources/ids.h"
#include "support/platform_testing.h"

namespace {

// What the procedure does with its first WM_PAINT.
std::function<void(HWND)> onFirstPaint;
int paints = 0;

MRESULT PaintingProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  if (paints++ == 0 && onFirstPaint) onFirstPaint(hwnd);
  return 0;
}

HWND CreateWindowOf(PFNWP proc) {
  platform::Window record;
  record.parent = HWND_DESKTOP;
  record.proc = proc;
  return platform::CreateWindowRecord(std::move(record), MPVOID);
}

HWND CreatePaintingWindow() {
  return CreateWindowOf(PaintingProc);
}

TEST(PaintQueue, AnInvalidationMadeWhilePaintingBringsAnotherPaint) {
  struct Case {
    const char* name;
    std::function<void(HWND)> firstPaint;
    int expectedPaints;
  };
  const Case cases[] = {
      {"invalidated after the paint began",
       [](HWND hwnd) {
         const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
         WinInvalidateRect(hwnd, nullptr, FALSE);
         WinEndPaint(hps);
       },
       2},
      {"invalidated before it began: this paint covers it",
       [](HWND hwnd) {
         WinInvalidateRect(hwnd, nullptr, FALSE);
         WinEndPaint(WinBeginPaint(hwnd, NULLHANDLE, nullptr));
       },
       1},
      {"never validated: painted once, not again and again", [](HWND) {}, 1},
      {"invalidated and never validated",
       [](HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }, 1},
  };
  platform_testing::Reset();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    onFirstPaint = c.firstPaint;
    paints = 0;
    const HWND hwnd = CreatePaintingWindow();
    ASSERT_NE(hwnd, NULLHANDLE);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    platform_testing::Pump();
    EXPECT_EQ(paints, c.expectedPaints);
    WinDestroyWindow(hwnd);
  }
  onFirstPaint = nullptr;
}

// A procedure that runs a loop of its own on kRunLoop until kEndLoop comes,
// and keeps the order of what reached it.
constexpr USHORT kRunLoop = WM_USER;
constexpr USHORT kEndLoop = WM_USER + 1;
constexpr USHORT kNote = WM_USER + 2;
std::vector<USHORT> reached;
bool loopEnded = false;

MRESULT LoopingProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (msg < WM_USER) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  reached.push_back(msg);
  if (msg == kEndLoop) loopEnded = true;
  if (msg == kRunLoop) {
    int looks = 0;  // a loop that never hears its end gives up, and the test fails
    platform::RunModalLoop(NULLHANDLE, [&looks] { return loopEnded || ++looks > 10000; });
  }
  return 0;
}

// The tests' Pump is the window system's own loop, run until it would wait:
// a loop that a delivered message starts waits for its own end as any
// loop does, and a WM_QUIT stays for the loop outside.
TEST(Pump, DeliversWhatIsQueuedAndLetsALoopItStartsWaitForItsEnd) {
  platform_testing::Reset();
  reached.clear();
  loopEnded = false;
  const HWND hwnd = CreateWindowOf(LoopingProc);
  ASSERT_NE(hwnd, NULLHANDLE);
  int idleCalls = 0;
  platform_testing::SetIdleDriver([&] {
    ++idleCalls;
    WinPostMsg(hwnd, kEndLoop, MPVOID, MPVOID);
  });
  WinPostMsg(hwnd, kNote, MPVOID, MPVOID);
  WinPostMsg(hwnd, kRunLoop, MPVOID, MPVOID);
  platform_testing::Pump();
  EXPECT_TRUE(loopEnded);
  EXPECT_EQ(idleCalls, 1);  // the inner loop waited once; the pump never did
  EXPECT_EQ(reached, (std::vector<USHORT>{kNote, kRunLoop, kEndLoop}));
  EXPECT_EQ(platform_testing::Waits(), 0);

  reached.clear();
  WinPostMsg(hwnd, kNote, MPVOID, MPVOID);
  WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID);
  platform_testing::Pump();
  EXPECT_EQ(reached, (std::vector<USHORT>{kNote}));
  QMSG qmsg{};
  EXPECT_FALSE(WinGetMsg(NULLHANDLE, &qmsg, NULLHANDLE, 0, 0));  // the quit, waiting
  WinDestroyWindow(hwnd);
}

// Two input hooks that note their calls; the later one drops kDrop.
constexpr USHORT kDrop = WM_USER + 3;
std::vector<std::string> inputCalls;
BOOL EarlierInputHook(HAB, QMSG* qmsg) {
  if (qmsg->msg >= WM_USER) inputCalls.push_back("earlier");
  return FALSE;
}
BOOL LaterInputHook(HAB, QMSG* qmsg) {
  if (qmsg->msg >= WM_USER) inputCalls.push_back("later");
  return qmsg->msg == kDrop ? TRUE : FALSE;
}
PFN AsHook(auto* procedure) {
  return reinterpret_cast<PFN>(procedure);
}

TEST(Hooks, TheLastSetIsCalledFirstAndATrueEndsTheTurn) {
  platform_testing::Reset();
  reached.clear();
  loopEnded = true;  // kRunLoop runs no loop
  const HWND hwnd = CreateWindowOf(LoopingProc);
  ASSERT_TRUE(WinSetHook(NULLHANDLE, NULLHANDLE, HK_INPUT, AsHook(&EarlierInputHook), NULLHANDLE));
  ASSERT_TRUE(WinSetHook(NULLHANDLE, NULLHANDLE, HK_INPUT, AsHook(&LaterInputHook), NULLHANDLE));
  ASSERT_TRUE(WinSetHook(NULLHANDLE, NULLHANDLE, HK_INPUT, AsHook(&LaterInputHook), NULLHANDLE));
  struct Step {
    USHORT msg;
    bool releaseLater;  // before the message is posted
    std::vector<std::string> calls;
    std::vector<USHORT> reached;
  };
  const Step steps[] = {
      {kNote, false, {"later", "earlier"}, {kNote}},  // set twice, called once
      {kDrop, false, {"later"}, {}},                  // dropped: the procedure never has it
      {kDrop, true, {"earlier"}, {kDrop}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.msg);
    inputCalls.clear();
    reached.clear();
    if (step.releaseLater) {
      EXPECT_TRUE(
          WinReleaseHook(NULLHANDLE, NULLHANDLE, HK_INPUT, AsHook(&LaterInputHook), NULLHANDLE));
    }
    WinPostMsg(hwnd, step.msg, MPVOID, MPVOID);
    platform_testing::Pump();
    EXPECT_EQ(inputCalls, step.calls);
    EXPECT_EQ(reached, step.reached);
  }
  EXPECT_FALSE(
      WinReleaseHook(NULLHANDLE, NULLHANDLE, HK_INPUT, AsHook(&LaterInputHook), NULLHANDLE));
  EXPECT_TRUE(
      WinReleaseHook(NULLHANDLE, NULLHANDLE, HK_INPUT, AsHook(&EarlierInputHook), NULLHANDLE));
  WinDestroyWindow(hwnd);
}

// An idle hook that notes the dialogs' waits: at the first of a run it
// posts the dialog a message, at the next it dismisses the dialog.
std::vector<std::pair<HWND, BOOL>> dialogWaits;
BOOL DismissingIdleHook(HAB, HWND hwndModal, BOOL first) {
  if (hwndModal == NULLHANDLE) return FALSE;
  dialogWaits.emplace_back(hwndModal, first);
  if (first)
    WinPostMsg(hwndModal, WM_NULL, MPVOID, MPVOID);
  else
    WinDismissDlg(hwndModal, 7);
  return TRUE;
}

TEST(Hooks, AnIdleHookHearsTheFirstWaitOfEachRunOfADialog) {
  platform_testing::Reset();
  dialogWaits.clear();
  ASSERT_TRUE(WinSetHook(NULLHANDLE, NULLHANDLE, HK_IDLE, AsHook(&DismissingIdleHook), NULLHANDLE));
  const HWND dialog =
      WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, NULLHANDLE, DLG_ABOUT, nullptr);
  ASSERT_NE(dialog, NULLHANDLE);
  EXPECT_EQ(WinProcessDlg(dialog), 7);
  EXPECT_EQ(WinProcessDlg(dialog), 7);
  EXPECT_TRUE(
      WinReleaseHook(NULLHANDLE, NULLHANDLE, HK_IDLE, AsHook(&DismissingIdleHook), NULLHANDLE));
  WinDestroyWindow(dialog);
  const std::vector<std::pair<HWND, BOOL>> eachRun = {{dialog, TRUE}, {dialog, FALSE}};
  std::vector<std::pair<HWND, BOOL>> twice = eachRun;
  twice.insert(twice.end(), eachRun.begin(), eachRun.end());
  EXPECT_EQ(dialogWaits, twice);
}

}  // namespace
