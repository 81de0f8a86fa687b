// Calls that can wait on a volume. A volume is another program's to answer
// (a FUSE daemon, a network server, a failing disk), so their system calls
// never run on the thread that draws and takes keys: each runs on a worker,
// while the calling thread waits, first without the loop, for as long as a
// call that answers takes, then through the host, which keeps the window
// system going and lets the user give up. The caller sees one synchronous
// call either way.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "platform/os2def.h"

namespace platform {

// What the work of a call may ask while it runs on its worker.
class VolumeCallProgress {
 public:
  explicit VolumeCallProgress(const std::atomic<int>& state) : state_(state) {}
  // Whether the caller gave up waiting: the work should start no further
  // change then, since nobody will be told of it.
  bool GivenUp() const;

 private:
  const std::atomic<int>& state_;
};

// The work of a call. It runs on a worker and owns whatever it touches
// (the caller's stack may be gone by the time it returns): its inputs and
// results live in objects that it shares with the caller.
struct VolumeWork {
  std::function<void(const VolumeCallProgress&)> run;
  // Runs on the worker after `run` when the caller gave up: undoes what
  // `run` left that nobody will take (a descriptor it opened, a change that
  // landed after all). May be empty.
  std::function<void()> abandoned;
};

// Runs the work of a call on a file or directory at `path` (qualified):
// NO_ERROR once it has run, its results then the caller's to take;
// ERROR_NOT_READY (the work not run) when a call given up on the volume
// that holds the path has not returned yet, or when the user gives up
// waiting (the work then runs on, and `abandoned` after it).
USHORT CallOnVolume(const std::string& path, VolumeWork work);

// ERROR_NOT_READY while a call given up on the volume that holds `path` has
// not returned, else NO_ERROR.
USHORT VolumeReady(const std::string& path);

// Closes a descriptor of a file at `path` as a call on its volume (a close
// waits where FUSE and NFS flush). While a call given up on that volume has
// not returned, the descriptor is closed once it has, and NO_ERROR comes at
// once: nothing more is asked of the file, and closing it earlier could
// hand its number to another file under the call that still holds it.
USHORT CloseOnVolume(const std::string& path, int fd);

}  // namespace platform
