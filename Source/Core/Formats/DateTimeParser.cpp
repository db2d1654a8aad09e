/*
 * Parses date and time text into TDateTime serial values by trying pattern strings against it, one
 * TPatternMatch per attempt. CoreParse chooses a date list from the order of d, M and y in the
 * culture's short date pattern and tries each date pattern alone. When an attempt stops at a
 * boundary between kinds of characters (incomplete), CoreParse pairs the same date pattern with
 * every time pattern; after that come day-month patterns, then time patterns alone or followed by
 * a date. A match walks text and pattern together, filling a TParseState that Finish turns into
 * the serial value. TryParseExact matches the caller's patterns strictly, and
 * DateTimeFormatInfo::Current keeps one copy of the culture's names per thread.
 */
#include "Source/Core/Formats/DateTimeParser.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Source/Core/Convert.h"
#include "Source/Core/VvStrings.h"
#include "platform/Text.h"

namespace vv {

namespace {

using platform::TDateTime;
using Patterns = std::vector<std::u16string>;

// Order of trial is list order, so an earlier entry wins when two could match; "/" is a date
// separator token, which lenient matching satisfies with any single non-digit, non-letter
// character that is not a time separator.
const Patterns& YearDayMonth() {
  static const Patterns p = {u"yyyy/M/dT", u"M/yyyy/dT", u"yyyy'年'M'月'd'日", u"yyyy/d/MMMM", u"yyyy/MMM/d",
                             u"d/MMMM/yyyy", u"MMM/d/yyyy", u"d/yyyy/MMMM", u"MMM/yyyy/d", u"yy/d/M"};
  return p;
}
const Patterns& YearMonthDay() {
  static const Patterns p = {u"yyyy/M/dT", u"M/yyyy/dT", u"yyyy'年'M'月'd'日", u"yyyy/MMMM/d",
                             u"yyyy/d/MMM", u"MMMM/d/yyyy", u"d/MMM/yyyy", u"MMMM/yyyy/d",
                             u"d/yyyy/MMM", u"yy/MMMM/d", u"yy/d/MMM", u"MMM/yy/d"};
  return p;
}
const Patterns& DayMonthYear() {
  static const Patterns p = {u"yyyy/M/dT", u"M/yyyy/dT", u"yyyy'年'M'月'd'日", u"yyyy/MMMM/d",
                             u"yyyy/d/MMM", u"d/MMMM/yyyy", u"MMM/d/yyyy", u"MMMM/yyyy/d",
                             u"d/yyyy/MMM", u"d/MMMM/yy", u"yy/MMM/d", u"d/yy/MMM",
                             u"yy/d/MMM", u"MMM/d/yy", u"MMM/yy/d"};
  return p;
}
const Patterns& MonthDayYear() {
  static const Patterns p = {u"yyyy/M/dT", u"M/yyyy/dT", u"yyyy'年'M'月'd'日", u"yyyy/MMMM/d",
                             u"yyyy/d/MMM", u"MMMM/d/yyyy", u"d/MMM/yyyy", u"MMMM/yyyy/d",
                             u"d/yyyy/MMM", u"MMMM/d/yy", u"MMM/yy/d", u"d/MMM/yy",
                             u"yy/MMM/d", u"d/yy/MMM", u"yy/d/MMM"};
  return p;
}
// Used when the short date pattern lacks d, M or y, or places them in an order no other list
// covers.
const Patterns& GenericDates() {
  static const Patterns p = {u"yyyy/M/dT", u"yyyy/M/d", u"M/yyyy/dT", u"M/yyyy/d",
                             u"yyyy'年'M'月'd'日", u"yyyy'-'M'-'dT", u"yyyy'-'M'-'d"};
  return p;
}
// Tried after an incomplete date match as the second part, or first on their own; fraction widths,
// AM/PM and zone forms each get their own entry.
const Patterns& Times() {
  static const Patterns p = {u"H:m:s.fff zzz", u"H:m:s.fffffffzzz", u"H:m:s.fffffff", u"H:m:s.ffffff",
                             u"H:m:s.ffffffzzz", u"H:m:s.fffff", u"H:m:s.ffff", u"H:m:s.fff",
                             u"H:m:s.ff", u"H:m:s.f", u"H:m:s tt zzz", u"H:m:szzz",
                             u"H:m:s", u"H:mzzz", u"H:m", u"H tt", u"H'時'm'分's'秒'"};
  return p;
}
// Day-month forms without a year, picked when d precedes M in the culture's pattern; MonthFirst
// serves the other order.
const Patterns& DayFirst() {
  static const Patterns p = {u"d/MMMM", u"MMM/yy", u"yyyy/MMMM"};
  return p;
}
const Patterns& MonthFirst() {
  static const Patterns p = {u"MMMM/d", u"d/MMM", u"yyyy/MMMM"};
  return p;
}

const std::u16string kNotRecognized = u"String was not recognized as a valid DateTime.";

// Every control character counts as blank here, along with the space.
bool IsBlank(char16_t c) { return c <= u' '; }

std::u16string_view TrimBlanks(std::u16string_view s, int styles) {
  if (styles & AllowLeadingWhite)
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  if (styles & AllowTrailingWhite)
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Decimal digit value of a character the Unicode class counts as a digit; -1 for others.
// Unicode decimal digits come in runs of ten from zero to nine.
int DigitValue(char16_t c) {
  // ASCII digits are read directly; other non-digits and characters below 0x80 give -1.
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c < 0x80 || !Char_IsDigit(c)) return -1;
  int value = 0;
  while (value < 9 && Char_IsDigit(char16_t(c - value - 1))) ++value;
  return value;
}

bool IsLetterAt(std::u16string_view text, std::size_t pos) {
  return pos < text.size() && Char_IsLetter(text[pos]);
}

bool IsDigitAt(std::u16string_view text, std::size_t pos) {
  return pos < text.size() && DigitValue(text[pos]) >= 0;
}

// The fields one matching attempt reads; -1 means not read.
struct TParseState {
  // -1 marks a field as unread, and each reader refuses a field already set, so a pattern that
  // names a field twice fails.
  int Day = -1, DayOfWeek = -1, Month = -1, Year = -1;
  int Hour = -1, Minute = -1, Second = -1;
  double Fraction = -1;
  int AmPm = -1;
  int ZoneSign = -1, ZoneHours = -1, ZoneMinutes = -1;
  bool Utc = false;
  // Set by the H letter so Finish can refuse, in exact mode, an H hour that conflicts with an
  // AM/PM designator.
  bool HourFromH = false;
};

// At least `minimum` and at most `maximum` digits; a fixed width needs exactly `maximum`.
int ParseNumber(std::u16string_view text, std::size_t pos, int minimum, int maximum, bool fixedWidth,
                bool lenient, int& value) {
  value = 0;
  // Lenient matching reads any width up to the maximum, so "5" fills a two-digit field.
  if (lenient) fixedWidth = false;
  int count = 0;
  if (fixedWidth) {
    // A fixed width takes exactly maximum characters unchecked; the loop below rejects any
    // non-digit, so "5:" fails a fixed field of 2.
    count = maximum;
  } else {
    while (count < maximum && IsDigitAt(text, pos + count)) ++count;
  }
  // The result is the count of characters consumed, not the value.
  if (count < minimum || pos + count > text.size()) return -1;
  int v = 0;
  for (int i = 0; i < count; ++i) {
    int d = DigitValue(text[pos + i]);
    if (d < 0) return -1;
    v = v * 10 + d;
  }
  value = v;
  return count;
}

// Case-folded comparison of the next `length` characters (0: the value's length).
int ParseString(std::u16string_view text, std::size_t pos, int length, std::u16string_view value) {
  // A positive length compares only that prefix of the value: length 1 with "PM" checks "P" alone.
  std::size_t n = length <= 0 ? value.size() : std::size_t(length);
  if (n > value.size() || pos > text.size() || text.size() - pos < n) return -1;
  if (String_Compare(text.substr(pos, n), value.substr(0, n), 1) != 0) return -1;
  return int(n);
}

template <std::size_t N>
int ParseEnum(std::u16string_view text, std::size_t pos, const std::array<std::u16string, N>& names,
              const std::array<std::u16string, N>& invariant, bool exact, int& parsed) {
  // An empty name never matches, so a blank slot in a name table cannot match zero characters.
  auto tryName = [&](const std::u16string& name) {
    if (name.empty()) return false;
    parsed = ParseString(text, pos, 0, name);
    return parsed >= 0;
  };
  // Runs from the last index down and returns the first hit; when the invariant name is longer
  // than the culture's it goes first, so a shorter prefix cannot win over it.
  for (int i = int(N) - 1; i >= 0; --i) {
    if (!exact && invariant[i].size() > names[i].size()) {
      if (tryName(invariant[i]) || tryName(names[i])) return i;
    } else if (tryName(names[i]) || (!exact && tryName(invariant[i]))) {
      return i;
    }
  }
  parsed = -1;
  return -1;
}

int ParseAmPm(std::u16string_view text, std::size_t pos, int length, const DateTimeFormatInfo& info,
              bool exact, int& ampm) {
  // The designator is read at most once per attempt.
  if (ampm >= 0) return -1;
  // A non-letter can stand for a designator only when the culture has no AM text; exact mode then
  // takes it as AM, lenient mode leaves it unset, and nothing is consumed.
  if (!IsLetterAt(text, pos)) {
    if (!info.AMDesignator.empty()) return -1;
    if (exact) ampm = 0;
    return 0;
  }
  const auto& inv = DateTimeFormatInfo::InvariantInfo();
  int n;
  // PM is tried before AM; lenient mode also accepts the invariant texts.
  if ((!exact && (n = ParseString(text, pos, length, inv.PMDesignator)) >= 0) ||
      (!info.PMDesignator.empty() && (n = ParseString(text, pos, length, info.PMDesignator)) >= 0)) {
    ampm = 1;
    return n;
  }
  if ((!exact && (n = ParseString(text, pos, length, inv.AMDesignator)) >= 0) ||
      (n = ParseString(text, pos, length, info.AMDesignator)) >= 0) {
    // A zero-length AM match sets AM only in exact mode.
    if (exact || n > 0) ampm = 0;
    return n;
  }
  return -1;
}

int ParseTimeSeparator(std::u16string_view text, std::size_t pos, const DateTimeFormatInfo& info, bool exact) {
  // A match of an empty culture separator consumes nothing and is refused; lenient mode falls back
  // to ':'.
  int n = ParseString(text, pos, 0, info.TimeSeparator);
  if (n >= 0 && !info.TimeSeparator.empty()) return n;
  if (!exact && pos < text.size() && text[pos] == u':') return 1;
  return -1;
}

int ParseDateSeparator(std::u16string_view text, std::size_t pos, const DateTimeFormatInfo& info, bool exact) {
  if (pos >= text.size()) return -1;
  // Exact mode needs the culture's own separator character; both modes then exclude time
  // separators, digits and letters, so lenient mode accepts "-" in "2020-1-5".
  if (exact && std::u16string_view(info.DateSeparator) != text.substr(pos, 1)) return -1;
  if (ParseTimeSeparator(text, pos, info, exact) >= 0) return -1;
  if (Char_IsDigit(text[pos]) || Char_IsLetter(text[pos])) return -1;
  return 1;
}

bool IsWhite(char16_t c) { return Char_IsWhitespace(c); }

// One attempt: the text against a first and an optional second pattern.
class TPatternMatch {
 public:
  TPatternMatch(std::u16string_view text, std::u16string_view first, std::u16string_view second, bool exact,
                const DateTimeFormatInfo& info, int styles)
      : text_(text), first_(first), second_(second), active_(first), exact_(exact), info_(&info), styles_(styles) {}
  // The culture's names and separators are looked up only when the pattern reaches one.
  TPatternMatch(std::u16string_view text, std::u16string_view first, bool exact,
                const platform::TFormatSettings& settings, int styles)
      : text_(text), first_(first), active_(first), exact_(exact), settings_(&settings), styles_(styles) {}

  bool Run(TDateTime& result, bool& incomplete);

 private:
  bool Lenient() const { return (styles_ & AllowInnerWhite) != 0; }
  // The culture info is resolved on first use only, so patterns without names or separators never
  // build it.
  const DateTimeFormatInfo& Info() {
    if (info_ == nullptr) info_ = &DateTimeFormatInfo::Current(*settings_);
    return *info_;
  }
  bool SkipLeadingMatter();
  bool SwitchParts();
  bool MatchText();
  bool MatchQuoted(char16_t quote);
  bool MatchEscaped();
  bool MatchBlanks(char16_t pc);
  bool MatchLetterRun(char16_t pc, int count);
  void PassOptionalFraction();
  int HandleLetter(char16_t letter, int count);
  int ReadNumberField(int& field, int minimum, int maximum, bool fixedWidth);
  // Lenient mode lets a fixed field of two digits take one.
  int ReadFixed(int& field, int digits) { return ReadNumberField(field, Lenient() ? 1 : digits, digits, true); }
  int ReadYear(int count);
  int ReadMonth(int count);
  int ReadDayOfWeek(bool longNames);
  int ReadFraction(int count, bool optional);
  int ReadZone(int count);
  int ReadK();
  bool Finish(TDateTime& result);

  std::u16string_view text_, first_, second_, active_;
  bool exact_;
  const DateTimeFormatInfo* info_ = nullptr;
  const platform::TFormatSettings* settings_ = nullptr;
  int styles_;
  std::size_t tp_ = 0, pp_ = 0;
  bool secondActive_ = false, afterT_ = false;
  TParseState s_;
};

int TPatternMatch::ReadNumberField(int& field, int minimum, int maximum, bool fixedWidth) {
  if (field >= 0) return -1;
  int v;
  int n = ParseNumber(text_, tp_, minimum, maximum, fixedWidth, Lenient(), v);
  if (n < 0) return -1;
  field = v;
  return n;
}

int TPatternMatch::ReadYear(int count) {
  int n;
  // count is the run length minus one: "y" reads 1-2 digits, "yy" exactly 2, "yyyy" exactly 4 in
  // exact mode or 3-4 in lenient mode.
  if (count == 0) n = ReadNumberField(s_.Year, 1, 2, false);
  else if (count <= 2) n = ReadFixed(s_.Year, 2);
  else if (exact_) n = ReadFixed(s_.Year, 4);
  else n = ReadNumberField(s_.Year, 3, 4, false);
  // Two-digit years pivot at 30: 29 becomes 2029, 30 becomes 1930.
  if (n > 0 && n <= 2) s_.Year += s_.Year < 30 ? 2000 : 1900;
  return n;
}

int TPatternMatch::ReadMonth(int count) {
  // "M" and "MM" are numeric; "MMM" tries abbreviated names, after long names in lenient mode;
  // longer runs take long names, lenient mode first trying a number and then both name tables.
  if (count == 0) return ReadNumberField(s_.Month, 1, 2, false);
  if (count == 1) return exact_ ? ReadFixed(s_.Month, 2) : ReadNumberField(s_.Month, 1, 2, false);
  if (s_.Month >= 0) return -1;
  const auto& inv = DateTimeFormatInfo::InvariantInfo();
  int parsed = -1, index = -1;
  if (count == 2) {
    if (!exact_) index = ParseEnum(text_, tp_, Info().MonthNames, inv.MonthNames, exact_, parsed);
    if (index < 0) index = ParseEnum(text_, tp_, Info().AbbreviatedMonthNames, inv.AbbreviatedMonthNames, exact_, parsed);
  } else if (exact_) {
    index = ParseEnum(text_, tp_, Info().MonthNames, inv.MonthNames, exact_, parsed);
  } else {
    int n = ReadNumberField(s_.Month, 1, 2, false);
    if (n >= 0) return n;
    index = ParseEnum(text_, tp_, Info().MonthNames, inv.MonthNames, exact_, parsed);
    if (index < 0) index = ParseEnum(text_, tp_, Info().AbbreviatedMonthNames, inv.AbbreviatedMonthNames, exact_, parsed);
  }
  if (index < 0) return -1;
  // The 0-based name index becomes the month number.
  s_.Month = index + 1;
  return parsed;
}

int TPatternMatch::ReadDayOfWeek(bool longNames) {
  if (s_.DayOfWeek >= 0) return -1;
  const auto& inv = DateTimeFormatInfo::InvariantInfo();
  int parsed = -1;
  int index = longNames ? ParseEnum(text_, tp_, Info().DayNames, inv.DayNames, exact_, parsed)
                        : ParseEnum(text_, tp_, Info().AbbreviatedDayNames, inv.AbbreviatedDayNames, exact_, parsed);
  if (index < 0) return -1;
  s_.DayOfWeek = index;
  return parsed;
}

int TPatternMatch::ReadFraction(int count, bool optional) {
  // Eight or more letters are refused; count + 1 digits are read, and the value is scaled by the
  // digits actually read, so "5" gives 0.5 and "05" gives 0.05.
  if (count >= 7 || s_.Fraction >= 0) return -1;
  int digits = count + 1, v = 0, n;
  // With "F" or lenient matching zero digits pass, leaving a fraction of 0.
  if (optional || Lenient()) n = ParseNumber(text_, tp_, 0, digits, false, false, v);
  else n = ParseNumber(text_, tp_, digits, digits, true, false, v);
  if (n < 0) return -1;
  s_.Fraction = n == 0 ? 0.0 : v / std::pow(10.0, n);
  return n;
}

int TPatternMatch::ReadZone(int count) {
  if (s_.ZoneSign >= 0 || tp_ >= text_.size()) return -1;
  char16_t c = text_[tp_];
  if (c != u'+' && c != u'-') return -1;
  std::size_t pos = tp_ + 1;
  int v;
  // "z" reads fixed two-digit hours (one allowed when lenient); longer runs read 1-2 digits.
  int n = count == 1 ? ParseNumber(text_, pos, Lenient() ? 1 : 2, 2, true, Lenient(), v)
                     : ParseNumber(text_, pos, 1, 2, false, Lenient(), v);
  if (n < 0) return -1;
  s_.ZoneSign = c == u'-' ? 1 : 0;
  s_.ZoneHours = v;
  pos += n;
  // "zzz" and longer add minutes after an optional separator: "+05:30" gives sign 0, hours 5,
  // minutes 30 and length 6.
  if (count >= 2) {
    if (!IsDigitAt(text_, pos)) {
      int sep = ParseTimeSeparator(text_, pos, Info(), exact_);
      // Lenient mode ends the zone after the hours when no separator follows.
      if (sep < 0) return exact_ ? -1 : int(pos - tp_);
      pos += sep;
    }
    n = ParseNumber(text_, pos, Lenient() ? 1 : 2, 2, true, Lenient(), v);
    if (n < 0) return -1;
    s_.ZoneMinutes = v;
    pos += n;
  }
  return int(pos - tp_);
}

// "Z", or a sign, two digits of hours, a digit or time separator, two digits of minutes.
int TPatternMatch::ReadK() {
  // No zone character gives length 0, so a K token may match nothing.
  if (tp_ >= text_.size()) return 0;
  char16_t c = text_[tp_];
  if (c == u'Z') {
    s_.Utc = true;
    return 1;
  }
  if (c != u'+' && c != u'-') return 0;
  if (s_.ZoneSign >= 0) return -1;
  std::size_t pos = tp_ + 1;
  int hours, minutes;
  int n = ParseNumber(text_, pos, 2, 2, true, false, hours);
  if (n < 0) return -1;
  pos += n;
  if (pos >= text_.size()) return -1;
  if (!IsDigitAt(text_, pos)) {
    int sep = ParseTimeSeparator(text_, pos, Info(), exact_);
    if (sep < 0) return -1;
    pos += sep;
  }
  n = ParseNumber(text_, pos, 2, 2, true, false, minutes);
  if (n < 0) return -1;
  s_.ZoneSign = c == u'-' ? 1 : 0;
  s_.ZoneHours = hours;
  s_.ZoneMinutes = minutes;
  // The length runs from the sign through the minutes.
  return int(pos + n - tp_);
}

// Reads the text for one run of a pattern letter; the parsed length, or -1.
int TPatternMatch::HandleLetter(char16_t letter, int count) {
  int n;
  switch (letter) {
    case u'd':
      // "d" and "dd" read the day number; three or more letters read a day name, long from four.
      if (count == 0) return ReadNumberField(s_.Day, 1, 2, false);
      if (count == 1) return ReadFixed(s_.Day, 2);
      return ReadDayOfWeek(count >= 3);
    case u'M':
      return ReadMonth(count);
    case u'y':
      return ReadYear(count);
    case u'h':
      n = count == 0 ? ReadNumberField(s_.Hour, 1, 2, false) : ReadFixed(s_.Hour, 2);
      if (n >= 0) {
        // h allows 1-12 and stores 12 as 0, so Finish can add 12 for PM.
        if (s_.Hour > 12) return -1;
        if (s_.Hour == 12) s_.Hour = 0;
      }
      return n;
    case u'H':
      // In exact mode an H hour after a read designator is refused.
      if (exact_ && s_.AmPm >= 0) return -1;
      n = count == 0 ? ReadNumberField(s_.Hour, 1, 2, false) : ReadFixed(s_.Hour, 2);
      if (n >= 0 && s_.Hour >= 24) return -1;
      s_.HourFromH = true;
      return n;
    case u'm':
      n = count == 0 ? ReadNumberField(s_.Minute, 1, 2, false) : ReadFixed(s_.Minute, 2);
      return n >= 0 && s_.Minute >= 60 ? -1 : n;
    case u's':
      n = count == 0 ? ReadNumberField(s_.Second, 1, 2, false) : ReadFixed(s_.Second, 2);
      return n >= 0 && s_.Second >= 60 ? -1 : n;
    case u'f':
      return ReadFraction(count, false);
    case u'F':
      return ReadFraction(count, true);
    case u't':
      return ParseAmPm(text_, tp_, count == 0 ? 1 : 0, Info(), exact_, s_.AmPm);
    case u'z':
      return ReadZone(count);
    case u'K':
      return ReadK();
    case u'G':
      // "GMT" in both the pattern and the text is taken whole.
      if (tp_ >= text_.size() || text_[tp_] != u'G') return -1;
      // Returning 3 makes MatchLetterRun step the pattern past "MT" as well; otherwise a lone G
      // matches one character.
      if (count == 0 && active_.substr(pp_ + 1, 2) == u"MT" && text_.substr(tp_ + 1, 2) == u"MT") {
        s_.Utc = true;
        return 3;
      }
      return 1;
    case u'Z':
      if (tp_ < text_.size() && text_[tp_] == u'Z') {
        s_.Utc = true;
        return 1;
      }
      return -1;
    case u':':
      return ParseTimeSeparator(text_, tp_, Info(), exact_);
    case u'/':
      return ParseDateSeparator(text_, tp_, Info(), exact_);
    default:
      // Any other pattern character must appear as itself in the text.
      return tp_ < text_.size() && text_[tp_] == letter ? 1 : -1;
  }
}

// Leading blanks, commas, a UTC marker, an AM/PM designator or a day name before a pattern part.
bool TPatternMatch::SkipLeadingMatter() {
  if (IsLetterAt(text_, tp_)) {
    // A lone Z not followed by a letter marks UTC; each call consumes one item and MatchText loops
    // to take the next.
    if (text_[tp_] == u'Z' && !IsLetterAt(text_, tp_ + 1)) {
      s_.Utc = true;
      ++tp_;
      return true;
    }
    if (ParseString(text_, tp_, 3, u"GMT") == 3 && !IsLetterAt(text_, tp_ + 3)) {
      s_.Utc = true;
      tp_ += 3;
      return true;
    }
  }
  // After a part ending in T only blanks and commas are skipped, since the time part follows at
  // once.
  if (!afterT_) {
    int n = ParseAmPm(text_, tp_, 0, Info(), false, s_.AmPm);
    // A designator followed by a letter is the start of a word, so the tentative AM/PM is undone.
    if (n > 0) {
      if (!IsLetterAt(text_, tp_ + n)) {
        tp_ += n;
        return true;
      }
      s_.AmPm = -1;
    }
    if (s_.DayOfWeek < 0 && IsLetterAt(text_, tp_)) {
      const auto& inv = DateTimeFormatInfo::InvariantInfo();
      int parsed = -1;
      int index = ParseEnum(text_, tp_, Info().DayNames, inv.DayNames, false, parsed);
      // Long names are tried first; abbreviated ones take over when no long name matches or one
      // ends inside a word.
      if (index < 0 || IsLetterAt(text_, tp_ + parsed))
        index = ParseEnum(text_, tp_, Info().AbbreviatedDayNames, inv.AbbreviatedDayNames, false, parsed);
      if (index >= 0 && !IsLetterAt(text_, tp_ + parsed)) {
        s_.DayOfWeek = index;
        tp_ += parsed;
        return true;
      }
    }
  }
  // MatchText calls this only while tp_ is inside the text, so the index is in range.
  if (IsWhite(text_[tp_]) || text_[tp_] == u',') {
    ++tp_;
    return true;
  }
  return false;
}

// The active pattern is used up: go on with the second part, or report the end (false).
bool TPatternMatch::SwitchParts() {
  // afterT_ holds only when leaving the first part and that part ends in T.
  afterT_ = !secondActive_ && !first_.empty() && first_.back() == u'T';
  if (secondActive_ && active_.empty()) return false;
  // A second part already used up is replaced by an empty view, so the next call returns false.
  active_ = secondActive_ ? std::u16string_view() : second_;
  pp_ = 0;
  secondActive_ = true;
  return true;
}

// A quoted literal of the pattern, matched character for character.
bool TPatternMatch::MatchQuoted(char16_t quote) {
  // An unclosed quote takes the rest of the pattern as literal text.
  std::size_t close = active_.find(quote, pp_ + 1);
  std::size_t end = close == std::u16string_view::npos ? active_.size() : close;
  for (std::size_t i = pp_ + 1; i < end; ++i) {
    if (tp_ >= text_.size() || text_[tp_] != active_[i]) return false;
    ++tp_;
  }
  pp_ = close == std::u16string_view::npos ? end : close + 1;
  return true;
}

// A backslash and the character it escapes.
bool TPatternMatch::MatchEscaped() {
  // A backslash at the end of the pattern fails the match.
  if (pp_ + 1 >= active_.size() || text_[tp_] != active_[pp_ + 1]) return false;
  ++tp_;
  pp_ += 2;
  return true;
}

// A blank or comma in the text at pattern character pc: exact matching takes one for one, the
// lenient way a whole run of them on both sides.
bool TPatternMatch::MatchBlanks(char16_t pc) {
  // The text's blank or comma is consumed before the pattern is moved.
  ++tp_;
  // Exact, non-lenient matching needs a pattern blank for each text blank and advances one each.
  if (exact_ && !Lenient()) {
    if (!IsWhite(pc)) return false;
    ++pp_;
    return true;
  }
  while (tp_ < text_.size() && (IsWhite(text_[tp_]) || text_[tp_] == u',')) ++tp_;
  while (pp_ < active_.size() && (IsWhite(active_[pp_]) || active_[pp_] == u',')) ++pp_;
  // When the pattern's next token is "/" but the text offers no date separator, the "/" is passed
  // over, so "5 May" matches "d/MMMM".
  if (!exact_ && pp_ < active_.size() && active_[pp_] == u'/' && ParseDateSeparator(text_, tp_, Info(), exact_) < 0)
    ++pp_;
  return true;
}

// Passes over the "." at pp_ and the "F" letters after it.
void TPatternMatch::PassOptionalFraction() {
  ++pp_;
  while (pp_ < active_.size() && active_[pp_] == u'F') ++pp_;
}

// A run of count + 1 pattern letters pc.
bool TPatternMatch::MatchLetterRun(char16_t pc, int count) {
  int parsed = HandleLetter(pc, count);
  // No "." in the text before an optional fraction ".F…" is not a mismatch; the whole fraction
  // token is passed over.
  if (pc == u'.' && parsed < 0 && pp_ + 1 < active_.size() && active_[pp_ + 1] == u'F') {
    // No "." in the text: the optional fraction is passed over.
    PassOptionalFraction();
    return true;
  }
  if (parsed < 0) return false;
  tp_ += std::size_t(parsed);
  if (pc == u'G' && parsed == 3) pp_ += 3;  // "GMT"
  else pp_ += pc == u'y' && count >= 3 ? 4 : std::size_t(count) + 1;
  return true;
}

// Walks the text along the pattern until one of them is used up; false at a mismatch.
bool TPatternMatch::MatchText() {
  // count holds how many more times the current pattern letter has repeated.
  int count = 0;
  while (tp_ < text_.size()) {
    // Leading matter is skipped only in lenient mode and only at the start of a pattern part.
    if (!exact_ && pp_ == 0 && count == 0 && SkipLeadingMatter()) continue;
    if (pp_ >= active_.size()) {
      // Exact mode never moves on to a second part; the leftover text makes Run fail.
      if (exact_ || !SwitchParts()) break;
      continue;
    }
    char16_t pc = active_[pp_];
    if (pc == u'\'' || pc == u'"') {
      if (!MatchQuoted(pc)) return false;
      continue;
    }
    if (pc == u'\\') {
      if (!MatchEscaped()) return false;
      continue;
    }
    // "%" only marks a one-letter custom pattern and matches nothing.
    if (pc == u'%') {
      ++pp_;
      continue;
    }
    char16_t tc = text_[tp_];
    // A comma in the text stands for a blank only against a pattern blank or, in lenient mode, a
    // "/".
    if (IsWhite(tc) || (tc == u',' && (IsWhite(pc) || (!exact_ && pc == u'/')))) {
      count = 0;
      if (!MatchBlanks(pc)) return false;
      continue;
    }
    // Letters are gathered into runs before handling: "yyyy" reaches MatchLetterRun with count 3.
    if (pp_ + count + 1 < active_.size() && active_[pp_ + count + 1] == pc) {
      ++count;
      continue;
    }
    if (!MatchLetterRun(pc, count)) return false;
    count = 0;
  }
  return true;
}

bool TPatternMatch::Run(TDateTime& result, bool& incomplete) {
  incomplete = false;
  // An empty text or pattern fails at once, before trimming.
  if (first_.empty() || text_.empty()) return false;
  text_ = TrimBlanks(text_, styles_);
  first_ = TrimBlanks(first_, styles_);
  active_ = first_;
  if (first_.empty()) return false;
  if (!MatchText()) return false;
  // When the text ended first, a trailing optional fraction and K tokens may remain unmatched
  // without failing.
  if (pp_ + 1 < active_.size() && active_[pp_] == u'.' && active_[pp_ + 1] == u'F') PassOptionalFraction();
  while (pp_ < active_.size() && active_[pp_] == u'K') ++pp_;
  if (pp_ < active_.size()) return false;
  // Leftover text fails this attempt, but a stop between unlike characters (as after the blank in
  // "2020/1/5 10:00") is reported as incomplete so the caller can try a second pattern; a stop
  // inside "51" or a word is not.
  if (tp_ < text_.size()) {
    bool bothDigits = tp_ > 0 && IsDigitAt(text_, tp_ - 1) && IsDigitAt(text_, tp_);
    bool bothLetters = tp_ > 0 && IsLetterAt(text_, tp_ - 1) && IsLetterAt(text_, tp_);
    incomplete = tp_ > 0 && !bothDigits && !bothLetters;
    return false;
  }
  return Finish(result);
}

bool TPatternMatch::Finish(TDateTime& result) {
  // Time fields never read default to 0.
  int hour = s_.Hour < 0 ? 0 : s_.Hour, minute = s_.Minute < 0 ? 0 : s_.Minute;
  int second = s_.Second < 0 ? 0 : s_.Second;
  double fraction = s_.Fraction < 0 ? 0 : s_.Fraction;
  int day = s_.Day, month = s_.Month, year = s_.Year;
  // With no date field at all the date is today, or serial day 0 under NoCurrentDateDefault.
  if (day < 0 && month < 0 && year < 0) {
    if (styles_ & NoCurrentDateDefault) {
      day = 30, month = 12, year = 1899;
    } else {
      platform::DecodeDate(platform::Today(), year, month, day);
    }
  }
  // A partial date fills a missing day or month with 1 and a missing year with the current one.
  if (day < 0) day = 1;
  if (month < 0) month = 1;
  if (year < 0) year = platform::CurrentYear();
  // AM turns hour 12 into 0; in exact mode an H hour of 12 or more with AM fails.
  if (s_.AmPm == 0) {
    if (hour >= 12 && s_.HourFromH && exact_) return false;
    if (hour == 12) hour = 0;
  } else if (s_.AmPm == 1 && hour < 12) {
    if (s_.HourFromH && exact_) return false;
    hour += 12;
  }
  TDateTime date, time;
  if (!platform::TryEncodeDate(year, month, day, date)) return false;
  if (!platform::TryEncodeTime(hour, minute, second, 0, time)) return false;
  // The fraction becomes whole milliseconds before it joins the serial value.
  double ms = std::nearbyint(fraction * 1000.0);  // ties to even in the default rounding mode
  if (date >= 0) {
    result = date + time + ms / 86400000.0;
  } else {
    // Before day 0 the time of day lies beyond the day, away from 0 (-1.25 is 29 December 1899 06:00).
    double day = date, dayTime = time + ms / 86400000.0;
    // Rounded milliseconds can fill a whole day, which is carried into the day part.
    if (dayTime >= 1) day += 1, dayTime -= 1;
    result = day < 0 ? day - dayTime : day + dayTime;
  }
  // The day of the week is checked only after the date exists; DayOfWeek is offset by one to meet
  // the 0-based name index.
  if (s_.DayOfWeek >= 0 && platform::DayOfWeek(date) - 1 != s_.DayOfWeek) return false;
  return true;
}

[[noreturn]] void RaiseConvert(const std::u16string& message) { throw EConvertError(message); }

}  // namespace

// Both pattern fields take the short date format; Matches relies on that.
DateTimeFormatInfo DateTimeFormatInfo::Create(const platform::TFormatSettings& fs) {
  DateTimeFormatInfo info;
  info.DayMonthOrderPattern = fs.ShortDateFormat;
  info.ShortDatePattern = fs.ShortDateFormat;
  info.AMDesignator = fs.TimeAMString;
  info.PMDesignator = fs.TimePMString;
  // Each separator becomes a one-character string, which Matches checks again.
  info.TimeSeparator = std::u16string(1, fs.TimeSeparator);
  info.DateSeparator = std::u16string(1, fs.DateSeparator);
  info.MonthNames = fs.LongMonthNames;
  info.AbbreviatedMonthNames = fs.ShortMonthNames;
  info.DayNames = fs.LongDayNames;
  info.AbbreviatedDayNames = fs.ShortDayNames;
  return info;
}

DateTimeFormatInfo DateTimeFormatInfo::Create(const TVereVadFormatSettings& culture) {
  return Create(culture.Settings());
}

bool DateTimeFormatInfo::Matches(const platform::TFormatSettings& fs) const {
  return ShortDatePattern == fs.ShortDateFormat && DayMonthOrderPattern == fs.ShortDateFormat &&
         AMDesignator == fs.TimeAMString && PMDesignator == fs.TimePMString &&
         TimeSeparator.size() == 1 && TimeSeparator[0] == fs.TimeSeparator && DateSeparator.size() == 1 &&
         DateSeparator[0] == fs.DateSeparator && MonthNames == fs.LongMonthNames &&
         AbbreviatedMonthNames == fs.ShortMonthNames && DayNames == fs.LongDayNames &&
         AbbreviatedDayNames == fs.ShortDayNames;
}

const DateTimeFormatInfo& DateTimeFormatInfo::Current(const platform::TFormatSettings& fs) {
  // The process-wide settings may change between calls, so the copy is checked, not trusted.
  thread_local DateTimeFormatInfo info;
  thread_local bool built = false;
  if (!built || !info.Matches(fs)) {
    info = Create(fs);
    built = true;
  }
  return info;
}

const DateTimeFormatInfo& DateTimeFormatInfo::InvariantInfo() {
  // Built once from the invariant settings.
  static const DateTimeFormatInfo info = Create(TVereVadFormatSettings::CreateInvariantFormat());
  return info;
}

TDateTime TDateTimeParser::MinValue() { return -693593.0; }

const std::vector<std::u16string>& TDateTimeParser::YearMonthDayFormats(const DateTimeFormatInfo& info) {
  const std::u16string& p = info.ShortDatePattern;
  // The first d, M (or m) and y decide the list: "dd/MM/yyyy" gives 0, 3 and 6, so M comes after d
  // and before y, and DayMonthYear is chosen.
  std::size_t d = p.find(u'd'), m = p.find(u'M'), y = p.find(u'y');
  if (m == std::u16string::npos) m = p.find(u'm');
  if (d == std::u16string::npos || m == std::u16string::npos || y == std::u16string::npos) return GenericDates();
  if (m > y) {
    if (d > m) return YearMonthDay();
    if (d > y) return YearDayMonth();
    return GenericDates();
  }
  if (m > d) return DayMonthYear();
  if (d < y) return MonthDayYear();
  return GenericDates();
}

bool TDateTimeParser::_DoParse(std::u16string_view text, std::u16string_view firstPattern,
                               std::u16string_view secondPattern, bool exact, TDateTime& result,
                               const DateTimeFormatInfo& info, int styles, bool& incomplete) {
  TPatternMatch match(text, firstPattern, secondPattern, exact, info, styles);
  return match.Run(result, incomplete);
}

bool TDateTimeParser::CoreParse(std::u16string_view text, const TVereVadFormatSettings& culture, int styles,
                                TDateTime& result, bool raiseErrors) {
  // Every failure path leaves result at MinValue.
  result = MinValue();
  if (text.empty()) {
    if (raiseErrors) RaiseConvert(kNotRecognized);
    return false;
  }
  const DateTimeFormatInfo& info = DateTimeFormatInfo::Current(culture.Settings());
  const Patterns& dates = YearMonthDayFormats(info);
  bool incomplete = false;
  auto attempt = [&](std::u16string_view a, std::u16string_view b) {
    return _DoParse(text, a, b, false, result, info, styles, incomplete);
  };
  // Each date pattern is tried alone; only when it stopped at a boundary are the time patterns
  // tried after it.
  for (const auto& d : dates) {
    if (attempt(d, {})) return true;
    if (incomplete)
      for (const auto& t : Times())
        if (attempt(d, t)) return true;
  }
  std::size_t dpos = info.DayMonthOrderPattern.find(u'd');
  std::size_t mpos = info.DayMonthOrderPattern.find(u'M');
  if (mpos == std::u16string::npos) mpos = info.ShortDatePattern.find(u'm');
  // Without both d and M the day-month list cannot be chosen, so parsing ends here.
  if (dpos == std::u16string::npos || mpos == std::u16string::npos) {
    result = MinValue();
    if (raiseErrors) RaiseConvert(u"Order of month and date is not defined by " + info.ShortDatePattern);
    return false;
  }
  const Patterns& dayMonth = dpos < mpos ? DayFirst() : MonthFirst();
  for (const auto& p : dayMonth)
    if (attempt(p, {})) return true;
  // Time patterns are tried alone, then, when incomplete, followed by a day-month or date pattern;
  // dates ending in T are skipped as second parts.
  for (const auto& t : Times()) {
    if (attempt(t, {})) return true;
    if (!incomplete) continue;
    for (const auto& p : dayMonth)
      if (attempt(t, p)) return true;
    for (const auto& d : dates)
      if (d.back() != u'T' && attempt(t, d)) return true;
  }
  if (raiseErrors) RaiseConvert(kNotRecognized);
  return false;
}

TDateTime TDateTimeParser::Parse(std::u16string_view text, const TVereVadFormatSettings& culture, int styles) {
  TDateTime result;
  CoreParse(text, culture, styles, result, true);
  return result;
}

bool TDateTimeParser::TryParse(std::u16string_view text, const TVereVadFormatSettings& culture, int styles,
                               TDateTime& result) {
  return CoreParse(text, culture, styles, result, false);
}

bool TDateTimeParser::TryParseExact(std::u16string_view text, const std::vector<std::u16string>& patterns,
                                    const TVereVadFormatSettings& culture, int styles, TDateTime& result) {
  for (const auto& p : patterns) {
    // A pattern made only of blanks is skipped rather than tried.
    if (std::all_of(p.begin(), p.end(), [](char16_t c) { return c <= u' '; })) continue;
    bool incomplete;
    TPatternMatch match(text, p, true, culture.Settings(), styles);
    // The incomplete flag is ignored, since exact matching has no second part.
    if (match.Run(result, incomplete)) return true;
  }
  result = MinValue();
  return false;
}

}  // namespace vv
