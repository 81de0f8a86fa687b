#include "datestamp/file_status_access.h"

#include <cstdio>

#include "platform/dos.h"
#include "platform/win.h"
#include "state/app_state.h"

namespace {

constexpr USHORT kOpenFlags = OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW;
constexpr ULONG kReadMode = OPEN_ACCESS_READONLY | OPEN_SHARE_DENYREADWRITE;
constexpr ULONG kUpdateMode = OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE;
static_assert(kOpenFlags == 0x0001 && kReadMode == 0x0010 && kUpdateMode == 0x0012);

USHORT OpenFile(PCSZ pszName, ULONG fsOpenMode, HFILE* phf) {
  USHORT action = 0;
  return DosOpen2(pszName, phf, &action, 0, FILE_NORMAL, kOpenFlags, fsOpenMode, nullptr, 0);
}

// A box about the file, titled with its name; the format carries the code.
void ShowFailure(HWND hwndOwner, PCSZ pszName, const char* format, USHORT rc) {
  char text[64];
  std::snprintf(text, sizeof text, format, rc);
  WinMessageBox(HWND_DESKTOP, hwndOwner, text, pszName, 0, MB_OK);
}

void CopyName(PCSZ pszName, char (&target)[CCHMAXPATH]) {
  std::snprintf(target, sizeof target, "%s", pszName);
}

void SetWhy(StampFailure* pWhy, StampFailure why) {
  if (pWhy != nullptr) *pWhy = why;
}

}  // namespace

StampFailure QueryFileStatus(PCSZ pszName, FILESTATUS* pAsRead, FILESTATUS* pStatus) {
  HFILE hf = 0;
  if (const USHORT rc = OpenFile(pszName, kReadMode, &hf); rc != NO_ERROR)
    return {StampStep::kOpenToRead, rc};
  // Read once: the status as read is a copy of the one to be edited.
  const USHORT rc = DosQFileInfo(hf, FIL_STANDARD, pStatus, sizeof(FILESTATUS));
  if (pAsRead != nullptr) *pAsRead = *pStatus;
  DosClose(hf);
  return rc == NO_ERROR ? StampFailure{} : StampFailure{StampStep::kQuery, rc};
}

StatusUpdate UpdateFileStatus(PCSZ pszName, const FILESTATUS& status) {
  StatusUpdate result;
  HFILE hf = 0;
  result.openRc = OpenFile(pszName, kUpdateMode, &hf);
  if (result.openRc != NO_ERROR) return result;
  // Only the last-write stamp goes back: the others stay zero, which leaves
  // them as the file has them now, even if another process moved them since.
  FILESTATUS update{};
  update.fdateLastWrite = status.fdateLastWrite;
  update.ftimeLastWrite = status.ftimeLastWrite;
  update.timezoneLastWrite = status.timezoneLastWrite;
  // An all-zero stamp names no time, but the platform would read it as
  // "leave it" and report success with nothing written.
  const bool noTime = update.fdateLastWrite.value == 0 && update.ftimeLastWrite.value == 0;
  result.updateRc = noTime ? ERROR_INVALID_PARAMETER
                           : DosSetFileInfo(hf, FIL_STANDARD, &update, sizeof(FILESTATUS));
  result.closeRc = DosClose(hf);
  return result;
}

StampFailure FirstFailureOf(const StatusUpdate& update) {
  if (update.openRc != NO_ERROR) return {StampStep::kOpenToUpdate, update.openRc};
  if (update.updateRc != NO_ERROR) return {StampStep::kUpdate, update.updateRc};
  if (update.closeRc != NO_ERROR) return {StampStep::kClose, update.closeRc};
  return {};
}

USHORT ReadFileStatus(PCSZ pszName, HWND hwndOwner, StampFailure* pWhy) {
  const StampFailure why =
      QueryFileStatus(pszName, &AppState.statusAsRead, &AppState.workingStatus);
  SetWhy(pWhy, why);
  if (why.step == StampStep::kOpenToRead) {
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    return 0;
  }
  CopyName(pszName, AppState.fileName);
  if (why.step == StampStep::kQuery) {
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    ShowFailure(hwndOwner, pszName, FailureBoxText(StampStep::kQuery), why.rc);
    return 0;
  }
  return 1;
}

USHORT WriteFileStatus(PCSZ pszName, HWND hwndOwner, StampFailure* pWhy) {
  const StatusUpdate update = UpdateFileStatus(pszName, AppState.workingStatus);
  SetWhy(pWhy, FirstFailureOf(update));
  if (update.openRc != NO_ERROR) {
    ShowFailure(hwndOwner, pszName, FailureBoxText(StampStep::kOpenToUpdate), update.openRc);
    return 0;
  }
  if (update.updateRc != NO_ERROR)
    ShowFailure(hwndOwner, pszName, FailureBoxText(StampStep::kUpdate), update.updateRc);
  if (update.closeRc != NO_ERROR)
    ShowFailure(hwndOwner, pszName, FailureBoxText(StampStep::kClose), update.closeRc);
  return update.updateRc == NO_ERROR && update.closeRc == NO_ERROR ? 1 : 0;
}
