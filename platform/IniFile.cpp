/*
 * Keeps an ini file as an ordered list of sections, each an ordered list of key/value pairs, and
 * finds sections and keys by case-insensitive linear search. Loading turns text or file bytes into
 * lines and hands them to LoadLines, which rebuilds the whole list. Saving writes the list back as
 * text, and to a file as UTF-8. The typed readers go through ReadString and the typed writers
 * through WriteString, and each writer produces a form its reader parses back.
 */
#include "platform/IniFile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "platform/Text.h"
#include "platform/TextFile.h"

namespace platform {

namespace {

// Takes an optional sign, then decimal digits, or hexadecimal digits after "$" or "0x".
// Hexadecimal reaches UINT32_MAX and wraps into int: "$FFFFFFFF" gives -1. Decimal must fit int,
// so "2147483648" fails. On false, `out` is left untouched.
bool ParseInteger(std::u16string_view text, int& out) {
  std::string s = Utf16ToUtf8(Trim(text));
  int base = 10;
  size_t start = 0;
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    start = 1;
  }
  // One base prefix is allowed, and only after the sign: "-$10" gives -16.
  if (s.compare(start, 1, "$") == 0) {
    base = 16;
    start += 1;
  } else if (s.size() > start + 1 && s[start] == '0' && (s[start + 1] == 'x' || s[start + 1] == 'X')) {
    base = 16;
    start += 2;
  }
  // from_chars would take a sign of its own: "--5" is not 5.
  if (start >= s.size() || s[start] == '-' || s[start] == '+') return false;
  long long v = 0;
  auto [ptr, ec] = std::from_chars(s.data() + start, s.data() + s.size(), v, base);
  // The whole rest must be digits: "12abc" fails instead of reading 12.
  if (ec != std::errc() || ptr != s.data() + s.size()) return false;
  if (negative) v = -v;
  if (v < INT32_MIN || v > (base == 16 ? static_cast<long long>(UINT32_MAX) : INT32_MAX)) return false;
  out = static_cast<int>(static_cast<unsigned>(v));
  return true;
}

}  // namespace

void TIniFile::LoadFromText(std::u16string_view text) {
  std::vector<std::u16string> lines;
  SplitLines(text, lines);
  LoadLines(lines);
}

void TIniFile::LoadLines(const std::vector<std::u16string>& lines) {
  // Loading replaces everything held before.
  FSections.clear();
  // Sections and keys by their upper-case names, so that a long file loads in linear time.
  std::unordered_map<std::u16string, size_t> sectionAt;
  // keysOf[n] holds the upper-case keys already stored in FSections[n], so each duplicate check
  // costs one lookup.
  std::vector<std::unordered_set<std::u16string>> keysOf;
  // Stays SIZE_MAX until the first header, so key lines before any section are dropped.
  size_t current = SIZE_MAX;
  for (const auto& raw : lines) {
    std::u16string line = Trim(raw);
    if (line.empty() || line[0] == u';') continue;
    if (line.front() == u'[' && line.back() == u']') {
      std::u16string name = Trim(std::u16string_view(line).substr(1, line.size() - 2));
      // A header repeated in any case selects the section made by its first appearance and keeps
      // that spelling; the later keys join it.
      auto [at, added] = sectionAt.try_emplace(UpperCase(name), FSections.size());
      if (added) {
        FSections.push_back(TSection{std::move(name), {}});
        keysOf.emplace_back();
      }
      current = at->second;
      continue;
    }
    // The line is split at its first "=", so "a=b=c" stores "b=c" under "a".
    size_t eq = line.find(u'=');
    if (eq == std::u16string::npos || current == SIZE_MAX) continue;
    std::u16string key = Trim(std::u16string_view(line).substr(0, eq));
    if (!keysOf[current].insert(UpperCase(key)).second) continue;  // the first of duplicated keys wins
    // The whole line is already trimmed, so only the blanks after "=" remain to drop.
    FSections[current].Values.emplace_back(std::move(key), TrimLeft(std::u16string_view(line).substr(eq + 1)));
  }
}

std::u16string TIniFile::SaveToText() const {
  std::u16string out;
  for (size_t i = 0; i < FSections.size(); ++i) {
    // A blank line separates sections, and every line ends with "\n" whatever line ends the loaded
    // file had.
    if (i > 0) out += u'\n';
    out += u'[' + FSections[i].Name + u"]\n";
    for (const auto& kv : FSections[i].Values) out += kv.first + u'=' + kv.second + u'\n';
  }
  return out;
}

bool TIniFile::LoadFromFile(std::u16string_view fileName, std::string* error) {
  FSections.clear();
  std::string bytes;
  TTextReadStatus status = ReadFileBytes(fileName, bytes, error);
  if (status == TTextReadStatus::NotFound) return true;
  if (status != TTextReadStatus::Ok) return false;
  LoadFromBytes(bytes);
  return true;
}

void TIniFile::LoadFromBytes(std::string_view bytes) {
  std::vector<std::u16string> lines;
  TTextEncoding used = TTextEncoding::Utf8;
  DecodeLines(bytes, lines, &used);
  // A file edited in a code page still holds the UTF-8 lines it had (an editor keeps their
  // bytes as it found them): each keeps its text instead of being read in the code page.
  if (used == TTextEncoding::Ansi) {
    // The BOM is skipped so that the first raw line pairs with lines[0].
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    size_t line = 0, start = 0;
    // Splits at "\n", "\r" and "\r\n", one break each, so the n-th raw line pairs with lines[n].
    // Letting i reach bytes.size() closes a last line that has no break.
    for (size_t i = 0; i <= bytes.size() && line < lines.size(); ++i) {
      if (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r') continue;
      const std::string_view raw = bytes.substr(start, i - start);
      bool utf8 = false;
      std::u16string text = Utf8ToUtf16(raw, &utf8);
      // A pure ASCII line reads the same either way, so only a valid UTF-8 line with a byte of
      // 0x80 or more is replaced.
      if (utf8 && std::any_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        lines[line] = std::move(text);
      ++line;
      if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  LoadLines(lines);
}

bool TIniFile::SaveToFile(std::u16string_view fileName, std::string* error) const {
  return WriteFileAtomic(fileName, Utf16ToUtf8(SaveToText()), error);
}

// LoadLines and Add keep section names unique in any case, so the first match is the only one.
const TIniFile::TSection* TIniFile::Find(std::u16string_view section) const {
  for (const auto& s : FSections)
    if (SameText(s.Name, section)) return &s;
  return nullptr;
}

TIniFile::TSection& TIniFile::Add(std::u16string_view section) {
  // An existing section keeps its stored spelling; only a new one takes `section` as written.
  if (const TSection* s = Find(section)) return const_cast<TSection&>(*s);
  FSections.push_back(TSection{std::u16string(section), {}});
  return FSections.back();
}

bool TIniFile::SectionExists(std::u16string_view section) const { return Find(section) != nullptr; }

bool TIniFile::ValueExists(std::u16string_view section, std::u16string_view key) const {
  const TSection* s = Find(section);
  if (!s) return false;
  for (const auto& kv : s->Values)
    if (SameText(kv.first, key)) return true;
  return false;
}

std::u16string TIniFile::ReadString(std::u16string_view section, std::u16string_view key,
                                    std::u16string_view defaultValue) const {
  if (const TSection* s = Find(section))
    for (const auto& kv : s->Values)
      if (SameText(kv.first, key)) return kv.second;
  return std::u16string(defaultValue);
}

bool TIniFile::Storable(std::u16string_view value) {
  // Loading trims the line's ends and the start of its value, so a value with a blank or control
  // character at either end would read back shorter. An empty value passes.
  if (!value.empty() && (value.front() <= u' ' || value.back() <= u' ')) return false;
  for (size_t i = 0; i < value.size(); ++i) {
    const char16_t c = value[i];
    if (c == u'\n' || c == u'\r' || c == 0) return false;
    if (c >= 0xDC00 && c <= 0xDFFF) return false;  // a low surrogate without its high one
    // A valid pair is stepped over as a unit, so its low half is not taken as unpaired.
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= value.size() || value[i + 1] < 0xDC00 || value[i + 1] > 0xDFFF) return false;
      ++i;
    }
  }
  return true;
}

bool TIniFile::WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  // Checked before Add, so a refused value creates no section.
  if (!Storable(value)) return false;
  TSection& s = Add(section);
  for (auto& kv : s.Values)
    if (SameText(kv.first, key)) {
      // An existing key keeps its place and its stored spelling.
      kv.second = value;
      return true;
    }
  s.Values.emplace_back(std::u16string(key), std::u16string(value));
  return true;
}

int TIniFile::ReadInteger(std::u16string_view section, std::u16string_view key, int defaultValue) const {
  int v = 0;
  // A present but empty or non-numeric value also gives the default.
  if (!ValueExists(section, key) || !ParseInteger(ReadString(section, key, u""), v)) return defaultValue;
  return v;
}

void TIniFile::WriteInteger(std::u16string_view section, std::u16string_view key, int value) {
  WriteString(section, key, Utf8ToUtf16(std::to_string(value)));
}

bool TIniFile::ReadBool(std::u16string_view section, std::u16string_view key, bool defaultValue) const {
  // Any non-zero integer reads true, e.g. "2" or "$FF". Text such as "yes" is not an integer and
  // gives the default.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteBool(std::u16string_view section, std::u16string_view key, bool value) {
  WriteString(section, key, value ? u"1" : u"0");
}

double TIniFile::ReadFloat(std::u16string_view section, std::u16string_view key, double defaultValue) const {
  if (!ValueExists(section, key)) return defaultValue;
  std::string s = Utf16ToUtf8(Trim(ReadString(section, key, u"")));
  double v = 0;
  // from_chars ignores the locale, so "," never works as the decimal point, and a leading "+"
  // fails.
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Infinities and NaN give the default, so a value written from one does not read back.
  if (s.empty() || ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return defaultValue;
  return v;
}

void TIniFile::WriteFloat(std::u16string_view section, std::u16string_view key, double value) {
  char buf[64];
  // Without a format, to_chars writes the shortest text that reads back as the same double, e.g.
  // 0.1 gives "0.1".
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  WriteString(section, key, Utf8ToUtf16(std::string_view(buf, static_cast<size_t>(ptr - buf))));
}

void TIniFile::DeleteKey(std::u16string_view section, std::u16string_view key) {
  // Only the first matching key is removed; nothing happens when the section or key is missing.
  for (auto& s : FSections) {
    if (!SameText(s.Name, section)) continue;
    for (auto it = s.Values.begin(); it != s.Values.end(); ++it)
      if (SameText(it->first, key)) {
        s.Values.erase(it);
        return;
      }
  }
}

void TIniFile::EraseSection(std::u16string_view section) {
  for (auto it = FSections.begin(); it != FSections.end(); ++it)
    if (SameText(it->Name, section)) {
      FSections.erase(it);
      return;
    }
}

// Keys come in stored order and spelling, and the list is empty when the section is missing.
std::vector<std::u16string> TIniFile::ReadSection(std::u16string_view section) const {
  std::vector<std::u16string> keys;
  if (const TSection* s = Find(section))
    for (const auto& kv : s->Values) keys.push_back(kv.first);
  return keys;
}

}  // namespace platform
