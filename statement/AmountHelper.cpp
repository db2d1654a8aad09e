#include "statement/AmountHelper.h"

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <new>
#include <string>

#include "platform/FormatSettings.h"
#include "platform/Text.h"

namespace statement {

namespace {

using platform::ReplaceAll;

constexpr size_t kMaxLength = 120;
constexpr double kMaxAmount = 999999999999.99;

bool Contains(const std::u16string& s, std::u16string_view part) { return s.find(part) != std::u16string::npos; }

bool EndsWith(const std::u16string& s, std::u16string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void ReplaceFirst(std::u16string& s, std::u16string_view from, std::u16string_view to) {
  const size_t pos = s.find(from);
  if (pos != std::u16string::npos) s.replace(pos, from.size(), to);
}

void RemoveAll(std::u16string& s, std::u16string_view part) { s = ReplaceAll(s, part, u""); }

// Drops the last character and puts `c` in front.
void MoveLastToFront(std::u16string& s, char16_t c) {
  s.pop_back();
  s.insert(s.begin(), c);
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Full-width forms, as Japanese, Chinese and Korean input methods type figures ("１２.50",
// "－１,２３４"), are their ASCII characters; the ideographic space is a blank.
std::u16string FoldFullWidth(std::u16string s) {
  for (char16_t& c : s) {
    if (c >= u'\uFF01' && c <= u'\uFF5E')
      c = static_cast<char16_t>(c - 0xFEE0);
    else if (c == u'\u3000')
      c = u' ';
  }
  return s;
}

std::u16string UpperAscii(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return s;
}

void RemoveCurrencies(std::u16string& s) {
  // The Windows-1252 dash read as Latin-1 (U+0096) or as Windows-1252 (the en dash), the
  // minus sign, the hyphen and non-breaking hyphen, the figure and em dashes, the horizontal
  // bar (code page 932's dash), the small em dash and the small hyphen-minus are minus signs.
  for (std::u16string_view dash : {u"\u0096", u"\u2013", u"\u2212", u"\u2010", u"\u2011", u"\u2012", u"\u2014",
                                   u"\u2015", u"\uFE58", u"\uFE63"})
    s = ReplaceAll(s, dash, u"-");
  static constexpr std::u16string_view kRemoved[] = {
      u"--", u"+",      u"(",      u")",      u"US$",    u"USD",    u"GBP",    u"EUR",      u"\u00E2\u201A\u00AC",
      u"$",  u"\u20AC", u"\u00A3", u"\u00A5", u"\u00C2", u"\u00A8", u"\u00A4", u"POS"};
  for (std::u16string_view part : kRemoved) RemoveAll(s, part);
}

bool IsLetter(char16_t c) { return c >= u'A' && c <= u'Z'; }

// The first `marker` that is no part of a longer word ("SCR 12.50", "12.50 CRC") becomes "-".
void ReplaceFirstMarker(std::u16string& s, std::u16string_view marker) {
  for (size_t pos = s.find(marker); pos != std::u16string::npos; pos = s.find(marker, pos + 1)) {
    const size_t end = pos + marker.size();
    const bool joined = (marker.front() != u' ' && pos > 0 && IsLetter(s[pos - 1])) ||
                        (marker.back() != u' ' && end < s.size() && IsLetter(s[end]));
    if (!joined) {
      s.replace(pos, marker.size(), 1, u'-');
      return;
    }
  }
}

// Credit and debit markers; each test sees the text the previous one left.
void ApplyMarkers(std::u16string& s) {
  const auto letter = [&s](size_t fromEnd) { return s.size() >= fromEnd && IsLetter(s[s.size() - fromEnd]); };
  // The end of a three-letter currency code ("12.50 AUD", "12.50 JOD", "12.50 SCR") is no marker.
  const auto code = [&letter] { return letter(1) && letter(2) && letter(3) && !letter(4); };
  if (EndsWith(s, u" DR")) s = ReplaceAll(s, u" DR", u"-");
  // "12.50DR" is a debit as "12.50 DR" and "12.50DB" are.
  if (EndsWith(s, u"DR") && s.size() > 2 && IsDigit(s[s.size() - 3])) s.replace(s.size() - 2, 2, u"-");
  if (EndsWith(s, u"OD") && !code()) s = ReplaceAll(s, u"OD", u"-");
  if (EndsWith(s, u" D")) s = ReplaceAll(s, u" D", u"-");
  if (EndsWith(s, u"D") && !code()) MoveLastToFront(s, u'-');
  if (EndsWith(s, u"C") && !code()) s.pop_back();
  ReplaceFirstMarker(s, u" CR");
  ReplaceFirstMarker(s, u"CR ");
  if (EndsWith(s, u"CR") && !code()) ReplaceFirst(s, u"CR", u"-");
  if (EndsWith(s, u"DB") && !code()) ReplaceFirst(s, u"DB", u"-");
}

// "1.234,56" -> "1234.56"; false for "1.234.56".
bool FixThirdFromEnd(std::u16string& s) {
  if (s.size() < 3) return true;
  const size_t third = s.size() - 3;
  if (s[third] == u',') {
    // That comma becomes the decimal point; every dot goes (also one after it, as in "12,3.").
    std::u16string out;
    for (size_t i = 0; i < s.size(); ++i) {
      if (i == third)
        out += u'.';
      else if (s[i] != u'.')
        out += s[i];
    }
    s = std::move(out);
    return true;
  }
  if (s[third] == u'.') {
    const size_t comma = s.find(u',');
    const bool commaBefore = comma == std::u16string::npos || comma < third;
    if (commaBefore && s.find(u'.') < third) return false;
  }
  return true;
}

void DetectSeparators(std::u16string& s) {
  const size_t dot = s.find(u'.');
  const size_t comma = s.find(u',');
  const size_t blank = s.find(u' ');
  const size_t npos = std::u16string::npos;
  if (comma != npos && dot != npos) {
    if (comma < dot) {
      RemoveAll(s, u",");
    } else {
      RemoveAll(s, u".");
      s = ReplaceAll(s, u",", u".");
    }
  } else if (blank != npos && comma != npos && blank < comma) {
    RemoveAll(s, u" ");
    s = ReplaceAll(s, u",", u".");
  } else if (comma != npos && dot == npos) {
    // Digits after the comma; a unit after the figure ("12,50 PLN") is not among them.
    size_t end = s.size();
    while (end > comma + 1 && !IsDigit(s[end - 1])) --end;
    const size_t following = end - comma - 1;
    // A lone comma before more than four digits groups no thousands ("0,123456" of a
    // share's units or price), so it is the decimal point.
    const bool lone = s.find(u',', comma + 1) == std::u16string::npos;
    if (following == 1 || following == 2 || following == 4 || (lone && following > 4))
      s = ReplaceAll(s, u",", u".");
  }
}

void ApplyLocale(std::u16string& s, char16_t decimal) {
  if (decimal != u' ') RemoveAll(s, u" ");
  if (decimal != u',') RemoveAll(s, u",");
  if (decimal != u'.') {
    const size_t dot = s.find(u'.');
    if (dot != std::u16string::npos) s[dot] = decimal;
  }
}

// A character that can end a word before a figure: "S" of "Rs", "/" of "S/".
bool EndsWord(char16_t c) { return !IsDigit(c) && c != u' ' && c != u'+' && c != u'-' && c != u',' && c != u'.'; }

void TrimLeading(std::u16string& s) {
  // The point of an abbreviation before the figure ("Rs. 500", "Fr. 12") is no decimal point:
  // it closes a word and a blank follows it. Nor is the point closing a word joined to the
  // figure ("Rs.500", "S/.100", "kr.100") when the figure has no point of its own. A point
  // after no word (". 50") stays the decimal point.
  const auto figure = [&s](size_t at) {
    if (s[at] == u'.') {
      if (at + 1 == s.size()) return true;
      if (s[at + 1] == u' ') return !(at > 0 && EndsWord(s[at - 1]));
      return !(at > 0 && EndsWord(s[at - 1]) && IsDigit(s[at + 1]) &&
               s.find(u'.', at + 1) == std::u16string::npos);
    }
    return IsDigit(s[at]) || s[at] == u'+' || s[at] == u',' || s[at] == u'-';
  };
  size_t i = 0;
  while (i < s.size() && !figure(i)) ++i;
  s.erase(0, i);
  // A minus before a sign or code not taken out, or before a blank ("-CHF 1,234", "- 1,234"), goes
  // with the figure.
  if (!s.empty() && s[0] == u'-') {
    size_t end = 1;
    while (end < s.size() && !figure(end)) ++end;
    s.erase(1, end - 1);
  }
}

void TrimTrailing(std::u16string& s, char16_t decimal) {
  while (!s.empty()) {
    const char16_t c = s.back();
    if (IsDigit(c) || c == u'-' || c == u'E' || c == u'e' || c == decimal) break;
    s.pop_back();
  }
}

// A plain decimal number: optional sign, digits, at most one decimal separator.
bool ReadNumber(const std::u16string& s, char16_t decimal, double& value) {
  const std::u16string text = platform::Trim(s);
  std::string ascii;
  bool digits = false;
  bool separator = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if ((c == u'-' || c == u'+') && i == 0) {
      if (c == u'-') ascii += '-';
    } else if (IsDigit(c)) {
      ascii += static_cast<char>(c);
      digits = true;
    } else if (c == decimal && !separator) {
      ascii += '.';
      separator = true;
    } else {
      return false;
    }
  }
  if (!digits) return false;
  const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  return result.ec == std::errc() && result.ptr == ascii.data() + ascii.size();
}

// n / 10^k for n below 2^53 and k up to 22: both are doubles exactly, and a division rounds
// correctly, so this is the double nearest the decimal, as from_chars gives it. Not where
// doubles are computed in a wider format (x87): the quotient is rounded twice there, and
// lands one unit off for some six or more decimals ("0.002877").
bool ExactQuotient(uint64_t n, size_t k, double& value) {
  if constexpr (FLT_EVAL_METHOD != 0) return false;
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (n >= (uint64_t{1} << 53) || k >= std::size(kPowers)) return false;
  value = static_cast<double>(n) / kPowers[k];
  return true;
}

// The digits of a number as read so far: their value while it is exact, and how many.
struct TDigits {
  uint64_t mantissa = 0;  // exact while at most 19 digits were read
  size_t count = 0;

  // Takes the digits from s[i] on; returns how many.
  size_t Take(std::u16string_view s, size_t& i) {
    // Locals: `i` might be `count` for all the compiler knows, which would keep the loop
    // in memory.
    const size_t start = i;
    size_t at = start;
    uint64_t m = mantissa;
    for (unsigned digit; at < s.size() && (digit = static_cast<unsigned>(s[at] - u'0')) <= 9; ++at) m = m * 10 + digit;
    mantissa = m;
    count += at - start;
    i = at;
    return at - start;
  }
};

// Longer plain or grouped texts are left to the general steps.
constexpr size_t kMaxShortText = 39;

// The value of a number's text `s` (a sign, digits, commas between them and a point) whose
// digits are `digits`, `decimals` of them after the point: the double nearest the decimal.
bool ReadDecimal(std::u16string_view s, const TDigits& digits, size_t decimals, double& value) {
  if (digits.count <= 19 && ExactQuotient(digits.mantissa, decimals, value)) {
    if (s[0] == u'-') value = -value;
    return true;
  }
  char ascii[kMaxShortText];
  size_t n = 0;
  for (char16_t c : s)
    if (c != u',') ascii[n++] = static_cast<char>(c);
  return std::from_chars(ascii, ascii + n, value).ec == std::errc();
}

// A plain number ("-12.50", "100"): optional minus, digits, optional point and digits. The
// steps below leave such a text as it is in every culture, so it is read directly.
bool ReadPlain(std::u16string_view s, double& value) {
  if (s.empty() || s.size() > kMaxShortText) return false;
  TDigits digits;
  size_t i = s[0] == u'-';
  if (digits.Take(s, i) == 0) return false;
  size_t decimals = 0;
  if (i < s.size()) {
    if (s[i] != u'.') return false;
    ++i;
    decimals = digits.Take(s, i);
    if (decimals == 0 || i < s.size()) return false;
  }
  return ReadDecimal(s, digits, decimals, value);
}

// Thousands grouped by commas before a decimal point ("-1,234.56"): the steps below only
// drop the commas of such a text, in every culture, so it is read as the plain number.
bool ReadGrouped(std::u16string_view s, double& value) {
  if (s.empty() || s.size() > kMaxShortText) return false;
  TDigits digits;
  size_t i = s[0] == u'-';
  const size_t lead = digits.Take(s, i);
  if (lead == 0 || lead > 3) return false;
  size_t groups = 0;
  for (; i < s.size() && s[i] == u','; ++groups) {
    ++i;
    if (digits.Take(s, i) != 3) return false;
  }
  if (groups == 0 || i == s.size() || s[i] != u'.') return false;
  ++i;
  const size_t decimals = digits.Take(s, i);
  if (decimals == 0 || i < s.size()) return false;
  return ReadDecimal(s, digits, decimals, value);
}

// The general steps, for any text the short ways do not read. Apart, so that a call of the
// short ways does not set up their frame.
[[gnu::noinline]] bool ConvertInSteps(std::u16string_view text, double& value, bool skipTrimming) {
  std::u16string s = UpperAscii(platform::Trim(FoldFullWidth(std::u16string(text))));
  const bool parenthesised = Contains(s, u"(") && Contains(s, u")");
  RemoveCurrencies(s);
  // A marker before a code taken out ("12.50 DR GBP") ends the text as it would without it.
  while (!s.empty() && s.back() == u' ') s.pop_back();
  // The point of an abbreviated marker ("12.50 Dr.", "12.50 Cr.", "12.50 Db.") is no decimal point.
  if (EndsWith(s, u"DR.") || EndsWith(s, u"CR.") || EndsWith(s, u"DB.")) s.pop_back();
  ApplyMarkers(s);
  // No-break spaces group thousands: U+00A0, and U+202F, which French formatting writes.
  for (std::u16string_view part : {u"R", u"KT", u"\u00A0", u"\u202F", u"'"}) RemoveAll(s, part);
  // A dash in place of the cents ("12,-", "1.234,-", Swiss "12.-") writes a whole amount.
  if (s.size() >= 3 && s.back() == u'-' && (s[s.size() - 2] == u',' || s[s.size() - 2] == u'.') &&
      IsDigit(s[s.size() - 3])) {
    s.pop_back();
    s += u"00";
  }
  if (!FixThirdFromEnd(s)) return false;
  if (!s.empty() && s.back() == u'-') MoveLastToFront(s, u'-');
  if (!skipTrimming) TrimLeading(s);
  s = platform::Trim(s);
  DetectSeparators(s);
  const char16_t decimal = platform::FormatSettings().DecimalSeparator;
  ApplyLocale(s, decimal);
  if (!skipTrimming) TrimTrailing(s, decimal);
  if (s.empty() || (s.size() == 1 && s[0] == decimal) || Contains(s, u"E")) return false;
  double read = 0;
  if (!ReadNumber(s, decimal, read) || read > kMaxAmount) return false;
  value = parenthesised && read > 0 ? -read : read;
  return true;
}

bool Convert(std::u16string_view text, double& value, bool skipTrimming) {
  if (text.size() > kMaxLength) return false;
  double plain = 0;
  if (ReadPlain(text, plain) || ReadGrouped(text, plain)) {
    if (plain > kMaxAmount) return false;
    value = plain;
    return true;
  }
  return ConvertInSteps(text, value, skipTrimming);
}

}  // namespace

bool TryConvertAmount(std::u16string_view text, double& value, bool skipTrimming) {
  value = 0;
  try {
    if (Convert(text, value, skipTrimming)) return true;
  } catch (const std::bad_alloc&) {
    throw;  // not the text's fault: the load fails instead of reading 0
  } catch (...) {
  }
  value = 0;
  return false;
}

double ConvertAmount(std::u16string_view text) {
  double value = 0;
  TryConvertAmount(text, value, false);
  return value;
}

void PrepareAmountFormat(std::uint8_t decimals, std::u16string& format) {
  const std::u16string zeros = std::u16string(u"0000000000000").substr(0, decimals);
  format = u"0." + zeros + u";-0." + zeros;
}

}  // namespace statement
