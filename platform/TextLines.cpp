#include "platform/TextLines.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace platform {

namespace {

bool FitsNarrow(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x100; });
}

void WidenBytes(const char* from, size_t n, char16_t* to) {
  for (size_t i = 0; i < n; ++i) to[i] = static_cast<unsigned char>(from[i]);
}

void AppendWidened(std::string_view narrow, std::u16string& out) {
  const size_t start = out.size();
  out.resize(start + narrow.size());
  WidenBytes(narrow.data(), narrow.size(), out.data() + start);
}

bool IsBreak(char c) { return c == '\n' || c == '\r'; }

// Line breaks are looked for eight bytes at a time.
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;

uint64_t Load(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

void Store(char* p, uint64_t w) { std::memcpy(p, &w, sizeof w); }

// The high bit of every byte of `w` that is zero; exact, as no carry crosses a byte.
uint64_t ZeroBytes(uint64_t w) { return ~(((w & kLow7) + kLow7) | w | kLow7); }
uint64_t BytesEqual(uint64_t w, char c) { return ZeroBytes(w ^ (kOnes * static_cast<unsigned char>(c))); }

// Index, in memory order, of the first byte marked in `bits` (not zero).
size_t FirstMarked(uint64_t bits) {
  return static_cast<size_t>(std::endian::native == std::endian::little ? std::countr_zero(bits)
                                                                        : std::countl_zero(bits)) /
         8;
}

// How many bytes of p[0, n) are `c`. Blocks of 255 bytes keep each count in one byte, which
// a vectorizing compiler adds many at a time.
size_t CountByte(const char* p, size_t n, char c) {
  size_t total = 0;
  for (size_t at = 0; at < n; at += 255) {
    const size_t block = std::min<size_t>(n - at, 255);
    unsigned char count = 0;
    for (size_t i = 0; i < block; ++i) count = static_cast<unsigned char>(count + (p[at + i] == c));
    total += count;
  }
  return total;
}

// Finds the end of the line that starts at p[from] (the first CR or LF, or n) and moves
// the line `shift` bytes down. Whole words are stored as they are read when that cannot
// reach bytes not yet read; a shorter shift moves the line once its end is known.
size_t MoveLineDown(char* p, size_t from, size_t n, size_t shift) {
  const bool wordStores = shift >= sizeof(uint64_t);
  size_t i = from, moved = from;  // bytes [from, moved) are in place
  bool found = false;
  for (; i + 8 <= n; i += 8) {
    const uint64_t w = Load(p + i);
    const uint64_t breaks = BytesEqual(w, '\n') | BytesEqual(w, '\r');
    if (wordStores) Store(p + i - shift, w);
    if (breaks) {
      found = true;
      i += FirstMarked(breaks);
      if (wordStores) moved = i;
      break;
    }
    if (wordStores) moved = i + 8;
  }
  if (!found)
    while (i < n && !IsBreak(p[i])) ++i;
  if (shift > 0 && i > moved) std::memmove(p + moved - shift, p + moved, i - moved);
  return i;
}

}  // namespace

TTextLines::TTextLines(const std::vector<std::u16string>& lines) {
  size_t chars = 0;
  for (const auto& line : lines) chars += line.size();
  reserve(lines.size(), chars);
  for (const auto& line : lines) push_back(line);
}

std::u16string_view TTextLines::Line(size_t i, std::u16string& scratch) const {
  const size_t start = FStarts[i], end = LineEnd(i);
  if (FWide) return std::u16string_view(FText).substr(start, end - start);
  // Resized, not cleared first: only room past its old size is filled before the copy.
  scratch.resize(end - start);
  WidenBytes(FNarrow.data() + start, end - start, scratch.data());
  return scratch;
}

void TTextLines::AppendTrimmedLine(size_t i, size_t from, std::u16string& out) const {
  size_t end = LineEnd(i), start = std::min<size_t>(FStarts[i] + from, end);
  if (FWide) {
    while (start < end && FText[start] <= u' ') ++start;
    while (end > start && FText[end - 1] <= u' ') --end;
    out.append(FText, start, end - start);
    return;
  }
  const char* const p = FNarrow.data();
  auto blank = [p](size_t at) { return static_cast<unsigned char>(p[at]) <= ' '; };
  while (start < end && blank(start)) ++start;
  while (end > start && blank(end - 1)) --end;
  AppendWidened(std::string_view(p + start, end - start), out);
}

std::u16string TTextLines::LineText(size_t i) const {
  std::u16string scratch;
  return std::u16string(Line(i, scratch));
}

std::u16string TTextLines::Text() const {
  if (FWide) return FText;
  std::u16string text;
  AppendWidened(FNarrow.view(), text);
  return text;
}

uint32_t TTextLines::NextStart() const {
  const size_t at = CharCount();
  if (at > UINT32_MAX) throw std::bad_alloc();
  return static_cast<uint32_t>(at);
}

void TTextLines::push_back(std::u16string_view line) {
  if (!FWide && !FitsNarrow(line)) Widen();
  FStarts.push_back(NextStart());
  if (FWide) {
    FText.append(line);
    return;
  }
  const size_t start = FNarrow.size();
  FNarrow.resize_for_overwrite(start + line.size());
  for (size_t i = 0; i < line.size(); ++i) FNarrow[start + i] = static_cast<char>(line[i]);
}

std::u16string& TTextLines::NewLine() {
  Widen();
  FStarts.push_back(NextStart());
  return FText;
}

void TTextLines::AssignLatin1(std::string&& text, size_t from) {
  clear();
  FNarrow.append(std::string_view(text).substr(std::min(from, text.size())));
  std::string().swap(text);  // the text is taken, as a moved-from string would be
  CutNarrow(0);
}

void TTextLines::AssignLatin1(TByteBuffer&& bytes, size_t from) {
  clear();
  FNarrow = std::move(bytes);
  CutNarrow(std::min(from, FNarrow.size()));
}

void TTextLines::CutNarrow(size_t from) {
  char* const p = FNarrow.data();
  const size_t n = FNarrow.size();
  // One line per LF and one after the last: exact unless lone CRs end lines too.
  FStarts.reserve(CountByte(p + from, n - from, '\n') + 1);
  size_t out = 0;
  for (size_t i = from; i < n;) {
    if (out > UINT32_MAX) throw std::bad_alloc();
    FStarts.push_back(static_cast<uint32_t>(out));
    const size_t end = MoveLineDown(p, i, n, i - out);
    out += end - i;
    if (end == n) break;
    i = end + (p[end] == '\r' && end + 1 < n && p[end + 1] == '\n' ? 2 : 1);
  }
  FNarrow.resize_for_overwrite(out);
  FNarrow.shrink_to_fit();  // the room of the breaks and of the read's spare byte
}

void TTextLines::Narrow() {
  if (!FWide || !FitsNarrow(FText)) return;
  FNarrow.resize_for_overwrite(FText.size());
  for (size_t i = 0; i < FText.size(); ++i) FNarrow[i] = static_cast<char>(FText[i]);
  std::u16string().swap(FText);
  FWide = false;
}

void TTextLines::Widen() {
  if (FWide) return;
  FText.reserve(FNarrow.capacity());  // keeps a reserve made while still narrow
  AppendWidened(FNarrow.view(), FText);
  FNarrow.release();
  FWide = true;
}

void TTextLines::clear() {
  FNarrow.clear();
  FText.clear();
  FStarts.clear();
  FWide = false;
}

void TTextLines::reserve(size_t lines, size_t chars) {
  FStarts.reserve(lines);
  if (FWide)
    FText.reserve(chars);
  else
    FNarrow.reserve(chars);
}

std::vector<std::u16string> TTextLines::ToVector() const {
  std::vector<std::u16string> lines;
  lines.reserve(size());
  std::u16string scratch;
  for (size_t i = 0; i < size(); ++i) lines.emplace_back(Line(i, scratch));
  return lines;
}

bool operator==(const TTextLines& a, const TTextLines& b) {
  if (a.FStarts != b.FStarts) return false;
  if (a.FWide == b.FWide) return a.FWide ? a.FText == b.FText : a.FNarrow == b.FNarrow;
  return a.Text() == b.Text();
}

}  // namespace platform
