/*
 * Gives zero-based text helpers over UTF-16 code units: slicing, padding, searching, comparing,
 * splitting, case mapping and character classes. Positions outside a text are clipped rather than
 * raising, except in the surrogate functions. Search and compare take an int kind: 0 and 4 compare
 * exact code units, 1 and 5 fold ASCII case only, 2 uses a locale order with a lower-case-first
 * tie break, and 3 uses the platform's case-insensitive text comparison. Letter and digit tests
 * binary-search sorted tables of Basic Multilingual Plane ranges.
 */
#include "Source/Core/VvStrings.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Text.h"

namespace vv {

namespace {

// Bounds are inclusive. The tables must be sorted by first and must not overlap, because InRanges
// trusts its binary search to find the only candidate range.
struct TRange {
  char16_t first;
  char16_t last;
};

// Unicode 14.0 general categories of the Basic Multilingual Plane: letters (Lu Ll Lt Lm Lo)
// and decimal digits (Nd).
constexpr TRange kLetters[] = {
    {0x0041, 0x005A}, {0x0061, 0x007A}, {0x00AA, 0x00AA}, {0x00B5, 0x00B5}, {0x00BA, 0x00BA},
    {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x02C1}, {0x02C6, 0x02D1}, {0x02E0, 0x02E4},
    {0x02EC, 0x02EC}, {0x02EE, 0x02EE}, {0x0370, 0x0374}, {0x0376, 0x0377}, {0x037A, 0x037D},
    {0x037F, 0x037F}, {0x0386, 0x0386}, {0x0388, 0x038A}, {0x038C, 0x038C}, {0x038E, 0x03A1},
    {0x03A3, 0x03F5}, {0x03F7, 0x0481}, {0x048A, 0x052F}, {0x0531, 0x0556}, {0x0559, 0x0559},
    {0x0560, 0x0588}, {0x05D0, 0x05EA}, {0x05EF, 0x05F2}, {0x0620, 0x064A}, {0x066E, 0x066F},
    {0x0671, 0x06D3}, {0x06D5, 0x06D5}, {0x06E5, 0x06E6}, {0x06EE, 0x06EF}, {0x06FA, 0x06FC},
    {0x06FF, 0x06FF}, {0x0710, 0x0710}, {0x0712, 0x072F}, {0x074D, 0x07A5}, {0x07B1, 0x07B1},
    {0x07CA, 0x07EA}, {0x07F4, 0x07F5}, {0x07FA, 0x07FA}, {0x0800, 0x0815}, {0x081A, 0x081A},
    {0x0824, 0x0824}, {0x0828, 0x0828}, {0x0840, 0x0858}, {0x0860, 0x086A}, {0x0870, 0x0887},
    {0x0889, 0x088E}, {0x08A0, 0x08C9}, {0x0904, 0x0939}, {0x093D, 0x093D}, {0x0950, 0x0950},
    {0x0958, 0x0961}, {0x0971, 0x0980}, {0x0985, 0x098C}, {0x098F, 0x0990}, {0x0993, 0x09A8},
    {0x09AA, 0x09B0}, {0x09B2, 0x09B2}, {0x09B6, 0x09B9}, {0x09BD, 0x09BD}, {0x09CE, 0x09CE},
    {0x09DC, 0x09DD}, {0x09DF, 0x09E1}, {0x09F0, 0x09F1}, {0x09FC, 0x09FC}, {0x0A05, 0x0A0A},
    {0x0A0F, 0x0A10}, {0x0A13, 0x0A28}, {0x0A2A, 0x0A30}, {0x0A32, 0x0A33}, {0x0A35, 0x0A36},
    {0x0A38, 0x0A39}, {0x0A59, 0x0A5C}, {0x0A5E, 0x0A5E}, {0x0A72, 0x0A74}, {0x0A85, 0x0A8D},
    {0x0A8F, 0x0A91}, {0x0A93, 0x0AA8}, {0x0AAA, 0x0AB0}, {0x0AB2, 0x0AB3}, {0x0AB5, 0x0AB9},
    {0x0ABD, 0x0ABD}, {0x0AD0, 0x0AD0}, {0x0AE0, 0x0AE1}, {0x0AF9, 0x0AF9}, {0x0B05, 0x0B0C},
    {0x0B0F, 0x0B10}, {0x0B13, 0x0B28}, {0x0B2A, 0x0B30}, {0x0B32, 0x0B33}, {0x0B35, 0x0B39},
    {0x0B3D, 0x0B3D}, {0x0B5C, 0x0B5D}, {0x0B5F, 0x0B61}, {0x0B71, 0x0B71}, {0x0B83, 0x0B83},
    {0x0B85, 0x0B8A}, {0x0B8E, 0x0B90}, {0x0B92, 0x0B95}, {0x0B99, 0x0B9A}, {0x0B9C, 0x0B9C},
    {0x0B9E, 0x0B9F}, {0x0BA3, 0x0BA4}, {0x0BA8, 0x0BAA}, {0x0BAE, 0x0BB9}, {0x0BD0, 0x0BD0},
    {0x0C05, 0x0C0C}, {0x0C0E, 0x0C10}, {0x0C12, 0x0C28}, {0x0C2A, 0x0C39}, {0x0C3D, 0x0C3D},
    {0x0C58, 0x0C5A}, {0x0C5D, 0x0C5D}, {0x0C60, 0x0C61}, {0x0C80, 0x0C80}, {0x0C85, 0x0C8C},
    {0x0C8E, 0x0C90}, {0x0C92, 0x0CA8}, {0x0CAA, 0x0CB3}, {0x0CB5, 0x0CB9}, {0x0CBD, 0x0CBD},
    {0x0CDD, 0x0CDE}, {0x0CE0, 0x0CE1}, {0x0CF1, 0x0CF2}, {0x0D04, 0x0D0C}, {0x0D0E, 0x0D10},
    {0x0D12, 0x0D3A}, {0x0D3D, 0x0D3D}, {0x0D4E, 0x0D4E}, {0x0D54, 0x0D56}, {0x0D5F, 0x0D61},
    {0x0D7A, 0x0D7F}, {0x0D85, 0x0D96}, {0x0D9A, 0x0DB1}, {0x0DB3, 0x0DBB}, {0x0DBD, 0x0DBD},
    {0x0DC0, 0x0DC6}, {0x0E01, 0x0E30}, {0x0E32, 0x0E33}, {0x0E40, 0x0E46}, {0x0E81, 0x0E82},
    {0x0E84, 0x0E84}, {0x0E86, 0x0E8A}, {0x0E8C, 0x0EA3}, {0x0EA5, 0x0EA5}, {0x0EA7, 0x0EB0},
    {0x0EB2, 0x0EB3}, {0x0EBD, 0x0EBD}, {0x0EC0, 0x0EC4}, {0x0EC6, 0x0EC6}, {0x0EDC, 0x0EDF},
    {0x0F00, 0x0F00}, {0x0F40, 0x0F47}, {0x0F49, 0x0F6C}, {0x0F88, 0x0F8C}, {0x1000, 0x102A},
    {0x103F, 0x103F}, {0x1050, 0x1055}, {0x105A, 0x105D}, {0x1061, 0x1061}, {0x1065, 0x1066},
    {0x106E, 0x1070}, {0x1075, 0x1081}, {0x108E, 0x108E}, {0x10A0, 0x10C5}, {0x10C7, 0x10C7},
    {0x10CD, 0x10CD}, {0x10D0, 0x10FA}, {0x10FC, 0x1248}, {0x124A, 0x124D}, {0x1250, 0x1256},
    {0x1258, 0x1258}, {0x125A, 0x125D}, {0x1260, 0x1288}, {0x128A, 0x128D}, {0x1290, 0x12B0},
    {0x12B2, 0x12B5}, {0x12B8, 0x12BE}, {0x12C0, 0x12C0}, {0x12C2, 0x12C5}, {0x12C8, 0x12D6},
    {0x12D8, 0x1310}, {0x1312, 0x1315}, {0x1318, 0x135A}, {0x1380, 0x138F}, {0x13A0, 0x13F5},
    {0x13F8, 0x13FD}, {0x1401, 0x166C}, {0x166F, 0x167F}, {0x1681, 0x169A}, {0x16A0, 0x16EA},
    {0x16F1, 0x16F8}, {0x1700, 0x1711}, {0x171F, 0x1731}, {0x1740, 0x1751}, {0x1760, 0x176C},
    {0x176E, 0x1770}, {0x1780, 0x17B3}, {0x17D7, 0x17D7}, {0x17DC, 0x17DC}, {0x1820, 0x1878},
    {0x1880, 0x1884}, {0x1887, 0x18A8}, {0x18AA, 0x18AA}, {0x18B0, 0x18F5}, {0x1900, 0x191E},
    {0x1950, 0x196D}, {0x1970, 0x1974}, {0x1980, 0x19AB}, {0x19B0, 0x19C9}, {0x1A00, 0x1A16},
    {0x1A20, 0x1A54}, {0x1AA7, 0x1AA7}, {0x1B05, 0x1B33}, {0x1B45, 0x1B4C}, {0x1B83, 0x1BA0},
    {0x1BAE, 0x1BAF}, {0x1BBA, 0x1BE5}, {0x1C00, 0x1C23}, {0x1C4D, 0x1C4F}, {0x1C5A, 0x1C7D},
    {0x1C80, 0x1C88}, {0x1C90, 0x1CBA}, {0x1CBD, 0x1CBF}, {0x1CE9, 0x1CEC}, {0x1CEE, 0x1CF3},
    {0x1CF5, 0x1CF6}, {0x1CFA, 0x1CFA}, {0x1D00, 0x1DBF}, {0x1E00, 0x1F15}, {0x1F18, 0x1F1D},
    {0x1F20, 0x1F45}, {0x1F48, 0x1F4D}, {0x1F50, 0x1F57}, {0x1F59, 0x1F59}, {0x1F5B, 0x1F5B},
    {0x1F5D, 0x1F5D}, {0x1F5F, 0x1F7D}, {0x1F80, 0x1FB4}, {0x1FB6, 0x1FBC}, {0x1FBE, 0x1FBE},
    {0x1FC2, 0x1FC4}, {0x1FC6, 0x1FCC}, {0x1FD0, 0x1FD3}, {0x1FD6, 0x1FDB}, {0x1FE0, 0x1FEC},
    {0x1FF2, 0x1FF4}, {0x1FF6, 0x1FFC}, {0x2071, 0x2071}, {0x207F, 0x207F}, {0x2090, 0x209C},
    {0x2102, 0x2102}, {0x2107, 0x2107}, {0x210A, 0x2113}, {0x2115, 0x2115}, {0x2119, 0x211D},
    {0x2124, 0x2124}, {0x2126, 0x2126}, {0x2128, 0x2128}, {0x212A, 0x212D}, {0x212F, 0x2139},
    {0x213C, 0x213F}, {0x2145, 0x2149}, {0x214E, 0x214E}, {0x2183, 0x2184}, {0x2C00, 0x2CE4},
    {0x2CEB, 0x2CEE}, {0x2CF2, 0x2CF3}, {0x2D00, 0x2D25}, {0x2D27, 0x2D27}, {0x2D2D, 0x2D2D},
    {0x2D30, 0x2D67}, {0x2D6F, 0x2D6F}, {0x2D80, 0x2D96}, {0x2DA0, 0x2DA6}, {0x2DA8, 0x2DAE},
    {0x2DB0, 0x2DB6}, {0x2DB8, 0x2DBE}, {0x2DC0, 0x2DC6}, {0x2DC8, 0x2DCE}, {0x2DD0, 0x2DD6},
    {0x2DD8, 0x2DDE}, {0x2E2F, 0x2E2F}, {0x3005, 0x3006}, {0x3031, 0x3035}, {0x303B, 0x303C},
    {0x3041, 0x3096}, {0x309D, 0x309F}, {0x30A1, 0x30FA}, {0x30FC, 0x30FF}, {0x3105, 0x312F},
    {0x3131, 0x318E}, {0x31A0, 0x31BF}, {0x31F0, 0x31FF}, {0x3400, 0x4DBF}, {0x4E00, 0xA48C},
    {0xA4D0, 0xA4FD}, {0xA500, 0xA60C}, {0xA610, 0xA61F}, {0xA62A, 0xA62B}, {0xA640, 0xA66E},
    {0xA67F, 0xA69D}, {0xA6A0, 0xA6E5}, {0xA717, 0xA71F}, {0xA722, 0xA788}, {0xA78B, 0xA7CA},
    {0xA7D0, 0xA7D1}, {0xA7D3, 0xA7D3}, {0xA7D5, 0xA7D9}, {0xA7F2, 0xA801}, {0xA803, 0xA805},
    {0xA807, 0xA80A}, {0xA80C, 0xA822}, {0xA840, 0xA873}, {0xA882, 0xA8B3}, {0xA8F2, 0xA8F7},
    {0xA8FB, 0xA8FB}, {0xA8FD, 0xA8FE}, {0xA90A, 0xA925}, {0xA930, 0xA946}, {0xA960, 0xA97C},
    {0xA984, 0xA9B2}, {0xA9CF, 0xA9CF}, {0xA9E0, 0xA9E4}, {0xA9E6, 0xA9EF}, {0xA9FA, 0xA9FE},
    {0xAA00, 0xAA28}, {0xAA40, 0xAA42}, {0xAA44, 0xAA4B}, {0xAA60, 0xAA76}, {0xAA7A, 0xAA7A},
    {0xAA7E, 0xAAAF}, {0xAAB1, 0xAAB1}, {0xAAB5, 0xAAB6}, {0xAAB9, 0xAABD}, {0xAAC0, 0xAAC0},
    {0xAAC2, 0xAAC2}, {0xAADB, 0xAADD}, {0xAAE0, 0xAAEA}, {0xAAF2, 0xAAF4}, {0xAB01, 0xAB06},
    {0xAB09, 0xAB0E}, {0xAB11, 0xAB16}, {0xAB20, 0xAB26}, {0xAB28, 0xAB2E}, {0xAB30, 0xAB5A},
    {0xAB5C, 0xAB69}, {0xAB70, 0xABE2}, {0xAC00, 0xD7A3}, {0xD7B0, 0xD7C6}, {0xD7CB, 0xD7FB},
    {0xF900, 0xFA6D}, {0xFA70, 0xFAD9}, {0xFB00, 0xFB06}, {0xFB13, 0xFB17}, {0xFB1D, 0xFB1D},
    {0xFB1F, 0xFB28}, {0xFB2A, 0xFB36}, {0xFB38, 0xFB3C}, {0xFB3E, 0xFB3E}, {0xFB40, 0xFB41},
    {0xFB43, 0xFB44}, {0xFB46, 0xFBB1}, {0xFBD3, 0xFD3D}, {0xFD50, 0xFD8F}, {0xFD92, 0xFDC7},
    {0xFDF0, 0xFDFB}, {0xFE70, 0xFE74}, {0xFE76, 0xFEFC}, {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A},
    {0xFF66, 0xFFBE}, {0xFFC2, 0xFFC7}, {0xFFCA, 0xFFCF}, {0xFFD2, 0xFFD7}, {0xFFDA, 0xFFDC},
};
// Each range holds exactly ten decimal digits. Lookups work on single code units, so a digit
// outside this plane, arriving as a surrogate pair, never matches.
constexpr TRange kDigits[] = {
    {0x0030, 0x0039}, {0x0660, 0x0669}, {0x06F0, 0x06F9}, {0x07C0, 0x07C9}, {0x0966, 0x096F},
    {0x09E6, 0x09EF}, {0x0A66, 0x0A6F}, {0x0AE6, 0x0AEF}, {0x0B66, 0x0B6F}, {0x0BE6, 0x0BEF},
    {0x0C66, 0x0C6F}, {0x0CE6, 0x0CEF}, {0x0D66, 0x0D6F}, {0x0DE6, 0x0DEF}, {0x0E50, 0x0E59},
    {0x0ED0, 0x0ED9}, {0x0F20, 0x0F29}, {0x1040, 0x1049}, {0x1090, 0x1099}, {0x17E0, 0x17E9},
    {0x1810, 0x1819}, {0x1946, 0x194F}, {0x19D0, 0x19D9}, {0x1A80, 0x1A89}, {0x1A90, 0x1A99},
    {0x1B50, 0x1B59}, {0x1BB0, 0x1BB9}, {0x1C40, 0x1C49}, {0x1C50, 0x1C59}, {0xA620, 0xA629},
    {0xA8D0, 0xA8D9}, {0xA900, 0xA909}, {0xA9D0, 0xA9D9}, {0xA9F0, 0xA9F9}, {0xAA50, 0xAA59},
    {0xABF0, 0xABF9}, {0xFF10, 0xFF19},
};

// upper_bound finds the first range starting after c, so only the range before it can hold c. For
// 0x00B5 the candidate is {0x00B5, 0x00B5}, which matches. For 0x00B6 the same candidate ends
// below it, so the result is false. A character below the first range leaves the iterator at the
// start, which also gives false.
template <std::size_t N>
bool InRanges(const TRange (&ranges)[N], char16_t c) {
  auto it = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                             [](char16_t v, const TRange& r) { return v < r.first; });
  return it != std::begin(ranges) && c <= (it - 1)->last;
}

// Only a-z and A-Z change, so accented letters keep their case. Every comparison built on these
// helpers ignores case for ASCII only.
char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

std::u16string AsciiUpper(std::u16string_view s) {
  std::u16string r(s);
  for (auto& c : r) c = AsciiUpper(c);
  return r;
}

std::u16string AsciiLower(std::u16string_view s) {
  std::u16string r(s);
  for (auto& c : r) c = AsciiLower(c);
  return r;
}

bool AsciiEqual(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// Returns the difference of the first unequal code units, otherwise the difference of the lengths.
// So "b" against "a" gives 1 and "ab" against "abc" gives -1. Callers may rely on the sign only.
std::int32_t Ordinal(std::u16string_view a, std::u16string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<std::int32_t>(a[i]) - static_cast<std::int32_t>(b[i]);
  return static_cast<std::int32_t>(a.size()) - static_cast<std::int32_t>(b.size());
}

// Both sides are upper-cased before subtracting, so "_" (0x5F) sorts after "a" (which became
// 0x41).
std::int32_t AsciiCompare(std::u16string_view a, std::u16string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    char16_t x = AsciiUpper(a[i]), y = AsciiUpper(b[i]);
    if (x != y) return static_cast<std::int32_t>(x) - static_cast<std::int32_t>(y);
  }
  return static_cast<std::int32_t>(a.size()) - static_cast<std::int32_t>(b.size());
}

// Locale order: letters compare without case first; among texts equal but for case, the one
// whose first differing character is lower case comes first.
std::int32_t LocaleCompare(std::u16string_view a, std::u16string_view b) {
  int primary = platform::CompareText(a, b);
  if (primary != 0) return primary;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return platform::LowCaseChar(a[i]) == a[i] ? -1 : 1;
  return 0;
}

// Both texts folded as the kind asks before a search.
std::u16string FoldForSearch(std::u16string_view s, std::int32_t kind) {
  if (kind == 1 || kind == 5) return AsciiUpper(s);
  if (kind == 3) return platform::UpperCase(s);
  return std::u16string(s);
}

// Kind 3 also counts as folding here, but StartsWith and EndsWith then compare with AsciiEqual,
// not the platform fold.
bool AffixFolds(std::int32_t kind) { return kind == 1 || kind == 3 || kind == 5; }

std::int32_t ToPos(std::size_t p) {
  return p == std::u16string::npos ? -1 : static_cast<std::int32_t>(p);
}

// A negative position becomes 0 and one past the end becomes len, so the substr, insert and erase
// calls built on it never throw for position.
std::size_t Clip(std::int32_t pos, std::size_t len) {
  if (pos < 0) return 0;
  return std::min(static_cast<std::size_t>(pos), len);
}

}  // namespace

std::u16string Substring0(std::u16string_view s, std::int32_t start) {
  std::size_t b = Clip(start, s.size());
  return std::u16string(s.substr(b));
}

// A negative length, or a start at or past the end, gives an empty result. A negative start is
// moved to 0 without shortening length, so ("abcdef", -2, 3) gives "abc". substr cuts the length
// at the end of the text.
std::u16string Substring0(std::u16string_view s, std::int32_t start, std::int32_t length) {
  if (length < 0 || (start >= 0 && static_cast<std::size_t>(start) >= s.size())) return {};
  return std::u16string(s.substr(Clip(start, s.size()), static_cast<std::size_t>(length)));
}

// A position past the end appends, so ("abc", 10, "x") gives "abcx".
std::u16string String_Insert(std::u16string_view s, std::int32_t position, std::u16string_view value) {
  std::u16string r(s);
  r.insert(Clip(position, s.size()), value);
  return r;
}

// A count of zero or less leaves the text unchanged. erase stops at the end of the text when count
// runs past it.
std::u16string String_Remove(std::u16string_view s, std::int32_t position, std::int32_t count) {
  std::u16string r(s);
  if (count > 0) r.erase(Clip(position, s.size()), static_cast<std::size_t>(count));
  return r;
}

std::u16string String_Replace(std::u16string_view s, std::u16string_view oldValue, std::u16string_view newValue) {
  return platform::ReplaceAll(s, oldValue, newValue);
}

// Pads only when width exceeds the length, so ("7", 3, u'0') gives "007" and ("1234", 3, u'0')
// gives "1234".
std::u16string PadLeft(std::u16string_view s, std::int32_t width, char16_t c) {
  std::u16string r;
  if (width > 0 && static_cast<std::size_t>(width) > s.size()) r.assign(width - s.size(), c);
  return r.append(s);
}

// std::to_string writes only ASCII digits and '-', so widening each char gives the same text.
std::u16string IntToString(std::int64_t value) {
  std::string d = std::to_string(value);
  return std::u16string(d.begin(), d.end());
}

std::int32_t IndexOf0(std::u16string_view s, std::u16string_view search, std::int32_t kind) {
  return IndexOf0(s, search, 0, kind);
}

// An empty search returns start unchanged, even when it is negative or past the end. Otherwise a
// negative start becomes 0 and a start at or past the end gives -1. Example: ("Abc", "B", 0, 1)
// searches "ABC" for "B" and returns 1.
std::int32_t IndexOf0(std::u16string_view s, std::u16string_view search, std::int32_t start, std::int32_t kind) {
  if (search.empty()) return start;
  if (start < 0) start = 0;
  if (static_cast<std::size_t>(start) >= s.size()) return -1;
  return ToPos(FoldForSearch(s, kind).find(FoldForSearch(search, kind), static_cast<std::size_t>(start)));
}

// The search runs to the end of the text, and a hit is then rejected if it begins at or after
// start + count. A hit that begins inside the window but runs past it is kept. Example: ("abcabc",
// "a", 1, 2) finds 3, and 3 >= 3, so the result is -1. The sum is taken in 64 bits so a large
// count cannot overflow.
std::int32_t IndexOf0(std::u16string_view s, std::u16string_view search, std::int32_t start,
                      std::int32_t count, std::int32_t kind) {
  std::int32_t r = IndexOf0(s, search, start, kind);
  if (!search.empty() && r >= 0 && static_cast<std::int64_t>(r) >= static_cast<std::int64_t>(start) + count) return -1;
  return r;
}

std::int32_t IndexOf0Invariant(std::u16string_view s, std::u16string_view search) {
  return IndexOf0(s, search, 0, StringComparison::Ordinal);
}

// The default start is the last index, so the whole text can hold the match.
std::int32_t LastIndexOf0(std::u16string_view s, std::u16string_view search, std::int32_t kind) {
  return LastIndexOf0(s, search, static_cast<std::int32_t>(s.size()) - 1, kind);
}

// start is the last index the match may cover, so maxPos is the latest position it may begin at.
// Example: in "abcab", "ab" with start 4 gives maxPos 3 and finds 3, while start 3 gives maxPos 2
// and finds 0. For an empty text, start is -1, so any non-empty search gives -1.
std::int32_t LastIndexOf0(std::u16string_view s, std::u16string_view search, std::int32_t start, std::int32_t kind) {
  if (search.empty()) return start;
  std::int64_t maxPos = static_cast<std::int64_t>(start) - static_cast<std::int64_t>(search.size()) + 1;
  if (maxPos < 0) return -1;
  return ToPos(FoldForSearch(s, kind).rfind(FoldForSearch(search, kind), static_cast<std::size_t>(maxPos)));
}

std::int32_t IndexOfAny0(std::u16string_view s, std::u16string_view chars) { return IndexOfAny0(s, chars, 0); }

// A negative start is moved to 0 before searching.
std::int32_t IndexOfAny0(std::u16string_view s, std::u16string_view chars, std::int32_t start) {
  if (chars.empty() || start >= static_cast<std::int32_t>(s.size())) return -1;
  return ToPos(s.find_first_of(chars, Clip(start, s.size())));
}

// A negative start searches from the last character, and a start past the end is pulled back to
// it. The empty-text test keeps s.size() - 1 from wrapping.
std::int32_t LastIndexOfAny0(std::u16string_view s, std::u16string_view chars, std::int32_t start) {
  if (chars.empty() || s.empty()) return -1;
  std::size_t from = start < 0 ? s.size() - 1 : std::min(static_cast<std::size_t>(start), s.size() - 1);
  return ToPos(s.find_last_of(chars, from));
}

// An affix longer than s leaves a shorter substring, which cannot equal it. An empty affix always
// matches.
bool StartsWith(std::u16string_view s, std::u16string_view affix) { return s.substr(0, affix.size()) == affix; }

bool EndsWith(std::u16string_view s, std::u16string_view affix) {
  return s.size() >= affix.size() && s.substr(s.size() - affix.size()) == affix;
}

bool StartsWith(std::u16string_view s, std::u16string_view affix, std::int32_t kind) {
  if (!AffixFolds(kind)) return StartsWith(s, affix);
  return s.size() >= affix.size() && AsciiEqual(s.substr(0, affix.size()), affix);
}

bool EndsWith(std::u16string_view s, std::u16string_view affix, std::int32_t kind) {
  if (!AffixFolds(kind)) return EndsWith(s, affix);
  return s.size() >= affix.size() && AsciiEqual(s.substr(s.size() - affix.size()), affix);
}

// A single control character in a, below 0x20, is matched exactly whatever the kind. Kind 2 tests
// equality by exact code units here, while String_Compare orders kind 2 by locale. An unknown kind
// gives false.
bool String_Equals(std::u16string_view a, std::u16string_view b, std::int32_t kind) {
  if (a.size() == 1 && a[0] < 0x20) return b.size() == 1 && b[0] == a[0];
  switch (kind) {
    case 0:
    case 4:
    case 2:
      return a == b;
    case 1:
    case 5:
      return AsciiEqual(a, b);
    case 3:
      return platform::CompareText(a, b) == 0;
    default:
      return false;
  }
}

// The control-character shortcut applies only when both texts are one character long. An unknown
// kind reports the texts as equal.
std::int32_t String_Compare(std::u16string_view a, std::u16string_view b, std::int32_t kind) {
  if (a.size() == 1 && b.size() == 1 && a[0] < 0x20) return static_cast<std::int32_t>(a[0]) - b[0];
  switch (kind) {
    case 0:
    case 4:
      return Ordinal(a, b);
    case 1:
    case 5:
      return AsciiCompare(a, b);
    case 2:
      return LocaleCompare(a, b);
    case 3:
      return platform::CompareText(a, b);
    default:
      return 0;
  }
}

// Each side is cut with its own start and the shared length, so a start outside its text compares
// as the empty text.
std::int32_t String_Compare(std::u16string_view a, std::int32_t startA, std::u16string_view b,
                            std::int32_t startB, std::int32_t length, std::int32_t kind) {
  return String_Compare(Substring0(a, startA, length), Substring0(b, startB, length), kind);
}

// Mode 1 uses the platform's upper case; any other mode changes ASCII letters only.
std::u16string ToUpper(std::u16string_view s, std::int32_t mode) {
  return mode == 1 ? platform::UpperCase(s) : AsciiUpper(s);
}

std::u16string String_ToUpper(std::u16string_view s, bool culture) {
  return culture ? platform::UpperCase(s) : AsciiUpper(s);
}

std::u16string String_ToLower(std::u16string_view s, bool culture) {
  return culture ? platform::LowerCase(s) : AsciiLower(s);
}

// The invariant forms change ASCII letters only, unlike the per-character Char_ToUpperInvariant
// and Char_ToLowerInvariant below.
std::u16string String_ToUpperInvariant(std::u16string_view s) { return AsciiUpper(s); }
std::u16string String_ToLowerInvariant(std::u16string_view s) { return AsciiLower(s); }

// The result starts with one empty item, and each separator opens a new one. So n separators give
// n + 1 items: "a,,b" split on "," gives "a", "", "b", and an empty text gives one empty item.
// Empty separators give the whole text as one item.
std::vector<std::u16string> StrSplit(std::u16string_view s, std::u16string_view separators) {
  std::vector<std::u16string> items(1);
  for (char16_t c : s) {
    if (separators.find(c) != std::u16string_view::npos) items.emplace_back();
    else items.back().push_back(c);
  }
  return items;
}

// Runs of separators collapse and leading ones add nothing. Empty separators mean whitespace as
// judged by Char_IsWhitespace. A trailing separator, or an empty text, adds one empty item at the
// end, so " a b " split on whitespace gives "a", "b", "".
std::vector<std::u16string> StrSplit(std::u16string_view s, std::u16string_view separators, bool skipEmpty) {
  if (!skipEmpty) return StrSplit(s, separators);
  auto isSeparator = [&](char16_t c) {
    return separators.empty() ? Char_IsWhitespace(c) : separators.find(c) != std::u16string_view::npos;
  };
  std::vector<std::u16string> items;
  bool inItem = false;
  bool endsInSeparator = false;
  for (char16_t c : s) {
    if (isSeparator(c)) {
      inItem = false;
      endsInSeparator = true;
      continue;
    }
    if (!inItem) items.emplace_back();
    inItem = true;
    endsInSeparator = false;
    items.back().push_back(c);
  }
  if (endsInSeparator || s.empty()) items.emplace_back();
  return items;
}

// Packs the low byte of at most the first eight code units, with the earliest in the highest byte:
// "AB" gives 0x4142. Past four characters the shift wraps modulo 32, so earlier bytes are added
// onto later ones and different texts can give the same value.
std::uint32_t SwitchString(std::u16string_view s) {
  std::size_t n = std::min<std::size_t>(8, s.size());
  std::uint32_t sum = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    std::uint32_t low = s[i - 1] & 0xFFu;
    sum += low << (((n - i) * 8) % 32);
  }
  return sum;
}

// Only the listed decimal-digit ranges count, among them the fullwidth digits from 0xFF10.
bool Char_IsDigit(char16_t c) { return InRanges(kDigits, c); }
bool Char_IsLetter(char16_t c) { return InRanges(kLetters, c); }
bool Char_IsLetterOrDigit(char16_t c) { return Char_IsLetter(c) || Char_IsDigit(c); }

// Tests a fixed set of code units. The block 0x2000 to 0x200A is the only range; the rest are
// single values.
bool Char_IsWhitespace(char16_t c) {
  if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680) return true;
  if (c >= 0x2000 && c <= 0x200A) return true;
  return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The plain and invariant character forms call the same platform mapping, so they return the same
// result.
char16_t Char_ToUpper(char16_t c) { return platform::UpCaseChar(c); }
char16_t Char_ToUpperInvariant(char16_t c) { return platform::UpCaseChar(c); }
char16_t Char_ToLower(char16_t c) { return platform::LowCaseChar(c); }
char16_t Char_ToLowerInvariant(char16_t c) { return platform::LowCaseChar(c); }

// A position outside the text raises std::out_of_range. A high surrogate in the last position, or
// one followed by anything but a low surrogate, gives false.
bool Char_IsSurrogatePair0(std::u16string_view s, std::int32_t position) {
  if (position < 0 || static_cast<std::size_t>(position) >= s.size())
    throw std::out_of_range("Index out of bounds");
  std::size_t p = static_cast<std::size_t>(position);
  return p + 1 < s.size() && s[p] >= 0xD800 && s[p] <= 0xDBFF && s[p + 1] >= 0xDC00 && s[p + 1] <= 0xDFFF;
}

// Example: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A unit that does not
// start a valid pair, including a lone surrogate, is returned as it is.
char32_t Char_ConvertToUtf32(std::u16string_view s, std::int32_t position) {
  if (Char_IsSurrogatePair0(s, position)) {
    std::size_t p = static_cast<std::size_t>(position);
    return 0x10000 + ((static_cast<char32_t>(s[p]) - 0xD800) << 10) + (s[p + 1] - 0xDC00);
  }
  return s[static_cast<std::size_t>(position)];
}

// Values above 0x10FFFF and the surrogate range raise std::out_of_range. Example: 0x1F600 minus
// 0x10000 is 0xF600; shifting right by 10 gives 0x3D, so the high unit is 0xD83D, and the low ten
// bits, 0x200, give 0xDE00.
std::u16string Char_ConvertFromUtf32(char32_t codePoint) {
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    throw std::out_of_range("Invalid code point");
  if (codePoint < 0x10000) return std::u16string(1, static_cast<char16_t>(codePoint));
  codePoint -= 0x10000;
  return {static_cast<char16_t>(0xD800 + (codePoint >> 10)), static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF))};
}

}  // namespace vv
