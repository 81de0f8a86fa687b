// A small file system in memory, mounted with FUSE, that behaves as the
// volumes Dayloom meets away from the local disk can: names of up to the
// 1,024 bytes FUSE allows, locks refused the way NFS refuses them, time
// changes ignored or rounded, no birth time, and a volume that stops
// answering. The tests mount it in a mount namespace of their own.
//
//   dayloom_volume_fs [--locks=local|nfs4|none]
//                     [--times=keep|ignore|minutes|need-access]
//                     [--stall=OPERATION:PATH] MOUNTPOINT [FUSE options]
//
// --locks=local (the default) leaves locking to the kernel, as a local
// disk has it; nfs4 grants every lock but an exclusive one on a file opened
// read-only, which fails with EBADF as NFSv4 fails it; none refuses every
// lock with ENOLCK, as NFSv3 without a lock daemon does.
// --times=keep (the default) keeps a time as set; ignore keeps the old one
// and says nothing; minutes keeps every time rounded down to its minute;
// need-access ignores a change that leaves the access time out (UTIME_OMIT)
// and says nothing, as exfat-fuse and fuse-zip do.
// --stall: the first request of that operation (getattr, readdir, open,
// utimens, or flush, the close of a descriptor opened for writing) on that
// path ("/" is the root) stops the volume: it answers
// nothing, that request included, until it gets SIGUSR1. It prints
// "stalled OPERATION PATH" on its standard output when it stops. Run it
// single-threaded (-s), as a daemon that has stopped answers nothing.
//
// A symbolic link whose target holds a '|' names the part before it and
// the part after it in turn, one each time it is read: a name that changes
// hands between two looks, at a moment the test knows.
#define FUSE_USE_VERSION 31

#include <fcntl.h>
#include <fuse.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class Locks { kLocal, kNfs4, kNone };
enum class Times { kKeep, kIgnore, kMinutes, kNeedAccess };

Locks locks = Locks::kLocal;
Times times = Times::kKeep;

// The request that stops the volume, until it is released; once only.
struct Stall {
  std::string operation;
  std::string path;
  bool armed = false;
};
Stall stall;

// Stops answering at the request the test named, until SIGUSR1 (blocked in
// every thread, so that it waits here to be taken). A stalled volume still
// ends when told to, as its test ends.
void MaybeStall(const char* operation, const char* path) {
  if (!stall.armed || stall.operation != operation || stall.path != path) return;
  stall.armed = false;
  sigset_t awaited;
  sigemptyset(&awaited);
  for (const int signal : {SIGUSR1, SIGTERM, SIGINT, SIGHUP}) sigaddset(&awaited, signal);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &awaited, &before);
  std::printf("stalled %s %s\n", operation, path);
  std::fflush(stdout);
  int signal = 0;
  sigwait(&awaited, &signal);
  if (signal != SIGUSR1) _exit(1);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

struct Node {
  mode_t mode = 0;
  uid_t uid = 0;
  gid_t gid = 0;
  dev_t rdev = 0;
  ino_t ino = 0;
  timespec atime{}, mtime{}, ctime{};
  std::string data;    // a file's contents
  std::string target;  // a link's
  unsigned reads = 0;  // of a link's target
  std::map<std::string, std::shared_ptr<Node>> children;
};

ino_t lastIno = 1;

timespec Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

std::shared_ptr<Node> MakeNode(mode_t mode) {
  auto node = std::make_shared<Node>();
  node->mode = mode;
  const fuse_context* context = fuse_get_context();
  node->uid = context->uid;
  node->gid = context->gid;
  node->ino = ++lastIno;
  node->atime = node->mtime = node->ctime = Now();
  return node;
}

std::shared_ptr<Node> root;

std::vector<std::string> Parts(std::string_view path) {
  std::vector<std::string> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty()) parts.emplace_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

std::shared_ptr<Node> Find(const char* path) {
  std::shared_ptr<Node> node = root;
  for (const std::string& part : Parts(path)) {
    if (!S_ISDIR(node->mode)) return nullptr;
    const auto child = node->children.find(part);
    if (child == node->children.end()) return nullptr;
    node = child->second;
  }
  return node;
}

// The directory that holds a path, and the path's last part.
std::shared_ptr<Node> Parent(const char* path, std::string& name) {
  std::vector<std::string> parts = Parts(path);
  if (parts.empty()) return nullptr;
  name = parts.back();
  std::string dir = "/";
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) dir += parts[i] + "/";
  std::shared_ptr<Node> parent = Find(dir.c_str());
  return parent && S_ISDIR(parent->mode) ? parent : nullptr;
}

int Add(const char* path, std::shared_ptr<Node> node) {
  std::string name;
  const std::shared_ptr<Node> parent = Parent(path, name);
  if (!parent) return -ENOENT;
  if (parent->children.count(name) != 0) return -EEXIST;
  parent->children[name] = std::move(node);
  parent->mtime = parent->ctime = Now();
  return 0;
}

// A time as a volume of minutes keeps and shows it.
timespec Kept(timespec time) {
  return times == Times::kMinutes ? timespec{time.tv_sec - time.tv_sec % 60, 0} : time;
}

void Fill(const Node& node, struct stat* st) {
  *st = {};
  st->st_ino = node.ino;
  st->st_mode = node.mode;
  st->st_nlink = S_ISDIR(node.mode) ? 2 : 1;
  st->st_uid = node.uid;
  st->st_gid = node.gid;
  st->st_rdev = node.rdev;
  st->st_size = static_cast<off_t>(S_ISLNK(node.mode) ? node.target.size() : node.data.size());
  st->st_blksize = 4096;
  st->st_blocks = (st->st_size + 511) / 512;
  st->st_atim = Kept(node.atime);
  st->st_mtim = Kept(node.mtime);
  st->st_ctim = Kept(node.ctime);
}

int GetAttr(const char* path, struct stat* st, fuse_file_info*) {
  MaybeStall("getattr", path);
  const std::shared_ptr<Node> node = Find(path);
  if (!node) return -ENOENT;
  Fill(*node, st);
  return 0;
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
  MaybeStall("readdir", path);
  const std::shared_ptr<Node> node = Find(path);
  if (!node) return -ENOENT;
  if (!S_ISDIR(node->mode)) return -ENOTDIR;
  fill(buffer, ".", nullptr, 0, fuse_fill_dir_flags{});
  fill(buffer, "..", nullptr, 0, fuse_fill_dir_flags{});
  for (const auto& [name, child] : node->children) {
    struct stat st {};
    Fill(*child, &st);
    fill(buffer, name.c_str(), &st, 0, fuse_fill_dir_flags{});
  }
  return 0;
}

int MakeDir(const char* path, mode_t mode) {
  return Add(path, MakeNode(S_IFDIR | (mode & 07777)));
}

int MakeNod(const char* path, mode_t mode, dev_t rdev) {
  std::shared_ptr<Node> node = MakeNode(mode);
  node->rdev = rdev;
  return Add(path, std::move(node));
}

int Create(const char* path, mode_t mode, fuse_file_info* fi) {
  fi->fh = static_cast<std::uint64_t>(fi->flags);
  return Add(path, MakeNode(S_IFREG | (mode & 07777)));
}

int SymLink(const char* target, const char* path) {
  std::shared_ptr<Node> node = MakeNode(S_IFLNK | 0777);
  node->target = target;
  return Add(path, std::move(node));
}

int ReadLink(const char* path, char* buffer, std::size_t size) {
  const std::shared_ptr<Node> node = Find(path);
  if (!node) return -ENOENT;
  if (!S_ISLNK(node->mode)) return -EINVAL;
  std::string target = node->target;
  if (const std::size_t bar = target.find('|'); bar != std::string::npos)
    target = node->reads++ % 2 == 0 ? target.substr(0, bar) : target.substr(bar + 1);
  const std::size_t n = std::min(target.size(), size - 1);
  std::memcpy(buffer, target.data(), n);
  buffer[n] = '\0';
  return 0;
}

int Remove(const char* path, bool directory) {
  std::string name;
  const std::shared_ptr<Node> parent = Parent(path, name);
  if (!parent) return -ENOENT;
  const auto child = parent->children.find(name);
  if (child == parent->children.end()) return -ENOENT;
  if (S_ISDIR(child->second->mode) != directory) return directory ? -ENOTDIR : -EISDIR;
  if (directory && !child->second->children.empty()) return -ENOTEMPTY;
  parent->children.erase(child);
  parent->mtime = parent->ctime = Now();
  return 0;
}

int Unlink(const char* path) {
  return Remove(path, false);
}

int RmDir(const char* path) {
  return Remove(path, true);
}

int Rename(const char* from, const char* to, unsigned int flags) {
  if (flags != 0 && flags != RENAME_NOREPLACE) return -EINVAL;
  std::string fromName, toName;
  const std::shared_ptr<Node> fromDir = Parent(from, fromName);
  const std::shared_ptr<Node> toDir = Parent(to, toName);
  if (!fromDir || !toDir || fromDir->children.count(fromName) == 0) return -ENOENT;
  if (flags == RENAME_NOREPLACE && toDir->children.count(toName) != 0) return -EEXIST;
  std::shared_ptr<Node> node = fromDir->children[fromName];
  fromDir->children.erase(fromName);
  toDir->children[toName] = std::move(node);
  return 0;
}

int ChangeMode(const char* path, mode_t mode, fuse_file_info*) {
  const std::shared_ptr<Node> node = Find(path);
  if (!node) return -ENOENT;
  node->mode = (node->mode & S_IFMT) | (mode & 07777);
  node->ctime = Now();
  return 0;
}

int ChangeOwner(const char* path, uid_t uid, gid_t gid, fuse_file_info*) {
  const std::shared_ptr<Node> node = Find(path);
  if (!node) return -ENOENT;
  if (uid != static_cast<uid_t>(-1)) node->uid = uid;
  if (gid != static_cast<gid_t>(-1)) node->gid = gid;
  node->ctime = Now();
  return 0;
}

int Truncate(const char* path, off_t size, fuse_file_info*) {
  const std::shared_ptr<Node> node = Find(path);
  if (!node) return -ENOENT;
  node->data.resize(static_cast<std::size_t>(size));
  node->mtime = node->ctime = Now();
  return 0;
}

int OpenFile(const char* path, fuse_file_info* fi) {
  MaybeStall("open", path);
  if (!Find(path)) return -ENOENT;
  fi->fh = static_cast<std::uint64_t>(fi->flags);  // what a lock asks of the open
  return 0;
}

int Read(const char* path, char* buffer, std::size_t size, off_t offset, fuse_file_info*) {
  const std::shared_ptr<Node> node = Find(path);
  if (!node) return -ENOENT;
  const auto at = static_cast<std::size_t>(offset);
  if (at >= node->data.size()) return 0;
  const std::size_t n = std::min(size, node->data.size() - at);
  std::memcpy(buffer, node->data.data() + at, n);
  return static_cast<int>(n);
}

int Write(const char* path, const char* buffer, std::size_t size, off_t offset, fuse_file_info*) {
  const std::shared_ptr<Node> node = Find(path);
  if (!node) return -ENOENT;
  const auto at = static_cast<std::size_t>(offset);
  if (node->data.size() < at + size) node->data.resize(at + size);
  std::memcpy(node->data.data() + at, buffer, size);
  node->mtime = node->ctime = Now();
  return static_cast<int>(size);
}

// A time as this volume keeps it.
void SetTime(timespec& kept, const timespec& given) {
  if (given.tv_nsec == UTIME_OMIT || times == Times::kIgnore) return;
  kept = Kept(given.tv_nsec == UTIME_NOW ? Now() : given);
}

int SetTimes(const char* path, const timespec given[2], fuse_file_info*) {
  MaybeStall("utimens", path);
  const std::shared_ptr<Node> node = Find(path);
  if (!node) return -ENOENT;
  if (times == Times::kNeedAccess && given[0].tv_nsec == UTIME_OMIT) return 0;
  SetTime(node->atime, given[0]);
  SetTime(node->mtime, given[1]);
  node->ctime = Now();
  return 0;
}

bool OpenedReadOnly(const fuse_file_info* fi) {
  return (static_cast<int>(fi->fh) & O_ACCMODE) == O_RDONLY;
}

int Flush(const char* path, fuse_file_info* fi) {
  if (!OpenedReadOnly(fi)) MaybeStall("flush", path);
  return 0;
}

int Flock(const char*, fuse_file_info* fi, int operation) {
  if (locks == Locks::kNone) return -ENOLCK;
  if ((operation & LOCK_EX) != 0 && OpenedReadOnly(fi)) return -EBADF;
  return 0;
}

int Lock(const char*, fuse_file_info* fi, int command, struct flock* range) {
  if (locks == Locks::kNone) return -ENOLCK;
  if (command == F_GETLK) {
    range->l_type = F_UNLCK;
    return 0;
  }
  if (range->l_type == F_WRLCK && OpenedReadOnly(fi)) return -EBADF;
  return 0;
}

int StatFs(const char*, struct statvfs* vfs) {
  *vfs = {};
  vfs->f_bsize = vfs->f_frsize = 4096;
  vfs->f_blocks = vfs->f_bfree = vfs->f_bavail = 1 << 20;
  vfs->f_files = vfs->f_ffree = 1 << 20;
  vfs->f_namemax = 1024;
  return 0;
}

void* Init(fuse_conn_info*, fuse_config* config) {
  // Every look reaches the file system, so that a name changed here is
  // seen at once; inode numbers are its own.
  config->use_ino = 1;
  config->entry_timeout = 0;
  config->attr_timeout = 0;
  config->negative_timeout = 0;
  config->hard_remove = 1;
  return nullptr;
}

bool TakeOption(std::string_view arg) {
  constexpr std::string_view kLocks = "--locks=";
  constexpr std::string_view kTimes = "--times=";
  constexpr std::string_view kStall = "--stall=";
  if (arg.starts_with(kLocks)) {
    arg.remove_prefix(kLocks.size());
    locks = arg == "nfs4" ? Locks::kNfs4 : arg == "none" ? Locks::kNone : Locks::kLocal;
    return true;
  }
  if (arg.starts_with(kTimes)) {
    arg.remove_prefix(kTimes.size());
    times = arg == "ignore"        ? Times::kIgnore
            : arg == "minutes"     ? Times::kMinutes
            : arg == "need-access" ? Times::kNeedAccess
                                   : Times::kKeep;
    return true;
  }
  if (arg.starts_with(kStall)) {
    arg.remove_prefix(kStall.size());
    const std::size_t colon = arg.find(':');
    stall = {std::string(arg.substr(0, colon)),
             colon == std::string_view::npos ? "/" : std::string(arg.substr(colon + 1)), true};
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i)
    if (i == 0 || !TakeOption(argv[i])) args.push_back(argv[i]);
  sigset_t release;
  sigemptyset(&release);
  sigaddset(&release, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &release, nullptr);
  root = std::make_shared<Node>();
  root->mode = S_IFDIR | 0755;
  root->ino = 1;
  root->atime = root->mtime = root->ctime = Now();

  fuse_operations ops{};
  ops.init = Init;
  ops.getattr = GetAttr;
  ops.readdir = ReadDir;
  ops.mkdir = MakeDir;
  ops.mknod = MakeNod;
  ops.create = Create;
  ops.symlink = SymLink;
  ops.readlink = ReadLink;
  ops.unlink = Unlink;
  ops.rmdir = RmDir;
  ops.rename = Rename;
  ops.chmod = ChangeMode;
  ops.chown = ChangeOwner;
  ops.truncate = Truncate;
  ops.open = OpenFile;
  ops.read = Read;
  ops.write = Write;
  ops.utimens = SetTimes;
  ops.flush = Flush;
  ops.statfs = StatFs;
  if (locks != Locks::kLocal) {
    ops.flock = Flock;
    ops.lock = Lock;
  }
  return fuse_main(static_cast<int>(args.size()), args.data(), &ops, nullptr);
}
