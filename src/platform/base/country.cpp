// Country settings from a locale: the date order and separators, the clock,
// numbers and currency, each as the one 8-bit character the record holds.
#include <QLocale>
#include <QString>
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/system.h"
#include "platform/dos.h"
#include "platform/host/host.h"

namespace platform {
namespace {

constexpr USHORT kCodePage = 437;

// Telephone country codes, as the old platform numbers its countries.
constexpr std::array<std::pair<QLocale::Territory, USHORT>, 31> kCountryCodes{{
    {QLocale::UnitedStates, 1}, {QLocale::Canada, 2},      {QLocale::Russia, 7},
    {QLocale::Netherlands, 31}, {QLocale::Belgium, 32},    {QLocale::France, 33},
    {QLocale::Spain, 34},       {QLocale::Hungary, 36},    {QLocale::Italy, 39},
    {QLocale::Switzerland, 41}, {QLocale::Austria, 43},    {QLocale::UnitedKingdom, 44},
    {QLocale::Denmark, 45},     {QLocale::Sweden, 46},     {QLocale::Norway, 47},
    {QLocale::Poland, 48},      {QLocale::Germany, 49},    {QLocale::Mexico, 52},
    {QLocale::Brazil, 55},      {QLocale::Australia, 61},  {QLocale::NewZealand, 64},
    {QLocale::Japan, 81},       {QLocale::SouthKorea, 82}, {QLocale::China, 86},
    {QLocale::Turkey, 90},      {QLocale::India, 91},      {QLocale::Portugal, 351},
    {QLocale::Ireland, 353},    {QLocale::Finland, 358},   {QLocale::CzechRepublic, 420},
    {QLocale::Israel, 972},
}};

// One character of a locale as the record's 8-bit one: ASCII as it is, a
// few look-alikes as their ASCII twin, anything else as the fallback.
char ToRecordChar(QChar c, char fallback) {
  const char16_t u = c.unicode();
  if (u >= 0x20 && u < 0x7F) return static_cast<char>(u);
  if (c.isSpace()) return ' ';
  switch (u) {
    case 0x2018:
    case 0x2019:
    case 0x02BC:
      return '\'';
    case 0x066B:  // Arabic decimal separator
    case 0x3002:
    case 0xFF0E:
      return '.';
    case 0x066C:  // Arabic thousands separator
    case 0x060C:
    case 0xFF0C:
      return ',';
    case 0xFF0F:
      return '/';
    case 0xFF1A:
      return ':';
    default:
      return fallback;
  }
}

// A run of one format letter, or the literal text between such runs.
struct FormatPart {
  char16_t letter = 0;  // 0: literal
  qsizetype count = 0;
  QString text;
};

// Splits a Qt date or time format into runs of the given field letters and
// the literal text between them ('quoted' text is always literal).
std::vector<FormatPart> SplitFormat(const QString& format, std::u16string_view letters) {
  std::vector<FormatPart> parts;
  auto literal = [&]() -> QString& {
    if (parts.empty() || parts.back().letter != 0) parts.push_back({});
    return parts.back().text;
  };
  for (qsizetype i = 0; i < format.size(); ++i) {
    const char16_t c = format[i].unicode();
    if (c == u'\'') {
      const qsizetype close = format.indexOf(u'\'', i + 1);
      const qsizetype end = close < 0 ? format.size() : close;
      literal() += end == i + 1 ? QStringLiteral("'") : format.mid(i + 1, end - i - 1);
      i = end;
    } else if (letters.find(c) != std::u16string_view::npos) {
      if (!parts.empty() && parts.back().letter == c)
        ++parts.back().count;
      else
        parts.push_back({c, 1, {}});
    } else {
      literal() += format[i];
    }
  }
  return parts;
}

// The separator is the first visible character between the first two fields.
void SetSeparator(const std::vector<FormatPart>& parts, std::u16string_view fields, char fallback,
                  CHAR (&separator)[2]) {
  separator[0] = fallback;
  separator[1] = '\0';
  auto first = std::find_if(parts.begin(), parts.end(), [&](const FormatPart& p) {
    return p.letter != 0 && fields.find(p.letter) != std::u16string_view::npos;
  });
  if (first == parts.end() || first + 1 == parts.end() || (first + 1)->letter != 0) return;
  bool sawSpace = false;
  for (QChar c : (first + 1)->text) {
    if (c.category() == QChar::Other_Format) continue;  // direction marks
    if (c.isSpace()) {
      sawSpace = true;
      continue;
    }
    separator[0] = ToRecordChar(c, fallback);
    return;
  }
  if (sawSpace) separator[0] = ' ';
}

void SetDateFields(const QLocale& locale, COUNTRYINFO& info) {
  const auto parts = SplitFormat(locale.dateFormat(QLocale::ShortFormat), u"dMy");
  auto position = [&](char16_t letter) {
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (parts[i].letter == letter && !(letter == u'd' && parts[i].count > 2)) return i;
    return parts.size();
  };
  const std::size_t day = position(u'd'), month = position(u'M'), year = position(u'y');
  if (year < day && year < month)
    info.fsDateFmt = DATEFMT_YY_MM_DD;
  else if (day < month)
    info.fsDateFmt = DATEFMT_DD_MM_YY;
  else
    info.fsDateFmt = DATEFMT_MM_DD_YY;
  SetSeparator(parts, u"dMy", '/', info.szDateSeparator);
}

void SetTimeFields(const QLocale& locale, COUNTRYINFO& info) {
  const auto parts = SplitFormat(locale.timeFormat(QLocale::ShortFormat), u"hHmsaApP");
  const bool twelveHour = std::any_of(parts.begin(), parts.end(), [](const FormatPart& p) {
    return p.letter == u'a' || p.letter == u'A';
  });
  info.fsTimeFmt = twelveHour ? 0 : 1;
  SetSeparator(parts, u"hHms", ':', info.szTimeSeparator);
}

// Copies the currency symbol when it fits as ASCII, else its ISO code.
void SetCurrency(const QLocale& locale, COUNTRYINFO& info) {
  const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
  auto fits = [](const QString& s) {
    return !s.isEmpty() && s.size() < 5 &&
           std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x7F; });
  };
  QString stored = symbol;
  if (!fits(stored)) stored = locale.currencySymbol(QLocale::CurrencyIsoCode);
  if (!fits(stored)) return;
  std::memcpy(info.szCurrency, stored.toLatin1().constData(), static_cast<size_t>(stored.size()));

  // Where the symbol stands and how many decimals an amount shows.
  const QString amount = locale.toCurrencyString(1.0);
  const qsizetype at = amount.indexOf(symbol);
  if (at < 0 || symbol.isEmpty()) return;
  const bool after = at > 0;
  const qsizetype gap = after ? at - 1 : at + symbol.size();
  info.fsCurrencyFmt =
      static_cast<UCHAR>((after ? 1 : 0) | (gap < amount.size() && amount[gap].isSpace() ? 2 : 0));
  const qsizetype point = amount.indexOf(locale.decimalPoint());
  UCHAR places = 0;
  for (qsizetype i = point + 1; point >= 0 && i < amount.size() && amount[i].isDigit(); ++i)
    ++places;
  info.cDecimalPlace = places;
}

}  // namespace

COUNTRYINFO CountryInfoOf(const QLocale& locale) {
  COUNTRYINFO info{};
  for (const auto& [territory, code] : kCountryCodes)
    if (territory == locale.territory()) info.country = code;
  info.codepage = kCodePage;
  SetDateFields(locale, info);
  SetTimeFields(locale, info);
  auto firstOf = [](const QString& s) { return s.isEmpty() ? QChar() : s.front(); };
  info.szDecimal[0] = ToRecordChar(firstOf(locale.decimalPoint()), '.');
  info.szThousandsSeparator[0] = ToRecordChar(firstOf(locale.groupSeparator()), ',');
  info.szDataSeparator[0] = info.szDecimal[0] == ',' ? ';' : ',';
  SetCurrency(locale, info);
  return info;
}

}  // namespace platform

USHORT DosGetCtryInfo(USHORT cbBuf, const COUNTRYCODE*, COUNTRYINFO* pctryi, USHORT* pcbCtryInfo) {
  // Only the current country is known, whatever the code asks for.
  if (pctryi == nullptr) return ERROR_INVALID_PARAMETER;
  const COUNTRYINFO info = platform::host().Country();
  const USHORT copied = std::min<USHORT>(cbBuf, sizeof info);
  std::memcpy(pctryi, &info, copied);
  if (pcbCtryInfo != nullptr) *pcbCtryInfo = copied;
  return NO_ERROR;
}
