// A test of a dialog of the test's own: its template loadable beside the
// program's, and the dialog loaded from it as a LoadedDialogTest loads one.
#pragma once

#include <QWidget>

#include "platform/dlg.h"
#include "platform/resource.h"
#include "support/loaded_dialog.h"

class OneOffDialogTest : public LoadedDialogTest {
 protected:
  explicit OneOffDialogTest(const ResourceDirectory& resources) : resources_(resources) {}
  void SetUp() override;

  // Loads dialog `id` (the test's, or one of the program's) with `proc`, in
  // place of any loaded before; a failure is fatal to the test.
  void Load(USHORT id, PFNWP proc = WinDefDlgProc, void* createParams = nullptr);

  QWidget* widget_ = nullptr;  // the dialog's own

 private:
  const ResourceDirectory& resources_;
};
