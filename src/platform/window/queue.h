// The one message queue, as the rest of the window system uses it.
#pragma once

#include <functional>
#include <memory>

#include "platform/win.h"

namespace platform {

// One thread: one anchor block, always this.
inline constexpr HAB kAnchorBlock = 1;

// Marks a window as due for WM_PAINT (the queue delivers it when idle).
void Invalidate(HWND hwnd);

// Wakes a loop that waits for Qt's events: something it looks at changed.
void WakeLoop();

// For a user's act reported in one of Qt's handlers: the loop sends the
// message (as WinSendMsg does) in its turn, after what was queued before it,
// so that a procedure that runs a loop of its own or destroys its window
// does so outside Qt's handler. It is never returned by WinGetMsg.
void SendFromLoop(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
// The same, for parameters that point into `keep`: it lives until the
// message has been handled.
void SendFromLoop(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2, std::shared_ptr<const void> keep);

// A modal loop on the one queue until `ended` says so; it looks again after
// every message and every round of Qt's events. A WM_QUIT that arrives ends
// it and stays queued for the loop outside. `modal` is the dialog it runs
// (NULLHANDLE: none), as the idle hooks are told.
void RunModalLoop(HWND modal, const std::function<bool()>& ended);

// The loop while a call waits on a volume, until `ended`: Qt's events, and
// of the queue only the timers' messages and the paints, so that the clock
// goes on and windows repaint; every other message stays queued, in its
// order, for the loop that comes after.
void RunWaitingLoop(const std::function<bool()>& ended);

// Posts WM_COMMAND with the command's id and its source (CMDSRC_*).
void PostCommand(HWND hwnd, USHORT id, USHORT source);

// Whether a WM_TIMER of that timer already waits in the queue.
bool TimerMessageWaiting(HWND hwnd, USHORT idTimer);

}  // namespace platform
