// The one queue: paints, and the order in which messages reach procedures.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/window/queue.h"
#include "platform/window/records.h"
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

}  // namespace
