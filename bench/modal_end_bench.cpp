// Time from a user's act that ends a modal loop to the return of the call
// that ran the loop: a click on a message box's OK to WinMessageBox's
// return, a double click that dismisses a dialog to WinDlgBox's return. The
// program's clock timer runs meanwhile, as it does in the program, so a loop
// that missed its end would go on until the next tick.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/dlg.h"
#include "support/platform_testing.h"

namespace {

constexpr USHORT kClockTimer = 1;
constexpr USHORT kClockInterval = 1900;  // ms, as the program's clock

constexpr USHORT kDialog = 950;
constexpr USHORT kList = 951;
constexpr DlgItemTemplate kItems[] = {
    {WC_LISTBOX, kList, "", 5, 5, 90, 60, WS_VISIBLE | WS_TABSTOP},
};
constexpr DlgTemplate kTemplate = {
    kDialog, 437, "Choose", 10, 10, 100, 70, FS_DLGBORDER, FCF_TITLEBAR | FCF_DLGBORDER, kItems};
const DlgTemplate* const kDialogs[] = {&kTemplate};
const ResourceDirectory kResources = {{}, {}, {}, kDialogs};

HMODULE Module() {
  static const HMODULE module = platform_testing::RegisterModule(&kResources);
  return module;
}

// The list's items; LN_ENTER ends the dialog.
MRESULT ChooseDlgProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    for (const char* item : {"alpha", "beta", "gamma"})
      WinSendDlgItemMsg(hwnd, kList, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(item));
    return FALSE;
  }
  if (msg == WM_CONTROL && USHORT2FROMMP(mp1) == LN_ENTER) {
    WinDismissDlg(hwnd, DID_OK);
    return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// A hidden window that carries the clock timer, as the client does.
HWND ClockWindow() {
  static const HWND hwnd = [] {
    const HWND w = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, ChooseDlgProc, Module(), kDialog, nullptr);
    WinStartTimer(NULLHANDLE, w, kClockTimer, kClockInterval);
    return w;
  }();
  return hwnd;
}

// Runs `act` from Qt's events once the loop that `run` starts waits for
// input; returns the seconds from just before the act to run's return.
double SecondsFromActToReturn(const std::function<void()>& act, const std::function<void()>& run) {
  QElapsedTimer clock;
  qint64 actAt = -1;
  platform_testing::SetIdleDriver([&] {
    QTimer::singleShot(0, [&] {
      actAt = clock.nsecsElapsed();
      act();
    });
  });
  clock.start();
  run();
  platform_testing::SetIdleDriver(nullptr);
  return actAt < 0 ? -1 : static_cast<double>(clock.nsecsElapsed() - actAt) / 1e9;
}

void Measure(benchmark::State& state, const std::function<void()>& act,
             const std::function<void()>& run) {
  ClockWindow();
  double worst = 0;
  for (auto _ : state) {
    const double seconds = SecondsFromActToReturn(act, run);
    if (seconds < 0) {
      state.SkipWithError("the act never came");
      return;
    }
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["worst_ms"] = worst * 1e3;
}

void ClickOk() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
}

void BM_MessageBoxOkToReturn(benchmark::State& state) {
  platform_testing::ShowMessageBoxes();
  Measure(state, ClickOk, [] {
    WinMessageBox(HWND_DESKTOP, NULLHANDLE, "File not Found", "Datestamp", 1, MB_OK | MB_ICONHAND);
  });
}
BENCHMARK(BM_MessageBoxOkToReturn)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void DoubleClickTheLastItem() {
  QAbstractItemView* view = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QStringLiteral("control-%1").arg(kList) && w->isVisible())
      view = qobject_cast<QAbstractItemView*>(w);
  if (!view) return;
  QCoreApplication::sendPostedEvents(view, QEvent::MetaCall);  // the view catches up
  const QPoint at = view->visualRect(view->model()->index(2, 0)).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

void BM_DoubleClickToDialogReturn(benchmark::State& state) {
  Measure(state, DoubleClickTheLastItem,
          [] { WinDlgBox(HWND_DESKTOP, NULLHANDLE, ChooseDlgProc, Module(), kDialog, nullptr); });
}
BENCHMARK(BM_DoubleClickToDialogReturn)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // a display is not needed
  WinCreateMsgQueue(WinInitialize(0), 0);
  platform_testing::Reset();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
