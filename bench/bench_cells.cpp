// Filling a sheet's cell store with typed values and saving its records: the core of the
// .xls target's speed. 65,534 rows of 26 columns of the kinds a statement sheet holds (dates,
// amounts, counts, texts from a limited vocabulary, empty cells).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Model/CellList.h"
#include "Source/XlsAdapter/Model/CellStoreGlobals.h"
#include "Source/XlsAdapter/Model/ColInfoList.h"
#include "Source/XlsAdapter/Records/SST.h"
#include "Source/XlsAdapter/SaveData.h"

namespace {

using namespace vv;

// Cells per run are 65,534 × 26 = 1,703,884, the divisor of both per-cell memory counters below.
constexpr int Rows = 65534;
constexpr int Cols = 26;

// Gives the cell list a shared string table that the benchmark later saves ahead of the cells, the
// 1904 date system switched off, and a null workbook.
class TGlobals : public ICellStoreGlobals {
 public:
  TSST& Get_SST() override { return sst; }
  bool Get_Dates1904() const override { return false; }
  IFormatWorkbook* Get_Workbook() override { return nullptr; }
  TSST sst;
};

// Text i is the stem, a letter (i % 26), a digit (i % 10) and i % 7 x's; e.g. i = 27 gives "Payee
// B-7xxxxxx". The three cycles repeat together every 910 entries, so the 800 payees are all
// distinct but the 3,000 memos hold only 910 distinct texts.
std::vector<std::u16string> Vocabulary(int count, const std::u16string& stem) {
  std::vector<std::u16string> words;
  for (int i = 0; i < count; ++i) words.push_back(stem + u" " + std::u16string(1, char16_t(u'A' + i % 26)) + u"-" + std::u16string(1, char16_t(u'0' + i % 10)) + std::u16string(static_cast<std::size_t>(i % 7), u'x'));
  return words;
}

// The kind comes from col % 13, so the 26 columns are two copies of one 13-column pattern, and
// columns 9 to 12 all hold the small integer row % 12. E.g. row 100 gives 37.0 in column 1 and
// -53.0 in column 2.
TCellValue Value(int row, int col, const std::vector<std::u16string>& payees, const std::vector<std::u16string>& memos) {
  switch (col % 13) {
    // Date values cycle through 44000 to 45499, repeating every 1,500 rows.
    case 0: return TCellValue::FromDateTime(44000 + row % 1500);
    case 1: return TCellValue((row * 37 % 100000) / 100.0);
    case 2: return TCellValue(-(row * 53 % 50000) / 100.0);
    // Payees repeat every 800 rows; the memo index row * 7 % 3000 spreads the memos across their
    // list.
    case 3: return TCellValue(payees[static_cast<std::size_t>(row % payees.size())]);
    case 4: return TCellValue(memos[static_cast<std::size_t>(row * 7 % memos.size())]);
    case 5: return TCellValue(static_cast<double>(1000 + row));
    // An empty text and a fixed text, the same on every row.
    case 6: return TCellValue(u"");
    case 7: return TCellValue(u"DEBIT");
    case 8: return TCellValue(row * 0.013);
    default: return TCellValue(static_cast<std::int32_t>(row % 12));
  }
}

// The vocabularies are built once, outside the loop; each pass builds a fresh string table and
// cell list, so no pass reuses the previous pass's cells or strings.
void BM_SetAndSaveCells(benchmark::State& state) {
  const auto payees = Vocabulary(800, u"Payee");
  const auto memos = Vocabulary(3000, u"Memo text");
  rusage before{};
  // ru_maxrss is a high-water mark in KiB, so memory is measured as growth from this point.
  getrusage(RUSAGE_SELF, &before);
  std::int64_t bytes = 0;
  long filledRss = 0;
  for (auto _ : state) {
    TGlobals globals;
    TColInfoList colInfo(true);
    TCellList cells(&globals, &colInfo);
    for (int row = 0; row < Rows; ++row)
      for (int col = 0; col < Cols; ++col) cells.SetValue(row, col, Value(row, col, payees, memos), -1);
    // Sampled only on the first pass, right after filling and before any save allocation, so it
    // measures the cell store alone.
    if (filledRss == 0) {
      rusage filled{};
      getrusage(RUSAGE_SELF, &filled);
      filledRss = filled.ru_maxrss;
    }
    TSaveData saveData;
    TMemoryDataStream out;
    // FixRefs runs on the string table before it is written; the cell records follow in the same
    // memory stream.
    globals.sst.FixRefs();
    globals.sst.SaveToStream(out, false);
    cells.SaveToStream(out, &saveData);
    // Bytes written is the string table plus the cell records of the last pass.
    bytes = out.Position();
    benchmark::DoNotOptimize(bytes);
  }
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  const double cellsPerRun = static_cast<double>(Rows) * Cols;
  // kIsRate divides by elapsed time, giving cells set and saved per second across all passes.
  state.counters["cells"] = benchmark::Counter(cellsPerRun * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The store alone, then everything up to the end of the save (the written bytes included).
  state.counters["store_bytes_per_cell"] = static_cast<double>(filledRss - before.ru_maxrss) * 1024 / cellsPerRun;
  // This figure includes the save and the memory stream's contents. E.g. 200,000 KiB of growth
  // gives 200,000 × 1024 / 1,703,884 ≈ 120 bytes per cell.
  state.counters["peak_bytes_per_cell"] = static_cast<double>(after.ru_maxrss - before.ru_maxrss) * 1024 / cellsPerRun;
  state.counters["written_bytes"] = static_cast<double>(bytes);
}
// Three fixed passes, since each one fills and saves the whole sheet.
BENCHMARK(BM_SetAndSaveCells)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
