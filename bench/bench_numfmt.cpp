// Reading cell text as numbers and rendering values through number formats.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Source/Core/Formats/NumberFormat.h"
#include "Source/Core/Formats/VvNumberFormat.h"
#include "platform/FormatSettings.h"

namespace {

// The six texts are used in turn (i % 6), and the results are summed so that no call's result goes
// unused.
void BM_ConvertToNumber(benchmark::State& state) {
  platform::TFormatSettingsGuard guard;
  // en-US means ',' groups thousands and '.' is the decimal point, as in "1,234,567.89".
  platform::SetCulture(u"en-US");
  const std::vector<std::u16string> texts = {u"1234.56", u"-42.10", u"1,234,567.89", u"0.5", u"100", u"-7.25"};
  std::size_t i = 0;
  double sum = 0;
  for (auto _ : state) {
    double v = 0;
    vv::ConvertToNumber(texts[i++ % texts.size()], true, v);
    sum += v;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertToNumber);

// The serial runs from 45000 to 47000 and then wraps, so 2,001 different dates are formatted in
// turn.
void BM_FormatValueDate(benchmark::State& state) {
  platform::TFormatSettingsGuard guard;
  platform::SetCulture(u"en-US");
  double serial = 45000;
  for (auto _ : state) {
    std::u16string text = vv::TVvNumberFormat::FormatValue(vv::TCellValue(serial), u"mm/dd/yyyy", nullptr);
    benchmark::DoNotOptimize(text);
    serial += 1;
    if (serial > 47000) serial = 45000;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatValueDate);

// v starts negative and grows by 0.01 per pass, so roughly the first 123,457 passes use the second
// section, the red parentheses.
void BM_FormatValueAmount(benchmark::State& state) {
  platform::TFormatSettingsGuard guard;
  platform::SetCulture(u"en-US");
  double v = -1234.567;
  for (auto _ : state) {
    std::u16string text = vv::TVvNumberFormat::FormatValue(vv::TCellValue(v), u"#,##0.00;[Red](#,##0.00)", nullptr);
    benchmark::DoNotOptimize(text);
    v += 0.01;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatValueAmount);

// The same text every pass, so this measures one date form only.
void BM_ConvertDateToNumber(benchmark::State& state) {
  platform::TFormatSettingsGuard guard;
  platform::SetCulture(u"en-US");
  for (auto _ : state) {
    double d = 0;
    vv::ConvertDateToNumber(u"3/15/2024", d);
    benchmark::DoNotOptimize(d);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertDateToNumber);

}  // namespace
