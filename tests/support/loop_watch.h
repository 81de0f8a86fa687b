// A user's act that arrives while a loop waits for input, and whether the
// loop saw what the act ended without waiting again.
#pragma once

#include <QTimer>
#include <functional>

namespace loop_watch {

// Runs `act` from Qt's events the first time a loop waits for input after
// this is made (the test host's idle driver arms it). A loop that misses
// the end the act brings goes back to waiting; then a message posted after
// a while wakes it, so the test fails instead of hanging.
class ActWhileWaiting {
 public:
  explicit ActWhileWaiting(std::function<void()> act);
  ~ActWhileWaiting();
  ActWhileWaiting(const ActWhileWaiting&) = delete;
  ActWhileWaiting& operator=(const ActWhileWaiting&) = delete;

  bool Acted() const { return acted_; }
  // Whether a loop waited for input again once the act was done.
  bool WaitedAfterTheAct() const;

 private:
  std::function<void()> act_;
  QTimer actTimer_;
  QTimer rescueTimer_;
  bool armed_ = false;  // a loop waited: the act is on its way
  bool acted_ = false;
  int waitsAtAct_ = 0;
};

}  // namespace loop_watch
