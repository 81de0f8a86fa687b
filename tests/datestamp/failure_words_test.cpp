// The words for why a file of a set was left as it was, where they depend
// on more than the code: a volume that does not answer is said so at any
// step, a refused update is "read-only" only when the read found it so,
// and a code without words is told as that step's box tells it.
#include "datestamp/failure_words.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FailureWords, DependOnTheStepTheCodeAndWhatTheReadFound) {
  struct Case {
    StampFailure why;
    BOOL readOnly;
    const char* words;
  };
  const Case cases[] = {
      {{StampStep::kOpenToRead, ERROR_NOT_READY}, FALSE, "the volume does not answer"},
      {{StampStep::kUpdate, ERROR_NOT_READY}, FALSE, "the volume does not answer"},
      {{StampStep::kOpenToUpdate, ERROR_ACCESS_DENIED}, TRUE, "read-only"},
      {{StampStep::kOpenToUpdate, ERROR_ACCESS_DENIED}, FALSE, "you may not change it"},
      {{StampStep::kOpenToRead, ERROR_FILE_NOT_FOUND}, FALSE, "not found"},
      {{StampStep::kOpenToUpdate, ERROR_FILE_NOT_FOUND}, FALSE, "no longer the same file"},
      {{StampStep::kOpenToRead, ERROR_GEN_FAILURE}, FALSE, "Unable to access the file (error 31)"},
      {{StampStep::kUpdate, ERROR_GEN_FAILURE}, FALSE, "Error 31 updating file information"},
  };
  for (const Case& c : cases) {
    char words[kFailureWordsSize];
    FailureWords(c.why, c.readOnly, words);
    EXPECT_STREQ(words, c.words) << static_cast<int>(c.why.step) << " " << c.why.rc;
  }
}

}  // namespace
