#include "app/CSVBytes.h"

#include <gtest/gtest.h>

#include "app/utils_csv.h"
#include "platform/CodePage.h"
#include "platform/Text.h"

using app::TCSVBytes;

namespace {

// What the text path gives: the value prepared as UTF-16, then encoded.
std::string Expected(std::u16string_view value, char16_t delimiter, bool guarded, int codePage) {
  std::u16string text;
  if (guarded)
    app::AppendCSVText(value, delimiter, text);
  else
    app::AppendCSVValue(value, delimiter, text);
  return platform::EncodeCodePage(codePage, text);
}

// Values whose quoting character, non-ASCII character or surrogate stands at every place
// of the four- to sixteen-character steps, around runs of digits and plain ASCII.
std::vector<std::u16string> Values() {
  std::vector<std::u16string> values = {
      u"", u"plain", u"12345678901", u"123456789012", u"000123456789012", u"1234567890123456789012345",
      u"12345678901a", u"-12", u"=SUM(A1)", u"+1", u"@x", u"\tTabbed", u"\rCR", u"'quoted'", u"\"",
      u"\"\"", u"a\"b\"\"c", u"Caf\u00e9 \u20ac", u"\u0141\u00f3d\u017a", u"\U0001F600", u"\xD83D",
      u"x\xDE00y", u"\xD83Dx", std::u16string(u"a\0b", 3), u"\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669\u0660\u0661\u0662",
      u"a\u00a7b", u"a;b|c", std::u16string(100, u'x') + u",", std::u16string(13, u'7') + u"\u00e9",
      // A character left to the slow way, then runs that end past it or are quoted after it.
      u"\U0001F600abcdefghijklm", u"\U0001F600\U0001F600abcdefghi", u"\U0001F600abcdefghijk",
      u"\tTabbed, then a comma", u"\u00e9" + std::u16string(10, u'k') + u"\""};
  // Past ASCII, also characters whose low byte is a quote, a comma or a digit.
  const std::u16string specials[] = {u",", u"\t", u"\"", u"\r", u"\n", u";", u"\u00e9", u"\u00a7", u"\U0001F600",
                                     u"\x7f", u"\x1f", u"0", u"\u0122", u"\u012c", u"\uff2c", u"\u0135"};
  for (const std::u16string& special : specials)
    for (size_t length = 1; length <= 40; ++length)
      for (size_t at = 0; at < length; ++at) {
        std::u16string value(length, u'k');
        value.replace(at, 1, special);
        values.push_back(value);
        values.push_back(u"," + value);  // quoted from its start
        values.push_back(std::u16string(at, u'5') + special + u"99");
      }
  return values;
}

}  // namespace

TEST(CSVBytes, GivesTheEncodedBytesOfTheTextRule) {
  const std::vector<std::u16string> values = Values();
  for (const int codePage : {1252, 1250, 1251})
    for (const char16_t delimiter : {u',', u'\t', u';', u'\u00a7'}) {
      const platform::TSingleByteEncoder encoder(codePage);
      TCSVBytes bytes(encoder, delimiter);
      std::string expected;
      for (const std::u16string& value : values)
        for (const bool guarded : {false, true}) {
          const size_t before = bytes.Size();
          if (guarded)
            bytes.Text(value);
          else
            bytes.Value(value);
          bytes.Delimit();
          const std::string part = Expected(value, delimiter, guarded, codePage) +
                                   platform::EncodeCodePage(codePage, std::u16string(1, delimiter));
          ASSERT_EQ(bytes.Bytes().substr(before), part)
              << codePage << " " << static_cast<int>(delimiter) << " " << guarded << " " << platform::N(value);
          expected += part;
          ASSERT_EQ(bytes.Prepared(value, guarded), Expected(value, delimiter, guarded, codePage));
        }
      EXPECT_EQ(bytes.Bytes(), expected) << "Prepared adds nothing";
    }
}

// Lines guard the flagged columns only when asked; the buffer grows past its first size
// and starts again empty after Clear.
TEST(CSVBytes, LinesGuardTheirColumnsAndTheBufferGrows) {
  const platform::TSingleByteEncoder encoder(1252);
  TCSVBytes bytes(encoder, u',', {false, true, true});
  const std::vector<std::u16string> row = {u"=1", u"=2", u"a,b", u"=4"};
  bytes.Line(row, true);
  bytes.Line(row, false);
  EXPECT_EQ(bytes.Bytes(), "=1,'=2,\"a,b\",=4\n=1,=2,\"a,b\",=4\n");
  bytes.Clear();
  const std::u16string longValue(300000, u'\u00e9');
  bytes.Value(longValue);
  bytes.EndLine();
  EXPECT_EQ(bytes.Bytes(), std::string(300000, '\xe9') + "\n");
  TCSVBytes other(encoder, u',');
  EXPECT_NE(other.Serial(), bytes.Serial());
}
