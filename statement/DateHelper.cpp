/*
 * Turns free-form statement text into a date value and keeps the date-order state that every call
 * shares. ConvertDate hands the text to Convert. Convert first tries PlainDateParts on the raw
 * input. If that fails, it upper-cases the text, runs it through Prepare's fixed chain of stages
 * down to "a/b/c" or a compact digit run, and cuts it into three parts with SplitParts. Each entry
 * of DateOrders is then tried, starting from the one the format names and wrapping round; the
 * first reading that encodes wins, and an unambiguous one updates the confirmed order. All mutable
 * settings and caches live in one TDateState that State builds lazily. ConsiderDotAsSeparator and
 * ResetUnitState are the only calls that drop its cached separator lists.
 */
#include "statement/DateHelper.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <new>
#include <optional>

#include "platform/FormatSettings.h"
#include "platform/Text.h"
#include "statement/MatchHelper.h"

namespace statement {

namespace {

using std::u16string;
using std::u16string_view;
constexpr size_t npos = u16string::npos;

// ---- unit state ----

// A function-local list, safe to reach from other units' start-up code.
const std::vector<u16string>& DateOrders() {
  // The first letters 'm', 'd' and 'y' differ, so OrderIndexOf can pick an entry by its first
  // character alone. FieldOrders keeps the same indexes.
  static const std::vector<u16string> orders = {u"m/d/y", u"d/m/y", u"y/m/d"};
  return orders;
}

// Built by MakeState on the first State call and replaced whole by ResetUnitState.
struct TDateState {
  // Tried first by Convert when no format is given; MakeState and SetPreferredDateFormat always
  // set it to an entry of DateOrders.
  u16string preferred;
  // Moved by Convert to the order that read an unambiguous date; RescanNeeded compares it with
  // `preferred`.
  u16string confirmed;
  // Centre of the window ReadYear uses for two-digit years.
  int currentYear = 0;
  // Year added to a text that has only two parts when the caller passes 0.
  int defaultYearToUse = 0;
  bool dotIsSeparator = true;
  // Filled by GetDateSeparators on first use; whether "." is included depends on dotIsSeparator,
  // so ConsiderDotAsSeparator clears it.
  std::optional<std::vector<u16string>> separators;
  std::optional<bool> separatorHoldsDigit;  // made with `separators`
  int clockYear = 0;                        // set by a TClockYearScope; 0 = ask the clock
  // The last date order asked for and the index of the order it names (0 when none).
  u16string lastFormat;
  // Lets OrderStart skip its search when the same format comes again, as it does for every date of
  // a load.
  size_t lastFormatStart = 0;
};

// Matches only the lower-cased first letter after trimming, so "DD.MM.YYYY" gives 1 and
// "yyyy-MM-dd" gives 2; a text starting with any other letter gives -1.
int OrderIndexOf(u16string_view format, u16string_view preferred) {
  u16string t = platform::Trim(format);
  if (t.empty()) t = preferred;
  if (t.empty()) return -1;
  const char16_t first = platform::LowCaseChar(t[0]);
  for (size_t i = 0; i < DateOrders().size(); ++i)
    if (DateOrders()[i][0] == first) return static_cast<int>(i);
  return -1;
}

// A culture whose short date format starts with "Y" is still given month-first as its preferred
// order. For example, "dd/MM/yyyy" yields "d/m/y", and an unknown first letter falls back to
// "m/d/y".
TDateState MakeState() {
  TDateState st;
  st.currentYear = platform::CurrentYear();
  st.defaultYearToUse = st.currentYear;
  const u16string shortFormat = platform::FormatSettings().ShortDateFormat;
  const u16string wanted = platform::StartsText(u"Y", shortFormat) ? u"M/D/Y" : shortFormat;
  const int index = OrderIndexOf(wanted, u"m/d/y");
  st.preferred = index < 0 ? DateOrders()[0] : DateOrders()[index];
  st.confirmed = st.preferred;
  return st;
}

// Function-local static, so the state is built on first use even when that use comes from another
// unit's start-up code.
TDateState& State() {
  static TDateState state = MakeState();
  return state;
}

// ---- text helpers ----

bool Has(const u16string& s, u16string_view part) { return s.find(part) != npos; }

// Guards `from` past the end (substr would throw); callers pass positions such as a dot's index
// plus 2.
u16string Tail(const u16string& s, size_t from) { return from < s.size() ? s.substr(from) : u16string(); }

// Changes only the first match, so later stages still see any further copies.
void ReplaceFirst(u16string& s, u16string_view from, u16string_view to) {
  const size_t pos = s.find(from);
  if (pos != npos) s.replace(pos, from.size(), to);
}

void RemoveFirst(u16string& s, u16string_view part) { ReplaceFirst(s, part, u""); }

void ReplaceEvery(u16string& s, u16string_view from, u16string_view to) { s = platform::ReplaceAll(s, from, to); }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Every character up to and including the blank counts as blank, control characters too; the
// result views `s` and lives only as long as it does.
u16string_view TrimView(u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return s.substr(b, e - b);
}

bool IsPlainNumber(u16string_view s) {
  if (s.empty()) return false;
  for (char16_t c : s)
    if (!IsDigit(c)) return false;
  return true;
}

// The integer value of `x` (leading blanks and a sign allowed), or `def`.
int IntDef(u16string_view x, int def) {
  size_t i = 0;
  while (i < x.size() && x[i] <= u' ') ++i;
  bool negative = false;
  if (i < x.size() && (x[i] == u'+' || x[i] == u'-')) negative = x[i++] == u'-';
  if (i == x.size()) return def;
  long long value = 0;
  for (; i < x.size(); ++i) {
    if (!IsDigit(x[i])) return def;
    value = value * 10 + (x[i] - u'0');
    // Stops before the long long could overflow; 2147483648 itself is let through so that
    // "-2147483648" can still be read.
    if (value > 2147483648LL) return def;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return def;
  return static_cast<int>(value);
}

// Keeps empty pieces: "A  B" gives {"A", "", "B"}, and an empty text gives one empty piece.
std::vector<u16string> Split(const u16string& s, char16_t sep) {
  std::vector<u16string> parts;
  parts.reserve(static_cast<size_t>(std::count(s.begin(), s.end(), sep)) + 1);
  size_t start = 0;
  for (;;) {
    const size_t pos = s.find(sep, start);
    if (pos == npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, pos - start));
    start = pos + 1;
  }
}

constexpr u16string_view kMonthAbbreviations = u"JAN,FEB,MAR,APR,MAY,JUN,JUL,AUG,SEP,OCT,NOV,DEC";

// Translates any foreign month name to English first, so "ENERO" counts like "JAN".
bool IsMonthWord(u16string_view x) {
  static const TMatchKeywords kMonths(kMonthAbbreviations);  // Match's keywords, prepared once
  return kMonths.Hits(TMatchHelper::NormalizeText(TDateHelper::MonthToEnglish(x)), true, false);
}

// A month word or a number below 13.
bool IsMonthLike(u16string_view x) { return IsMonthWord(x) || IntDef(x, 99) < 13; }

// ---- ConvertDate stages ----

void CutTimeOfDay(u16string& s) {
  // Cuts at the last blank or "T" before the first colon, but only when it lies at most 3
  // characters back. For example, "2024-01-15T10:30" has its colon at 13 and its "T" at 10 (13 -
  // 10 = 3), so it becomes "2024-01-15". A colon at index 0 returns at once, since colon - 1 would
  // wrap.
  const size_t colon = s.find(u':');
  if (colon == npos || colon == 0) return;
  const size_t b = s.find_last_of(u" T", colon - 1);
  if (b != npos && colon - b <= 3) s.resize(b);
}

// Cuts at the first blank, dropping every word after it, when a "(" later on is followed by "UTC":
// "15/01/2024 (UTC)" gives "15/01/2024".
void CutTimeZoneName(u16string& s) {
  const size_t blank = s.find(u' ');
  if (blank == npos) return;
  const size_t paren = s.find(u'(', blank + 1);
  if (paren != npos && s.find(u"UTC", paren + 1) != npos) s.resize(blank);
}

// Each full name goes before its three-letter head, and each is removed once, wherever it occurs
// in the text.
void RemoveWeekdays(u16string& s) {
  static constexpr u16string_view kDays[] = {u"MONDAY", u"TUESDAY",  u"WEDNESDAY", u"THURSDAY",
                                             u"FRIDAY", u"SATURDAY", u"SUNDAY"};
  for (u16string_view day : kDays) {
    RemoveFirst(s, day);
    RemoveFirst(s, day.substr(0, 3));
  }
}

// "DE C" is joined before "DE " is removed, so that removal cannot split such a text. The longer
// Thursday forms come before "TH", so "THURSDAY" goes whole rather than leaving "URSDAY". "1ST
// JAN" becomes "1 JAN".
void RemoveOrdinalsAndWords(u16string& s) {
  RemoveFirst(s, u"ST");
  ReplaceEvery(s, u"DE C", u"DEC");
  for (u16string_view part : {u"DE ", u"ND", u"RD", u"THURSDAY", u"THUR", u"THU", u"TH"}) RemoveFirst(s, part);
}

// The first "' " and then up to two plain apostrophes become "/", so "JAN '24" gives "JAN /24".
// The listed marks are removed everywhere, and ", " closes up to ",".
void NormaliseApostrophesAndBlanks(u16string& s) {
  ReplaceFirst(s, u"' ", u"/");
  ReplaceFirst(s, u"'", u"/");
  ReplaceFirst(s, u"'", u"/");
  for (u16string_view part : {u"\u00C2", u"\u00A0", u"*"}) ReplaceEvery(s, part, u"");
  ReplaceEvery(s, u", ", u",");
}

// Only for a text with no "/" or ",". Tail skips the dot and one more character. "JAN. 15" has
// month-like head "JAN" and tail "15" < 32, so its dots become "/". A tail that is no number reads
// 0 and also passes.
void DotsFirstTest(u16string& s) {
  const size_t p = s.find(u'.');
  if (p == npos || p == 0 || Has(s, u"/") || Has(s, u",")) return;
  if (IsMonthLike(s.substr(0, p)) && IntDef(platform::Trim(Tail(s, p + 2)), 0) < 32) ReplaceEvery(s, u".", u"/");
}

// The part after the first blank must be month-like. A number head must be below 32, and a
// non-number head reads 99 and fails unless that part holds another blank. "15 MAR" gives
// "15/MAR".
void BlanksFirstTest(u16string& s) {
  const size_t p = s.find(u' ');
  if (p == npos || p == 0 || Has(s, u"/") || Has(s, u",")) return;
  const u16string rest = s.substr(p + 1);
  if (!IsMonthLike(rest)) return;
  if (rest.find(u' ', 1) != npos || IntDef(s.substr(0, p), 99) < 32) ReplaceEvery(s, u" ", u"/");
}

// Runs even when slashes exist: "MAR 15 2024" has a month-like head, and "2024" after the second
// blank is positive, so every blank becomes "/".
void BlanksSecondTest(u16string& s) {
  const size_t p = s.find(u' ');
  if (p == npos || p == 0) return;
  const u16string first = s.substr(0, p);
  const u16string rest = s.substr(p + 1);
  const size_t q = rest.find(u' ');
  if (IsMonthLike(first) && q != npos && IntDef(rest.substr(q + 1), 0) > 0) ReplaceEvery(s, u" ", u"/");
}

// Exactly two words, a month-like one and a number below 32 in either order. The whole remainder
// must be that number, so "MAR 15" gives "MAR/15", while a third word makes IntDef return 99.
void BlanksThirdTest(u16string& s) {
  const size_t p = s.find(u' ');
  if (p == npos || p == 0) return;
  const u16string first = s.substr(0, p);
  const u16string rest = s.substr(p + 1);
  if ((IsMonthLike(first) && IntDef(rest, 99) < 32) || (IsMonthLike(rest) && IntDef(first, 99) < 32))
    ReplaceEvery(s, u" ", u"/");
}

// "JAN/JAN..." keeps only the first month.
void DropRepeatedMonth(u16string& s) {
  // The first "/" must sit at index 4 to 6, just after a month and a day or two, so "JAN15/JAN16"
  // is cut to "JAN15".
  const size_t p = s.find(u'/');
  if (p == npos || p < 4 || p > 6) return;
  const u16string head = s.substr(0, 3);
  if (s.compare(p + 1, 3, head) == 0 && IsMonthWord(head)) s.resize(p);
}

// False for currency-like texts and texts without a digit 1-9.
bool PassesScreen(const u16string& s) {
  for (char16_t c : s) {
    if (c >= u'1' && c <= u'9') return true;
    if (u16string_view(u"$+\u00A3\u00A4\u00A5\u0080").find(c) != u16string_view::npos) return false;
  }
  return false;
}

// A "/" between a digit and a letter-like character.
u16string InsertClassBreaks(const u16string& s) {
  enum Kind { kNone, kDigit, kLetter };
  u16string out;
  Kind previous = kNone;
  for (char16_t c : s) {
    Kind kind = kLetter;
    if (IsDigit(c))
      kind = kDigit;
    else if (u16string_view(u" ,-./").find(c) != u16string_view::npos)
      kind = kNone;
    if (kind != kNone && previous != kNone && kind != previous) out += u'/';
    out += c;
    previous = kind;
  }
  return out;
}

// Returning false rejects the whole text: a dot that remains while dots do not separate. Otherwise
// the first dot follows a month name ("JAN.15" gives "JAN/15"). If the next dot sits at 2, as in
// "15.01.2024", every dot becomes "/".
bool DotsSecondTest(u16string& s) {
  size_t p = s.find(u'.');
  if (p == npos) return true;
  if (!State().dotIsSeparator) return false;
  if (TDateHelper::LocateMonth(s.substr(0, p)) != 0) s[p] = u'/';
  p = s.find(u'.');
  if (p == 2) ReplaceEvery(s, u".", u"/");
  return true;
}

// The fourth character must be a day's tens digit 0-3. The list is searched for "," plus the head,
// so a head also matches the start of a longer entry: "JUI" hits ",JUIN". In isolation "MAR15"
// becomes "MAR/15".
void SplitFiveCharacterMonth(u16string& s) {
  if (s.size() != 5 || Has(s, u"/") || s[3] < u'0' || s[3] > u'3') return;
  static constexpr u16string_view kMonths =
      u",JAN,FEB,MAR,APR,MAY,JUN,JUL,AUG,SEP,OCT,NOV,DEC,FEV,AVR,MAI,JUIN,JUIL,AO\u00DBT,D\u00C9C,MEI,";
  const u16string head = platform::UpperCase(s.substr(0, 3));
  if (kMonths.find(u"," + head) != u16string_view::npos) s = head + u"/" + s.substr(3, 2);
}

// A part of a date: its text without the blanks around it (a view of the prepared text or
// of the year text SplitParts makes) and that text's integer value, 0 when it has none.
struct TPart {
  u16string_view text;
  int value = 0;
  bool number = false;  // the text is an integer; else value is 0
};

// The day, month and year parts in some order.
using TParts = std::array<TPart, 3>;

// A value of 0 alone cannot tell "0" from "JAN". The second IntDef with default 1 does: "0" and
// "00" are numbers, "JAN" is not.
TPart MakePart(u16string_view s) {
  const u16string_view text = TrimView(s);
  const int value = IntDef(text, 0);
  return {text, value, value != 0 || IntDef(text, 1) == 0};
}

// The three parts of the date, or false. `yearText` holds the year added to a text without one.
bool SplitParts(u16string_view s, u16string_view aDateFormat, int yearToUse, TParts& parts, u16string& yearText) {
  // One slash adds `yearToUse` as the third part: "MAR/15" with 2024 gives {"MAR", "15", "2024"},
  // and a year of 0 or below fails. Two slashes give three pieces. Otherwise only 6 characters
  // (2+2+2, "150124") or 8 characters (2+2+4, unless the format starts with "Y") are cut.
  const size_t first = s.find(u'/');
  const size_t second = first == npos ? npos : s.find(u'/', first + 1);
  if (first != npos && second == npos) {
    if (yearToUse <= 0) return false;
    // The parts are views, so the added year must live in the caller's `yearText` for as long as
    // `parts` is used.
    yearText = platform::Utf8ToUtf16(std::to_string(yearToUse));
    parts = {MakePart(s.substr(0, first)), MakePart(s.substr(first + 1)), MakePart(yearText)};
    return true;
  }
  if (second != npos && s.find(u'/', second + 1) == npos) {
    parts = {MakePart(s.substr(0, first)), MakePart(s.substr(first + 1, second - first - 1)),
             MakePart(s.substr(second + 1))};
    return true;
  }
  if (s.size() == 6) {
    parts = {MakePart(s.substr(0, 2)), MakePart(s.substr(2, 2)), MakePart(s.substr(4, 2))};
  } else if (s.size() == 8 && !platform::StartsText(u"Y", aDateFormat)) {
    parts = {MakePart(s.substr(0, 2)), MakePart(s.substr(2, 2)), MakePart(s.substr(4, 4))};
  } else {
    return false;
  }
  return true;
}

// `rawYear` is the year as written, before a century is added; ConfirmsOrder judges by it.
struct TReadDate {
  int year = 0, month = 0, day = 0, rawYear = 0;
};

// The year of a part within the window around the current year; false when rejected.
bool ReadYear(const TPart& part, int currentYear, int& year, int& rawYear) {
  // Letters or an overflow would read as year 0, that is 2000.
  if (part.text.empty() || !part.number) return false;
  // With currentYear 2024: "24" passes (2044 < 2054) and reads 2024, "75" passes (1975 < 2054) and
  // reads 1975, and "60" fails (2060 >= 2054). Negative years fail, and every year above 1901
  // passes.
  int y = part.value;
  rawYear = y;
  const int c = currentYear;
  bool accepted = y > 1901;
  if (y >= 0 && y <= 69) accepted = y + 2000 < c + 30;
  if (y >= 70 && y <= 1901) accepted = y + 1900 < c + 30;
  if (!accepted) return false;
  if (y < 100) y += y < 50 ? 2000 : 1900;
  year = y;
  return true;
}

// Which part holds the day, the month and the year in a date order ("m/d/y": 1, 0, 2);
// -1 for a letter the order lacks.
struct TFieldOrder {
  int day = -1, month = -1, year = -1;
};

// Reads the letters at 0, 2 and 4, so an order needs one-character separators; a missing letter
// leaves -1, and ReadWithOrder then rejects the order.
TFieldOrder FieldOrderOf(u16string_view order) {
  TFieldOrder f;
  for (int i = 0; i < 3 && static_cast<size_t>(2 * i) < order.size(); ++i) {
    const char16_t letter = platform::LowCaseChar(order[2 * i]);
    if (letter == u'd') f.day = i;
    if (letter == u'm') f.month = i;
    if (letter == u'y') f.year = i;
  }
  return f;
}

// FieldOrderOf of each of DateOrders, worked out once.
const std::vector<TFieldOrder>& FieldOrders() {
  // Built in the same sequence as DateOrders, so fields[i] always describes orders[i].
  static const std::vector<TFieldOrder> fields = [] {
    std::vector<TFieldOrder> list;
    for (const u16string& order : DateOrders()) list.push_back(FieldOrderOf(order));
    return list;
  }();
  return fields;
}

// The day must be one or two characters with a positive value, so a month word in the day slot
// fails. A month that is no number is looked up by name. A month or day out of range is left for
// TryEncodeDate in Convert to reject. With d/m/y, {"15", "JAN", "2024"} gives 2024-01-15.
bool ReadWithOrder(const TParts& parts, const TFieldOrder& order, int currentYear, TReadDate& out) {
  if (order.day < 0 || order.month < 0 || order.year < 0) return false;
  const TPart& day = parts[order.day];
  if (day.text.size() > 2) return false;
  out.day = day.value;
  if (out.day <= 0) return false;
  if (!ReadYear(parts[order.year], currentYear, out.year, out.rawYear)) return false;
  const TPart& month = parts[order.month];
  out.month = month.value;
  if (out.month == 0) out.month = TDateHelper::LocateMonth(month.text);
  return out.month != 0;
}

// The clock's year: the one a TClockYearScope read, else the clock's now.
int ClockYear(const TDateState& st) { return st.clockYear != 0 ? st.clockYear : platform::CurrentYear(); }

// An unambiguous date proves the order that read it. `plainNumber`: the prepared text is
// all digits. The clock is read only for the years that need it.
bool ConfirmsOrder(const TDateState& st, const TReadDate& d, bool plainNumber, u16string_view input) {
  // Only a day of 13-31 cannot be a month. A compact all-digit text never confirms an order, and
  // without "/", "." or "-" the year must be four digits, from 2001 to the clock's year plus 99.
  if (d.day < 13 || d.day > 31 || plainNumber) return false;
  const bool separated = input.find_first_of(u"/.-") != u16string_view::npos;
  if (!separated && !(d.rawYear >= 2001 && d.rawYear <= ClockYear(st) + 99)) return false;
  // A two-digit year proves the order only within the last five years: with the clock at 2024,
  // "15/01/24" confirms and "15/01/18" does not. A four-digit year up to 2000 never confirms.
  if (d.rawYear >= 0 && d.rawYear <= 2000) {
    const int thisYear = ClockYear(st);
    return d.rawYear >= thisYear % 100 - 4 && d.rawYear <= thisYear % 100;
  }
  return true;
}

// Cached next to `separators` and cleared with it; if a separator held a digit, the raw reading of
// PlainDateParts could differ from what Prepare would make.
bool SeparatorHoldsDigit(TDateState& st) {
  if (!st.separatorHoldsDigit) {
    const std::vector<u16string>& separators = TDateHelper::GetDateSeparators();
    st.separatorHoldsDigit = std::any_of(separators.begin(), separators.end(), [](const u16string& sep) {
      return std::any_of(sep.begin(), sep.end(), IsDigit);
    });
  }
  return *st.separatorHoldsDigit;
}

// Digits in three groups split by "/", "-", "'" or (while dots separate) ".", not all zero,
// as "1/15/2024", "2024-01-15", "1/15'24" and "15.01.2024": Prepare would only turn the
// separators into "/" (as long as no date separator holds a digit), so the groups and their
// values are read from the text as it is. A value past the int range is 0, as IntDef gives it.
bool PlainDateParts(TDateState& st, u16string_view s, TParts& parts) {
  // When dots do not separate, `dot` becomes "/", which is already matched, so a "." falls to the
  // rejecting branch. Mixed separators such as "2024-01/15" still give three groups.
  constexpr long long kMaxInt = 2147483647;
  size_t n = 0, start = 0;
  long long value = 0;
  bool nonZero = false;
  const char16_t dot = st.dotIsSeparator ? u'.' : u'/';
  // The extra pass at i == size closes the last group.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == u'/' || s[i] == u'-' || s[i] == u'\'' || s[i] == dot) {
      // A fourth group rejects the text before it is written past the array.
      if (n == parts.size()) return false;
      parts[n++] = {s.substr(start, i - start), value <= kMaxInt ? static_cast<int>(value) : 0, value <= kMaxInt};
      start = i + 1;
      value = 0;
    } else if (IsDigit(s[i])) {
      nonZero = nonZero || s[i] != u'0';
      // The value stops growing once past the int range, so value * 10 + 9 always fits in a long
      // long.
      if (value <= kMaxInt) value = value * 10 + (s[i] - u'0');
    } else {
      return false;
    }
  }
  return n == parts.size() && nonZero && !SeparatorHoldsDigit(st);
}

// Invisible marks that carry no part of a date: the directional marks a right-to-left
// culture's formats put around the date's parts ("15\u200F/1\u200F/2024"), zero-width
// spaces and joiners, soft hyphens and a byte-order mark.
bool IsInvisibleMark(char16_t c) {
  return c == 0x00AD || c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// The text reduced to "a/b/c" (or a compact form), or false when it cannot be a date.
bool Prepare(u16string& s) {
  // Marks go first so they cannot sit between a number and its separator and block the stage
  // matches below.
  std::erase_if(s, IsInvisibleMark);
  // The input is upper-case by now, so any text holding "BALANCE" is rejected.
  if (Has(s, u"BALANCE")) return false;
  // Time and zone are cut before any blank handling, so "10:30" never becomes a date part.
  CutTimeOfDay(s);
  CutTimeZoneName(s);
  RemoveWeekdays(s);
  s = platform::Trim(s);
  ReplaceEvery(s, u"#", u"");
  // Only the first dash of each kind changes here: "2024-01-15" becomes "2024/01-15", and the
  // separator loop below turns the second dash.
  ReplaceFirst(s, u" - ", u"/");
  ReplaceFirst(s, u"-", u"/");
  ReplaceFirst(s, u"/ ", u"/");
  RemoveOrdinalsAndWords(s);
  NormaliseApostrophesAndBlanks(s);
  // The first two tests skip a text that already holds "/" or ","; the later two run regardless.
  DotsFirstTest(s);
  BlanksFirstTest(s);
  BlanksSecondTest(s);
  BlanksThirdTest(s);
  // Blanks that no test turned into "/" are dropped, leaving a compact digit run for SplitParts to
  // cut by length.
  ReplaceEvery(s, u" ", u"");
  DropRepeatedMonth(s);
  if (!PassesScreen(s)) return false;
  // Names are translated before the breaks, so "15ENERO2024" becomes "15January2024" and then
  // "15/January/2024".
  s = InsertClassBreaks(TDateHelper::MonthToEnglish(s));
  if (!DotsSecondTest(s)) return false;
  ReplaceEvery(s, u", ", u"/");
  ReplaceEvery(s, u",", u"/");
  SplitFiveCharacterMonth(s);
  // The culture's separator, "-", "." (when dots separate) and "'" all become "/".
  for (const u16string& sep : TDateHelper::GetDateSeparators())
    if (sep != u"/") ReplaceEvery(s, sep, u"/");
  // An 8-digit run whose first four digits exceed 1900 is read as year-first: "20240115" gives
  // "2024/01/15", while "15012024" is left for the 2+2+4 cut.
  if (s.size() == 8 && !Has(s, u"/") && IntDef(s.substr(0, 4), 0) > 1900)
    s = s.substr(0, 4) + u"/" + s.substr(4, 2) + u"/" + s.substr(6, 2);
  return true;
}

// Index in DateOrders of the order `format` names, 0 when it names none.
size_t OrderStart(TDateState& st, u16string_view format) {
  // Compares the whole text, unlike OrderIndexOf, so a format such as "DD/MM/YYYY" names no entry
  // and the search starts at index 0.
  if (format == st.lastFormat) return st.lastFormatStart;
  size_t start = 0;
  for (size_t i = 0; i < DateOrders().size(); ++i)
    if (platform::SameText(DateOrders()[i], format)) {
      start = i;
      break;
    }
  st.lastFormat = format;
  st.lastFormatStart = start;
  return start;
}

bool Convert(u16string_view input, TDateHelper::TDate& aDate, u16string_view aDateFormat, int yearToUse) {
  TDateState& st = State();
  const u16string_view format = aDateFormat.empty() ? u16string_view(st.preferred) : aDateFormat;
  TParts parts;
  u16string s, yearText;
  bool plainNumber = false;
  if (!PlainDateParts(st, input, parts)) {
    s = platform::UpperCase(input);
    // Only the prepared path uses the year; the fast path needs all three groups written out.
    if (yearToUse == 0) yearToUse = st.defaultYearToUse;
    if (!Prepare(s) || !SplitParts(s, format, yearToUse, parts, yearText)) return false;
    plainNumber = IsPlainNumber(s);
  }

  const std::vector<u16string>& orders = DateOrders();
  const std::vector<TFieldOrder>& fields = FieldOrders();
  const size_t start = OrderStart(st, format);
  // From start 1 the orders go 1, 2, 0. The first order that reads and encodes wins, so the
  // starting order decides ambiguous dates: "05/06/2024" starting at d/m/y gives 5 June.
  for (size_t k = 0; k < orders.size(); ++k) {
    const size_t i = (start + k) % orders.size();
    TReadDate d;
    TDateHelper::TDate date = 0;
    if (!ReadWithOrder(parts, fields[i], st.currentYear, d) || !platform::TryEncodeDate(d.year, d.month, d.day, date))
      continue;
    if (ConfirmsOrder(st, d, plainNumber, input) && st.confirmed != orders[i]) st.confirmed = orders[i];
    // 780 of the day's 1440 minutes set the time to 13:00; a date of 0 or below is returned as it
    // is.
    aDate = date > 0 ? date + 780.0 / 1440.0 : date;
    return true;
  }
  return false;
}

// ---- month names ----

struct TMonthReplacement {
  u16string_view from;
  u16string_view to;
};

// Month names to replace, written upper-case (matching ignores case), with their English form.
constexpr TMonthReplacement kMonthReplacements[] = {
    // Afrikaans and Dutch
    {u"JANUARIE", u"January"}, {u"FEBRUARIE", u"February"}, {u"MAART", u"March"}, {u"MEI", u"May"},
    {u"JUNIE", u"June"}, {u"JULIE", u"July"}, {u"AUGUSTUS", u"August"}, {u"DESEMBER", u"December"},
    // Portuguese
    {u"JANEIRO", u"January"}, {u"FEVEREIRO", u"February"}, {u"MAR\u00C7O", u"March"}, {u"ABRIL", u"April"},
    {u"MAIO", u"May"}, {u"JUNHO", u"June"}, {u"JULHO", u"July"}, {u"AGOSTO", u"August"},
    {u"SETEMBRO", u"September"}, {u"OUTUBRO", u"October"}, {u"NOVEMBRO", u"November"},
    {u"DEZEMBRO", u"December"},
    // Spanish
    {u"ENERO", u"January"}, {u"FEBRERO", u"February"}, {u"MARZO", u"March"}, {u"ABRIL", u"April"},
    {u"MAYO", u"May"}, {u"JUNIO", u"June"}, {u"JULIO", u"July"}, {u"AGOSTO", u"August"},
    {u"SEPTIEMBRE", u"September"}, {u"OCTUBRE", u"October"}, {u"NOVIEMBRE", u"November"},
    {u"DICIEMBRE", u"December"},
    // French
    {u"JANVIER", u"January"}, {u"F\u00C9VRIER", u"February"}, {u"MARS", u"March"}, {u"AVRIL", u"April"},
    {u"MAI", u"May"}, {u"JUIN", u"June"}, {u"JUILLET", u"July"}, {u"AO\u00DBT", u"August"},
    {u"SEPTEMBRE", u"September"}, {u"OCTOBRE", u"October"}, {u"NOVEMBRE", u"November"},
    {u"D\u00C9CEMBRE", u"December"},
    // abbreviations
    {u"F\u00C9V", u"Feb"}, {u"FEV", u"Feb"}, {u"AVR", u"Apr"}, {u"AO\u00DB", u"Aug"}, {u"AOU", u"Aug"},
    {u"AGO", u"Aug"}, {u"D\u00C9C", u"Dec"}, {u"DIC", u"Dec"}, {u"JUIN", u"Jun"}, {u"JUIL", u"Jul"}};

// Run after the main table, whose "JUNIE" and "JUNIO" are already English, so "JUNI" cannot turn
// "JUNIO" into "JuneO".
constexpr TMonthReplacement kGermanMonths[] = {{u"M\u00C4RZ", u"March"}, {u"MYE", u"May"},
                                               {u"JUNI", u"June"},       {u"JULI", u"July"},
                                               {u"OKTOBER", u"October"}, {u"DEZEMBER", u"December"}};

// A text with its upper-case form, for repeated replacements that ignore case.
struct TCaselessText {
  // Positions found in `upper` are applied to `text`, so each replacement changes the same span in
  // both to keep them in step.
  u16string text;
  u16string upper;

  explicit TCaselessText(u16string_view s) : text(s), upper(platform::UpperCase(s)) { NoteHeld(); }
  // Replaces the first occurrence of the upper-case `from` by `to` as written.
  void ReplaceFirst(u16string_view from, u16string_view to) {
    if (!MayHold(from)) return;
    const size_t pos = upper.find(from);
    if (pos == npos) return;
    text.replace(pos, from.size(), to);
    upper.replace(pos, from.size(), platform::UpperCase(to));
    NoteHeld();
  }

 private:
  // Rebuilt after every change; characters at U+0100 and above are not tracked, so MayHold treats
  // them as present.
  void NoteHeld() {
    held.reset();
    for (char16_t c : upper)
      if (c < held.size()) held.set(c);
  }
  // False when `upper` lacks a character of `part`, which then cannot occur in it: most of
  // the names are passed over without a search.
  bool MayHold(u16string_view part) const {
    for (char16_t c : part)
      if (c < held.size() && !held[c]) return false;
    return true;
  }

  std::bitset<256> held;  // the characters below U+0100 that `upper` holds
};

// Upper-case to match the upper-cased text in LocateMonth; the first three letters serve as the
// abbreviation.
constexpr std::array<u16string_view, 12> kEnglishMonths = {
    u"JANUARY", u"FEBRUARY", u"MARCH",     u"APRIL",   u"MAY",      u"JUNE",
    u"JULY",    u"AUGUST",   u"SEPTEMBER", u"OCTOBER", u"NOVEMBER", u"DECEMBER"};

// Culture names may be mixed case, so they are upper-cased here. An empty culture entry never
// matches.
bool StartsWithName(const u16string& t, u16string_view name) {
  if (name.empty()) return false;
  const u16string upper = platform::UpperCase(name);
  return t.compare(0, upper.size(), upper) == 0;
}

// ---- dates in longer texts ----

bool StartsWithDigit(const u16string& s) { return !s.empty() && IsDigit(s[0]); }

}  // namespace

// `aDate` is zeroed first and again on failure, so a false result always leaves 0. Every exception
// except bad_alloc counts as an unreadable text.
bool TDateHelper::ConvertDate(std::u16string_view s, TDate& aDate, std::u16string_view aDateFormat, int YearToUse) {
  aDate = 0;
  try {
    if (Convert(s, aDate, aDateFormat, YearToUse)) return true;
  } catch (const std::bad_alloc&) {
    throw;  // not the text's fault: the load fails instead of taking another date
  } catch (...) {
  }
  aDate = 0;
  return false;
}

// GetCurrentDateFormat gives the preferred order, or "m/d/y" when its first letter names none.
bool TDateHelper::ConvertDate(std::u16string_view s, TDate& aDate, int YearToUse) {
  return ConvertDate(s, aDate, GetCurrentDateFormat(), YearToUse);
}

bool TDateHelper::IsDate(std::u16string_view s, bool /*ignorealphas*/) {
  TDate scratch = 0;
  // A year of 0 lets a text without a year take DefaultYearToUse.
  return ConvertDate(s, scratch, 0);
}

// Entries run in table order, and each replaces at most its first match, so a later entry sees the
// earlier output. The rest of the text keeps its case: "15 enero 2024" gives "15 January 2024".
std::u16string TDateHelper::MonthToEnglish(std::u16string_view s) {
  // Every name replaced is letters; a text of ASCII characters that are none holds none.
  const auto letterLike = [](char16_t c) { return c >= 0x80 || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
  if (std::none_of(s.begin(), s.end(), letterLike)) return u16string(s);
  TCaselessText t(s);
  for (const TMonthReplacement& r : kMonthReplacements) t.ReplaceFirst(r.from, r.to);
  // Both English names contain the German ones, so the German replacement runs only when the
  // English name is absent.
  if (!Has(t.upper, u"JANUARY")) t.ReplaceFirst(u"JANUAR", u"January");
  if (!Has(t.upper, u"FEBRUARY")) t.ReplaceFirst(u"FEBRUAR", u"February");
  for (const TMonthReplacement& r : kGermanMonths) t.ReplaceFirst(r.from, r.to);
  return std::move(t.text);
}

int TDateHelper::LocateMonth(std::u16string_view s) {
  // The name must start the text: "JAN/15" gives 1, "15 JAN" gives 0, and a text under three
  // characters gives 0.
  const u16string t = platform::Trim(platform::UpperCase(MonthToEnglish(s)));
  if (t.size() < 3) return 0;
  const platform::TFormatSettings& fs = platform::FormatSettings();
  for (int m = 0; m < 12; ++m) {
    if (StartsWithName(t, kEnglishMonths[m].substr(0, 3)) || StartsWithName(t, kEnglishMonths[m]) ||
        StartsWithName(t, fs.ShortMonthNames[m]) || StartsWithName(t, fs.LongMonthNames[m]))
      return m + 1;
  }
  return 0;
}

bool TDateHelper::HasMonth(std::u16string_view s) {
  const int m = LocateMonth(s);
  return m >= 1 && m <= 12;
}

// Words are dropped from the front until one starts with a digit or matches a month abbreviation;
// with none found, only the last word is kept. The year is -1, so a text without a year fails.
bool TDateHelper::FindDate(std::u16string_view s, TDate& d1) {
  u16string rest(s);
  for (;;) {
    const size_t blank = rest.find(u' ');
    const u16string word = rest.substr(0, blank);
    if (StartsWithDigit(word) || TMatchHelper::Match(word, u"JAN,FEB,MAR,APR,MAY,JUN,JUL,AUG,SEP,OCT,NOV,DEC,DIC",
                                                     false, true, u""))
      break;
    if (blank == npos) break;
    rest.erase(0, blank + 1);
  }
  return ConvertDate(rest, d1, -1);
}

bool TDateHelper::FindDateRange(std::u16string_view s, TDate& d1, TDate& d2) {
  d1 = 0;
  d2 = 0;
  u16string text = platform::UpperCase(s);
  const size_t from = text.find(u"FROM");
  // Only the text after "FROM" is searched.
  if (from != npos) text = platform::Trim(text.substr(from + 4));
  for (u16string_view sep : {u"TO", u"THROUGH", u"THRU", u"-", u"au"}) {
    const size_t p = text.find(sep);
    if (p == npos || p == 0) continue;
    // The first separator found past index 0 with at least one readable side decides; a side that
    // fails takes the other side's date.
    const bool first = FindDate(text.substr(0, p), d1);
    const bool second = FindDate(Tail(text, p + 2), d2);
    if (first || second) {
      if (!first) d1 = d2;
      if (!second) d2 = d1;
      return true;
    }
  }
  return d1 > 0;
}

bool TDateHelper::TwoDatesTogether(std::u16string_view s, std::u16string& d1, std::u16string& d2) {
  // Exactly four blank-separated words, the first and third positive numbers: "15 JAN 20 FEB"
  // gives "15 JAN" and "20 FEB". A double blank adds an empty word and fails the count.
  const std::vector<u16string> words = Split(u16string(s), u' ');
  if (words.size() != 4 || IntDef(words[0], 0) <= 0 || IntDef(words[2], 0) <= 0) return false;
  const u16string first = words[0] + u" " + words[1];
  const u16string second = words[2] + u" " + words[3];
  if (!IsDate(first, false) || !IsDate(second, false)) return false;
  d1 = first;
  d2 = second;
  return true;
}

const std::vector<std::u16string>& TDateHelper::GetDefaultDateFormats() { return DateOrders(); }

const std::vector<std::u16string>& TDateHelper::GetDateSeparators() {
  TDateState& st = State();
  // Built once, culture separator first, without empty or repeated entries; kept until
  // ConsiderDotAsSeparator or ResetUnitState.
  if (!st.separators) {
    std::vector<u16string> list;
    auto add = [&list](u16string sep) {
      if (!sep.empty() && std::find(list.begin(), list.end(), sep) == list.end()) list.push_back(std::move(sep));
    };
    add(u16string(1, platform::FormatSettings().DateSeparator));
    add(u"/");
    add(u"-");
    if (st.dotIsSeparator) add(u".");
    add(u"'");
    st.separators = std::move(list);
  }
  return *st.separators;
}

std::u16string TDateHelper::GetDateFormatByIndex(int i, const std::vector<std::u16string>* list) {
  const std::vector<u16string>& entries = list ? *list : GetDefaultDateFormats();
  // GetCurrentDateFormat relies on this: a -1 from GetDateFormatIndex becomes index 0, "m/d/y".
  if (i < 0) i = 0;
  return static_cast<size_t>(i) < entries.size() ? entries[i] : u16string();
}

int TDateHelper::GetDateFormatIndex(std::u16string_view aShortDateFormat) {
  return OrderIndexOf(aShortDateFormat, State().preferred);
}

std::u16string TDateHelper::GetCurrentDateFormat() { return GetDateFormatByIndex(GetDateFormatIndex(u"")); }

void TDateHelper::SetPreferredDateFormat(std::u16string_view s) {
  const int index = GetDateFormatIndex(s);
  TDateState& st = State();
  st.preferred = index < 0 ? DateOrders()[0] : DateOrders()[index];
  // Resetting `confirmed` makes RescanNeeded false until a date confirms another order.
  st.confirmed = st.preferred;
}

std::u16string TDateHelper::PreferredDateFormat() { return State().preferred; }
std::u16string TDateHelper::ConfirmedDateFormat() { return State().confirmed; }
// Stored as given; RescanNeeded compares by first letter, so "D/M/Y" and "d/m/y" count as the same
// order.
void TDateHelper::SetConfirmedDateFormat(std::u16string_view s) { State().confirmed = s; }
void TDateHelper::SetConfirmedAsPreferredDateFormat() { State().preferred = State().confirmed; }

bool TDateHelper::RescanNeeded() {
  return GetDateFormatIndex(State().preferred) != GetDateFormatIndex(State().confirmed);
}

std::u16string TDateHelper::NormalizeDateFormat(std::u16string_view s) {
  u16string out;
  for (char16_t c : s) {
    // Dropping quotes first stops quoted input from being quoted twice: dd"/"mm gives dd"/"mm
    // again.
    if (c == u'"') continue;
    if (u16string_view(u"DMYdmy").find(c) != u16string_view::npos) {
      out += c;
    } else {
      out += u'"';
      out += c;
      out += u'"';
    }
  }
  return out;
}

int TDateHelper::CurrentYear() { return State().currentYear; }
// Moves the window that ReadYear uses; DefaultYearToUse stays as it was.
void TDateHelper::SetCurrentYear(int y) { State().currentYear = y; }
void TDateHelper::InitCurrentYear() { State().currentYear = platform::CurrentYear(); }
int TDateHelper::DefaultYearToUse() { return State().defaultYearToUse; }
void TDateHelper::SetDefaultYearToUse(int y) { State().defaultYearToUse = y; }

// Both caches depend on whether "." separates, so both are dropped and rebuilt on the next use.
void TDateHelper::ConsiderDotAsSeparator(bool value) {
  State().dotIsSeparator = value;
  State().separators.reset();
  State().separatorHoldsDigit.reset();
}

bool TDateHelper::IsDotConsideredAsSeparator() { return State().dotIsSeparator; }

// Also sets the clock year to 0 and drops the OrderStart cache. A scope still alive restores its
// saved year when it ends.
void TDateHelper::ResetUnitState() { State() = MakeState(); }

// The year saved here is restored by the destructor, so nested scopes end in reverse order and
// each leaves the outer year in place.
TDateHelper::TClockYearScope::TClockYearScope() : FPrevious(State().clockYear) {
  State().clockYear = platform::CurrentYear();
}

TDateHelper::TClockYearScope::~TClockYearScope() { State().clockYear = FPrevious; }

}  // namespace statement
