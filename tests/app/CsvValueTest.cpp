/*
 * Checks app::PrepareCSVValue against a table of value, delimiter and expected output. A value
 * comes back wrapped in double quotes, with each inner quote doubled, when it holds the delimiter,
 * a quote, CR or LF, or is a run of twelve or more ASCII digits. Otherwise it comes back
 * unchanged, so a comma matters only when it is the delimiter.
 */
#include "app/utils_csv.h"

#include <gtest/gtest.h>

#include "platform/Text.h"

using app::PrepareCSVValue;

TEST(PrepareCSVValue, QuotesOnlyWhatAnImporterWouldMisread) {
  // Twelve digits quote but eleven do not, and a dash or sign among them stops the quoting.
  const struct {
    std::u16string value;
    char16_t delimiter;
    std::u16string expected;
  } cases[] = {
      {u"plain memo", u',', u"plain memo"},
      {u"Corner Shop, Main St", u',', u"\"Corner Shop, Main St\""},
      {u"Corner Shop, Main St", u'\t', u"Corner Shop, Main St"},
      {u"a\tb", u'\t', u"\"a\tb\""},
      {u"a\tb", u',', u"a\tb"},
      {u"say \"hi\" now", u',', u"\"say \"\"hi\"\" now\""},
      {u"\"\"end\"", u',', u"\"\"\"\"\"end\"\"\""},
      {u"line\nbreak", u',', u"\"line\nbreak\""},
      {u"cr\rhere", u'\t', u"\"cr\rhere\""},
      {u"123456789012", u',', u"\"123456789012\""},
      {u"12345678901", u',', u"12345678901"},
      {u"1234-5678901", u',', u"1234-5678901"},
      {u"-12345678901", u',', u"-12345678901"},
      {u"", u',', u""},
      {u"123456789012", u'\t', u"\"123456789012\""},
      {u"a;b", u';', u"\"a;b\""},
      {u"a|b", u'|', u"\"a|b\""},  // a delimiter past the ASCII punctuation
      {u"a|b", u',', u"a|b"},
      {u"a long memo, with a comma past eight", u',', u"\"a long memo, with a comma past eight\""},
      {u"0123456789abcdef\n", u',', u"\"0123456789abcdef\n\""},
      {u"12345678901234567890", u',', u"\"12345678901234567890\""},
      {u"1234567890123456789x", u',', u"1234567890123456789x"},
      // A digit delimiter is a digit first.
      {u"abcdefgh5ijk", u'5', u"abcdefgh5ijk"},
      {u"55555555555555", u'5', u"\"55555555555555\""},
      // Digits outside ASCII neither count as digits nor trigger quoting.
      {u"\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669\u0660\u0661\u0662", u',',
       u"\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669\u0660\u0661\u0662"},
  };
  // The value is printed on failure so the failing row can be told apart.
  for (const auto& c : cases)
    EXPECT_EQ(PrepareCSVValue(c.value, c.delimiter), c.expected) << platform::N(c.value);
}
