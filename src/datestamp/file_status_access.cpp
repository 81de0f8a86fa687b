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

}  // namespace

USHORT ReadFileStatus(PCSZ pszName, HWND hwndOwner) {
  HFILE hf = 0;
  if (OpenFile(pszName, kReadMode, &hf) != NO_ERROR) {
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    return 0;
  }
  CopyName(pszName, AppState.fileName);
  USHORT result = 1;
  // Read once: the dialog edits a copy of what was read.
  const USHORT rc = DosQFileInfo(hf, FIL_STANDARD, &AppState.statusAsRead, sizeof(FILESTATUS));
  AppState.workingStatus = AppState.statusAsRead;
  if (rc != NO_ERROR) {
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    ShowFailure(hwndOwner, pszName, "Error %d accessing file information", rc);
    result = 0;
  }
  DosClose(hf);
  return result;
}

USHORT WriteFileStatus(PCSZ pszName, HWND hwndOwner) {
  USHORT result = 1;
  HFILE hf = 0;
  USHORT rc = OpenFile(pszName, kUpdateMode, &hf);
  if (rc != NO_ERROR) {
    ShowFailure(hwndOwner, pszName, "Error %d accessing file for update", rc);
    return 0;
  }
  // Only the last-write stamp goes back: the others stay zero, which leaves
  // them as the file has them now, even if another process moved them since.
  FILESTATUS update{};
  update.fdateLastWrite = AppState.workingStatus.fdateLastWrite;
  update.ftimeLastWrite = AppState.workingStatus.ftimeLastWrite;
  update.timezoneLastWrite = AppState.workingStatus.timezoneLastWrite;
  // An all-zero stamp names no time, but the platform would read it as
  // "leave it" and report success with nothing written.
  const bool noTime = update.fdateLastWrite.value == 0 && update.ftimeLastWrite.value == 0;
  rc = noTime ? ERROR_INVALID_PARAMETER
              : DosSetFileInfo(hf, FIL_STANDARD, &update, sizeof(FILESTATUS));
  if (rc != NO_ERROR) {
    ShowFailure(hwndOwner, pszName, "Error %d updating file information", rc);
    result = 0;
  }
  rc = DosClose(hf);
  if (rc != NO_ERROR) {
    ShowFailure(hwndOwner, pszName, "Error %d closing file", rc);
    result = 0;
  }
  return result;
}
