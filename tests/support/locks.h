// Locks that another program holds on a file, as the tests need them.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

// A lock taken on the file by a process of its own (the file opened with
// `flags`, then `lock` called on it), held until the release that is
// returned is called. Record locks belong to a process, and any close of
// the file by it drops them all, so they are only ever held by another.
std::function<void()> HoldInAnotherProcess(const std::string& path, int flags,
                                           const std::function<bool(int)>& lock);

// A POSIX record lock (fcntl) of that type over that range; length 0 to
// the end of the file.
std::function<bool(int)> RecordLock(short type, off_t start, off_t length);
