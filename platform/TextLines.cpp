#include "platform/TextLines.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Bit k set when p[k] is CR or LF, for k < n (at most 64).
uint64_t BreakBits(const char* p, size_t n) {
  uint64_t bits = 0;
  for (size_t k = 0; k < n; ++k) bits |= static_cast<uint64_t>(IsBreak(p[k])) << k;
  return bits;
}

// The same for the 64 bytes at p, sixteen compared at once where SSE2 allows.
uint64_t BreakBits64(const char* p) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  uint64_t bits = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
    bits |= static_cast<uint64_t>(static_cast<uint16_t>(hits)) << (16 * k);
  }
  return bits;
#else
  return BreakBits(p, 64);
#endif
}

void Copy16(char* to, const char* from) {
  char block[16];
  std::memcpy(block, from, sizeof block);
  std::memcpy(to, block, sizeof block);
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

// Cuts bytes into lines in place: each line is moved down over the breaks removed before
// it, and its new start recorded. Breaks are handed over in order.
class TLineCutter {
 public:
  TLineCutter(char* p, size_t n, size_t from, std::vector<uint32_t>& starts)
      : FP(p), FN(n), FStart(from), FStarts(starts) {}

  // A CR or LF at p[at].
  void Break(size_t at) {
    if (at < FStart) return;  // the LF of a CR LF
    TakeLine(at);
    FStart = at + 1 + (FP[at] == '\r' && at + 1 < FN && FP[at + 1] == '\n');
  }
  // The bytes after the last break make a line; returns the size of the cut text.
  size_t Finish() {
    if (FStart < FN) TakeLine(FN);
    return FOut;
  }

 private:
  void TakeLine(size_t end) {
    if (FOut > UINT32_MAX) throw std::bad_alloc();
    FStarts.push_back(static_cast<uint32_t>(FOut));
    MoveDown(end - FStart);
    FOut += end - FStart;
  }
  // Moves the current line of `length` bytes from FStart down to FOut. Once the two lie 32
  // bytes apart, blocks of 16 are copied whole: the bytes a store writes past the line's
  // end lie below FStart, where nothing is left to read.
  void MoveDown(size_t length) {
    const size_t shift = FStart - FOut;
    if (shift == 0) return;
    char* const to = FP + FOut;
    const char* const from = FP + FStart;
    if (shift < 32 || FStart + length + 32 > FN) {
      std::memmove(to, from, length);
      return;
    }
    Copy16(to, from);
    Copy16(to + 16, from + 16);
    for (size_t k = 32; k < length; k += 16) Copy16(to + k, from + k);
  }

  char* const FP;
  const size_t FN;
  size_t FStart;  // where the current line starts in the bytes as read
  size_t FOut = 0;  // where it is to be moved to
  std::vector<uint32_t>& FStarts;
};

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
  TLineCutter cutter(p, n, from, FStarts);
  // The breaks of each block of 64 bytes are found at once, then taken lowest bit first.
  size_t at = from;
  for (; at + 64 <= n; at += 64)
    for (uint64_t bits = BreakBits64(p + at); bits != 0; bits &= bits - 1) cutter.Break(at + std::countr_zero(bits));
  for (uint64_t bits = BreakBits(p + at, n - at); bits != 0; bits &= bits - 1) cutter.Break(at + std::countr_zero(bits));
  FNarrow.resize_for_overwrite(cutter.Finish());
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
