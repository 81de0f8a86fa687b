// The status of a file read and written back through real files: stamps in
// local time, what may change and what must not.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "files_support.h"
#include "platform/dos.h"
#include "support/guards.h"

namespace {

// A local date and time as the fields a person reads.
struct Local {
  // The year is written in full and the month counts from 1. Packing halves the seconds, so only
  // even ones come back unchanged.
  int year, month, day, hours, minutes, seconds;
};

// The packed year counts from 1980 and has seven bits, so 1980 becomes 0, 2025 becomes 45 and
// 2107, the last that fits, becomes 127.
FDATE DateOf(const Local& t) {
  return MakeFDate(static_cast<unsigned>(t.day), static_cast<unsigned>(t.month),
                   static_cast<unsigned>(t.year - 1980));
}
// The division drops an odd second: 37 is stored as 18 and reads back as 36.
FTIME TimeOf(const Local& t) {
  return MakeFTime(static_cast<unsigned>(t.seconds / 2), static_cast<unsigned>(t.minutes),
                   static_cast<unsigned>(t.hours));
}

// Turns the timestamp into a tuple, because the kernel's struct has no comparison of its own.
std::tuple<std::int64_t, std::uint32_t> Instant(const statx_timestamp& t) {
  return {t.tv_sec, t.tv_nsec};
}

// Everything of a file that writing its status might touch.
struct FileState {
  struct statx raw {};
  // The change time is part of the key, so even writing back identical stamps would show up as a
  // difference. Where no birth time was reported, a constant zero stands in for it on both sides
  // of a comparison.
  auto Key() const {
    return std::tuple(Instant(raw.stx_atime), Instant(raw.stx_mtime), Instant(raw.stx_ctime),
                      HasBirth() ? Instant(raw.stx_btime) : Instant({}), raw.stx_size,
                      raw.stx_mode);
  }
  // The kernel sets a bit in stx_mask for each field it really filled in. Without this bit
  // stx_btime holds nothing to compare.
  bool HasBirth() const { return (raw.stx_mask & STATX_BTIME) != 0; }
};

// With no flags given, statx follows symbolic links, so this is the state of the target. A failure
// is recorded with EXPECT_EQ because ASSERT_EQ cannot be used in a function that returns a value.
FileState StateOf(const std::string& path) {
  FileState state;
  EXPECT_EQ(statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &state.raw), 0);
  return state;
}

// Sets the stamps past the code under test, down to the nanosecond. The call also moves the file's
// change time, so tests take their "before" state only after it.
void SetTimes(const std::string& path, timespec access, timespec write) {
  const timespec times[2] = {access, write};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

constexpr ULONG kRead = OPEN_ACCESS_READONLY | OPEN_SHARE_DENYREADWRITE;
constexpr ULONG kUpdate = OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE;

// Opens only what exists: a missing file is reported as a failure and not created. The check of
// action confirms that an existing file was opened.
HFILE OpenFile(const std::string& path, ULONG mode) {
  HFILE hf = 0;
  USHORT action = 0;
  EXPECT_EQ(
      DosOpen2(path.c_str(), &hf, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, mode, nullptr, 0),
      NO_ERROR)
      << path;
  EXPECT_EQ(action, FILE_EXISTED);
  return hf;
}

// Opens the file afresh and closes it again, so each status comes from the file and not from a
// handle that an earlier write used.
FILESTATUS ReadStatus(const std::string& path) {
  const HFILE hf = OpenFile(path, kRead);
  FILESTATUS status{};
  EXPECT_EQ(DosQFileInfo(hf, FIL_STANDARD, &status, sizeof status), NO_ERROR);
  EXPECT_EQ(DosClose(hf), NO_ERROR);
  return status;
}

// Returns the result of the write instead of checking it, since some tests expect a refusal. The
// handle is closed first, so a caller that looks at the file next sees what remains after the
// close.
USHORT WriteStatus(const std::string& path, const FILESTATUS& status) {
  const HFILE hf = OpenFile(path, kUpdate);
  const USHORT rc = DosSetFileInfo(hf, FIL_STANDARD, &status, sizeof status);
  EXPECT_EQ(DosClose(hf), NO_ERROR);
  return rc;
}

class StatusTest : public OneFileTest {};

// Written as a local time, read back as the same; the instant written is
// the local time's own, the first of two in an autumn overlap.
TEST_F(StatusTest, LastWriteStampsRoundTripAcrossTheRange) {
  struct Case {
    const char* zone;
    Local local;
    const char* utc;
  };
  // In Berlin 02:30:00 on 26 October 2025 happens twice. Taken in summer time, two hours ahead, it
  // is 00:30:00 UTC; 03:00:00 is already winter time, one hour ahead, and so 02:00:00 UTC. The
  // 2038 row is the first second that a signed 32-bit count cannot hold, and 2107 is the last year
  // of the packed date. All seconds here are even, or the stamp read back would differ from the
  // one written.
  const Case cases[] = {
      {"UTC0", {1980, 1, 1, 0, 0, 0}, "1980-01-01 00:00:00"},
      {"UTC0", {1980, 2, 29, 12, 34, 56}, "1980-02-29 12:34:56"},
      {"UTC0", {1999, 12, 31, 23, 59, 58}, "1999-12-31 23:59:58"},
      {"UTC0", {2000, 2, 29, 0, 0, 0}, "2000-02-29 00:00:00"},
      {"UTC0", {2038, 1, 19, 3, 14, 8}, "2038-01-19 03:14:08"},
      {"UTC0", {2100, 2, 28, 23, 59, 58}, "2100-02-28 23:59:58"},
      {"UTC0", {2107, 12, 31, 23, 59, 58}, "2107-12-31 23:59:58"},
      {"Europe/Berlin", {1990, 12, 21, 14, 5, 36}, "1990-12-21 13:05:36"},
      {"Europe/Berlin", {2025, 7, 1, 12, 0, 0}, "2025-07-01 10:00:00"},
      {"Europe/Berlin", {2025, 3, 30, 1, 59, 58}, "2025-03-30 00:59:58"},  // before the gap
      {"Europe/Berlin", {2025, 3, 30, 3, 0, 0}, "2025-03-30 01:00:00"},    // after it
      {"Europe/Berlin", {2025, 10, 26, 2, 0, 0}, "2025-10-26 00:00:00"},   // the overlap
      {"Europe/Berlin", {2025, 10, 26, 2, 30, 0}, "2025-10-26 00:30:00"},
      {"Europe/Berlin", {2025, 10, 26, 2, 59, 58}, "2025-10-26 00:59:58"},
      {"Europe/Berlin", {2025, 10, 26, 3, 0, 0}, "2025-10-26 02:00:00"},
      {"America/New_York", {1980, 1, 1, 0, 0, 0}, "1980-01-01 05:00:00"},
      {"America/New_York", {2025, 3, 9, 3, 0, 0}, "2025-03-09 07:00:00"},
      {"America/New_York", {2025, 11, 2, 1, 30, 0}, "2025-11-02 05:30:00"},
      {"America/New_York", {2025, 11, 2, 2, 0, 0}, "2025-11-02 07:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.utc);
    TimeZoneGuard zone(c.zone);
    FILESTATUS status = ReadStatus(file_);
    status.fdateLastWrite = DateOf(c.local);
    status.ftimeLastWrite = TimeOf(c.local);
    ASSERT_EQ(WriteStatus(file_, status), NO_ERROR);
    // The nanoseconds must be zero too: a stamp written from the record names a whole second and
    // keeps no fraction of the old time.
    EXPECT_EQ(Instant(StateOf(file_).raw.stx_mtime), std::tuple(UtcSeconds(c.utc), 0u));
    // The second half of the round trip: the instant just checked must convert back to the very
    // fields that were written.
    const FILESTATUS back = ReadStatus(file_);
    EXPECT_EQ(back.fdateLastWrite, DateOf(c.local));
    EXPECT_EQ(back.ftimeLastWrite, TimeOf(c.local));
  }
}

// A last-write stamp given with its offset from UTC names the instant with
// that offset; an offset that is not one of the local time's is as none.
// The same stamp at the other instant of the repeated hour is a change.
TEST_F(StatusTest, AnOffsetGivenTellsTheTwoInstantsOfARepeatedHourApart) {
  TimeZoneGuard zone("Europe/Berlin");
  const Local repeated{2025, 10, 26, 2, 30, 36};
  struct Case {
    SHORT minutesWest;
    const char* utc;
  };
  // The offset is in minutes west of UTC, so UTC is the local time plus the offset: 02:30:36 with
  // -60 gives 01:30:36. The rows run in order on one file, and each starts from the instant the
  // row before left. That is how the rows with no valid offset show that an equal stamp is left
  // alone: the same row expects 01:30:36 after the second instant and 00:30:36 after the first.
  const Case cases[] = {
      {-60, "2025-10-26 01:30:36"},                 // the second, in winter time
      {-120, "2025-10-26 00:30:36"},                // the first, in summer time
      {-60, "2025-10-26 01:30:36"},                 // back to the second: a change
      {TIMEZONE_UNDEFINED, "2025-10-26 01:30:36"},  // the same stamp: left alone
      {0, "2025-10-26 01:30:36"},                   // no offset of it: as none
      {-120, "2025-10-26 00:30:36"},
      {0, "2025-10-26 00:30:36"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minutesWest << " " << c.utc);
    // The access stamp stays zero in this record, which means leave it as it is, so only the last
    // write is in play.
    FILESTATUS status{};
    status.fdateLastWrite = DateOf(repeated);
    status.ftimeLastWrite = TimeOf(repeated);
    status.timezoneLastWrite = c.minutesWest;
    ASSERT_EQ(WriteStatus(file_, status), NO_ERROR);
    EXPECT_EQ(Instant(StateOf(file_).raw.stx_mtime), std::tuple(UtcSeconds(c.utc), 0u));
  }
}

TEST_F(StatusTest, StampsReadInLocalTimeAndOutsideTheRangeAsZero) {
  struct Case {
    const char* zone;
    const char* utc;
    std::optional<Local> local;  // nothing: the stamp reads as zero
  };
  // The range is judged by the local time, not by UTC. In Berlin 23:30 UTC on the last day of 1979
  // is already 00:30 in 1980 and can be packed, while in New York 03:00 UTC on 1 January 1980 is
  // still 22:00 in 1979 and reads as zero.
  const Case cases[] = {
      {"UTC0", "1970-01-01 00:00:00", std::nullopt},
      {"UTC0", "1979-12-31 23:59:59", std::nullopt},
      {"UTC0", "1980-01-01 00:00:00", Local{1980, 1, 1, 0, 0, 0}},
      {"Europe/Berlin", "1979-12-31 23:30:00", Local{1980, 1, 1, 0, 30, 0}},
      {"America/New_York", "1980-01-01 03:00:00", std::nullopt},
      {"UTC0", "1990-12-21 14:05:37", Local{1990, 12, 21, 14, 5, 36}},  // seconds to even
      {"UTC0", "2107-12-31 23:59:59", Local{2107, 12, 31, 23, 59, 58}},
      {"UTC0", "2108-01-01 00:00:00", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.utc);
    TimeZoneGuard zone(c.zone);
    SetTimes(file_, {UtcSeconds(c.utc), 0}, {UtcSeconds(c.utc), 0});
    // A file system with a narrower range could store another time than the one asked for.
    // Stopping here keeps that from looking like a wrong conversion.
    ASSERT_EQ(StateOf(file_).raw.stx_mtime.tv_sec, UtcSeconds(c.utc));  // the file system keeps it
    const FILESTATUS status = ReadStatus(file_);
    // Both halves are zero when there is no stamp. Midnight on 1 January 1980 has a zero time as
    // well, but its date is 0x21, from day 1 and month 1, so the two cannot be confused.
    const FDATE date = c.local ? DateOf(*c.local) : FDATE{0};
    const FTIME time = c.local ? TimeOf(*c.local) : FTIME{0};
    EXPECT_EQ(std::tuple(status.fdateLastWrite, status.ftimeLastWrite), std::tuple(date, time));
    EXPECT_EQ(std::tuple(status.fdateLastAccess, status.ftimeLastAccess), std::tuple(date, time));
  }
}

// An access time older than the last write moves on any read of the
// contents (relatime), so this shows that nothing reads them.
TEST_F(StatusTest, ReadingTheStatusLeavesEveryStampAlone) {
  SetTimes(file_, {UtcSeconds("2020-01-01 10:00:00"), 123456789},
           {UtcSeconds("2021-06-01 10:00:00"), 987654321});
  // Taken after the stamps are set, because setting them moves the change time, which the
  // comparison at the end includes.
  const FileState before = StateOf(file_);
  ReadStatus(file_);
  // The same again through a handle open for writing, since opening for update must not move a
  // stamp either.
  const HFILE hf = OpenFile(file_, kUpdate);
  FILESTATUS status{};
  EXPECT_EQ(DosQFileInfo(hf, FIL_STANDARD, &status, sizeof status), NO_ERROR);
  EXPECT_EQ(DosClose(hf), NO_ERROR);
  EXPECT_EQ(StateOf(file_).Key(), before.Key());
}

TEST_F(StatusTest, WritingChangesOnlyTheStampsThatDiffer) {
  TimeZoneGuard zone("Europe/Berlin");
  struct Case {
    const char* what;
    std::function<void(FILESTATUS&)> edit;
    bool accessMoves;
    bool writeMoves;
  };
  // Each edit is made to a record just read from the file. "as read" is the delicate row: the
  // packed stamp has lost the 987654321 nanoseconds, so the comparison must be made at the stamp's
  // precision, or writing back an unchanged record would cut the fraction off. A stamp of zero
  // means no change, and the creation stamp, sizes and attributes of the record have no effect.
  const Case cases[] = {
      {"as read", [](FILESTATUS&) {}, false, false},
      {"stamps zero",
       [](FILESTATUS& s) {
         s.fdateLastAccess = FDATE{0};
         s.ftimeLastAccess = FTIME{0};
         s.fdateLastWrite = FDATE{0};
         s.ftimeLastWrite = FTIME{0};
       },
       false, false},
      {"creation, sizes and attributes",
       [](FILESTATUS& s) {
         s.fdateCreation = MakeFDate(1, 1, 0);
         s.ftimeCreation = MakeFTime(0, 0, 0);
         s.cbFile = 5;
         s.cbFileAlloc = 0;
         s.attrFile = FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVED;
       },
       false, false},
      {"last write",
       [](FILESTATUS& s) {
         s.fdateLastWrite = MakeFDate(21, 12, 10);
         s.ftimeLastWrite = MakeFTime(0, 5, 14);
       },
       false, true},
      {"last access",
       [](FILESTATUS& s) {
         s.fdateLastAccess = MakeFDate(3, 1, 11);
         s.ftimeLastAccess = MakeFTime(18, 30, 9);
       },
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set again for each row, so that no row starts from what the one before wrote. The fractions
    // make even a rewrite of the same second visible.
    SetTimes(file_, {UtcSeconds("2020-01-01 10:00:00"), 123456789},
             {UtcSeconds("2021-06-01 10:00:00"), 987654321});
    const FileState before = StateOf(file_);
    FILESTATUS status = ReadStatus(file_);
    c.edit(status);
    ASSERT_EQ(WriteStatus(file_, status), NO_ERROR);
    const FileState after = StateOf(file_);
    EXPECT_EQ(Instant(after.raw.stx_atime) != Instant(before.raw.stx_atime), c.accessMoves);
    EXPECT_EQ(Instant(after.raw.stx_mtime) != Instant(before.raw.stx_mtime), c.writeMoves);
    // Nothing written at all leaves even the change time.
    EXPECT_EQ(Instant(after.raw.stx_ctime) != Instant(before.raw.stx_ctime),
              c.accessMoves || c.writeMoves);
    // An edited cbFile of 5 must not resize the file, nor FILE_READONLY take away its write
    // permission.
    EXPECT_EQ(std::tuple(after.raw.stx_size, after.raw.stx_mode),
              std::tuple(before.raw.stx_size, before.raw.stx_mode));
    if (before.HasBirth()) {
      EXPECT_EQ(Instant(after.raw.stx_btime), Instant(before.raw.stx_btime));
    }
    const FILESTATUS back = ReadStatus(file_);
    if (c.writeMoves) {
      EXPECT_EQ(after.raw.stx_mtime.tv_nsec, 0u);
      EXPECT_EQ(back.fdateLastWrite, status.fdateLastWrite);
    }
    if (c.accessMoves) {
      EXPECT_EQ(back.ftimeLastAccess, status.ftimeLastAccess);
    }
  }
}

// A refused stamp leaves the file as it was, even when the other stamp of
// the same record is a valid change.
TEST_F(StatusTest, StampsThatNameNoLocalTimeAreRefused) {
  struct Case {
    const char* what;
    const char* zone;
    FDATE date;
    FTIME time;
    bool inAccess;  // else in the last write
  };
  // Each bad value fits its bit field, so it reaches the call as written: twosecs 30 would be
  // second 60, month 13 fits in four bits. The years count from 1980: 43 is 2023, 120 is 2100, a
  // century that is no leap year, and 45 is 2025. The gap rows name times the clocks skip in
  // spring, from 02:00:00 to 02:59:58. A zero date counts as no stamp only if the time is zero as
  // well.
  const Case cases[] = {
      {"day 0", "UTC0", MakeFDate(0, 1, 10), MakeFTime(0, 0, 12), false},
      {"month 0", "UTC0", MakeFDate(1, 0, 10), MakeFTime(0, 0, 12), false},
      {"month 13", "UTC0", MakeFDate(1, 13, 10), MakeFTime(0, 0, 12), false},
      {"29 February 2023", "UTC0", MakeFDate(29, 2, 43), MakeFTime(0, 0, 12), false},
      {"29 February 2100", "UTC0", MakeFDate(29, 2, 120), MakeFTime(0, 0, 12), false},
      {"31 April", "UTC0", MakeFDate(31, 4, 44), MakeFTime(0, 0, 12), false},
      {"hour 24", "UTC0", MakeFDate(1, 1, 10), MakeFTime(0, 0, 24), false},
      {"minute 60", "UTC0", MakeFDate(1, 1, 10), MakeFTime(0, 60, 12), false},
      {"twosecs 30", "UTC0", MakeFDate(1, 1, 10), MakeFTime(30, 0, 12), false},
      {"no date, a time", "UTC0", FDATE{0}, MakeFTime(0, 0, 12), false},
      {"in the access stamp", "UTC0", MakeFDate(1, 13, 10), MakeFTime(0, 0, 12), true},
      {"Berlin gap start", "Europe/Berlin", MakeFDate(30, 3, 45), MakeFTime(0, 0, 2), false},
      {"Berlin gap", "Europe/Berlin", MakeFDate(30, 3, 45), MakeFTime(0, 30, 2), false},
      {"Berlin gap end", "Europe/Berlin", MakeFDate(30, 3, 45), MakeFTime(29, 59, 2), false},
      {"New York gap", "America/New_York", MakeFDate(9, 3, 45), MakeFTime(0, 30, 2), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TimeZoneGuard zone(c.zone);
    SetTimes(file_, {UtcSeconds("2020-01-01 10:00:00"), 123456789},
             {UtcSeconds("2021-06-01 10:00:00"), 987654321});
    const FileState before = StateOf(file_);
    FILESTATUS status = ReadStatus(file_);
    // The other stamp gets a valid time that differs from the file's. If one stamp were written
    // before both had been checked, the comparison below would see it move.
    const FDATE validDate = MakeFDate(21, 12, 10);
    const FTIME validTime = MakeFTime(0, 5, 14);
    status.fdateLastAccess = c.inAccess ? c.date : validDate;
    status.ftimeLastAccess = c.inAccess ? c.time : validTime;
    status.fdateLastWrite = c.inAccess ? validDate : c.date;
    status.ftimeLastWrite = c.inAccess ? validTime : c.time;
    EXPECT_EQ(WriteStatus(file_, status), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(StateOf(file_).Key(), before.Key());
  }
}

TEST_F(StatusTest, SizesAndAttributesAreTheFilesOwn) {
  TimeZoneGuard zone("UTC0");
  // 5 GiB does not fit in 32 bits: a size cut to that width would come out as 1 GiB.
  constexpr ULONGLONG kFiveGiB = 5ull << 30;
  MakeFile("sparse");
  // Growing a file by truncate leaves a hole, so its size and the space allocated to it lie far
  // apart and cannot be mistaken for each other.
  ASSERT_EQ(truncate(Path("sparse").c_str(), static_cast<off_t>(kFiveGiB)), 0);
  MakeFile("thousand", 0644, std::string(1000, 'x'));
  for (const char* name : {"sparse", "thousand"}) {
    SCOPED_TRACE(name);
    const FILESTATUS status = ReadStatus(Path(name));
    const FileState state = StateOf(Path(name));
    EXPECT_EQ(status.cbFile, state.raw.stx_size);
    // stx_blocks counts units of 512 bytes, whatever the block size of the file system is.
    EXPECT_EQ(status.cbFileAlloc, state.raw.stx_blocks * 512);
  }
  EXPECT_EQ(ReadStatus(Path("sparse")).cbFile, kFiveGiB);
  EXPECT_EQ(ReadStatus(Path("thousand")).cbFile, 1000u);

  MakeFile("ro", 0444);
  MakeFile("groupwrite", 0464);
  MakeFile("x", 0555);
  MakeFile(".dot");
  MakeFile(".ro", 0400);
  MakeLink("tolocked", "ro");
  MakeLink(".toplain", "f");
  struct Case {
    const char* name;
    USHORT attr;
  };
  // Read-only means that neither owner, group nor others may write, so 0464 is a normal file by
  // its group's bit alone. Through a link the two attributes have different sources: read-only
  // comes from the target's mode, hidden from the leading dot of the link's own name.
  const Case cases[] = {
      {"f", FILE_NORMAL},
      {"ro", FILE_READONLY},
      {"groupwrite", FILE_NORMAL},  // any write bit will do
      {"x", FILE_READONLY},
      {".dot", FILE_HIDDEN},
      {".ro", FILE_HIDDEN | FILE_READONLY},
      {"tolocked", FILE_READONLY},  // what the link points to
      {".toplain", FILE_HIDDEN},    // by the name it was opened by
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadStatus(Path(c.name)).attrFile, c.attr);
  }
}

TEST_F(StatusTest, CreationIsTheBirthTimeWhereTheFileSystemKeepsOne) {
  TimeZoneGuard zone("UTC0");
  const FileState state = StateOf(file_);
  const FILESTATUS status = ReadStatus(file_);
  // Without a birth time the creation stamp must be zero, and not some other time of the file put
  // in its place.
  if (!state.HasBirth()) {
    EXPECT_EQ(std::tuple(status.fdateCreation, status.ftimeCreation),
              std::tuple(FDATE{0}, FTIME{0}));
    return;
  }
  const time_t birth = static_cast<time_t>(state.raw.stx_btime.tv_sec);
  tm utc{};
  gmtime_r(&birth, &utc);
  // The expected fields are worked out here apart from the code under test. gmtime_r serves as
  // local time because the zone is UTC. It counts years from 1900 and months from 0, so a July in
  // 2025 arrives as 125 and 6.
  const Local local{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                    utc.tm_hour,        utc.tm_min,     utc.tm_sec};
  EXPECT_EQ(std::tuple(status.fdateCreation, status.ftimeCreation),
            std::tuple(DateOf(local), TimeOf(local)));
}

}  // namespace
