/*
 * Loads one dialog at a time for a test and destroys it before the host is reset.
 */
#include "support/loaded_dialog.h"

#include "support/platform_testing.h"

void LoadedDialogTest::SetUp() {
  platform_testing::Reset();
}

void LoadedDialogTest::TearDown() {
  Close();
  platform_testing::Reset();
}

void LoadedDialogTest::Close() {
  if (dialog_ != NULLHANDLE) WinDestroyWindow(dialog_);
  // Makes a second Close, such as TearDown's, harmless.
  dialog_ = NULLHANDLE;
}

HWND ProgramDialogTest::Open() {
  Close();
  dialog_ = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, proc_, NULLHANDLE, id_, nullptr);
  EXPECT_NE(dialog_, NULLHANDLE);
  return dialog_;
}
