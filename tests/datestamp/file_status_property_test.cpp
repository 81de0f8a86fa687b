// Random stamps over the whole range, written through WriteFileStatus and
// read back through ReadFileStatus, in two zones with daylight saving.
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>

#include "datestamp/file_status_access.h"
#include "status_file_fixture.h"
#include "support/guards.h"

namespace {

// Draws a thousand local times per zone and lets the C library judge which of them exist. One that
// exists must be accepted, land on the file as the earlier of its possible instants and decode to
// the same packed date and time; one that does not must be refused with the file unchanged. Both
// sides convert through the process's time zone, so the zone guard comes before any conversion.
// One file serves the whole run, each pass starting from the stamp the last one left.
struct LocalTime {
  int year, month, day, hours, minutes, seconds;
};

std::string Describe(const LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hours,
                t.minutes, t.seconds);
  return text;
}

bool Matches(time_t instant, const LocalTime& t) {
  tm local{};
  localtime_r(&instant, &local);
  return local.tm_year + 1900 == t.year && local.tm_mon + 1 == t.month && local.tm_mday == t.day &&
         local.tm_hour == t.hours && local.tm_min == t.minutes && local.tm_sec == t.seconds;
}

// The instant the C library finds for a local time, if that time exists.
std::optional<time_t> InstantOf(const LocalTime& t) {
  tm fields{};
  fields.tm_year = t.year - 1900;
  fields.tm_mon = t.month - 1;
  fields.tm_mday = t.day;
  fields.tm_hour = t.hours;
  fields.tm_min = t.minutes;
  fields.tm_sec = t.seconds;
  // Minus one lets mktime decide whether daylight saving applies. A fixed 0 would move summer
  // times by an hour, and Matches would then take them for gaps.
  fields.tm_isdst = -1;
  const time_t instant = mktime(&fields);
  if (!Matches(instant, t)) return std::nullopt;  // inside a gap: mktime moved it
  return instant;
}

LocalTime RandomStamp(std::mt19937& random) {
  namespace chr = std::chrono;
  auto in = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  LocalTime t{};
  t.year = in(1980, 2107);
  t.month = in(1, 12);
  // The upper bound for the day depends on both year and month: 29 for February 1992, 28 for
  // February 1990.
  const chr::year_month_day_last last{chr::year{t.year} /
                                      chr::month{static_cast<unsigned>(t.month)} / chr::last};
  t.day = in(1, static_cast<int>(static_cast<unsigned>(last.day())));
  t.hours = in(0, 23);
  t.minutes = in(0, 59);
  // The packed time counts seconds in twos, so only even ones can read back equal: a draw of 29
  // gives 58, packed again as 29.
  t.seconds = 2 * in(0, 29);
  return t;
}

class StatusPropertyTest : public StatusFileTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(StatusPropertyTest, AWrittenStampReadsBackAsChosenAndNothingElseMoves) {
  TimeZoneGuard zone(GetParam());
  std::mt19937 random(19901221);
  const FileSnapshot initial = SnapshotOf(path_);
  int written = 0;
  for (int i = 0; i < 1000; ++i) {
    const LocalTime t = RandomStamp(random);
    SCOPED_TRACE(Describe(t));
    const std::optional<time_t> instant = InstantOf(t);
    ASSERT_EQ(ReadFileStatus(path_.c_str(), kOwner), 1);
    const FDATE date = MakeFDate(t.day, t.month, t.year - 1980);
    const FTIME time = MakeFTime(t.seconds / 2, t.minutes, t.hours);
    AppState.workingStatus.fdateLastWrite = date;
    AppState.workingStatus.ftimeLastWrite = time;
    const FileSnapshot before = SnapshotOf(path_);
    if (!instant) {  // a time that a daylight-saving gap skips
      EXPECT_EQ(WriteFileStatus(path_.c_str(), kOwner), 0);
      EXPECT_EQ(SnapshotOf(path_), before);
      // The refusal's box is dropped here, so the check after the loop sees only boxes from passes
      // that should show none.
      platform_testing::MessageBoxes().clear();
      continue;
    }
    ASSERT_EQ(WriteFileStatus(path_.c_str(), kOwner), 1);
    ++written;
    const FileSnapshot after = SnapshotOf(path_);
    const auto [seconds, nanoseconds] = after.write;
    EXPECT_TRUE(Matches(static_cast<time_t>(seconds), t));
    // In Berlin 02:30 on 26 October 2025 is both 00:30 and 01:30 UTC. Had the later one been
    // written, the instant an hour before would match too.
    EXPECT_FALSE(Matches(static_cast<time_t>(seconds - 3600), t)) << "not the first of two";
    EXPECT_EQ(nanoseconds, 0u);
    EXPECT_EQ(
        std::tie(after.access, after.birth, after.size, after.mode, after.contents),
        std::tie(initial.access, initial.birth, initial.size, initial.mode, initial.contents));

    ASSERT_EQ(ReadFileStatus(path_.c_str(), kOwner), 1);
    EXPECT_EQ(AppState.statusAsRead.fdateLastWrite.value, date.value);
    EXPECT_EQ(AppState.statusAsRead.ftimeLastWrite.value, time.value);
  }
  EXPECT_TRUE(BoxesShown().empty());
  // Gaps are rare, so nearly every draw must be written; without this floor, a run that skipped
  // them all would pass.
  EXPECT_GT(written, 990);
}

INSTANTIATE_TEST_SUITE_P(Zones, StatusPropertyTest,
                         ::testing::Values("Europe/Berlin", "America/New_York"),
                         [](const auto& zone) {
                           // Test names may not hold a slash, so Europe/Berlin becomes
                           // Europe_Berlin.
                           std::string name = zone.param;
                           for (char& c : name)
                             if (c == '/') c = '_';
                           return name;
                         });

}  // namespace
