// Reading speed of the QIF reader on a synthetic bank statement of 100,000 transactions
// built in memory (one in ten split in two parts).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "platform/TextLines.h"
#include "statement/DateHelper.h"
#include "statement/ParsedTransaction.h"
#include "statement/QIFParser.h"

namespace {

using statement::TParsedTransaction;
using statement::TStrings;

constexpr int kTransactions = 100000;

// One field line: the code followed by the text.
std::u16string Field(char code, const std::string& text) {
  std::string line(1, code);
  line += text;
  return platform::U(line);
}

// An account header block comes first, then one record per transaction: D, T, P, M, an N every
// seventh, C, L, two splits every tenth, and '^'. E.g. i = 1 gives "2/2'2024" and "-1.11"; i = 0
// gives "1/1'2024" and "0.10". Cents are 10 + i % 90, always two digits.
TStrings SyntheticStatement(int count, size_t& bytes) {
  TStrings lines = {u"!Account", u"NChecking", u"TBank", u"^", u"!Type:Bank"};
  for (int i = 0; i < count; ++i) {
    std::string date = std::to_string(1 + i % 12);
    date += '/';
    date += std::to_string(1 + i % 28);
    date += "'2024";
    std::string amount = i % 3 ? "-" : "";
    amount += std::to_string(i % 1000);
    amount += '.';
    amount += std::to_string(10 + i % 90);
    lines.push_back(Field('D', date));
    lines.push_back(Field('T', amount));
    lines.push_back(Field('P', "PAYEE NUMBER " + std::to_string(i % 500)));
    lines.push_back(Field('M', "CARD PURCHASE REF: " + std::to_string(i)));
    if (i % 7 == 0) lines.push_back(Field('N', std::to_string(1000 + i)));
    lines.push_back(u"CX");
    lines.push_back(u"LFood:Groceries");
    if (i % 10 == 0) {
      // The first split carries the whole amount and the second carries $0.00, so the splits add
      // up to the total.
      lines.push_back(u"SFood:Groceries");
      lines.push_back(u"Efirst half");
      lines.push_back(Field('$', amount));
      lines.push_back(u"SHousehold");
      lines.push_back(u"Esecond half");
      lines.push_back(u"$0.00");
    }
    lines.push_back(u"^");
  }
  bytes = 0;
  for (const auto& line : lines) bytes += line.size() + 1;  // as a single-byte file with LF line ends
  return lines;
}

long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Marks the run as failed if the count is not 100,000; memory growth is KiB divided by 1024.
void Report(benchmark::State& state, int read, size_t bytes, long rssBefore) {
  if (read != kTransactions) state.SkipWithError("wrong transaction count");
  state.counters["transactions/s"] =
      benchmark::Counter(static_cast<double>(kTransactions) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["peak_rss_growth_MB"] = static_cast<double>(PeakRssKiB() - rssBefore) / 1024.0;
}

// Every reader benchmark uses the M/D/Y date order and USD.
int Read(TStrings& lines, const statement::TImportItemCallback& view) {
  return statement::TQIFParser::ParseStrings(lines, u"synthetic.qif", nullptr, view, nullptr, nullptr, nullptr,
                                             u"M/D/Y", u"USD");
}

// The host keeps every transaction until the end, as the main window does.
void BM_QIFReadKeepAll(benchmark::State& state) {
  size_t bytes = 0;
  // Built once, outside the loop; each pass reads the same lines.
  TStrings lines = SyntheticStatement(kTransactions, bytes);
  // Taken after the lines are built, so the growth excludes them.
  const long rssBefore = PeakRssKiB();
  int read = 0;
  for (auto _ : state) {
    read = Read(lines, [](std::unique_ptr<TParsedTransaction> T) {
      // Left to the account, which frees it with the registry below.
      benchmark::DoNotOptimize(T.release());
    });
    // Freeing is paused out of the time, but the kept transactions still raise the peak memory.
    state.PauseTiming();
    statement::FreeAllAccounts();
    state.ResumeTiming();
  }
  Report(state, read, bytes, rssBefore);
}
BENCHMARK(BM_QIFReadKeepAll)->Unit(benchmark::kMillisecond);

// The host frees each transaction as it arrives: the reader's own cost and memory.
void BM_QIFReadStreaming(benchmark::State& state) {
  size_t bytes = 0;
  TStrings lines = SyntheticStatement(kTransactions, bytes);
  const long rssBefore = PeakRssKiB();
  int read = 0;
  for (auto _ : state) {
    // T is not released, so the unique_ptr destroys the transaction when the callback returns.
    read = Read(lines, [](std::unique_ptr<TParsedTransaction> T) { benchmark::DoNotOptimize(T.get()); });
    state.PauseTiming();
    // Called here too, so the three read benchmarks differ only in the callback and the line
    // container.
    statement::FreeAllAccounts();
    state.ResumeTiming();
  }
  Report(state, read, bytes, rssBefore);
}
BENCHMARK(BM_QIFReadStreaming)->Unit(benchmark::kMillisecond);

// The host's way: the lines held in one narrow text and read in place.
void BM_QIFReadInPlace(benchmark::State& state) {
  size_t bytes = 0;
  const platform::TTextLines lines(SyntheticStatement(kTransactions, bytes));
  const long rssBefore = PeakRssKiB();
  int read = 0;
  for (auto _ : state) {
    // The same arguments as Read, but the lines are the in-place container.
    read = statement::TQIFParser::ParseStrings(
        lines, u"synthetic.qif", nullptr,
        [](std::unique_ptr<TParsedTransaction> T) { benchmark::DoNotOptimize(T.release()); }, nullptr, nullptr,
        u"M/D/Y", u"USD");
    state.PauseTiming();
    statement::FreeAllAccounts();
    state.ResumeTiming();
  }
  Report(state, read, bytes, rssBefore);
}
BENCHMARK(BM_QIFReadInPlace)->Unit(benchmark::kMillisecond);

// D line texts of one form: 0 "01/15/2024", 1 "1/15'24" (both read straight from the
// text), 2 "15 Jan 2024" (prepared first).
void BM_QIFDateTexts(benchmark::State& state) {
  // Indexed by month - 1, where month is 1 to 12.
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::vector<std::u16string> dates;
  // Texts are built before timing; range(0) picks the form. E.g. i = 13 gives "02/14/2013",
  // "2/14'13" or "14 Feb 2013".
  for (int i = 0; i < kTransactions; ++i) {
    const int month = 1 + i % 12, day = 1 + i % 28;
    char text[32];
    if (state.range(0) == 0)
      std::snprintf(text, sizeof text, "%02d/%02d/%d", month, day, 2000 + i % 25);
    else if (state.range(0) == 1)
      std::snprintf(text, sizeof text, "%d/%d'%02d", month, day, i % 25);
    else
      std::snprintf(text, sizeof text, "%d %s %d", day, kMonths[month - 1], 2000 + i % 25);
    dates.push_back(platform::U(text));
  }
  // Each pass converts all 100,000 texts, so items processed are passes × 100,000.
  for (auto _ : state)
    for (const std::u16string& text : dates) {
      // Reset to 0 before each call, so no result carries over to the next.
      statement::TDateHelper::TDate date = 0;
      benchmark::DoNotOptimize(statement::TDateHelper::ConvertDate(text, date, u"M/D/Y", 0));
      benchmark::DoNotOptimize(date);
    }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kTransactions);
}
// One run for each of the three date forms.
BENCHMARK(BM_QIFDateTexts)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
