// Windows code pages: the process's ANSI code page and conversion of text to and from it.
#pragma once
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
// become U+FFFD.
std::u16string DecodeCodePage(int codePage, std::string_view bytes);
// Encodes text in a code page; a character the code page lacks becomes '?'.
std::string EncodeCodePage(int codePage, std::u16string_view text);
// EncodeCodePage appended to `out`.
void AppendEncoded(int codePage, std::u16string_view text, std::string& out);

}  // namespace platform
