#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests never need a real display, not even to be listed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // One application object for the whole run; the program's own start-up
  // finds it and leaves it in place.
  WinCreateMsgQueue(WinInitialize(0), 0);
  return RUN_ALL_TESTS();
}
