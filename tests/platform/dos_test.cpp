#include <gtest/gtest.h>
#include <time.h>

#include <QLocale>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>

#include "platform/dos.h"
#include "platform/testing.h"

namespace {

// Sets TZ for one test and puts the old value back.
class TimeZoneGuard {
 public:
  explicit TimeZoneGuard(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old, had_ = true;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZoneGuard() {
    if (had_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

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

  platform_testing::UseRealClock();
  EXPECT_EQ(DosGetDateTime(&dt), 0);
  EXPECT_GE(dt.year, 2024);
}

// The fields read back as a moment in UTC, by the record's own time zone.
std::chrono::sys_seconds MomentOf(const DATETIME& dt) {
  using namespace std::chrono;
  const local_days day{year{dt.year} / month{dt.month} / dt.day};
  const auto local = day + hours{dt.hours} + minutes{dt.minutes} + seconds{dt.seconds};
  return sys_seconds{local.time_since_epoch()} + minutes{dt.timezone};
}

TEST_F(DosTest, RealClockIsLocalTimeWithTheZoneWestOfUtc) {
  using namespace std::chrono;
  struct Case {
    const char* tz;
    int westMinutes[2];  // either side of a daylight-saving change
  };
  const Case cases[] = {
      {"UTC0", {0, 0}},
      {"<+0530>-5:30", {-330, -330}},
      {"<-03>3", {180, 180}},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {-60, -120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    TimeZoneGuard zone(c.tz);
    const auto before = floor<seconds>(system_clock::now());
    DATETIME dt{};
    ASSERT_EQ(DosGetDateTime(&dt), 0);
    const auto after = system_clock::now();

    EXPECT_TRUE(dt.timezone == c.westMinutes[0] || dt.timezone == c.westMinutes[1]) << dt.timezone;
    const auto moment = MomentOf(dt);
    EXPECT_LE(before, moment);
    EXPECT_LE(moment, after);
    EXPECT_LT(dt.hundredths, 100);
    EXPECT_LT(dt.seconds, 60);
    const local_days day{year{dt.year} / month{dt.month} / dt.day};
    EXPECT_EQ(dt.weekday, weekday{day}.c_encoding());  // 0 = Sunday
  }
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

TEST_F(DosTest, SystemCountryIsTheSystemLocale) {
  COUNTRYINFO system{};
  USHORT length = 0;
  platform_testing::UseSystemCountry();
  DosGetCtryInfo(sizeof system, nullptr, &system, &length);
  const std::string name = QLocale::system().name().toStdString();
  const COUNTRYINFO named = CountryOf(name.c_str());
  EXPECT_EQ(std::memcmp(&system, &named, sizeof system), 0) << name;
}

TEST_F(DosTest, CountryBufferLengthIsHonouredAndEveryRequestCounted) {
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
  EXPECT_EQ(platform_testing::CountryRequests(), before + 5);
}

}  // namespace
