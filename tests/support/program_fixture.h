// Runs the whole program in-process with every seam set: a fixed clock, a
// profile in a fresh directory, message boxes answered, alarms recorded.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/startup.h"
#include "state/app_state.h"
#include "state/settings.h"
#include "support/datetime.h"
#include "support/platform_testing.h"

// The program's main, with the arguments after the program's name.
inline int RunDayloom(std::vector<std::string> arguments = {}) {
  std::string name = "dayloom";
  std::vector<char*> argv{name.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return DayloomMain(static_cast<int>(argv.size() - 1), argv.data());
}

class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_testing::Reset();
    platform_testing::AnswerMessageBoxes();
    platform_testing::Alarms().clear();
    platform_testing::SetClock(MakeDateTime(2025, 1, 15));
    platform_testing::SetAdapterKind(7);
    ASSERT_TRUE(profileDir_.isValid());
    platform_testing::SetProfilePath(
        QFile::encodeName(profileDir_.filePath("profile")).toStdString());
    calendarSettings = CalendarSettings{};
    AppState = ApplicationState{};
  }

  void TearDown() override { platform_testing::Reset(); }

  // Runs the program with the arguments; `driver` runs once the loop first
  // waits for input and should end with CloseProgram(). Sets `client` to the
  // client window.
  int RunProgram(std::function<void()> driver, std::vector<std::string> arguments = {}) {
    platform_testing::RecordMessages(true);
    platform_testing::SetIdleDriver([this, driver] {
      client = WinWindowFromID(AppState.hwndFrame, FID_CLIENT);
      driver();
    });
    const int code = RunDayloom(std::move(arguments));
    // The client is the first window created after the frame.
    for (const auto& m : platform_testing::RecordedMessages()) {
      if (m.msg == WM_CREATE && m.hwnd > AppState.hwndFrame) {
        client = m.hwnd;
        break;
      }
    }
    return code;
  }

  void CloseProgram() { WinPostMsg(client, WM_CLOSE, MPVOID, MPVOID); }

  // The frame's Qt window, found as a user would: by its title.
  static QWidget* FrameWidget() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == "Dayloom") return w;
    return nullptr;
  }

  QTemporaryDir profileDir_;  // the profile's, gone with the test
  HWND client = NULLHANDLE;
};
