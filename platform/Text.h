// UTF-16 text helpers: conversion at the boundaries, trimming, case mapping.
#pragma once
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 to UTF-16; invalid sequences become U+FFFD. Returns false in `ok` when any were found.
std::u16string Utf8ToUtf16(std::string_view s, bool* ok = nullptr);
// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view s);

// Shorthand for literals and console output.
inline std::u16string U(std::string_view s) { return Utf8ToUtf16(s); }
inline std::string N(std::u16string_view s) { return Utf16ToUtf8(s); }

// Removes leading and trailing code units <= U+0020.
std::u16string Trim(std::u16string_view s);
std::u16string TrimLeft(std::u16string_view s);
std::u16string TrimRight(std::u16string_view s);

// One character to one character (never expands: "ß" stays "ß").
char16_t UpCaseChar(char16_t c);
char16_t LowCaseChar(char16_t c);
// A letter of any script, by Unicode's classes; a surrogate is none.
bool IsLetterChar(char16_t c);
// A space beyond ASCII or an invisible mark, which text copied from a web page, typed with an
// input method or joined from several files has for its blanks: the no-break, thin, em,
// ideographic and zero-width spaces, direction marks and byte-order marks. The zero-width
// joiner and non-joiner are none: they shape the letter before them (a Malayalam chillu
// written as consonant, virama and joiner ends a word with one).
inline bool IsWideBlank(char16_t c) {
  const bool joiner = c == u'\u200C' || c == u'\u200D';
  return c == u'\u00A0' || c == u'\u1680' || (c >= u'\u2000' && c <= u'\u200F' && !joiner) || c == u'\u202F' ||
         c == u'\u205F' || c == u'\u2060' || c == u'\u3000' || c == u'\uFEFF';
}
// What the statement readers trim around lines and values: ASCII blanks and control
// characters, and the wide blanks above.
inline bool IsTrimBlank(char16_t c) { return c <= u' ' || (c >= u'\u00A0' && IsWideBlank(c)); }
std::u16string UpperCase(std::u16string_view s);
std::u16string LowerCase(std::u16string_view s);

// a == b, compared as bytes: char_traits compares char16_t one unit at a time, which
// for the short texts of a statement costs more than the compare itself.
inline bool SameChars(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

// Case-insensitive comparison by the one-to-one upper-case mapping.
int CompareText(std::u16string_view a, std::u16string_view b);
inline bool SameText(std::u16string_view a, std::u16string_view b) { return CompareText(a, b) == 0; }

bool StartsText(std::u16string_view prefix, std::u16string_view s);
bool EndsText(std::u16string_view suffix, std::u16string_view s);

// The first `count` code units of `s`, one fewer when the cut would split a surrogate pair.
std::u16string_view LeftChars(std::u16string_view s, size_t count);

// Replaces every occurrence of `from` (exact case) by `to`.
std::u16string ReplaceAll(std::u16string_view s, std::u16string_view from, std::u16string_view to);

}  // namespace platform
