// A test of a dialog of the test's own: its template made loadable, and
// the dialog loaded from it as a LoadedDialogTest loads one.
#pragma once

#include <QWidget>

#include "platform/dlg.h"
#include "platform/resource.h"
#include "support/loaded_dialog.h"

class OneOffDialogTest : public LoadedDialogTest {
 protected:
  explicit OneOffDialogTest(const ResourceDirectory& resources);

  // Loads dialog `id` with `proc`, in place of any loaded before; a failure
  // is fatal to the test. LoadFrom takes another module's template.
  void Load(USHORT id, PFNWP proc = WinDefDlgProc, void* createParams = nullptr);
  void LoadFrom(HMODULE module, USHORT id, PFNWP proc, void* createParams = nullptr);

  const HMODULE module_;
  QWidget* widget_ = nullptr;  // the dialog's own
};
