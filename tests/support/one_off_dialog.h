// A test of a dialog of the test's own: its template made loadable, the
// dialog loaded from it without running (so that the test drives its
// procedure by messages and its widgets as a user does), and destroyed when
// the test ends; the test host is installed afresh around each test.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/dlg.h"
#include "platform/resource.h"

class OneOffDialogTest : public ::testing::Test {
 protected:
  explicit OneOffDialogTest(const ResourceDirectory& resources);

  void SetUp() override;
  void TearDown() override;

  // Loads dialog `id` with `proc`, in place of any loaded before; a failure
  // is fatal to the test. LoadFrom takes another module's template.
  void Load(USHORT id, PFNWP proc = WinDefDlgProc, void* createParams = nullptr);
  void LoadFrom(HMODULE module, USHORT id, PFNWP proc, void* createParams = nullptr);

  const HMODULE module_;
  HWND dialog_ = NULLHANDLE;
  QWidget* widget_ = nullptr;  // the dialog's own
};
