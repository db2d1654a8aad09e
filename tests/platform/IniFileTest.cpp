#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "platform/CodePage.h"
#include "platform/Text.h"

using namespace platform;

TEST(IniFile, TextFormatRoundTrips) {
  TIniFile ini;
  ini.WriteString(u"main", u"csvtarget", u"CSV Xero");
  ini.WriteBool(u"main", u"OpenAfterSave", true);
  ini.WriteInteger(u"main", u"formwidth", -12);
  ini.WriteString(u"main_list", u"0", u"a=b");
  const std::u16string text = u"[main]\ncsvtarget=CSV Xero\nOpenAfterSave=1\nformwidth=-12\n\n[main_list]\n0=a=b\n";
  EXPECT_EQ(ini.SaveToText(), text);

  TIniFile back;
  back.LoadFromText(u"; comment\r\n[MAIN]\r\n CsvTarget = CSV Xero\r\nformwidth=-12\r\n[main_list]\r\n0=a=b\r\n");
  EXPECT_EQ(back.ReadString(u"main", u"csvtarget", u""), u"CSV Xero");
  EXPECT_EQ(back.ReadInteger(u"Main", u"FORMWIDTH", 0), -12);
  EXPECT_EQ(back.ReadString(u"main_list", u"0", u""), u"a=b");
}

// A section named again goes on where it was, whatever the case; of keys named twice in a
// section, the first counts.
TEST(IniFile, RepeatedSectionsMergeAndTheFirstKeyWins) {
  TIniFile ini;
  ini.LoadFromText(u"[main]\na=1\n[Other]\nA=x\n[MAIN]\nA=2\nb=3\n[other]\na=y\nb=z\n");
  EXPECT_EQ(ini.ReadString(u"main", u"a", u""), u"1");
  EXPECT_EQ(ini.ReadString(u"Main", u"B", u""), u"3");
  EXPECT_EQ(ini.ReadString(u"other", u"a", u""), u"x");
  EXPECT_EQ(ini.SaveToText(), u"[main]\na=1\nb=3\n\n[Other]\nA=x\nb=z\n");
}

TEST(IniFile, TypedReadsFallBackToTheDefault) {
  TIniFile ini;
  ini.LoadFromText(u"[main]\nt=1\nf=0\nbad=yes\nhex=$1F\nnum=2.5\n");
  EXPECT_TRUE(ini.ReadBool(u"main", u"t", false));
  EXPECT_FALSE(ini.ReadBool(u"main", u"f", true));
  EXPECT_TRUE(ini.ReadBool(u"main", u"bad", true));
  EXPECT_TRUE(ini.ReadBool(u"main", u"missing", true));
  EXPECT_EQ(ini.ReadInteger(u"main", u"bad", 7), 7);
  EXPECT_EQ(ini.ReadInteger(u"main", u"hex", 0), 31);
  EXPECT_EQ(ini.ReadFloat(u"main", u"num", 0), 2.5);
  EXPECT_EQ(ini.ReadFloat(u"main", u"bad", 1.5), 1.5);
  // A second sign, also after the "$" or "0x" of a hexadecimal number, is not a number.
  ini.LoadFromText(u"[main]\na=--5\nb=+-5\nc=$-5\nd=0x+1\n");
  for (const char16_t* key : {u"a", u"b", u"c", u"d"}) EXPECT_EQ(ini.ReadInteger(u"main", key, 7), 7) << N(key);
  // The range of a 32-bit integer; hexadecimal takes its 32 bits as they are.
  ini.LoadFromText(u"[main]\nmin=-2147483648\nlow=-2147483649\nhex=$FFFFFFFF\nbig=$100000000\ninf=inf\nnan=nan\n");
  EXPECT_EQ(ini.ReadInteger(u"main", u"min", 7), -2147483647 - 1);
  EXPECT_EQ(ini.ReadInteger(u"main", u"low", 7), 7);
  EXPECT_EQ(ini.ReadInteger(u"main", u"hex", 7), -1);
  EXPECT_EQ(ini.ReadInteger(u"main", u"big", 7), 7);
  EXPECT_EQ(ini.ReadFloat(u"main", u"inf", 1.5), 1.5);
  EXPECT_EQ(ini.ReadFloat(u"main", u"nan", 1.5), 1.5);
}

TEST(IniFile, CommentsAreSkippedAndSectionsErased) {
  TIniFile ini;
  ini.LoadFromText(u"[main]\n;a=1\n  ; b=2\nc=3\n[other]\nd=4\n");
  EXPECT_EQ(ini.ReadSection(u"main"), std::vector<std::u16string>{u"c"});
  ini.EraseSection(u"MAIN");
  EXPECT_FALSE(ini.SectionExists(u"main"));
  EXPECT_EQ(ini.SaveToText(), u"[other]\nd=4\n");
}

// A UTF-8 file edited in a code page: its lines in UTF-8 keep their text, the others are
// read in the code page.
TEST(IniFile, UTF8LinesOfAFileInACodePageKeepTheirText) {
  TIniFile ini;
  SetAnsiCodePage(1252);
  ini.LoadFromBytes("\xEF\xBB\xBF[main]\r\nloadpath=/home/u/\xC5\x81\xC3\xB3" "d\xC5\xBA/a.ofx\r\nnote=caf\xE9\r\n"
                    "[\xC3\xA9t\xC3\xA9]\rk=\xE9t\xE9\nl=\xC3\xA9");
  EXPECT_EQ(ini.ReadString(u"main", u"loadpath", u""), u"/home/u/\u0141\u00F3d\u017A/a.ofx");
  EXPECT_EQ(ini.ReadString(u"main", u"note", u""), u"caf\u00E9");
  EXPECT_EQ(ini.ReadString(u"\u00E9t\u00E9", u"k", u""), u"\u00E9t\u00E9");
  EXPECT_EQ(ini.ReadString(u"\u00E9t\u00E9", u"l", u""), u"\u00E9");
  // Blank lines, LF CR (two line ends) and CR CR LF (two) count as the reading counts them:
  // a UTF-8 line taken for another would hide that one.
  ini.LoadFromBytes("[m]\n\rv=\xE9\n\nw=\xE9\r\r\nx=\xE9\ny=\xC3\xA9\n\nz=\xE9\n");
  for (const char16_t* key : {u"v", u"w", u"x", u"y", u"z"})
    EXPECT_EQ(ini.ReadString(u"m", key, u""), u"\u00E9") << N(key);
  SetAnsiCodePage(0);
}

// Without the system's converter of the ANSI code page, a file edited in it keeps its
// lines; its letters read as Latin-1, as DecodeCodePage reads them.
TEST(IniFile, AFileInACodePageWithoutItsConverterKeepsItsLines) {
  TIniFile ini;
  SetAnsiCodePage(1);  // the system has no converter named "CP1"
  ini.LoadFromBytes("[main]\ncsvtarget=POSH\nloadpath=/tmp/Donn\xE9" "es/a.qif\n");
  EXPECT_EQ(ini.ReadString(u"main", u"csvtarget", u""), u"POSH");
  EXPECT_EQ(ini.ReadString(u"main", u"loadpath", u""), u"/tmp/Donn\u00E9es/a.qif");
  SetAnsiCodePage(0);
}

TEST(IniFile, MissingFileIsEmptyAndSavingCreatesIt) {
  ScratchFolder dir;
  const std::string file = dir / "x.ini";
  TIniFile ini;
  EXPECT_TRUE(ini.LoadFromFile(Utf8ToUtf16(file)));
  EXPECT_FALSE(ini.SectionExists(u"main"));
  ini.WriteString(u"main", u"k", u"v\u00E9");
  ASSERT_TRUE(ini.SaveToFile(Utf8ToUtf16(file)));
  EXPECT_EQ(ScratchFolder::Read(file), "[main]\nk=v\xC3\xA9\n");
  std::string error;
  EXPECT_FALSE(ini.LoadFromFile(Utf8ToUtf16(dir.Path().string()), &error));
}

// A value is stored only when the file gives it back exactly; otherwise the key keeps what
// it held, and no raw line reaches the file.
TEST(IniFile, ValuesThatWouldNotReadBackAreNotStored) {
  const struct {
    std::u16string value;
    bool stored;
  } cases[] = {
      {u"/home/me/stmt.ofx", true},
      {u"a = b ; [c]", true},
      {u"tab\tinside", true},
      {u"", true},
      {u"\U0001F600", true},
      {u"a\ncsvtarget=XLS Excel\nz.ofx", false},
      {u"a\rb", false},
      {u" leading", false},
      {u"trailing ", false},
      {std::u16string(u"nul\0inside", 10), false},
      {u"lone \xD800 high", false},
      {u"lone \xDC00 low", false},
      {u"high \xD800\xE000 then no low", false},
  };
  for (const auto& c : cases) {
    TIniFile ini;
    ini.WriteString(u"main", u"loadpath", u"old");
    EXPECT_EQ(ini.WriteString(u"main", u"loadpath", c.value), c.stored) << N(c.value);
    TIniFile back;
    back.LoadFromText(ini.SaveToText());
    EXPECT_EQ(back.ReadString(u"main", u"loadpath", u"?"), c.stored ? c.value : u"old") << N(c.value);
    EXPECT_EQ(back.ReadSection(u"main").size(), 1u) << N(c.value);
  }
}
