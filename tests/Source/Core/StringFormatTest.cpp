#include "Source/Core/StringFormat.h"

#include <gtest/gtest.h>

#include <limits>

#include "Source/Core/CellValue.h"
#include "Source/Core/RichString.h"
#include "Source/Core/VereVadObject.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"

namespace vv {
namespace {

using platform::N;

TEST(StringFormatTest, IntegerPlaceholdersAndHexSpecifications) {
  struct Case {
    const char16_t* fmt;
    int arg;
    const char* expected;
  } cases[] = {
      {u"Record with ID 0x{0:X} is invalid", 255, "Record with ID 0xFF is invalid"},
      {u"{0:X2}", 5, "05"},
      {u"{0:x4}", 255, "00ff"},
      {u"{0:X}", 0, "0"},
      {u"{0:Xa}", 255, "FF"},          // a digit count that is no number means 1
      {u"{0:X}", -1, "FFFFFFFF"},      // two's complement of a 32-bit value
      {u"{0}", -42, "-42"},
      {u"{0:0.00}", 7, "7"},           // integers ignore float patterns
      {u"{}", 9, "9"},                 // no digits means argument 0
      {u"<{0}>{0}", 3, "<3>3"},
  };
  for (const auto& c : cases) EXPECT_EQ(N(StringFormatInvariant(c.fmt, c.arg)), c.expected) << N(c.fmt);
}

TEST(StringFormatTest, InvalidPlaceholderDropsBraceAndCopiesRestLiterally) {
  struct Case {
    const char16_t* fmt;
    const char* expected;
  } cases[] = {
      {u"{0}-{1}", "x-1}"},        // argument 1 is beyond the list
      {u"{0", "0"},                // a digit in the last position is not read
      {u"{", ""},
      {u"ab{", "ab"},
      {u"{{0}", "{0}"},            // no escape: the first brace is dropped, the rest literal
      {u"{0:X", "0:X"},            // format item without a closing brace
      {u"{0 }", "0 }"},
      {u"{1000}", "1000}"},        // numbers above 100 stop being read
      {u"plain } text", "plain } text"},
  };
  for (const auto& c : cases) EXPECT_EQ(N(StringFormatInvariant(c.fmt, u"x")), c.expected) << N(c.fmt);
}

TEST(StringFormatTest, ArgumentKinds) {
  EXPECT_EQ(N(StringFormat(u"{0} {1} {2} {3} {4}", true, false, u"text", u'c', 12345678901LL)),
            "TRUE FALSE text c 12345678901");
  EXPECT_EQ(N(StringFormat(u"{0:X}", 12345678901LL)), "12345678901");  // 64-bit ignores the format item
  EXPECT_EQ(N(StringFormat(u"[{0}]", nullptr)), "[]");
  EXPECT_EQ(N(StringFormat(u"{0}", "utf-8 \xC3\xA9")), "utf-8 \xC3\xA9");
  EXPECT_EQ(N(StringFormat(u"no placeholders")), "no placeholders");
  // An 8-bit character is text, not its code; any other pointer gives nothing.
  EXPECT_EQ(N(StringFormat(u"{0}{1}{2:X}", 'a', 'Z', '\xE9')), "aZ\u00E9");
  const int number = 5;
  EXPECT_EQ(N(StringFormat(u"[{0}]", &number)), "[]");
}

TEST(StringFormatTest, FloatArgumentsFollowTheCulture) {
  platform::TFormatSettingsGuard guard;
  platform::FormatSettings().DecimalSeparator = u',';
  platform::FormatSettings().ThousandSeparator = u'.';
  EXPECT_EQ(N(StringFormatInvariant(u"{0}", 0.5)), "0.5");
  EXPECT_EQ(N(StringFormat(u"{0}", 0.5)), "0,5");
  EXPECT_EQ(N(StringFormat(u"{0:00}", 7.0)), "07");
  EXPECT_EQ(N(StringFormat(u"{0:#,##0.00}", 1234567.891)), "1.234.567,89");
  EXPECT_EQ(N(StringFormatInvariant(u"{0:#,##0.00}", 1234567.891)), "1,234,567.89");
  EXPECT_EQ(N(StringFormatInvariant(u"{0}", 1.0 / 3)), "0.333333333333333");
}

class TSampleObject : public TVereVadObject {};

TEST(StringFormatTest, CurrencyVariantObjectAndClassArguments) {
  platform::TFormatSettingsGuard guard;
  platform::FormatSettings().DecimalSeparator = u',';
  const struct {
    std::int64_t value;
    const char* current;
    const char* invariant;
  } currencies[] = {
      {123450000, "12345", "12345"},
      {125000, "12,5", "12.5"},
      {-1, "-0,0001", "-0.0001"},
      {std::numeric_limits<std::int64_t>::min(), "-922337203685477,5808", "-922337203685477.5808"},
  };
  for (const auto& c : currencies) {
    EXPECT_EQ(N(StringFormat(u"{0}", TCurrency{c.value})), c.current);
    EXPECT_EQ(N(StringFormatInvariant(u"{0:X}", TCurrency{c.value})), c.invariant);  // the item is ignored
  }

  // A cell value gives its own text in the current culture.
  EXPECT_EQ(N(StringFormat(u"{0}|{1}|{2}|{3}", TCellValue(2.5), TCellValue(u"t"), TCellValue(true), TCellValue())),
            "2,5|t|TRUE|");
  EXPECT_EQ(N(StringFormat(u"{0}", TRichString(u"rich", {{0, TVvFont::Create()}}))), "rich");

  const TSampleObject object;
  const TObject* none = nullptr;
  EXPECT_EQ(N(StringFormat(u"{0}/{1}/{2}", &object, none, typeid(TVereVadObject))),
            "TSampleObject//TVereVadObject");
}

}  // namespace
}  // namespace vv
