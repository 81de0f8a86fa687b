// Calls that can wait on a volume. A volume is another program's to answer
// (a FUSE daemon, a network server, a failing disk), so their system calls
// never run on the thread that draws and takes keys: each runs on a worker,
// while the calling thread waits, first without the loop, for as long as a
// call that answers takes, then through the host, which keeps the window
// system going and lets the user give up. The caller sees one synchronous
// call either way.
#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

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

// The work of a call is a record of its inputs and results, with
//   void Run(const std::string& path, const VolumeCallProgress&);
// which runs on the worker (`path` is the call's own copy), and, where a
// call given up can leave something behind (a descriptor it opened, a change
// that landed after all), void Abandoned(), which undoes it there once Run
// has returned. The record is moved into its worker's slot for the call and
// back once answered: the caller's stack may be gone by the time a call
// given up returns, and what a call reads and writes crosses between the
// cores in as few cache lines as it can. The largest is an update's.
inline constexpr std::size_t kVolumeWorkBytes = 160;

// A record's kind, for the calls themselves.
struct VolumeWorkKind {
  void (*moveIn)(void* work, void* slot);
  void (*moveOut)(void* slot, void* work);  // and destroys the slot's
  void (*run)(void* slot, const std::string& path, const VolumeCallProgress&);
  void (*abandon)(void* slot);  // Abandoned, where it has one, then destroys it
};

template <typename Work>
struct VolumeWorkOf {
  static constexpr VolumeWorkKind kKind = {
      [](void* work, void* slot) { new (slot) Work(std::move(*static_cast<Work*>(work))); },
      [](void* slot, void* work) {
        Work* done = std::launder(static_cast<Work*>(slot));
        *static_cast<Work*>(work) = std::move(*done);
        done->~Work();
      },
      [](void* slot, const std::string& path, const VolumeCallProgress& progress) {
        std::launder(static_cast<Work*>(slot))->Run(path, progress);
      },
      [](void* slot) {
        Work* left = std::launder(static_cast<Work*>(slot));
        if constexpr (requires { left->Abandoned(); }) left->Abandoned();
        left->~Work();
      },
  };
};

USHORT CallWithWork(const std::string& path, void* work, const VolumeWorkKind& kind);

// Runs `work` as a call on the file or directory at `path` (qualified),
// which its Run is given: NO_ERROR once it has run, `work` then holding its
// results; ERROR_NOT_READY (the work not run) when a call given up on the
// volume that holds the path has not returned yet, or when the user gives
// up waiting (the work then runs on, and Abandoned after it);
// ERROR_GEN_FAILURE (the work not run) when no thread can be had for it.
template <typename Work>
USHORT CallOnVolume(const std::string& path, Work& work) {
  static_assert(sizeof(Work) <= kVolumeWorkBytes && alignof(Work) <= alignof(std::max_align_t));
  static_assert(std::is_nothrow_move_constructible_v<Work>);
  return CallWithWork(path, &work, VolumeWorkOf<Work>::kKind);
}

// ERROR_NOT_READY while a call given up on the volume that holds `path`, or
// on one that volume is mounted inside, has not returned, else NO_ERROR.
USHORT VolumeReady(const std::string& path);

// Closes a descriptor of a file at `path` as a call on its volume (a close
// waits where FUSE and NFS flush). While a call given up on that volume has
// not returned, the descriptor is closed once it has, and NO_ERROR comes at
// once: nothing more is asked of the file, and closing it earlier could
// hand its number to another file under the call that still holds it. A
// close the user gives up waiting for gives NO_ERROR too, and ends on its
// worker: what the file was asked before it has landed already.
USHORT CloseOnVolume(const std::string& path, int fd);

}  // namespace platform
