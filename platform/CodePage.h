// Windows code pages: the process's ANSI code page and conversion of text to and from it.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The ANSI code page Windows gives a locale's language ("pl-PL", "ru_RU.UTF-8", "zh-TW"):
// 1252 unless the language has its own.
int AnsiCodePageForLocale(std::string_view locale);
// The process's ANSI code page: the one set with SetAnsiCodePage, else the one of the
// locale named by LC_ALL, LC_CTYPE or LANG.
int AnsiCodePage();
// 0 follows the environment again.
void SetAnsiCodePage(int codePage);

// Decodes bytes of a code page. Bytes a single-byte code page leaves undefined map to the
// C1 character of the same value, as Windows maps them; invalid multi-byte sequences
// become U+FFFD. Without the system's converter, a single-byte code page reads as Latin-1
// and a multi-byte one gives the empty text.
std::u16string DecodeCodePage(int codePage, std::string_view bytes);
// DecodeCodePage, but nothing (errno set) when the system could not open the code page's
// converter.
std::optional<std::u16string> TryDecodeCodePage(int codePage, std::string_view bytes);
// Encodes text in a code page; a character the code page lacks becomes '?', a letter it
// writes as a base letter and a combining mark (Vietnamese in 1258) takes both. Throws
// std::runtime_error when the system cannot convert to the code page.
std::string EncodeCodePage(int codePage, std::u16string_view text);
// EncodeCodePage appended to `out`.
void AppendEncoded(int codePage, std::u16string_view text, std::string& out);

// Encodes text into a single-byte code page character by character, as EncodeCodePage
// does, for writers that build their bytes themselves.
class TSingleByteEncoder {
 public:
  // False for the multi-byte code pages (932, 936, 949, 950) and for 1258, which writes a
  // Vietnamese letter as a base letter and a tone mark.
  static bool Handles(int codePage);
  // `codePage` must be one Handles accepts. Throws std::runtime_error when the system
  // cannot open the code page's converter.
  explicit TSingleByteEncoder(int codePage);
  // Latin-1: each character below U+0100 is the byte of its value; the others are lacking.
  static TSingleByteEncoder Latin1();
  // ASCII alone: every other character is lacking.
  static TSingleByteEncoder Ascii();

  // The byte of the character at `i`, '?' for one the code page lacks (a surrogate pair is
  // one character); `i` moves past the character.
  char Next(std::u16string_view text, size_t& i) const {
    const char16_t c = text[i++];
    const unsigned char b = (*(*FFromUnicode)[c >> 8])[c & 0xFF];
    if (b != 0 || c == 0) return static_cast<char>(b);
    if (c >= 0xD800 && c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) ++i;
    return '?';
  }
  // Two encoders of the same code page are equal.
  bool operator==(const TSingleByteEncoder& other) const { return FFromUnicode == other.FFromUnicode; }

  // Bytes of 256 characters, those with the same high byte; 0 = not mapped (except U+0000).
  using TPage = std::array<unsigned char, 256>;
  // The pages of every character by its high byte; those without a mapped character share
  // one page of zeros, so a code page takes a few pages, not 64 KiB.
  using TPages = std::array<const TPage*, 256>;

 private:
  explicit TSingleByteEncoder(const TPages* fromUnicode) : FFromUnicode(fromUnicode) {}
  const TPages* FFromUnicode;  // lives as long as the process
};

}  // namespace platform
