// Window records: what the platform keeps of every window, and the widget
// that shows it.
#pragma once

#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
  std::string text;           // the program's text, as bytes
  QWidget* widget = nullptr;  // deleted with its top-level widget
  bool invalid = false;       // a WM_PAINT is due
  bool paintBegun = false;    // WinBeginPaint was called during this WM_PAINT
  HVPS surface = NULLHANDLE;  // associated character surface
  std::unique_ptr<WindowState> state;
};

Window* FindWindow(HWND hwnd);
// Enters the record, sends WM_CREATE and returns the handle; NULLHANDLE when
// the procedure refused the creation (and the record is gone again).
// `makeWidget`, when given, builds the window's widget once its handle is
// known, before WM_CREATE.
HWND CreateWindowRecord(Window window, MPARAM createData,
                        const std::function<QWidget*(HWND)>& makeWidget = {});
std::vector<HWND> ChildrenOf(HWND parent);

// The keyboard follows the program's modal windows as a window manager
// would hand it on (without one, it would stay with a window that takes no
// input, or with none), but is never taken from another program: a dialog
// or a box shown while the program has the keyboard takes it, and one that
// closed while it had it gives it back to its owner's window, whose focus
// is where it was.
void ShowTakingKeyboard(QWidget* window);
void ReturnKeyboardTo(HWND owner);

// A posted message reaches its window's procedure.
MRESULT DeliverPosted(const QMSG& qmsg);

// Called by the widgets of windows: a resize sends WM_SIZE (old and new size
// in pels) and invalidates; the first show invalidates.
void NotifyResized(HWND hwnd, QSize oldSize, QSize newSize);
void NotifyShown(HWND hwnd);

}  // namespace platform
