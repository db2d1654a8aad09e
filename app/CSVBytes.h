// CSV lines built straight into the bytes of a single-byte code page.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"

namespace app {

// Holds the bytes of whole CSV lines: each value is prepared by the CSV value rule and
// encoded in the same pass, giving the bytes AppendCSVValue / AppendCSVText and then
// AppendEncoded give. The delimiter, the code page and the guarded columns are fixed for
// the object's life.
class TCSVBytes {
 public:
  // Values of the columns whose flag in `guarded` is set are guarded against formulas.
  TCSVBytes(const platform::TSingleByteEncoder& encoder, char16_t delimiter, std::vector<bool> guarded = {});
  TCSVBytes(const TCSVBytes&) = delete;
  TCSVBytes& operator=(const TCSVBytes&) = delete;

  char16_t Delimiter() const { return FDelimiter; }
  const platform::TSingleByteEncoder& Encoder() const { return FEncoder; }
  bool Guarded(size_t column) const { return column < FGuarded.size() && FGuarded[column]; }
  // Differs between any two objects made by the process: what was prepared for one is
  // known to fit another with the same serial.
  uint64_t Serial() const { return FSerial; }

  // AppendCSVValue's text, encoded.
  void Value(std::u16string_view value) { Commit(Put(Room(Bound(value)), value, false)); }
  // AppendCSVText's text, encoded.
  void Text(std::u16string_view value);
  // Value or Text as column `column` takes it.
  void Column(size_t column, std::u16string_view value) { Guarded(column) ? Text(value) : Value(value); }
  // Bytes prepared before, or ASCII text that the value rule keeps as it is.
  void Raw(std::string_view bytes);
  void Delimit() { Raw1(static_cast<char>(FDelimiterByte)); }
  void EndLine() { Raw1('\n'); }
  // A row of values, the columns guarded as set when `guard`, then the line's end.
  void Line(const std::vector<std::u16string>& values, bool guard);

  // The bytes `value` adds (guarded when `guard`), for a caller that keeps them.
  std::string Prepared(std::u16string_view value, bool guard);
  // True when the value rule keeps `c` and its neighbours as they are in a text of ASCII
  // characters that is not all digits: no quoting character and ASCII.
  bool IsPlain(char16_t c) const { return c < 0x80 && c != FDelimiter && c != u'"' && c != u'\r' && c != u'\n'; }

  // True once a character the code page lacks went in as '?'.
  bool Lacked() const { return FLacked; }

  std::string_view Bytes() const { return std::string_view(FData.get(), FUsed); }
  size_t Size() const { return FUsed; }
  void Clear() { FUsed = 0; }
  // Keeps the first `size` bytes.
  void Truncate(size_t size) { FUsed = std::min(size, FUsed); }

  // At least `n` bytes of room after the bytes held; the first of them. Writing there and
  // then calling Commit with the end keeps what was written.
  char* Room(size_t n) { return FCapacity - FUsed >= n ? FData.get() + FUsed : Grow(n); }
  void Commit(const char* end) { FUsed = static_cast<size_t>(end - FData.get()); }
  // At least `n` bytes of room from `at`, a place in the room Room gave: the bytes written
  // before it are kept. The new place of `at`.
  char* Room(char* at, size_t n) {
    return static_cast<size_t>(FData.get() + FCapacity - at) >= n ? at : GrowAt(at, n);
  }
  // For a caller that writes lines into Room itself: the room a value can take (every
  // character doubled, an apostrophe and two quotes), the delimiter's byte, and `value`
  // prepared by the value rule after an apostrophe when `apostrophe`; gives the end.
  static size_t Bound(std::u16string_view value) { return 2 * value.size() + 3; }
  char DelimiterByte() const { return static_cast<char>(FDelimiterByte); }
  char* Put(char* out, std::u16string_view value, bool apostrophe);

 private:
  char* Grow(size_t n);
  char* GrowAt(char* at, size_t n) {
    Commit(at);
    return Grow(n);
  }
  void Raw1(char c) {
    *Room(1) = c;
    ++FUsed;
  }
  // True when the four characters (16-bit lanes) are ASCII, no control character, no quote
  // and no delimiter.
  bool ArePlain(uint64_t four) const;
  // True when the eight characters at `from` are as ArePlain asks; their bytes then go to
  // `out`, and `digits` stays set only when they are all digits.
  bool Copy8(const char16_t* from, char* out) const;
  bool Copy8(const char16_t* from, char* out, bool& digits) const;
  // Copy8 of sixteen characters (with SSE2 only).
  bool Copy16(const char16_t* from, char* out, bool& digits) const;
  // Copies a value of at least four characters whole, a block at a time, while each block is
  // as ArePlain asks, moving `i` on; `digits` stays set only when all copied are digits.
  // Shorter values are left to CopyPlain.
  char* CopyBlocks(char* out, std::u16string_view value, size_t& i, bool& digits) const;
  // Put's way for a value that CopyBlocks left unfinished at `i`, or for a long one of
  // digits only; apart, so that the common way stays short.
  [[gnu::noinline]] char* PutRest(char* start, char* out, std::u16string_view value, size_t i);
  // Copies from `i` up to the first character that makes the value quoted, or the end.
  char* CopyPlain(char* out, std::u16string_view value, size_t& i);
  // CopyPlain's run after its blocks of eight: four at a time, then the last few as the
  // last eight or four over those copied before when each of them (`copied` in all) took
  // one byte (`narrow`).
  char* CopyPlainEnd(char* out, std::u16string_view value, size_t& i, bool narrow, size_t copied) const;
  // Copies eight characters' bytes (with SSE2 only); the count of them before the first
  // that ArePlain refuses (8 when none).
  size_t CopyPlainPrefix8(const char16_t* from, char* out) const;
  // Copies the rest of a quoted value, doubling its quotes.
  char* CopyQuoted(char* out, std::u16string_view value, size_t i);
  // Copies eight characters' bytes (with SSE2 only); the count of them before the first
  // that is a quote or past ASCII (8 when none).
  static size_t CopyQuotedPrefix8(const char16_t* from, char* out);
  // The byte of the non-ASCII character at `i`, noting a lacking one.
  char Encode(std::u16string_view value, size_t& i) {
    const char byte = FEncoder.Next(value, i);
    FLacked = FLacked || byte == '?';
    return byte;
  }

  platform::TSingleByteEncoder FEncoder;
  char16_t FDelimiter;
  unsigned char FDelimiterByte;
  // The delimiter in every 16-bit lane when it is ASCII and no control character (those are
  // found anyway), else the quote; its low byte is the one Copy8 looks for.
  uint64_t FDelimiterLanes;
  std::vector<bool> FGuarded;
  uint64_t FSerial;
  std::unique_ptr<char[]> FData;
  size_t FCapacity = 0;
  size_t FUsed = 0;
  bool FLacked = false;
};

}  // namespace app
