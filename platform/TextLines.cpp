#include "platform/TextLines.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

bool FitsNarrow(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x100; });
}

void AppendWidened(std::string_view narrow, std::u16string& out) {
  const size_t start = out.size();
  out.resize(start + narrow.size());
  WidenLatin1(narrow.data(), narrow.size(), out.data() + start);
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

// Whether p[0, 2) is CR LF, both bytes compared at once.
bool IsCrLf(const char* p) {
  uint16_t pair, crlf;
  std::memcpy(&pair, p, 2);
  std::memcpy(&crlf, "\r\n", 2);
  return pair == crlf;
}

void Copy16(char* to, const char* from) {
  char block[16];
  std::memcpy(block, from, sizeof block);
  std::memcpy(to, block, sizeof block);
}

// How many bytes of p[0, n) are `c`. Each byte of a counter counts one column of 16, so
// the counters are summed after at most 255 blocks.
size_t CountByte(const char* p, size_t n, char c) {
  size_t total = 0, at = 0;
#if defined(__SSE2__)
  const __m128i target = _mm_set1_epi8(c), zero = _mm_setzero_si128();
  auto matches = [&](size_t k) {  // -1 in each byte of p[k, k + 16) that is `c`
    return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)), target);
  };
  while (n - at >= 64) {
    const size_t blocks = std::min<size_t>((n - at) / 64, 255 / 4);
    __m128i counts = zero;
    for (size_t k = 0; k < blocks; ++k, at += 64) {
      const __m128i pairs = _mm_add_epi8(_mm_add_epi8(matches(at), matches(at + 16)),
                                         _mm_add_epi8(matches(at + 32), matches(at + 48)));
      counts = _mm_sub_epi8(counts, pairs);
    }
    const __m128i sums = _mm_sad_epu8(counts, zero);
    total += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
  }
#endif
  for (; at < n; ++at) total += p[at] == c;
  return total;
}

// About how many lines `n` bytes hold, for room reserved ahead: the LFs of a sample from
// the start, scaled to the whole, with a margin. Counting them all would cost a pass over
// the bytes; a wrong guess costs room, never a line.
size_t ExpectedLines(const char* p, size_t n) {
  constexpr size_t kSample = size_t{256} << 10;
  if (n <= kSample) return CountByte(p, n, '\n') + 1;
  const size_t lines = CountByte(p, kSample, '\n') * (n / 1024) / (kSample / 1024);
  return lines + lines / 16 + TLineStarts::kBlockLines;
}

// Cuts bytes into lines in place: each line is moved down over the breaks removed before
// it, and its new start recorded. Breaks are handed over in order.
class TLineCutter {
 public:
  // Starts are gathered in `pending`, kBlockLines of them, and handed over a block at a
  // time. It lies outside the cutter, whose state then stays in registers.
  TLineCutter(char* p, size_t n, size_t from, TLineStarts& starts, size_t* pending)
      : FP(p), FEnd(p + n), FFrom(p + from), FTo(p), FStarts(starts), FPending(pending), FNext(pending) {}

  // The breaks marked in `bits`, bit k for p[at + k], blocks in order. Unless kChecked, at
  // least 96 bytes follow `at` and the lines are moved 32 bytes or more.
  template <bool kChecked>
  void Breaks(size_t at, uint64_t bits) {
    char* const block = FP + at;
    bits &= ~static_cast<uint64_t>(FFrom > block);  // the LF of a CR LF begun in the block before
    while (bits != 0) {
      const unsigned k = static_cast<unsigned>(std::countr_zero(bits));
      char* const end = block + k;
      TakeLine<kChecked>(end);
      const bool crlf = kChecked ? end[0] == '\r' && end + 1 < FEnd && end[1] == '\n' : IsCrLf(end);
      FFrom = end + 1 + crlf;
      // Drops this break and the LF of a CR LF (bit 64 falls off: that LF is in the next block).
      bits &= ~((uint64_t{1} + 2 * uint64_t{crlf}) << k);
    }
  }
  // How far the current line is to move; it only grows.
  size_t Shift() const { return static_cast<size_t>(FFrom - FTo); }
  // The bytes after the last break make a line; returns the size of the cut text.
  size_t Finish() {
    if (FFrom < FEnd) TakeLine<true>(FEnd);
    Flush();
    return static_cast<size_t>(FTo - FP);
  }

 private:
  template <bool kChecked>
  void TakeLine(char* end) {
    *FNext++ = static_cast<size_t>(FTo - FP);
    if (FNext == FPending + TLineStarts::kBlockLines) Flush();
    const size_t length = static_cast<size_t>(end - FFrom);
    MoveDown<kChecked>(length);
    FTo += length;
  }
  void Flush() {
    FStarts.append(FPending, static_cast<size_t>(FNext - FPending));
    FNext = FPending;
  }
  // Moves the current line of `length` bytes from FFrom down to FTo. Once the two lie 32
  // bytes apart, blocks of 16 are copied whole: the bytes a store writes past the line's
  // end lie below FFrom, where nothing is left to read.
  template <bool kChecked>
  void MoveDown(size_t length) {
    const size_t shift = Shift();
    if (kChecked && (shift < 32 || static_cast<size_t>(FEnd - FFrom) < length + 32)) {
      if (shift > 0) std::memmove(FTo, FFrom, length);
      return;
    }
    Copy16(FTo, FFrom);
    Copy16(FTo + 16, FFrom + 16);
    for (size_t k = 32; k < length; k += 16) Copy16(FTo + k, FFrom + k);
  }

  char* const FP;
  char* const FEnd;
  char* FFrom;  // where the current line starts in the bytes as read
  char* FTo;  // where it is to be moved to
  TLineStarts& FStarts;
  size_t* const FPending;
  size_t* FNext;  // where the next start is gathered
};

}  // namespace

TTextLines::TTextLines(const std::vector<std::u16string>& lines) {
  size_t chars = 0;
  for (const auto& line : lines) chars += line.size();
  reserve(lines.size(), chars);
  for (const auto& line : lines) push_back(line);
}

std::u16string_view TTextLines::Line(size_t i, std::u16string& scratch) const {
  const auto [start, end] = Range(i);
  if (FWide) return std::u16string_view(FText).substr(start, end - start);
  // Resized, not cleared first: only room past its old size is filled before the copy.
  scratch.resize(end - start);
  WidenLatin1(FNarrow.data() + start, end - start, scratch.data());
  return scratch;
}

std::string_view TTextLines::FarNarrowLine(size_t i) const {
  const auto [start, end] = Range(i);
  return FNarrow.view().substr(start, end - start);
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

void TTextLines::push_back(std::u16string_view line) {
  if (!FWide && !FitsNarrow(line)) Widen();
  FStarts.push_back(CharCount());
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
  FStarts.push_back(CharCount());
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
  FStarts.reserve(ExpectedLines(p + from, n - from));
  size_t pending[TLineStarts::kBlockLines];
  TLineCutter cutter(p, n, from, FStarts, pending);
  size_t at = from;
  // Lines are moved with checks until they lie 32 bytes behind, and near the end.
  for (; at + 96 <= n && cutter.Shift() < 32; at += 64) cutter.Breaks<true>(at, BreakBits64(p + at));
  for (; at + 96 <= n; at += 64) cutter.Breaks<false>(at, BreakBits64(p + at));
  for (; at < n; at += 64) cutter.Breaks<true>(at, BreakBits(p + at, std::min<size_t>(n - at, 64)));
  FNarrow.resize_for_overwrite(cutter.Finish());
  FNarrow.shrink_to_fit();  // the room of the breaks and of the read's spare byte
  FStarts.shrink_to_fit();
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
