// The one message queue, as the rest of the window system uses it.
#pragma once

#include <QEventLoop>
#include <functional>

#include "platform/win.h"

namespace platform {

// Marks a window as due for WM_PAINT (the queue delivers it when idle).
void Invalidate(HWND hwnd);

// A modal loop on the one queue until `ended` says so; it looks again after
// every message and every round of Qt's events. A WM_QUIT that arrives ends
// it and stays queued for the loop outside.
void RunModalLoop(const std::function<bool()>& ended);

// Posts WM_COMMAND with the command's id and its source (CMDSRC_*).
void PostCommand(HWND hwnd, USHORT id, USHORT source);

// Whether a WM_TIMER of that timer already waits in the queue.
bool TimerMessageWaiting(HWND hwnd, USHORT idTimer);

// Takes the next queued message, or else a paint that is due; false when
// there is neither. Does not wait.
bool Take(QMSG& qmsg);
// Whether the next queued message is a WM_QUIT.
bool QuitWaiting();

// Lets Qt handle its events, then deletes what was deleted later.
void ProcessQtEvents(QEventLoop::ProcessEventsFlags flags);

}  // namespace platform
