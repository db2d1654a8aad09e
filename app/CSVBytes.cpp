#include "app/CSVBytes.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/utils_csv.h"

namespace app {

namespace {

constexpr uint64_t kLanes = 0x0001000100010001ull;  // 1 in each 16-bit lane
constexpr uint64_t kHighBits = 0x8000800080008000ull;
constexpr uint64_t kNonAscii = 0xFF80FF80FF80FF80ull;

// A high bit in each lane of `x` that is zero, and maybe in lanes above one that is: exact
// as a test for any zero lane.
constexpr uint64_t ZeroLanes(uint64_t x) { return (x - kLanes) & ~x & kHighBits; }

#if !defined(__SSE2__)
// True when the four characters are ASCII digits.
bool AreDigits(uint64_t four) {
  constexpr uint64_t kLow = 0x0080 * kLanes;  // bit 7 of each lane
  return (four & kNonAscii) == 0 && ((four + 0x46 * kLanes) & kLow) == 0 &&  // none above '9'
         ((four + 0x50 * kLanes) & kLow) == kLow;                            // none below '0'
}
#endif

#if defined(__SSE2__)
// A bit for each of the sixteen bytes, packed from characters, that is as ArePlain asks.
int PlainBytes(__m128i bytes, char delimiter) {
  // Packed from characters, one past ASCII saturates to 0 or to 0x80 and more: space to DEL
  // are the bytes above 0x1F as signed ones.
  const __m128i printable = _mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x1F));
  const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8(delimiter)));
  return _mm_movemask_epi8(_mm_andnot_si128(special, printable));
}

bool ArePlainBytes(__m128i bytes, char delimiter) { return PlainBytes(bytes, delimiter) == 0xFFFF; }

bool AreDigitBytes(__m128i bytes) {
  const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                      _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
  return _mm_movemask_epi8(digit) == 0xFFFF;
}
#endif

// Four ASCII characters as four bytes.
void Narrow4(uint64_t four, const char16_t* from, char* out) {
  if constexpr (std::endian::native == std::endian::little) {
    const auto bytes = static_cast<uint32_t>((four & 0xFF) | ((four >> 8) & 0xFF00) | ((four >> 16) & 0xFF0000) |
                                             ((four >> 24) & 0xFF000000));
    std::memcpy(out, &bytes, sizeof bytes);
  } else {
    for (int k = 0; k < 4; ++k) out[k] = static_cast<char>(from[k]);
  }
}

// Moves the value written at [start, end) one place on for its opening quote.
char* OpenQuote(char* start, char* end) {
  std::memmove(start + 1, start, static_cast<size_t>(end - start));
  *start = '"';
  return end + 1;
}

uint64_t NextSerial() {
  static std::atomic<uint64_t> serial{0};
  return ++serial;
}

}  // namespace

TCSVBytes::TCSVBytes(const platform::TSingleByteEncoder& encoder, char16_t delimiter, std::vector<bool> guarded)
    : FEncoder(encoder), FDelimiter(delimiter), FGuarded(std::move(guarded)), FSerial(NextSerial()) {
  size_t i = 0;
  const char16_t one[1] = {delimiter};
  FDelimiterByte = static_cast<unsigned char>(FEncoder.Next(std::u16string_view(one, 1), i));
  FLacked = FDelimiterByte == '?' && delimiter != u'?';
  FDelimiterLanes = (delimiter >= 0x20 && delimiter < 0x80 ? delimiter : u'"') * kLanes;
}

char* TCSVBytes::Grow(size_t n) {
  const size_t capacity = std::max({FCapacity * 2, FUsed + n, size_t{1} << 16});
  if (capacity < FUsed + n) throw std::bad_alloc();  // overflow
  std::unique_ptr<char[]> data(new char[capacity]);
  if (FUsed) std::memcpy(data.get(), FData.get(), FUsed);
  FData = std::move(data);
  FCapacity = capacity;
  return FData.get() + FUsed;
}

void TCSVBytes::Raw(std::string_view bytes) {
  char* out = Room(bytes.size());
  if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
  FUsed += bytes.size();
}

void TCSVBytes::Text(std::u16string_view value) {
  Commit(Put(Room(Bound(value)), value, IsFormulaLike(value)));
}

void TCSVBytes::Line(const std::vector<std::u16string>& values, bool guard) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) Delimit();
    if (guard)
      Column(i, values[i]);
    else
      Value(values[i]);
  }
  EndLine();
}

std::string TCSVBytes::Prepared(std::u16string_view value, bool guard) {
  const size_t start = FUsed;
  if (guard)
    Text(value);
  else
    Value(value);
  std::string bytes(FData.get() + start, FUsed - start);
  FUsed = start;
  return bytes;
}

char* TCSVBytes::Put(char* out, std::u16string_view value, bool apostrophe) {
  char* const start = out;
  if (apostrophe) *out++ = '\'';
  size_t i = 0;
  bool digits = !apostrophe;
  out = CopyBlocks(out, value, i, digits);
  const size_t n = value.size();
  // A value of digits only is quoted when long; a number is not read from it then.
  if (i < n || (digits && n > 16)) return PutRest(start, out, value, i);
  if (!digits || n <= 11) return out;
  // Moved one place on within the room of its twelve digits or more.
  char moved[16];
  std::memcpy(moved, start, sizeof moved);
  std::memcpy(start + 1, moved, sizeof moved);
  *start = '"';
  out[1] = '"';
  return out + 2;
}

char* TCSVBytes::PutRest(char* start, char* out, std::u16string_view value, size_t i) {
  if (i < value.size()) {
    out = CopyPlain(out, value, i);
    if (i == value.size()) return out;
  }
  out = OpenQuote(start, out);
  out = CopyQuoted(out, value, i);
  *out++ = '"';
  return out;
}

[[gnu::always_inline]] inline char* TCSVBytes::CopyBlocks(char* out, std::u16string_view value, size_t& i,
                                                          bool& digits) const {
  const char16_t* const text = value.data();
  const size_t n = value.size();
  if (n < 4) return out;
  if (n < 8) {  // too short to be quoted for its digits
    // The first four and the last four, overlapping.
#if defined(__SSE2__)
    const __m128i head = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text));
    const __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text + n - 4));
    const __m128i both = _mm_unpacklo_epi64(head, tail);
    const __m128i bytes = _mm_packus_epi16(both, both);
    if (!ArePlainBytes(bytes, static_cast<char>(FDelimiterLanes))) return out;
    const auto first = static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
    const auto last = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(bytes, 4)));
    std::memcpy(out, &first, sizeof first);
    std::memcpy(out + n - 4, &last, sizeof last);
#else
    uint64_t head, tail;
    std::memcpy(&head, text, sizeof head);
    std::memcpy(&tail, text + n - 4, sizeof tail);
    if (!ArePlain(head) || !ArePlain(tail)) return out;
    Narrow4(head, text, out);
    Narrow4(tail, text + n - 4, out + n - 4);
#endif
    i = n;
    return out + n;
  }
#if defined(__SSE2__)
  if (n < 16) {
    // The first eight and the last eight, overlapping, in one block; any other value is
    // left to CopyPlain whole.
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + n - 8));
    const __m128i bytes = _mm_packus_epi16(head, tail);
    if (!ArePlainBytes(bytes, static_cast<char>(FDelimiterLanes))) return out;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), bytes);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + n - 8), _mm_unpackhi_epi64(bytes, bytes));
    digits = digits && AreDigitBytes(bytes);
    i = n;
    return out + n;
  }
  constexpr size_t kBlock = 16;
  auto copyBlock = [this](const char16_t* from, char* to, bool& d) { return Copy16(from, to, d); };
#else
  constexpr size_t kBlock = 8;
  auto copyBlock = [this](const char16_t* from, char* to, bool& d) { return Copy8(from, to, d); };
#endif
  for (; i + kBlock <= n; i += kBlock, out += kBlock)
    if (!copyBlock(text + i, out, digits)) return out;
  if (i < n) {
    // The last block, over some copied already.
    const size_t back = kBlock - (n - i);
    if (!copyBlock(text + n - kBlock, out - back, digits)) return out;
    out += n - i;
    i = n;
  }
  return out;
}

bool TCSVBytes::ArePlain(uint64_t four) const {
  const uint64_t control = (four - 0x20 * kLanes) & kHighBits;  // also set above one
  return ((four & kNonAscii) | control | ZeroLanes(four ^ ('"' * kLanes)) | ZeroLanes(four ^ FDelimiterLanes)) == 0;
}

char* TCSVBytes::CopyPlain(char* out, std::u16string_view value, size_t& i) {
  const char16_t* const text = value.data();
  const size_t n = value.size();
  const size_t first = i;
  const char* const firstOut = out;
  while (i < n) {
#if defined(__SSE2__)
    // Eight at a time: a block's bytes are written, and `i` moves over its characters
    // before the first that is not plain, where the run stops.
    size_t plain = 8;
    for (; plain == 8 && i + 8 <= n; i += plain, out += plain) plain = CopyPlainPrefix8(text + i, out);
    if (plain == 8) out = CopyPlainEnd(out, value, i, static_cast<size_t>(out - firstOut) == i - first, i - first);
#else
    // Eight ASCII characters at a time while none of them is a control character, a quote
    // or the delimiter.
    for (; i + 8 <= n && Copy8(text + i, out); i += 8) out += 8;
    out = CopyPlainEnd(out, value, i, static_cast<size_t>(out - firstOut) == i - first, i - first);
#endif
    if (i == n) break;
    const char16_t c = text[i];
    if (c < 0x80) {
      if (!IsPlain(c)) return out;
      *out++ = static_cast<char>(c);
      ++i;
    } else {
      if (c == FDelimiter) return out;
      *out++ = Encode(value, i);
    }
  }
  return out;
}

char* TCSVBytes::CopyPlainEnd(char* out, std::u16string_view value, size_t& i, bool narrow, size_t copied) const {
  const char16_t* const text = value.data();
  const size_t n = value.size();
  const size_t start = i;
  uint64_t four;
  for (; i + 4 <= n; i += 4, out += 4) {
    std::memcpy(&four, text + i, sizeof four);
    if (!ArePlain(four)) break;
    Narrow4(four, text + i, out);
  }
  if (i == n) return out;
  // The last few as the last eight or four, again over some copied already: each character
  // copied so far took one byte.
  copied += i - start;
  const size_t left = n - i;
  if (left < 8 && narrow && copied >= 8 - left && Copy8(text + n - 8, out - (8 - left))) {
    i = n;
    return out + left;
  }
  if (left < 4 && narrow && copied >= 4 - left) {
    std::memcpy(&four, text + n - 4, sizeof four);
    if (ArePlain(four)) {
      Narrow4(four, text + n - 4, out - (4 - left));
      i = n;
      return out + left;
    }
  }
  return out;
}

bool TCSVBytes::Copy8(const char16_t* from, char* out) const {
  bool digits = false;
  return Copy8(from, out, digits);
}

bool TCSVBytes::Copy8(const char16_t* from, char* out, bool& digits) const {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  const __m128i bytes = _mm_packus_epi16(v, v);
  if (!ArePlainBytes(bytes, static_cast<char>(FDelimiterLanes))) return false;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), bytes);
  digits = digits && AreDigitBytes(bytes);
  return true;
#else
  uint64_t four[2];
  std::memcpy(four, from, sizeof four);
  if (!ArePlain(four[0]) || !ArePlain(four[1])) return false;
  Narrow4(four[0], from, out);
  Narrow4(four[1], from + 4, out + 4);
  digits = digits && AreDigits(four[0]) && AreDigits(four[1]);
  return true;
#endif
}

#if defined(__SSE2__)
size_t TCSVBytes::CopyPlainPrefix8(const char16_t* from, char* out) const {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  const __m128i bytes = _mm_packus_epi16(v, v);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), bytes);
  const auto plain = static_cast<unsigned>(PlainBytes(bytes, static_cast<char>(FDelimiterLanes))) & 0xFF;
  return static_cast<size_t>(std::countr_one(plain));
}

size_t TCSVBytes::CopyQuotedPrefix8(const char16_t* from, char* out) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
  const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<int16_t>(0xFF80))),
                                        _mm_setzero_si128());
  const __m128i quote = _mm_cmpeq_epi16(v, _mm_set1_epi16('"'));
  const auto kept = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(quote, ascii)));  // two bits a character
  return static_cast<size_t>(std::countr_one(kept)) / 2;
}

bool TCSVBytes::Copy16(const char16_t* from, char* out, bool& digits) const {
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 8));
  const __m128i bytes = _mm_packus_epi16(low, high);
  if (!ArePlainBytes(bytes, static_cast<char>(FDelimiterLanes))) return false;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
  digits = digits && AreDigitBytes(bytes);
  return true;
}
#endif

char* TCSVBytes::CopyQuoted(char* out, std::u16string_view value, size_t i) {
  const char16_t* const text = value.data();
  const size_t n = value.size();
  while (i < n) {
#if defined(__SSE2__)
    for (size_t kept = 8; kept == 8 && i + 8 <= n; i += kept, out += kept) kept = CopyQuotedPrefix8(text + i, out);
#endif
    // A run of ASCII in a local index, which Encode, taking `i`, would keep in memory.
    size_t k = i;
    for (; k < n && text[k] < 0x80; ++k) {
      const char c = static_cast<char>(text[k]);
      *out++ = c;
      if (c == '"') *out++ = '"';
    }
    i = k;
    if (i < n) *out++ = Encode(value, i);
  }
  return out;
}

}  // namespace app
