// The file's status between the file and the command's records: read into
// statusAsRead and workingStatus, and the new last-write stamp of
// workingStatus written back. Each reports its own failures to the user.
// Beneath them, the same steps say nothing and tell the caller where they
// failed, for a set of files that are stamped without a dialog each.
#pragma once

#include "platform/dos.h"
#include "platform/os2def.h"

// The step of a stamp at which a file was left as it was, with the
// platform's code where it has one.
enum class StampStep : USHORT {
  kNone,          // stamped
  kName,          // the name could not be qualified
  kOpenToRead,    // the status read's open
  kQuery,         // the status query
  kOpenToUpdate,  // the update's open
  kUpdate,        // setting the stamp
  kClose,         // closing the file after the update
  kCancelled,     // Cancel in Change File Date
  kNotReached,    // the user stopped before the file's turn
};

struct StampFailure {
  StampStep step = StampStep::kNone;
  USHORT rc = NO_ERROR;
};

// The box a failed step shows, "%d" for its code; none for the steps that
// show no box of their own.
constexpr PCSZ FailureBoxText(StampStep step) {
  switch (step) {
    case StampStep::kQuery:
      return "Error %d accessing file information";
    case StampStep::kOpenToUpdate:
      return "Error %d accessing file for update";
    case StampStep::kUpdate:
      return "Error %d updating file information";
    case StampStep::kClose:
      return "Error %d closing file";
    default:
      return nullptr;
  }
}

// The file's status into *pStatus (and first into *pAsRead, when given),
// without a word to the user. The failure names the open or the query.
StampFailure QueryFileStatus(PCSZ pszName, FILESTATUS* pAsRead, FILESTATUS* pStatus);

// The last-write stamp of `status` (its date, time and offset; nothing else
// of it) written to the named file, without a word to the user. The codes
// of the open, the update and the close, each NO_ERROR when it went well
// (the update's and the close's too when the open failed).
struct StatusUpdate {
  USHORT openRc = NO_ERROR;
  USHORT updateRc = NO_ERROR;
  USHORT closeRc = NO_ERROR;
};
StatusUpdate UpdateFileStatus(PCSZ pszName, const FILESTATUS& status);
// The first step of an update that failed; step kNone when none did.
StampFailure FirstFailureOf(const StatusUpdate& update);

// 1 when the status was read; 0 after a warning alarm (the file did not
// open) or a box (its status could not be read). pWhy, when given, is told
// which step failed.
USHORT ReadFileStatus(PCSZ pszName, HWND hwndOwner, StampFailure* pWhy = nullptr);

// 1 when the last-write stamp was written and the file closed without
// error; 0 after a box that says which step failed.
USHORT WriteFileStatus(PCSZ pszName, HWND hwndOwner, StampFailure* pWhy = nullptr);
