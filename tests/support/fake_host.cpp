#include <QAccessible>
#include <QCoreApplication>
#include <map>
#include <optional>
#include <utility>

#include "platform/host/host.h"
#include "platform/window/observer.h"
#include "platform/window/queue.h"
#include "platform/window/resources.h"
#include "platform/window/timer.h"
#include "support/datetime.h"
#include "support/platform_testing.h"

namespace platform_testing {
namespace {

// Qt's events, and what was deleted later, without waiting.
void QtRound() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A Pump under way: the window system's own modal loop, which ends once two
// rounds of Qt's events in a row brought nothing for a procedure. An Idle
// asked while the loop looks at the queue (nothing delivered since it looked
// at its end) is the pump's; one asked by a loop that a delivered message
// started is that loop's own.
struct PumpRun {
  bool looking = false;
  bool delivered = false;  // since the last round of Qt's events
  int idleRounds = 0;
  bool done = false;

  bool Round() {
    looking = false;
    idleRounds = delivered ? 0 : idleRounds + 1;
    if (idleRounds == 2) {
      done = true;
    } else {
      QtRound();
      delivered = false;
    }
    return true;
  }
};

// The innermost Pump under way; a Reset of the host leaves it running.
PumpRun* pumping = nullptr;

class FakeHost final : public platform::Host, public platform::Observer {
 public:
  DATETIME clock = MakeDateTime(2025, 1, 15, 10, 0, 0);
  std::optional<COUNTRYINFO> country;
  std::string countryLocale = "en_US";
  int countryRequests = 0;
  std::string profilePath;  // empty: where the environment puts it
  bool answerBoxes = true;
  USHORT boxAnswer = MBID_OK;
  std::vector<MessageBoxRecord> boxes;
  VolumeWaits volumeWaits = VolumeWaits::kWaitOn;
  int noticeMs = 0;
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
    return country ? *country : platform::CountryOfLocale(countryLocale);
  }

  std::string ProfilePath() override {
    return profilePath.empty() ? platform::DefaultProfilePath() : profilePath;
  }

  USHORT MessageBox(const platform::MessageBoxRequest& r) override {
    events.push_back("box " + r.text);
    if (!answerBoxes) return platform::ShowMessageBox(r);
    boxes.push_back(r);
    return boxAnswer;
  }

  void Alarm(USHORT kind) override {
    alarms.push_back(kind);
    events.push_back("alarm " + std::to_string(kind));
  }
  std::vector<std::string> DriveRoots() override { return driveRoots; }
  bool WaitForVolume(platform::VolumeWait& wait) override {
    if (volumeWaits == VolumeWaits::kWaitOn) return true;
    events.push_back("wait " + wait.Volume());
    return volumeWaits == VolumeWaits::kInLoop && platform::WaitInLoop(wait, noticeMs);
  }
  USHORT AdapterKind() override { return adapter; }
  int TimerLimit(int limit) override { return timerLimit.value_or(limit); }
  bool HearsAnnouncements() override { return bool(announcementWatcher); }
  void Announced(const QAccessibleTextUpdateEvent& event) override {
    if (announcementWatcher) announcementWatcher(event);
  }

  void DialogStarted(HWND hwndDlg) override {
    if (dialogDriver) dialogDriver(hwndDlg);
  }

  void Delivering(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2, bool posted) override {
    if (pumping) {
      pumping->looking = false;
      pumping->delivered = true;
    }
    if (recording) messages.push_back({hwnd, msg, mp1, mp2, posted});
  }

  bool Idle() override {
    if (pumping && pumping->looking) return pumping->Round();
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

}  // namespace

void Reset() {
  fake() = FakeHost{};
  platform::SetHost(&fake());
  platform::SetObserver(&fake());
}

void SetClock(const DATETIME& now) {
  fake().clock = now;
}

void SetCountryInfo(const COUNTRYINFO& info) {
  fake().country = info;
}
void SetCountryLocale(const char* localeName) {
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

void AnswerVolumeWaits(VolumeWaits how, int noticeMs) {
  fake().volumeWaits = how;
  fake().noticeMs = noticeMs;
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
int ActiveTimerCount() {
  return platform::RunningTimerCount();
}
void SetAdapterKind(USHORT adapter) {
  fake().adapter = adapter;
}

void SetDriveRoots(std::vector<std::string> roots) {
  MountDrives(std::move(roots));
  platform::SetHost(&fake());  // read afresh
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

HMODULE RegisterModule(const ResourceDirectory* resources) {
  static std::map<const ResourceDirectory*, HMODULE> modules;
  auto [it, added] = modules.try_emplace(resources);
  if (added) it->second = platform::AddResourceModule(resources);
  return it->second;
}

void Pump() {
  PumpRun run;
  PumpRun* const outer = std::exchange(pumping, &run);
  QtRound();
  platform::RunModalLoop([&run] {
    run.looking = true;
    return run.done;
  });
  pumping = outer;
}

}  // namespace platform_testing
