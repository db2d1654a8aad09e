/*
 * Turns a typed text into a cell value and, where the text implies one, a new cell format.
 * ConvertString tries the readings in a fixed order: number, boolean, date, then text. The first
 * that succeeds sets the value and may replace XF through the workbook. An empty text gives the
 * empty value and leaves XF alone. The currency and date helpers build format strings from the
 * current culture's settings, so one text can give different formats under different cultures.
 */
#include "Source/XlsAdapter/Model/CellTextConversion.h"

#include "Source/Core/FormulaMessages.h"
#include "Source/Core/Formats/NumberFormat.h"
#include "Source/Core/Formats/VvNumberFormat.h"
#include "Source/Core/VereVadFormatSettings.h"
#include "Source/Core/VvDateTime.h"
#include "Source/Core/VvStrings.h"
#include "Source/Core/VvUtils.h"
#include "Source/XlsAdapter/Records/FormatRecord.h"

namespace vv {

namespace {

const platform::TFormatSettings& Culture() { return TVereVadFormatSettings::Current().Settings(); }

bool Contains(std::u16string_view text, char16_t c) { return text.find(c) != std::u16string_view::npos; }

// Occurrences of c in text, at most 3.
int CountUpTo3(std::u16string_view text, char16_t c) {
  int n = 0;
  // The search restarts one past each hit and stops at the third, since callers only tell none,
  // one and two or more apart.
  for (size_t i = 0; n < 3 && (i = text.find(c, i)) != std::u16string_view::npos; ++i) ++n;
  return n;
}

std::u16string Upper(std::u16string_view text) {
  std::u16string s(text);
  for (char16_t& c : s) c = Char_ToUpperInvariant(c);
  return s;
}

bool HasDayHalf(std::u16string_view text) {
  const platform::TFormatSettings& culture = Culture();
  const std::u16string am = Upper(culture.TimeAMString.empty() ? u"AM" : culture.TimeAMString);
  const std::u16string pm = Upper(culture.TimePMString.empty() ? u"PM" : culture.TimePMString);
  const std::u16string up = Upper(text);
  // Only the first occurrence of each mark counts, and it must not start the text: "10:30 PM"
  // gives true, "PM" alone false.
  auto after0 = [&up](const std::u16string& mark) {
    const size_t at = up.find(mark);
    return at != std::u16string::npos && at > 0;
  };
  return after0(am) || after0(pm);
}

bool IsGeneral(std::u16string_view format) { return format.empty() || format == u"General"; }

bool ConvertNumber(TExcelFile& file, std::u16string_view s, std::int32_t& XF, TCellValue& result) {
  double number = 0;
  TNumberFormat flags;
  if (!ConvertToNumber(s, true, number, flags)) return false;
  // Exponent wins over percent and currency; a plain number keeps XF. Example with a "."
  // separator: "12.5%" takes internal format 10, "12%" takes 9.
  if (flags.HasExp) {
    XF = file.ChangeCellFormat(XF, TFormatRecordList::GetInternalFormat(11));
  } else if (flags.HasPercent) {
    const int id = Contains(s, Culture().DecimalSeparator) ? 10 : 9;
    XF = file.ChangeCellFormat(XF, TFormatRecordList::GetInternalFormat(id));
  } else if (flags.HasCurrency) {
    XF = file.ChangeCellFormat(XF, TCellTextConversion::CurrencyFormat(s, Culture()));
  }
  result = TCellValue(number);
  return true;
}

bool ConvertBoolean(std::u16string_view s, TCellValue& result) {
  if (String_Equals(s, TFormulaMessages::TokenString(TFormulaToken::fmTrue), 1)) {
    result = TCellValue(true);
    return true;
  }
  if (String_Equals(s, TFormulaMessages::TokenString(TFormulaToken::fmFalse), 1)) {
    result = TCellValue(false);
    return true;
  }
  return false;
}

bool ConvertDate(TExcelFile& file, std::u16string_view s, std::int32_t& XF, TCellValue& result,
                 const TDateFormats& dateFormats) {
  platform::TDateTime dateTime = 0;
  if (!ConvertDateToNumber(s, dateFormats, dateTime)) return false;
  const std::u16string current = file.GetFormat(XF).Format;
  // A General rendering is a number text, and this text did not read as a number.
  std::u16string format;
  // The current format is kept only when rendering the parsed date with it gives back the typed
  // text exactly; otherwise the format id comes from the separators in the text.
  if (!IsGeneral(current)) format = TCellTextConversion::TryGetExactDate(file, s, current, dateTime);
  if (format.empty()) format = TFormatRecordList::GetInternalFormat(TCellTextConversion::CalcInternalFormatId(s));
  XF = file.ChangeCellFormat(XF, format);
  result = TCellValue::FromDateTime(dateTime);
  return true;
}

void ConvertText(TExcelFile& file, const TRichString& value, std::int32_t& XF, TCellValue& result) {
  const std::u16string& s = value.Value();
  // A line feed asks for wrapping; a carriage return alone does not.
  if (Contains(s, u'\n')) {
    TVvFormat format = file.GetFormat(XF);
    if (!format.WrapText) {
      format.WrapText = true;
      XF = file.AddFormat(format);
    }
  }
  result = TCellValue(value);
}

// NUM, CUR, SP of the currency layouts.
struct TCurrencyParts {
  std::u16string Num;
  std::u16string Cur;
  std::u16string Sp = u"\\ ";
};

// Layouts 1 to 3 put the symbol after, before with a space, or after with a space; any other
// layout puts it directly before the number.
std::u16string PositiveCurrency(const TCurrencyParts& p, int layout) {
  switch (layout) {
    case 1: return p.Num + p.Cur;
    case 2: return p.Cur + p.Sp + p.Num;
    case 3: return p.Num + p.Sp + p.Cur;
    default: return p.Cur + p.Num;
  }
}

std::u16string NegativeCurrency(const TCurrencyParts& p, int layout) {
  // Each result starts with the section separator and [Red], so it is appended to the positive
  // section. The parenthesised layouts (4, 14, 15 and any unlisted one) first add _) to the
  // positive section.
  const std::u16string neg = u";[Red]", l = u"\\(", r = u"\\)", paren = u"_)";
  const std::u16string &n = p.Num, &c = p.Cur, &sp = p.Sp;
  switch (layout) {
    case 1: return neg + u"-" + c + n;
    case 2: return neg + c + u"-" + n;
    case 3: return neg + c + n + u"-";
    case 4: return paren + neg + l + n + c + r;
    case 5: return neg + u"-" + n + c;
    case 6: return neg + n + u"-" + c;
    case 7: return neg + n + c + u"-";
    case 8: return neg + u"-" + n + sp + c;
    case 9: return neg + u"-" + c + sp + n;
    case 10: return neg + n + sp + c + u"-";
    case 11: return neg + c + sp + n + u"-";
    case 12: return neg + c + sp + u"-" + n;
    case 13: return neg + n + u"-" + sp + c;
    case 14: return paren + neg + l + c + sp + n + r;
    case 15: return paren + neg + l + n + sp + c + r;
    default: return paren + neg + l + c + n + r;
  }
}

}  // namespace

bool TCellTextConversion::IsFormula(std::u16string_view) { return false; }

void TCellTextConversion::ConvertString(TExcelFile& file, const TRichString& value, std::int32_t& XF,
                                        TCellValue& result, const TDateFormats& dateFormats) {
  const std::u16string& s = value.Value();
  if (s.empty()) {
    result = TCellValue::Empty();
    return;
  }
  if (s.size() > 1 && IsFormula(s)) return;
  if (ConvertNumber(file, s, XF, result)) return;
  if (ConvertBoolean(s, result)) return;
  if (ConvertDate(file, s, XF, result, dateFormats)) return;
  ConvertText(file, value, XF, result);
}

std::int32_t TCellTextConversion::CalcInternalFormatId(std::u16string_view text) {
  const platform::TFormatSettings& culture = Culture();
  const int d = CountUpTo3(text, culture.DateSeparator);
  const int t = CountUpTo3(text, culture.TimeSeparator);
  // With a date separator: 22 if a time separator is also present, else 14 for two or more and 17
  // for one. Otherwise two time separators give 19 or 21 and one gives 18 or 20, the first of each
  // pair when an AM or PM mark follows; none gives 22. Example: "3/4" gives 17, "10:30:15" gives
  // 21, "3/4 10:30" gives 22.
  if (d >= 1) return t >= 1 ? 22 : (d >= 2 ? 14 : 17);
  if (t >= 2) return HasDayHalf(text) ? 19 : 21;
  if (t == 1) return HasDayHalf(text) ? 18 : 20;
  return 22;
}

std::u16string TCellTextConversion::TryGetExactDate(TExcelFile& file, std::u16string_view text,
                                                    const std::u16string& formatText, double dateTime) {
  if (text.empty()) return formatText;
  // The date becomes a serial in the workbook's date system before being rendered with formatText;
  // any difference in the rendered text rejects the format.
  const double serial = TVvDateTime::ToOADate(file.Get_OptionsDates1904(), dateTime);
  const std::u16string rendered = TVvNumberFormat::FormatValue(TCellValue(serial), formatText, &file);
  return rendered == text ? formatText : std::u16string();
}

std::u16string TCellTextConversion::CurrencyFormat(std::u16string_view text, const platform::TFormatSettings& culture) {
  TCurrencyParts parts;
  // Decimals appear only when the typed text has a decimal separator, with the culture's count
  // clamped at 0. Example: with a currency string that unquotes to $, two decimals, layouts 0 and
  // 1, "$1.50" gives $###,###.00;[Red]-$###,###.00.
  parts.Num = u"###,###";
  if (Contains(text, culture.DecimalSeparator))
    parts.Num += u"." + std::u16string(std::max(0, culture.CurrencyDecimals), u'0');
  parts.Cur = VvUtils::UnQuote(culture.CurrencyString);
  return PositiveCurrency(parts, culture.CurrencyFormat) + NegativeCurrency(parts, culture.NegCurrFormat);
}

}  // namespace vv
