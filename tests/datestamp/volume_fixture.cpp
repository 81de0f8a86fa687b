#include "volume_fixture.h"

#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#ifndef DAYLOOM_VOLUME_FS
#error "DAYLOOM_VOLUME_FS names the tests' FUSE file system"
#endif

namespace {

// A descriptor, closed when it goes.
struct UniqueFd {
  explicit UniqueFd(int descriptor) : fd(descriptor) {}
  ~UniqueFd() {
    if (fd >= 0) close(fd);
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  const int fd;
};

std::string Reason(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// Runs a command; its exit status, with what it printed in *output.
int Run(const std::vector<std::string>& command, std::string* output) {
  int out[2];
  if (pipe(out) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : command) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  char chunk[512];
  for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) output->append(chunk, n);
  close(out[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool IsMountPoint(const std::string& path) {
  std::ifstream mounts("/proc/self/mountinfo");
  for (std::string line; std::getline(mounts, line);) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point;
    fields >> id >> parent >> device >> root >> point;
    if (point == path) return true;
  }
  return false;
}

}  // namespace

std::string PrivateMountPlace(std::string* why) {
  static std::string place;
  static std::string reason;
  static bool tried = false;
  if (!tried) {
    tried = true;
    for (const char* candidate : {"/media", "/mnt"}) {
      struct stat st {};
      if (stat(candidate, &st) == 0 && S_ISDIR(st.st_mode)) {
        place = candidate;
        break;
      }
    }
    if (geteuid() != 0) {
      reason = "making volumes needs root";
    } else if (place.empty()) {
      reason = "no /media or /mnt to mount over";
    } else if (unshare(CLONE_NEWNS) != 0) {
      reason = Reason("no mount namespace of our own");
    } else if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
               mount("dayloom-media", place.c_str(), "tmpfs", 0, "mode=0755") != 0) {
      reason = Reason("no tmpfs over " + place);
    }
    if (!reason.empty()) place.clear();
  }
  *why = reason;
  return place;
}

namespace {

// Made as the test program starts, before it has a second thread: each
// thread keeps the mount namespace it was started in, and the file
// services' workers start with the first call on a file.
const bool kPlaceMadeFirst = [] {
  std::string why;
  PrivateMountPlace(&why);
  return true;
}();

}  // namespace

Volume::~Volume() {
  if (mounted_ && Unmount() != 0) umount2(root_.c_str(), MNT_DETACH);
  if (daemon_ > 0) {
    kill(daemon_, SIGTERM);
    waitpid(daemon_, nullptr, 0);
  }
  // What the mount left on the tmpfs below it, so that the next test of the
  // same process can make its volume there again.
  for (const std::string& path : {root_, writable_, image_})
    if (!path.empty())
      nftw(
          path.c_str(), [](const char* p, const struct stat*, int, FTW*) { return remove(p); }, 16,
          FTW_DEPTH | FTW_PHYS);
}

std::string Volume::Mount(const VolumeSpec& spec) {
  std::string why;
  const std::string place = PrivateMountPlace(&why);
  if (place.empty()) return why;
  root_ = place + "/" + spec.name;
  writable_ = root_;
  if (mkdir(root_.c_str(), 0755) != 0) return Reason("mkdir " + root_);
  switch (spec.kind) {
    case VolumeKind::kTmpfs:
      if (mount("dayloom-volume", root_.c_str(), "tmpfs", 0, "mode=0755") != 0)
        return Reason("tmpfs");
      break;
    case VolumeKind::kReadOnlyBind:
      // The files go into the source, a directory of the tmpfs below.
      writable_ = place + "/." + spec.name + "-files";
      if (mkdir(writable_.c_str(), 0755) != 0 ||
          mount(writable_.c_str(), root_.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return Reason("bind mount");
      mounted_ = true;
      if (mount(nullptr, root_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return Reason("read-only remount");
      break;
    case VolumeKind::kExt4Image: {
      image_ = place + "/." + spec.name + ".img";
      std::string output;
      const int fd = open(image_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0 || ftruncate(fd, 16 << 20) != 0) return Reason("image file");
      close(fd);
      if (Run({"mkfs.ext4", "-q", "-F", image_}, &output) != 0) return "no mkfs.ext4: " + output;
      if (Run({"mount", "-o", "loop", image_, root_}, &output) != 0)
        return "the kernel lends no loop device here: " + output;
      break;
    }
    case VolumeKind::kFuse:
      if (std::string failed = MountFuse(spec); !failed.empty()) return failed;
      break;
  }
  mounted_ = true;
  return {};
}

std::string Volume::MountFuse(const VolumeSpec& spec) {
  if (access("/dev/fuse", R_OK | W_OK) != 0) return Reason("no /dev/fuse");
  std::vector<std::string> command = {DAYLOOM_VOLUME_FS};
  command.insert(command.end(), spec.fuseOptions.begin(), spec.fuseOptions.end());
  command.insert(command.end(), {root_, "-f", "-s", "-o", "default_permissions,fsname=dayloom"});
  daemon_ = fork();
  if (daemon_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // gone with the test, however it ends
    std::vector<char*> args;
    for (const std::string& arg : command) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  if (daemon_ < 0) return Reason("fork");
  // Mounted once the mount table says so: it tells of each change to it
  // since it was opened. A daemon that ended could not mount.
  const UniqueFd table(open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
  // Debian 12's <sys/pidfd.h> declares pidfd_open for C alone.
  const UniqueFd daemon(static_cast<int>(syscall(SYS_pidfd_open, daemon_, 0)));
  if (table.fd < 0) return Reason("the mount table");
  if (daemon.fd < 0) return Reason("pidfd_open");
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!IsMountPoint(root_)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    pollfd changes[] = {{table.fd, POLLPRI, 0}, {daemon.fd, POLLIN, 0}};
    if (left.count() <= 0 || poll(changes, 2, static_cast<int>(left.count())) == 0)
      return "the FUSE file system took too long to mount";
    if (changes[1].revents & POLLIN) {
      int status = 0;
      waitpid(daemon_, &status, 0);
      daemon_ = -1;
      return "the FUSE file system did not mount (status " + std::to_string(status) + ")";
    }
  }
  return {};
}

int Volume::Unmount() {
  if (!mounted_) return 0;
  if (umount2(root_.c_str(), 0) != 0) return errno;
  mounted_ = false;
  if (daemon_ > 0) {
    waitpid(daemon_, nullptr, 0);  // its session ends with the mount
    daemon_ = -1;
  }
  return 0;
}
