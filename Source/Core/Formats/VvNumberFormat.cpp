/*
 * Turns a cell value and a number-format text into display text and a colour. The FormatValue
 * overloads all lead to the core one. The core handles hidden zeros and rich text, parses the
 * sections, and reads the 1904 option. It then goes through XlsFormatValueEx2 to FormatWithFormat,
 * which dispatches on the kind of value. Numbers and dates get a section chosen by value, then go
 * to a local long date or time, General, or TSectionRenderer. The renderer fills the hasDate,
 * hasTime, percentCount and adaptive outputs. The file also reads colour and "[$symbol-LCID]"
 * prefixes and builds short date patterns from the current culture.
 */
#include "Source/Core/Formats/VvNumberFormat.h"

#include <cmath>

#include "Source/Core/Formats/DateTimeText.h"
#include "Source/Core/Formats/FormatSections.h"
#include "Source/Core/FormulaMessages.h"
#include "Source/Core/LocaleIds.h"
#include "Source/Core/Formats/SectionRenderer.h"
#include "Source/Core/VereVadFormatSettings.h"
#include "Source/Core/VvDateTime.h"
#include "platform/Text.h"

namespace vv {

namespace {

struct TNamedColor {
  const char16_t* Name;
  TUIColor Color;
};

// CheckColor matches these against the upper-cased bracket text before it tries the "COLORn" form.
const TNamedColor kColors[] = {
    {u"BLACK", TUIColor::FromArgb(0, 0, 0)},       {u"CYAN", TUIColor::FromArgb(0, 255, 255)},
    {u"BLUE", TUIColor::FromArgb(0, 0, 255)},      {u"GREEN", TUIColor::FromArgb(0, 128, 0)},
    {u"MAGENTA", TUIColor::FromArgb(255, 0, 255)}, {u"RED", TUIColor::FromArgb(255, 0, 0)},
    {u"WHITE", TUIColor::FromArgb(255, 255, 255)}, {u"YELLOW", TUIColor::FromArgb(255, 255, 0)},
};

// Returns -1 for a non-hex character, which makes the caller stop reading the locale id.
int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Names, patterns and designators from the locale; separators and currency stay.
void SwitchToLocale(const std::u16string& name, platform::TFormatSettings& settings) {
  platform::TFormatSettings locale;
  // An empty or unknown culture name leaves settings as they were.
  if (name.empty() || !platform::FindCulture(name, locale)) return;
  // These caller fields are copied into the found locale before the move, so they survive the
  // replacement.
  locale.CurrencyString = settings.CurrencyString;
  locale.CurrencyFormat = settings.CurrencyFormat;
  locale.CurrencyDecimals = settings.CurrencyDecimals;
  locale.DateSeparator = settings.DateSeparator;
  locale.TimeSeparator = settings.TimeSeparator;
  locale.ThousandSeparator = settings.ThousandSeparator;
  locale.DecimalSeparator = settings.DecimalSeparator;
  locale.NegCurrFormat = settings.NegCurrFormat;
  settings = std::move(locale);
}

// The General rule: 10 significant digits, 11 from 1e10 on, 6 from 1e11 on.
std::u16string GeneralNumber(double v) {
  double a = std::fabs(v);
  // Example: 12345678901 lies between 1e10 and 1e11 and gets 11 digits; 1.5e11 gets 6.
  int n = a < 1e10 ? 10 : a < 1e11 ? 11 : 6;
  return TSectionRenderer::GeneralText(v, n, true, TVereVadFormatSettings::Current().Settings());
}

}  // namespace

std::u16string TVvNumberFormat::FormatText(const IFormatWorkbook* workbook, const std::u16string& text,
                                           const TFormatSections& sections, TUIColor& color,
                                           TAdaptativeFormats& adaptive) {
  // With fewer than four sections there is no text section, and the text is returned unchanged. A
  // first section that is only a colour, or a colour followed by General, still sets the colour;
  // for example "[Red]General" makes text red.
  if (sections.Count() < 4) {
    const std::u16string& s0 = sections.Section(0).Text;
    int pos;
    TUIColor c;
    if (TVvNumberFormat::CheckColor(workbook, s0, c, pos)) {
      std::u16string rest = platform::UpperCase(s0.substr(pos));
      if (rest.empty() || rest == u"GENERAL") color = c;
    }
    return text;
  }
  const std::u16string& s3 = sections.Section(3).Text;
  // An empty fourth section hides text entirely.
  if (s3.empty()) return {};
  TSectionRenderer renderer(workbook, true, s3, 0, false);
  std::u16string result;
  // adaptive is replaced only when RenderText succeeds; the result is returned either way.
  if (renderer.RenderText(text, color, result)) adaptive = renderer.Adaptive();
  return result;
}

const std::u16string& TVvNumberFormat::Hashes() {
  // Nineteen '#' characters, built once.
  static const std::u16string h(19, u'#');
  return h;
}

bool TVvNumberFormat::CheckColor(const IFormatWorkbook* workbook, std::u16string_view section, TUIColor& color,
                                 int& position) {
  position = 0;
  if (section.empty() || section[0] != u'[') return false;
  std::size_t k = section.find(u']');
  if (k == std::u16string_view::npos) return false;
  // The text between the brackets. Example: for "[Red]0" k is 4, name is "RED", and position
  // becomes 5.
  std::u16string name = platform::UpperCase(section.substr(1, k - 1));
  for (const auto& c : kColors) {
    if (name == c.Name) {
      color = c.Color;
      position = int(k) + 1;
      return true;
    }
  }
  // Only "COLOR" followed by one to three digits qualifies. A null workbook, or a number outside 1
  // to the palette count, is rejected.
  if (name.size() < 6 || name.size() > 8 || name.compare(0, 5, u"COLOR") != 0) return false;
  int n = 0;
  for (std::size_t i = 5; i < name.size(); ++i) {
    if (name[i] < u'0' || name[i] > u'9') return false;
    n = n * 10 + (name[i] - u'0');
  }
  if (!workbook || n < 1 || n > workbook->Get_ColorPaletteCount()) return false;
  color = workbook->GetColorPalette(n);
  position = int(k) + 1;
  return true;
}

bool TVvNumberFormat::CheckRegionalSettings(std::u16string_view section, platform::TFormatSettings& settings,
                                            int& position, bool quote, std::u16string& output) {
  const int n = int(section.size());
  int p = position;
  // At least four characters must remain from position. So "[$]" alone is refused, while "[$x]"
  // passes.
  if (n <= p + 3 || section[p] != u'[' || section[p + 1] != u'$') return false;
  p += 2;
  std::size_t stop = section.find_first_of(u"-]", p);
  // With no '-' or ']', the rest of the section is consumed and nothing is appended.
  if (stop == std::u16string_view::npos) {
    position = n;
    return true;
  }
  std::u16string_view symbol = section.substr(p, stop - p);
  if (!symbol.empty()) {
    if (quote) {
      output += u'"';
      // Inside the quoted symbol, each '"' closes the quote, adds an escaped quote and reopens it.
      for (char16_t c : symbol) output += c == u'"' ? std::u16string_view(u"\"\\\"\"") : std::u16string_view(&c, 1);
      output += u'"';
    } else {
      output.append(symbol);
    }
  }
  // A symbol with no locale id: consumed up to the ']' and the locale stays.
  if (section[stop] == u']') {
    position = int(stop) + 1;
    return true;
  }
  std::size_t close = section.find(u']', stop);
  if (close == std::u16string_view::npos) {
    position = n;
    return true;
  }
  position = int(close) + 1;
  std::u16string_view id = section.substr(stop + 1, close - stop - 1);
  // Only the last four characters count. Example: "1000409" is read as "0409".
  if (id.size() > 4) id = id.substr(id.size() - 4);
  std::uint32_t lcid = 0;
  for (char16_t c : id) {
    int d = HexDigit(c);
    // A non-hex character ends the parse with the prefix consumed and the locale unchanged.
    if (d < 0) return true;
    lcid = lcid * 16 + std::uint32_t(d);
  }
  // An empty id ("[$x-]") leaves the locale as it is.
  if (!id.empty()) SwitchToLocale(GetLocaleNameFromLCID(lcid & 0xFFFF), settings);
  return true;
}

std::u16string TVvNumberFormat::FormatNumber(const IFormatWorkbook* workbook, bool dropSign, std::u16string_view section,
                                             double value, bool dates1904, TUIColor& color, bool& hasDate,
                                             bool& hasTime, int& percentCount, TAdaptativeFormats& adaptive) {
  TSectionRenderer renderer(workbook, dropSign, section, value, dates1904);
  std::u16string text = renderer.Render(color);
  hasDate = renderer.HasDate();
  hasTime = renderer.HasTime();
  // percentCount is added to, not set, so it sums over calls; the date, time and adaptive outputs
  // are overwritten.
  percentCount += renderer.PercentCount();
  adaptive = renderer.Adaptive();
  return text;
}

TLocalDateTime TVvNumberFormat::GetLocalDateTime(std::u16string_view section, bool& hasDate, bool& hasTime) {
  // Upper-casing lets a lower-case prefix such as "[$-f800]" match as well.
  std::u16string up = platform::UpperCase(section);
  if (up.find(u"[$-F800]") != std::u16string::npos) {
    hasDate = true;
    hasTime = false;
    return TLocalDateTime::LongDate;
  }
  if (up.find(u"[$-F400]") != std::u16string::npos) {
    hasDate = false;
    hasTime = true;
    return TLocalDateTime::LongTime;
  }
  return TLocalDateTime::None;
}

std::u16string TVvNumberFormat::GetLocalDateTime(TLocalDateTime kind, double dateTime) {
  const platform::TFormatSettings& fs = TVereVadFormatSettings::Current().Settings();
  return TDateTimeText::FormatDateTime(kind == TLocalDateTime::LongDate ? fs.LongDateFormat : fs.LongTimeFormat,
                                       dateTime, fs);
}

std::u16string TVvNumberFormat::XlsFormatValueEx2(const IFormatWorkbook* workbook, const TCellValue& value,
                                                  const TFormatSections& sections, bool dates1904, TUIColor& color,
                                                  bool& hasDate, bool& hasTime, int& percentCount,
                                                  TAdaptativeFormats& adaptive) {
  hasDate = hasTime = false;
  // No sections at all means the General rule.
  if (sections.Count() == 0) return FormatEmptyFormat(value);
  return FormatWithFormat(workbook, value, sections, dates1904, color, hasDate, hasTime, percentCount, adaptive);
}

std::u16string TVvNumberFormat::FormatWithFormat(const IFormatWorkbook* workbook, const TCellValue& value,
                                                 const TFormatSections& sections, bool dates1904, TUIColor& color,
                                                 bool& hasDate, bool& hasTime, int& percentCount,
                                                 TAdaptativeFormats& adaptive) {
  auto renderSerial = [&](double v, bool asDateTime, double dateTime) -> std::u16string {
    bool drop, general;
    std::u16string section;
    // GetSection picks the section for the value's sign and size; when none serves, hashes are
    // shown.
    if (!sections.GetSection(v, drop, general, section)) return Hashes();
    // A General section keeps a date as a date value, so it is shown by the General rule for
    // dates.
    if (general) return FormatEmptyFormat(asDateTime ? TCellValue::FromDateTime(dateTime) : TCellValue(v));
    TLocalDateTime local = GetLocalDateTime(section, hasDate, hasTime);
    if (local != TLocalDateTime::None) {
      double dt = dateTime;
      // A plain number under a local date or time prefix is turned into a date; a serial out of
      // range gives hashes.
      if (!asDateTime && !TVvDateTime::TryFromOADate(dates1904, v, dt)) return Hashes();
      return GetLocalDateTime(local, dt);
    }
    // A date before the serial origin is shown only under the 1904 system, as "-" followed by the
    // absolute value. Under 1900 it gives hashes.
    if (asDateTime && v < 0) {
      if (!dates1904) return Hashes();
      return u"-" + FormatNumber(workbook, drop, section, -v, dates1904, color, hasDate, hasTime, percentCount,
                                 adaptive);
    }
    return FormatNumber(workbook, drop, section, v, dates1904, color, hasDate, hasTime, percentCount, adaptive);
  };
  switch (value.Kind()) {
    case TCellValueKind::Empty:
      return {};
    case TCellValueKind::Number:
      return renderSerial(value.AsNumber(), false, 0);
    case TCellValueKind::DateTime: {
      double serial;
      // A date value is turned into its serial before a section can be chosen; an unrepresentable
      // date gives hashes.
      if (!TVvDateTime::TryToOADate(dates1904, value.AsDateTime(), serial)) return Hashes();
      return renderSerial(serial, true, value.AsDateTime());
    }
    case TCellValueKind::StringValue:
      return FormatText(workbook, value.AsString().Value(), sections, color, adaptive);
    case TCellValueKind::Boolean:
    case TCellValueKind::Error:
    default:
      return value.ToSimpleString();
  }
}

std::u16string TVvNumberFormat::FormatEmptyFormat(const TCellValue& value) {
  if (value.IsNumber()) return GeneralNumber(value.AsNumber());
  return value.ToSimpleString();
}

TRichString TVvNumberFormat::FormatValue(const TCellValue& value, std::u16string_view format, TUIColor& color,
                                         const IFormatWorkbook* workbook, bool& hasDate, bool& hasTime,
                                         int& percentCount, TAdaptativeFormats& adaptive) {
  hasDate = hasTime = false;
  // A zero is shown empty only when a workbook is given and it hides zeros; a null workbook never
  // hides them.
  if (value.IsNumber() && value.AsNumber() == 0 && workbook && workbook->Get_HideZeroValues()) return {};
  TFormatSections sections(format);
  // Rich text with runs is returned with its runs intact unless the format asks for conversion.
  if (value.IsString() && value.AsString().Get_RTFRunCount() > 0 && !sections.ConvertRichToString())
    return value.AsString();
  bool dates1904 = workbook && workbook->Get_OptionsDates1904();
  return TRichString(
      XlsFormatValueEx2(workbook, value, sections, dates1904, color, hasDate, hasTime, percentCount, adaptive));
}

TRichString TVvNumberFormat::FormatValue0(const TCellValue& value, std::u16string_view format, TUIColor& color,
                                          const IFormatWorkbook* workbook, bool& hasDate, bool& hasTime,
                                          TAdaptativeFormats& adaptive) {
  // Clears adaptive and starts the percent count at zero, because the core only adds to the count.
  adaptive.Clear();
  int percentCount = 0;
  return FormatValue(value, format, color, workbook, hasDate, hasTime, percentCount, adaptive);
}

TRichString TVvNumberFormat::FormatValue(const TCellValue& value, std::u16string_view format, TUIColor& color,
                                         const IFormatWorkbook* workbook, bool& hasDate, bool& hasTime,
                                         TAdaptativeFormats& adaptive) {
  return FormatValue0(value, format, color, workbook, hasDate, hasTime, adaptive);
}

TRichString TVvNumberFormat::FormatValue(const TCellValue& value, std::u16string_view format, TUIColor& color,
                                         const IFormatWorkbook* workbook, bool& hasDate, bool& hasTime) {
  TAdaptativeFormats adaptive;
  return FormatValue(value, format, color, workbook, hasDate, hasTime, adaptive);
}

TRichString TVvNumberFormat::FormatValue(const TCellValue& value, std::u16string_view format, TUIColor& color,
                                         const IFormatWorkbook* workbook) {
  bool hasDate, hasTime;
  return FormatValue(value, format, color, workbook, hasDate, hasTime);
}

std::u16string TVvNumberFormat::FormatValue(const TCellValue& value, std::u16string_view format,
                                            const IFormatWorkbook* workbook) {
  TUIColor color;
  return FormatValue(value, format, color, workbook).Value();
}

bool TVvNumberFormat::HasDateOrTime(std::u16string_view format) {
  TUIColor color;
  bool hasDate = false, hasTime = false;
  // Zero is formatted with no workbook, so the hidden-zero path cannot cut this short, and the
  // flags come from the chosen section.
  FormatValue(TCellValue(0.0), format, color, nullptr, hasDate, hasTime);
  return hasDate || hasTime;
}

namespace {

bool IsWindowsDateChar(char16_t c) {
  // Letters are compared upper-cased, so "mm" and "MM" both count.
  c = platform::UpCaseChar(c);
  return c == u'D' || c == u'M' || c == u'Y';
}

bool IsWindowsTimeChar(char16_t c) {
  c = platform::UpCaseChar(c);
  return c == u'H' || c == u'M' || c == u'S' || c == u'T';
}

std::u16string Escaped(char16_t c, char16_t plain) {
  if (c == plain) return std::u16string(1, c);
  return std::u16string{u'\\', c};
}

// The separator is the character after the first run of date letters. Example: "dd.MM.yyyy" gives
// "\."; '/' is returned unescaped. With no such character the result is "/".
std::u16string GetDateSeparator(std::u16string_view pattern) {
  std::size_t i = 0;
  while (i < pattern.size() && !IsWindowsDateChar(pattern[i])) ++i;
  if (i == pattern.size()) return u"/";
  while (i < pattern.size() && IsWindowsDateChar(pattern[i])) ++i;
  if (i == pattern.size()) return u"/";
  return Escaped(pattern[i], u'/');
}

std::u16string GetTimeSeparator(std::u16string_view pattern) {
  std::size_t i = 0;
  while (i < pattern.size() && platform::UpCaseChar(pattern[i]) != u'H') ++i;
  if (i == pattern.size()) return {};
  while (i < pattern.size() && platform::UpCaseChar(pattern[i]) == u'H') ++i;
  // Empty when the first run of 'H' ends the pattern or is followed by another time letter.
  // Example: "HH:mm:ss" gives ":", and "H.mm" gives "\.".
  if (i == pattern.size() || IsWindowsTimeChar(pattern[i])) return {};
  return Escaped(pattern[i], u':');
}

bool DoubleDigitHour(std::u16string_view pattern) {
  std::size_t i = 0;
  while (i < pattern.size() && platform::UpCaseChar(pattern[i]) != u'H') ++i;
  if (i == pattern.size()) return true;
  // No 'H' at all counts as double-digit. "H:mm" gives false.
  return i + 1 < pattern.size() && platform::UpCaseChar(pattern[i + 1]) == u'H';
}

}  // namespace

// Counts each date letter, and the first one met decides the order. Example: "d/M/yyyy" gives ys
// 4, ms 1, ds 1 and first 'D', so the result is "d/m/yyyy".
std::u16string TVvNumberFormat::Get_RegionalDateString() {
  const std::u16string& p = TVereVadFormatSettings::Current().Settings().ShortDateFormat;
  int ys = 0, ms = 0, ds = 0;
  char16_t first = 0;
  for (char16_t c : p) {
    char16_t u = platform::UpCaseChar(c);
    if (u != u'Y' && u != u'M' && u != u'D') continue;
    if (!first) first = u;
    (u == u'Y' ? ys : u == u'M' ? ms : ds)++;
  }
  // A pattern with no date letters falls back to month, day, year.
  if (!first) return u"mm/dd/yyyy";
  std::u16string sep = GetDateSeparator(p);
  std::u16string y = ys >= 4 ? u"yyyy" : u"yy", m = ms >= 2 ? u"mm" : u"m", d = ds >= 2 ? u"dd" : u"d";
  if (first == u'D') return d + sep + m + sep + y;
  if (first == u'M') return m + sep + d + sep + y;
  // Any other first letter ('Y') gives year, month, day.
  return y + sep + m + sep + d;
}

std::u16string TVvNumberFormat::Get_RegionalDateTimeString() {
  const platform::TFormatSettings& fs = TVereVadFormatSettings::Current().Settings();
  // Asked for every date cell typed in: built again only when the culture's patterns change.
  thread_local std::u16string datePattern, timePattern, result;
  // result is empty only on a thread's first call, which forces the first build.
  if (result.empty() || datePattern != fs.ShortDateFormat || timePattern != fs.LongTimeFormat) {
    const std::u16string& t = fs.LongTimeFormat;
    // Example: "dd/MM/yyyy" with "HH:mm:ss" gives "dd/mm/yyyy hh:mm".
    result = Get_RegionalDateString() + u" " + (DoubleDigitHour(t) ? u"hh" : u"h") + GetTimeSeparator(t) + u"mm";
    datePattern = fs.ShortDateFormat;
    timePattern = t;
  }
  return result;
}

}  // namespace vv
