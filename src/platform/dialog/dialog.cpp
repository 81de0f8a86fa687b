// The dialog manager: dialogs built from templates, run modally on the one
// queue, and the keys that the manager (never Qt) turns into commands.
//
// Geometry: a horizontal dialog unit is a quarter of the dialog font's
// average character width, a vertical one an eighth of its height; the
// template's origin is the lower left. The template's size is the dialog's
// client area; its position is that of the lower left of the whole window,
// decorations included, from the lower left of the desktop (as frame
// positions are). The dialog stays there wherever it fits, and is moved only
// as far as it must to lie wholly inside the available area (panels left
// out) of the screen that holds its owner.
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/dialog/controls.h"
#include "platform/text/text.h"
#include "platform/window/placement.h"
#include "platform/window/queue.h"
#include "platform/window/resources.h"
#include "platform/window/title.h"

namespace platform {
namespace {

struct DialogState : WindowState {
  bool dismissed = false;
  USHORT result = 0;
};

DialogState* DialogStateOf(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  return w && w->kind == WindowKind::Dialog ? dynamic_cast<DialogState*>(w->state.get()) : nullptr;
}

// Pels from dialog units of a font.
struct DialogUnits {
  int charWidth;
  int charHeight;
  int x(int units) const { return (units * charWidth + 2) / 4; }
  int y(int units) const { return (units * charHeight + 4) / 8; }
};

DialogUnits UnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  return {metrics.averageCharWidth(), metrics.height()};
}

bool IsPushButton(const Window& w) {
  return w.kind == WindowKind::Control && w.proc == ButtonWindowProc &&
         (w.style & BS_PRIMARYSTYLES) == BS_PUSHBUTTON;
}

// The first push button with BS_DEFAULT: the one that Enter stands for.
const Window* DefaultButton(HWND dialog) {
  for (HWND child : ChildrenOf(dialog)) {
    const Window* w = FindWindow(child);
    if (w && IsPushButton(*w) && (w->style & BS_DEFAULT)) return w;
  }
  return nullptr;
}

// The button that Enter stands for looks like it.
void ShowDefaultButton(HWND dialog) {
  const Window* w = DefaultButton(dialog);
  if (!w) return;
  if (auto* button = qobject_cast<QPushButton*>(w->widget)) button->setDefault(true);
}

// The dialog's widget: nothing of QDialog's own handling of keys, closing,
// accepting or rejecting is left; every such act goes to the procedure.
class DialogWidget : public QDialog {
 public:
  DialogWidget(HWND hwnd, bool bordered) : hwnd_(hwnd), bordered_(bordered) {}

  void done(int) override {}

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
      QWidget::keyPressEvent(e);
      return;
    }
    switch (e->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        Enter();
        break;
      case Qt::Key_Escape:
        PostCommand(hwnd_, DID_CANCEL, CMDSRC_OTHER);
        break;
      default:
        QWidget::keyPressEvent(e);
    }
  }

  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    WinPostMsg(hwnd_, WM_CLOSE, MPVOID, MPVOID);
  }

  void paintEvent(QPaintEvent* e) override {
    QDialog::paintEvent(e);
    if (!bordered_) return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  // Enter on a push button is that button's command, on a list box the
  // list's LN_ENTER, anywhere else the default button's command (DID_OK
  // when there is none).
  void Enter() {
    const HWND focus = ControlOfWidget(focusWidget());
    if (const Window* w = focus ? FindWindow(focus) : nullptr) {
      if (IsPushButton(*w)) {
        PostCommand(hwnd_, w->id, CMDSRC_PUSHBUTTON);
        return;
      }
      if (w->proc == ListBoxWindowProc) {
        NotifyOwnerFromLoop(focus, LN_ENTER);
        return;
      }
    }
    if (const Window* button = DefaultButton(hwnd_))
      PostCommand(hwnd_, button->id, CMDSRC_PUSHBUTTON);
    else
      PostCommand(hwnd_, DID_OK, CMDSRC_OTHER);
  }

  HWND hwnd_;
  bool bordered_;  // a frame without title bar draws its own border
};

// Until WM_INITDLG the dialog record answers with the default procedure,
// so the dialog procedure gets WM_INITDLG first.
MRESULT LoadingDlgProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

QWidget* WidgetOf(HWND hwnd) {
  const Window* w = FindWindow(hwnd);
  return w ? w->widget : nullptr;
}

const DlgTemplate* FindTemplate(HMODULE hmod, USHORT id) {
  const ResourceDirectory* resources = ResourcesOf(hmod);
  if (!resources) return nullptr;
  for (const DlgTemplate* t : resources->dialogs)
    if (t && t->id == id) return t;
  return nullptr;
}

// The top left, in the dialog's widget, of an item placed at (x, y) from
// the lower left with the size (cx, cy) in pels.
QRect ItemRect(const DialogUnits& du, int dialogHeight, const DlgItemTemplate& item) {
  const int left = du.x(item.x);
  const int right = du.x(item.x + item.cx);
  const int bottom = du.y(item.y);
  const int top = du.y(item.y + item.cy);
  return QRect(left, dialogHeight - top, right - left, top - bottom);
}

void PlaceControl(QWidget* widget, const DialogUnits& du, int dialogHeight,
                  const DlgItemTemplate& item) {
  if (item.cx == 0 && item.cy == 0) {  // at its own size, standing on (x, y)
    widget->adjustSize();
    const QSize own = widget->size();
    widget->setGeometry(du.x(item.x), dialogHeight - du.y(item.y) - own.height(), own.width(),
                        own.height());
    return;
  }
  widget->setGeometry(ItemRect(du, dialogHeight, item));
}

HWND CreateControl(HWND dialog, HMODULE hmod, const DlgItemTemplate& item, const DialogUnits& du,
                   int dialogHeight) {
  const PFNWP proc = ControlClassProc(item.windowClass);
  if (!proc) return NULLHANDLE;
  Window record;
  record.parent = dialog;
  record.owner = dialog;
  record.id = item.id;
  record.style = item.style;
  record.kind = WindowKind::Control;
  record.proc = proc;
  record.text = item.text ? item.text : "";
  const HWND hwnd = CreateWindowRecord(std::move(record), MPFROMP(&item));
  Window* w = hwnd ? FindWindow(hwnd) : nullptr;
  QWidget* parent = WidgetOf(dialog);
  if (!w || !parent) return hwnd;
  switch (item.windowClass) {
    case WC_STATIC:
      CreateStaticControl(*w, parent, hmod);
      break;
    case WC_BUTTON:
      CreateButtonControl(*w, parent);
      break;
    case WC_ENTRYFIELD:
      CreateEntryFieldControl(*w, parent);
      break;
    case WC_LISTBOX:
      CreateListBoxControl(*w, parent);
      break;
    default:
      break;
  }
  if (w->widget) {
    PlaceControl(w->widget, du, dialogHeight, item);
    if (item.windowClass == WC_LISTBOX) FitListBoxToRows(hwnd);
    if (item.windowClass == WC_ENTRYFIELD) FitEntryFieldMargin(hwnd);
    w->widget->setEnabled((item.style & WS_DISABLED) == 0);
    w->widget->setVisible((item.style & WS_VISIBLE) != 0);
  }
  return hwnd;
}

// The control that gets the focus when the procedure leaves it to us: the
// first one that stops the tab key, else the first control.
HWND FocusCandidate(HWND dialog) {
  HWND first = NULLHANDLE;
  for (HWND child : ChildrenOf(dialog)) {
    const Window* w = FindWindow(child);
    if (!w || w->kind != WindowKind::Control) continue;
    if (w->style & WS_TABSTOP) return child;
    if (!first) first = child;
  }
  return first;
}

Qt::WindowFlags FlagsOf(const DlgTemplate& t) {
  Qt::WindowFlags flags = Qt::Dialog;
  if (t.fcf & FCF_TITLEBAR) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (t.fcf & FCF_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  } else {
    flags |= Qt::FramelessWindowHint;
  }
  return flags;
}

// Places the dialog's window from the lower left of the desktop, then into
// the area its owner's screen leaves to windows.
void PlaceDialog(QWidget* dialog, QPoint fromLowerLeft, HWND owner, bool titled) {
  const QWidget* ownerWindow = WidgetOf(owner) ? WidgetOf(owner)->window() : nullptr;
  const QScreen* screen = ownerWindow && ownerWindow->screen() ? ownerWindow->screen()
                                                               : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : VirtualDesktop();
  // Until the window manager tells, a title bar is expected to come with the
  // decorations that the owner's window has.
  const QMargins expected = titled && ownerWindow ? FrameMargins(ownerWindow) : QMargins();
  PlaceFrame(dialog, expected, [=](QWidget* w, const QMargins& decorations) {
    const QRect desktop = VirtualDesktop();
    const QSize outer = w->size().grownBy(decorations);
    const int left = std::clamp(desktop.left() + fromLowerLeft.x(), area.left(),
                                std::max(area.left(), area.right() + 1 - outer.width()));
    const int top =
        std::clamp(desktop.bottom() + 1 - fromLowerLeft.y() - outer.height(), area.top(),
                   std::max(area.top(), area.bottom() + 1 - outer.height()));
    w->setGeometry(QRect(QPoint(left + decorations.left(), top + decorations.top()), w->size()));
  });
}

// What assistive technology calls the controls. A list, an entry field or a
// check box is named by, and related to, the static text that its template
// places for it: the nearest one on its left on the same line, else the one
// just above it, whose bottom edge lies at most a line above its top edge or
// half the text's height below it, and that spans the most of its width
// (headings are centred over lists that their neighbours' headings overlap).
// A check box keeps its own text as its name.
bool IsLabelText(const DlgItemTemplate& item) {
  if (item.windowClass != WC_STATIC || (item.style & SS_PRIMARYSTYLES) == SS_ICON || !item.text)
    return false;
  return std::string_view(item.text).find_first_not_of(' ') != std::string_view::npos;
}

bool IsLabelled(const DlgItemTemplate& item) {
  if (item.windowClass == WC_LISTBOX || item.windowClass == WC_ENTRYFIELD) return true;
  const ULONG primary = item.style & BS_PRIMARYSTYLES;
  return item.windowClass == WC_BUTTON && (primary == BS_CHECKBOX || primary == BS_AUTOCHECKBOX);
}

constexpr int kLineUnits = 8;  // a line of text, in vertical dialog units

const DlgItemTemplate* LabelOf(std::span<const DlgItemTemplate> items,
                               const DlgItemTemplate& control) {
  const DlgItemTemplate* left = nullptr;
  const DlgItemTemplate* above = nullptr;
  int aboveGap = 0;
  int aboveSpan = 0;
  for (const DlgItemTemplate& item : items) {
    if (!IsLabelText(item)) continue;
    const int middle = item.y + item.cy / 2;
    if (middle >= control.y && middle <= control.y + control.cy && item.x + item.cx <= control.x) {
      if (!left || item.x + item.cx > left->x + left->cx) left = &item;
      continue;
    }
    const int gap = item.y - (control.y + control.cy);
    const int span =
        std::min(item.x + item.cx, control.x + control.cx) - std::max(item.x, control.x);
    if (span <= 0 || gap > kLineUnits || 2 * gap < -item.cy) continue;
    if (!above || std::abs(gap) < aboveGap || (std::abs(gap) == aboveGap && span > aboveSpan)) {
      above = &item;
      aboveGap = std::abs(gap);
      aboveSpan = span;
    }
  }
  return left ? left : above;
}

// A static text that the procedure fills (its template gives it none)
// under a heading is read with that heading: "Last Written 12-21-90 ...".
bool IsFilledText(const DlgItemTemplate& item) {
  return item.windowClass == WC_STATIC && (item.style & SS_PRIMARYSTYLES) != SS_ICON &&
         (!item.text || !*item.text);
}

// `controls` holds the window made of each item, in the template's order.
void LabelControls(std::span<const DlgItemTemplate> items, const std::vector<HWND>& controls) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const bool filled = IsFilledText(items[i]);
    if (!IsLabelled(items[i]) && !filled) continue;
    const DlgItemTemplate* label = LabelOf(items, items[i]);
    if (!label) continue;
    QWidget* control = WidgetOf(controls[i]);
    auto* text = qobject_cast<QLabel*>(WidgetOf(controls[label - items.data()]));
    if (!control || !text) continue;
    const QString heading = text->text().trimmed();
    if (filled) {
      // Read as one text with its heading, not as a label of it: a reader
      // tells the texts that label nothing when the dialog opens.
      SetStaticHeading(controls[i], controls[label - items.data()]);
      continue;
    }
    text->setBuddy(control);
    // A list's name is never its label's by itself; a text of its own in
    // the template (which no list shows) tells lists under one label apart.
    if (items[i].windowClass == WC_LISTBOX) {
      // A label has one buddy: the lists under one tell their label
      // themselves.
      control->setProperty("label", QVariant::fromValue<QObject*>(text));
      const QString own = FromProgramText(items[i].text ? items[i].text : "");
      control->setAccessibleName(own.isEmpty() ? heading : heading + QStringLiteral(", ") + own);
    }
  }
}

// What a dialog shows beside its controls reaches a reader as the dialog's
// description: its texts that label no control, in the template's order,
// each as it reads (filled texts with their headings) and ended as a
// sentence.
void DescribeDialog(HWND dialog) {
  QWidget* widget = WidgetOf(dialog);
  if (!widget) return;
  QStringList texts;
  for (HWND child : ChildrenOf(dialog)) {
    const Window* w = FindWindow(child);
    auto* label = w ? qobject_cast<QLabel*>(w->widget) : nullptr;
    if (!label || label->buddy() || IsStaticHeading(child)) continue;
    QString read =
        (label->accessibleName().isEmpty() ? label->text() : label->accessibleName()).simplified();
    if (read.isEmpty()) continue;
    if (!QStringView(u".?!").contains(read.back())) read += u'.';
    texts << read;
  }
  const QString description = texts.join(u' ');
  if (widget->accessibleDescription() != description) widget->setAccessibleDescription(description);
}

// A dialog is named by its title; one whose title is empty by its heading,
// its first static text.
void NameDialog(QWidget& dialog, const DlgTemplate& t) {
  if (t.title && *t.title) return;
  for (const DlgItemTemplate& item : t.items) {
    if (!IsLabelText(item)) continue;
    dialog.setAccessibleName(FromProgramText(item.text).trimmed());
    return;
  }
}

// The window manager keeps the dialog above the window of its owner.
void StackOverOwner(QWidget& dialog, HWND owner) {
  const QWidget* ownerWidget = WidgetOf(owner);
  if (!ownerWidget) return;
  dialog.winId();  // the dialog needs its window to name a transient parent
  QWindow* ownerWindow = ownerWidget->window()->windowHandle();
  if (dialog.windowHandle() && ownerWindow) dialog.windowHandle()->setTransientParent(ownerWindow);
}

}  // namespace

PFNWP ControlClassProc(ULONG windowClass) {
  switch (windowClass) {
    case WC_STATIC:
      return StaticWindowProc;
    case WC_BUTTON:
      return ButtonWindowProc;
    case WC_ENTRYFIELD:
      return EntryFieldWindowProc;
    case WC_LISTBOX:
      return ListBoxWindowProc;
    default:
      return nullptr;
  }
}

MRESULT NotifyOwner(HWND control, USHORT code) {
  const Window* w = FindWindow(control);
  if (!w) return 0;
  return WinSendMsg(w->owner, WM_CONTROL, MPFROM2SHORT(static_cast<SHORT>(w->id), code),
                    MPFROMHWND(control));
}

void NotifyOwnerFromLoop(HWND control, USHORT code) {
  const Window* w = FindWindow(control);
  if (!w) return;
  SendFromLoop(w->owner, WM_CONTROL, MPFROM2SHORT(static_cast<SHORT>(w->id), code),
               MPFROMHWND(control));
}

void AttachControl(Window& control, QWidget* widget, std::unique_ptr<ControlState> state) {
  widget->setProperty("hwnd", QVariant::fromValue<quint32>(control.hwnd));
  widget->setObjectName(QStringLiteral("control-%1").arg(control.id));
  control.widget = widget;
  control.state = std::move(state);
}

HWND ControlOfWidget(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    const QVariant tag = widget->property("hwnd");
    if (tag.isValid()) return tag.value<quint32>();
  }
  return NULLHANDLE;
}

}  // namespace platform

using namespace platform;

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, USHORT idDlg,
                void* pCreateParams) {
  const DlgTemplate* t = FindTemplate(hmod, idDlg);
  if (!t || !pfnDlgProc) return NULLHANDLE;

  Window record;
  record.parent = hwndParent ? hwndParent : HWND_DESKTOP;
  record.owner = hwndOwner;
  record.id = t->id;
  record.style = t->style;
  record.kind = WindowKind::Dialog;
  record.proc = LoadingDlgProc;
  record.text = t->title ? t->title : "";
  record.state = std::make_unique<DialogState>();
  const HWND hwnd = CreateWindowRecord(std::move(record), MPFROMP(pCreateParams));
  Window* w = hwnd ? FindWindow(hwnd) : nullptr;
  if (!w) return NULLHANDLE;

  auto* widget = new DialogWidget(hwnd, (t->fcf & FCF_TITLEBAR) == 0);
  widget->setWindowFlags(FlagsOf(*t));
  widget->setObjectName(QStringLiteral("dialog-%1").arg(t->id));
  w->widget = widget;

  const DialogUnits du = UnitsOf(widget->font());
  const QSize size(du.x(t->cx), du.y(t->cy));
  widget->setFixedSize(size);
  PlaceDialog(widget, QPoint(du.x(t->x), du.y(t->y)), hwndOwner, (t->fcf & FCF_TITLEBAR) != 0);
  ShowWindowTitle(widget, w->text);

  std::vector<HWND> controls;
  for (const DlgItemTemplate& item : t->items)
    controls.push_back(CreateControl(hwnd, hmod, item, du, size.height()));
  ShowDefaultButton(hwnd);
  LabelControls(t->items, controls);
  NameDialog(*widget, *t);
  DescribeDialog(hwnd);

  w = FindWindow(hwnd);
  if (!w) return NULLHANDLE;
  w->proc = pfnDlgProc;
  const HWND focus = FocusCandidate(hwnd);
  const MRESULT placedFocus =
      WinSendMsg(hwnd, WM_INITDLG, MPFROMHWND(focus), MPFROMP(pCreateParams));
  if (!placedFocus && focus) {
    if (QWidget* target = WidgetOf(focus)) target->setFocus(Qt::OtherFocusReason);
  }
  return hwnd;
}

USHORT WinProcessDlg(HWND hwndDlg) {
  DialogState* state = DialogStateOf(hwndDlg);
  QWidget* widget = WidgetOf(hwndDlg);
  if (!state || !widget) return DID_ERROR;
  if (!state->dismissed) {
    StackOverOwner(*widget, FindWindow(hwndDlg)->owner);
    widget->setWindowModality(Qt::ApplicationModal);
    ShowTakingKeyboard(widget);
    // The procedure may destroy its dialog: the loop looks it up each turn.
    RunModalLoop(hwndDlg, [hwndDlg] {
      const DialogState* s = DialogStateOf(hwndDlg);
      return s == nullptr || s->dismissed;
    });
  }
  state = DialogStateOf(hwndDlg);
  if (!state) return DID_ERROR;
  state->dismissed = false;  // it may run again
  return state->result;
}

USHORT WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, USHORT idDlg,
                 void* pCreateParams) {
  const HWND hwnd = WinLoadDlg(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
  if (!hwnd) return DID_ERROR;
  const USHORT result = WinProcessDlg(hwnd);
  WinDestroyWindow(hwnd);
  return result;
}

BOOL WinDismissDlg(HWND hwndDlg, USHORT usResult) {
  DialogState* state = DialogStateOf(hwndDlg);
  if (!state) return FALSE;
  state->dismissed = true;
  state->result = usResult;
  if (QWidget* widget = WidgetOf(hwndDlg)) {
    const bool active = QApplication::activeWindow() != nullptr;
    widget->hide();
    if (active) ReturnKeyboardTo(FindWindow(hwndDlg)->owner);
  }
  WakeLoop();  // the dialog's loop may be waiting for Qt's events
  return TRUE;
}

MRESULT WinDefDlgProc(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CLOSE:  // closing the window is a cancel the procedure decides on
      PostCommand(hwndDlg, DID_CANCEL, CMDSRC_OTHER);
      return 0;
    case WM_COMMAND:  // a command the procedure left alone ends the dialog with its id
      WinDismissDlg(hwndDlg, USHORT1FROMMP(mp1));
      return 0;
    case WM_INITDLG:  // FALSE: the dialog manager places the focus
      return FALSE;
    default:
      return WinDefWindowProc(hwndDlg, msg, mp1, mp2);
  }
}

BOOL WinSetDlgItemText(HWND hwndDlg, USHORT idItem, PCSZ pszText) {
  Window* w = FindWindow(WinWindowFromID(hwndDlg, idItem));
  if (!w) return FALSE;
  w->text = pszText ? pszText : "";
  if (auto* state = dynamic_cast<ControlState*>(w->state.get())) state->showText(*w);
  if (w->proc == StaticWindowProc) DescribeDialog(hwndDlg);
  return TRUE;
}

USHORT WinQueryDlgItemText(HWND hwndDlg, USHORT idItem, SHORT cchBufferMax, PSZ pchBuffer) {
  if (!pchBuffer || cchBufferMax <= 0) return 0;
  pchBuffer[0] = '\0';
  const Window* w = FindWindow(WinWindowFromID(hwndDlg, idItem));
  if (!w) return 0;
  const std::size_t n = std::min(w->text.size(), static_cast<std::size_t>(cchBufferMax - 1));
  std::memcpy(pchBuffer, w->text.data(), n);
  pchBuffer[n] = '\0';
  return static_cast<USHORT>(n);
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, USHORT idItem, USHORT msg, MPARAM mp1, MPARAM mp2) {
  const HWND item = WinWindowFromID(hwndDlg, idItem);
  return item ? WinSendMsg(item, msg, mp1, mp2) : 0;
}
