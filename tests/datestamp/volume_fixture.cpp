#include "volume_fixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ftw.h>
#include <linux/loop.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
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
    // A failed open leaves -1 here, which must not reach close().
    if (fd >= 0) close(fd);
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  const int fd;
};

// Reads errno, so it has to be called straight after the call that failed.
std::string Reason(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// Runs a command; its exit status, with what it printed in *output.
int Run(const std::vector<std::string>& command, std::string* output) {
  // The child writes both its streams into this pipe. The result is -1 when the command could not
  // be started or was ended by a signal, and 127 when the program was not found.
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
  // The parent's write end must go first, or the read loop below would never see the end of the
  // output.
  close(out[1]);
  char chunk[512];
  // Drained before waitpid(): a child that filled the pipe would otherwise block while we wait for
  // it. Text is appended, so two runs can share one string.
  for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) output->append(chunk, n);
  close(out[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts the command in a child that ends with the test, however it ends;
// its standard output goes to `out` where one is given, and with `quiet`
// nothing it says goes anywhere.
pid_t Spawn(const std::vector<std::string>& command, int out = -1, bool quiet = false) {
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (quiet) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    if (out >= 0) dup2(out, STDOUT_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : command) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

// A loop device over the image, gone as soon as nothing holds it any more
// (as mount -o loop makes it): its name, and in *fd a descriptor of it,
// which holds it until the caller closes it.
std::string LoopDevice(const std::string& image, int* fd) {
  const UniqueFd control(open("/dev/loop-control", O_RDWR | O_CLOEXEC));
  const UniqueFd backing(open(image.c_str(), O_RDWR | O_CLOEXEC));
  const int number = control.fd < 0 ? -1 : ioctl(control.fd, LOOP_CTL_GET_FREE);
  if (backing.fd < 0 || number < 0) return {};
  const std::string device = "/dev/loop" + std::to_string(number);
  *fd = open(device.c_str(), O_RDWR | O_CLOEXEC);
  loop_config config{};
  config.fd = static_cast<__u32>(backing.fd);
  config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
  if (*fd < 0 || ioctl(*fd, LOOP_CONFIGURE, &config) != 0) return {};
  return device;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteAll(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return bool(out);
}

// A port on 127.0.0.1 that nothing listens on now.
int FreePort() {
  const UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (socket.fd < 0 || bind(socket.fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      getsockname(socket.fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    return -1;
  return ntohs(address.sin_port);
}

bool Answers(int port) {
  const UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return socket.fd >= 0 &&
         connect(socket.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

bool IsMountPoint(const std::string& path) {
  std::ifstream mounts("/proc/self/mountinfo");
  for (std::string line; std::getline(mounts, line);) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point;
    // The fifth field is the mount point: "41 30 0:52 / /media/fuse rw" gives point =
    // "/media/fuse". The table writes a space as \040, so a path with a space in it would not
    // match.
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
    } else if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      // EINVAL: / is no mount point, as in a chroot into a directory.
      reason = errno == EINVAL
                   ? "/ is not a mount point (a chroot?): our mounts cannot be kept private"
                   : Reason("our mounts cannot be kept private");
    } else if (mount("dayloom-media", place.c_str(), "tmpfs", 0, "mode=0755") != 0) {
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
  Release();
  if (mounted_ && Unmount() != 0) umount2(root_.c_str(), MNT_DETACH);
  for (pid_t* pid : {&daemon_, &sshd_})
    if (*pid > 0) {
      kill(*pid, SIGTERM);
      waitpid(*pid, nullptr, 0);
    }
  if (daemonOutput_ >= 0) close(daemonOutput_);
  // What the mount left on the tmpfs below it, so that the next test of the
  // same process can make its volume there again.
  for (const std::string& path : {root_, writable_, image_, sshDir_})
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
  // A volume mounted in turn after another at the same place finds it made.
  if (mkdir(root_.c_str(), 0755) != 0 && errno != EEXIST) return Reason("mkdir " + root_);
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
    case VolumeKind::kExt4Image:
    case VolumeKind::kExfatFuse:
    case VolumeKind::kFuse2fs: {
      // One image for each volume, mounted in turn at the same place or not.
      static int images = 0;
      image_ = place + "/." + spec.name + "-" + std::to_string(++images) + ".img";
      if (std::string failed = MountImage(spec.kind); !failed.empty()) return failed;
      break;
    }
    case VolumeKind::kFuse:
      if (std::string failed = MountFuse(spec); !failed.empty()) return failed;
      break;
    case VolumeKind::kSshfs:
      writable_ = place + "/." + spec.name + "-files";
      sshDir_ = place + "/." + spec.name + "-ssh";
      if (std::string failed = MountSshfs(); !failed.empty()) return failed;
      break;
  }
  mounted_ = true;
  return {};
}

// An image of 16 MiB, made by a user's tools and mounted by the kernel's
// driver or a FUSE driver.
std::string Volume::MountImage(VolumeKind kind) {
  const int fd = open(image_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 || ftruncate(fd, 16 << 20) != 0) return Reason("image file");
  close(fd);
  std::string output;
  const std::vector<std::string> make =
      kind == VolumeKind::kExfatFuse ? std::vector<std::string>{"mkfs.exfat", image_}
                                     : std::vector<std::string>{"mkfs.ext4", "-q", "-F", image_};
  if (Run(make, &output) != 0) return "no " + make[0] + ": " + output;
  switch (kind) {
    case VolumeKind::kFuse2fs:
      return Serve({"fuse2fs", "-f", image_, root_}, true);
    case VolumeKind::kExfatFuse: {
      int device = -1;
      const std::string loop = LoopDevice(image_, &device);
      // In the foreground (-d, which also tells of every request), so that
      // it ends with the test.
      const std::string failed = loop.empty()
                                     ? Reason("no loop device")
                                     : Serve({"mount.exfat-fuse", "-d", loop, root_}, true);
      if (device >= 0) close(device);  // the driver holds it now
      return failed;
    }
    default:
      if (Run({"mount", "-o", "loop", image_, root_}, &output) != 0)
        return "the kernel lends no loop device here: " + output;
      return {};
  }
}

// sshd on a free port of 127.0.0.1, with a host key and an authorized key
// of its own; its port in *port once it answers.
std::string Volume::StartSshd(const std::string& dir, int* port) {
  // The privilege separation directory that Debian's service makes.
  if (mkdir("/run/sshd", 0755) != 0 && errno != EEXIST) return Reason("/run/sshd");
  for (int attempt = 0; attempt < 3; ++attempt) {
    *port = FreePort();
    const std::string config = dir + "/sshd_config";
    if (*port < 0 ||
        !WriteAll(config, "Port " + std::to_string(*port) + "\nListenAddress 127.0.0.1\nHostKey " +
                              dir + "/host\nAuthorizedKeysFile " + dir +
                              "/authorized_keys\nPidFile " + dir +
                              "/sshd.pid\nPermitRootLogin prohibit-password\n"
                              "PasswordAuthentication no\nKbdInteractiveAuthentication "
                              "no\nUsePAM no\nStrictModes no\nLogLevel ERROR\n"
                              "Subsystem sftp internal-sftp\n"))
      return Reason("sshd's configuration");
    sshd_ = Spawn({"/usr/sbin/sshd", "-D", "-e", "-f", config});
    if (sshd_ < 0) return Reason("fork");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
      if (Answers(*port)) return {};
      if (waitpid(sshd_, &status, WNOHANG) == sshd_) break;  // the port was taken meanwhile
      usleep(20 * 1000);
    }
    kill(sshd_, SIGTERM);
    waitpid(sshd_, nullptr, 0);
    sshd_ = -1;
  }
  return "sshd did not start (needs openssh-server)";
}

std::string Volume::MountSshfs() {
  if (mkdir(writable_.c_str(), 0755) != 0 || mkdir(sshDir_.c_str(), 0700) != 0)
    return Reason("sshfs's directories");
  std::string output;
  for (const char* key : {"host", "user"})
    if (Run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", sshDir_ + "/" + key}, &output) !=
        0)
      return "no ssh-keygen: " + output;
  int port = -1;
  if (!WriteAll(sshDir_ + "/authorized_keys", ReadAll(sshDir_ + "/user.pub")))
    return Reason("authorized_keys");
  if (std::string failed = StartSshd(sshDir_, &port); !failed.empty()) return failed;
  const std::string knownHosts = sshDir_ + "/known_hosts";
  if (!WriteAll(knownHosts,
                "[127.0.0.1]:" + std::to_string(port) + " " + ReadAll(sshDir_ + "/host.pub")))
    return Reason("known_hosts");
  return Serve(
      {"sshfs", "-f", "-F", "/dev/null", "-o",
       "port=" + std::to_string(port) + ",IdentityFile=" + sshDir_ +
           "/user,UserKnownHostsFile=" + knownHosts + ",StrictHostKeyChecking=yes,BatchMode=yes",
       "root@127.0.0.1:" + writable_, root_},
      true);
}

std::string Volume::MountFuse(const VolumeSpec& spec) {
  std::vector<std::string> command = {DAYLOOM_VOLUME_FS};
  command.insert(command.end(), spec.fuseOptions.begin(), spec.fuseOptions.end());
  command.insert(command.end(), {root_, "-f", "-s", "-o", "default_permissions,fsname=dayloom"});
  return Serve(command, false);
}

std::string Volume::Serve(const std::vector<std::string>& command, bool quiet) {
  if (access("/dev/fuse", R_OK | W_OK) != 0) return Reason("no /dev/fuse");
  // What the tests' own says (that it stalled) comes here.
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) return Reason("pipe");
  daemon_ = Spawn(command, quiet ? -1 : output[1], quiet);
  close(output[1]);
  daemonOutput_ = output[0];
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
      return command[0] + " took too long to mount";
    if (changes[1].revents & POLLIN) {
      int status = 0;
      waitpid(daemon_, &status, 0);
      daemon_ = -1;
      return command[0] + " did not mount (status " + std::to_string(status) + ")";
    }
  }
  return {};
}

int Volume::Unmount() {
  if (!mounted_) return 0;
  // On failure mounted_ stays true, so the call can be repeated and the destructor still knows
  // there is a mount to remove.
  if (umount2(root_.c_str(), 0) != 0) return errno;
  mounted_ = false;
  if (daemon_ > 0) {
    waitpid(daemon_, nullptr, 0);  // its session ends with the mount
    daemon_ = -1;
  }
  return 0;
}

bool Volume::WaitUntilStalled() {
  std::string said;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (said.find("stalled") == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    pollfd output = {daemonOutput_, POLLIN, 0};
    char chunk[256];
    if (daemonOutput_ < 0 || left.count() <= 0 || poll(&output, 1, int(left.count())) <= 0)
      return false;
    const ssize_t n = read(daemonOutput_, chunk, sizeof chunk);
    if (n <= 0) return false;
    said.append(chunk, static_cast<std::size_t>(n));
  }
  return true;
}

void Volume::Release() {
  if (daemon_ > 0) kill(daemon_, SIGUSR1);
}
