// Base services: date and time, country settings, drives and directories,
// directory search, file status.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/os2def.h"

struct DATETIME {
  UCHAR hours;
  UCHAR minutes;
  UCHAR seconds;
  UCHAR hundredths;
  UCHAR day;
  UCHAR month;
  USHORT year;
  SHORT timezone;
  UCHAR weekday;  // 0 = Sunday
};

USHORT DosGetDateTime(DATETIME* pdatetime);

struct COUNTRYCODE {
  USHORT country;
  USHORT codepage;
};

struct COUNTRYINFO {
  USHORT country;
  USHORT codepage;
  USHORT fsDateFmt;  // 0 month-day-year, 1 day-month-year, 2 year-month-day
  CHAR szCurrency[5];
  CHAR szThousandsSeparator[2];
  CHAR szDecimal[2];
  CHAR szDateSeparator[2];
  CHAR szTimeSeparator[2];
  UCHAR fsCurrencyFmt;
  UCHAR cDecimalPlace;
  UCHAR fsTimeFmt;  // bit 0 set: 24-hour clock
  USHORT abReserved1[2];
  CHAR szDataSeparator[2];
  USHORT abReserved2[5];
};
static_assert(sizeof(COUNTRYINFO) == 38);

inline constexpr USHORT DATEFMT_MM_DD_YY = 0;
inline constexpr USHORT DATEFMT_DD_MM_YY = 1;
inline constexpr USHORT DATEFMT_YY_MM_DD = 2;

USHORT DosGetCtryInfo(USHORT cbBuf, const COUNTRYCODE* pctryc, COUNTRYINFO* pctryi,
                      USHORT* pcbCtryInfo);

// ---------------------------------------------------------------------------
// Drives, directories, search and file status.
//
// Drives are the volumes a user browses, numbered from 1 without gaps: drive
// 1 is the root file system, then the mounts under /media, /run/media and
// /mnt. Each keeps its own current directory, in one table of the
// platform's: the process's working directory is read once, at the first
// of these services, and never changed, so no volume is ever held busy.
// Paths are native ("/"); names are qualified against the current drive's
// current directory as the kernel resolves them (a ".." after a link goes
// up from where the link leads), and a name that starts with "/" is
// absolute. No path or name is ever cut short: one that does not fit is
// refused with ERROR_FILENAME_EXCED_RANGE.
//
// A service that asks a volume (a search, an open, a status read or set, a
// close, the check of a directory) never holds the window system while the
// volume does not answer: it returns as one call, but meanwhile the loop
// goes on (timers and paints alone), no input reaches the windows, and the
// user may give up waiting. Given up, it fails with ERROR_NOT_READY and has
// changed nothing; until it has returned, every service on that volume
// fails at once with ERROR_NOT_READY. A close is the exception: given up,
// or asked while a call on its volume is out, it succeeds at once and
// leaves the descriptor to be closed once the volume answers.

using ULONGLONG = std::uint64_t;
using HFILE = USHORT;
using HDIR = USHORT;

// The longest path, its terminating NUL included, and the longest name of
// one directory entry with its NUL. FAT, exFAT, NTFS and CIFS volumes hand
// over names of up to 765 bytes (255 UTF-16 units as UTF-8), FUSE volumes
// 1,024 and, on recent kernels, as many as a path holds.
inline constexpr USHORT CCHMAXPATH = 4096;
inline constexpr USHORT CCHMAXPATHCOMP = CCHMAXPATH;

inline constexpr USHORT ERROR_INVALID_DRIVE = 15;
inline constexpr USHORT ERROR_NO_MORE_FILES = 18;
inline constexpr USHORT ERROR_NOT_READY = 21;      // the volume does not answer
inline constexpr USHORT ERROR_WRITE_FAULT = 29;    // a stamp set did not read back as set
inline constexpr USHORT ERROR_INVALID_NAME = 123;  // empty, or not storable here

// Attribute bits. There is no archive bit on this system: FILE_ARCHIVED is
// never set and never excludes an entry.
inline constexpr USHORT FILE_NORMAL = 0x0000;
inline constexpr USHORT FILE_READONLY = 0x0001;  // no write bit at all, or a read-only mount
inline constexpr USHORT FILE_HIDDEN = 0x0002;    // the name starts with a dot
inline constexpr USHORT FILE_SYSTEM = 0x0004;    // neither a regular file nor a directory
inline constexpr USHORT FILE_DIRECTORY = 0x0010;
inline constexpr USHORT FILE_ARCHIVED = 0x0020;

// Information levels.
inline constexpr USHORT FIL_STANDARD = 1;
inline constexpr USHORT FIL_QUERYFULLNAME = 5;

// A date and a time of a directory entry, local time, two-second
// resolution, packed into 16 bits each:
//   FDATE: day bits 0-4, month bits 5-8, year since 1980 bits 9-15;
//   FTIME: twosecs bits 0-4, minutes bits 5-10, hours bits 11-15.
// All zero means no stamp.
struct FDATE {
  USHORT value;
  constexpr bool operator==(const FDATE&) const = default;
};
struct FTIME {
  USHORT value;
  constexpr bool operator==(const FTIME&) const = default;
};

namespace dos_packing {
struct Field {
  unsigned shift;
  unsigned width;
};
inline constexpr Field kDay{0, 5}, kMonth{5, 4}, kYear{9, 7};
inline constexpr Field kTwoSecs{0, 5}, kMinutes{5, 6}, kHours{11, 5};

constexpr USHORT Put(unsigned value, Field f) {
  return static_cast<USHORT>((value & ((1u << f.width) - 1)) << f.shift);
}
constexpr USHORT Get(USHORT packed, Field f) {
  return static_cast<USHORT>((packed >> f.shift) & ((1u << f.width) - 1));
}
}  // namespace dos_packing

// Each number keeps only its field's width.
constexpr FDATE MakeFDate(unsigned day, unsigned month, unsigned year) {
  using namespace dos_packing;
  return {static_cast<USHORT>(Put(day, kDay) | Put(month, kMonth) | Put(year, kYear))};
}
constexpr USHORT FDateDay(FDATE d) {
  return dos_packing::Get(d.value, dos_packing::kDay);
}
constexpr USHORT FDateMonth(FDATE d) {
  return dos_packing::Get(d.value, dos_packing::kMonth);
}
constexpr USHORT FDateYear(FDATE d) {  // years since FDATE_FIRST_YEAR
  return dos_packing::Get(d.value, dos_packing::kYear);
}
// The calendar years a stamp can hold: its year field counts them from
// 1980, in 7 bits.
inline constexpr int FDATE_FIRST_YEAR = 1980;
inline constexpr int FDATE_LAST_YEAR = FDATE_FIRST_YEAR + (1 << dos_packing::kYear.width) - 1;
static_assert(FDATE_LAST_YEAR == 2107);

constexpr FTIME MakeFTime(unsigned twosecs, unsigned minutes, unsigned hours) {
  using namespace dos_packing;
  return {
      static_cast<USHORT>(Put(twosecs, kTwoSecs) | Put(minutes, kMinutes) | Put(hours, kHours))};
}
constexpr USHORT FTimeTwoSecs(FTIME t) {
  return dos_packing::Get(t.value, dos_packing::kTwoSecs);
}
constexpr USHORT FTimeMinutes(FTIME t) {
  return dos_packing::Get(t.value, dos_packing::kMinutes);
}
constexpr USHORT FTimeHours(FTIME t) {
  return dos_packing::Get(t.value, dos_packing::kHours);
}

static_assert(MakeFDate(21, 12, 1990 - 1980).value == 0x1595);
static_assert(MakeFTime(0, 5, 14).value == 0x70A0);
static_assert(FDateDay(FDATE{0}) == 0 && FDateMonth(FDATE{0}) == 0);
static_assert(MakeFDate(31, 12, 127).value == 0xFF9F && MakeFTime(29, 59, 23).value == 0xBF7D);
static_assert(MakeFDate(32, 16, 128).value == 0);  // only each field's width is kept

// No offset from UTC is known (DATETIME and FILESTATUS).
inline constexpr SHORT TIMEZONE_UNDEFINED = -1;

// The status of a file at FIL_STANDARD: the three stamps, the size and the
// space allocated (64-bit, so files of 4 GiB and more fit), the attributes
// and the offset of a last-write stamp to be set. Packed, with no padding
// between the fields; as the 64-bit sizes lie off their alignment, the
// compiler reads them through copies (the attribute, unlike #pragma pack,
// lets it do so for references too).
struct __attribute__((packed)) FILESTATUS {
  FDATE fdateCreation;  // the birth time where the file system keeps one, else zero
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  ULONGLONG cbFile;
  ULONGLONG cbFileAlloc;  // the allocated blocks, in bytes
  USHORT attrFile;
  // The offset from UTC of a last-write stamp to be set, in minutes west as
  // DATETIME has it, where the caller knows it: a local time that occurs
  // twice (the autumn's repeated hour) is then the instant with this offset,
  // else the first of the two. A status read leaves it undefined.
  SHORT timezoneLastWrite = TIMEZONE_UNDEFINED;
};
static_assert(offsetof(FILESTATUS, fdateCreation) == 0 && offsetof(FILESTATUS, ftimeCreation) == 2);
static_assert(offsetof(FILESTATUS, fdateLastAccess) == 4 &&
              offsetof(FILESTATUS, ftimeLastAccess) == 6);
static_assert(offsetof(FILESTATUS, fdateLastWrite) == 8 &&
              offsetof(FILESTATUS, ftimeLastWrite) == 10);
static_assert(offsetof(FILESTATUS, cbFile) == 12 && offsetof(FILESTATUS, cbFileAlloc) == 20);
static_assert(offsetof(FILESTATUS, attrFile) == 28 &&
              offsetof(FILESTATUS, timezoneLastWrite) == 30 && sizeof(FILESTATUS) == 32);

// One entry found by a search. A search reads no stamps or sizes (that would
// cost a status call per entry); the status of a file comes from
// DosQFileInfo. A search of a pattern reads no entry's status but where the
// directory does not tell its kind (a link, an unknown type), so that a
// volume mounted there is never asked: its entries are FILE_READONLY only
// on a read-only mount; the search of a full name reads the mode too. A
// name too long for the record is never returned, never cut.
struct FILEFINDBUF {
  USHORT attrFile;
  USHORT cchName;
  CHAR achName[CCHMAXPATHCOMP];  // the entry's name as bytes, NUL-terminated
};

// The search handle of the process: each new search reuses it.
inline constexpr HDIR HDIR_SYSTEM = 1;

// Open flags: only an existing file opens; nothing is ever created or
// replaced (those flags are refused).
inline constexpr USHORT OPEN_ACTION_FAIL_IF_EXISTS = 0x0000;
inline constexpr USHORT OPEN_ACTION_OPEN_IF_EXISTS = 0x0001;
inline constexpr USHORT OPEN_ACTION_REPLACE_IF_EXISTS = 0x0002;
inline constexpr USHORT OPEN_ACTION_FAIL_IF_NEW = 0x0000;
inline constexpr USHORT OPEN_ACTION_CREATE_IF_NEW = 0x0010;

// Open mode: the access and the sharing. Denying others read and write
// holds advisory locks for as long as the file is open, of both kinds that
// other programs take (flock() and POSIX record locks): a shared one for
// reading, which keeps out writers, an exclusive one for an update. A file
// held by a lock that conflicts is refused with ERROR_SHARING_VIOLATION; on
// a file system that offers no locking the open goes on without it.
inline constexpr ULONG OPEN_ACCESS_READONLY = 0x0000;
inline constexpr ULONG OPEN_ACCESS_READWRITE = 0x0002;
inline constexpr ULONG OPEN_SHARE_DENYREADWRITE = 0x0010;
inline constexpr ULONG OPEN_SHARE_DENYNONE = 0x0040;

// The action DosOpen2 reports.
inline constexpr USHORT FILE_EXISTED = 0x0001;

struct EAOP;  // extended attributes: none on this system, always null

// The current drive and the map of present drives (bit 0 = drive 1). The
// map has a bit for each drive there can be.
inline constexpr USHORT MAX_DRIVES = 8 * sizeof(ULONG);
USHORT DosQCurDisk(USHORT* pusDisk, ULONG* pulLogicalDrives);
// Makes a drive of the last DosQCurDisk current, at its own current
// directory (its root when that directory has gone).
USHORT DosSelectDisk(USHORT usDrive);
// The mount path of a drive (0: the current one): "/" or "/media/usb", no
// slash at the end but for "/".
USHORT DosQDriveRoot(USHORT usDrive, PSZ pszRoot, USHORT cbRoot);
// The current drive's current directory as one absolute path, ending in "/"
// exactly at the drive's root: "/", "/media/usb/", "/media/usb/photos". A
// buffer too small is left alone.
USHORT DosQCurPath(PSZ pszPath, USHORT cbPath);
// The current directory of a drive (0: the current one) relative to its
// mount path: no leading slash, empty at the drive's root. When it does not
// fit, *pcbPath is set to the size needed and the buffer is left alone.
USHORT DosQCurDir(USHORT usDrive, PSZ pszPath, USHORT* pcbPath);
// Changes the current drive's current directory: a name relative to it,
// ".." (which never leaves the drive), or one that starts with "/", taken
// from the drive's root ("/" alone is the root itself).
USHORT DosChDir(PCSZ pszDir, ULONG ulReserved);
// FIL_QUERYFULLNAME: the fully qualified form of a name.
USHORT DosQPathInfo(PCSZ pszPath, USHORT usInfoLevel, PSZ pszBuf, USHORT cbBuf, ULONG ulReserved);

// A search names a pattern or a full name; the pattern is the last
// component ("*.*" matches every name, then "*" and "?" as usual, letters
// without regard to case), a name without wildcards names itself. Entries
// with none of the hidden, system and directory bits are always returned;
// one with some of them only when the mask has each of them. One entry per
// call (*pcSearch in: 1; out: the count found); ERROR_NO_MORE_FILES at the
// end.
USHORT DosFindFirst2(PCSZ pszFileSpec, HDIR* phdir, USHORT usAttribute, FILEFINDBUF* pfindbuf,
                     USHORT cbBuf, USHORT* pcSearch, USHORT usInfoLevel, ULONG ulReserved);
USHORT DosFindNext(HDIR hdir, FILEFINDBUF* pfindbuf, USHORT cbBuf, USHORT* pcSearch);

// Opens an existing regular file, following links: nothing else is ever
// opened, not even when the name changes hands meanwhile (FIFOs, devices,
// sockets and directories are refused with ERROR_ACCESS_DENIED), so an open
// never blocks. An open for update changes nothing in the file and is
// refused for a read-only file, whoever the user is, and with
// ERROR_FILE_NOT_FOUND when the name no longer names the file whose status
// was last read by it: the file written is the file read (the same device,
// inode and mount, born, sized and last written as the read saw it).
USHORT DosOpen2(PCSZ pszFileName, HFILE* phf, USHORT* pusAction, ULONG ulFileSize,
                USHORT usAttribute, USHORT fsOpenFlags, ULONG fsOpenMode, EAOP* peaop,
                ULONG ulReserved);
// Reads the status from the opened file; the file's contents are not read,
// so its access time does not move.
USHORT DosQFileInfo(HFILE hf, USHORT usInfoLevel, FILESTATUS* pInfo, USHORT cbInfoBuf);
// Sets the access and last-write stamps of a file opened for update. A stamp
// that is zero or equal to the file's present one is left as it is, to the
// nanosecond (written back as found, which drivers that drop a change that
// leaves a time out keep too); the creation stamp, the sizes and the
// attributes are never written. A stamp that names no local time (a field out of range, a time
// inside a daylight-saving gap) is refused with ERROR_INVALID_PARAMETER and
// nothing changes; a time that occurs twice means the instant in
// timezoneLastWrite, else the first of the two. A stamp that does not read
// back from the file as set (a file system that ignores or rounds it) is
// ERROR_WRITE_FAULT.
USHORT DosSetFileInfo(HFILE hf, USHORT usInfoLevel, const FILESTATUS* pInfo, USHORT cbInfoBuf);
USHORT DosClose(HFILE hf);
