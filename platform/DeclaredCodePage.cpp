#include "platform/DeclaredCodePage.h"

#include <algorithm>
#include <optional>
#include <string>

namespace platform {
namespace {

// The header is a few short lines; a declaration further on is not one.
constexpr size_t kHeaderLimit = 4096;

std::string Upper(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  return out;
}

// A code page's name upper-cased, with "_" as "-": Python and Java write "euc_kr",
// "iso8859_2", "KOI8_R" for "EUC-KR", "ISO8859-2", "KOI8-R".
std::string NameKey(std::string_view s) {
  std::string out = Upper(s);
  std::replace(out.begin(), out.end(), '_', '-');
  return out;
}

// 0xA0 is the no-break space of the single-byte code pages: a header pasted from a web page
// has it around its lines and values.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\xA0'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The ANSI code pages Windows gives a language, which are the ones banks write in.
int KnownCodePage(int codePage) {
  const bool known = codePage == 874 || codePage == 932 || codePage == 936 || codePage == 949 ||
                     codePage == 950 || (codePage >= 1250 && codePage <= 1258);
  return known ? codePage : 0;
}

// Registered names of the code pages above, as XML prologs and OFX headers write them.
struct TNamedCodePage {
  const char* name;
  int codePage;
};
constexpr TNamedCodePage kNamedCodePages[] = {
    {"ISO-8859-1", 1252},  {"8859-1", 1252},         {"ISO8859-1", 1252},      {"LATIN1", 1252},
    {"LATIN-1", 1252},     {"SHIFT_JIS", 932},       {"SHIFT-JIS", 932},       {"SJIS", 932},
    {"MS_KANJI", 932},     {"WINDOWS-31J", 932},     {"X-SJIS", 932},          {"CSSHIFTJIS", 932},
    {"CSWINDOWS31J", 932},
    {"GB2312", 936},       {"GBK", 936},             {"X-GBK", 936},           {"CSGB2312", 936},
    {"EUC-CN", 936},       {"EUC-KR", 949},          {"KS_C_5601-1987", 949},  {"KS_C_5601", 949},
    {"KSC5601", 949},      {"CSEUCKR", 949},         {"UHC", 949},             {"BIG5", 950},
    {"BIG-5", 950},        {"CN-BIG5", 950},         {"CSBIG5", 950},          {"X-X-BIG5", 950},
    {"TIS-620", 874},      {"TIS620", 874},          {"ISO-8859-11", 874},
    // Not Windows code pages, but single-byte ones that XML prologs name, by their Windows numbers.
    {"ISO-8859-2", 28592}, {"ISO8859-2", 28592},     {"8859-2", 28592},        {"LATIN2", 28592},
    {"LATIN-2", 28592},    {"ISO-8859-15", 28605},   {"ISO8859-15", 28605},    {"8859-15", 28605},
    {"LATIN9", 28605},     {"LATIN-9", 28605},       {"KOI8-R", 20866},        {"MACINTOSH", 10000},
    {"X-MAC-ROMAN", 10000}, {"MACROMAN", 10000},     {"MAC-ROMAN", 10000},
    {"ISO-8859-5", 28595}, {"ISO8859-5", 28595},     {"8859-5", 28595},        {"CYRILLIC", 28595},
    {"ISO-8859-7", 28597}, {"ISO8859-7", 28597},     {"8859-7", 28597},        {"GREEK", 28597},
    {"ISO-8859-9", 28599}, {"ISO8859-9", 28599},     {"8859-9", 28599},        {"LATIN5", 28599},
    {"LATIN-5", 28599},    {"ISO-8859-13", 28603},   {"ISO8859-13", 28603},    {"8859-13", 28603},
    {"LATIN7", 28603},     {"LATIN-7", 28603},       {"KOI8-U", 21866},
    {"ISO-8859-4", 28594}, {"ISO8859-4", 28594},     {"8859-4", 28594},        {"LATIN4", 28594},
    {"LATIN-4", 28594},    {"ISO-8859-6", 28596},    {"ISO8859-6", 28596},     {"8859-6", 28596},
    {"ARABIC", 28596},     {"ISO-8859-8", 28598},    {"ISO8859-8", 28598},     {"8859-8", 28598},
    {"ISO-8859-8-I", 28598}, {"HEBREW", 28598},
};

// "1252", "WINDOWS-1252", "CP1252", "ISO-8859-1", "Shift_JIS" and the like; 0 for any other name.
// Java and Python also name the East Asian and Thai ones "MS932", "MS936" and so on, and Java's
// own names for them are "x-windows-949", "x-windows-950", "x-windows-874" and "x-mswin-936".
int CodePageOfName(std::string_view name) {
  name = Trim(name);
  // The separators a spreadsheet adds after a line it saves as CSV ("CHARSET:1251,,,").
  while (!name.empty() && (name.back() == ',' || name.back() == ';')) name.remove_suffix(1);
  const std::string n = NameKey(Trim(name));
  for (const auto& named : kNamedCodePages)
    if (n == NameKey(named.name)) return named.codePage;
  std::string_view digits = n;
  for (std::string_view prefix : {"X-", "WINDOWS-", "WINDOWS", "MSWIN-", "CP", "MS-", "MS"})
    if (digits.starts_with(prefix)) digits.remove_prefix(prefix.size());
  if (digits.empty() || digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return KnownCodePage(std::stoi(std::string(digits)));
}

// The line of `text` whose key, before a ":", is `key` (upper case, with the ":"), without
// the key; nothing when there is none. A line may start with a byte-order mark: the one of
// a statement behind the response headers of its download.
std::optional<std::string_view> HeaderValue(std::string_view text, std::string_view key) {
  while (!text.empty()) {
    const size_t end = text.find_first_of("\r\n");
    std::string_view line = Trim(text.substr(0, end));
    if (line.starts_with("\xEF\xBB\xBF")) line = Trim(line.substr(3));
    if (Upper(line.substr(0, key.size())) == key) return line.substr(key.size());
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return std::nullopt;
}

// The keys of an OFX 1 header.
constexpr std::string_view kHeaderKeys[] = {"OFXHEADER:", "DATA:",       "VERSION:",
                                            "SECURITY:",  "ENCODING:",   "CHARSET:",
                                            "COMPRESSION:", "OLDFILEUID:", "NEWFILEUID:"};

// The value of `key` in a header whose line breaks were lost, so that its elements follow
// one another, apart by blanks or run together ("100 DATA:OFXSGML ... CHARSET:1251
// COMPRESSION:NONE"): up to the next blank or key.
std::optional<std::string_view> RunOnHeaderValue(std::string_view line, std::string_view key) {
  const std::string upper = Upper(line);
  const size_t at = upper.find(key);
  if (at == std::string::npos) return std::nullopt;
  size_t from = at + key.size();
  while (from < line.size() && IsBlank(line[from])) ++from;
  size_t end = from;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  for (std::string_view next : kHeaderKeys) end = std::min(end, upper.find(next, from));
  return line.substr(from, end - from);
}

// An OFX 1 header line "CHARSET:name" in the text before the first tag, which holds an
// OFXHEADER line. Other lines may stand before the header's own: the response headers an
// HTTP download kept, or those of a mail's part.
int SgmlHeaderCodePage(std::string_view header) {
  const auto ofxHeader = HeaderValue(header, "OFXHEADER:");
  if (!ofxHeader) return 0;
  if (const auto charset = HeaderValue(header, "CHARSET:"))
    if (const int codePage = CodePageOfName(*charset)) return codePage;
  // Line breaks lost in part, as a header wrapped again at a width leaves them: CHARSET after
  // other elements on its line, or others after it.
  const auto charset = RunOnHeaderValue(header.substr(ofxHeader->data() - header.data()), "CHARSET:");
  return charset ? CodePageOfName(*charset) : 0;
}

// The length of the quotation mark `s` starts with; 0 when it starts with none. Besides
// XML's own, the curly marks that an editor's smart quotes put in a prolog typed by hand:
// in UTF-8, or as the single bytes of the Windows code pages.
size_t QuoteLength(std::string_view s) {
  if (s.empty()) return 0;
  const unsigned char c = static_cast<unsigned char>(s[0]);
  if (c == '"' || c == '\'' || (c >= 0x91 && c <= 0x94)) return 1;
  const bool curly = s.size() >= 3 && s.substr(0, 2) == "\xE2\x80" &&
                     (s[2] == '\x98' || s[2] == '\x99' || s[2] == '\x9C' || s[2] == '\x9D');
  return curly ? 3 : 0;
}

// The text with each doubled quote made single.
std::string WithSingleQuotes(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') ++i;
  }
  return out;
}

// encoding="name" in an XML prolog "<?xml ...?>".
int XmlPrologCodePage(std::string_view text) {
  if (!text.starts_with("<?xml")) return 0;
  std::string_view prolog = text.substr(0, text.find("?>"));
  // A spreadsheet that saved the statement as CSV put the prolog in quotes and doubled its
  // own: "<?xml version=""1.0"" encoding=""windows-1251""?>".
  if (prolog.find("\"\"") != std::string_view::npos) {
    const std::string single = WithSingleQuotes(prolog);
    if (single.find("\"\"") == std::string::npos) return XmlPrologCodePage(single);
  }
  const size_t key = prolog.find("encoding");
  if (key == std::string_view::npos) return 0;
  // encoding = "name": blanks may stand on either side of the "=".
  prolog.remove_prefix(key + 8);
  prolog = Trim(prolog);
  if (!prolog.starts_with('=')) return 0;
  prolog = Trim(prolog.substr(1));
  const size_t open = QuoteLength(prolog);
  if (open == 0) return 0;
  prolog.remove_prefix(open);
  size_t close = 0;
  while (close < prolog.size() && QuoteLength(prolog.substr(close)) == 0) ++close;
  if (close == prolog.size()) return 0;
  return CodePageOfName(prolog.substr(0, close));
}

// An OFC file's code page, in its first tags: "<OFC><DTD>2<CPAGE>1252".
int OfcCodePage(std::string_view text) {
  const std::string upper = Upper(text);
  if (!upper.starts_with("<OFC>")) return 0;
  const size_t key = upper.find("<CPAGE>");
  if (key == std::string::npos) return 0;
  const size_t from = key + 7;
  const size_t end = text.find_first_of("<\r\n", from);
  return CodePageOfName(text.substr(from, end - from));  // to the end when there is no end
}

// Where the first line that starts with a tag has its "<" (after blanks, a byte-order mark
// or a spreadsheet's quote): lines kept in front of the statement may hold a "<" of their
// own ("Link: <https://...>", "Content-ID: <part1@bank>"). Without such a line, the first "<"
// after an OFX header whose line breaks were lost, or else the first "<".
size_t FirstTagLine(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    size_t p = at;
    if (text.substr(p).starts_with("\xEF\xBB\xBF")) p += 3;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    if (p < text.size() && text[p] == '"') ++p;  // a line a spreadsheet quoted
    if (p < text.size() && text[p] == '<') return p;
    const size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  const size_t header = Upper(text).find("OFXHEADER:");
  return std::min(text.find('<', header == std::string::npos ? 0 : header), text.size());
}

}  // namespace

int DeclaredCodePage(std::string_view bytes) {
  const std::string_view head = Trim(bytes.substr(0, kHeaderLimit));
  // Text before the first tag is an OFX 1 header, or lines a download or mail program kept in
  // front of the statement, which the prolog or OFC start then follows.
  const size_t firstTag = FirstTagLine(head);
  if (const int sgml = SgmlHeaderCodePage(head.substr(0, firstTag))) return sgml;
  const std::string_view markup = head.substr(firstTag);
  if (const int xml = XmlPrologCodePage(markup)) return xml;
  return OfcCodePage(markup);
}

}  // namespace platform
