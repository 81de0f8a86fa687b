// Why a file of a set was left as it was, in words a user understands.
#pragma once

#include <cstddef>

#include "datestamp/file_status_access.h"

inline constexpr std::size_t kFailureWordsSize = 64;

// "in use by another program", "read-only", "no longer the same file", ...;
// a code without words of its own is told as the box for that step tells
// it. fReadOnly: the status read found the file read-only.
void FailureWords(const StampFailure& why, BOOL fReadOnly, char (&text)[kFailureWordsSize]);
