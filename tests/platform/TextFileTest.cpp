#include "platform/TextFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "FailingAllocations.h"
#include "ScratchFolder.h"

using namespace platform;

namespace {

std::u16string P(const std::string& s) { return Utf8ToUtf16(s); }

// WriteFileAtomic on a disk that is full after four bytes (the file-size limit, its signal
// ignored); the result.
bool WriteWithDiskFullAfterFourBytes(const std::string& target, const std::string& bytes, std::string* error) {
  rlimit saved{};
  if (getrlimit(RLIMIT_FSIZE, &saved) != 0) return true;  // reads as the write not failing
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4;
  bool ok = true;
  if (setrlimit(RLIMIT_FSIZE, &small) == 0) {
    ok = WriteFileAtomic(P(target), bytes, error);
    setrlimit(RLIMIT_FSIZE, &saved);
  }
  signal(SIGXFSZ, oldHandler);
  return ok;
}

std::string Utf16Le(std::u16string_view text) {
  std::string bytes;
  for (const char16_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return bytes;
}

}  // namespace

TEST(TextFile, DecodeLinesDetectsTheEncoding) {
  SetAnsiCodePage(1252);
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::u16string> lines;
    TTextEncoding encoding;
  } cases[] = {
      {"utf-8", "a\xC3\xA9\nb", {u"a\u00E9", u"b"}, TTextEncoding::Utf8},
      {"utf-8 bom", "\xEF\xBB\xBF" "x\r\ny\r\n", {u"x", u"y"}, TTextEncoding::Utf8},
      {"utf-16le", std::string("\xFF\xFE" "a\0\n\0\xE9\0", 8), {u"a", u"\u00E9"}, TTextEncoding::Utf16LE},
      {"utf-16be", std::string("\xFE\xFF\0a\0\r\0b", 8), {u"a", u"b"}, TTextEncoding::Utf16BE},
      {"ansi retry", "caf\xE9\n\x80 5", {u"caf\u00E9", u"\u20AC 5"}, TTextEncoding::Ansi},
      // A UTF-8 mark on bytes that are not UTF-8 does not make them so.
      {"utf-8 bom, ansi text", "\xEF\xBB\xBF" "caf\xE9\n", {u"caf\u00E9"}, TTextEncoding::Ansi},
      {"line breaks", "1\r2\n\n3\r\n", {u"1", u"2", u"", u"3"}, TTextEncoding::Utf8},
      {"empty", "", {}, TTextEncoding::Utf8},
      // No byte-order mark: zeros in every other position choose the byte order.
      {"utf-16le, no bom", std::string("!\0T\0\n\0\xE9\0", 8), {u"!T", u"\u00E9"}, TTextEncoding::Utf16LE},
      {"utf-16be, no bom", std::string("\0!\0T\0\r\0\x42", 8), {u"!T", u"\u0042"}, TTextEncoding::Utf16BE},
      // Letters beyond Latin-1 early in the text: their high bytes are not zero.
      {"utf-16le, no bom, cyrillic", std::string("!\0T\0\n\0P\0\x1A\x04\x38\x04", 12), {u"!T", u"P\u041A\u0438"},
       TTextEncoding::Utf16LE},
      {"utf-16be, no bom, cjk", std::string("\0P\0a\0y\x4E\0", 8), {u"Pay\u4E00"}, TTextEncoding::Utf16BE},
      // A first line of such letters only: the lines after it tell.
      {"utf-16le, no bom, greek first line",
       Utf16Le(u"!Account\nN" + std::u16string(30, u'\u03A9') + u"\nTBank\n^\n!Type:Bank\nD01/15/2024\nT-7\n"),
       {u"!Account", u"N" + std::u16string(30, u'\u03A9'), u"TBank", u"^", u"!Type:Bank", u"D01/15/2024", u"T-7"},
       TTextEncoding::Utf16LE},
      // A surrogate without its partner is no character: it reads as the replacement
      // character, and a pair stays whole.
      {"utf-16le, lone surrogates", std::string("\xFF\xFE" "\x00\xD8" "a\0" "\x00\xDC" "\x3D\xD8\x00\xDE" "\x00\xD8", 14),
       {u"\uFFFDa\uFFFD\U0001F600\uFFFD"}, TTextEncoding::Utf16LE},
      {"utf-16be, lone surrogates", std::string("\xFE\xFF" "\xDC\x00" "\xD8\x3D\xDE\x00" "\0\n" "\xDB\xFF", 12),
       {u"\uFFFD\U0001F600", u"\uFFFD"}, TTextEncoding::Utf16BE},
      {"zeros throughout", std::string("\0\0\0\0", 4), {std::u16string(4, u'\0')}, TTextEncoding::Utf8},
      // Zeros in a quarter of the places, or in every odd and half the even ones, are not enough.
      {"a quarter zeros", std::string("a\0b\0cdef", 8), {std::u16string(u"a\0b\0cdef", 8)}, TTextEncoding::Utf8},
      {"zeros on both sides", std::string("\0\0\0\0a\0b\0", 8), {std::u16string(u"\0\0\0\0a\0b\0", 8)},
       TTextEncoding::Utf8},
      {"utf-16le, pairs at the ends of the ranges", std::string("\xFF\xFE" "\xFF\xDB\x00\xDC" "\x00\xD8\xFF\xDF", 10),
       {u"\U0010FC00\U000103FF"}, TTextEncoding::Utf16LE},
      // An overlong form and an encoded surrogate are not UTF-8.
      {"overlong", "a\xC0\xAF", {u"a\u00C0\u00AF"}, TTextEncoding::Ansi},
      {"encoded surrogate", "\xED\xA0\x80", {u"\u00ED\u00A0\u20AC"}, TTextEncoding::Ansi},
      {"utf-8 bom alone", "\xEF\xBB\xBF", {}, TTextEncoding::Utf8},
      // Behind the response headers a download kept, of an odd or even length.
      {"utf-16le behind response headers",
       "HTTP/1.1 200 OK\r\nA: b\r\n\r\n\xFF\xFE" + Utf16Le(u"!Type:Bank\nP\u039A"),
       {u"HTTP/1.1 200 OK", u"A: b", u"", u"!Type:Bank", u"P\u039A"}, TTextEncoding::Utf16LE},
      {"utf-16be, no bom, behind response headers", "HTTP/2 200\r\n\r\n" + std::string("\0!\0T\0\n\0P\x03\x9A", 10),
       {u"HTTP/2 200", u"", u"!T", u"P\u039A"}, TTextEncoding::Utf16BE},
      // Behind the headers of a mail's part saved with it, folded or not, below a mailbox's line.
      {"utf-16le behind a mail part's headers",
       "Content-Type: application/qif\r\nMIME-Version: 1.0\r\nX-A: bc\r\n\r\n\xFF\xFE" + Utf16Le(u"!Type:Bank\nP\u039A"),
       {u"Content-Type: application/qif", u"MIME-Version: 1.0", u"X-A: bc", u"", u"!Type:Bank", u"P\u039A"},
       TTextEncoding::Utf16LE},
      {"utf-16be, no bom, behind a mail part's headers",
       "From - Sat Jun 01\nContent-Type: text/plain;\n charset=utf-16\n\n" + std::string("\0!\0T\0\n\0P\x03\x9A", 10),
       {u"From - Sat Jun 01", u"Content-Type: text/plain;", u" charset=utf-16", u"", u"!T", u"P\u039A"},
       TTextEncoding::Utf16BE},
      // With more blank lines around the headers, of an odd length; a UTF-16 text's own first
      // blank line stays its own.
      {"utf-16le behind a mail part's headers and two blank lines",
       "Content-Type: text/plain\n\n\n\xFF\xFE" + Utf16Le(u"!Type:Bank\nP\u039A"),
       {u"Content-Type: text/plain", u"", u"", u"!Type:Bank", u"P\u039A"}, TTextEncoding::Utf16LE},
      {"utf-16le behind a blank line and response headers",
       "\r\nHTTP/1.1 200 OK\r\n\r\n\xFF\xFE" + Utf16Le(u"!Type:Bank\nP\u039A"),
       {u"", u"HTTP/1.1 200 OK", u"", u"!Type:Bank", u"P\u039A"}, TTextEncoding::Utf16LE},
      // Blank lines with no headers, of an odd and an even length.
      {"utf-16le behind a blank line", "\n\xFF\xFE" + Utf16Le(u"!Type:Bank\nP\u039A"),
       {u"", u"!Type:Bank", u"P\u039A"}, TTextEncoding::Utf16LE},
      {"utf-16le, no bom, behind two blank lines", "\r\n\r\n" + Utf16Le(u"!Type:Bank\nP\u039A"),
       {u"", u"", u"!Type:Bank", u"P\u039A"}, TTextEncoding::Utf16LE},
      {"utf-16le, no bom, starting with a blank line behind response headers",
       "HTTP/2 200\r\n\r\n" + Utf16Le(u"\n!Type:Bank\nP\u039A"),
       {u"HTTP/2 200", u"", u"", u"!Type:Bank", u"P\u039A"}, TTextEncoding::Utf16LE},
      {"utf-16be, no bom, behind response headers and a blank line",
       "HTTP/2 200\r\n\r\n\r\n" + std::string("\0!\0T\0\n\0P\x03\x9A", 10),
       {u"HTTP/2 200", u"", u"", u"!T", u"P\u039A"}, TTextEncoding::Utf16BE},
  };
  for (const auto& c : cases) {
    std::vector<std::u16string> lines;
    TTextEncoding used = TTextEncoding::Ansi;
    DecodeLines(c.bytes, lines, &used);
    EXPECT_EQ(lines, c.lines) << c.name;
    EXPECT_EQ(used, c.encoding) << c.name;
    TTextLines held;
    used = TTextEncoding::Ansi;
    DecodeLines(c.bytes, held, &used);
    EXPECT_EQ(held.ToVector(), c.lines) << c.name;
    EXPECT_EQ(used, c.encoding) << c.name;
  }
  SetAnsiCodePage(0);
}

// Bytes that are not UTF-8 are read in the code page their header names, whatever the locale's.
TEST(TextFile, ADeclaredCodePageWinsOverTheLocales) {
  const struct {
    int locale;
    std::string bytes;
    std::u16string name;
  } cases[] = {
      {1251, "OFXHEADER:100\nCHARSET:1252\n<OFX><NAME>M\xFCller", u"M\u00FCller"},
      {1251, "OFXHEADER:100\nCHARSET:NONE\n<OFX><NAME>M\xFCller", u"M\u044Cller"},
      {1252, "OFXHEADER:100\nCHARSET:1255\n<OFX><NAME>\xF9\xEC\xE5\xED", u"\u05E9\u05DC\u05D5\u05DD"},
      {1251, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><OFX><NAME>caf\xE9", u"caf\u00E9"},
      {1251, "OFXHEADER:100\nCHARSET:1252\n<OFX><NAME>\xD0\xBC", u"\u043C"},  // valid UTF-8 stays UTF-8
      {1251, "\xEF\xBB\xBFOFXHEADER:100\nCHARSET:1252\n<OFX><NAME>M\xFCller", u"M\u00FCller"},
      {1252, "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><OFX><NAME>\x93\x8c\x8b\x9e", u"\u6771\u4EAC"},
      {932, "OFXHEADER:100\nCHARSET:EUC-KR\n<OFX><NAME>\xBC\xAD\xBF\xEF", u"\uC11C\uC6B8"},
      {1252, "<?xml version=\"1.0\" encoding=\"MS932\"?><OFX><NAME>\x93\x8c\x8b\x9e", u"\u6771\u4EAC"},
      // ISO-8859-2 is not 1250: "\xB1\xB6\xBC" is "\u00B1\u00B6\u013D" there
      {1250, "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><OFX><NAME>\xA3\xF3" "d\xBC \xB1\xB6", u"\u0141\u00F3d\u017A \u0105\u015B"},
      {1252, "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><OFX><NAME>\xA4\xBD", u"\u20AC\u0153"},
      {1252, "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><OFX><NAME>\xF0\xD1\xD4", u"\u041F\u044F\u0442"},
      {1252, "<?xml version=\"1.0\" encoding=\"x-mac-roman\"?><OFX><NAME>caf\x8E", u"caf\u00E9"},
      // other single-byte pages, also where the locale's page has the letter elsewhere ("\xB6" is "\u00B6" in 1253)
      {1251, "<?xml version=\"1.0\" encoding=\"ISO-8859-5\"?><OFX><NAME>\xBC\xD0\xD3\xD0\xD7\xD8\xDD",
       u"\u041C\u0430\u0433\u0430\u0437\u0438\u043D"},
      {1253, "<?xml version=\"1.0\" encoding=\"ISO-8859-7\"?><OFX><NAME>\xB6\xF1\xF4\xEF\xF2", u"\u0386\u03C1\u03C4\u03BF\u03C2"},
      {1252, "<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?><OFX><NAME>Ma\xF0" "aza", u"Ma\u011Faza"},
      {1252, "OFXHEADER:100\nCHARSET:ISO-8859-13\n<OFX><NAME>Parduotuv\xEB", u"Parduotuv\u0117"},
      {1251, "<?xml version=\"1.0\" encoding=\"KOI8-U\"?><OFX><NAME>\xEB\xC9\xA7\xD7", u"\u041A\u0438\u0457\u0432"},
      {1256, "<?xml version=\"1.0\" encoding=\"ISO-8859-6\"?><OFX><NAME>\xE5\xCA\xCC\xD1", u"\u0645\u062A\u062C\u0631"},
      {1252, "OFXHEADER:100\nCHARSET:ISO-8859-8\n<OFX><NAME>\xE7\xF0\xE5\xFA", u"\u05D7\u05E0\u05D5\u05EA"},
      {1252, "<?xml version=\"1.0\" encoding=\"ISO-8859-4\"?><OFX><NAME>R\xEFga", u"R\u012Bga"},
      // Behind the response headers of a download that followed a redirect, long as a policy
      // header makes them: the declaration is looked for after them.
      {1252,
       "HTTP/1.1 302 Found\r\nContent-Security-Policy: " + std::string(3000, 'x') +
           "\r\n\r\nHTTP/1.1 200 OK\r\nContent-Security-Policy: " + std::string(3000, 'x') +
           "\r\n\r\nOFXHEADER:100\r\nCHARSET:1251\r\n\r\n<OFX><NAME>\xCC\xE0\xE3\xE0\xE7\xE8\xED",
       u"\u041C\u0430\u0433\u0430\u0437\u0438\u043D"},
      // A UTF-8 mark between the response headers and the statement's own header.
      {1252, "HTTP/1.1 200 OK\r\n\r\n\xEF\xBB\xBFOFXHEADER:100\r\nCHARSET:1251\r\n<OFX><NAME>\xCC\xE0", u"\u041C\u0430"},
      // Behind the headers of a mail's part, long as a signature makes them.
      {1252,
       "Content-Type: application/x-ofx\r\nDKIM-Signature: " + std::string(5000, 'x') +
           "\r\n\r\nOFXHEADER:100\r\nCHARSET:1251\r\n\r\n<OFX><NAME>\xCC\xE0",
       u"\u041C\u0430"},
      // An OFX header holding lines of a mail's names is no mail part, in any order of its
      // lines; a mail part's headers may run into the OFX header without a blank line.
      {1252, "OFXHEADER:100\r\nContent-Type:application/x-ofx\r\nCHARSET:1251\r\n\r\n<OFX><NAME>\xCC\xE0",
       u"\u041C\u0430"},
      {1252, "charset:1251\nMIME-Version:1.0\nofxheader:100\n\n<OFX><NAME>\xCC\xE0", u"\u041C\u0430"},
      {1252, "Content-Type: application/x-ofx\r\nOFXHEADER:100\r\nCHARSET:1251\r\n\r\n<OFX><NAME>\xCC\xE0",
       u"\u041C\u0430"},
  };
  for (const auto& c : cases) {
    SetAnsiCodePage(c.locale);
    TTextLines lines;
    DecodeLines(c.bytes, lines);
    const std::u16string last = lines.LineText(lines.size() - 1);
    EXPECT_EQ(last.substr(last.find(u"<NAME>") + 6), c.name) << c.bytes;
  }
  SetAnsiCodePage(0);
}

TEST(TextFile, LoadedLinesMatchTheDecodedOnes) {
  // Loading may keep the file's own bytes as the lines: the result must not differ.
  SetAnsiCodePage(1252);
  ScratchFolder dir;
  const std::string texts[] = {"\xEF\xBB\xBFx\r\n\ry", "<OFX>\n<NAME>a\r\n", "caf\xE9\n", "a\xC3\xA9\r",
                               std::string("\xFF\xFEz\0\n\0", 6)};
  for (const auto& text : texts) {
    const std::string path = dir / "s.txt";
    ScratchFolder::Write(path, text);
    std::vector<std::u16string> expected;
    DecodeLines(text, expected);
    TTextLines lines;
    ASSERT_EQ(LoadTextLines(P(path), lines), TTextReadStatus::Ok);
    EXPECT_EQ(lines.ToVector(), expected) << text;
    EXPECT_TRUE(lines.IsNarrow()) << text;
  }
  SetAnsiCodePage(0);
}

// ASCII is recognised a block at a time: one byte beyond ASCII anywhere, also at a block's
// edge or in the last partial block, makes the text UTF-8 or ANSI, never ASCII bytes.
TEST(TextFile, OneByteBeyondAsciiAnywhereIsDecoded) {
  SetAnsiCodePage(1252);
  for (const size_t at : {size_t{0}, size_t{4095}, size_t{4096}, size_t{8191}, size_t{9000}}) {
    for (const auto& [bytes, character] : {std::pair<std::string, char16_t>{"\xC3\xA9", u'\u00E9'}, {"\x80", u'\u20AC'}}) {
      std::string text(9000 + bytes.size(), 'a');
      text.replace(at, bytes.size(), bytes);
      TTextLines lines;
      DecodeLines(text, lines);
      ASSERT_EQ(lines.size(), 1u);
      const std::u16string line = lines.LineText(0);
      EXPECT_EQ(line.size(), 9001u) << at;
      EXPECT_EQ(line[at], character) << at;
    }
  }
  SetAnsiCodePage(0);
}

TEST(TextFile, MissingAndUnreadableFilesAreReported) {
  ScratchFolder dir;
  std::vector<std::u16string> lines{u"old"};
  std::string error;
  EXPECT_EQ(LoadTextLines(P(dir / "none.ofx"), lines, nullptr, &error), TTextReadStatus::NotFound);
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(LoadTextLines(P(dir.Path().string()), lines), TTextReadStatus::Unreadable);
}

// Bytes in a code page whose converter the system cannot open are refused with the reason,
// whether or not the caller asks for it; ASCII and UTF-8 need no converter and are read.
TEST(TextFile, AFileInACodePageWithoutItsConverterIsUnreadable) {
  SetAnsiCodePage(1);  // the system has no converter named "CP1"
  ScratchFolder dir;
  const std::string path = dir / "s.qif";
  ScratchFolder::Write(path, "PShop\nPCaf\xE9\n");
  std::vector<std::u16string> lines{u"old"};
  std::string error;
  EXPECT_EQ(LoadTextLines(P(path), lines, nullptr, &error), TTextReadStatus::Unreadable);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(error.substr(0, 38), "Cannot convert text from code page 1 (");
  TTextLines narrow;
  EXPECT_EQ(LoadTextLines(P(path), narrow), TTextReadStatus::Unreadable);
  EXPECT_EQ(narrow.size(), 0u);
  for (const char* text : {"PShop\n", "PCaf\xC3\xA9\n"}) {
    ScratchFolder::Write(path, text);
    EXPECT_EQ(LoadTextLines(P(path), lines), TTextReadStatus::Ok) << text;
  }
  SetAnsiCodePage(0);
}

// A compressed file or an archive is refused with its format, whatever its name; text that
// merely starts with the same letters is read.
TEST(TextFile, ACompressedFileOrArchiveIsRefused) {
  ScratchFolder dir;
  const std::string path = dir / "s.ofx";
  const struct {
    std::string bytes, format;
  } cases[] = {
      {std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x02\x03", 10) + "\xED\x95", "gzip"},
      {std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10), "zip"},
      {std::string("PK\x05\x06\0\0\0\0", 8), "zip"},  // an empty archive
      {std::string("BZh91AY&SY\x4E\xEC", 12), "bzip2"},
      {std::string("\xFD" "7zXZ\0\0\x04", 8), "xz"},
      {"7z\xBC\xAF\x27\x1C\x00\x04", "7z"},
      {"\x28\xB5\x2F\xFD\x24", "zstd"},
      {"Rar!\x1A\x07\x01\x00", "rar"},
      {"\x04\x22\x4D\x18\x64\x40\xA7", "lz4"},
      {"LZIP\x01\x0C\x00", "lzip"},
      {"\x1F\x9D\x90\x21", "compress"},
      {std::string("\x89LZO\0\r\n\x1A\n\x10\x30", 11), "lzop"},
      {std::string("\x1F\x1E\0\0\0\x2A", 6), "pack"},
      {std::string("\x5D\0\0\x80\0\xFF\xFF", 7), "lzma"},
      {"\x02\x21\x4C\x18\x2C\x01\x00\x00", "lz4"},  // lz4 -l
      {std::string("MSCF\0\0\0\0\x3D\x01\0\0", 12), "cab"},
      {std::string("\x50\x2A\x4D\x18\x04\0\0\0", 8) + "\x28\xB5\x2F\xFD", "zstd"},  // pzstd
      {std::string("\x60\xEA\x2D\x00\x22\x0B\x01", 7), "arj"},
      // Behind the response headers of a download (curl -i), after a redirect.
      {std::string("HTTP/1.1 302 Found\r\nLocation: /s.qfx.gz\r\n\r\nHTTP/1.1 200 OK\r\n"
                   "Content-Type: application/gzip\r\n\r\n\x1F\x8B\x08\x00", 98), "gzip"},
      {"HTTP/1.1 200 OK\nContent-Type: application/x-ofx\n\nPK\x03\x04\x14\x00", "zip"},
      {"HTTP/1.1 200 OK\r\nContent-Type: application/x-ofx\r\n\r\nOFXHEADER:100\r\n", ""},
      {"HTTP/1.1 200 OK\r\nContent-Type: application/x-ofx\r\n", ""},
      {"]\n!Type:Bank\n", ""},
      {"PK\n!Type:Bank\n", ""},
      {"BZh9 then text\n", ""},
      {"7z\n", ""},
      {"P*M\n!Type:Bank\n", ""},
      {"`\xEA\n!Type:Bank\n", ""},
  };
  for (const auto& c : cases) {
    ScratchFolder::Write(path, c.bytes);
    std::vector<std::u16string> lines{u"old"};
    std::string error;
    if (c.format.empty()) {
      EXPECT_EQ(LoadTextLines(P(path), lines, nullptr, &error), TTextReadStatus::Ok) << c.bytes;
      continue;
    }
    EXPECT_EQ(LoadTextLines(P(path), lines, nullptr, &error), TTextReadStatus::Unreadable) << c.format;
    EXPECT_TRUE(lines.empty()) << c.format;
    EXPECT_EQ(error, "the file is packed (" + c.format + "); unpack the statement from it first");
  }
}

// The response headers in front are skipped block by block, each up to its own blank line
// ("\n\n" or "\n\r\n"). So many blocks make a search of the rest of the file for each block
// take seconds.
TEST(TextFile, ManyResponseHeadersInFrontAreSkippedBlockByBlock) {
  ScratchFolder dir;
  const std::string path = dir / "s.qfx";
  std::string bytes;
  for (int i = 0; i < 300000; ++i) bytes += i % 2 ? "HTTP/1.1 302 Found\n\n" : "HTTP/1.1 302 Found\r\n\r\n";
  ScratchFolder::Write(path, bytes + "HTTP/1.1 200 OK\n\r\n\x1F\x8B\x08\x00");
  std::vector<std::u16string> lines;
  std::string error;
  EXPECT_EQ(LoadTextLines(P(path), lines, nullptr, &error), TTextReadStatus::Unreadable);
  EXPECT_EQ(error, "the file is packed (gzip); unpack the statement from it first");
}

// Devices and FIFOs are refused at once: /dev/zero never ends and a FIFO waits for a writer.
TEST(TextFile, OnlyRegularFilesAreRead) {
  ScratchFolder dir;
  const std::string fifo = dir / "pipe.ofx";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path, reason;
  } cases[] = {{"/dev/zero", "Not a regular file"}, {fifo, "Not a regular file"}, {dir.Path().string(), "Is a directory"}};
  for (const auto& c : cases) {
    std::vector<std::u16string> lines;
    std::string error;
    EXPECT_EQ(LoadTextLines(P(c.path), lines, nullptr, &error), TTextReadStatus::Unreadable) << c.path;
    EXPECT_EQ(error, c.reason) << c.path;
  }
}

// A file whose size is the largest a file may have, as a sparse file on tmpfs or a file
// system that reports no real size gives it, is refused with the reason: no buffer can hold
// it, and asking for one threw past the callers' out-of-memory handling.
TEST(TextFile, AFileOfTheLargestSizeIsRefused) {
  const ScratchFolder dir("/dev/shm");
  if (dir.Path().empty()) GTEST_SKIP() << "no /dev/shm here";
  const std::string path = dir / "huge.ini";
  if (!ScratchFolder::WriteLargest(path)) GTEST_SKIP() << "this file system takes no file of that size";
  std::string bytes, error;
  EXPECT_EQ(ReadFileBytes(P(path), bytes, &error), TTextReadStatus::Unreadable);
  EXPECT_EQ(error, "File too large");
  std::vector<std::u16string> lines;
  EXPECT_EQ(LoadTextLines(P(path), lines, nullptr, &error), TTextReadStatus::Unreadable);
  EXPECT_EQ(error, "File too large");
}

namespace {

// Stamps `file` as last written `seconds` after 1970, also where time_t has 32 bits.
bool StampAt(const std::string& file, int64_t seconds) {
#if defined(SYS_utimensat_time64)
  if (sizeof(time_t) < 8) {
    const struct { int64_t sec, nsec; } times[2] = {{seconds, 0}, {seconds, 0}};
    return ::syscall(SYS_utimensat_time64, AT_FDCWD, file.c_str(), times, 0) == 0;
  }
#endif
  const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  return ::utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
}

}  // namespace

// A statement saved after 19 January 2038 is found and read, and a file replaced then keeps
// its mode; a file past 2 GiB is found. Neither fits a 32-bit time_t or off_t.
TEST(TextFile, FilesWrittenAfter2038OrPast2GiBAreFoundAndRead) {
  ScratchFolder dir;
  const std::string statement = dir / "s.qif", output = dir / "out.csv", large = dir / "large.ofx";
  ScratchFolder::Write(statement, "!Type:Bank\n");
  ScratchFolder::Write(output, "old");
  ASSERT_EQ(::chmod(output.c_str(), 0600), 0);
  for (const std::string& file : {statement, output}) ASSERT_TRUE(StampAt(file, 2223331200));  // 15 June 2040
  ScratchFolder::Write(large, "");
  ASSERT_EQ(::truncate64(large.c_str(), off64_t{3} << 30), 0);

  EXPECT_TRUE(FileExists(P(statement)));
  EXPECT_TRUE(FileExists(P(large)));
  std::vector<std::u16string> lines;
  std::string error;
  EXPECT_EQ(LoadTextLines(P(statement), lines, nullptr, &error), TTextReadStatus::Ok) << error;
  EXPECT_EQ(lines, std::vector<std::u16string>{u"!Type:Bank"});
  ASSERT_TRUE(WriteFileAtomic(P(output), "new"));
  struct stat st {};
  ASSERT_EQ(::stat(output.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(TextFile, AtomicWriteReplacesTheFileAndLeavesNothingElse) {
  ScratchFolder dir;
  const std::string target = dir / "out.csv";
  ASSERT_TRUE(WriteFileAtomic(P(target), "first"));
  ASSERT_TRUE(SaveLinesAnsi(P(target), {u"caf\u00E9", u"b"}, 1252));
  EXPECT_EQ(ScratchFolder::Read(target), "caf\xE9\nb\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// Writers of one file at once (two conversions, a window and a headless run saving the
// settings) each write a temporary file of their own; each commit puts its own whole.
TEST(TextFile, WritersOfOneFileAtOnceDoNotMixTheirBytes) {
  ScratchFolder dir;
  const std::string target = dir / "out.csv";
  TAtomicFileWriter first, second;
  ASSERT_TRUE(first.Open(P(target)));
  ASSERT_TRUE(second.Open(P(target)));
  ASSERT_TRUE(first.Write("first"));
  ASSERT_TRUE(second.Write("second"));
  ASSERT_TRUE(second.Commit());
  EXPECT_EQ(ScratchFolder::Read(target), "second");
  ASSERT_TRUE(first.Commit());
  EXPECT_EQ(ScratchFolder::Read(target), "first");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// Blocks past the writer's buffer go out as they are, after what it holds, in order.
TEST(TextFile, AtomicWriterKeepsTheOrderOfSmallAndLargeWrites) {
  ScratchFolder dir;
  const std::string target = dir / "out.csv";
  const std::string pieces[] = {"head\n", std::string(1 << 16, 'a'), "b", std::string(40000, 'c'),
                                std::string(30000, 'd'), std::string(1 << 17, 'e'), "", "tail"};
  TAtomicFileWriter writer;
  ASSERT_TRUE(writer.Open(P(target)));
  std::string expected;
  for (const std::string& piece : pieces) {
    ASSERT_TRUE(writer.Write(piece));
    expected += piece;
  }
  ASSERT_TRUE(writer.Commit());
  EXPECT_EQ(ScratchFolder::Read(target), expected);
}

TEST(TextFile, FailedWriteKeepsTheOldFile) {
  ScratchFolder dir;
  const std::string target = dir / "out.csv";
  ScratchFolder::Write(target, "old contents");
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(P(dir / "missing/out.csv"), "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WriteFileAtomic(P(dir.Path().string()), "x"));

  // A disk that fills up half-way through the write.
  EXPECT_FALSE(WriteWithDiskFullAfterFourBytes(target, std::string(100, 'n'), &error));
  EXPECT_EQ(ScratchFolder::Read(target), "old contents");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// Memory running out at any point of a write leaves the old file and nothing beside it: the
// temporary file is removed even when it has just been given its name.
TEST(TextFile, RunningOutOfMemoryWhileWritingLeavesOnlyTheOldFile) {
  ScratchFolder dir;
  const std::string target = dir / "a statement with a name longer than a short string.csv";
  ScratchFolder::Write(target, "old contents");
  for (long granted = 0;; ++granted) {
    bool ok = false, failed = false;
    {
      TFailingAllocations failing(granted, true);
      try {
        ok = WriteFileAtomic(P(target), "new contents");
      } catch (const std::bad_alloc&) {
      }
      failed = TFailingAllocations::Made() > granted;
    }
    EXPECT_EQ(ScratchFolder::Read(target), ok ? "new contents" : "old contents") << granted;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << granted;
    if (!failed) break;
    ScratchFolder::Write(target, "old contents");
  }
}

// The file replaced keeps its mode, and its owner and group as far as the user may give them:
// a file shared through its group would otherwise become the user's group's.
TEST(TextFile, AtomicWriteKeepsTheModeOwnerAndGroupOfTheFileItReplaces) {
  ScratchFolder dir;
  const std::string target = dir / "out.csv";
  ScratchFolder::Write(target, "old");
  uid_t owner = ::geteuid();
  gid_t group = ::getegid();
  if (::geteuid() == 0) {
    owner = group = 65534;
  } else {
    gid_t groups[64];
    const int count = ::getgroups(64, groups);
    for (int i = 0; i < count; ++i)
      if (groups[i] != group) group = groups[i];
  }
  ASSERT_EQ(::chown(target.c_str(), owner, group), 0);
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomic(P(target), "new"));
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_uid, owner);
  EXPECT_EQ(st.st_gid, group);
  EXPECT_EQ(ScratchFolder::Read(target), "new");
}

// The file replaced keeps its access ACL, or its lack of one in a folder whose default ACL a
// new file would inherit. From the mode alone, the group got the ACL's mask (write) and the
// users the ACL named lost their access.
TEST(TextFile, AtomicWriteKeepsTheAclOfTheFileItReplaces) {
  // user::rw-, user:65534:rw-, group::r--, mask::rw-, other::r--
  const uint32_t kAccess[] = {2, 0x00060001, 0xFFFFFFFF, 0x00060002, 65534, 0x00040004, 0xFFFFFFFF,
                              0x00060010, 0xFFFFFFFF, 0x00040020, 0xFFFFFFFF};
  // user::rwx, user:65534:rwx, group::rwx, mask::rwx, other::r-x
  const uint32_t kDefault[] = {2, 0x00070001, 0xFFFFFFFF, 0x00070002, 65534, 0x00070004, 0xFFFFFFFF,
                               0x00070010, 0xFFFFFFFF, 0x00050020, 0xFFFFFFFF};
  for (const bool fileAcl : {true, false}) {
    ScratchFolder dir;
    const std::string target = dir / "out.csv";
    ScratchFolder::Write(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const int set = fileAcl ? ::setxattr(target.c_str(), "system.posix_acl_access", kAccess, sizeof kAccess, 0)
                            : ::setxattr(dir.Path().c_str(), "system.posix_acl_default", kDefault, sizeof kDefault, 0);
    if (set != 0) GTEST_SKIP() << "no ACLs here: " << std::strerror(errno);
    struct stat before {}, after {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    char oldAcl[256], newAcl[256];
    const ssize_t oldSize = ::getxattr(target.c_str(), "system.posix_acl_access", oldAcl, 256);
    ASSERT_TRUE(WriteFileAtomic(P(target), "new"));
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << fileAcl;
    const ssize_t newSize = ::getxattr(target.c_str(), "system.posix_acl_access", newAcl, 256);
    ASSERT_EQ(newSize, oldSize) << fileAcl;
    if (oldSize > 0) {
      EXPECT_EQ(std::memcmp(newAcl, oldAcl, static_cast<size_t>(oldSize)), 0);
    }
    EXPECT_EQ(ScratchFolder::Read(target), "new");
  }
}

// A new file gets the permissions a plain create gives in its folder: the umask's, or the
// folder's default ACL's, which the umask does not narrow. A temporary file made 0600 and
// then widened by the umask took write access from the group and the users the ACL names.
TEST(TextFile, AtomicWriteCreatesAFileWithThePermissionsOtherProgramsGet) {
  // user::rwx, user:65534:rw-, group::rw-, mask::rw-, other::r--
  const uint32_t kAcl[] = {2, 0x00070001, 0xFFFFFFFF, 0x00060002, 65534, 0x00060004, 0xFFFFFFFF,
                           0x00060010, 0xFFFFFFFF, 0x00040020, 0xFFFFFFFF};
  const struct {
    mode_t umask;
    bool defaultAcl;
  } cases[] = {{027, false}, {002, false}, {022, true}, {077, true}};
  for (const auto& c : cases) {
    ScratchFolder dir;
    if (c.defaultAcl && ::setxattr(dir.Path().c_str(), "system.posix_acl_default", kAcl, sizeof kAcl, 0) != 0)
      GTEST_SKIP() << "no ACLs here: " << std::strerror(errno);
    const mode_t saved = ::umask(c.umask);
    const int fd = ::open((dir / "plain.csv").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    const bool written = WriteFileAtomic(P(dir / "out.csv"), "new");
    ::umask(saved);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(written);
    struct stat plain {}, out {};
    ASSERT_EQ(::stat((dir / "plain.csv").c_str(), &plain), 0);
    ASSERT_EQ(::stat((dir / "out.csv").c_str(), &out), 0);
    EXPECT_EQ(out.st_mode & 07777, plain.st_mode & 07777) << std::oct << c.umask << " " << c.defaultAcl;
    char plainAcl[256], outAcl[256];
    const ssize_t plainSize = ::getxattr((dir / "plain.csv").c_str(), "system.posix_acl_access", plainAcl, 256);
    const ssize_t outSize = ::getxattr((dir / "out.csv").c_str(), "system.posix_acl_access", outAcl, 256);
    ASSERT_EQ(outSize, plainSize);
    if (plainSize > 0) {
      EXPECT_EQ(std::memcmp(outAcl, plainAcl, static_cast<size_t>(plainSize)), 0);
    }
  }
}

namespace {

// The signal the next link raises once it has made its name, as if it had arrived then.
volatile sig_atomic_t gSignalAfterLink = 0;

bool HasUnnamedFiles(const ScratchFolder& dir) {
  const int fd = ::open(dir.Path().c_str(), O_TMPFILE | O_RDWR, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// The child writing `target` in `dir` ended by `sig`, leaving the target's old contents and
// no other file.
void ExpectEndedBySignalLeavingTheOldFile(pid_t child, int sig, const ScratchFolder& dir, const std::string& target) {
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << sig << " " << status;
  EXPECT_EQ(WTERMSIG(status), sig);
  EXPECT_EQ(ScratchFolder::Read(target), "old contents");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << sig;
}

}  // namespace

// Stands in for the system's call in this program, so that a test can signal at that moment.
extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept {
  const int result = static_cast<int>(::syscall(SYS_linkat, fromFolder, from, toFolder, to, flags));
  if (const int sig = gSignalAfterLink) ::raise(sig);
  return result;
}

// A write ended by SIGINT or SIGQUIT (Ctrl-C, Ctrl-\), SIGTERM, SIGHUP (the terminal closed),
// SIGXFSZ as it grows past the user's file size limit (ulimit -f) or SIGXCPU past the CPU time
// limit leaves the old file and no temporary file behind, and the signal still ends the process.
// So does SIGKILL (kill -9, the out-of-memory killer), which no handler sees, where the file
// system has files without a name.
TEST(TextFile, InterruptedWriteRemovesItsTemporaryFile) {
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGXFSZ, SIGXCPU, SIGKILL}) {
    ScratchFolder dir;
    if (sig == SIGKILL && !HasUnnamedFiles(dir)) continue;
    const std::string target = dir / "out.csv";
    ScratchFolder::Write(target, "old contents");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(sig, SIG_DFL);
      const rlimit noCore{0, 0};  // several of them dump core by default
      ::setrlimit(RLIMIT_CORE, &noCore);
      if (sig == SIGXFSZ) {  // raised by the write itself
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(5);
      }
      TAtomicFileWriter writer;
      if (!writer.Open(P(target)) || !writer.Write(std::string(1 << 17, 'n'))) ::_exit(3);
      ::raise(sig);
      ::_exit(4);
    }
    ExpectEndedBySignalLeavingTheOldFile(child, sig, dir, target);
  }
}

// A signal that arrives just as the finished file is named beside the target, before the
// rename, removes it too.
TEST(TextFile, SignalAsTheTemporaryFileIsNamedRemovesIt) {
  ScratchFolder dir;
  if (!HasUnnamedFiles(dir)) GTEST_SKIP() << "no files without a name here";
  const std::string target = dir / "out.csv";
  ScratchFolder::Write(target, "old contents");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGINT, SIG_DFL);
    TAtomicFileWriter writer;
    if (!writer.Open(P(target)) || !writer.Write("new")) ::_exit(3);
    gSignalAfterLink = SIGINT;
    writer.Commit();
    ::_exit(4);
  }
  ExpectEndedBySignalLeavingTheOldFile(child, SIGINT, dir, target);
}

// The temporary file beside the target must be a valid name too, also when the target's
// name is as long as a name may be: 255 bytes, of ASCII or of three-byte characters.
TEST(TextFile, AtomicWriteToTheLongestNameLeavesNothingElse) {
  std::string chinese;
  for (int i = 0; i < 83; ++i) chinese += "\xE4\xB8\xAD";
  for (const std::string& name : {std::string(251, 'a') + ".csv", "a" + chinese + "a.csv"}) {
    ASSERT_EQ(name.size(), 255u);
    ScratchFolder dir;
    ScratchFolder::Write(dir / name, "old");
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(P(dir / name), "new", &error)) << error;
    EXPECT_EQ(ScratchFolder::Read(dir / name), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
  }
}

// So must the whole path of that file, when the target's path is as long as a path may be
// (PATH_MAX less its terminating zero) or a few bytes shorter.
TEST(TextFile, AtomicWriteToTheLongestPathLeavesNothingElse) {
  for (const size_t length : {size_t{PATH_MAX - 8}, size_t{PATH_MAX - 7}, size_t{PATH_MAX - 1}}) {
    ScratchFolder dir;
    std::string folder = dir.Path().string();
    while (length - folder.size() > 200) folder += "/" + std::string(150, 'd');
    std::filesystem::create_directories(folder);
    const std::string target = folder + "/" + std::string(length - folder.size() - 5, 'n') + ".csv";
    ASSERT_EQ(target.size(), length);
    for (bool exists : {false, true}) {
      std::string error;
      ASSERT_TRUE(WriteFileAtomic(P(target), exists ? "new" : "old", &error)) << length << " " << error;
      EXPECT_EQ(ScratchFolder::Read(target), exists ? "new" : "old") << length;
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << length;
    }
  }
}

// A target reached through symbolic links (a settings file kept with other dot files, an
// output named by a link) gets the new content where the links point; the links stay.
TEST(TextFile, AtomicWriteThroughALinkReplacesTheFileItPointsTo) {
  const struct {
    std::string link, pointsTo, written;
  } cases[] = {
      {"out.csv", "real.csv", "real.csv"},
      {"out.csv", "sub/real.csv", "sub/real.csv"},
      {"sub/out.csv", "../real.csv", "real.csv"},
      {"out.csv", "hop.csv", "real.csv"},        // hop.csv is itself a link to real.csv
      {"out.csv", "sub/new.csv", "sub/new.csv"},  // dangling: the file is made
  };
  for (const auto& c : cases) {
    ScratchFolder dir;
    std::filesystem::create_directory(dir.Path() / "sub");
    ScratchFolder::Write(dir / "real.csv", "old");
    ScratchFolder::Write(dir / "sub/real.csv", "old");
    std::filesystem::create_symlink("real.csv", dir.Path() / "hop.csv");
    std::filesystem::create_symlink(c.pointsTo, dir.Path() / c.link);
    ASSERT_TRUE(WriteFileAtomic(P(dir / c.link), "new")) << c.pointsTo;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / c.link)) << c.pointsTo;
    EXPECT_EQ(ScratchFolder::Read(dir / c.written), "new") << c.pointsTo;
  }
  // In a sticky folder anyone may write, a link of another user is not followed.
  {
    ScratchFolder dir;
    const std::filesystem::path shared = dir.Path() / "tmp";
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    ScratchFolder::Write(dir / "victim", "old");
    std::filesystem::create_symlink(dir / "victim", shared / "out.csv");
    if (::geteuid() == 0 && ::lchown((shared / "out.csv").c_str(), 65534, 65534) == 0) {
      std::string error;
      EXPECT_FALSE(WriteFileAtomic(P((shared / "out.csv").string()), "new", &error));
      EXPECT_EQ(error, std::strerror(EACCES));
      EXPECT_EQ(ScratchFolder::Read(dir / "victim"), "old");
    }
    // A sticky folder that only its owner may write is not shared: the link is followed.
    ::chmod(shared.c_str(), 01755);
    if (::geteuid() == 0 && ::lchown((shared / "out.csv").c_str(), 65534, 65534) == 0) {
      EXPECT_TRUE(WriteFileAtomic(P((shared / "out.csv").string()), "new"));
      EXPECT_EQ(ScratchFolder::Read(dir / "victim"), "new");
      ScratchFolder::Write(dir / "victim", "old");
    }
    ::chmod(shared.c_str(), 01777);
    ASSERT_EQ(::lchown((shared / "out.csv").c_str(), ::geteuid(), ::getegid()), 0);
    EXPECT_TRUE(WriteFileAtomic(P((shared / "out.csv").string()), "new"));  // the user's own link
    EXPECT_EQ(ScratchFolder::Read(dir / "victim"), "new");
  }
  // A loop of links is refused and left as it is.
  ScratchFolder dir;
  std::filesystem::create_symlink("b.csv", dir.Path() / "a.csv");
  std::filesystem::create_symlink("a.csv", dir.Path() / "b.csv");
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(P(dir / "a.csv"), "new", &error));
  EXPECT_EQ(error, std::strerror(ELOOP));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "a.csv"));
}

// A device or FIFO named as the target (through a link, too) takes the bytes itself and stays
// what it is: a file renamed over it would replace /dev/null or the pipe a reader waits on,
// and a full disk would pass for a success.
TEST(TextFile, AtomicWriteToADeviceOrFifoWritesIntoIt) {
  ScratchFolder dir;
  // Device nodes of the scratch folder's own where the user may make them: the old writer
  // would have replaced the real ones.
  std::string null = dir / "null", full = dir / "full";
  const bool own = ::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
                   ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
  if (!own) {
    std::filesystem::remove(null);
    null = "/dev/null", full = "/dev/full";
  }
  const std::string fifo = dir / "pipe.csv";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink(full, dir.Path() / "full.csv");
  const struct {
    std::string target;
    bool ok;
    int error;
  } cases[] = {{null, true, 0}, {full, false, ENOSPC}, {dir / "full.csv", false, ENOSPC}, {fifo, false, ENXIO}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(WriteFileAtomic(P(c.target), "new", &error), c.ok) << c.target;
    EXPECT_EQ(error, c.ok ? "" : std::strerror(c.error)) << c.target;
  }
  // With a reader the FIFO passes the bytes on.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(WriteFileAtomic(P(fifo), "new"));
  char got[8] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 3);
  EXPECT_STREQ(got, "new");
  ::close(reader);
  struct stat st {};
  EXPECT_TRUE(::stat(null.c_str(), &st) == 0 && S_ISCHR(st.st_mode));
  EXPECT_TRUE(::stat(full.c_str(), &st) == 0 && S_ISCHR(st.st_mode));
  EXPECT_TRUE(::stat(fifo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), own ? 4 : 2);
}

namespace {

// Set while a test stands for a file system without files that have no name (FAT, exFAT and
// NTFS through FUSE, NFS, CIFS): opening with O_TMPFILE is refused there.
volatile sig_atomic_t gRefuseUnnamed = 0;

}  // namespace

// Stands in for the system's call in this program, so that a test can refuse O_TMPFILE.
extern "C" int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  if (gRefuseUnnamed && (flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

// Where the file system has no unnamed files, the writer falls back to a named temporary
// file beside the target: a new file and a replaced one are written whole, keeping the mode
// of the one replaced, and a disk that fills up half-way keeps the old file; in every case
// nothing else is left in the folder.
TEST(TextFile, AtomicWriteWithoutUnnamedFilesLeavesOnlyTheTarget) {
  struct TRefuseUnnamed {
    TRefuseUnnamed() { gRefuseUnnamed = 1; }
    ~TRefuseUnnamed() { gRefuseUnnamed = 0; }
  } refuse;
  ScratchFolder dir;
  const std::string target = dir / "out.csv";
  ASSERT_LT(::open(dir.Path().c_str(), O_TMPFILE | O_RDWR, 0600), 0);

  ASSERT_TRUE(WriteFileAtomic(P(target), "first"));
  EXPECT_EQ(ScratchFolder::Read(target), "first");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ASSERT_TRUE(SaveLinesAnsi(P(target), {u"caf\u00E9", u"b"}, 1252));
  EXPECT_EQ(ScratchFolder::Read(target), "caf\xE9\nb\n");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

  std::string error;
  EXPECT_FALSE(WriteWithDiskFullAfterFourBytes(target, std::string(1 << 17, 'n'), &error));
  EXPECT_EQ(error, std::strerror(EFBIG));
  EXPECT_EQ(ScratchFolder::Read(target), "caf\xE9\nb\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}
