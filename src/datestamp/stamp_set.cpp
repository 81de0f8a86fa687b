#include "datestamp/stamp_set.h"

#include <cstdio>
#include <string>
#include <vector>

#include "datestamp/datestamp_command.h"
#include "datestamp/failure_words.h"
#include "datestamp/file_status_access.h"
#include "datestamp/same_stamp_dialog.h"
#include "datestamp/stamp_text.h"
#include "platform/dlg.h"
#include "resources/ids.h"
#include "state/app_state.h"

namespace {

// A slice of stamping ends after this long, or this many files, and the
// loop has its turn (the clock ticks, keys and the Stop button act).
constexpr USHORT kSliceTimer = 1;
constexpr ULONG kSliceTime = 25;  // ms
constexpr ULONG kSliceFiles = 256;
// The progress changes on the screen no more often than a user can read.
constexpr ULONG kProgressInterval = 500;  // ms

struct Refusal {
  ULONG index;
  StampFailure why;
  BOOL readOnly;  // as the status read found it
};

// The set under way, set anew for each.
struct StampSet {
  const PCSZ* names = nullptr;
  ULONG count = 0;
  ULONG next = 0;  // the first file not yet taken
  ULONG stamped = 0;
  BOOL sameStamp = FALSE;  // the files from `next` on get `stamp` without a dialog
  FILESTATUS stamp = {};   // its last-write date, time and offset
  BOOL stopped = FALSE;
  // A call that waits on a volume lets the loop go on: no slice starts
  // inside another, and a stop takes effect after the file under way.
  BOOL inSlice = FALSE;
  BOOL accounted = FALSE;         // the run is over and the account shown
  ULONG shownAt = 0;              // when the progress was last shown
  std::vector<Refusal> refusals;  // not yet in the account's list
  ULONG unlisted = 0;             // refused files that the full list had no room for
};

StampSet stampSet;

void Refuse(ULONG index, StampFailure why, BOOL readOnly = FALSE) {
  stampSet.refusals.push_back({index, why, readOnly});
}

// Every check of a single stamp, without a word to the user: the status
// read, then the write-back of the set's stamp, which reads it back.
void StampWithoutDialog(ULONG index) {
  const PCSZ name = stampSet.names[index];
  FILESTATUS status{};
  StampFailure why = QueryFileStatus(name, nullptr, &status);
  if (why.step == StampStep::kNone) why = FirstFailureOf(UpdateFileStatus(name, stampSet.stamp));
  if (why.step == StampStep::kNone)
    ++stampSet.stamped;
  else
    Refuse(index, why, (status.attrFile & FILE_READONLY) != 0);
}

BOOL RunIsOver() {
  return !stampSet.sameStamp || stampSet.stopped || stampSet.next == stampSet.count;
}

void RunSlice() {
  stampSet.inSlice = TRUE;
  const ULONG start = WinGetCurrentTime(AppState.hab);
  for (ULONG n = 0; n < kSliceFiles && !RunIsOver(); ++n) {
    StampWithoutDialog(stampSet.next++);
    if (WinGetCurrentTime(AppState.hab) - start >= kSliceTime) break;
  }
  stampSet.inSlice = FALSE;
}

// The refusals not yet listed go to the end of the list, each as its name
// and why; past the list's room, a note after it counts the rest.
void ListRefusals(HWND hwndDlg) {
  if (stampSet.refusals.empty()) return;
  std::vector<std::string> lines;
  lines.reserve(stampSet.refusals.size());
  for (const Refusal& r : stampSet.refusals) {
    char words[kFailureWordsSize];
    FailureWords(r.why, r.readOnly, words);
    lines.push_back(std::string(stampSet.names[r.index]) + " \u2014 " + words);
  }
  std::vector<PCSZ> texts;
  texts.reserve(lines.size());
  for (const std::string& line : lines) texts.push_back(line.c_str());
  LBOXINFO where{LIT_END, static_cast<ULONG>(texts.size())};
  const LONG listed = LONGFROMMR(WinSendDlgItemMsg(hwndDlg, IDC_SET_NOT_STAMPED, LM_INSERTMULTITEMS,
                                                   MPFROMP(&where), MPFROMP(texts.data())));
  stampSet.unlisted +=
      static_cast<ULONG>(texts.size()) - static_cast<ULONG>(listed > 0 ? listed : 0);
  stampSet.refusals.clear();
  if (stampSet.unlisted == 0) return;
  char note[64];
  std::snprintf(note, sizeof note, "%lu more not listed",
                static_cast<unsigned long>(stampSet.unlisted));
  WinSendDlgItemMsg(hwndDlg, IDC_SET_NOT_STAMPED, LM_SETENDNOTE, MPVOID, MPFROMP(note));
}

void ShowDone(HWND hwndDlg) {
  char text[80];
  std::snprintf(text, sizeof text, "Done: %lu of %lu files",
                static_cast<unsigned long>(stampSet.next),
                static_cast<unsigned long>(stampSet.count));
  WinSetDlgItemText(hwndDlg, IDC_SET_LEFT, text);
  ListRefusals(hwndDlg);
  stampSet.shownAt = WinGetCurrentTime(AppState.hab);
}

// " with 12-21-90  14:05:00" when the others got the first file's stamp.
std::string WithStamp() {
  if (!stampSet.sameStamp) return {};
  char stamp[kConfirmedStampSize];
  ConfirmedStampText(stampSet.stamp.fdateLastWrite, stampSet.stamp.ftimeLastWrite, stamp);
  return std::string(" with ") + stamp;
}

// How many were stamped and how many left as they were, and each of those
// with why; the files a stop kept from their turn among them.
void ShowAccount(HWND hwndDlg) {
  stampSet.accounted = TRUE;
  for (; stampSet.next < stampSet.count; ++stampSet.next)
    Refuse(stampSet.next, {StampStep::kNotReached, NO_ERROR});
  ListRefusals(hwndDlg);
  char text[160];
  std::snprintf(text, sizeof text, "%s %lu of %lu files%s.",
                stampSet.stopped ? "Stopped: stamped" : "Stamped",
                static_cast<unsigned long>(stampSet.stamped),
                static_cast<unsigned long>(stampSet.count), WithStamp().c_str());
  WinSetDlgItemText(hwndDlg, IDC_SET_SUMMARY, text);
  std::snprintf(text, sizeof text, "Left as they were: %lu",
                static_cast<unsigned long>(stampSet.count - stampSet.stamped));
  WinSetDlgItemText(hwndDlg, IDC_SET_LEFT, text);
  WinSetDlgItemText(hwndDlg, DID_CANCEL, "~OK");
}

// One slice more, then the progress, or the account once the run is over.
// The timer stands still while a slice runs: a call that waits on a volume
// lets the loop go on, and its messages would come for nothing.
void GoOn(HWND hwndDlg) {
  if (stampSet.inSlice || stampSet.accounted) return;
  WinStopTimer(AppState.hab, hwndDlg, kSliceTimer);
  if (!RunIsOver()) RunSlice();
  // Without a timer no other slice would come: the run ends as a stop ends
  // it, and the account says how far it got.
  if (!RunIsOver() && !WinStartTimer(AppState.hab, hwndDlg, kSliceTimer, 0))
    stampSet.stopped = TRUE;
  if (RunIsOver())
    ShowAccount(hwndDlg);
  else if (WinGetCurrentTime(AppState.hab) - stampSet.shownAt >= kProgressInterval)
    ShowDone(hwndDlg);
}

// The first slice runs before the dialog shows, so that a short run opens
// on its account.
MRESULT InitDialog(HWND hwndDlg) {
  if (!RunIsOver()) {
    const std::string text = "Stamping the files" + WithStamp() + "...";
    WinSetDlgItemText(hwndDlg, IDC_SET_SUMMARY, text.c_str());
    ShowDone(hwndDlg);
  }
  GoOn(hwndDlg);
  return FALSE;
}

// The button, Esc or closing the window stop the run after the file under
// way; once the account is shown, they close it.
MRESULT Command(HWND hwndDlg) {
  if (stampSet.accounted) {
    WinDismissDlg(hwndDlg, TRUE);
    return 0;
  }
  stampSet.stopped = TRUE;
  GoOn(hwndDlg);
  return 0;
}

// A file through its own Change File Date dialog and boxes, as a single
// file goes; TRUE once it was stamped.
BOOL StampInItsDialog(ULONG index, HWND hwndOwner, BOOL fConfirm) {
  StampFailure why;
  if (StampNamedFile(stampSet.names[index], hwndOwner, fConfirm, &why)) {
    ++stampSet.stamped;
    return TRUE;
  }
  // Read-only matters only for a refused update, after this file's read.
  Refuse(index, why, (AppState.statusAsRead.attrFile & FILE_READONLY) != 0);
  return FALSE;
}

}  // namespace

BOOL DatestampNamedFiles(const PCSZ* apszNames, ULONG cNames, HWND hwndOwner) {
  if (cNames <= 1) return cNames == 0 || DatestampNamedFile(apszNames[0], hwndOwner);
  stampSet = StampSet{};
  stampSet.names = apszNames;
  stampSet.count = cNames;
  // A dialog a file until one is stamped. The last is confirmed as a single
  // file is; any other's stamp is shown with the decision for the rest.
  while (stampSet.next < stampSet.count) {
    const ULONG index = stampSet.next++;
    if (StampInItsDialog(index, hwndOwner, stampSet.next == stampSet.count)) break;
  }
  if (stampSet.next < stampSet.count) {
    ULONG others = stampSet.count - stampSet.next;
    switch (
        WinDlgBox(HWND_DESKTOP, hwndOwner, SAMESTAMPDLGPROC, NULLHANDLE, DLG_SAME_STAMP, &others)) {
      case IDC_SAME_FOR_ALL:
        stampSet.sameStamp = TRUE;
        stampSet.stamp = AppState.workingStatus;
        break;
      case IDC_ONE_AT_A_TIME:
        for (; stampSet.next < stampSet.count; ++stampSet.next)
          StampInItsDialog(stampSet.next, hwndOwner, TRUE);
        break;
      default:
        stampSet.stopped = TRUE;
        break;
    }
  }
  WinDlgBox(HWND_DESKTOP, hwndOwner, STAMPSETDLGPROC, NULLHANDLE, DLG_STAMP_SET, nullptr);
  const BOOL all = stampSet.stamped == stampSet.count;
  stampSet = StampSet{};
  return all;
}

MRESULT STAMPSETDLGPROC(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      return InitDialog(hwndDlg);
    case WM_TIMER:
      if (USHORT1FROMMP(mp1) != kSliceTimer) break;
      GoOn(hwndDlg);
      return 0;
    case WM_COMMAND:
      return Command(hwndDlg);
    default:
      break;
  }
  return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
}
