#include <gtest/gtest.h>

#include <new>
#include <string>

#include "FailingAllocations.h"
#include "statement/AmountHelper.h"
#include "statement/DateHelper.h"

using statement::TDateHelper;

namespace {

// Memory running out while a value is read is not a value that cannot be read: taken as 0
// or as today's date, the statement would be converted with a wrong amount or date and
// only a warning blaming the value.
TEST(OutOfMemory, ReadingAValueIsNotARefusedValue) {
  const std::u16string date = u"January 15, 2024 00:00:00";
  const std::u16string amount = u"USD -1,234,567.89 ";
  TDateHelper::TDate d = 0;
  double v = 0;
  ASSERT_TRUE(TDateHelper::ConvertDate(date, d, 2024));
  ASSERT_TRUE(statement::TryConvertAmount(amount, v, false));
  {
    TFailingAllocations failing;
    EXPECT_THROW(TDateHelper::ConvertDate(date, d, 2024), std::bad_alloc);
    EXPECT_GT(TFailingAllocations::Made(), 0);
  }
  {
    TFailingAllocations failing;
    EXPECT_THROW(statement::TryConvertAmount(amount, v, false), std::bad_alloc);
    EXPECT_GT(TFailingAllocations::Made(), 0);
  }
}

}  // namespace
