// The one queue: paints, and the order in which messages reach procedures.
#include <gtest/gtest.h>

#include <functional>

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

HWND CreatePaintingWindow() {
  platform::Window record;
  record.parent = HWND_DESKTOP;
  record.proc = PaintingProc;
  return platform::CreateWindowRecord(std::move(record), MPVOID);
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

}  // namespace
