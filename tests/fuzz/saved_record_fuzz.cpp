// The program's start with whatever the profile's entry holds (a damaged or
// hand-edited store): the record is used unchanged, nothing it holds makes
// undefined behaviour (the sanitizers' build stops at any), and the frame
// it places has its title bar on the screen, where it can be grabbed.
#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/prf.h"
#include "platform/resource.h"
#include "platform/win.h"
#include "resources/directory.h"
#include "shell/startup.h"
#include "state/app_state.h"
#include "state/settings.h"
#include "support/platform_testing.h"

namespace {

constexpr std::size_t kLongestEntry = 64;
constexpr int kTitleBar = 48;  // what must stay on the screen

std::string StorePath() {
  return (fuzz::RunDirectory() / "profile").string();
}

QWidget* Frame() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == "Dayloom") return w;
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  PlatformUseResources(ProgramResources);
  platform_testing::Reset();
  WinCreateMsgQueue(WinInitialize(0), 0);  // one application for the run
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view entry = fuzz::Bytes(data, std::min(size, kLongestEntry));
  platform_testing::Reset();
  platform_testing::SetProfilePath(StorePath());
  PrfWriteProfileData(HINI_PROFILE, kProfileApp, kProfileKey, entry.data(),
                      static_cast<ULONG>(entry.size()));
  calendarSettings = CalendarSettings{};
  AppState = ApplicationState{};

  SettingsImage image = EncodeSettings(CalendarSettings{});
  std::copy(entry.begin(), entry.begin() + static_cast<long>(std::min(entry.size(), image.size())),
            image.begin());
  const CalendarSettings expected = DecodeSettings(image);

  QRect frame, screen;
  platform_testing::SetIdleDriver([&] {
    if (QWidget* widget = Frame()) {
      frame = widget->frameGeometry();
      screen = widget->screen()->geometry();
    }
    WinPostMsg(WinWindowFromID(AppState.hwndFrame, FID_CLIENT), WM_CLOSE, MPVOID, MPVOID);
  });
  char name[] = "dayloom";
  char* argv[] = {name, nullptr};
  DayloomMain(1, argv);

  fuzz::Check(EncodeSettings(calendarSettings) == EncodeSettings(expected),
              "the record was not used as it stands", entry);
  fuzz::Check(frame.isValid(), "the frame was not shown", entry);
  fuzz::Check(
      frame.top() >= screen.top() && frame.top() <= screen.bottom() - kTitleBar + 1 &&
          std::min(frame.right(), screen.right()) - std::max(frame.left(), screen.left()) + 1 >=
              std::min(kTitleBar, frame.width()),
      "the frame's title bar is off the screen", entry);
  return 0;
}
