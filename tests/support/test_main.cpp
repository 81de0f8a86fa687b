#include <gtest/gtest.h>

#include "platform/win.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // One application object for the whole run; the program's own start-up
  // finds it and leaves it in place.
  WinCreateMsgQueue(WinInitialize(0), 0);
  return RUN_ALL_TESTS();
}
