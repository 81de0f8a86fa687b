#include <QAccessible>
#include <QCoreApplication>
#include <QLocale>
#include <optional>
#include <utility>

#include "platform/base/system.h"
#include "platform/host/host.h"
#include "platform/machine/real_host.h"
#include "platform/window/queue.h"
#include "support/datetime.h"
#include "support/platform_testing.h"

namespace platform_testing {
namespace {

// Qt's events, and what was deleted later, without waiting.
void QtRound() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // processEvents alone can leave deferred deletions pending when no event loop is running, so
  // they are sent explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A Pump under way: the window system's own modal loop, which ends once two
// rounds of Qt's events in a row brought nothing for a procedure. A loop's
// wait while the pump's loop looks at the queue (nothing delivered since it
// looked at its end) is the pump's; one of a loop that a delivered message
// started is that loop's own.
struct PumpRun {
  bool looking = false;
  bool delivered = false;  // since the last round of Qt's events
  int idleRounds = 0;
  bool done = false;

  bool Round() {
    looking = false;
    // With nothing delivered the count goes 0, 1, 2 and the pump ends on the second idle call; a
    // delivery in between sets it back to 0.
    idleRounds = delivered ? 0 : idleRounds + 1;
    if (idleRounds == 2) {
      done = true;
    } else {
      QtRound();
      delivered = false;
    }
    // True even when done, so the loop returns to its end test instead of waiting.
    return true;
  }
};

// The innermost Pump under way; a Reset of the host leaves it running.
PumpRun* pumping = nullptr;

class FakeHost final : public platform::Host {
 public:
  DATETIME clock = MakeDateTime(2025, 1, 15, 10, 0, 0);
  std::optional<COUNTRYINFO> country;
  std::string countryLocale = "en_US";
  int countryRequests = 0;
  std::string profilePath;  // empty: where the environment puts it
  bool answerBoxes = true;
  USHORT boxAnswer = MBID_OK;
  std::vector<MessageBoxRecord> boxes;
  bool giveUpWaiting = false;
  std::vector<USHORT> alarms;
  std::vector<std::string> events;
  DialogDriver dialogDriver;
  IdleDriver idleDriver;
  AnnouncementWatcher announcementWatcher;
  int waits = 0;
  std::optional<int> timerLimit;
  USHORT adapter = DISPLAY_8514A;
  std::vector<std::string> driveRoots = {"/"};
  bool recording = false;
  std::vector<MessageRecord> messages;

  DATETIME Now() override { return clock; }

  COUNTRYINFO Country() override {
    ++countryRequests;
    return country ? *country
                   : platform::CountryInfoOf(QLocale(QString::fromStdString(countryLocale)));
  }

  std::string ProfilePath() override {
    return profilePath.empty() ? platform::RealHost().ProfilePath() : profilePath;
  }

  USHORT MessageBox(const platform::MessageBoxRequest& r) override {
    events.push_back("box " + r.text);
    if (!answerBoxes) return platform::RealHost().MessageBox(r);
    boxes.push_back(r);
    return boxAnswer;
  }

  void Alarm(USHORT kind) override {
    alarms.push_back(kind);
    events.push_back("alarm " + std::to_string(kind));
  }
  std::vector<std::string> DriveRoots() override { return driveRoots; }
  bool WaitForVolume(platform::VolumeWait& wait) override {
    if (!giveUpWaiting) return true;
    events.push_back("wait " + wait.Volume());
    return false;
  }
  USHORT AdapterKind() override { return adapter; }
  int TimerLimit() override { return timerLimit.value_or(Host::TimerLimit()); }
  // The watcher hears what a reader would, reader or none (an offscreen
  // display has none).
  bool AssistiveTechnologyListens() override {
    return announcementWatcher || platform::RealHost().AssistiveTechnologyListens();
  }
  void TellAssistiveTechnology(QAccessibleTextUpdateEvent& event) override {
    if (announcementWatcher) announcementWatcher(event);
    platform::RealHost().TellAssistiveTechnology(event);
  }

  void Delivering(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2, bool posted) {
    if (pumping) {
      pumping->looking = false;
      pumping->delivered = true;
    }
    if (recording) messages.push_back({hwnd, msg, mp1, mp2, posted});
  }

  // A dialog's loop that waits for the first time has just started it.
  bool Idle(HWND hwndModal, bool first) {
    if (pumping && pumping->looking) return pumping->Round();
    if (hwndModal != NULLHANDLE && first && dialogDriver) {
      dialogDriver(hwndModal);
      return true;
    }
    if (!idleDriver) {
      ++waits;
      return false;
    }
    const IdleDriver driver = std::move(idleDriver);
    idleDriver = nullptr;
    driver();
    return true;
  }
};

FakeHost& fake() {
  static FakeHost host;
  return host;
}

// The test host watches the window system through its hooks.
void SentHook(HAB, const SMHSTRUCT* m) {
  fake().Delivering(m->hwnd, m->msg, m->mp1, m->mp2, false);
}
BOOL InputHook(HAB, QMSG* m) {
  fake().Delivering(m->hwnd, m->msg, m->mp1, m->mp2, true);
  return FALSE;
}
BOOL IdleHook(HAB, HWND hwndModal, BOOL first) {
  return fake().Idle(hwndModal, first != FALSE) ? TRUE : FALSE;
}

void SetHooks() {
  WinSetHook(NULLHANDLE, NULLHANDLE, HK_SENDMSG, reinterpret_cast<PFN>(&SentHook), NULLHANDLE);
  WinSetHook(NULLHANDLE, NULLHANDLE, HK_INPUT, reinterpret_cast<PFN>(&InputHook), NULLHANDLE);
  WinSetHook(NULLHANDLE, NULLHANDLE, HK_IDLE, reinterpret_cast<PFN>(&IdleHook), NULLHANDLE);
}

}  // namespace

void Reset() {
  fake() = FakeHost{};
  platform::SetHost(fake());
  SetHooks();
}

void SetClock(const DATETIME& now) {
  fake().clock = now;
}

void SetCountryInfo(const COUNTRYINFO& info) {
  fake().country = info;
}
void SetCountryLocale(const char* localeName) {
  // Without this an earlier SetCountryInfo would go on hiding the locale.
  fake().country.reset();
  fake().countryLocale = localeName;
}
int CountryRequests() {
  return fake().countryRequests;
}

void SetProfilePath(const std::string& path) {
  fake().profilePath = path;
}
std::string ProfilePath() {
  // Goes through the host's own override, so an unset path gives the same default the program
  // would get.
  return fake().ProfilePath();
}

void AnswerMessageBoxes(USHORT answer) {
  fake().answerBoxes = true;
  fake().boxAnswer = answer;
}
void ShowMessageBoxes() {
  fake().answerBoxes = false;
}
std::vector<MessageBoxRecord>& MessageBoxes() {
  return fake().boxes;
}

void GiveUpWaitingForVolumes(bool giveUp) {
  fake().giveUpWaiting = giveUp;
}

std::vector<USHORT>& Alarms() {
  return fake().alarms;
}

std::vector<std::string>& UserEvents() {
  return fake().events;
}

void SetDialogDriver(DialogDriver driver) {
  fake().dialogDriver = std::move(driver);
}
void SetIdleDriver(IdleDriver driver) {
  fake().idleDriver = std::move(driver);
}
void WatchAnnouncements(AnnouncementWatcher watcher) {
  fake().announcementWatcher = std::move(watcher);
}
int Waits() {
  return fake().waits;
}
void SetTimerLimit(int limit) {
  fake().timerLimit = limit;
}
void SetAdapterKind(USHORT adapter) {
  fake().adapter = adapter;
}

void SetDriveRoots(std::vector<std::string> roots) {
  MountDrives(std::move(roots));
  platform::SetHost(fake());  // read afresh
}
void MountDrives(std::vector<std::string> roots) {
  fake().driveRoots = std::move(roots);
}

void RecordMessages(bool on) {
  fake().recording = on;
}
std::vector<MessageRecord>& RecordedMessages() {
  return fake().messages;
}

void Pump() {
  PumpRun run;
  PumpRun* const outer = std::exchange(pumping, &run);
  QtRound();
  platform::RunModalLoop(NULLHANDLE, [&run] {
    run.looking = true;
    return run.done;
  });
  pumping = outer;
}

}  // namespace platform_testing
