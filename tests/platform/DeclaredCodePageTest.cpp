#include "platform/DeclaredCodePage.h"

#include <gtest/gtest.h>

#include <string>

using platform::DeclaredCodePage;

TEST(DeclaredCodePage, ReadsTheOfxHeaderTheXmlPrologAndTheOfcCodePage) {
  const struct {
    const char* text;
    int codePage;
  } cases[] = {
      {"OFXHEADER:100\r\nDATA:OFXSGML\r\nCHARSET:1252\r\n\r\n<OFX>", 1252},
      {"OFXHEADER:100\nENCODING:USASCII\ncharset: 1255 \n<OFX>", 1255},
      {"OFXHEADER:100\nCHARSET:ISO-8859-1\n<OFX>", 1252},
      {"OFXHEADER:100\nCHARSET:latin1\n<OFX>", 1252},
      {"OFXHEADER:100\nCHARSET:1258\n<OFX>", 1258},
      {"OFXHEADER:100\nCHARSET:1259\n<OFX>", 0},
      {"OFXHEADER:100\nCHARSET:CSUNICODE\n<OFX>", 0},
      {"OFXHEADER:100\nCHARSET:NONE\n<OFX>", 0},
      {"OFXHEADER:100\nCHARSET:437\n<OFX>", 0},  // not a code page banks write in
      {"OFXHEADER:100\n<OFX>\nCHARSET:1251\n", 0},  // after the first tag: text, not header
      {"!Type:Bank\nCHARSET:1251\n", 0},            // not an OFX header
      {"ofxheader:100\ndata:ofxsgml\ncharset:1251\n<OFX>", 1251},
      {"CHARSET:1251\nOFXHEADER:100\n<OFX>", 1251},
      // A header whose line breaks were lost: its elements apart by blanks, or run together.
      {"OFXHEADER:100 DATA:OFXSGML VERSION:102 ENCODING:USASCII CHARSET:1251 COMPRESSION:NONE\r\n<OFX>", 1251},
      {"OFXHEADER:100DATA:OFXSGMLVERSION:102ENCODING:USASCIICHARSET:1253COMPRESSION:NONE<OFX>", 1253},
      {"OFXHEADER:100 CHARSET: windows-1250 <OFX>", 1250},
      {"OFXHEADER:100 CHARSET:NONE <OFX>", 0},
      {"OFXHEADER:100 CHARSET:<OFX>", 0},
      // ... or lost in part: the header wrapped again at a width, or some lines joined.
      {"OFXHEADER:100 DATA:OFXSGML VERSION:102 SECURITY:NONE ENCODING:USASCII\nCHARSET:1251 COMPRESSION:NONE "
       "OLDFILEUID:NONE NEWFILEUID:NONE\n\n<OFX>",
       1251},
      {"OFXHEADER:100\r\nDATA:OFXSGML VERSION:102 ENCODING:USASCII CHARSET:1253 COMPRESSION:NONE\r\n\r\n<OFX>", 1253},
      {"OFXHEADER:100\nCHARSET:NONE COMPRESSION:NONE\n<OFX>", 0},
      {"X-Charset: 1251\nOFXHEADER:100\nCHARSET:NONE COMPRESSION:NONE\n<OFX>", 0},
      // Response headers kept by the download (curl -i), or a mail part's headers, in front.
      {"HTTP/1.1 200 OK\r\nContent-Type: application/x-ofx\r\n\r\nOFXHEADER:100\r\nCHARSET:1251\r\n\r\n<OFX>", 1251},
      {"HTTP/1.1 200 OK\r\nContent-Type: application/x-ofx\r\n\r\n<?xml version=\"1.0\" encoding=\"windows-1251\"?><OFX>",
       1251},
      {"HTTP/1.1 200 OK\r\nLink: <https://bank.example/help>; rel=\"help\"\r\n\r\nOFXHEADER:100\r\nCHARSET:1251\r\n<OFX>",
       1251},
      {"HTTP/1.1 200 OK\r\nLink: </help>; rel=\"help\"\r\n\r\nOFXHEADER:100 DATA:OFXSGML CHARSET:1251 <OFX><SIGNONMSGSRSV1>",
       1251},
      {"Content-ID: <part1@bank.example>\r\n\r\n<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<OFX>", 1250},
      {"Content-ID: <part1@bank.example>\r\n\r\n<OFC><CPAGE>1251\r\n", 1251},
      {"Content-Type: application/x-ofx; charset=windows-1251\n\n<OFX>", 0},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1250\"?><OFX>", 1250},  // a second mark
      {"HTTP/1.1 200 OK\r\n\r\n\xEF\xBB\xBFOFXHEADER:100\r\nCHARSET:1251\r\n\r\n<OFX>", 1251},
      {"HTTP/1.1 200 OK\r\n\r\n\xEF\xBB\xBFOFXHEADER:100 DATA:OFXSGML CHARSET:1253 <OFX>", 1253},
      {"OFXHEADER:100\nCHARSET:NONE\n<?xml version=\"1.0\" encoding=\"windows-1250\"?><OFX>", 1250},
      {"<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<OFX>", 1250},
      {"\r\n<?xml version='1.0' encoding='cp1251'?><?OFX OFXHEADER=\"200\"?><OFX>", 1251},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><OFX>", 0},
      {"<?xml version=\"1.0\" encoding=\"windows-\"?><OFX>", 0},
      {"<?xml version=\"1.0\" encoding=", 0},
      {"<?xml version=\"1.0\" encoding = \"windows-1251\"?><OFX>", 1251},  // XML allows blanks round "="
      {"<?xml version=\"1.0\"\r\n  encoding\t=\r\n'1250' ?><OFX>", 1250},
      {"<?xml version=\"1.0\" encoding = ", 0},
      {"<?xml version=\"1.0\" encoding \"1251\"?><OFX>", 0},
      // A prolog typed in an editor that puts in smart quotes: curly in UTF-8, or as the
      // Windows code pages' bytes.
      {"<?xml version=\xE2\x80\x9C" "1.0\xE2\x80\x9D encoding=\xE2\x80\x9Cwindows-1251\xE2\x80\x9D?><OFX>", 1251},
      {"<?xml version=\x93" "1.0\x94 encoding=\x93windows-1251\x94?><OFX>", 1251},
      {"<?xml version='1.0' encoding=\x91" "cp1250\x92?><OFX>", 1250},
      {"<?xml version=\"1.0\" encoding=\xE2\x80\x98" "1253\xE2\x80\x99 ?><OFX>", 1253},
      {"<?xml version=\"1.0\" encoding=\x93windows-1251?><OFX>", 0},  // never closed
      {"<?xml version=\"1.0\" encoding=\xC2\xABwindows-1251\xC2\xBB?><OFX>", 0},
      // Saved again as CSV by a spreadsheet: separators after each line, quoted prologs.
      {"OFXHEADER:100,,,\r\nDATA:OFXSGML,,,\r\nCHARSET:1251,,,\r\n,,,\r\n<OFX>,,,", 1251},
      {"OFXHEADER:100;;\nCHARSET:windows-1250 ;;\n<OFX>;;", 1250},
      {"\"<?xml version=\"\"1.0\"\" encoding=\"\"windows-1251\"\"?>\",,\r\n<OFX>,,", 1251},
      {"\"<?xml version=\"\"1.0\"\" encoding=\"\"\"\"?>\"\n<OFX>", 0},
      {"<OFC>,,\r\n<DTD>2,,\r\n<CPAGE>1252,,\r\n<ACCTSTMT>,,", 1252},
      {"<OFC>\r\n<DTD>2\r\n<CPAGE>1252\r\n<ACCTSTMT>", 1252},
      {"\r\n<OFC><DTD>2<CPAGE> cp1250</CPAGE>", 1250},
      {"<OFC><CPAGE>1251", 1251},
      {"<OFC><CPAGE>850\n", 0},
      // No-break spaces (0xA0 in the code pages) around lines and values pasted from a web page.
      {"\xA0OFXHEADER:100\r\n\xA0" "CHARSET:1251\xA0\r\n\r\n<OFX>", 1251},
      {"OFXHEADER:100\nCHARSET:\xA0" "1250\n<OFX>", 1250},
      {"<?xml version=\"1.0\" encoding\xA0=\xA0\"windows-1251\"?><OFX>", 1251},
      {"<OFC><CPAGE>1253\xA0\r\n<ACCTSTMT>", 1253},
      {"<OFX><CPAGE>1251\n", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DeclaredCodePage(c.text), c.codePage) << c.text;
}

// An XML prolog may only name a code page by its registered name, so an OFX 2 file in a
// Japanese, Chinese, Korean or Thai code page says "Shift_JIS", never "932".
TEST(DeclaredCodePage, KnowsTheRegisteredNamesOfTheCodePages) {
  const struct {
    const char* name;
    int codePage;
  } cases[] = {
      {"Shift_JIS", 932}, {"shift-jis", 932},     {"SJIS", 932},    {"Windows-31J", 932},
      {"GB2312", 936},    {"gbk", 936},           {"EUC-KR", 949},  {"ks_c_5601-1987", 949},
      {"Big5", 950},      {"TIS-620", 874},       {"ISO-8859-11", 874},
      // Java's and Python's names, as Java programs write them into the XML prolog
      {"MS932", 932},     {"ms936", 936},         {"MS949", 949},   {"MS950", 950},
      {"MS874", 874},     {"csWindows31J", 932},  {"MS", 0},        {"MS437", 0},
      {"GB18030", 0},     {"EUC-JP", 0},          {"ISO-2022-JP", 0}, {"Big5-HKSCS", 0},
      // single-byte pages other than Windows' own
      {"ISO-8859-2", 28592}, {"latin2", 28592},   {"ISO-8859-15", 28605}, {"8859-15", 28605},
      {"KOI8-R", 20866},  {"x-mac-roman", 10000}, {"macintosh", 10000}, {"ISO-8859-3", 0},
      {"ISO-8859-5", 28595}, {"ISO_8859-7", 28597}, {"greek", 28597}, {"latin5", 28599},
      {"ISO8859-9", 28599}, {"ISO-8859-13", 28603}, {"KOI8-U", 21866},  {"koi8_u", 21866},
      {"ISO-8859-4", 28594}, {"latin4", 28594},   {"ISO-8859-6", 28596}, {"arabic", 28596},
      {"ISO-8859-8", 28598}, {"ISO-8859-8-I", 28598}, {"iso8859_8", 28598}, {"hebrew", 28598},
      // Python's codec names and Java's historical ones write "_" for "-"
      {"euc_kr", 949},    {"iso8859_2", 28592},   {"ISO8859_15", 28605}, {"koi8_r", 20866},
      {"mac_roman", 10000}, {"latin_1", 1252},    {"tis_620", 874},   {"ks_c_5601_1987", 949},
      {"windows_1251", 1251}, {"EUC_JP", 0},
      // Java's canonical names and aliases of Windows' own East Asian and Thai pages
      {"x-windows-949", 949}, {"x-windows-950", 950}, {"x-windows-874", 874}, {"x-mswin-936", 936},
      {"ms_949", 949},    {"windows949", 949},    {"x-IBM437", 0},  {"x-windows-437", 0},
  };
  for (const auto& c : cases) {
    const std::string xml = std::string("<?xml version=\"1.0\" encoding=\"") + c.name + "\"?><OFX>";
    EXPECT_EQ(DeclaredCodePage(xml), c.codePage) << xml;
    const std::string sgml = std::string("OFXHEADER:100\nCHARSET:") + c.name + "\n<OFX>";
    EXPECT_EQ(DeclaredCodePage(sgml), c.codePage) << sgml;
  }
}
