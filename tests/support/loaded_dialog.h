// A test of a dialog loaded without running, so that the test drives its
// procedure by messages and its widgets as a user does: the dialog is
// destroyed when the test ends, and the test host is installed afresh
// around each test.
#pragma once

#include <gtest/gtest.h>

#include "platform/dlg.h"

class LoadedDialogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Destroys the dialog loaded, if any.
  void Close();

  HWND dialog_ = NULLHANDLE;
};

// One of the program's own dialogs, from the program's template and owned
// by the desktop, as the program opens it.
class ProgramDialogTest : public LoadedDialogTest {
 protected:
  ProgramDialogTest(PFNWP proc, USHORT id) : proc_(proc), id_(id) {}

  // Loaded, WM_INITDLG handled, not running; any loaded before is closed.
  HWND Open();

 private:
  const PFNWP proc_;
  const USHORT id_;
};
