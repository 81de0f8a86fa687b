// A small tree of files that a test makes in a temporary directory, drives
// made of its directories, and the file services called the way the
// program calls them.
#pragma once

#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos.h"
#include "support/guards.h"
#include "support/platform_testing.h"
#include "support/stamps.h"

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.isValid()); }
  void TearDown() override {
    platform_testing::Reset();
    EmptyTree();
  }

  std::string Root() const { return temp_.path().toStdString(); }
  std::string Path(const std::string& relative) const { return Root() + "/" + relative; }

  void MakeFile(const std::string& relative, mode_t mode = 0644, const std::string& text = "") {
    const int fd = open(Path(relative).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0) << relative;
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ASSERT_EQ(fchmod(fd, mode), 0);
    close(fd);
  }
  void MakeDir(const std::string& relative, mode_t mode = 0755) {
    ASSERT_EQ(mkdir(Path(relative).c_str(), mode), 0) << relative;
    ASSERT_EQ(chmod(Path(relative).c_str(), mode), 0);
  }
  void MakeFifo(const std::string& relative) {
    ASSERT_EQ(mkfifo(Path(relative).c_str(), 0644), 0) << relative;
  }
  void MakeLink(const std::string& relative, const std::string& target) {
    ASSERT_EQ(symlink(target.c_str(), Path(relative).c_str()), 0) << relative;
  }

  // Drives of directories of the tree, drive 1 first.
  void UseDrives(const std::vector<std::string>& relatives) {
    std::vector<std::string> roots;
    for (const std::string& r : relatives) roots.push_back(r.empty() ? Root() : Path(r));
    platform_testing::SetDriveRoots(roots);
  }

  static std::string WorkingDirectory() {
    char buffer[CCHMAXPATH];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
  }

 private:
  // Qt cannot remove names that are not UTF-8, nor what lies in directories
  // without write permission: the tree goes here, down to its top.
  void EmptyTree() {
    auto open = [](const char* path, const struct stat*, int type, FTW*) {
      return type == FTW_D ? chmod(path, 0700) : 0;
    };
    auto remove = [](const char* path, const struct stat*, int, FTW* at) {
      return at->level == 0 ? 0 : ::remove(path);
    };
    EXPECT_EQ(nftw(Root().c_str(), open, 16, FTW_PHYS), 0);
    EXPECT_EQ(nftw(Root().c_str(), remove, 16, FTW_PHYS | FTW_DEPTH), 0);
  }

  QTemporaryDir temp_;
  WorkingDirectoryGuard cwd_;  // declared last, so the directory is back before the tree goes
};

// The tree holds one regular file, "f", with a few bytes in it.
class OneFileTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    MakeFile("f", 0644, "contents");
    file_ = Path("f");
  }
  std::string file_;
};

inline std::string CurrentDir(USHORT drive = 0) {
  char buffer[CCHMAXPATH] = "unchanged";
  USHORT size = sizeof buffer;
  EXPECT_EQ(DosQCurDir(drive, buffer, &size), NO_ERROR);
  return buffer;
}

inline std::string DriveRoot(USHORT drive = 0) {
  char buffer[CCHMAXPATH] = "unchanged";
  EXPECT_EQ(DosQDriveRoot(drive, buffer, sizeof buffer), NO_ERROR);
  return buffer;
}

inline USHORT CurrentDrive() {
  USHORT drive = 0;
  ULONG map = 0;
  EXPECT_EQ(DosQCurDisk(&drive, &map), NO_ERROR);
  return drive;
}

// The fully qualified name, or the code of the failure.
inline std::pair<USHORT, std::string> Qualified(const char* name) {
  char buffer[CCHMAXPATH] = "";
  const USHORT rc = DosQPathInfo(name, FIL_QUERYFULLNAME, buffer, sizeof buffer, 0);
  return {rc, buffer};
}

struct Found {
  std::string name;
  USHORT attr;
  bool operator==(const Found&) const = default;
  bool operator<(const Found& o) const { return name < o.name; }
};

inline void PrintTo(const Found& f, std::ostream* os) {
  *os << '{' << testing::PrintToString(f.name) << ", 0x" << std::hex << f.attr << std::dec << '}';
}

// Every entry a search returns, one per call as the chooser asks, in the
// order returned; the code that ended it in *end.
inline std::vector<Found> Search(const std::string& spec, USHORT mask, USHORT* end = nullptr) {
  std::vector<Found> found;
  FILEFINDBUF buf{};
  HDIR hdir = HDIR_SYSTEM;
  USHORT count = 1;
  USHORT rc = DosFindFirst2(spec.c_str(), &hdir, mask, &buf, sizeof buf, &count, FIL_STANDARD, 0);
  while (rc == NO_ERROR && count == 1) {
    EXPECT_EQ(buf.cchName, std::string(buf.achName).size());
    found.push_back({buf.achName, buf.attrFile});
    count = 1;
    rc = DosFindNext(HDIR_SYSTEM, &buf, sizeof buf, &count);
  }
  EXPECT_EQ(count, 0);
  if (end) *end = rc;
  return found;
}
