/*
 * Registers the test's resources as a module at construction, then loads dialogs from that module
 * or another, one at a time.
 */
#include "support/one_off_dialog.h"

#include "support/dialog_items.h"
#include "support/platform_testing.h"

OneOffDialogTest::OneOffDialogTest(const ResourceDirectory& resources)
    : module_(platform_testing::RegisterModule(&resources)) {}

void OneOffDialogTest::Load(USHORT id, PFNWP proc, void* createParams) {
  LoadFrom(module_, id, proc, createParams);
}

void OneOffDialogTest::LoadFrom(HMODULE module, USHORT id, PFNWP proc, void* createParams) {
  Close();
  // A failed load returns at the first assertion, before widget_ is set again, so the old dialog's
  // pointer must go now.
  widget_ = nullptr;
  dialog_ = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, proc, module, id, createParams);
  ASSERT_NE(dialog_, NULLHANDLE);
  widget_ = dialog_items::DialogWidget(id);
  ASSERT_NE(widget_, nullptr);
}
