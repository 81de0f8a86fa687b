/*
 * Forks a child that opens the file, takes the lock and reports the outcome over one pipe, then
 * blocks on a second until the returned release writes a byte and reaps it.
 */
#include "support/locks.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

std::function<void()> HoldInAnotherProcess(const std::string& path, int flags,
                                           const std::function<bool(int)>& lock) {
  int ready[2];
  int done[2];
  if (pipe(ready) != 0 || pipe(done) != 0) {
    ADD_FAILURE() << "no pipe";
    return [] {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(path.c_str(), flags);
    const char told = fd >= 0 && lock(fd) ? 'y' : 'n';
    char wait = 0;
    _exit(write(ready[1], &told, 1) == 1 && read(done[0], &wait, 1) == 1 ? 0 : 1);
  }
  // The read below waits until the child has tried the lock, so the caller's next step cannot race
  // it.
  char told = 0;
  EXPECT_EQ(read(ready[0], &told, 1), 1);
  EXPECT_EQ(told, 'y') << "the lock was not taken";
  return [=] {
    EXPECT_EQ(write(done[1], "x", 1), 1);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
  };
}

std::function<bool(int)> RecordLock(short type, off_t start, off_t length) {
  return [=](int fd) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = length;
    // F_SETLK fails at once on a conflict, so the child can answer 'n' rather than hang.
    return fcntl(fd, F_SETLK, &range) == 0;
  };
}
