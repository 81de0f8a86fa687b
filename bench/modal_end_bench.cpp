// Time from a user's act that ends a modal loop to the return of the call
// that ran the loop: a click on a message box's OK to WinMessageBox's
// return; a double click that dismisses a dialog, a click on the dialog's
// OK button and its mnemonic Alt+O to WinDlgBox's return. The click on OK
// and Alt+O come as the display's events come, through the dialog's window
// (Qt's shortcut map decides what Alt+O means), so the mnemonic's path is
// timed beside the click's. The program's clock timer runs meanwhile, as it
// does in the program, so a loop that missed its end would go on until the
// next tick.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/dlg.h"
#include "support/dialog_items.h"
#include "support/platform_testing.h"
#include "support/test_resources.h"

namespace {

constexpr USHORT kClockTimer = 1;
constexpr USHORT kClockInterval = 1900;  // ms, as the program's clock

constexpr USHORT kDialog = 950;
constexpr USHORT kList = 951;
constexpr DlgItemTemplate kItems[] = {
    {WC_LISTBOX, kList, "", 5, 20, 90, 45, WS_VISIBLE | WS_TABSTOP},
    {WC_BUTTON, DID_OK, "~OK", 25, 4, 50, 12, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE},
};
constexpr DlgTemplate kTemplate = {
    kDialog, 437, "Choose", 10, 10, 100, 70, FS_DLGBORDER, FCF_TITLEBAR | FCF_DLGBORDER, kItems};
const DlgTemplate* const kDialogs[] = {&kTemplate};
const ResourceDirectory kResources = {{}, {}, {}, kDialogs};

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
    const HWND w =
        WinLoadDlg(HWND_DESKTOP, NULLHANDLE, ChooseDlgProc, NULLHANDLE, kDialog, nullptr);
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
  if (QMessageBox* box = dialog_items::ShownMessageBox())
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
}

void BM_MessageBoxOkToReturn(benchmark::State& state) {
  platform_testing::ShowMessageBoxes();
  Measure(state, ClickOk, [] {
    WinMessageBox(HWND_DESKTOP, NULLHANDLE, "File not Found", "Datestamp", 1, MB_OK | MB_ICONHAND);
  });
}
BENCHMARK(BM_MessageBoxOkToReturn)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void RunTheDialog() {
  WinDlgBox(HWND_DESKTOP, NULLHANDLE, ChooseDlgProc, NULLHANDLE, kDialog, nullptr);
}

// The shown dialog's control `id`.
QWidget* Control(USHORT id) {
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QStringLiteral("control-%1").arg(id) && w->isVisible()) return w;
  return nullptr;
}

void DoubleClickTheLastItem() {
  auto* view = qobject_cast<QAbstractItemView*>(Control(kList));
  if (!view) return;
  QCoreApplication::sendPostedEvents(view, QEvent::MetaCall);  // the view catches up
  const QPoint at = view->visualRect(view->model()->index(2, 0)).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

void BM_DoubleClickToDialogReturn(benchmark::State& state) {
  Measure(state, DoubleClickTheLastItem, RunTheDialog);
}
BENCHMARK(BM_DoubleClickToDialogReturn)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A press and release of the left button on OK, at the dialog's window.
void ClickTheOkButton() {
  QWidget* button = Control(DID_OK);
  if (!button) return;
  QWidget* dialog = button->window();
  QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                    button->mapTo(dialog, button->rect().center()));
}

void PressAltO() {
  if (QWidget* button = Control(DID_OK))
    QTest::keyClick(button->window()->windowHandle(), Qt::Key_O, Qt::AltModifier);
}

void BM_ClickOkToDialogReturn(benchmark::State& state) {
  Measure(state, ClickTheOkButton, RunTheDialog);
}
BENCHMARK(BM_ClickOkToDialogReturn)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// Qt's button answers its mnemonic with an animated click: it stays down
// for 100 ms before it clicks, here as in a plain Qt dialog (the peer below).
void BM_AltOToDialogReturn(benchmark::State& state) {
  Measure(state, PressAltO, RunTheDialog);
}
BENCHMARK(BM_AltOToDialogReturn)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same Alt+O in a plain Qt dialog run by QDialog::exec: Qt's own
// mnemonic path, the peer of the one above.
void BM_QtDialogAltOToExecReturn(benchmark::State& state) {
  for (auto _ : state) {
    QDialog dialog;
    auto* ok = new QPushButton(QStringLiteral("&OK"), &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QElapsedTimer clock;
    qint64 actAt = -1;
    QTimer::singleShot(0, &dialog, [&] {
      actAt = clock.nsecsElapsed();
      QTest::keyClick(dialog.windowHandle(), Qt::Key_O, Qt::AltModifier);
    });
    clock.start();
    dialog.exec();
    if (actAt < 0) {
      state.SkipWithError("the act never came");
      return;
    }
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed() - actAt) / 1e9);
  }
}
BENCHMARK(BM_QtDialogAltOToExecReturn)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // a display is not needed
  WinCreateMsgQueue(WinInitialize(0), 0);
  platform_testing::Reset();
  test_resources::UseTestResources(kResources);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
