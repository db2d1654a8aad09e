// Date, amount and keyword recognition on arbitrary text: must never crash or throw.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Text.h"
#include "statement/AmountHelper.h"
#include "statement/DateHelper.h"
#include "statement/MatchHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using statement::TDateHelper;
  // The bytes are decoded once from UTF-8; every helper below reads this same text.
  const std::u16string text = platform::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));

  TDateHelper::TDate d1 = 0, d2 = 0;
  // The empty order is tried beside the three fixed day, month and year orders; the next call uses
  // the overload that takes a number instead, here -1.
  for (std::u16string_view order : {u"M/D/Y", u"D/M/Y", u"Y/M/D", u""})
    TDateHelper::ConvertDate(text, d1, order, 0);
  TDateHelper::ConvertDate(text, d1, -1);
  TDateHelper::LocateMonth(text);
  TDateHelper::FindDateRange(text, d1, d2);
  std::u16string t1, t2;
  TDateHelper::TwoDatesTogether(text, t1, t2);
  TDateHelper::NormalizeDateFormat(text);

  double value = 0;
  statement::TryConvertAmount(text, value, true);
  statement::ConvertAmount(text);

  // The text is cut at its middle and the two halves are matched against each other; a
  // one-character text gives an empty first half and the whole text as the second.
  const size_t half = text.size() / 2;
  statement::TMatchHelper::Match(text.substr(0, half), text.substr(half), false, true, u"");
  return 0;
}
