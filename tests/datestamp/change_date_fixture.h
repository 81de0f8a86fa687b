// The Change File Date dialog loaded without running, on a file's status as
// ReadFileStatus leaves it, with the clock fixed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "datestamp/change_date_dialog.h"
#include "platform/dlg.h"
#include "platform/dos.h"
#include "resources/ids.h"
#include "state/app_state.h"
#include "support/datetime.h"
#include "support/dialog_items.h"
#include "support/loaded_dialog.h"
#include "support/platform_testing.h"
#include "support/stamps.h"

// Last written 21 December 1990 at 14:05:36, last accessed 31 December 1999
// at 23:59:58, no creation stamp; 1000 bytes in 2048, read-only.
inline FILESTATUS StatusOf1990() {
  FILESTATUS status{};
  status.fdateLastAccess = MakeFDate(31, 12, 1999 - 1980);
  status.ftimeLastAccess = MakeFTime(29, 59, 23);
  status.fdateLastWrite = MakeFDate(21, 12, 1990 - 1980);
  status.ftimeLastWrite = MakeFTime(18, 5, 14);
  status.cbFile = 1000;
  status.cbFileAlloc = 2048;
  status.attrFile = FILE_READONLY;
  return status;
}

inline bool SameBytes(const FILESTATUS& a, const FILESTATUS& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class ChangeDateTest : public ProgramDialogTest {
 protected:
  ChangeDateTest() : ProgramDialogTest(CHANGEDATEDLGPROC, DLG_CHANGE_DATE) {}

  void SetUp() override {
    ProgramDialogTest::SetUp();
    platform_testing::SetClock(MakeDateTime(1991, 1, 3, 9, 30, 37));
    AppState = ApplicationState{};
    UseFile("/home/ann/letters/ledger.txt", StatusOf1990());
  }

  // As ReadFileStatus leaves the records.
  static void UseFile(const char* name, const FILESTATUS& status) {
    std::snprintf(AppState.fileName, sizeof AppState.fileName, "%s", name);
    AppState.statusAsRead = status;
    AppState.workingStatus = status;
  }

  // Presses a button by its command and returns what the dialog was
  // dismissed with (DID_ERROR when it was not).
  USHORT Finish(USHORT idButton) {
    dialog_items::Press(dialog_, idButton);
    platform_testing::SetDialogDriver([](HWND hwnd) {
      ADD_FAILURE() << "the dialog is still open";
      WinDismissDlg(hwnd, DID_ERROR);
    });
    const USHORT result = WinProcessDlg(dialog_);
    platform_testing::SetDialogDriver(nullptr);
    Close();
    return result;
  }

  std::string Text(USHORT id) const { return dialog_items::ItemText(dialog_, id); }
};
