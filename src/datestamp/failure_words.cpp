#include "datestamp/failure_words.h"

#include <cstdio>
#include <span>

#include "platform/dos.h"

namespace {

struct Words {
  USHORT rc;
  PCSZ text;
};

constexpr Words kOpening[] = {
    {ERROR_FILE_NOT_FOUND, "not found"},
    {ERROR_PATH_NOT_FOUND, "its folder was not found"},
    {ERROR_ACCESS_DENIED, "not a file, or not readable by you"},
    {ERROR_SHARING_VIOLATION, "in use by another program"},
    {ERROR_TOO_MANY_OPEN_FILES, "too many files open"},
    {ERROR_INVALID_NAME, "not the name of a file"},
    {ERROR_FILENAME_EXCED_RANGE, "its name is too long"},
};

// After the read: the name came to name another file, or none; a file
// that is not read-only may still not be the user's to change.
constexpr Words kOpeningToUpdate[] = {
    {ERROR_FILE_NOT_FOUND, "no longer the same file"},
    {ERROR_PATH_NOT_FOUND, "no longer the same file"},
    {ERROR_ACCESS_DENIED, "you may not change it"},
    {ERROR_SHARING_VIOLATION, "in use by another program"},
    {ERROR_TOO_MANY_OPEN_FILES, "too many files open"},
};

constexpr Words kUpdating[] = {
    {ERROR_WRITE_FAULT, "the volume ignored the change"},
    {ERROR_INVALID_PARAMETER, "no such date or time"},
    {ERROR_ACCESS_DENIED, "you may not change it"},
};

// The words of a step's codes, and for any other code the step's box text,
// which carries it.
struct StepWords {
  StampStep step;
  std::span<const Words> words;
  PCSZ otherwise;
};

constexpr StepWords kSteps[] = {
    {StampStep::kNone, {}, "stamped"},
    {StampStep::kName, kOpening, "Unable to access the file (error %d)"},
    {StampStep::kOpenToRead, kOpening, "Unable to access the file (error %d)"},
    {StampStep::kQuery, {}, FailureBoxText(StampStep::kQuery)},
    {StampStep::kOpenToUpdate, kOpeningToUpdate, FailureBoxText(StampStep::kOpenToUpdate)},
    {StampStep::kUpdate, kUpdating, FailureBoxText(StampStep::kUpdate)},
    {StampStep::kClose, {}, FailureBoxText(StampStep::kClose)},
    {StampStep::kCancelled, {}, "Change File Date was cancelled"},
    {StampStep::kNotReached, {}, "stopped before its turn"},
};

}  // namespace

void FailureWords(const StampFailure& why, BOOL fReadOnly, char (&text)[kFailureWordsSize]) {
  PCSZ words = nullptr;
  if (why.rc == ERROR_NOT_READY) {
    words = "the volume does not answer";  // whatever the step
  } else if (why.step == StampStep::kOpenToUpdate && why.rc == ERROR_ACCESS_DENIED && fReadOnly) {
    words = "read-only";
  } else {
    for (const StepWords& step : kSteps) {
      if (step.step != why.step) continue;
      for (const Words& w : step.words)
        if (w.rc == why.rc) words = w.text;
      if (words == nullptr) {
        std::snprintf(text, sizeof text, step.otherwise, why.rc);
        return;
      }
    }
  }
  std::snprintf(text, sizeof text, "%s", words ? words : "");
}
