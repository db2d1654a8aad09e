#include "platform/Format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Text.h"

namespace platform {

namespace {

// 1 January 0001 and 1 January 10000 as day numbers.
constexpr double kMinDateTime = -693593;
constexpr double kMaxDateTime = 2958466;

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Appends `v` with at least `minWidth` digits.
void AppendDigits(std::u16string& out, int64_t v, int minWidth) {
  const bool neg = v < 0;
  uint64_t u = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  char16_t buf[48];
  char16_t* const end = buf + sizeof buf / sizeof buf[0];
  char16_t* p = end;
  do {
    *--p = static_cast<char16_t>(u'0' + u % 10);
    u /= 10;
  } while (u);
  if (minWidth <= 40) {
    while (end - p < minWidth) *--p = u'0';
    if (neg) *--p = u'-';
    out.append(p, static_cast<size_t>(end - p));
    return;
  }
  const auto digits = static_cast<size_t>(end - p);  // a width beyond the buffer
  if (neg) out += u'-';
  out.append(static_cast<size_t>(minWidth) - digits, u'0');
  out.append(p, digits);
}

std::u16string Digits(int64_t v, int minWidth) {
  std::u16string s;
  AppendDigits(s, v, minWidth);
  return s;
}

// ---------------------------------------------------------------------------------------
// Parsed patterns

// The parsed form of `pattern`. A column formats every row with the same few patterns, so
// the last ones parsed are kept, each under its full text.
template <class TParsed>
std::shared_ptr<const TParsed> ParsedPattern(std::u16string_view pattern) {
  constexpr size_t kKept = 8;
  thread_local std::vector<std::shared_ptr<const TParsed>> kept;
  thread_local size_t next = 0;
  for (const auto& p : kept)
    if (p->text == pattern) return p;
  auto parsed = std::make_shared<const TParsed>(pattern);
  if (kept.size() < kKept) {
    kept.push_back(parsed);
  } else {
    next = (next + 1) % kKept;
    kept[next] = parsed;
  }
  return parsed;
}

// ---------------------------------------------------------------------------------------
// Date and time patterns

struct TDateToken {
  enum Kind : uint8_t {
    Text, DateSep, TimeSep, Year, Month, Day, Hour, Minute, Second, Msec,
    AmPm,         // the pattern's own AM and PM texts
    CultureAmPm,  // the culture's
    ShortDate, LongDate, ShortTime, LongTime, DateAndTime
  };
  Kind kind;
  int count;            // letters in the run
  bool twelve;          // Hour: an AM/PM marker follows
  std::u16string text;  // Text: the literal; AmPm: the AM text
  std::u16string pm;    // AmPm: the PM text

  explicit TDateToken(Kind k, int n = 0, bool twelveHour = false, std::u16string_view am = {},
                      std::u16string_view pmText = {})
      : kind(k), count(n), twelve(twelveHour), text(am), pm(pmText) {}
};

// A date pattern cut into the parts FormatDateTime renders.
struct TDatePattern {
  std::u16string text;
  std::vector<TDateToken> tokens;

  explicit TDatePattern(std::u16string_view p) : text(p) {
    char16_t last = 0;
    size_t i = 0;
    while (i < p.size()) {
      const char16_t c = p[i];
      const char16_t u = Upper(c);
      if (c == u'"' || c == u'\'') {
        size_t end = p.find(c, i + 1);
        if (end == std::u16string_view::npos) end = p.size();
        AddText(p.substr(i + 1, end - i - 1));
        i = end + 1;
        continue;
      }
      if (c == u'/' || c == u':') {
        tokens.emplace_back(c == u'/' ? TDateToken::DateSep : TDateToken::TimeSep);
        ++i;
        continue;
      }
      if (u == u'A') {
        if (const size_t used = AddAmPm(p, i)) {
          i += used;
          last = u'A';
          continue;
        }
      }
      if (u < u'A' || u > u'Z') {
        AddText(p.substr(i, 1));
        ++i;
        continue;
      }
      const size_t n = Count(p, i);
      const char16_t letter = u == u'M' && last == u'H' ? u'N' : u;
      last = letter;
      AddLetters(letter, static_cast<int>(n), p.substr(i, n), Uses12Hour(p, i + n));
      i += n;
    }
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

  void AddText(std::u16string_view t) {
    if (tokens.empty() || tokens.back().kind != TDateToken::Text) tokens.emplace_back(TDateToken::Text);
    tokens.back().text += t;
  }

  // A marker starting with "a"; returns the characters used (0: none).
  size_t AddAmPm(std::u16string_view p, size_t i) {
    if (StartsAt(p, i, u"am/pm")) {
      tokens.emplace_back(TDateToken::AmPm, 0, false, p.substr(i, 2), p.substr(i + 3, 2));
      return 5;
    }
    if (StartsAt(p, i, u"a/p")) {
      tokens.emplace_back(TDateToken::AmPm, 0, false, p.substr(i, 1), p.substr(i + 2, 1));
      return 3;
    }
    if (StartsAt(p, i, u"ampm")) {
      tokens.emplace_back(TDateToken::CultureAmPm);
      return 4;
    }
    return 0;
  }

  void AddLetters(char16_t letter, int n, std::u16string_view run, bool twelve) {
    switch (letter) {
      case u'Y': tokens.emplace_back(TDateToken::Year, n); break;
      case u'M': tokens.emplace_back(TDateToken::Month, n); break;
      case u'D':
        tokens.emplace_back(n <= 4 ? TDateToken::Day : n == 5 ? TDateToken::ShortDate : TDateToken::LongDate, n);
        break;
      case u'H': tokens.emplace_back(TDateToken::Hour, n, twelve); break;
      case u'N': tokens.emplace_back(TDateToken::Minute, n); break;
      case u'S': tokens.emplace_back(TDateToken::Second, n); break;
      case u'Z': tokens.emplace_back(TDateToken::Msec, n); break;
      case u'T': tokens.emplace_back(n == 1 ? TDateToken::ShortTime : TDateToken::LongTime, n); break;
      case u'C': tokens.emplace_back(TDateToken::DateAndTime, n); break;
      default: AddText(run); break;
    }
  }
};

class TDateFormatter {
 public:
  TDateFormatter(TDateTime date, const TFormatSettings& fs, std::u16string& out) : fs_(fs), out_(out) {
    DecodeDate(date, year_, month_, day_);
    DecodeTime(date, hour_, minute_, second_, msec_);
    dayOfWeek_ = DayOfWeek(date);
    hasTime_ = hour_ || minute_ || second_ || msec_;
  }

  // Appends the formatted date to the output text.
  void Run(std::u16string_view pattern) { Append(pattern, 0); }

 private:
  void AppendMonth(int n) {
    if (n <= 2)
      AppendDigits(out_, month_, n);
    else if (month_ >= 1 && month_ <= 12)
      out_ += n == 3 ? fs_.ShortMonthNames[month_ - 1] : fs_.LongMonthNames[month_ - 1];
  }

  void AppendDay(int n) {
    if (n <= 2)
      AppendDigits(out_, day_, n);
    else if (n == 3)
      out_ += fs_.ShortDayNames[dayOfWeek_ - 1];
    else
      out_ += fs_.LongDayNames[dayOfWeek_ - 1];
  }

  void AppendHour(const TDateToken& t) {
    const int h = t.twelve ? (hour_ % 12 == 0 ? 12 : hour_ % 12) : hour_;
    AppendDigits(out_, h, t.count >= 2 ? 2 : 1);
  }

  void Append(std::u16string_view pattern, int level) {
    if (level > 2) return;  // the culture's formats may not nest endlessly
    const std::shared_ptr<const TDatePattern> parsed = ParsedPattern<TDatePattern>(pattern);
    const bool pm = hour_ >= 12;
    for (const TDateToken& t : parsed->tokens) {
      switch (t.kind) {
        case TDateToken::Text: out_ += t.text; break;
        case TDateToken::DateSep: out_ += fs_.DateSeparator; break;
        case TDateToken::TimeSep: out_ += fs_.TimeSeparator; break;
        case TDateToken::Year: AppendDigits(out_, t.count <= 2 ? year_ % 100 : year_, t.count <= 2 ? 2 : 4); break;
        case TDateToken::Month: AppendMonth(t.count); break;
        case TDateToken::Day: AppendDay(t.count); break;
        case TDateToken::Hour: AppendHour(t); break;
        case TDateToken::Minute: AppendDigits(out_, minute_, t.count >= 2 ? 2 : 1); break;
        case TDateToken::Second: AppendDigits(out_, second_, t.count >= 2 ? 2 : 1); break;
        case TDateToken::Msec: AppendDigits(out_, msec_, t.count >= 3 ? 3 : 1); break;
        case TDateToken::AmPm: out_ += pm ? t.pm : t.text; break;
        case TDateToken::CultureAmPm: out_ += pm ? fs_.TimePMString : fs_.TimeAMString; break;
        case TDateToken::ShortDate: Append(fs_.ShortDateFormat, level + 1); break;
        case TDateToken::LongDate: Append(fs_.LongDateFormat, level + 1); break;
        case TDateToken::ShortTime: Append(fs_.ShortTimeFormat, level + 1); break;
        case TDateToken::LongTime: Append(fs_.LongTimeFormat, level + 1); break;
        case TDateToken::DateAndTime:
          Append(fs_.ShortDateFormat, level + 1);
          if (hasTime_) {
            out_ += u' ';
            Append(fs_.LongTimeFormat, level + 1);
          }
          break;
      }
    }
  }

  const TFormatSettings& fs_;
  std::u16string& out_;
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

// Scientific text of `value`: the shortest that reads back as it, or rounded to
// `precision` fraction digits.
std::string_view Scientific(double value, char (&buf)[64], int precision = -1) {
  constexpr auto kScientific = std::chars_format::scientific;
  const auto res = precision < 0 ? std::to_chars(buf, buf + sizeof buf, value, kScientific)
                                 : std::to_chars(buf, buf + sizeof buf, value, kScientific, precision);
  return std::string_view(buf, static_cast<size_t>(res.ptr - buf));
}

// The value to 15 significant digits (the precision a double carries reliably). For a
// normal double the shortest text that reads back as the value is that rounding whenever
// it has at most 15 digits: 15-digit decimals lie further apart than neighbouring doubles.
// A value that is a decimal fraction with at most four places, as most amounts are: its
// digits come from the whole number value * 10^places, which reads back as the value.
bool ShortDecimal(double value, TDecimal& d) {
  static constexpr double kScales[] = {1, 10, 100, 1000, 10000};
  const double magnitude = std::fabs(value);
  if (!(magnitude < 1e10)) return false;
  for (int places = 0; places < 5; ++places) {
    const double scaled = std::nearbyint(magnitude * kScales[places]);
    if (scaled / kScales[places] != magnitude) continue;
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<uint64_t>(scaled)).ptr;
    size_t n = static_cast<size_t>(end - digits);
    const int exp = static_cast<int>(n) - places;
    while (n > 0 && digits[n - 1] == '0') --n;
    d.digits.assign(digits, n);
    d.exp = n > 0 && scaled != 0 ? exp : 0;
    return true;
  }
  return false;
}

TDecimal ToDecimal(double value) {
  TDecimal d;
  d.negative = std::signbit(value);
  if (ShortDecimal(value, d)) return d;
  char buf[64];
  std::string_view s = Scientific(std::fabs(value), buf);
  size_t e = s.find('e');
  const size_t digitCount = e > 1 ? e - 1 : e;  // "d.ddd" or "d"
  if (digitCount > 15 || std::fpclassify(value) == FP_SUBNORMAL) {
    s = Scientific(std::fabs(value), buf, 14);
    e = s.find('e');
  }
  char digits[24];
  size_t n = 0;
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') digits[n++] = s[i];
  while (n > 0 && digits[n - 1] == '0') --n;
  int exp10 = 0;
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exp10);
  d.digits.assign(digits, n);
  d.exp = n > 0 ? exp10 + 1 : 0;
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
  std::u16string s(static_cast<size_t>(std::max(d.exp, 0)), u'0');
  for (size_t i = 0; i < s.size() && i < d.digits.size(); ++i) s[i] = static_cast<char16_t>(d.digits[i]);
  return s;
}

std::u16string FractionDigits(const TDecimal& d, int count) {
  std::u16string s(static_cast<size_t>(std::max(count, 0)), u'0');
  for (int i = 0; i < count; ++i) {
    const int pos = d.exp + i;
    if (pos >= 0 && pos < static_cast<int>(d.digits.size())) s[i] = static_cast<char16_t>(d.digits[pos]);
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

// A number pattern cut into its sections.
struct TNumberPattern {
  std::u16string text;
  std::vector<TNumberSection> sections;
  std::vector<bool> present;  // the section's text is not empty

  int fixedDecimals = -1;  // "0.00;-0.00" with this many zeros after each point

  explicit TNumberPattern(std::u16string_view pattern) : text(pattern) {
    for (std::u16string_view part : SplitSections(pattern)) {
      sections.push_back(ParseSection(part));
      present.push_back(!part.empty());
    }
    fixedDecimals = FixedDecimals(pattern);
  }
};

// What "0.00;-0.00" (with `decimals` zeros) renders: the minus sign unless the value rounds
// to zero, the whole digits (at least "0"), the separator and the rounded decimals.
void AppendFixed(std::u16string& out, TDecimal d, int decimals, const TFormatSettings& fs) {
  RoundDecimal(d, decimals);
  if (d.negative && !d.digits.empty()) out += u'-';
  if (d.exp > 0)
    out += IntegerDigits(d);
  else
    out += u'0';
  out += fs.DecimalSeparator;
  out += FractionDigits(d, decimals);
}

// The eight decimal digits of `x` (below 10^8) as ASCII, the first digit in the lowest byte:
// the two halves of four digits, then their pairs, then their digits, split in all lanes at
// once. The multiply-shifts divide exactly in these ranges (by 100 below 10^4, by 10 below
// 100) and no lane's product reaches the next lane.
uint64_t EightDigits(uint64_t x) {
  uint64_t v = x / 10000 | (x % 10000) << 32;
  uint64_t upper = (v * 10486 >> 20) & 0x0000007F0000007Full;
  v = upper | (v - upper * 100) << 16;
  upper = (v * 103 >> 10) & 0x000F000F000F000Full;
  v = upper | (v - upper * 10) << 8;
  return v + 0x3030303030303030ull;
}

// The digits of EightDigits in memory order.
void PutEight(char* out, uint64_t digits) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &digits, sizeof digits);
  } else {
    for (int k = 0; k < 8; ++k) out[k] = static_cast<char>(digits >> (8 * k));
  }
}

// Copies `size` ASCII characters; for bytes, a fixed `N` of them are moved, which both
// sides have room for.
template <size_t N, class TChar>
void CopyDigits(TChar* out, const char* from, size_t size) {
  if constexpr (sizeof(TChar) == 1) {
    std::memcpy(out, from, N);
  } else {
    for (size_t k = 0; k < size; ++k) out[k] = static_cast<TChar>(from[k]);
  }
}

// AppendFixed without decimal digit strings, for a value whose rounding to `decimals` places
// cannot depend on the 15-digit rounding before it: its scaled value lies clear of a tie.
// Writes to `out` (kFixedFastRoom characters) and gives the end; null for any other value.
template <class TChar>
TChar* WriteFixedFast(TChar* out, double value, int decimals, TChar decimalSeparator) {
  static constexpr double kScales[] = {1, 10, 100, 1000, 10000, 1e5, 1e6};
  if (decimals < 0 || decimals >= static_cast<int>(std::size(kScales))) return nullptr;
  const double scaled = std::fabs(value) * kScales[decimals];
  if (!(scaled < 1e12)) return nullptr;
  // The 15-digit rounding moves the scaled value by at most scaled * 5e-15; the product
  // itself is off by far less than the margin's second term.
  const auto floor = static_cast<int64_t>(scaled);  // not negative
  const double fraction = scaled - static_cast<double>(floor);
  const auto whole = static_cast<uint64_t>(floor);
  const double margin = scaled * 1e-14 + 1e-9;
  if (std::fabs(fraction - 0.5) <= margin) return nullptr;
  const uint64_t units = fraction > 0.5 ? whole + 1 : whole;  // at most 10^12
  // Their count of digits from the bit width (times log10(2), floored), then one more at a
  // power of ten or past it; setting the low bit keeps the count and gives 0 one digit.
  static constexpr uint64_t kPowers[] = {1,         10,         100,         1000,         10000,
                                         100000,    1000000,    10000000,    100000000,    1000000000,
                                         10000000000, 100000000000, 1000000000000};
  const uint64_t odd = units | 1;
  const int floorLog = std::bit_width(odd) * 1233 >> 12;
  const int count = floorLog + (odd >= kPowers[floorLog] ? 1 : 0);
  // All 16 digits with leading zeros, and room for the fixed-size copies from the last two.
  constexpr uint64_t kEightZeros = 0x3030303030303030ull;
  char digits[32] = {};
  PutEight(digits, units >= 100000000 ? EightDigits(units / 100000000) : kEightZeros);
  PutEight(digits + 8, EightDigits(units % 100000000));
  // The whole part takes the digits left of the decimals, at least "0".
  const auto fractionSize = static_cast<size_t>(decimals);
  const auto wholeSize = static_cast<size_t>(std::max(count - decimals, 1));
  const char* const decimalDigits = digits + 16 - fractionSize;
  TChar* p = out;
  if (units != 0 && std::signbit(value)) *p++ = '-';
  CopyDigits<16>(p, decimalDigits - wholeSize, wholeSize);
  p += wholeSize;
  *p++ = decimalSeparator;
  CopyDigits<8>(p, decimalDigits, fractionSize);
  return p + fractionSize;
}

bool AppendFixedFast(std::u16string& out, double value, int decimals, const TFormatSettings& fs) {
  char16_t text[kFixedFastRoom];
  const char16_t* end = WriteFixedFast(text, value, decimals, fs.DecimalSeparator);
  if (!end) return false;
  out.append(text, static_cast<size_t>(end - text));
  return true;
}

class TNumberRenderer {
 public:
  TNumberRenderer(const TNumberSection& s, const TFormatSettings& fs) : s_(s), fs_(fs) {}

  // Appends `m`, already rounded to the section's decimal places, to `out`.
  void Run(TDecimal m, bool minus, std::u16string& out) {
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

    if (minus) out += u'-';
    int intSlot = 0, fracSlot = 0;
    for (const TNumberToken& t : s_.tokens) {
      switch (t.kind) {
        case TNumberToken::Literal: out += t.text; break;
        case TNumberToken::Point:
          if (s_.intPlaces == 0) out += intDigits_;  // no placeholder of their own before the point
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

int FixedDecimals(std::u16string_view pattern) {
  // "0." zeros ";-0." zeros
  if (pattern.size() < 8 || pattern.size() % 2 != 0) return -1;
  const size_t n = (pattern.size() - 6) / 2;
  if (n > 15) return -1;
  const std::u16string_view zeros = pattern.substr(2, n);
  if (pattern.substr(0, 2) != u"0." || zeros.find_first_not_of(u'0') != std::u16string_view::npos ||
      pattern.substr(2 + n, 4) != u";-0." || pattern.substr(6 + n) != zeros)
    return -1;
  return static_cast<int>(n);
}

char* FormatFixedFast(char* out, double value, int decimals, char decimalSeparator) {
  return WriteFixedFast(out, value, decimals, decimalSeparator);
}

void AppendDateTime(std::u16string& out, std::u16string_view pattern, TDateTime date, const TFormatSettings& fs) {
  // Years 1 to 9999 only (NaN fails both tests).
  if (!(std::trunc(date) >= kMinDateTime && date < kMaxDateTime)) return;
  if (pattern.empty()) pattern = u"c";
  TDateFormatter(date, fs, out).Run(pattern);
}

std::u16string FormatDateTime(std::u16string_view pattern, TDateTime date, const TFormatSettings& fs) {
  std::u16string out;
  AppendDateTime(out, pattern, date, fs);
  return out;
}

std::u16string FormatDateTime(std::u16string_view pattern, TDateTime date) {
  return FormatDateTime(pattern, date, FormatSettings());
}

void AppendFloat(std::u16string& out, std::u16string_view pattern, double value, const TFormatSettings& fs) {
  if (std::isnan(value)) {
    out += u"NAN";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? u"INF" : u"-INF";
    return;
  }
  const std::shared_ptr<const TNumberPattern> parsed = ParsedPattern<TNumberPattern>(pattern);
  const std::vector<TNumberSection>& sections = parsed->sections;
  auto present = [&](size_t i) { return i < parsed->present.size() && parsed->present[i]; };

  if (parsed->fixedDecimals > 0 && AppendFixedFast(out, value, parsed->fixedDecimals, fs)) return;
  TDecimal d = ToDecimal(value);
  if (parsed->fixedDecimals > 0) {
    AppendFixed(out, std::move(d), parsed->fixedDecimals, fs);
    return;
  }
  size_t index = 0;
  if (d.negative && present(1)) index = 1;
  if (!HasDigits(sections[index]) && sections[index].tokens.empty()) {
    out += GeneralText(d, fs);
    return;
  }
  if (!sections[index].scientific) RoundDecimal(d, sections[index].fracPlaces);
  bool minus = d.negative && index == 0;
  if (d.digits.empty()) {  // zero, or rounded to zero: never "-0"
    index = present(2) ? 2 : 0;
    minus = false;
  }
  const TNumberSection& s = sections[index];
  if (!HasDigits(s)) {
    for (const TNumberToken& t : s.tokens) out += t.text;
    return;
  }
  if (!s.scientific) RoundDecimal(d, s.fracPlaces);
  TNumberRenderer(s, fs).Run(std::move(d), minus, out);
}

std::u16string FormatFloat(std::u16string_view pattern, double value, const TFormatSettings& fs) {
  std::u16string out;
  AppendFloat(out, pattern, value, fs);
  return out;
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
