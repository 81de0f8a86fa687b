#include <optional>

#include "platform/base/drives.h"
#include "platform/host/host.h"
#include "platform/window/queue.h"
#include "platform/window/resources.h"
#include "platform/window/timer.h"
#include "support/datetime.h"
#include "support/platform_testing.h"

namespace platform_testing {
namespace {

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
  std::vector<USHORT> alarms;
  std::vector<std::string> events;
  DialogDriver dialogDriver;
  IdleDriver idleDriver;
  int waits = 0;
  int timerLimit = 32;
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
  USHORT AdapterKind() override { return adapter; }
  int TimerLimit() override { return timerLimit; }

  void DialogStarted(HWND hwndDlg) override {
    if (dialogDriver) dialogDriver(hwndDlg);
  }

  void Delivering(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2, bool posted) override {
    if (recording) messages.push_back({hwnd, msg, mp1, mp2, posted});
  }

  bool Idle() override {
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
  platform::ForgetDrives();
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
  platform::ForgetDrives();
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
  return platform::AddResourceModule(resources);
}

void Pump() {
  for (int idleRounds = 0; idleRounds < 2;) {
    platform::ProcessQtEvents(QEventLoop::AllEvents);
    QMSG qmsg{};
    bool dispatched = false;
    while (!platform::QuitWaiting()) {
      const platform::Turn turn = platform::TakeTurn(qmsg);
      if (turn == platform::Turn::Nothing) break;
      if (turn == platform::Turn::Message) WinDispatchMsg(NULLHANDLE, &qmsg);
      dispatched = true;
    }
    idleRounds = dispatched ? 0 : idleRounds + 1;
  }
}

}  // namespace platform_testing
