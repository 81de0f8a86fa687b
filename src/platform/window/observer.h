// Points of the window system that a watcher is told of: a test. The
// product installs no observer; with none, each point does nothing.
#pragma once

#include "platform/win.h"

namespace platform {

class Observer {
 public:
  virtual ~Observer() = default;

  // A modal dialog has started; its loop comes next.
  virtual void DialogStarted(HWND) {}
  // A window procedure is about to get a message.
  virtual void Delivering(HWND, USHORT, MPARAM, MPARAM, bool /*posted*/) {}
  // Asked once each time a loop would wait for input; true when the observer
  // did something, so the loop looks again before waiting.
  virtual bool Idle() { return false; }
  // How many timers may run, given how many the window system allows.
  virtual int TimerLimit(int limit) { return limit; }
};

// The observer in use: one that does nothing until another is installed
// (nullptr: none again).
Observer& observer();
void SetObserver(Observer* observer);

}  // namespace platform
