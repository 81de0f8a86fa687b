// Real volumes that a test makes as root: a tmpfs, a read-only bind mount, a
// loop-mounted ext4 image, the tests' own FUSE file system, and volumes of
// Debian's own FUSE drivers (an exFAT image through exfat-fuse, an ext4
// image through fuse2fs, a directory through sshfs from an sshd on
// 127.0.0.1 that the volume starts with keys of its own), each mounted under
// /media as removable drives are. The mounts live in a mount
// namespace of the test's own (its thread's, and the processes it starts),
// over a tmpfs of its own on /media: nothing else on the machine sees them,
// and they go when the test ends.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

enum class VolumeKind { kTmpfs, kReadOnlyBind, kExt4Image, kFuse, kExfatFuse, kFuse2fs, kSshfs };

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

  // The tests' FUSE file system with --stall: whether it has stopped at the
  // request named, within some seconds; and its release, after which it
  // answers again.
  bool WaitUntilStalled();
  void Release();

  // Where the program sees the volume, and where a test puts its files and
  // looks at them (a read-only bind mount's source, the directory sshd
  // serves; else the volume itself).
  const std::string& Root() const { return root_; }
  const std::string& Writable() const { return writable_; }

 private:
  std::string MountFuse(const VolumeSpec& spec);
  // Starts a FUSE daemon in the foreground and waits until it has mounted.
  std::string Serve(const std::vector<std::string>& command, bool quiet);
  std::string MountImage(VolumeKind kind);
  std::string MountSshfs();
  std::string StartSshd(const std::string& dir, int* port);

  std::string root_;
  std::string writable_;
  std::string image_;   // of an image volume
  std::string sshDir_;  // sshd's keys and configuration
  bool mounted_ = false;
  pid_t daemon_ = -1;  // of a FUSE volume
  int daemonOutput_ = -1;
  pid_t sshd_ = -1;
};

// Where the test's own mounts go (over /media, or /mnt on a machine without
// it); empty with the reason in *why when this process cannot have mounts
// of its own. The namespace is the whole test program's, made as it
// starts.
std::string PrivateMountPlace(std::string* why);
