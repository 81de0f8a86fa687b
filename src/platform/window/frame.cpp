// The standard frame: a top-level Qt window with the menu bar, accelerators
// and icon of its resources around one client window.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <map>
#include <string_view>

#include "platform/surface/surface.h"
#include "platform/text/text.h"
#include "platform/window/drop.h"
#include "platform/window/queue.h"
#include "platform/window/records.h"
#include "platform/window/resources.h"

namespace platform {
namespace {

std::map<std::string, PFNWP>& classes() {
  static std::map<std::string, PFNWP> c;
  return c;
}

struct FrameState : WindowState {
  HWND client = NULLHANDLE;
  const AccelTable* accelerators = nullptr;
};

FrameState* FrameStateOf(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  return w ? static_cast<FrameState*>(w->state.get()) : nullptr;
}

class FrameWidget : public QMainWindow {
 public:
  explicit FrameWidget(HWND hwnd) : hwnd_(hwnd) {}
  HWND hwnd() const { return hwnd_; }

 protected:
  // The window's own Close asks the client, as Exit does; the program decides.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    if (auto* state = FrameStateOf(hwnd_)) WinPostMsg(state->client, WM_CLOSE, MPVOID, MPVOID);
  }

 private:
  HWND hwnd_;
};

// "~" marks the mnemonic.
QString MenuText(PCSZ text) {
  return MnemonicText(text ? text : "");
}

// An item's text is its label, then after a tab the key hint ("Ctrl+N"),
// which the menu shows right-aligned. The label alone is the action's text,
// and so its accessible name; the hint is the action's shortcut, which never
// fires: a widget shortcut of a pull-down's item could fire only while the menu
// bar has the focus, and in the frame and its pull-downs the accelerator
// filter claims the key first. The accelerator table alone turns keys into
// commands.
QAction* AddItem(QMenu* menu, PCSZ text) {
  const std::string_view all = text ? text : "";
  const std::size_t tab = all.find('\t');
  QAction* action = menu->addAction(MnemonicText(std::string(all.substr(0, tab))));
  if (tab != std::string_view::npos) {
    action->setShortcut(QKeySequence(FromProgramText(std::string(all.substr(tab + 1))),
                                     QKeySequence::PortableText));
    action->setShortcutContext(Qt::WidgetShortcut);
  }
  return action;
}

// A separator that ends a pull-down is part of it, as the resource says.
QMenu* PullDown(QMenu* menu) {
  menu->setSeparatorsCollapsible(false);
  return menu;
}

void PostsCommand(QAction* action, HWND client, USHORT id) {
  QObject::connect(action, &QAction::triggered,
                   [client, id] { PostCommand(client, id, CMDSRC_MENU); });
}

void AddItems(QMenu* menu, std::span<const MenuItem> items, HWND client) {
  for (const MenuItem& item : items) {
    if (item.afStyle & MIS_SEPARATOR) {
      menu->addSeparator();
    } else if (item.afStyle & MIS_SUBMENU) {
      AddItems(PullDown(menu->addMenu(MenuText(item.text))), item.submenu, client);
    } else {
      QAction* action = AddItem(menu, item.text);
      action->setEnabled(!(item.afAttribute & MIA_DISABLED));
      PostsCommand(action, client, item.id);
    }
  }
}

void BuildMenuBar(QMainWindow* frame, const MenuTemplate& menu, HWND client) {
  QMenuBar* bar = frame->menuBar();
  for (const MenuItem& item : menu.items) {
    if (item.afStyle & MIS_SUBMENU) {
      AddItems(PullDown(bar->addMenu(MenuText(item.text))), item.submenu, client);
    } else if (!(item.afStyle & MIS_SEPARATOR)) {
      PostsCommand(bar->addAction(MenuText(item.text)), client, item.id);
    }
  }
}

// The accelerator key of a key press, as the table spells it: a lower-case
// character or a virtual key.
bool Matches(const AccelEntry& entry, const QKeyEvent& key) {
  const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
  Qt::KeyboardModifiers wanted = Qt::NoModifier;
  if (entry.fs & AF_CONTROL) wanted |= Qt::ControlModifier;
  if (entry.fs & AF_ALT) wanted |= Qt::AltModifier;
  if (entry.fs & AF_SHIFT) wanted |= Qt::ShiftModifier;
  if (mods != wanted) return false;
  if (entry.fs & AF_CHAR) {
    const int k = key.key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return entry.key == 'a' + (k - Qt::Key_A);
    if (k >= 0x20 && k < 0x7F) return entry.key == k;
    return false;
  }
  if (entry.fs & AF_VIRTUALKEY) {
    if (entry.key >= VK_F1 && entry.key < VK_F1 + 24)
      return key.key() == Qt::Key_F1 + (entry.key - VK_F1);
    if (entry.key == VK_ENTER) return key.key() == Qt::Key_Enter || key.key() == Qt::Key_Return;
  }
  return false;
}

// The frame a key press is meant for: the widget's own, or the frame whose
// pull-down is open.
FrameWidget* FrameOf(QWidget* widget) {
  QWidget* window = widget->window();
  while (window->windowType() == Qt::Popup && window->parentWidget())
    window = window->parentWidget()->window();
  return dynamic_cast<FrameWidget*>(window);
}

// Translates key presses meant for a frame with an accelerator table, as
// long as no modal window is up.
class AcceleratorFilter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
      return false;
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget || QApplication::activeModalWidget()) return false;
    FrameWidget* frame = FrameOf(widget);
    if (!frame) return false;
    FrameState* state = FrameStateOf(frame->hwnd());
    if (!state || !state->accelerators) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    for (const AccelEntry& entry : state->accelerators->entries) {
      if (!Matches(entry, key)) continue;
      if (event->type() == QEvent::ShortcutOverride) {
        event->accept();  // ours, not a shortcut's
        return true;
      }
      PostCommand(state->client, entry.cmd, CMDSRC_ACCELERATOR);
      return true;
    }
    return false;
  }
};

// One filter for the application, which owns it.
void InstallAcceleratorFilter() {
  static QPointer<AcceleratorFilter> filter;
  if (!filter) {
    filter = new AcceleratorFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
  }
}

template <typename T>
const T* FindResource(std::span<const T> list, USHORT id) {
  for (const T& item : list)
    if (item.id == id) return &item;
  return nullptr;
}

}  // namespace
}  // namespace platform

using namespace platform;

BOOL WinRegisterClass(HAB, PCSZ pszClassName, PFNWP pfnWndProc, ULONG, USHORT) {
  if (!pszClassName || !pfnWndProc) return FALSE;
  classes()[pszClassName] = pfnWndProc;
  return TRUE;
}

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, ULONG* pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG styleClient, HMODULE hmod, USHORT idResources,
                        HWND* phwndClient) {
  const ULONG fcf = pflCreateFlags ? *pflCreateFlags : 0;
  const ResourceDirectory* resources = ResourcesOf(hmod);

  Window frameRecord;
  frameRecord.parent = hwndParent;
  frameRecord.kind = WindowKind::Frame;
  frameRecord.style = flStyle;
  frameRecord.text = pszTitle ? pszTitle : "";
  frameRecord.state = std::make_unique<FrameState>();
  const HWND frame = CreateWindowRecord(std::move(frameRecord), MPVOID,
                                        [](HWND hwnd) { return new FrameWidget(hwnd); });
  auto* frameWidget = static_cast<FrameWidget*>(FindWindow(frame)->widget);
  auto* state = FrameStateOf(frame);

  Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
  if (fcf & FCF_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (fcf & FCF_MINBUTTON) flags |= Qt::WindowMinimizeButtonHint;
  if (fcf & FCF_MAXBUTTON) flags |= Qt::WindowMaximizeButtonHint;
  frameWidget->setWindowFlags(flags);
  frameWidget->setWindowTitle(FromProgramText(pszTitle ? pszTitle : ""));

  HWND client = NULLHANDLE;
  if (pszClientClass && classes().count(pszClientClass)) {
    Window clientRecord;
    clientRecord.parent = frame;
    clientRecord.owner = frame;
    clientRecord.id = FID_CLIENT;
    clientRecord.kind = WindowKind::Client;
    clientRecord.style = styleClient;
    clientRecord.proc = classes()[pszClientClass];
    client = CreateWindowRecord(std::move(clientRecord), MPVOID, [frameWidget](HWND hwnd) {
      QWidget* widget = CreateClientWidget(hwnd, frameWidget);
      frameWidget->setCentralWidget(widget);
      widget->setFocus();
      return widget;
    });
    state->client = client;
    TakeFileDrops(frameWidget, client);
  }
  if (phwndClient) *phwndClient = client;

  if (resources && (fcf & FCF_MENU)) {
    if (const MenuTemplate* menu = FindResource(resources->menus, idResources)) {
      BuildMenuBar(frameWidget, *menu, client);
      // No size hides a menu, so a setting can always be mended through it.
      frameWidget->setMinimumWidth(frameWidget->menuBar()->sizeHint().width());
    }
  }
  if (resources && (fcf & FCF_ACCELTABLE)) {
    state->accelerators = FindResource(resources->accelTables, idResources);
    InstallAcceleratorFilter();
  }
  if (fcf & FCF_ICON)
    if (const IconResource* icon = FindIcon(hmod, idResources))
      frameWidget->setWindowIcon(QIcon(IconPixmap(*icon)));
  if (!(fcf & FCF_SIZEBORDER)) frameWidget->setFixedSize(frameWidget->sizeHint());

  // Shown once the queue next waits for input: by then the program has given
  // the frame its size and place, and it maps once, as it is to stay. Shown
  // or hidden in the meantime, it stays so.
  if (flStyle & WS_VISIBLE) {
    QMetaObject::invokeMethod(
        frameWidget,
        [frameWidget] {
          if (!frameWidget->testAttribute(Qt::WA_WState_ExplicitShowHide)) frameWidget->show();
        },
        Qt::QueuedConnection);
  }
  return frame;
}

MRESULT WinDefAVioWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  // The surface widget shows as many cells as fit; nothing to fit here.
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
