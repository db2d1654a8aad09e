#include "platform/Format.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/Text.h"

namespace platform {

namespace {

// 1 January 0001 and 1 January 10000 as day numbers.
constexpr double kMinDateTime = -693593;
constexpr double kMaxDateTime = 2958466;

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

std::u16string Digits(int64_t v, int minWidth) {
  const bool neg = v < 0;
  uint64_t u = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  std::u16string s;
  do {
    s.insert(s.begin(), static_cast<char16_t>(u'0' + u % 10));
    u /= 10;
  } while (u);
  while (static_cast<int>(s.size()) < minWidth) s.insert(s.begin(), u'0');
  if (neg) s.insert(s.begin(), u'-');
  return s;
}

// ---------------------------------------------------------------------------------------
// Date and time patterns

class TDateFormatter {
 public:
  TDateFormatter(TDateTime date, const TFormatSettings& fs) : fs_(fs) {
    DecodeDate(date, year_, month_, day_);
    DecodeTime(date, hour_, minute_, second_, msec_);
    dayOfWeek_ = DayOfWeek(date);
    hasTime_ = hour_ || minute_ || second_ || msec_;
  }

  std::u16string Run(std::u16string_view pattern) {
    Append(pattern, 0);
    return std::move(out_);
  }

 private:
  // Number of consecutive copies of the letter at `i` (case-insensitive).
  static size_t Count(std::u16string_view p, size_t i) {
    size_t n = 1;
    while (i + n < p.size() && Upper(p[i + n]) == Upper(p[i])) ++n;
    return n;
  }

  static bool StartsAt(std::u16string_view p, size_t i, std::u16string_view word) {
    return p.size() - i >= word.size() && SameText(p.substr(i, word.size()), word);
  }

  // True when the first unquoted "a" after an hour, before the next hour, starts an AM/PM marker.
  static bool Uses12Hour(std::u16string_view p, size_t from) {
    for (size_t i = from; i < p.size(); ++i) {
      const char16_t u = Upper(p[i]);
      if (p[i] == u'"' || p[i] == u'\'') {
        const size_t end = p.find(p[i], i + 1);
        if (end == std::u16string_view::npos) return false;
        i = end;
      } else if (u == u'A') {
        return StartsAt(p, i, u"am/pm") || StartsAt(p, i, u"a/p") || StartsAt(p, i, u"ampm");
      } else if (u == u'H') {
        return false;
      }
    }
    return false;
  }

  void AppendMonth(size_t n) {
    if (n <= 2)
      out_ += Digits(month_, static_cast<int>(n));
    else if (month_ >= 1 && month_ <= 12)
      out_ += n == 3 ? fs_.ShortMonthNames[month_ - 1] : fs_.LongMonthNames[month_ - 1];
  }

  void AppendDay(size_t n, int level) {
    if (n <= 2)
      out_ += Digits(day_, static_cast<int>(n));
    else if (n == 3)
      out_ += fs_.ShortDayNames[dayOfWeek_ - 1];
    else if (n == 4)
      out_ += fs_.LongDayNames[dayOfWeek_ - 1];
    else if (n == 5)
      Append(fs_.ShortDateFormat, level + 1);
    else
      Append(fs_.LongDateFormat, level + 1);
  }

  // Handles a marker starting with "a"; returns the characters used (0: none).
  size_t AppendAmPm(std::u16string_view p, size_t i) {
    const bool pm = hour_ >= 12;
    if (StartsAt(p, i, u"am/pm")) {
      const std::u16string_view word = p.substr(i + (pm ? 3 : 0), 2);
      out_ += word;
      return 5;
    }
    if (StartsAt(p, i, u"a/p")) {
      out_ += p[i + (pm ? 2 : 0)];
      return 3;
    }
    if (StartsAt(p, i, u"ampm")) {
      out_ += pm ? fs_.TimePMString : fs_.TimeAMString;
      return 4;
    }
    return 0;
  }

  void Append(std::u16string_view p, int level) {
    if (level > 2) return;  // the culture's formats may not nest endlessly
    char16_t last = 0;
    size_t i = 0;
    while (i < p.size()) {
      const char16_t c = p[i];
      const char16_t u = Upper(c);
      if (c == u'"' || c == u'\'') {
        size_t end = p.find(c, i + 1);
        if (end == std::u16string_view::npos) end = p.size();
        out_ += p.substr(i + 1, end - i - 1);
        i = end + 1;
        continue;
      }
      if (c == u'/') { out_ += fs_.DateSeparator; ++i; continue; }
      if (c == u':') { out_ += fs_.TimeSeparator; ++i; continue; }
      if (u == u'A') {
        if (const size_t used = AppendAmPm(p, i)) { i += used; last = u'A'; continue; }
      }
      if (u < u'A' || u > u'Z') { out_ += c; ++i; continue; }
      const size_t n = Count(p, i);
      const char16_t token = u == u'M' && last == u'H' ? u'N' : u;
      last = token;
      switch (token) {
        case u'Y': out_ += n <= 2 ? Digits(year_ % 100, 2) : Digits(year_, 4); break;
        case u'M': AppendMonth(n); break;
        case u'D': AppendDay(n, level); break;
        case u'H': {
          int h = hour_;
          if (Uses12Hour(p, i + n)) h = h % 12 == 0 ? 12 : h % 12;
          out_ += Digits(h, n >= 2 ? 2 : 1);
          break;
        }
        case u'N': out_ += Digits(minute_, n >= 2 ? 2 : 1); break;
        case u'S': out_ += Digits(second_, n >= 2 ? 2 : 1); break;
        case u'Z': out_ += Digits(msec_, n >= 3 ? 3 : 1); break;
        case u'T': Append(n == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat, level + 1); break;
        case u'C':
          Append(fs_.ShortDateFormat, level + 1);
          if (hasTime_) {
            out_ += u' ';
            Append(fs_.LongTimeFormat, level + 1);
          }
          break;
        default: out_ += p.substr(i, n); break;
      }
      i += n;
    }
  }

  const TFormatSettings& fs_;
  std::u16string out_;
  int year_ = 0, month_ = 0, day_ = 0, hour_ = 0, minute_ = 0, second_ = 0, msec_ = 0, dayOfWeek_ = 1;
  bool hasTime_ = false;
};

// ---------------------------------------------------------------------------------------
// Decimal digits of a double

// A non-negative decimal value: digits "d0 d1 ..." standing for 0.d0d1... * 10^exp.
struct TDecimal {
  std::string digits;  // no leading zeros; empty for zero
  int exp = 0;
  bool negative = false;
};

// The value to 15 significant digits (the precision a double carries reliably).
TDecimal ToDecimal(double value) {
  TDecimal d;
  d.negative = std::signbit(value);
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  std::string s(buf, res.ptr);
  const size_t e = s.find('e');
  int exp10 = 0;
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exp10);
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') d.digits += s[i];
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  d.exp = exp10 + 1;
  if (d.digits.empty()) d.exp = 0;
  return d;
}

// Rounds half away from zero to `decimals` places after the point.
void RoundDecimal(TDecimal& d, int decimals) {
  const int keep = d.exp + decimals;  // digits that stay
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    d.exp = 0;
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0)
      ++d.digits[i];
    else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exp;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exp = 0;
}

std::u16string IntegerDigits(const TDecimal& d) {
  std::u16string s;
  for (int i = 0; i < d.exp; ++i)
    s += i < static_cast<int>(d.digits.size()) ? static_cast<char16_t>(d.digits[i]) : u'0';
  return s;
}

std::u16string FractionDigits(const TDecimal& d, int count) {
  std::u16string s;
  for (int i = 0; i < count; ++i) {
    const int pos = d.exp + i;
    s += pos >= 0 && pos < static_cast<int>(d.digits.size()) ? static_cast<char16_t>(d.digits[pos]) : u'0';
  }
  return s;
}

// ---------------------------------------------------------------------------------------
// Number patterns

struct TNumberToken {
  enum Kind { Literal, Digit, Point, Exponent } kind;
  std::u16string text;  // Literal: the text; Digit: "0" or "#"; Exponent: "+" or "-"
  int expDigits = 0;
};

struct TNumberSection {
  std::vector<TNumberToken> tokens;
  bool grouping = false;
  bool scientific = false;
  int intPlaces = 0;   // digit placeholders before the point
  int minInt = 0;      // of which required ("0" from the first one on)
  int fracPlaces = 0;  // digit placeholders after the point
  int minFrac = 0;     // up to the last "0"
};

std::vector<std::u16string_view> SplitSections(std::u16string_view p) {
  std::vector<std::u16string_view> out;
  size_t start = 0;
  char16_t quote = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    if (quote) {
      if (p[i] == quote) quote = 0;
    } else if (p[i] == u'"' || p[i] == u'\'') {
      quote = p[i];
    } else if (p[i] == u';') {
      out.push_back(p.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(p.substr(start));
  return out;
}

TNumberSection ParseSection(std::u16string_view p) {
  TNumberSection s;
  bool afterPoint = false;
  int firstZero = -1, lastFracZero = -1;
  auto literal = [&](std::u16string_view t) {
    if (!s.tokens.empty() && s.tokens.back().kind == TNumberToken::Literal)
      s.tokens.back().text += t;
    else
      s.tokens.push_back({TNumberToken::Literal, std::u16string(t)});
  };
  for (size_t i = 0; i < p.size(); ++i) {
    const char16_t c = p[i];
    if (c == u'"' || c == u'\'') {
      size_t end = p.find(c, i + 1);
      if (end == std::u16string_view::npos) end = p.size();
      literal(p.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == u'0' || c == u'#') {
      s.tokens.push_back({TNumberToken::Digit, std::u16string(1, c)});
      if (afterPoint) {
        if (c == u'0') lastFracZero = s.fracPlaces;
        ++s.fracPlaces;
      } else {
        if (c == u'0' && firstZero < 0) firstZero = s.intPlaces;
        ++s.intPlaces;
      }
    } else if (c == u'.' && !afterPoint && !s.scientific) {
      afterPoint = true;
      s.tokens.push_back({TNumberToken::Point, {}});
    } else if (c == u',' && !s.scientific) {
      s.grouping = true;
    } else if ((c == u'E' || c == u'e') && !s.scientific && i + 1 < p.size() &&
               (p[i + 1] == u'+' || p[i + 1] == u'-')) {
      TNumberToken t{TNumberToken::Exponent, std::u16string(1, p[i + 1])};
      i += 2;
      while (i < p.size() && p[i] == u'0') {
        ++t.expDigits;
        ++i;
      }
      --i;
      s.tokens.push_back(t);
      s.scientific = true;
    } else {
      literal(std::u16string_view(&p[i], 1));
    }
  }
  s.minInt = firstZero < 0 ? 0 : s.intPlaces - firstZero;
  s.minFrac = lastFracZero + 1;
  return s;
}

bool HasDigits(const TNumberSection& s) { return s.intPlaces + s.fracPlaces > 0; }

class TNumberRenderer {
 public:
  TNumberRenderer(const TNumberSection& s, const TFormatSettings& fs) : s_(s), fs_(fs) {}

  // `d` is already rounded to the section's decimal places.
  std::u16string Run(const TDecimal& d, bool minus) {
    TDecimal m = d;
    int exponent = 0;
    if (s_.scientific && !m.digits.empty()) {
      const int want = s_.intPlaces > 0 ? s_.intPlaces : 1;
      exponent = m.exp - want;
      m.exp = want;
      RoundDecimal(m, s_.fracPlaces);
      if (m.exp > want) {  // rounding carried into a new digit
        ++exponent;
        m.exp = want;
      }
    }
    intDigits_ = IntegerDigits(m);
    while (static_cast<int>(intDigits_.size()) < s_.minInt) intDigits_.insert(intDigits_.begin(), u'0');
    fracDigits_ = FractionDigits(m, s_.fracPlaces);
    while (static_cast<int>(fracDigits_.size()) > s_.minFrac && fracDigits_.back() == u'0')
      fracDigits_.pop_back();

    std::u16string out = minus ? u"-" : u"";
    int intSlot = 0, fracSlot = 0;
    for (const TNumberToken& t : s_.tokens) {
      switch (t.kind) {
        case TNumberToken::Literal: out += t.text; break;
        case TNumberToken::Point:
          if (!fracDigits_.empty()) out += fs_.DecimalSeparator;
          break;
        case TNumberToken::Digit:
          if (intSlot < s_.intPlaces)
            AppendIntSlot(out, intSlot++);
          else if (fracSlot < static_cast<int>(fracDigits_.size()))
            out += fracDigits_[fracSlot++];
          else
            ++fracSlot;
          break;
        case TNumberToken::Exponent:
          out += u'E';
          if (exponent < 0)
            out += u'-';
          else if (t.text == u"+")
            out += u'+';
          out += Digits(exponent < 0 ? -exponent : exponent, t.expDigits);
          break;
      }
    }
    return out;
  }

 private:
  // Placeholder `slot` of the integer part takes its digit; the first one also takes the
  // digits that have no placeholder of their own.
  void AppendIntSlot(std::u16string& out, int slot) {
    const int len = static_cast<int>(intDigits_.size());
    const int offset = len - s_.intPlaces;  // digit index of slot 0
    const int from = slot == 0 ? 0 : offset + slot;
    const int to = offset + slot;
    for (int k = from < 0 ? 0 : from; k <= to; ++k) {
      if (k < 0 || k >= len) continue;
      out += intDigits_[k];
      const int fromRight = len - 1 - k;
      if (s_.grouping && fromRight > 0 && fromRight % 3 == 0) out += fs_.ThousandSeparator;
    }
  }

  const TNumberSection& s_;
  const TFormatSettings& fs_;
  std::u16string intDigits_, fracDigits_;
};

std::u16string GeneralText(const TDecimal& d, const TFormatSettings& fs) {
  if (d.digits.empty()) return u"0";
  std::u16string out = d.negative ? u"-" : u"";
  const int e = d.exp - 1;  // exponent of the first digit
  const int n = static_cast<int>(d.digits.size());
  if (e >= 15 || e < -4) {
    out += static_cast<char16_t>(d.digits[0]);
    if (n > 1) {
      out += fs.DecimalSeparator;
      for (int i = 1; i < n; ++i) out += static_cast<char16_t>(d.digits[i]);
    }
    out += u'E';
    out += Digits(e, 1);
    return out;
  }
  out += d.exp > 0 ? IntegerDigits(d) : u"0";
  const int frac = n - d.exp;
  if (frac > 0) {
    out += fs.DecimalSeparator;
    out += FractionDigits(d, frac);
  }
  return out;
}

}  // namespace

std::u16string FormatDateTime(std::u16string_view pattern, TDateTime date, const TFormatSettings& fs) {
  // Years 1 to 9999 only (NaN fails both tests).
  if (!(date >= kMinDateTime && date < kMaxDateTime)) return u"";
  if (pattern.empty()) pattern = u"c";
  return TDateFormatter(date, fs).Run(pattern);
}

std::u16string FormatDateTime(std::u16string_view pattern, TDateTime date) {
  return FormatDateTime(pattern, date, FormatSettings());
}

std::u16string FormatFloat(std::u16string_view pattern, double value, const TFormatSettings& fs) {
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value > 0 ? u"INF" : u"-INF";
  const std::vector<std::u16string_view> parts = SplitSections(pattern);
  std::vector<TNumberSection> sections;
  for (std::u16string_view part : parts) sections.push_back(ParseSection(part));
  auto present = [&](size_t i) { return i < parts.size() && !parts[i].empty(); };

  TDecimal d = ToDecimal(value);
  size_t index = 0;
  if (d.negative && present(1)) index = 1;
  if (!HasDigits(sections[index]) && sections[index].tokens.empty()) return GeneralText(d, fs);
  if (!sections[index].scientific) RoundDecimal(d, sections[index].fracPlaces);
  bool minus = d.negative && index == 0;
  if (d.digits.empty()) {  // zero, or rounded to zero: never "-0"
    index = present(2) ? 2 : 0;
    minus = false;
  }
  const TNumberSection& s = sections[index];
  if (!HasDigits(s)) {
    std::u16string out;
    for (const TNumberToken& t : s.tokens) out += t.text;
    return out;
  }
  if (!s.scientific) RoundDecimal(d, s.fracPlaces);
  return TNumberRenderer(s, fs).Run(d, minus);
}

std::u16string FormatFloat(std::u16string_view pattern, double value) {
  return FormatFloat(pattern, value, FormatSettings());
}

std::u16string FloatToStr(double value, const TFormatSettings& fs) {
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value > 0 ? u"INF" : u"-INF";
  TDecimal d = ToDecimal(value);
  return GeneralText(d, fs);
}

std::u16string FloatToStr(double value) { return FloatToStr(value, FormatSettings()); }

bool TryStrToFloat(std::u16string_view s, double& value, const TFormatSettings& fs) {
  size_t i = 0, n = s.size();
  while (i < n && s[i] == u' ') ++i;
  while (n > i && s[n - 1] == u' ') --n;
  std::string ascii;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) {
    if (s[i] == u'-') ascii += '-';
    ++i;
  }
  int digits = 0;
  bool point = false;
  for (; i < n; ++i) {
    const char16_t c = s[i];
    if (c >= u'0' && c <= u'9') {
      ascii += static_cast<char>(c);
      ++digits;
    } else if (c == fs.DecimalSeparator && !point) {
      ascii += '.';
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < n && (s[i] == u'e' || s[i] == u'E')) {
    ascii += 'e';
    ++i;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ascii += static_cast<char>(s[i++]);
    int expDigits = 0;
    for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i, ++expDigits) ascii += static_cast<char>(s[i]);
    if (expDigits == 0) return false;
  }
  if (i != n) return false;
  double v = 0;
  auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
  if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool TryStrToFloat(std::u16string_view s, double& value) { return TryStrToFloat(s, value, FormatSettings()); }

bool TryStrToInt(std::u16string_view s, int& value) {
  const std::u16string t = Trim(s);
  size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) neg = t[i++] == u'-';
  int base = 10;
  if (i < t.size() && t[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  if (i == t.size()) return false;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    const char16_t c = t[i];
    int digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (base == 16 && Upper(c) >= u'A' && Upper(c) <= u'F')
      digit = Upper(c) - u'A' + 10;
    else
      return false;
    v = v * base + digit;
    if (v > static_cast<int64_t>(std::numeric_limits<int>::max()) + 1) return false;
  }
  if (neg) v = -v;
  if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace platform
