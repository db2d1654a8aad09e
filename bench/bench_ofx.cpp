// Reading speed of the OFX-family reader on a synthetic SGML statement of 100,000
// transactions built in memory, one element a line, and of the same statement written as
// one long line.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstddef>
#include <memory>
#include <string>

#include "platform/Text.h"
#include "platform/TextLines.h"
#include "statement/OFXParser.h"

namespace {

using statement::TParsedTransaction;
using statement::TStrings;

constexpr int kTransactions = 100000;

TStrings SyntheticStatement(int count, bool oneLine, size_t& bytes) {
  TStrings lines = {u"OFXHEADER:100", u"DATA:OFXSGML", u"VERSION:102", u"", u"<OFX>",
                    u"<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>",
                    u"<DTSERVER>20240131120000<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>",
                    u"<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>",
                    u"<STMTRS><CURDEF>USD",
                    u"<BANKACCTFROM><BANKID>021000021<ACCTID>123456789<ACCTTYPE>CHECKING</BANKACCTFROM>",
                    u"<BANKTRANLIST><DTSTART>20240101<DTEND>20241231"};
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    const std::string day = std::to_string(10 + i % 18);
    lines.push_back(u"<STMTTRN>");
    lines.push_back(i % 3 ? u"<TRNTYPE>DEBIT" : u"<TRNTYPE>CREDIT");
    lines.push_back(platform::U("<DTPOSTED>202401" + day + "120000.000[-5:EST]"));
    lines.push_back(platform::U("<TRNAMT>" + std::string(i % 3 ? "-" : "") + std::to_string(i % 1000) + "." +
                                std::to_string(10 + i % 90)));
    lines.push_back(platform::U("<FITID>2024" + n));
    lines.push_back(platform::U("<NAME>PAYEE NUMBER " + std::to_string(i % 500)));
    lines.push_back(platform::U("<MEMO>CARD PURCHASE REF " + n));
    lines.push_back(u"</STMTTRN>");
  }
  for (const char16_t* tail : {u"</BANKTRANLIST>", u"<LEDGERBAL><BALAMT>1234.56<DTASOF>20241231</LEDGERBAL>",
                               u"</STMTRS></STMTTRNRS></BANKMSGSRSV1>", u"</OFX>"})
    lines.push_back(tail);
  if (oneLine) {
    // Everything between the root's tags on the line of "<OFX>"; "</OFX>" alone after it.
    const size_t root = 4;
    for (size_t i = root + 1; i + 1 < lines.size(); ++i) lines[root] += lines[i];
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(root) + 1, lines.end() - 1);
  }
  bytes = 0;
  for (const auto& line : lines) bytes += line.size() + 1;  // as a single-byte file with LF line ends
  return lines;
}

// Bytes currently allocated on the heap.
double HeapInUse() { return static_cast<double>(mallinfo2().uordblks); }

void ReadSgml(benchmark::State& state, bool oneLine) {
  size_t bytes = 0;
  const platform::TTextLines lines(SyntheticStatement(kTransactions, oneLine, bytes));
  int read = 0;
  double modelBytes = 0;
  for (auto _ : state) {
    read = statement::TOFXParser::ParseStrings(lines, u"synthetic.ofx", nullptr,
                                               [](std::unique_ptr<TParsedTransaction> T) {
                                                 // Left to the account, which frees it with the
                                                 // registry below.
                                                 benchmark::DoNotOptimize(T.release());
                                               });
    state.PauseTiming();
    const double inUse = HeapInUse();
    statement::FreeAllAccounts();
    modelBytes = inUse - HeapInUse();
    state.ResumeTiming();
  }
  if (read != kTransactions) state.SkipWithError("wrong transaction count");
  state.counters["transactions/s"] =
      benchmark::Counter(static_cast<double>(kTransactions) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  // What the statement model keeps per transaction (object, texts, account list entry).
  state.counters["model_bytes_per_transaction"] = modelBytes / kTransactions;
}
void BM_OFXReadSgml(benchmark::State& state) { ReadSgml(state, false); }
BENCHMARK(BM_OFXReadSgml)->Unit(benchmark::kMillisecond);

void BM_OFXReadSgmlOneLine(benchmark::State& state) { ReadSgml(state, true); }
BENCHMARK(BM_OFXReadSgmlOneLine)->Unit(benchmark::kMillisecond);

}  // namespace
