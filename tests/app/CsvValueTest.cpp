#include "app/utils_csv.h"

#include <gtest/gtest.h>

#include "platform/Text.h"

using app::PrepareCSVValue;

TEST(PrepareCSVValue, QuotesOnlyWhatAnImporterWouldMisread) {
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
      // Digits outside ASCII neither count as digits nor trigger quoting.
      {u"\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669\u0660\u0661\u0662", u',',
       u"\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669\u0660\u0661\u0662"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PrepareCSVValue(c.value, c.delimiter), c.expected) << platform::N(c.value);
}
