// What the platform's own files share: the window records, the widgets that
// show them and the seams' state. Never included above the platform.
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dlg.h"
#include "platform/dos.h"
#include "platform/testing.h"
#include "platform/vio.h"
#include "platform/win.h"

namespace platform {

// State that a built-in window class keeps beside its record.
struct WindowState {
  virtual ~WindowState() = default;
};

enum class WindowKind { Frame, Client, Dialog, Control };

struct Window {
  HWND hwnd = NULLHANDLE;
  HWND parent = NULLHANDLE;  // HWND_DESKTOP for a top-level window
  HWND owner = NULLHANDLE;
  USHORT id = 0;
  ULONG style = 0;
  WindowKind kind = WindowKind::Client;
  PFNWP proc = nullptr;
  std::string text;           // code page 437
  QWidget* widget = nullptr;  // deleted with its top-level widget
  bool invalid = false;       // a WM_PAINT is due
  HVPS surface = NULLHANDLE;  // associated character surface
  std::unique_ptr<WindowState> state;
};

Window* Find(HWND hwnd);
// Enters the record, sends WM_CREATE and returns the handle; NULLHANDLE when
// the procedure refused the creation (and the record is gone again).
// `makeWidget`, when given, builds the window's widget once its handle is
// known, before WM_CREATE.
HWND CreateWindowRecord(Window window, MPARAM createData,
                        const std::function<QWidget*(HWND)>& makeWidget = {});
std::vector<HWND> ChildrenOf(HWND parent);
// Marks a window as due for WM_PAINT (the queue delivers it when idle).
void Invalidate(HWND hwnd);
// A modal loop on the one queue, until *done; a WM_QUIT that arrives ends it
// and stays queued for the loop outside.
void RunModalLoop(const bool& done);

// Called by the widgets of windows (window.cpp): a resize sends WM_SIZE
// (old and new size in pels) and invalidates; the first show invalidates.
void NotifyResized(HWND hwnd, QSize oldSize, QSize newSize);
void NotifyShown(HWND hwnd);

// The widget of every client window (surface_widget.cpp): it shows the
// character surface associated with the window, and makes its text
// available to assistive technology.
QWidget* CreateClientWidget(HWND hwnd, QWidget* parent);

// Icons (icon.cpp).
const IconResource* FindIcon(HMODULE hmod, USHORT id);
QPixmap IconPixmap(const IconResource& icon);

// The character surface (avio.cpp): draws the visible cells of the surface
// that lie in `dirty`, for a window of the given size.
void PaintSurface(HVPS hvps, QPainter& painter, const QRect& dirty, QSize windowSize);
// Between the two, the writes of a paint gather and go to the screen as one
// change.
void SurfacePaintBegins(HVPS hvps);
void SurfacePaintEnds(HVPS hvps);

// Whether a WM_TIMER of that timer already waits in the queue (queue.cpp).
bool TimerMessageWaiting(HWND hwnd, USHORT idTimer);

// Timers of a window that goes away (timer.cpp).
void StopTimersOf(HWND hwnd);

// Code page 437 to Unicode and back (cp437.cpp).
QString FromCp437(const char* text, std::size_t length);
QString FromCp437(const std::string& text);
std::string ToCp437(const QString& text);

// The modal-dialog driver, called by WinProcessDlg.
void RunDialogDriver(HWND hwndDlg);

// State of the seams (testing.cpp sets it; the services read it).
struct Seams {
  std::optional<DATETIME> clock;
  std::optional<COUNTRYINFO> country;
  std::string countryLocale;
  int countryRequests = 0;
  std::string profilePath;
  bool answerMessageBoxes = false;
  USHORT messageBoxAnswer = MBID_OK;
  std::vector<platform_testing::MessageBoxRecord> messageBoxes;
  bool recordAlarms = false;
  std::vector<USHORT> alarms;
  platform_testing::DialogDriver dialogDriver;
  platform_testing::IdleDriver idleDriver;
  int timerLimit = 32;
  std::optional<USHORT> adapterKind;
  bool recordMessages = false;
  std::vector<platform_testing::MessageRecord> messages;
  std::vector<const ResourceDirectory*> modules;
};
Seams& seams();

// The resources of a module (NULLHANDLE: the program's own).
const ResourceDirectory* ResourcesOf(HMODULE hmod);

}  // namespace platform
