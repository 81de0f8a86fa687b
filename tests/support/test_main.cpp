#include <gtest/gtest.h>

#include <time.h>
#include <QTemporaryDir>

#include <cstdlib>

#include "platform/resource.h"
#include "platform/win.h"
#include "resources/directory.h"
#include "support/platform_testing.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests never need a real display, not even to be listed, and never touch
  // the user's own files: home and configuration are a directory of the run.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Nor the user's zone or locale: a test that needs another sets its own.
  setenv("TZ", "UTC", 1);
  tzset();
  setenv("LC_ALL", "C.UTF-8", 1);
  // Static, so that it goes with a process that ends by exit() too (a test
  // that runs a part of itself in a process of its own).
  static QTemporaryDir home;
  if (!home.isValid()) return 1;
  const QByteArray homePath = QFile::encodeName(home.path());
  setenv("HOME", homePath.constData(), 1);
  setenv("XDG_CONFIG_HOME", (homePath + "/config").constData(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);  // no session bus of the user's
  PlatformUseResources(ProgramResources);
  platform_testing::Reset();
  // One application object for the whole run; the program's own start-up
  // finds it and leaves it in place.
  WinCreateMsgQueue(WinInitialize(0), 0);
  return RUN_ALL_TESTS();
}
