// Text routines with 0-based positions and explicit comparison kinds. A character is one
// UTF-16 code unit. Searches that find nothing return -1.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vv {

// Comparison kinds 0..5 (callers pass the number). 0 and 4 compare code units exactly;
// 1 and 5 fold ASCII letters; 2 and 3 use the locale's collation (3 ignoring case).
namespace StringComparison {
constexpr std::int32_t CurrentCulture = 0;
constexpr std::int32_t CurrentCultureIgnoreCase = 1;
constexpr std::int32_t InvariantCulture = 2;
constexpr std::int32_t InvariantCultureIgnoreCase = 3;
constexpr std::int32_t Ordinal = 4;
constexpr std::int32_t OrdinalIgnoreCase = 5;
}  // namespace StringComparison

// From start to the end; a start past the end gives the empty text, a negative one counts as 0.
std::u16string Substring0(std::u16string_view s, std::int32_t start);
// At most `length` characters from start; a negative start counts as 0 (length not reduced).
std::u16string Substring0(std::u16string_view s, std::int32_t start, std::int32_t length);
std::u16string String_Insert(std::u16string_view s, std::int32_t position, std::u16string_view value);
std::u16string String_Remove(std::u16string_view s, std::int32_t position, std::int32_t count);
// Every non-overlapping occurrence, left to right, exact case; an empty oldValue changes nothing.
std::u16string String_Replace(std::u16string_view s, std::u16string_view oldValue, std::u16string_view newValue);
inline bool String_IsNullOrEmpty(std::u16string_view s) { return s.empty(); }
std::u16string PadLeft(std::u16string_view s, std::int32_t width, char16_t c);
std::u16string IntToString(std::int64_t value);

// An empty search gives the start position.
std::int32_t IndexOf0(std::u16string_view s, std::u16string_view search, std::int32_t kind);
std::int32_t IndexOf0(std::u16string_view s, std::u16string_view search, std::int32_t start, std::int32_t kind);
// -1 when the occurrence found starts at start + count or later.
std::int32_t IndexOf0(std::u16string_view s, std::u16string_view search, std::int32_t start,
                      std::int32_t count, std::int32_t kind);
std::int32_t IndexOf0Invariant(std::u16string_view s, std::u16string_view search);
std::int32_t LastIndexOf0(std::u16string_view s, std::u16string_view search, std::int32_t kind);
// The last occurrence ending at or before position start.
std::int32_t LastIndexOf0(std::u16string_view s, std::u16string_view search, std::int32_t start, std::int32_t kind);
std::int32_t IndexOfAny0(std::u16string_view s, std::u16string_view chars);
std::int32_t IndexOfAny0(std::u16string_view s, std::u16string_view chars, std::int32_t start);
// Searches backward from start, or from the end when start is negative.
std::int32_t LastIndexOfAny0(std::u16string_view s, std::u16string_view chars, std::int32_t start);

bool StartsWith(std::u16string_view s, std::u16string_view affix);
bool EndsWith(std::u16string_view s, std::u16string_view affix);
bool StartsWith(std::u16string_view s, std::u16string_view affix, std::int32_t kind);
bool EndsWith(std::u16string_view s, std::u16string_view affix, std::int32_t kind);

bool String_Equals(std::u16string_view a, std::u16string_view b, std::int32_t kind);
std::int32_t String_Compare(std::u16string_view a, std::u16string_view b, std::int32_t kind);
std::int32_t String_Compare(std::u16string_view a, std::int32_t startA, std::u16string_view b,
                            std::int32_t startB, std::int32_t length, std::int32_t kind);

// Mode 0: ASCII upper-casing; mode 1: locale upper-casing.
std::u16string ToUpper(std::u16string_view s, std::int32_t mode);
// Without a culture: ASCII casing; with one: locale casing.
std::u16string String_ToUpper(std::u16string_view s, bool culture = false);
std::u16string String_ToLower(std::u16string_view s, bool culture = false);
std::u16string String_ToUpperInvariant(std::u16string_view s);
std::u16string String_ToLowerInvariant(std::u16string_view s);

// Splits at every separator character; an empty text gives one empty item.
std::vector<std::u16string> StrSplit(std::u16string_view s, std::u16string_view separators);
// With skipEmpty: runs of separators are one break and no item starts before a
// non-separator; empty separators mean white space.
std::vector<std::u16string> StrSplit(std::u16string_view s, std::u16string_view separators, bool skipEmpty);

// Low bytes of the first 8 characters packed big-end first, shifts wrapping at 32 bits.
std::uint32_t SwitchString(std::u16string_view s);

bool Char_IsDigit(char16_t c);
bool Char_IsLetter(char16_t c);
bool Char_IsLetterOrDigit(char16_t c);
bool Char_IsWhitespace(char16_t c);
char16_t Char_ToUpper(char16_t c);
char16_t Char_ToUpperInvariant(char16_t c);
char16_t Char_ToLower(char16_t c);
char16_t Char_ToLowerInvariant(char16_t c);
// Positions outside the text raise std::out_of_range.
bool Char_IsSurrogatePair0(std::u16string_view s, std::int32_t position);
char32_t Char_ConvertToUtf32(std::u16string_view s, std::int32_t position);
std::u16string Char_ConvertFromUtf32(char32_t codePoint);

}  // namespace vv
