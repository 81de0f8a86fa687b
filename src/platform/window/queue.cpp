// The one message queue and its get-and-dispatch loop. Qt runs underneath:
// while nothing is queued for us, Qt processes its events, and those events
// post or send our messages.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <deque>

#include "platform/window/queue.h"

#include "platform/surface/surface.h"
#include "platform/window/hooks.h"
#include "platform/window/records.h"
#include "platform/window/resources.h"
#include "platform/window/session.h"

namespace platform {

namespace {

struct Queued {
  QMSG qmsg;
  bool send;                         // queued by SendFromLoop: sent in its turn, never taken
  std::shared_ptr<const void> keep;  // what the parameters point into
};

struct Queue {
  std::deque<Queued> messages;
  std::vector<HWND> invalid;  // windows due for WM_PAINT, in order
  QApplication* ownApp = nullptr;
  int depth = 0;  // queues created and not yet destroyed
  QElapsedTimer clock;
  bool waited = false;  // WinGetMsg waited since the queue was made
};

Queue& queue() {
  static Queue q;
  return q;
}

// One thread: one queue, always this.
constexpr HMQ kQueue = 1;

ULONG Now() {
  return queue().clock.isValid() ? static_cast<ULONG>(queue().clock.elapsed()) : 0;
}

// One turn of the queue, without waiting: a message queued by SendFromLoop
// is sent (Sent); else the next posted message, or else a paint that is
// due, is taken (Message); else Nothing.
enum class Turn { Nothing, Sent, Message };

// A paint that is due.
bool TakePaint(QMSG& qmsg) {
  auto& q = queue();
  while (!q.invalid.empty()) {
    const HWND hwnd = q.invalid.front();
    q.invalid.erase(q.invalid.begin());
    const Window* w = FindWindow(hwnd);
    if (w && w->invalid) {
      qmsg = {hwnd, WM_PAINT, MPVOID, MPVOID, Now(), {0, 0}};
      return true;
    }
  }
  return false;
}

Turn TakeTurn(QMSG& qmsg) {
  auto& q = queue();
  if (!q.messages.empty()) {
    const Queued next = q.messages.front();
    q.messages.pop_front();
    if (next.send) {
      WinSendMsg(next.qmsg.hwnd, next.qmsg.msg, next.qmsg.mp1, next.qmsg.mp2);
      return Turn::Sent;
    }
    qmsg = next.qmsg;
    return Turn::Message;
  }
  return TakePaint(qmsg) ? Turn::Message : Turn::Nothing;
}

// A timer's message, wherever it stands in the queue, or else a paint that
// is due; false when there is neither.
bool TakeTimerOrPaint(QMSG& qmsg) {
  auto& q = queue();
  const auto timer = std::find_if(q.messages.begin(), q.messages.end(), [](const Queued& m) {
    return !m.send && m.qmsg.msg == WM_TIMER;
  });
  if (timer == q.messages.end()) return TakePaint(qmsg);
  qmsg = timer->qmsg;
  q.messages.erase(timer);
  return true;
}

}  // namespace

void WakeLoop() {
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

void SendFromLoop(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  SendFromLoop(hwnd, msg, mp1, mp2, nullptr);
}

void SendFromLoop(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2, std::shared_ptr<const void> keep) {
  queue().messages.push_back({{hwnd, msg, mp1, mp2, Now(), {0, 0}}, true, std::move(keep)});
  WakeLoop();
}

namespace {

// Lets Qt handle its events, then deletes what was deleted later.
void ProcessQtEvents(QEventLoop::ProcessEventsFlags flags) {
  QCoreApplication::processEvents(flags);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The next message, waiting for it while there is none; false when `ended`
// said so first. `modal` and `waited` are the loop's, for the idle hooks.
bool NextMessage(QMSG& qmsg, const std::function<bool()>& ended, HWND modal, bool& waited) {
  for (;;) {
    if (ended && ended()) return false;
    switch (TakeTurn(qmsg)) {
      case Turn::Message:
        if (CallInputHooks(qmsg)) continue;
        return true;
      case Turn::Sent:
        continue;
      case Turn::Nothing:
        break;
    }
    const bool first = !waited;
    waited = true;
    if (CallIdleHooks(modal, first)) continue;
    ProcessQtEvents(QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace

void Invalidate(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  if (!w || w->invalid) return;
  w->invalid = true;
  queue().invalid.push_back(hwnd);
  WakeLoop();
}

void PostCommand(HWND hwnd, USHORT id, USHORT source) {
  WinPostMsg(hwnd, WM_COMMAND, MPFROMUSHORT(id), MPFROM2SHORT(static_cast<SHORT>(source), FALSE));
}

bool TimerMessageWaiting(HWND hwnd, USHORT idTimer) {
  for (const Queued& m : queue().messages)
    if (!m.send && m.qmsg.hwnd == hwnd && m.qmsg.msg == WM_TIMER &&
        USHORT1FROMMP(m.qmsg.mp1) == idTimer)
      return true;
  return false;
}

void RunModalLoop(HWND modal, const std::function<bool()>& ended) {
  QMSG qmsg{};
  bool waited = false;
  while (!ended()) {
    if (!NextMessage(qmsg, ended, modal, waited)) break;
    if (qmsg.msg == WM_QUIT) {
      // The quit belongs to the loop outside this one.
      WinPostMsg(qmsg.hwnd, WM_QUIT, qmsg.mp1, qmsg.mp2);
      return;
    }
    WinDispatchMsg(NULLHANDLE, &qmsg);
  }
}

void RunWaitingLoop(const std::function<bool()>& ended) {
  QMSG qmsg{};
  while (!ended()) {
    if (TakeTimerOrPaint(qmsg))
      WinDispatchMsg(NULLHANDLE, &qmsg);
    else
      ProcessQtEvents(QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace platform

using platform::queue;

HAB WinInitialize(USHORT) {
  return platform::kAnchorBlock;
}

BOOL WinTerminate(HAB) {
  return TRUE;
}

HMQ WinCreateMsgQueue(HAB, SHORT) {
  // Qt gets a command line made for the session, not the program's.
  if (!QCoreApplication::instance()) {
    if (!platform::ProcessLimitsSuffice() || !platform::DisplayReachable()) return NULLHANDLE;
    queue().ownApp = platform::StartApplication();
    QApplication::setQuitOnLastWindowClosed(false);
    platform::UseProgramIcon();
  }
  queue().clock.start();
  queue().waited = false;
  ++queue().depth;
  return platform::kQueue;
}

BOOL WinDestroyMsgQueue(HMQ) {
  auto& q = queue();
  q.messages.clear();
  q.invalid.clear();
  if (q.depth > 0 && --q.depth == 0) {
    platform::ReleaseSurfaceFonts();
    // Qt 6.4's Wayland client can hang tearing its display down: its event
    // thread waits for a read that the main thread began and, being in the
    // destructor, never ends. There the application object is left to the
    // end of the process, which takes its threads with it.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) delete q.ownApp;
    q.ownApp = nullptr;
  }
  return TRUE;
}

BOOL WinPostMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  queue().messages.push_back({{hwnd, msg, mp1, mp2, platform::Now(), {0, 0}}, false, nullptr});
  platform::WakeLoop();
  return TRUE;
}

ULONG WinGetCurrentTime(HAB) {
  return platform::Now();
}

BOOL WinGetMsg(HAB, QMSG* pqmsg, HWND, USHORT, USHORT) {
  platform::NextMessage(*pqmsg, nullptr, NULLHANDLE, queue().waited);
  return pqmsg->msg == WM_QUIT ? FALSE : TRUE;
}

MRESULT WinDispatchMsg(HAB, const QMSG* pqmsg) {
  if (pqmsg->msg != WM_PAINT) return platform::DeliverPosted(*pqmsg);
  if (platform::Window* w = platform::FindWindow(pqmsg->hwnd)) w->paintBegun = false;
  const MRESULT result = platform::DeliverPosted(*pqmsg);
  // A procedure that did not validate, or did not end its paint, must
  // neither be painted again and again nor hold its surface's changes back.
  // One that began a paint was validated then: what it invalidated since
  // is due again.
  if (platform::Window* w = platform::FindWindow(pqmsg->hwnd)) {
    if (!w->paintBegun) w->invalid = false;
    platform::SurfacePaintEnds(w->surface);
  }
  return result;
}
