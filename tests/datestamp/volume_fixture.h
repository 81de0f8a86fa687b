// Real volumes that a test makes as root: a tmpfs, a read-only bind mount, a
// loop-mounted ext4 image and the tests' own FUSE file system, each mounted
// under /media as removable drives are. The mounts live in a mount
// namespace of the test's own (its thread's, and the processes it starts),
// over a tmpfs of its own on /media: nothing else on the machine sees them,
// and they go when the test ends.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

enum class VolumeKind { kTmpfs, kReadOnlyBind, kExt4Image, kFuse };

struct VolumeSpec {
  const char* name;  // the mount's last part under /media
  VolumeKind kind;
  std::vector<std::string> fuseOptions;  // of the tests' FUSE file system
};

class Volume {
 public:
  Volume() = default;
  Volume(const Volume&) = delete;
  Volume& operator=(const Volume&) = delete;
  ~Volume();

  // Empty once mounted, else why this machine cannot make the volume.
  std::string Mount(const VolumeSpec& spec);
  // umount(2) as a user's eject does it, never detached: 0, or the errno
  // (EBUSY while anything holds the volume).
  int Unmount();

  // Where the program sees the volume, and where a test puts its files
  // (a read-only bind mount's source; else the volume itself).
  const std::string& Root() const { return root_; }
  const std::string& Writable() const { return writable_; }

 private:
  std::string MountFuse(const VolumeSpec& spec);

  std::string root_;
  std::string writable_;
  std::string image_;  // of an ext4 volume
  bool mounted_ = false;
  pid_t daemon_ = -1;
};

// Where the test's own mounts go (over /media, or /mnt on a machine without
// it); empty with the reason in *why when this process cannot have mounts
// of its own. The namespace is the whole test program's, made as it
// starts.
std::string PrivateMountPlace(std::string* why);
