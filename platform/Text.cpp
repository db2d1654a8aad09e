/*
 * Converts between UTF-8 and UTF-16, replacing ill-formed input with U+FFFD, and trims, case-maps
 * and compares UTF-16 code units. Case mapping and letter tests handle ASCII directly and ask
 * glibc's C.UTF-8 locale, opened once and shared, for everything else. CompareText and the prefix
 * and suffix tests are built on UpCaseChar.
 */
#include "platform/Text.h"

#include <locale.h>
#include <wctype.h>

namespace platform {

std::u16string Utf8ToUtf16(std::string_view s, bool* ok) {
  std::u16string out;
  // UTF-16 never needs more units than UTF-8 has bytes: one to three bytes give one unit, and four
  // give two.
  out.reserve(s.size());
  bool good = true;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
    // A continuation byte, or a lead of 0xF8 and above, leaves len at 0; a sequence cut off by the
    // end is invalid too.
    bool valid = len > 0 && i + len <= n;
    for (int k = 1; valid && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) valid = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, values beyond U+10FFFF and surrogates are refused: "\xC0\x80" decodes to 0,
    // which is below its minimum of 0x80.
    if (valid && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    if (!valid) {
      out.push_back(u'\uFFFD');
      good = false;
      // Only the lead byte is consumed, so the bytes after it are read again: "\xC3(" gives
      // U+FFFD, then "(".
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      // U+1F600 minus 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  if (ok) *ok = good;
  return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    // A high surrogate followed by a low one joins into one code point; any other surrogate
    // becomes U+FFFD, written as the three bytes EF BF BD.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::u16string TrimLeft(std::u16string_view s) {
  size_t b = 0;
  while (b < s.size() && s[b] <= u' ') ++b;
  return std::u16string(s.substr(b));
}

std::u16string TrimRight(std::u16string_view s) {
  size_t e = s.size();
  while (e > 0 && s[e - 1] <= u' ') --e;
  return std::u16string(s.substr(0, e));
}

std::u16string Trim(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  // b never passes e, so a text that is all blanks gives empty text.
  return std::u16string(s.substr(b, e - b));
}

namespace {
// Case mapping follows Unicode through glibc's C.UTF-8 locale, independent of the process locale.
locale_t Utf8Locale() {
  // Opened once on first use and kept. When the locale is missing this is null: case mapping then
  // leaves non-ASCII unchanged, and IsLetterChar calls every non-ASCII unit a letter.
  static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return loc;
}
}  // namespace

// One code point to one code point; never expands.
char16_t UpCaseChar(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  // A lone surrogate half has no case of its own.
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  wint_t u = Utf8Locale() ? towupper_l(static_cast<wint_t>(c), Utf8Locale()) : c;
  // A mapping beyond U+FFFF does not fit one unit, so the character stays as it is.
  return u <= 0xFFFF ? static_cast<char16_t>(u) : c;
}

char16_t LowCaseChar(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  wint_t u = Utf8Locale() ? towlower_l(static_cast<wint_t>(c), Utf8Locale()) : c;
  return u <= 0xFFFF ? static_cast<char16_t>(u) : c;
}

bool IsLetterChar(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return Utf8Locale() ? iswalpha_l(static_cast<wint_t>(c), Utf8Locale()) != 0 : true;
}

std::u16string UpperCase(std::u16string_view s) {
  std::u16string r(s);
  for (auto& c : r) c = UpCaseChar(c);
  return r;
}

std::u16string LowerCase(std::u16string_view s) {
  std::u16string r(s);
  for (auto& c : r) c = LowCaseChar(c);
  return r;
}

int CompareText(std::u16string_view a, std::u16string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    // Orders by the values of the upper-cased code units, not by any locale's collation; a shorter
    // text that is a prefix comes first, so "ab" sorts before "ABC".
    char16_t x = UpCaseChar(a[i]), y = UpCaseChar(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool StartsText(std::u16string_view prefix, std::u16string_view s) {
  return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

bool EndsText(std::u16string_view suffix, std::u16string_view s) {
  return s.size() >= suffix.size() && SameText(s.substr(s.size() - suffix.size()), suffix);
}

std::u16string_view LeftChars(std::u16string_view s, size_t count) {
  if (count >= s.size()) return s;
  // With "a" followed by a surrogate pair and a count of 2, the cut would fall inside the pair, so
  // only "a" is returned.
  if (count > 0 && s[count - 1] >= 0xD800 && s[count - 1] <= 0xDBFF && s[count] >= 0xDC00 && s[count] <= 0xDFFF)
    --count;
  return s.substr(0, count);
}

std::u16string ReplaceAll(std::u16string_view s, std::u16string_view from, std::u16string_view to) {
  // An empty `from` would be found at every position, and the scan would never advance.
  if (from.empty()) return std::u16string(s);
  std::u16string r;
  size_t pos = 0;
  while (true) {
    size_t hit = s.find(from, pos);
    if (hit == std::u16string_view::npos) break;
    r.append(s.substr(pos, hit - pos));
    r.append(to);
    // Matches do not overlap: replacing "aa" with "b" in "aaa" gives "ba".
    pos = hit + from.size();
  }
  r.append(s.substr(pos));
  return r;
}

}  // namespace platform
