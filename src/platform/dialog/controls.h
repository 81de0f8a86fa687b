// What the dialog manager and the built-in control classes share: the state
// kept beside each control's record, and the way a control's widget is
// built and reports back.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/dlg.h"
#include "platform/window/records.h"

namespace platform {

// State of a control of a built-in class; the record's text is the truth,
// the widget shows it.
struct ControlState : WindowState {
  virtual void showText(const Window& control) = 0;
};

// The state of control `hwnd` when it is a control of the class whose
// state is `S`; nullptr otherwise.
template <typename S>
S* ControlStateOf(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  return w ? dynamic_cast<S*>(w->state.get()) : nullptr;
}

// Build the widget (a child of `parent`) and the state of a control record.
void CreateStaticControl(Window& control, QWidget* parent, HMODULE hmod);
void CreateButtonControl(Window& control, QWidget* parent);
void CreateEntryFieldControl(Window& control, QWidget* parent);
void CreateListBoxControl(Window& control, QWidget* parent);

// The class procedures.
MRESULT StaticWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
MRESULT ButtonWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
MRESULT EntryFieldWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
MRESULT ListBoxWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

// The class procedure of a built-in control class, or nullptr.
PFNWP ControlClassProc(ULONG windowClass);

// Sends WM_CONTROL with the control's id and `code` to its owner, now: for
// what the procedure's own messages cause.
MRESULT NotifyOwner(HWND control, USHORT code);
// The same for a user's act reported in one of Qt's handlers: the loop sends
// it in its turn (SendFromLoop).
void NotifyOwnerFromLoop(HWND control, USHORT code);

// Makes a widget the view of a control record (also names it
// "control-<id>", so a test can find it) and `state` the state beside it.
void AttachControl(Window& control, QWidget* widget, std::unique_ptr<ControlState> state);
// The control whose widget is `widget` or contains it; NULLHANDLE if none.
HWND ControlOfWidget(const QWidget* widget);

// The static text `text` is read with the static `heading` before it, as
// one; `heading` then stands for no text of its own.
void SetStaticHeading(HWND text, HWND heading);
bool IsStaticHeading(HWND control);

// An entry field with a margin grows it around its place.
void FitEntryFieldMargin(HWND field);

// A list box shows whole rows only: it loses the part of its height that
// would show a part of one, from the top, keeping its lower edge.
void FitListBoxToRows(HWND listBox);

// A list box whose view has to catch up with its records does so now.
void SyncListBoxView(HWND listBox);

}  // namespace platform
