// Speed of date and amount recognition on the kinds of texts statement files hold.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "statement/AmountHelper.h"
#include "statement/DateHelper.h"

namespace {

// Nine texts in different forms, including a date without a year ("12/25") and a non-date ("N/A"),
// all read with the M/D/Y order.
const std::vector<std::u16string> kDates = {u"01/02/2024",   u"2024-01-31T10:15:00", u"15 de enero de 2024",
                                            u"Jan 15, 2024", u"Thursday 18 January 2024", u"20240131",
                                            u"31.12.2024",   u"12/25",               u"N/A"};

// Seven texts: a comma decimal, currency marks, parentheses, a CR suffix, and one non-number.
const std::vector<std::u16string> kAmounts = {u"1.234,56", u"$1,234.56", u"(12.50)", u"100 CR",
                                              u"-45.00",   u"USD 9,999.99", u"abc"};

void BM_ConvertDate(benchmark::State& state) {
  // Shared across all calls and never reset; only the returned results are kept from being
  // optimized away.
  statement::TDateHelper::TDate date = 0;
  for (auto _ : state)
    for (const std::u16string& text : kDates)
      benchmark::DoNotOptimize(statement::TDateHelper::ConvertDate(text, date, u"M/D/Y", 0));
  // Nine texts per pass.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kDates.size()));
}
BENCHMARK(BM_ConvertDate);

void BM_ConvertAmount(benchmark::State& state) {
  for (auto _ : state)
    for (const std::u16string& text : kAmounts) benchmark::DoNotOptimize(statement::ConvertAmount(text));
  // Seven texts per pass.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kAmounts.size()));
}
BENCHMARK(BM_ConvertAmount);

}  // namespace
