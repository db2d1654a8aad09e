// A text's lines held in one string: line i is the text between two recorded start
// positions. Far fewer and smaller allocations than one string per line. A text whose
// characters all lie below U+0100 is held one byte per character and widened a line at a
// time when read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/ByteBuffer.h"
#include "platform/LineStarts.h"

namespace platform {

// Widens `n` bytes at `from`, each the character below U+0100 of its value, into `to`.
// Eight at a time where SSE2 allows: the last eight of a text of eight or more overlap those
// before, so nothing past the text is touched. Inline: readers call it for every line.
inline void WidenLatin1(const char* from, size_t n, char16_t* to) {
  size_t i = 0;
#if defined(__SSE2__)
  if (n >= 8) {
    const __m128i zero = _mm_setzero_si128();
    auto step = [&](size_t at) {
      const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + at));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), _mm_unpacklo_epi8(v, zero));
    };
    for (; i + 8 <= n; i += 8) step(i);
    if (i < n) step(n - 8);
    return;
  }
#endif
  for (; i < n; ++i) to[i] = static_cast<unsigned char>(from[i]);
}

class TTextLines {
 public:
  TTextLines() = default;
  explicit TTextLines(const std::vector<std::u16string>& lines);

  size_t size() const { return FStarts.size(); }
  bool empty() const { return FStarts.empty(); }
  // Line i. A narrow text's line is widened into `scratch`, which the view then refers to;
  // a wide text's line is a view of the held text and `scratch` is left alone.
  std::u16string_view Line(size_t i, std::u16string& scratch) const;
  std::u16string LineText(size_t i) const;
  // Line i of a narrow text as held, one byte per character.
  std::string_view NarrowLine(size_t i) const {
    TLineStarts::TRange r;
    if (!FStarts.NearRange(i, r)) [[unlikely]] return FarNarrowLine(i);
    return {FNarrow.data() + r.Begin, r.End - r.Begin};  // starts never lie past the text
  }
  // Characters in all lines, without separators.
  size_t CharCount() const { return FWide ? FText.size() : FNarrow.size(); }
  // The lines glued without separators.
  std::u16string Text() const;
  bool IsNarrow() const { return !FWide; }

  void push_back(std::u16string_view line);
  // Starts an empty last line and makes the text wide; appending to the returned text
  // extends that line (nothing else may change it).
  // A line starting beyond 4 Gi characters throws std::bad_alloc.
  std::u16string& NewLine();
  // Replaces the lines by those of `text` from `from` on, cut at CR LF, LF or CR (a final
  // line break adds no empty line). Each byte is one character below U+0100. The bytes are
  // cut in place: the lines keep `text`'s room and need no second copy.
  void AssignLatin1(std::string&& text, size_t from = 0);
  // The same, taking the block of `bytes` itself.
  void AssignLatin1(TByteBuffer&& bytes, size_t from = 0);
  // Holds a wide text narrow when all its characters allow it.
  void Narrow();
  void clear();
  // Room for `lines` lines of `chars` characters in all.
  void reserve(size_t lines, size_t chars);
  std::vector<std::u16string> ToVector() const;

  friend bool operator==(const TTextLines& a, const TTextLines& b);

 private:
  TLineStarts::TRange Range(size_t i) const { return FStarts.Range(i, CharCount()); }
  // NarrowLine() for a line that is last or lies in a block of long lines.
  std::string_view FarNarrowLine(size_t i) const;
  void Widen();
  // Cuts FNarrow's bytes from `from` on into lines, in place.
  void CutNarrow(size_t from);

  bool FWide = false;
  TByteBuffer FNarrow;  // held while !FWide
  std::u16string FText;  // held while FWide
  TLineStarts FStarts;  // about two bytes a line: a statement has millions of lines
};

}  // namespace platform
