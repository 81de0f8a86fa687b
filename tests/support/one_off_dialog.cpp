/*
 * Joins the test's resources to the program's once the base set-up is done, then replaces any
 * loaded dialog with a new one and finds its widget.
 */
#include "support/one_off_dialog.h"

#include "support/dialog_items.h"
#include "support/test_resources.h"

void OneOffDialogTest::SetUp() {
  LoadedDialogTest::SetUp();
  test_resources::UseTestResources(resources_);
}

void OneOffDialogTest::Load(USHORT id, PFNWP proc, void* createParams) {
  Close();
  widget_ = nullptr;
  dialog_ = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, proc, NULLHANDLE, id, createParams);
  ASSERT_NE(dialog_, NULLHANDLE);
  widget_ = dialog_items::DialogWidget(id);
  ASSERT_NE(widget_, nullptr);
}
