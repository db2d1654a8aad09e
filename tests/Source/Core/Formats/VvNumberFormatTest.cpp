#include "Source/Core/Formats/VvNumberFormat.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <limits>
#include <utility>

#include "Source/Core/Formats/FormatSections.h"
#include "Source/Core/FormulaMessages.h"
#include "Source/Core/LocaleIds.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"

using platform::N;
using platform::U;
using vv::TAdaptativeFormats;
using vv::TCellValue;
using vv::TUIColor;
using vv::TVvNumberFormat;

namespace {

class FakeWorkbook : public vv::IFormatWorkbook {
 public:
  bool HideZero = false;
  bool Dates1904 = false;
  bool Get_HideZeroValues() const override { return HideZero; }
  bool Get_OptionsDates1904() const override { return Dates1904; }
  TUIColor GetColorPalette(std::int32_t position) const override { return TUIColor::FromArgb(position, 2, 3); }
};

const std::string kHashes(19, '#');

class NumberFormatTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetCulture(u"en-US"); }
  std::string Format(const TCellValue& v, const char* format, const vv::IFormatWorkbook* wb = nullptr) {
    return N(TVvNumberFormat::FormatValue(v, U(format), wb));
  }
  platform::TFormatSettingsGuard guard_;
  FakeWorkbook wb_;
};

struct RenderCase {
  double value;
  const char* format;
  const char* expected;
};

void ExpectRenders(const std::vector<RenderCase>& cases, const vv::IFormatWorkbook* wb = nullptr) {
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " with " + c.format);
    EXPECT_EQ(N(TVvNumberFormat::FormatValue(TCellValue(c.value), U(c.format), wb)), c.expected);
  }
}

TEST_F(NumberFormatTest, NumberPictures) {
  ExpectRenders({
      {1234567, "0.0,", "1234.6"},
      {1234567, "#,##0,,", "1"},
      {1234, "#,0", "1,234"},  // a comma between placeholders groups
      {1234, "0,0.0", "1,234.0"},
      {0.5, "0%", "50%"},
      {7, "00.??", "07.  "},
      {12, "0 kg", "12 kg"},
      {12, "abc", "12"},
      {-12, "abc", "12"},
      {-12, "(0)", "-(12)"},
      {-12, "0;(0)", "(12)"},
      {-5, "$0.00", "-$5.00"},
      {-0.001, "0.00", "0.00"},
      {0.125, "0.00", "0.13"},
      {0.6, "0", "1"},  // rounding up past the first digit
      {0.3, "?/??", "3/10"},  // two denominator places allow up to 99
      {0, "#/#", "0/1"},  // a blank numerator without an integer part shows 0
      {0.5, "?/100000000000000", "50000000000000/100000000000000"},  // a fixed denominator of 15 digits
      {-0.125, "0.00", "-0.13"},
      {123456789012345678.0, "0", "123456789012346000"},
      {999.99, "0.0E+0", "1.0E+3"},  // the mantissa rounds up to the next power
      {0.00012, "0.0E-0", "1.2E-4"},
      {12345, "0.0E-0", "1.2E4"},
      {1e100, "0.0E+0", "1.0E+100"},  // exponent digits beyond the placeholders
      {12.5, ".0", "12.5"},  // integer digits go before the decimal point
      {0.5, "0.00E+00%", "5.00E+01%"},  // percent signs scale scientific pictures too
      {0.000123, "0.0E+0%%", "1.2E+0%%"},
      {1.0 / 3, "General", "0.333333333333333"},
      {1.0 / 3, "", "0.3333333333"},
      {12345678901.0, "", "12345678901"},
      {1e10, "", "10000000000"},  // eleven digits from 1E+10 on
      {123456789012.0, "", "1.23457E+11"},
      {0.0001, "", "0.0001"},
      {0.1 + 0.2, "", "0.3"},
      {-0.0, "0.00", "0.00"},
  });
}

TEST_F(NumberFormatTest, SeparatorsComeFromTheCurrentCulture) {
  platform::SetCulture(u"de-DE");
  ExpectRenders({{1234.5, "#,##0.00", "1.234,50"}, {0.5, "0.0%", "50,0%"}, {45000, "dd/mm/yyyy", "15.03.2023"},
                 {0.500005787, "hh:mm:ss.000", "12:00:00,500"},
                 {45000, "mmm-yy", "M\u00E4r-23"}, {1.0 / 3, "", "0,3333333333"}});
  platform::FormatSettings().ThousandSeparator = 0;
  ExpectRenders({{1234.5, "#,##0.00", "1234,50"}});
}

TEST_F(NumberFormatTest, NonFiniteValuesShowNum) {
  const std::string num = N(vv::TFormulaMessages::ErrString(0x24));
  EXPECT_EQ(Format(std::numeric_limits<double>::infinity(), "0.00"), num);
  EXPECT_EQ(Format(std::nan(""), "#,##0"), num);
  EXPECT_EQ(Format(std::numeric_limits<double>::infinity(), ""), num);
  // Finite values that percent signs scale past the largest double.
  EXPECT_EQ(Format(1e307, "0%"), num);
  EXPECT_EQ(Format(-4.7e305, "0.00E+00%%"), num);
  EXPECT_EQ(Format(1e300, "0%"), "1" + std::string(302, '0') + "%");
}

TEST_F(NumberFormatTest, SectionsAndConditions) {
  ExpectRenders({
      {-5, "[<0]0", "5"},
      {5, "[<0]0", kHashes.c_str()},
      {5, "[=5]0", "5"},
      {-5, "[=5]0", kHashes.c_str()},
      {50, "[>100]0;[<-100]0", kHashes.c_str()},
      {50, "[>100]0;[<-100]0;0", "50"},
      {-3, "[>=100]0;0", "-3"},
      // A value chosen by the condition: the operator and limit decide whether its sign shows.
      {-5, "[<1]0", "-5"},
      {-5, "[<=0]0", "5"},
      {-5, "[<=1]0", "-5"},
      {-5, "[>-10]0", "-5"},
      {-5, "[>=-5]0", "-5"},
      // A failed condition on section 0 decides the sign of the plain section 1.
      {-5, "[<-10]0;0", "5"},
      {-5, "[<=-10]0;0", "5"},
      {-5, "[<>-5]0;0", "5"},
      {-5, "[=5]0;0", "-5"},
      {-5, "[>=0]0;0", "5"},
      {-5, "[>1]0;0", "-5"},
      {100, "[>=100][Red]0;0", "100"},  // a bracket after the first prints nothing
      {1.5, "[>1][Blue]# ?/?", "1 1/2"},
      {2, "[>1.5]\"big\";\"small\"", "big"},
      {-1, "[Red]0;[Blue]-0", "-1"},
      {-3, "0;;0", ""},
      {-3, "0;@", "-3"},
      {-1234.5, "#,##0;@", "-1,235"},  // section 0, not General, serves negatives
      {1.0 / 3, "@", "0.3333333333"},  // a text format leaves numbers to General
      {5, "0;-0;0;@;x", "5"},
      {0, "0;-0;\"zero\"", "zero"},
  });
  platform::SetCulture(u"de-DE");  // the condition's number is read with "." always
  ExpectRenders({{2, "[>1.5]\"big\";\"small\"", "big"}});
}

// The text after a fraction's denominator is rendered as a piece of its own, so each fraction
// that follows nests one renderer: a long run of them must neither overflow a small stack nor
// take quadratic time. A format as long as Excel allows (255 characters) is shown whole.
TEST_F(NumberFormatTest, FractionsAfterFractionsNestOnlySoDeep) {
  const auto fractions = [](int count) {
    std::u16string format;
    for (int i = 0; i < count; ++i) format += u"0/";
    return format + u"0";
  };
  const auto shown = [](int pieces) {
    std::string text = "3/2";
    for (int i = 0; i < pieces; ++i) text += "0/1";
    return text;
  };
  struct Job {
    std::u16string format, result;
  } jobs[] = {{fractions(127), {}}, {fractions(5000), {}}};
  ASSERT_EQ(jobs[0].format.size(), 255u);
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 2 * 1024 * 1024), 0);
  for (Job& job : jobs) {
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attr,
                  [](void* p) -> void* {
                    auto* j = static_cast<Job*>(p);
                    j->result = TVvNumberFormat::FormatValue(TCellValue(1.5), j->format, nullptr);
                    return nullptr;
                  },
                  &job),
              0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
  }
  pthread_attr_destroy(&attr);
  EXPECT_EQ(N(jobs[0].result), shown(126));
  EXPECT_EQ(N(jobs[1].result), shown(128));  // the rest of the section is left out
}

TEST_F(NumberFormatTest, SectionCutting) {
  vv::TFormatSections s(u"0;-0;0;@;x");
  EXPECT_EQ(s.Count(), 4);
  EXPECT_EQ(s.Section(3).Text, u"@");
  vv::TFormatSections quoted(u"\"a;b\"0;[<-1]\\;0");
  EXPECT_EQ(quoted.Count(), 2);
  EXPECT_EQ(quoted.Section(0).Text, u"\"a;b\"0");
  EXPECT_GT(quoted.Section(1).ConditionPosition, 0);
  vv::TFormatSections atOnly(u"@");
  EXPECT_EQ(atOnly.Count(), 4);
  EXPECT_FALSE(atOnly.Defined(0));
  EXPECT_FALSE(atOnly.ConvertRichToString());
  EXPECT_TRUE(vv::TFormatSections(u"0;0;0;\"x\"@").ConvertRichToString());
  EXPECT_TRUE(vv::TFormatSections(u"\"x\"@").ConvertRichToString());
  EXPECT_EQ(vv::TFormatSections(u"0;").Count(), 2);
  EXPECT_EQ(vv::TFormatSections(u"").Count(), 0);
}

TEST_F(NumberFormatTest, ColorPrefixes) {
  TUIColor color;
  EXPECT_EQ(TVvNumberFormat::FormatValue(TCellValue(5.0), u"[Red]0", color, nullptr).Value(), u"5");
  EXPECT_EQ(color, TUIColor::FromArgb(255, 0, 0));
  color = TUIColor::Empty();
  EXPECT_EQ(TVvNumberFormat::FormatValue(TCellValue(-5.0), u"[Red]0;[Blue]0", color, nullptr).Value(), u"5");
  EXPECT_EQ(color, TUIColor::FromArgb(0, 0, 255));
  color = TUIColor::Empty();
  EXPECT_EQ(TVvNumberFormat::FormatValue(TCellValue(5.0), u"[Color10]0", color, &wb_).Value(), u"5");
  EXPECT_EQ(color, TUIColor::FromArgb(10, 2, 3));
  color = TUIColor::Empty();
  EXPECT_EQ(TVvNumberFormat::FormatValue(TCellValue(5.0), u"[color56]0", color, &wb_).Value(), u"5");
  EXPECT_EQ(color, TUIColor::FromArgb(56, 2, 3));
  const std::pair<const char16_t*, TUIColor> named[] = {
      {u"[Black]0", TUIColor::FromArgb(0, 0, 0)},       {u"[cyan]0", TUIColor::FromArgb(0, 255, 255)},
      {u"[BLUE]0", TUIColor::FromArgb(0, 0, 255)},      {u"[Green]0", TUIColor::FromArgb(0, 128, 0)},
      {u"[Magenta]0", TUIColor::FromArgb(255, 0, 255)}, {u"[Red]0", TUIColor::FromArgb(255, 0, 0)},
      {u"[White]0", TUIColor::FromArgb(255, 255, 255)}, {u"[Yellow]0", TUIColor::FromArgb(255, 255, 0)},
  };
  for (const auto& [f, expected] : named) {
    color = TUIColor::Empty();
    EXPECT_EQ(TVvNumberFormat::FormatValue(TCellValue(5.0), f, color, nullptr).Value(), u"5") << N(f);
    EXPECT_EQ(color, expected) << N(f);
  }
  for (const char16_t* f : {u"[Color10]0", u"[color57]0", u"[COLOR0]0", u"[Color0010]0", u"[Purple]0"}) {
    color = TUIColor::Empty();
    const vv::IFormatWorkbook* wb = f == std::u16string_view(u"[Color10]0") ? nullptr : &wb_;
    EXPECT_EQ(TVvNumberFormat::FormatValue(TCellValue(5.0), f, color, wb).Value(), u"5") << N(f);
    EXPECT_TRUE(color.IsEmpty()) << N(f);
  }
}

TEST_F(NumberFormatTest, LocalePrefixes) {
  ExpectRenders({
      {1234.5, "[$\u20AC-407]#,##0.00", "\u20AC1,234.50"},
      {1234.5, "#,##0.00 [$\u20AC-407]", "1,234.50 \u20AC"},  // a symbol after the number
      {45000, "[$-407]mmmm d, yyyy", "M\u00E4rz 15, 2023"},
      {45000, "[$-2000000]mmmm", "March"},
      {45000, "[$-407]dd/mm/yyyy", "15/03/2023"},  // the current culture's date separator stays
      {45000, "[$-40A]dddddd", "mi\u00E9rcoles, 15 de marzo de 2023"},  // the quoted "de" of the long date
      {45000, "[$-F800]", "Wednesday, March 15, 2023"},
      {0.75, "[$-F400]", "6:00:00 PM"},
      {-1, "[$-F800]", "Saturday, December 30, 1899"},
      {-700000, "[$-F800]", kHashes.c_str()},
  });
  // The ends of the identifier table and the identifiers that share or keep older names.
  const std::pair<std::uint32_t, const char16_t*> locales[] = {
      {0x0401, u"ar-SA"},      {0x540A, u"es-US"},      {0x0C0A, u"es-ES"},  {0x040A, u"es-ES"},
      {0x081A, u"sr-Latn-CS"}, {0x0C1A, u"sr-Cyrl-CS"}, {0x2409, u"en-029"}, {0x0400, u""},
  };
  for (const auto& [lcid, name] : locales) EXPECT_EQ(vv::GetLocaleNameFromLCID(lcid), name) << lcid;
}

TEST_F(NumberFormatTest, DatesAndTimesThroughTheWorkbook) {
  ExpectRenders({{-0.5, "h:mm", kHashes.c_str()}, {-0.5, "[h]", "-12"}, {-0.5, "[h]:mm", kHashes.c_str()},
                 {45000, "mm/dd/yyyy", "03/15/2023"}, {45000.999999999, "yyyy-mm-dd hh:mm", "2023-03-16 00:00"},
                 {45000.99999999, "hh:mm:ss.00", "00:00:00.00"}, {0.5, "[ss].00", "43200.00"},
                 {45000.99999999, "yyyy-mm-dd hh:mm:ss.00", "2023-03-16 00:00:00.00"},  // the next day
                 {1.0 / 24, "[mm]:ss", "60:00"}, {0.25, "[hh]:mm", "06:00"},
                 {-0.01, "[h]", "0"},  // less than an hour below zero has no sign
                 {0.4999999999, "[ss]", "43199"},  // only hours and minutes round up to the clock
                 {45000.25, "mm h:ss", "03 6:00"},  // an hour between "mm" and the seconds: a month
                 {45000.25, "hh:mm dd/mm/yyyy", "06:00 15/03/2023"},  // minutes, then a month
                 {36525, "dd/mm/yy", "31/12/99"},
                 {0.500005787, "hh:mm:ss.0000", "12:00:00.500"},  // three decimals at most
                 {0.75, "h hh AM/PM", "18 06 PM"},  // a 12-hour clock for the last hour before the mark
                 {0.75, "h AM/PM h", "6 PM 6"}, {0.5, "h A/P", "12 P"},
                 {45000.51041666667, "mmm:ss", "Mar:00"},  // three letters before seconds: a month
                 {0.2500578703703704, "h:m:s", "6:0:5"},
                 // The clock's rounding past the last day of 9999 leaves no date to show.
                 {2958465.999999999, "yyyy-mm-dd hh:mm", kHashes.c_str()},
                 {2958465.999999999, "ddd", kHashes.c_str()},
                 {2958465.99999995, "d/m/yyyy h:mm:ss.0", kHashes.c_str()},
                 {2958465.999999999, "hh:mm:ss", "00:00:00"},
                 {2958465.99999995, "hh:mm:ss.0", "00:00:00.0"},
                 {2958465.99999999, "yyyy-mm-dd hh:mm:ss.000", "9999-12-31 23:59:59.999"}},
                &wb_);
  wb_.Dates1904 = true;
  ExpectRenders({{-0.5, "h:mm", "-12:00"}, {-0.5, "[h]:mm", "-12:00"}, {0, "yyyy-mm-dd", "1904-01-01"}}, &wb_);
  platform::FormatSettings().DateSeparator = u'.';
  platform::FormatSettings().TimeSeparator = u'.';
  ExpectRenders({{45000, "mm/dd/yyyy", "03.15.2023"}, {0.75, "h:mm", "18.00"}});
  platform::SetCulture(u"en-GB");  // designators "am" and "pm"
  ExpectRenders({{0.75, "h:mm AM/PM", "6:00 pm"}, {0.25, "h:mm A/P", "6:00 a"}});
  platform::SetCulture(u"ja-JP");  // designators without Latin letters leave the case as written
  ExpectRenders({{0.75, "h:mm AM/PM", "6:00 PM"}, {0.25, "h:mm am/pm", "6:00 am"}});
  platform::FormatSettings().TimeAMString.clear();  // no designator: upper case
  ExpectRenders({{0.25, "h:mm am/pm", "6:00 AM"}, {0.75, "h:mm a/p", "6:00 P"}});
  platform::FormatSettings().TimeAMString = u"am";  // each M takes the case of its own half
  platform::FormatSettings().TimePMString = u"PM";
  ExpectRenders({{0.25, "h AM/PM", "6 am"}, {0.75, "h am/pm", "6 PM"}});
}

TEST_F(NumberFormatTest, DateTimeValues) {
  EXPECT_EQ(Format(TCellValue::FromDateTime(45000.25), "yyyy-mm-dd hh:mm"), "2023-03-15 06:00");
  EXPECT_EQ(Format(TCellValue::FromDateTime(-1), "yyyy-mm-dd"), kHashes);
  wb_.Dates1904 = true;
  EXPECT_EQ(Format(TCellValue::FromDateTime(1000), "0", &wb_), "-462");
}

TEST_F(NumberFormatTest, HideZeroAndOtherKinds) {
  wb_.HideZero = true;
  EXPECT_EQ(Format(0.0, "0.00", &wb_), "");
  EXPECT_EQ(Format(0.0, "0.00"), "0.00");
  EXPECT_EQ(Format(true, "0.00"), "TRUE");
  EXPECT_EQ(Format(TCellValue::FromError(0x07), "[Red]0"), "#DIV/0!");
  EXPECT_EQ(Format(TCellValue(), "0.00"), "");
  EXPECT_EQ(Format(45000.0, "", &wb_), "45000");
}

TEST_F(NumberFormatTest, TextValues) {
  TUIColor color;
  vv::TRichString rich(u"abc", {{1, vv::TVvFont::Create()}});
  EXPECT_EQ(TVvNumberFormat::FormatValue(TCellValue(rich), u"@", color, nullptr), rich);
  EXPECT_EQ(TVvNumberFormat::FormatValue(TCellValue(rich), u"0;0;0;\"x\"@", color, nullptr), vv::TRichString(u"xabc"));
  EXPECT_EQ(Format(u"abc", "0;0;0;"), "");
  EXPECT_EQ(Format(u"abc", "0;0;0;@ a"), "abc");  // a letter no text reader takes
  EXPECT_EQ(Format(u"abc", "0;0;0;[$\u20AC-407]@"), "\u20AC" "abc");  // a bracket shows only its symbol
  color = TUIColor::Empty();
  TVvNumberFormat::FormatValue(TCellValue(u"abc"), u"[Red]", color, nullptr);
  EXPECT_EQ(color, TUIColor::FromArgb(255, 0, 0));
  color = TUIColor::Empty();
  TVvNumberFormat::FormatValue(TCellValue(u"abc"), u"[Red]0", color, nullptr);
  EXPECT_TRUE(color.IsEmpty());
  color = TUIColor::Empty();
  TVvNumberFormat::FormatValue(TCellValue(u"abc"), u"[Red]general;0", color, nullptr);
  EXPECT_EQ(color, TUIColor::FromArgb(255, 0, 0));
}

TEST_F(NumberFormatTest, AdaptiveFormatsAndPercentCount) {
  struct Case {
    TCellValue value;
    const char16_t* format;
    const char16_t* text;
    int fill;
    std::vector<vv::TCharAndPos> padding;
  };
  const Case cases[] = {
      {5.0, u"*-0", u"-5", 0, {}},
      {5.0, u"_)0", u" 5", -1, {{0, u")"}}},
      {7.0, u"00.??", u"07.  ", -1, {{3, u"0"}, {4, u"0"}}},
      {-7.0, u"0_)", u"-7 ", -1, {{2, u")"}}},
      {u"ab", u"@*.", u"ab.", 2, {}},
      {-5.0, u"*x0", u"-x5", 1, {}},  // the sign put in front moves the fill and the padding
      {-5.0, u"_)0", u"- 5", -1, {{1, u")"}}},
      {5.0, u"#*x0", u"x5", 0, {}},  // a blank "#" taken out moves what follows it
      {5.0, u"#_)0", u" 5", -1, {{0, u")"}}},
      {5.0, u"$0_)*x", u"$5 x", 3, {{2, u")"}}},  // the picture's places after the text before it
      {5.0, u"*x0*y", u"x5y", 0, {}},  // the first fill is kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(N(c.format));
    TUIColor color;
    bool hasDate, hasTime;
    TAdaptativeFormats ad;
    EXPECT_EQ(TVvNumberFormat::FormatValue(c.value, c.format, color, nullptr, hasDate, hasTime, ad).Value(), c.text);
    EXPECT_EQ(ad.FillPosition, c.fill);
    EXPECT_EQ(ad.Padding, c.padding);
  }
  TUIColor color;
  bool hasDate, hasTime;
  int percent = 0;
  TAdaptativeFormats ad;
  EXPECT_EQ(TVvNumberFormat::FormatValue(0.5, u"0.0%%", color, nullptr, hasDate, hasTime, percent, ad).Value(),
            u"5000.0%%");
  EXPECT_EQ(percent, 2);
}

TEST_F(NumberFormatTest, DateAndTimeFlags) {
  struct Case {
    const char16_t* format;
    bool hasDate, hasTime;
  };
  const Case cases[] = {
      {u"h:mm", false, true}, {u"d-mmm", true, false}, {u"ss.00", false, true},
      {u"[h]", false, true},  {u"0.00", false, false}, {u"d.00", true, true},  // seconds decimals are a time
      {u"[$-F800]", true, false}, {u"[$-F400]", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(N(c.format));
    TUIColor color;
    bool hasDate = !c.hasDate, hasTime = !c.hasTime;
    TVvNumberFormat::FormatValue(0.75, c.format, color, nullptr, hasDate, hasTime);
    EXPECT_EQ(hasDate, c.hasDate);
    EXPECT_EQ(hasTime, c.hasTime);
  }
  EXPECT_TRUE(TVvNumberFormat::HasDateOrTime(u"d-mmm"));
  EXPECT_TRUE(TVvNumberFormat::HasDateOrTime(u"[h]"));
  EXPECT_TRUE(TVvNumberFormat::HasDateOrTime(u"0.00 h"));
  EXPECT_FALSE(TVvNumberFormat::HasDateOrTime(u"#,##0.00"));
  EXPECT_FALSE(TVvNumberFormat::HasDateOrTime(u"0 \"h\""));
  EXPECT_FALSE(TVvNumberFormat::HasDateOrTime(u""));
}

TEST_F(NumberFormatTest, RegionalPatternsOfBuiltInFormats) {
  EXPECT_EQ(TVvNumberFormat::Get_RegionalDateString(), u"m/d/yyyy");
  EXPECT_EQ(TVvNumberFormat::Get_RegionalDateTimeString(), u"m/d/yyyy h:mm");
  platform::SetCulture(u"de-DE");
  EXPECT_EQ(TVvNumberFormat::Get_RegionalDateString(), u"dd\\.mm\\.yyyy");
  EXPECT_EQ(TVvNumberFormat::Get_RegionalDateTimeString(), u"dd\\.mm\\.yyyy hh:mm");
  platform::FormatSettings().ShortDateFormat = u"yy-M-d";
  EXPECT_EQ(TVvNumberFormat::Get_RegionalDateString(), u"yy\\-m\\-d");
  platform::FormatSettings().ShortDateFormat = u"---";
  EXPECT_EQ(TVvNumberFormat::Get_RegionalDateString(), u"mm/dd/yyyy");
}

}  // namespace
