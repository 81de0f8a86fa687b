// A real file in a temporary directory, everything of it that a datestamp
// might touch, and the boxes and alarms the user got.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/dos.h"
#include "platform/win.h"
#include "resources/ids.h"
#include "state/app_state.h"
#include "support/dialog_items.h"
#include "support/platform_testing.h"
#include "support/stamps.h"

// Every stamp to the nanosecond, the size, the mode and the contents.
struct FileSnapshot {
  bool exists = false;
  std::tuple<std::int64_t, std::uint32_t> access, write, change, birth;
  std::uint64_t size = 0;
  std::uint32_t mode = 0;
  std::string contents;

  auto Key() const { return std::tie(exists, access, write, change, birth, size, mode, contents); }
  bool operator==(const FileSnapshot& o) const { return Key() == o.Key(); }
};

inline void PrintTo(const FileSnapshot& s, std::ostream* os) {
  auto at = [](const std::tuple<std::int64_t, std::uint32_t>& t) {
    return std::to_string(std::get<0>(t)) + "." + std::to_string(std::get<1>(t));
  };
  if (!s.exists) {
    *os << "(no file)";
    return;
  }
  *os << "access " << at(s.access) << ", write " << at(s.write) << ", change " << at(s.change)
      << ", birth " << at(s.birth) << ", size " << s.size << ", mode 0" << std::oct << s.mode
      << std::dec << ", " << s.contents.size() << " bytes read";
}

inline FileSnapshot SnapshotOf(const std::string& path) {
  FileSnapshot s;
  struct statx sx {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return s;
  auto at = [](const statx_timestamp& t) { return std::tuple(t.tv_sec, t.tv_nsec); };
  s.exists = true;
  s.access = at(sx.stx_atime);
  s.write = at(sx.stx_mtime);
  s.change = at(sx.stx_ctime);
  if (sx.stx_mask & STATX_BTIME) s.birth = at(sx.stx_btime);
  s.size = sx.stx_size;
  s.mode = sx.stx_mode;
  if (S_ISREG(sx.stx_mode)) {
    // O_NOATIME where we may, so that reading the contents moves nothing.
    int fd = open(path.c_str(), O_RDONLY | O_NOATIME);
    if (fd < 0) fd = open(path.c_str(), O_RDONLY);
    if (fd >= 0) {
      char buffer[4096];
      for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) s.contents.append(buffer, n);
      close(fd);
    }
  }
  return s;
}

// A box as the user saw it: "parent owner id style | title | text".
inline std::string Describe(const platform_testing::MessageBoxRecord& box) {
  std::ostringstream out;
  out << box.parent << ' ' << box.owner << ' ' << box.id << " 0x" << std::hex << box.style
      << std::dec << " | " << box.caption << " | " << box.text;
  return out.str();
}

inline std::vector<std::string> BoxesShown() {
  std::vector<std::string> out;
  for (const auto& box : platform_testing::MessageBoxes()) out.push_back(Describe(box));
  return out;
}

// The Change File Date dialog's lists set to 21 December 1990 14:05, the
// stamp the tests of whole commands choose; whether a file has it.
inline void Choose1990(HWND hwndDlg) {
  dialog_items::Select(hwndDlg, IDC_YEAR, 1990 - 1980);
  dialog_items::Select(hwndDlg, IDC_MONTH, 12);
  dialog_items::Select(hwndDlg, IDC_DAY, 21);
  dialog_items::Select(hwndDlg, IDC_HOUR, 14);
  dialog_items::Select(hwndDlg, IDC_MINUTE, 5);
}
inline bool StampedIn1990(const std::string& path) {
  return SnapshotOf(path).write == std::tuple(UtcSeconds("1990-12-21 14:05:00"), 0u);
}

// The boxes of files named on the command line, which the desktop owns:
// the stamp of 1990 confirmed, and a file that could not be read.
inline std::string NamedConfirmation(const std::string& path) {
  return Describe({HWND_DESKTOP, HWND_DESKTOP, "Date and time changed to\n     12-21-90  14:05:00",
                   path, 0, MB_OK});
}
inline std::string NamedUnable(const std::string& title) {
  return Describe(
      {HWND_DESKTOP, HWND_DESKTOP, "Unable to access the file", title, 0, MB_OK | MB_ICONHAND});
}

// A file of a line of text with the given mode.
inline void MakeStatusFile(const std::string& path, mode_t mode) {
  std::ofstream(path) << "Nothing but the chosen stamp may change.\n";
  ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

inline void SetFileTimes(const std::string& path, timespec access, timespec write) {
  const timespec times[2] = {access, write};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class StatusFileTest : public ::testing::Test {
 protected:
  static constexpr HWND kOwner = 77;  // the client window, as the command passes it

  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    platform_testing::Reset();
    AppState = ApplicationState{};
    path_ = Path("ledger.txt");
    MakeFile(path_, 0644);
    // Stamps with nanoseconds, which no two-second stamp can carry.
    SetTimes(path_, {UtcSeconds("2020-01-02 03:04:05"), 123456789},
             {UtcSeconds("2021-06-07 08:09:10"), 987654321});
  }
  void TearDown() override { platform_testing::Reset(); }

  std::string Path(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }

  static void MakeFile(const std::string& path, mode_t mode) { MakeStatusFile(path, mode); }
  static void SetTimes(const std::string& path, timespec access, timespec write) {
    SetFileTimes(path, access, write);
  }

  static std::string Box(const std::string& title, const std::string& text) {
    return Describe({HWND_DESKTOP, kOwner, text, title, 0, MB_OK});
  }

  QTemporaryDir dir_;
  std::string path_;
};
