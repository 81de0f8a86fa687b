// Drives, current directories and the qualification of names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "files_support.h"
#include "platform/base/system.h"
#include "platform/dos.h"
#include "support/platform_testing.h"

namespace {

// The current drive and directory as one path.
std::string CurrentPath() {
  // The text put in beforehand makes a query that fails without writing show up as "unchanged" in
  // the caller's comparison, rather than as stray bytes.
  char buffer[CCHMAXPATH] = "unchanged";
  EXPECT_EQ(DosQCurPath(buffer, sizeof buffer), NO_ERROR);
  return buffer;
}

TEST(MountTable, DrivesAreTheRootThenBrowsableMountsInOrder) {
  // Each kind of line tests one rule. /home and /mediation are left out, the latter because it
  // only begins with the letters of /media. /mnt/only-autofs is left out, but /mnt/auto stays
  // because an ext4 volume is mounted over its autofs. /media/usb is mounted twice and listed
  // once. The last line has no newline and still counts.
  const char* text =
      "22 28 0:21 / /proc rw,relatime shared:12 - proc proc rw\n"
      "23 28 0:22 / /sys rw,relatime shared:2 - sysfs sysfs rw\n"
      "24 28 0:6 / /dev rw,relatime - devtmpfs devtmpfs rw,size=100k\n"
      "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
      "40 28 8:17 / /media/usb rw,nosuid shared:30 - vfat /dev/sdb1 rw,uid=1000\n"
      "41 28 8:33 / /run/media/ann/Holiday\\040Photos rw shared:31 master:2 - exfat /dev/sdc1 rw\n"
      "42 28 8:49 / /mnt rw - ext4 /dev/sdd1 rw\n"
      "43 42 0:40 / /mnt/auto rw - autofs systemd-1 rw,fd=40\n"
      "44 43 8:65 / /mnt/auto rw - ext4 /dev/sde1 rw\n"
      "45 40 8:18 / /media/usb rw - vfat /dev/sdb1 rw\n"
      "46 28 8:81 / /home rw - ext4 /dev/sdf1 rw\n"
      "47 28 8:97 / /mediation rw - ext4 /dev/sdg1 rw\n"
      "48 42 0:44 / /mnt/ram rw - tmpfs tmpfs rw\n"
      "49 42 0:45 / /mnt/cg rw - cgroup2 cgroup2 rw\n"
      "50 28 8:113 /sub /media/back\\134slash rw - ext4 /dev/sdh1 rw\n"
      "51 24 0:46 / /mnt/only-autofs rw - autofs systemd-1 rw\n"
      "not a mount line\n"
      "52 28 8:129 / /media/tab\\011and\\012line rw - ext4 /dev/sdi1 rw";
  // The root comes first and the others follow in byte order of their paths, not in the order of
  // the table. The octal escapes are decoded: \040 is a blank, \134 a backslash, \011 a tab and
  // \012 a newline.
  const std::vector<std::string> expected = {
      "/",         "/media/back\\slash", "/media/tab\tand\nline",         "/media/usb", "/mnt",
      "/mnt/auto", "/mnt/ram",           "/run/media/ann/Holiday Photos",
  };
  EXPECT_EQ(platform::DriveRootsOfMountInfo(text), expected);
  // Even an empty table gives the root, so there is a drive 1 in any case.
  EXPECT_EQ(platform::DriveRootsOfMountInfo(""), std::vector<std::string>{"/"});
}

class DrivesTest : public FilesTest {};

// The current drive at start is the one whose mount path holds the working
// directory most closely, its current directory the rest of that path.
TEST_F(DrivesTest, StartDriveHoldsTheWorkingDirectory) {
  MakeDir("a");
  MakeDir("b");
  MakeDir("b/sub");
  MakeDir("b/sub/deep");
  MakeDir("b2");
  struct Case {
    std::string cwd;
    USHORT drive;
    std::string dir;
  };
  // b/sub/deep lies on both drive 2 (b) and drive 3 (b/sub); the longer mount path wins and leaves
  // "deep" as the directory.
  const Case cases[] = {
      {"b/sub/deep", 3, "deep"},
      {"b", 2, ""},
      {"b2", 4, ""},  // not "2" on drive b
      {"", 1, ""},    // on none of them: drive 1 at its root
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cwd);
    // The directory must be changed before UseDrives, because the start drive is chosen from the
    // working directory found at that moment.
    ASSERT_EQ(chdir(c.cwd.empty() ? Root().c_str() : Path(c.cwd).c_str()), 0);
    UseDrives({"a", "b", "b/sub", "b2"});
    USHORT drive = 0;
    ULONG map = 0;
    ASSERT_EQ(DosQCurDisk(&drive, &map), NO_ERROR);
    EXPECT_EQ(drive, c.drive);
    // One bit for each drive, drive 1 the lowest: four drives give binary 1111.
    EXPECT_EQ(map, 0xFu);
    EXPECT_EQ(CurrentDir(), c.dir);
  }
  EXPECT_EQ(DriveRoot(1), Path("a"));
  EXPECT_EQ(DriveRoot(3), Path("b/sub"));
  // Drive 0 stands for the current drive, which the last case left at 1.
  EXPECT_EQ(DriveRoot(0), DriveRoot(1));
}

// The drives' table alone keeps the current directories: the process's
// working directory never moves, so no volume is held busy by it.
TEST_F(DrivesTest, EachDriveKeepsItsOwnDirectoryAndTheProcessNeverMoves) {
  MakeDir("a");
  MakeDir("a/x");
  MakeDir("a/x/y");
  MakeDir("b");
  MakeDir("b/z");
  ASSERT_EQ(chdir(Path("a").c_str()), 0);
  UseDrives({"a", "b"});

  ASSERT_EQ(DosChDir("x/y", 0), NO_ERROR);
  EXPECT_EQ(CurrentPath(), Path("a/x/y"));
  EXPECT_EQ(CurrentDrive(), 1);
  ASSERT_EQ(DosSelectDisk(2), NO_ERROR);
  // At a drive's root the full path ends in a slash while the directory alone is empty; below the
  // root there is no closing slash.
  EXPECT_EQ(CurrentPath(), Path("b") + "/");
  EXPECT_EQ(CurrentDir(), "");
  ASSERT_EQ(DosChDir("z", 0), NO_ERROR);
  EXPECT_EQ(CurrentDir(1), "x/y");
  // The process still stands in a, so a name resolved by the system itself would give a/f. Names
  // have to be qualified from the table before they reach a system call.
  EXPECT_EQ(Qualified("f").second, Path("b/z/f"));

  ASSERT_EQ(DosSelectDisk(1), NO_ERROR);
  EXPECT_EQ(CurrentDrive(), 1);
  EXPECT_EQ(CurrentDir(), "x/y");
  EXPECT_EQ(CurrentDir(2), "z");
  EXPECT_EQ(CurrentPath(), Path("a/x/y"));

  // A directory that has gone: the drive is entered at its root.
  ASSERT_EQ(rmdir(Path("b/z").c_str()), 0);
  ASSERT_EQ(DosSelectDisk(2), NO_ERROR);
  EXPECT_EQ(CurrentDir(), "");
  EXPECT_EQ(CurrentPath(), Path("b") + "/");
  EXPECT_EQ(WorkingDirectory(), Path("a"));
}

// Each move is taken from where the one before it left the drive.
TEST_F(DrivesTest, DirectoryMovesStayOnTheDrive) {
  MakeDir("d");
  MakeDir("d/p");
  MakeDir("d/p/q");
  MakeDir("d/p/r");
  MakeFile("d/p/f.txt");
  // Resolved on disk, p/up is d itself, so entering it would give "" and the ".." after it would
  // leave the drive. The expected "p/up" and then "p" hold only if names are joined as text.
  MakeLink("d/p/up", "..");
  ASSERT_EQ(chdir(Path("d/p/q").c_str()), 0);
  // Drive 1 is the parent of drive 2, so a directory does exist above d. That the moves stop at ""
  // is therefore the rule of the drive, not the end of the file system.
  UseDrives({"", "d"});
  struct Move {
    const char* name;
    USHORT rc;
    const char* dir;  // afterwards
  };
  // The order of the rows matters, since each starts from the directory of the row before. In
  // "p//q/./../r" the empty part and the "." drop out and ".." takes back q, which leaves p/r. The
  // last three rows fail and must leave the drive in p.
  const Move moves[] = {
      {"..", NO_ERROR, "p"},
      {"..", NO_ERROR, ""},
      {"..", NO_ERROR, ""},  // never above the drive's root
      {"p//q/./../r", NO_ERROR, "p/r"},
      {"/", NO_ERROR, ""},
      {"/p/q", NO_ERROR, "p/q"},  // from the drive's root
      {"../../../..", NO_ERROR, ""},
      {"p", NO_ERROR, "p"},
      {"up", NO_ERROR, "p/up"},  // a link is entered by its name
      {"..", NO_ERROR, "p"},     // and left by its name
      {"missing", ERROR_FILE_NOT_FOUND, "p"},
      {"f.txt", ERROR_PATH_NOT_FOUND, "p"},
      {"", ERROR_INVALID_NAME, "p"},
  };
  EXPECT_EQ(CurrentDrive(), 2);
  EXPECT_EQ(CurrentDir(), "p/q");
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    EXPECT_EQ(DosChDir(m.name, 0), m.rc);
    EXPECT_EQ(CurrentDir(), m.dir);
    EXPECT_EQ(CurrentPath(), *m.dir ? Path("d/" + std::string(m.dir)) : Path("d") + "/");
  }
  EXPECT_EQ(WorkingDirectory(), Path("d/p/q"));
}

TEST_F(DrivesTest, UnmountedDrivesLeaveTheRestNumberedWithoutGaps) {
  for (const char* d : {"a", "b", "c", "c/x", "new"}) MakeDir(d);
  ASSERT_EQ(chdir(Path("c/x").c_str()), 0);
  UseDrives({"a", "b", "c"});
  EXPECT_EQ(CurrentDrive(), 3);

  platform_testing::MountDrives({Path("a"), Path("c")});
  USHORT drive = 0;
  ULONG map = 0;
  ASSERT_EQ(DosQCurDisk(&drive, &map), NO_ERROR);
  // With b gone, c moves from number 3 to number 2. The current drive is followed by its mount
  // path, not by its number, and keeps its directory x.
  EXPECT_EQ(drive, 2);
  EXPECT_EQ(map, 0x3u);
  EXPECT_EQ(CurrentDir(), "x");
  EXPECT_EQ(DosSelectDisk(3), ERROR_INVALID_DRIVE);

  // The current drive goes: the first takes its place.
  platform_testing::MountDrives({Path("a"), Path("new")});
  ASSERT_EQ(DosQCurDisk(&drive, &map), NO_ERROR);
  // Number 2 now belongs to new. Had the number been kept, the program would stand on a volume
  // that nobody selected.
  EXPECT_EQ(drive, 1);
  EXPECT_EQ(CurrentPath(), Path("a") + "/");
  EXPECT_EQ(DriveRoot(2), Path("new"));
}

TEST_F(DrivesTest, ServicesRefuseWhatTheyCannotDo) {
  MakeDir("d");
  MakeDir("d/pq");
  ASSERT_EQ(chdir(Path("d/pq").c_str()), 0);
  UseDrives({"", "d"});
  char buffer[CCHMAXPATH];

  // Zero means the current drive in the queries, as in DosQCurDir further down, but it cannot be
  // selected.
  EXPECT_EQ(DosSelectDisk(0), ERROR_INVALID_DRIVE);
  EXPECT_EQ(DosSelectDisk(3), ERROR_INVALID_DRIVE);
  USHORT size = sizeof buffer;
  EXPECT_EQ(DosQCurDir(3, buffer, &size), ERROR_INVALID_DRIVE);
  EXPECT_EQ(DosQDriveRoot(3, buffer, sizeof buffer), ERROR_INVALID_DRIVE);
  EXPECT_EQ(DosQCurDisk(nullptr, nullptr), ERROR_INVALID_PARAMETER);

  // A buffer that is too small is left alone, never filled with a cut name.
  std::strcpy(buffer, "as it was");
  const std::string path = Path("d/pq");
  // The size counts the terminating NUL, so a buffer of exactly the path's length is one byte
  // short.
  EXPECT_EQ(DosQCurPath(buffer, static_cast<USHORT>(path.size())), ERROR_FILENAME_EXCED_RANGE);
  EXPECT_STREQ(buffer, "as it was");
  EXPECT_EQ(DosQCurPath(buffer, static_cast<USHORT>(path.size() + 1)), NO_ERROR);
  EXPECT_EQ(buffer, path);
  std::strcpy(buffer, "as it was");
  size = 2;
  EXPECT_EQ(DosQCurDir(0, buffer, &size), ERROR_FILENAME_EXCED_RANGE);
  // The refusal reports the size needed, "pq" and its NUL making 3, and the next call succeeds
  // with that same variable.
  EXPECT_EQ(size, 3);
  EXPECT_STREQ(buffer, "as it was");
  EXPECT_EQ(DosQCurDir(0, buffer, &size), NO_ERROR);
  EXPECT_STREQ(buffer, "pq");
  const USHORT rootLength = static_cast<USHORT>(Path("d").size());
  // The size goes in by value here, so the caller is not told how much is needed. The root comes
  // back without a closing slash, unlike the path from DosQCurPath.
  EXPECT_EQ(DosQDriveRoot(0, buffer, rootLength), ERROR_FILENAME_EXCED_RANGE);
  EXPECT_EQ(DosQDriveRoot(0, buffer, rootLength + 1), NO_ERROR);
  EXPECT_EQ(buffer, Path("d"));
}

// A name is qualified against the current directory so that it names what
// the kernel names by it (and `touch` touches): ".." after a link goes up
// from the link's target, never by cutting the text.
TEST_F(DrivesTest, NamesAreQualifiedAsTheKernelResolvesThem) {
  MakeDir("d");
  MakeDir("d/p");
  MakeDir("d/p/q");
  MakeDir("other");
  MakeDir("other/sub");
  MakeFile("d/p/q/f.txt");
  MakeLink("d/p/q/link", "/usr/share");
  MakeLink("d/p/q/into", "../../../other/sub");
  MakeLink("d/p/q/file", "f.txt");
  MakeLink("d/p/q/loop", "loop");
  ASSERT_EQ(chdir(Path("d/p/q").c_str()), 0);
  UseDrives({"", "d"});
  const std::string here = Path("d/p/q");
  struct Case {
    const char* name;
    std::string qualified;
  };
  const Case cases[] = {
      {"f.txt", here + "/f.txt"},
      {"./f.txt", here + "/f.txt"},
      {"../f.txt", Path("d/p/f.txt")},
      {"a//b///c", here + "/a/b/c"},
      {"sub", here + "/sub"},
      {".", here},
      {"into/x", here + "/into/x"},  // a link named stays in the name
      {"into/../victim", Path("other/victim")},
      {"into/./../../d", Path("d")},
      {"link/../x", "/usr/x"},
      {"file", here + "/file"},
      {"*.txt", here + "/*.txt"},
      {"/etc/../usr//lib", "/usr/lib"},
      {"/", "/"},
      {"../../../../../../../../../../../../../..", "/"},
      {"caf\xE9", here + "/caf\xE9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Qualified(c.name), std::pair(NO_ERROR, c.qualified));
  }
  // Where the kernel finds no directory to go up from, or none that a final
  // slash asks for, there is no name.
  const std::pair<const char*, USHORT> refused[] = {
      {"missing/../f.txt", ERROR_FILE_NOT_FOUND}, {"f.txt/../f.txt", ERROR_PATH_NOT_FOUND},
      {"file/..", ERROR_PATH_NOT_FOUND},          {"f.txt/", ERROR_PATH_NOT_FOUND},
      {"file/.", ERROR_PATH_NOT_FOUND},           {"sub/", ERROR_FILE_NOT_FOUND},
      {"loop/../f.txt", ERROR_PATH_NOT_FOUND},
  };
  for (const auto& [name, code] : refused) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Qualified(name).first, code);
  }
  EXPECT_EQ(Qualified("").first, ERROR_INVALID_NAME);
  EXPECT_EQ(Qualified(nullptr).first, ERROR_INVALID_NAME);

  char buffer[CCHMAXPATH] = "as it was";
  const std::string full = here + "/f.txt";
  const USHORT fits = static_cast<USHORT>(full.size() + 1);
  EXPECT_EQ(DosQPathInfo("f.txt", FIL_QUERYFULLNAME, buffer, fits - 1, 0),
            ERROR_FILENAME_EXCED_RANGE);
  EXPECT_STREQ(buffer, "as it was");
  EXPECT_EQ(DosQPathInfo("f.txt", FIL_QUERYFULLNAME, buffer, fits, 0), NO_ERROR);
  EXPECT_EQ(buffer, full);
  EXPECT_EQ(DosQPathInfo("f.txt", FIL_STANDARD, buffer, sizeof buffer, 0), ERROR_INVALID_PARAMETER);
}

// A path one character longer than fits must never be taken as the path cut
// short: that names another file, here one that exists.
TEST_F(DrivesTest, PathsNearTheLimitAreWholeOrRefused) {
  // The 6 leaves room for the slash, the four letters of "abcd" and the NUL.
  const std::size_t target = CCHMAXPATH - 6;  // the deep directory's length
  std::string deep = "d";
  MakeDir(deep);
  // Each pass adds 251 characters, a slash and a name of 250, and leaves at least 6 for the last
  // directory. When the loop ends at most 256 are missing, so that name, without its slash, stays
  // within the 255 bytes Linux allows.
  while (Path(deep).size() + 257 <= target) {
    deep += "/" + std::string(250, 'd');
    MakeDir(deep);
  }
  deep += "/" + std::string(target - Path(deep).size() - 1, 'e');  // at most 255
  MakeDir(deep);
  ASSERT_EQ(Path(deep).size(), target);
  MakeFile(deep + "/abcd");  // the last path that fits: CCHMAXPATH - 1 characters
  UseDrives({""});
  ASSERT_EQ(DosChDir(deep.c_str(), 0), NO_ERROR);
  EXPECT_EQ(CurrentPath(), Path(deep));
  EXPECT_EQ(CurrentDir(), deep);

  EXPECT_EQ(Qualified("abcd"), std::pair(NO_ERROR, Path(deep) + "/abcd"));
  // Cut by one character this would be "abcd", which exists, so a truncating implementation would
  // report success.
  EXPECT_EQ(Qualified("abcde").first, ERROR_FILENAME_EXCED_RANGE);
  EXPECT_EQ(Search("abcd", FILE_NORMAL), (std::vector<Found>{{"abcd", FILE_NORMAL}}));
  USHORT end = NO_ERROR;
  EXPECT_TRUE(Search("abcdef", FILE_NORMAL, &end).empty());
  EXPECT_EQ(end, ERROR_FILENAME_EXCED_RANGE);
  HFILE hf = 0;
  USHORT action = 0;
  // No file "abcdef" exists either, so a "not found" here would mean that the name had been looked
  // up instead of measured.
  EXPECT_EQ(DosOpen2("abcdef", &hf, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS,
                     OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE, nullptr, 0),
            ERROR_FILENAME_EXCED_RANGE);
  ASSERT_EQ(DosOpen2("abcd", &hf, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS,
                     OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE, nullptr, 0),
            NO_ERROR);
  EXPECT_EQ(DosClose(hf), NO_ERROR);

  // Cut short, this name would reach the file "abcd" and give ERROR_PATH_NOT_FOUND; the code
  // expected shows that the length is checked first. The current directory stays as it was.
  EXPECT_EQ(DosChDir("abcdefgh", 0), ERROR_FILENAME_EXCED_RANGE);
  EXPECT_EQ(CurrentDir(), deep);
}

}  // namespace
