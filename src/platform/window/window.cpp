// Window records: creation and destruction, sending messages, texts, and
// the keyboard handed between the program's windows.
#include <malloc.h>

#include <QApplication>
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/text/text.h"

#include "platform/window/hooks.h"
#include "platform/window/queue.h"
#include "platform/window/records.h"
#include "platform/window/timer.h"
#include "platform/window/title.h"

namespace platform {
namespace {

// Each record sits behind its own pointer, so a Window* stays good while other windows come and
// go; only erasing its own record ends it.
struct Registry {
  std::unordered_map<HWND, std::unique_ptr<Window>> windows;
  // Counts up and takes no number back, so an old handle finds no record rather than a newer
  // window. ChildrenOf also relies on this for its order.
  HWND next = 0x100;  // below are the special handles
};

Registry& registry() {
  static Registry r;
  return r;
}

// Nothing may touch w after the procedure returns, since the procedure can destroy its own window
// and the record with it.
MRESULT Deliver(Window& w, USHORT msg, MPARAM mp1, MPARAM mp2) {
  return w.proc ? w.proc(w.hwnd, msg, mp1, mp2) : WinDefWindowProc(w.hwnd, msg, mp1, mp2);
}

// Removes the records of a window and all its descendants, children first,
// after each has had its WM_DESTROY.
void DestroyTree(HWND hwnd) {
  // With parent 0x100 and child 0x101, 0x100 gets WM_DESTROY first, then 0x101; then 0x101 is
  // erased, and 0x100 last. A procedure can thus still reach its children while it cleans up.
  WinSendMsg(hwnd, WM_DESTROY, MPVOID, MPVOID);
  // ChildrenOf hands out a copy, so the erasing further down does not disturb this loop.
  for (HWND child : ChildrenOf(hwnd)) DestroyTree(child);
  StopTimersOf(hwnd);
  registry().windows.erase(hwnd);
}

}  // namespace

// Null for a handle with no record, which is how callers notice a window that has gone.
Window* FindWindow(HWND hwnd) {
  auto& windows = registry().windows;
  auto it = windows.find(hwnd);
  return it == windows.end() ? nullptr : it->second.get();
}

// The record is stored before the widget is made and before WM_CREATE is sent, because both may
// look the handle up.
HWND CreateWindowRecord(Window window, MPARAM createData,
                        const std::function<QWidget*(HWND)>& makeWidget) {
  const HWND hwnd = registry().next++;
  window.hwnd = hwnd;
  auto& record = registry().windows[hwnd];
  record = std::make_unique<Window>(std::move(window));
  if (makeWidget) record->widget = makeWidget(hwnd);
  if (WinSendMsg(hwnd, WM_CREATE, createData, MPVOID) != FALSE) {
    // The procedure refused (TRUE); the window never existed.
    QWidget* widget = FindWindow(hwnd)->widget;
    // The record goes before the widget, so a lookup of the handle during the widget's destruction
    // finds nothing.
    registry().windows.erase(hwnd);
    delete widget;
    return NULLHANDLE;
  }
  return hwnd;
}

// Direct children only. The map keeps no order, hence the sort by handle.
std::vector<HWND> ChildrenOf(HWND parent) {
  std::vector<HWND> children;
  for (const auto& [hwnd, w] : registry().windows)
    if (w->parent == parent) children.push_back(hwnd);
  std::sort(children.begin(), children.end());  // creation order
  return children;
}

// The old size travels in mp1 and the new in mp2. The procedure hears of the new size before the
// repaint is asked for.
void NotifyResized(HWND hwnd, QSize oldSize, QSize newSize) {
  WinSendMsg(
      hwnd, WM_SIZE,
      MPFROM2SHORT(static_cast<SHORT>(oldSize.width()), static_cast<SHORT>(oldSize.height())),
      MPFROM2SHORT(static_cast<SHORT>(newSize.width()), static_cast<SHORT>(newSize.height())));
  Invalidate(hwnd);
}

void NotifyShown(HWND hwnd) {
  Invalidate(hwnd);
}

void ShowTakingKeyboard(QWidget* window) {
  // Read before show(), which may itself make the window active. With no window of the program
  // active, the user is working elsewhere and the keyboard is not asked for.
  const bool active = QApplication::activeWindow() != nullptr;
  window->show();
  if (active) window->activateWindow();
}

void ReturnKeyboardTo(HWND owner) {
  const Window* w = FindWindow(owner);
  // The owner may be a child widget; window() climbs to its top-level window, the one that can be
  // activated.
  if (w && w->widget) w->widget->window()->activateWindow();
}

// A window may be destroyed while its message still waits in the queue; the message is then
// dropped with 0. The send hooks are not called on this path.
MRESULT DeliverPosted(const QMSG& qmsg) {
  Window* w = FindWindow(qmsg.hwnd);
  if (!w) return 0;
  return Deliver(*w, qmsg.msg, qmsg.mp1, qmsg.mp2);
}

}  // namespace platform

using platform::FindWindow;

MRESULT WinSendMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  platform::Window* w = FindWindow(hwnd);
  if (!w) return 0;
  platform::CallSendMsgHooks(hwnd, msg, mp1, mp2);
  return platform::Deliver(*w, msg, mp1, mp2);
}

// The 0 for messages not handled here also accepts WM_CREATE, which only a result other than FALSE
// refuses.
MRESULT WinDefWindowProc(HWND hwnd, USHORT msg, MPARAM, MPARAM) {
  switch (msg) {
    case WM_CLOSE:
      // WM_QUIT is posted to no window, so a window that should close without ending the program
      // has to handle WM_CLOSE itself.
      WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID);
      return 0;
    case WM_PAINT:
      WinEndPaint(WinBeginPaint(hwnd, NULLHANDLE, nullptr));
      return 0;
    default:
      return 0;
  }
}

BOOL WinDestroyWindow(HWND hwnd) {
  platform::Window* w = FindWindow(hwnd);
  if (!w) return FALSE;
  // Taken now, because DestroyTree frees the record that w points to.
  QWidget* widget = w->widget;
  platform::DestroyTree(hwnd);
  // Child widgets go with their parent's widget.
  if (widget) {
    // Asked before the delete, after which the widget can no longer tell.
    const bool topLevel = widget->isWindow();
    widget->hide();
    delete widget;
    // What a window held (a dialog's lists of a large directory) goes back
    // to the system, not only to the heap's free lists.
    if (topLevel) malloc_trim(0);
  }
  return TRUE;
}

BOOL WinIsWindow(HAB, HWND hwnd) {
  return FindWindow(hwnd) ? TRUE : FALSE;
}

HWND WinQueryWindow(HWND hwnd, SHORT cmd, BOOL) {
  const platform::Window* w = FindWindow(hwnd);
  if (!w) return NULLHANDLE;
  switch (cmd) {
    case QW_PARENT:
      return w->parent;
    case QW_OWNER:
      return w->owner;
    default:
      return NULLHANDLE;
  }
}

// Where several children share an id, the one created first is found; grandchildren are not
// searched.
HWND WinWindowFromID(HWND hwndParent, USHORT id) {
  for (HWND child : platform::ChildrenOf(hwndParent))
    if (FindWindow(child)->id == id) return child;
  return NULLHANDLE;
}

// 0 may mean no such window, another index, or an id that really is 0.
USHORT WinQueryWindowUShort(HWND hwnd, SHORT index) {
  const platform::Window* w = FindWindow(hwnd);
  return w && index == QWS_ID ? w->id : 0;
}

// A null text counts as empty. Text of a window whose widget is not top-level is only kept in the
// record.
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText) {
  platform::Window* w = FindWindow(hwnd);
  if (!w) return FALSE;
  w->text = pszText ? pszText : "";
  if (w->widget && w->widget->isWindow()) platform::ShowWindowTitle(w->widget, w->text);
  return TRUE;
}

SHORT WinQueryWindowText(HWND hwnd, SHORT cchBufferMax, PSZ pchBuffer) {
  const platform::Window* w = FindWindow(hwnd);
  if (!w || cchBufferMax <= 0 || !pchBuffer) return 0;
  // One byte is kept for the terminator: "Okay" into a buffer of 3 copies min(4, 2) = 2 bytes,
  // leaves "Ok" and returns 2.
  const auto n = std::min<std::size_t>(w->text.size(), static_cast<std::size_t>(cchBufferMax - 1));
  std::memcpy(pchBuffer, w->text.data(), n);
  pchBuffer[n] = '\0';
  return static_cast<SHORT>(n);
}
