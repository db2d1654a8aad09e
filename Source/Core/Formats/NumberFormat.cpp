/*
 * Reads cell text as a number, date, time or elapsed time. ConvertToNumber detects percent,
 * currency and exponent decorations through TNumberFormat, strips a percent sign and reads the
 * rest in the chosen culture. ConvertDateToNumber tries the date parser and falls back to
 * CheckElapsedTime for text with a time separator. It accepts only results that have a serial in
 * both date systems. CalcWithoutDecimals and CalcWithDecimals read the hour, minute and second
 * fields of elapsed times.
 */
#include "Source/Core/Formats/NumberFormat.h"

#include "Source/Core/Convert.h"
#include "Source/Core/Formats/DateTimeParser.h"
#include "Source/Core/VereVadFormatSettings.h"
#include "Source/Core/VvDateTime.h"
#include "platform/Text.h"

namespace vv {

namespace {

const platform::TFormatSettings& Culture(bool useCurrentCulture) {
  return useCurrentCulture ? TVereVadFormatSettings::Current().Settings()
                           : TVereVadFormatSettings::Invariant().Settings();
}

bool OnlyChars(std::u16string_view s, char16_t a, char16_t b) {
  // An empty string passes.
  for (char16_t c : s)
    if (c != a && c != b) return false;
  return true;
}

// Control characters and blanks off both ends.
std::u16string_view TrimBlanks(std::u16string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return s.substr(b, e - b);
}

bool HasSerialInBothSystems(platform::TDateTime dateTime) {
  double serial;
  // The first argument selects the date system, so the date must convert in both.
  return TVvDateTime::TryToOADate(false, dateTime, serial) && TVvDateTime::TryToOADate(true, dateTime, serial);
}

}  // namespace

TNumberFormat TNumberFormat::Create(std::u16string_view text, const platform::TFormatSettings& settings,
                                    std::u16string_view& numberText) {
  TNumberFormat nf;
  // The scan starts at index 1, so a leading "E" does not count as an exponent.
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == u'e' || text[i] == u'E') {
      nf.HasExp = true;
      break;
    }
  }
  numberText = nf.CheckPercent(text);
  // A text with a percent sign is never checked for currency.
  if (!nf.HasPercent) nf.CheckCurrency(numberText, settings);
  return nf;
}

std::u16string_view TNumberFormat::CheckPercent(std::u16string_view text) {
  const std::u16string_view t = TrimBlanks(text);
  HasPercent = !t.empty() && (t.front() == u'%' || t.back() == u'%');
  if (!HasPercent) return text;
  // The sign comes off the trimmed text, so " 12% " gives "12"; without a percent sign the
  // untrimmed text is returned.
  return t.front() == u'%' ? t.substr(1) : t.substr(0, t.size() - 1);
}

void TNumberFormat::CheckCurrency(std::u16string_view text, const platform::TFormatSettings& settings) {
  HasCurrency = false;
  const std::u16string& currency = settings.CurrencyString;
  if (currency.empty()) return;
  const std::u16string_view t = TrimBlanks(text);
  std::size_t i = t.find(currency);
  if (i == std::u16string_view::npos) return;
  // A leading symbol may follow at most two "-" or "(" characters, as in "-$5" or "($5)".
  if (i < 3 && OnlyChars(t.substr(0, i), u'-', u'(')) {
    HasCurrency = true;
    return;
  }
  // Signed arithmetic keeps short texts from wrapping below zero. A trailing symbol must sit near
  // the end and be followed only by "-" or ")": with "€", "5€" has i = 1 > 2 - 3 - 1 and nothing
  // after it.
  if (std::int64_t(i) > std::int64_t(text.size()) - 3 - std::int64_t(currency.size()))
    HasCurrency = OnlyChars(t.substr(i + currency.size()), u'-', u')');
}

bool ConvertToNumber(std::u16string_view text, bool useCurrentCulture, double& value, TNumberFormat& numberFormat) {
  const platform::TFormatSettings& fs = Culture(useCurrentCulture);
  std::u16string_view numberText;
  numberFormat = TNumberFormat::Create(text, fs, numberText);
  double v;
  if (!TryStrToFloatEx(numberText, v, fs)) return false;
  // "50%" reads 50 and stores 0.5.
  value = numberFormat.HasPercent ? v / 100 : v;
  return true;
}

bool ConvertToNumber(std::u16string_view text, bool useCurrentCulture, double& value) {
  TNumberFormat nf;
  return ConvertToNumber(text, useCurrentCulture, value, nf);
}

bool CalcWithoutDecimals(std::u16string_view text, std::int64_t& value) {
  value = 0;
  // Texts of three or more characters starting with "0" are refused, as in "007"; "05" passes.
  if (text.size() >= 3 && text[0] == u'0') return false;
  // Decimal digits only: the integer reader would also take "$1F" as hexadecimal.
  std::size_t start = !text.empty() && (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
  if (start == text.size()) return false;
  for (std::size_t i = start; i < text.size(); ++i)
    if (text[i] < u'0' || text[i] > u'9') return false;
  return TryParse(text, value);
}

bool CalcWithDecimals(std::u16string_view text, double& value) {
  value = 0;
  // An empty field reads as 0 and succeeds.
  if (text.empty()) return true;
  const platform::TFormatSettings& fs = TVereVadFormatSettings::Current().Settings();
  std::size_t d = text.find(fs.DecimalSeparator);
  // A field may not start with the decimal separator, and a leading zero is refused once the
  // separator sits past index 2, as in "000.5".
  if (d == 0) return false;
  if (d != std::u16string_view::npos && d > 2 && text[0] == u'0') return false;
  return TryStrToFloatEx(text, value, fs);
}

void CheckElapsedTime(std::u16string_view text, platform::TDateTime& dateTime, bool& ok) {
  const platform::TFormatSettings& fs = TVereVadFormatSettings::Current().Settings();
  std::size_t p = text.find(fs.TimeSeparator);
  // ok is only ever set to true, on success; callers give it its starting value.
  if (p == std::u16string_view::npos || p == 0) return;
  std::int64_t hours;
  // Hours must be a plain integer from 0 to 9999.
  if (!CalcWithoutDecimals(text.substr(0, p), hours) || hours < 0 || hours > 9999) return;
  std::u16string_view rest = text.substr(p + 1);
  double minutes = -1, seconds = 0;
  std::size_t q = rest.find(fs.TimeSeparator);
  // With two separators, "1:02:03.5" reads the hours, whole minutes, and seconds with decimals.
  if (q != std::u16string_view::npos && q > 0) {
    if (!CalcWithDecimals(rest.substr(q + 1), seconds) || seconds < 0 || seconds >= 10000) return;
    std::int64_t m;
    if (!CalcWithoutDecimals(rest.substr(0, q), m)) return;
    minutes = double(m);
  } else {
    double m;
    if (!CalcWithDecimals(rest, m)) return;
    std::size_t dec = rest.find(fs.DecimalSeparator);
    if (dec != std::u16string_view::npos && dec > 0 && dec + 1 < rest.size()) {
      // "5:30.5" is minutes and seconds.
      seconds = m;
      minutes = double(hours);
      hours = 0;
    } else {
      minutes = m;
    }
  }
  if (minutes < 0 || minutes >= 10000) return;
  // The whole duration must stay under 10000 hours.
  if (hours + minutes / 60 + seconds / 3600 >= 10000) return;
  // "30:15" gives 30/24 + 15/1440 = 1.2604... days, read in the 1900 system.
  double serial = hours / 24.0 + minutes / 1440.0 + seconds / 86400.0;
  ok = true;
  dateTime = TVvDateTime::FromOADate(false, serial);
}

bool ConvertDateToNumber(std::u16string_view text, const std::vector<std::u16string>& formats,
                         platform::TDateTime& dateTime) {
  // dateTime is set even when parsing fails.
  dateTime = TDateTimeParser::MinValue();
  if (text.empty()) return false;
  const TVereVadFormatSettings& culture = TVereVadFormatSettings::Current();
  bool ok;
  if (!formats.empty()) {
    ok = TDateTimeParser::TryParseExact(text, formats, culture, NoCurrentDateDefault, dateTime);
  } else {
    ok = TDateTimeParser::TryParse(text, culture, NoCurrentDateDefault, dateTime);
    // ok already holds the parser's result, which the elapsed-time fallback can only turn to true.
    if (!ok && text.find(culture.Settings().TimeSeparator) != std::u16string_view::npos)
      CheckElapsedTime(text, dateTime, ok);
  }
  return ok && HasSerialInBothSystems(dateTime);
}

bool ConvertDateToNumber(std::u16string_view text, platform::TDateTime& dateTime) {
  return ConvertDateToNumber(text, {}, dateTime);
}

}  // namespace vv
