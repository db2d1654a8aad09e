#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

using namespace platform;

TEST(CodePage, LanguageChoosesTheAnsiCodePage) {
  const struct {
    const char* locale;
    int codePage;
  } cases[] = {
      {"en_US.UTF-8", 1252}, {"de-DE", 1252},     {"C", 1252},        {"", 1252},
      {"pl_PL.UTF-8", 1250}, {"cs-CZ", 1250},     {"hu_HU", 1250},    {"ru_RU.UTF-8", 1251},
      {"uk-UA", 1251},       {"el_GR", 1253},     {"tr_TR", 1254},    {"he_IL", 1255},
      {"ar_EG", 1256},       {"ja_JP.UTF-8", 932}, {"zh_CN.UTF-8", 936}, {"zh_TW.UTF-8", 950},
      {"zh-Hant-HK", 950},   {"ko_KR.EUC-KR", 949}, {"sr_RS@latin", 1250}, {"uz_UZ", 1254},
      {"uz-Cyrl-UZ", 1251},  {"uz_UZ.UTF-8@cyrillic", 1251}, {"zh_HK.UTF-8", 950},
      {"zh-Hant", 950},      {"az-Cyrl-AZ", 1251}, {"az_AZ", 1254},
      {"ps_AF.UTF-8", 1256}, {"prs-AF", 1256},    {"ug_CN", 1256},    {"ckb_IQ.UTF-8", 1256},
      {"tk_TM", 1250},       {"sah_RU", 1251},
      {"pa_PK.UTF-8", 1256}, {"pa-Arab-PK", 1256}, {"pa_IN", 1252},    {"sd_IN.UTF-8", 1256},
      {"sd-Arab-PK", 1256},  {"sd_IN@devanagari", 1252}, {"sd-Deva-IN", 1252},
  };
  for (const auto& c : cases) EXPECT_EQ(AnsiCodePageForLocale(c.locale), c.codePage) << c.locale;
}

TEST(CodePage, ExplicitCodePageOverridesTheEnvironment) {
  SetAnsiCodePage(1251);
  EXPECT_EQ(AnsiCodePage(), 1251);
  SetAnsiCodePage(0);
}

// The first of LC_ALL, LC_CTYPE and LANG that is set and not empty names the locale.
TEST(CodePage, TheFirstLocaleVariableThatIsNotEmptyDecides) {
  const char* const names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i)
    if (const char* v = std::getenv(names[i])) saved[i] = v;
  const struct {
    const char *all, *ctype, *lang;
    int codePage;
  } cases[] = {{"", "ru_RU.UTF-8", "pl_PL", 1251}, {nullptr, "", "pl_PL", 1250}, {"el_GR", "ru_RU", "pl_PL", 1253},
               {nullptr, nullptr, nullptr, 1252}};
  for (const auto& c : cases) {
    const char* values[] = {c.all, c.ctype, c.lang};
    for (int i = 0; i < 3; ++i) values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
    EXPECT_EQ(AnsiCodePage(), c.codePage) << c.codePage;
  }
  for (int i = 0; i < 3; ++i) saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}

TEST(CodePage, Windows1252RoundTripsEveryByte) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::u16string text = DecodeCodePage(1252, all);
  ASSERT_EQ(text.size(), all.size());
  EXPECT_EQ(text[0x80 - 1], u'\u20AC');
  // The five bytes 1252 leaves undefined read as the C1 character of the same value.
  for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(text[b - 1], static_cast<char16_t>(b)) << b;
  EXPECT_EQ(EncodeCodePage(1252, text), all);
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(EncodeCodePage(1252, u"caf\u00E9 \u20AC \u0141\U0001F600"), "caf\xE9 \x80 ??");
  EXPECT_EQ(EncodeCodePage(1250, u"\u0141\u00F3d\u017A"), "\xA3\xF3" "d\x9F");
  EXPECT_EQ(EncodeCodePage(1251, u"\u041F\u0440\u0438"), "\xCF\xF0\xE8");
  EXPECT_EQ(EncodeCodePage(932, u"\u65E5\u672C x\U0001F600\u0141"), "\x93\xFA\x96\x7B x??");
  EXPECT_EQ(EncodeCodePage(936, u"\u4E2D x\U0001F600"), "\xD6\xD0 x?");
  EXPECT_EQ(EncodeCodePage(949, u"\uAC00\u4E2D x\U0001F600"), "\xB0\xA1\xF1\xE9 x?");
  EXPECT_EQ(EncodeCodePage(950, u"\u4E2D x\U0001F600"), "\xA4\xA4 x?");
}

// Long texts take a faster way through ASCII runs; each character alone takes the slow one.
TEST(CodePage, AsciiRunsOfAnyLengthAroundOtherCharacters) {
  const std::u16string others[] = {u"\u00E9", u"\u20AC", u"\u0141", u"\U0001F600", std::u16string(1, u'\0')};
  for (int cp : {1252, 1250}) {
    std::u16string text;
    std::string expected;
    for (int run = 0; run < 10; ++run)
      for (const std::u16string& other : others) {
        for (int k = 0; k < run; ++k) {
          const std::u16string c(1, static_cast<char16_t>(u'a' + (run + k) % 26));
          text += c;
          expected += EncodeCodePage(cp, c);
        }
        text += other;
        expected += EncodeCodePage(cp, other);
      }
    EXPECT_EQ(EncodeCodePage(cp, text), expected) << cp;
  }
}

// Hebrew and Vietnamese letters that a combining mark may follow are theirs, not Latin-1's; the
// Mac code pages (document properties of Mac Office) are known by number.
TEST(CodePage, LettersOfCombiningAndMacCodePages) {
  const struct {
    int codePage;
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {1255, u"\u05E9\u05DC\u05D5\u05DD \u05D0\u20AA", "\xF9\xEC\xE5\xED \xE0\xA4"},
      {1258, u"\u0103\u0111\u01A1\u01B0 \u00C2\u20AB", "\xE3\xF0\xF5\xFD \xC2\xFE"},
      {10000, u"Caf\u00E9 \u00FC\u2022", "Caf\x8E \x9F\xA5"},
      {10007, u"\u0410\u0430", "\x80\xE0"},
      {10017, u"\u0490\u0491", "\xA2\xB6"},
      {10029, u"\u00C4\u0104", "\x80\x84"},
      {10079, u"\u00FE", "\xDF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeCodePage(c.codePage, c.text), c.bytes) << c.codePage;
    EXPECT_EQ(DecodeCodePage(c.codePage, c.bytes), c.text) << c.codePage;
  }
  EXPECT_EQ(EncodeCodePage(1255, u"\u00E0"), "?");
}

// Most Vietnamese letters are a base letter and a tone mark in 1258, as their precomposed
// characters (the form every UTF-8 statement holds) are not in it; a letter it lacks altogether
// is still "?".
TEST(CodePage, VietnameseLettersTakeTheirToneMarks) {
  EXPECT_EQ(EncodeCodePage(1258, u"Th\u1EBF Gi\u1EDBi \u0110\u1ED9ng \u00E0 \u0141"),
            "Th\xEA\xEC Gi\xF5\xECi \xD0\xF4\xF2ng \xE0 ?");
  EXPECT_EQ(EncodeCodePage(1258, u"Th\u00EA"), "Th\xEA");
  EXPECT_EQ(DecodeCodePage(1258, "Th\xEA\xEC"), u"Th\u00EA\u0301");
}

// A Latin-1 letter at a byte the code page leaves undefined is still outside it.
TEST(CodePage, LettersAtUndefinedBytesBecomeQuestionMarks) {
  const struct {
    int codePage;
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {1255, u"M\u00FCller Stra\u00DFe", "M?ller Stra?e"},
      {1253, u"\u00AA\u00D2\u00FF \u03A9", "??? \xD9"},
      {874, u"\u00DC\u00FC \u0E01", "?? \xA1"},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeCodePage(c.codePage, c.text), c.bytes) << c.codePage;
  // Reading stays lenient: such a byte gives the character of its value.
  EXPECT_EQ(DecodeCodePage(1255, "\xFC"), u"\u00FC");
}

TEST(CodePage, MultiByteDecoding) {
  EXPECT_EQ(DecodeCodePage(932, "\x93\xFA\x96\x7B"), u"\u65E5\u672C");
  EXPECT_EQ(DecodeCodePage(936, "\xD6\xD0"), u"\u4E2D");
  // A lead byte without its trail byte cannot be decoded.
  EXPECT_EQ(DecodeCodePage(932, "a\x93"), u"a\uFFFD");
  EXPECT_EQ(DecodeCodePage(932, "\x93 a"), u"\uFFFD a");  // only the lead byte is lost
}

// Decoding and encoding convert through descriptors shared by the whole process: threads that
// convert each way at once must neither race on them nor mix up each other's output.
TEST(CodePage, ThreadsDecodeAndEncodeMultiByteTextAtOnce) {
  const std::string bytes = "\xC7\xD1\xB1\xDB";  // two Hangul syllables in code page 949
  const std::u16string text = u"\uD55C\uAE00";
  bool decoded = true, encoded = true;
  std::thread decoder([&] {
    for (int i = 0; i < 200; ++i) decoded = decoded && DecodeCodePage(949, bytes) == text;
  });
  std::thread encoder([&] {
    for (int i = 0; i < 200; ++i) encoded = encoded && EncodeCodePage(949, text) == bytes;
  });
  decoder.join();
  encoder.join();
  EXPECT_TRUE(decoded);
  EXPECT_TRUE(encoded);
}
