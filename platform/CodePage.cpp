#include "platform/CodePage.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {

struct TLanguagePage {
  const char* language;
  int codePage;
};

// Languages whose Windows ANSI code page is not 1252.
constexpr TLanguagePage kLanguagePages[] = {
    {"pl", 1250}, {"cs", 1250}, {"sk", 1250}, {"hu", 1250}, {"sl", 1250}, {"hr", 1250},
    {"ro", 1250}, {"sq", 1250}, {"bs", 1250}, {"ru", 1251}, {"uk", 1251}, {"be", 1251},
    {"bg", 1251}, {"mk", 1251}, {"sr", 1251}, {"kk", 1251}, {"ky", 1251}, {"tt", 1251},
    {"mn", 1251}, {"tg", 1251}, {"ba", 1251}, {"el", 1253}, {"tr", 1254}, {"az", 1254},
    {"uz", 1254}, {"he", 1255}, {"iw", 1255}, {"yi", 1255}, {"ar", 1256}, {"fa", 1256},
    {"ur", 1256}, {"ps", 1256}, {"prs", 1256}, {"ug", 1256}, {"ckb", 1256}, {"lt", 1257},
    {"lv", 1257}, {"et", 1257}, {"vi", 1258}, {"th", 874}, {"tk", 1250}, {"sah", 1251},
    {"ja", 932}, {"ko", 949},
};

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

int ChineseCodePage(const std::string& rest) {
  for (const char* traditional : {"tw", "hk", "mo", "hant"})
    if (rest.find(traditional) != std::string::npos) return 950;
  return 936;
}

int g_override = 0;

// iconv knows the Mac, ISO and KOI8 code pages by name only.
std::string IconvName(int codePage) {
  switch (codePage) {
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 28592: return "ISO-8859-2";
    case 28594: return "ISO-8859-4";
    case 28595: return "ISO-8859-5";
    case 28596: return "ISO-8859-6";
    case 28597: return "ISO-8859-7";
    case 28598: return "ISO-8859-8";
    case 28599: return "ISO-8859-9";
    case 28603: return "ISO-8859-13";
    case 28605: return "ISO-8859-15";
    case 10000: return "MACINTOSH";
    case 10007: return "MAC-CYRILLIC";
    case 10017: return "MAC-UK";
    case 10029: return "MAC-CENTRALEUROPE";
    case 10079: return "MAC-IS";
    default: return "CP" + std::to_string(codePage);
  }
}

bool IsSingleByte(int codePage) { return codePage != 932 && codePage != 936 && codePage != 949 && codePage != 950; }

// Vietnamese (1258) writes most of its letters as a base letter and a tone mark, two bytes: the
// system's converter splits them, where a byte-per-character table would lose them.
bool SplitsLetters(int codePage) { return codePage == 1258; }

using TPage = TSingleByteEncoder::TPage;
using TPages = TSingleByteEncoder::TPages;

const TPage kUnmappedPage{};

// The reverse table of a single-byte code page: each page unmapped until one of its
// characters is set.
struct TReverseTable {
  TPages pages;
  std::array<TPage*, 256> written{};  // the pages set so far
  std::vector<std::unique_ptr<TPage>> owned;
  TReverseTable() { pages.fill(&kUnmappedPage); }
  void Set(char16_t c, unsigned char b) {
    TPage*& page = written[c >> 8];
    if (!page) pages[c >> 8] = page = owned.emplace_back(std::make_unique<TPage>()).get();
    (*page)[c & 0xFF] = b;
  }
};

// Byte-to-character table of a single-byte code page, with its reverse.
struct TSingleByteTable {
  std::array<char16_t, 256> toUnicode{};
  TReverseTable fromUnicode;
  int openError = 0;  // errno when the system's converter could not be opened: the bytes read as Latin-1
};

std::unique_ptr<TSingleByteTable> BuildTable(int codePage) {
  auto t = std::make_unique<TSingleByteTable>();
  iconv_t cd = iconv_open("UTF-16LE", IconvName(codePage).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) t->openError = errno != 0 ? errno : EINVAL;
  std::array<bool, 256> defined{};
  for (int b = 0; b < 256; ++b) {
    char16_t ch = static_cast<char16_t>(b);
    defined[b] = b < 0x80;
    if (b >= 0x80 && cd != reinterpret_cast<iconv_t>(-1)) {
      char in = static_cast<char>(b);
      char outBuf[8];
      char* ip = &in;
      char* op = outBuf;
      size_t il = 1, ol = sizeof outBuf;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      // 1255 and 1258 hold back a letter that a combining mark may follow: the flush gives it.
      if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) &&
          iconv(cd, nullptr, nullptr, &op, &ol) != static_cast<size_t>(-1) && ol == sizeof outBuf - 2) {
        ch = static_cast<char16_t>(static_cast<unsigned char>(outBuf[0]) |
                                   (static_cast<unsigned char>(outBuf[1]) << 8));
        defined[b] = true;
      }
    }
    t->toUnicode[b] = ch;
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  // A byte the code page leaves undefined reads as the Latin-1 character of its value. Only the
  // C1 controls among them are written back so: a letter outside the code page becomes "?".
  for (int b = 255; b >= 1; --b)
    if (defined[b] || b < 0xA0) t->fromUnicode.Set(t->toUnicode[b], static_cast<unsigned char>(b));
  return t;
}

const TSingleByteTable& Table(int codePage) {
  static std::mutex lock;
  static std::map<int, std::unique_ptr<TSingleByteTable>> tables;
  std::lock_guard<std::mutex> guard(lock);
  auto& slot = tables[codePage];
  if (!slot) slot = BuildTable(codePage);
  return *slot;
}

// Guards the descriptors and their use: one lock for every conversion, whatever its direction.
std::mutex& ConversionLock() {
  static std::mutex lock;
  return lock;
}

// Open conversion descriptors, kept for the life of the process (a code page converts many
// short lines). One that cannot be opened (no descriptor or memory left, the system's module
// missing) is tried again at the next call; errno tells why.
iconv_t Descriptor(const std::string& to, const std::string& from) {
  static auto& descriptors = *new std::map<std::string, iconv_t>;  // never freed: still open at exit
  const std::string key = to + '<' + from;
  auto it = descriptors.find(key);
  if (it != descriptors.end()) return it->second;
  const iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd != reinterpret_cast<iconv_t>(-1)) descriptors.emplace(key, cd);
  return cd;
}

// Runs iconv over the whole input; on an unconvertible unit calls `skip`, which writes a
// replacement and tells how many input bytes to drop. Nothing when the system cannot open
// the converter; errno tells why.
template <class Skip>
std::optional<std::string> ConvertMultiByte(const std::string& to, const std::string& from, std::string_view in,
                                            Skip skip) {
  std::lock_guard<std::mutex> guard(ConversionLock());
  iconv_t cd = Descriptor(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  out.resize(in.size() * 2 + 16);
  char* ip = const_cast<char*>(in.data());
  size_t il = in.size();
  size_t used = 0;
  while (il > 0) {
    char* op = out.data() + used;
    size_t ol = out.size() - used;
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    used = out.size() - ol;
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    std::string replacement;
    size_t drop = skip(std::string_view(ip, il), replacement);
    if (drop > il) drop = il;
    ip += drop;
    il -= drop;
    if (out.size() - used < replacement.size()) out.resize(out.size() * 2 + replacement.size());
    out.replace(used, replacement.size(), replacement);
    used += replacement.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(used);
  return out;
}

}  // namespace

int AnsiCodePageForLocale(std::string_view locale) {
  std::string s = Lower(locale);
  std::string lang = s.substr(0, s.find_first_of("-_.@"));
  if (lang == "zh") return ChineseCodePage(s.substr(lang.size()));
  if (lang == "sr" && s.find("lat") != std::string::npos) return 1250;
  // "uz-Cyrl-UZ", or the system's "uz_UZ.UTF-8@cyrillic".
  if ((lang == "az" || lang == "uz") && s.find("cyr") != std::string::npos) return 1251;
  // Punjabi of Pakistan ("pa_PK", "pa-Arab-PK") and Sindhi ("sd_IN", "sd-Arab-PK") in the
  // Arabic script; their Gurmukhi and Devanagari forms have no ANSI code page of their own.
  const std::string region = s.substr(lang.size(), 3);
  if (lang == "pa" && (region == "_pk" || region == "-pk" || s.find("arab") != std::string::npos)) return 1256;
  if (lang == "sd" && s.find("deva") == std::string::npos) return 1256;
  for (const auto& entry : kLanguagePages)
    if (lang == entry.language) return entry.codePage;
  return 1252;
}

int AnsiCodePage() {
  if (g_override) return g_override;
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return AnsiCodePageForLocale(v);
  }
  return 1252;
}

void SetAnsiCodePage(int codePage) { g_override = codePage; }

namespace {

std::u16string DecodeSingleByte(const TSingleByteTable& t, std::string_view bytes) {
  std::u16string out(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = t.toUnicode[static_cast<unsigned char>(bytes[i])];
  return out;
}

std::optional<std::u16string> DecodeMultiByte(int codePage, std::string_view bytes) {
  const std::optional<std::string> wide = ConvertMultiByte("UTF-16LE", IconvName(codePage), bytes,
                                                           [](std::string_view, std::string& repl) {
                                                             repl = std::string("\xFD\xFF", 2);
                                                             return size_t{1};
                                                           });
  if (!wide) return std::nullopt;
  std::u16string out(wide->size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char16_t>(static_cast<unsigned char>((*wide)[2 * i]) |
                                   (static_cast<unsigned char>((*wide)[2 * i + 1]) << 8));
  return out;
}

}  // namespace

std::u16string DecodeCodePage(int codePage, std::string_view bytes) {
  if (IsSingleByte(codePage)) return DecodeSingleByte(Table(codePage), bytes);
  return DecodeMultiByte(codePage, bytes).value_or(std::u16string());
}

std::optional<std::u16string> TryDecodeCodePage(int codePage, std::string_view bytes) {
  if (!IsSingleByte(codePage)) return DecodeMultiByte(codePage, bytes);
  const TSingleByteTable& t = Table(codePage);
  if (t.openError != 0) {
    errno = t.openError;
    return std::nullopt;
  }
  return DecodeSingleByte(t, bytes);
}

std::string EncodeCodePage(int codePage, std::u16string_view text) {
  std::string out;
  AppendEncoded(codePage, text, out);
  return out;
}

namespace {

[[noreturn]] void ThrowCannotEncode(int codePage, int error) {
  throw std::runtime_error("Cannot convert text to code page " + std::to_string(codePage) + " (" +
                           std::strerror(error) + ")");
}

}  // namespace

bool TSingleByteEncoder::Handles(int codePage) { return IsSingleByte(codePage) && !SplitsLetters(codePage); }

// Without its converter the table would give "?" for every letter of the code page.
TSingleByteEncoder::TSingleByteEncoder(int codePage) {
  const TSingleByteTable& t = Table(codePage);
  if (t.openError != 0) ThrowCannotEncode(codePage, t.openError);
  FFromUnicode = &t.fromUnicode.pages;
}

namespace {

// The characters below `end` as the bytes of their values.
TReverseTable IdentityTable(int end) {
  TReverseTable table;
  for (int c = 1; c < end; ++c) table.Set(static_cast<char16_t>(c), static_cast<unsigned char>(c));
  return table;
}

}  // namespace

TSingleByteEncoder TSingleByteEncoder::Latin1() {
  static const TReverseTable fromUnicode = IdentityTable(0x100);
  return TSingleByteEncoder(&fromUnicode.pages);
}

TSingleByteEncoder TSingleByteEncoder::Ascii() {
  static const TReverseTable fromUnicode = IdentityTable(0x80);
  return TSingleByteEncoder(&fromUnicode.pages);
}

void AppendEncoded(int codePage, std::u16string_view text, std::string& out) {
  if (TSingleByteEncoder::Handles(codePage)) {
    const TSingleByteEncoder encoder(codePage);
    const size_t start = out.size();
    out.resize(start + text.size());
    char* const first = out.data() + start;
    char* dst = first;
    for (size_t i = 0; i < text.size();) {
      // Four ASCII characters at a time: every single-byte code page keeps them as they are.
      while (i + 4 <= text.size()) {
        uint64_t four;
        std::memcpy(&four, text.data() + i, sizeof four);
        if (four & 0xFF80FF80FF80FF80ull) break;
        for (int k = 0; k < 4; ++k) *dst++ = static_cast<char>(text[i + k]);
        i += 4;
      }
      if (i == text.size()) break;
      *dst++ = encoder.Next(text, i);
    }
    out.resize(start + static_cast<size_t>(dst - first));
    return;
  }
  std::string wide(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    wide[2 * i] = static_cast<char>(text[i] & 0xFF);
    wide[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  const std::optional<std::string> bytes =
      ConvertMultiByte(IconvName(codePage), "UTF-16LE", wide, [](std::string_view rest, std::string& repl) {
        repl = "?";
        if (rest.size() >= 4) {
          unsigned hi = static_cast<unsigned char>(rest[0]) | (static_cast<unsigned char>(rest[1]) << 8);
          unsigned lo = static_cast<unsigned char>(rest[2]) | (static_cast<unsigned char>(rest[3]) << 8);
          if (hi >= 0xD800 && hi <= 0xDBFF && lo >= 0xDC00 && lo <= 0xDFFF) return size_t{4};
        }
        return size_t{2};
      });
  // Without its converter the code page would give no bytes at all.
  if (!bytes) ThrowCannotEncode(codePage, errno);
  out += *bytes;
}

}  // namespace platform
