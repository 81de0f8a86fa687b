// Base services: date and time, country settings.
#pragma once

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
