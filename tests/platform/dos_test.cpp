#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <time.h>
#include <unistd.h>

#include <QLocale>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>

#include "platform/base/system.h"
#include "platform/dos.h"
#include "platform/machine/real_host.h"
#include "support/guards.h"
#include "support/platform_testing.h"

namespace {

class DosTest : public ::testing::Test {
 protected:
  void TearDown() override { platform_testing::Reset(); }
};

TEST_F(DosTest, SetClockIsWhatDosGetDateTimeReturns) {
  const DATETIME moment{14, 5, 9, 42, 14, 11, 1994, -60, 1};
  platform_testing::SetClock(moment);
  DATETIME dt{};
  EXPECT_EQ(DosGetDateTime(&dt), 0);
  auto fields = [](const DATETIME& d) {
    return std::tuple(d.hours, d.minutes, d.seconds, d.hundredths, d.day, d.month, d.year,
                      d.timezone, d.weekday);
  };
  EXPECT_EQ(fields(dt), fields(moment));
}

// An instant as the system clock would give it: local time in the zone of
// TZ, the zone's minutes west of UTC, the weekday from Sunday.
TEST_F(DosTest, LocalTimeOfAnInstantAcrossDaylightSavingChanges) {
  using namespace std::chrono;
  struct Case {
    const char* tz;
    const char* utc;  // the instant
    DATETIME local;   // hours minutes seconds hundredths day month year west weekday
  };
  const Case cases[] = {
      {"UTC0", "2025-01-15 10:00:00", {10, 0, 0, 50, 15, 1, 2025, 0, 3}},
      {"<+0530>-5:30", "2025-01-15 10:00:00", {15, 30, 0, 50, 15, 1, 2025, -330, 3}},
      {"<-03>3", "2025-01-01 01:59:59", {22, 59, 59, 50, 31, 12, 2024, 180, 2}},
      // Berlin springs from 02:00 to 03:00 on 30 March 2025: 01:59:59 is
      // still winter time, the next second already summer time.
      {"Europe/Berlin", "2025-03-30 00:59:59", {1, 59, 59, 50, 30, 3, 2025, -60, 0}},
      {"Europe/Berlin", "2025-03-30 01:00:00", {3, 0, 0, 50, 30, 3, 2025, -120, 0}},
      // It falls back from 03:00 to 02:00 on 26 October 2025: 02:30 comes
      // twice, first in summer time, then in winter time.
      {"Europe/Berlin", "2025-10-26 00:30:00", {2, 30, 0, 50, 26, 10, 2025, -120, 0}},
      {"Europe/Berlin", "2025-10-26 01:30:00", {2, 30, 0, 50, 26, 10, 2025, -60, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tz) + " " + c.utc);
    TimeZoneGuard zone(c.tz);
    std::tm utc{};
    ASSERT_NE(strptime(c.utc, "%Y-%m-%d %H:%M:%S", &utc), nullptr);
    const DATETIME dt = platform::LocalDateTime(timegm(&utc), 505'000'000);
    auto fields = [](const DATETIME& d) {
      return std::tuple(d.hours, d.minutes, d.seconds, d.hundredths, d.day, d.month, d.year,
                        d.timezone, d.weekday);
    };
    EXPECT_EQ(fields(dt), fields(c.local));
  }
}

// With TZ unset, local time is read in the zone of /etc/localtime. Run in
// a process of its own, with a /etc of its own in a mount namespace of its
// own (root only): the zone is Berlin; a mount over the zone file makes
// it read as Tokyo without the file system telling of a change, which a
// reading that looked at the file each time would see; then the name is
// moved to New York's file, as a change of zone does, and the next reading
// is in New York.
TEST(LocalZone, TheZoneFileIsReadAgainOnlyWhenItChanges) {
  if (geteuid() != 0) GTEST_SKIP() << "a /etc of its own needs root";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto minutesWest = [] {
    std::tm utc{};
    strptime("2025-01-15 12:00:00", "%Y-%m-%d %H:%M:%S", &utc);
    return platform::LocalDateTime(timegm(&utc), 0).timezone;
  };
  const auto check = [&](const char* what, int wanted) {
    const int got = minutesWest();
    if (got == wanted) return;
    std::fprintf(stderr, "%s: %d minutes west, not %d\n", what, got, wanted);
    std::exit(1);
  };
  const auto must = [](bool done, const char* what) {
    if (done) return;
    std::perror(what);
    std::exit(2);
  };
  EXPECT_EXIT(
      {
        must(unshare(CLONE_NEWNS) == 0, "unshare");
        must(mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0, "private mounts");
        must(mount("dayloom-etc", "/etc", "tmpfs", 0, "mode=0755") == 0, "a /etc of its own");
        must(symlink("/usr/share/zoneinfo/Europe/Berlin", "/etc/localtime") == 0, "Berlin");
        unsetenv("TZ");
        check("Berlin", -60);
        must(mount("/usr/share/zoneinfo/Asia/Tokyo", "/usr/share/zoneinfo/Europe/Berlin", nullptr,
                   MS_BIND, nullptr) == 0,
             "Tokyo over Berlin");
        check("the zone file, looked at again though nothing said it changed", -60);
        must(symlink("/usr/share/zoneinfo/America/New_York", "/etc/localtime.new") == 0 &&
                 rename("/etc/localtime.new", "/etc/localtime") == 0,
             "New York");
        check("the zone after /etc/localtime changed", 300);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

COUNTRYINFO CountryOf(const char* locale) {
  platform_testing::SetCountryLocale(locale);
  COUNTRYINFO info{};
  USHORT length = 0;
  const COUNTRYCODE current{0, 0};
  EXPECT_EQ(DosGetCtryInfo(sizeof info, &current, &info, &length), 0);
  EXPECT_EQ(length, sizeof info);
  return info;
}

TEST_F(DosTest, DateOrderSeparatorsAndClockOfNamedLocales) {
  struct Case {
    const char* locale;
    USHORT dateFmt;
    char dateSep;
    char timeSep;
    bool clock24;
  };
  const Case cases[] = {
      {"en_US", DATEFMT_MM_DD_YY, '/', ':', false},  // M/d/yy h:mm AP
      {"de_DE", DATEFMT_DD_MM_YY, '.', ':', true},   // dd.MM.yy HH:mm
      {"sv_SE", DATEFMT_YY_MM_DD, '-', ':', true},   // yyyy-MM-dd HH:mm
      {"ja_JP", DATEFMT_YY_MM_DD, '/', ':', true},   // yyyy/MM/dd H:mm
      {"en_GB", DATEFMT_DD_MM_YY, '/', ':', true},  {"en_CA", DATEFMT_YY_MM_DD, '-', ':', false},
      {"fi_FI", DATEFMT_DD_MM_YY, '.', '.', true},   // d.M.yyyy H.mm
      {"ko_KR", DATEFMT_YY_MM_DD, '.', ':', false},  // yy. M. d. AP h:mm
      {"ar_EG", DATEFMT_DD_MM_YY, '/', ':', false},  // d<RLM>/M<RLM>/yyyy
      {"bg_BG", DATEFMT_DD_MM_YY, '.', ':', true},   // d.MM.yy 'г'. H:mm 'ч'.
      {"C", DATEFMT_DD_MM_YY, ' ', ':', true},       // d MMM yyyy HH:mm:ss
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const COUNTRYINFO info = CountryOf(c.locale);
    EXPECT_EQ(info.fsDateFmt, c.dateFmt);
    EXPECT_EQ(info.szDateSeparator[0], c.dateSep);
    EXPECT_EQ(info.szDateSeparator[1], '\0');
    EXPECT_EQ(info.szTimeSeparator[0], c.timeSep);
    EXPECT_EQ(info.szTimeSeparator[1], '\0');
    EXPECT_EQ(info.fsTimeFmt & 1, c.clock24 ? 1 : 0);
    EXPECT_EQ(info.codepage, 437);
  }
}

TEST_F(DosTest, NumbersAndCurrencyAsEightBitCharacters) {
  struct Case {
    const char* locale;
    USHORT country;
    char decimal;
    char thousands;
    const char* currency;
    UCHAR currencyFmt;  // bit 0: symbol follows, bit 1: blank between
    UCHAR places;
  };
  const Case cases[] = {
      {"en_US", 1, '.', ',', "$", 0, 2},
      {"de_DE", 49, ',', '.', "EUR", 3, 2},   // the euro sign has no 8-bit form here
      {"sv_SE", 46, ',', ' ', "kr", 3, 2},    // a no-break space groups
      {"de_CH", 41, '.', '\'', "CHF", 3, 2},  // "1.00 CHF"
      {"ja_JP", 81, '.', ',', "JPY", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const COUNTRYINFO info = CountryOf(c.locale);
    EXPECT_EQ(info.country, c.country);
    EXPECT_EQ(info.szDecimal[0], c.decimal);
    EXPECT_EQ(info.szThousandsSeparator[0], c.thousands);
    EXPECT_STREQ(info.szCurrency, c.currency);
    EXPECT_EQ(info.fsCurrencyFmt, c.currencyFmt);
    EXPECT_EQ(info.cDecimalPlace, c.places);
  }
}

TEST_F(DosTest, SystemCountryIsTheLocaleOfTheEnvironment) {
  // The test's environment sets the locale; the system country follows it.
  const std::string name = QLocale::system().name().toStdString();
  const COUNTRYINFO system = platform::RealHost().Country();
  const COUNTRYINFO named = platform::CountryInfoOf(QLocale(QString::fromStdString(name)));
  EXPECT_EQ(std::memcmp(&system, &named, sizeof system), 0) << name;
}

TEST_F(DosTest, CountryBufferLengthIsHonouredAndEveryAnswerAsksTheSystem) {
  COUNTRYINFO set{};
  set.country = 49;
  set.codepage = 850;
  set.fsDateFmt = 1;
  set.szDateSeparator[0] = '.';
  platform_testing::SetCountryInfo(set);

  const int before = platform_testing::CountryRequests();
  struct Case {
    USHORT cbBuf;
    USHORT copied;
  };
  for (const Case& c : {Case{6, 6}, Case{0, 0}, Case{38, 38}, Case{100, 38}}) {
    SCOPED_TRACE(c.cbBuf);
    alignas(COUNTRYINFO) unsigned char buffer[100];
    std::memset(buffer, 0xAA, sizeof buffer);
    USHORT length = 0xFFFF;
    DosGetCtryInfo(c.cbBuf, nullptr, reinterpret_cast<COUNTRYINFO*>(buffer), &length);
    EXPECT_EQ(length, c.copied);
    EXPECT_EQ(std::memcmp(buffer, &set, c.copied), 0);
    for (std::size_t i = c.copied; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0xAA) << i;
  }
  EXPECT_EQ(DosGetCtryInfo(38, nullptr, nullptr, nullptr), 87);
  EXPECT_EQ(platform_testing::CountryRequests(), before + 4);  // the refused one asks nothing
}

}  // namespace
