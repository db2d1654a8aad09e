// A statement-sized workbook (100,000 rows of 26 columns: dates, amounts, payees, memos and
// identifiers as text) saved as an .xlsx package into memory, against zlib's raw deflate of the
// same sheet XML. The ratio of the two times is what the part writers cost beyond deflate.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "Source/Core/Stream.h"
#include "Source/XlsAdapter/Model/CellList.h"
#include "Source/XlsAdapter/Model/CellStoreGlobals.h"
#include "Source/XlsAdapter/Model/ColInfoList.h"
#include "Source/XlsAdapter/Records/SST.h"
#include "Source/XlsAdapter/Records/Window1Record.h"
#include "Source/XlsAdapter/Xlsx/XlsxCellWriter.h"
#include "Source/XlsAdapter/Xlsx/XlsxRecordWriter.h"

namespace {

using namespace vv;

// Builds a 100,000-row, 26-column sheet once and times two things against it: deflating the sheet
// XML alone, and saving the whole workbook as a package into memory. The sheet is a function-local
// static, and the XML is made from it once, so neither is built inside a timed loop. Both
// benchmarks report the same byte count, the XML's size, so their throughputs can be compared
// directly.
constexpr int kRows = 100000;
constexpr int kCols = 26;

// Cell-store globals backed by one shared-string table, with 1900-based dates and no workbook.
class TBenchGlobals : public ICellStoreGlobals {
 public:
  TSST& Get_SST() override { return sst_; }
  bool Get_Dates1904() const override { return false; }
  IFormatWorkbook* Get_Workbook() override { return nullptr; }

 private:
  TSST sst_;
};

struct TStatementSheet {
  TBenchGlobals globals;
  TColInfoList columns{true};
  TCellList cells{&globals, &columns};

  TStatementSheet() {
    // Row 0 is a header of 26 texts, "Column A" through "Column Z".
    for (int col = 0; col < kCols; ++col) cells.SetValue(0, col, TCellValue(u"Column " + std::u16string(1, u'A' + col)), -1);
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 0; col < kCols; ++col) {
        // Columns 0, 5, 10 … get serials 45000 to 47999 with argument 1; column 1 gets row*37 mod
        // 100003 over 100 (row 1 gives 0.37); column 2 gives texts such as "Payee bc" for row 1;
        // column 4 gives ten-character digit texts such as "0011234567".
        switch (col % 5) {
          case 0: cells.SetValue(row, col, TCellValue(45000.0 + row % 3000), 1); break;
          case 1: cells.SetValue(row, col, TCellValue(static_cast<double>(row * 37 % 100003) / 100), -1); break;
          case 2: cells.SetValue(row, col, TCellValue(u"Payee " + std::u16string(1, u'a' + row % 26) + std::u16string(1, u'a' + col)), -1); break;
          case 3: cells.SetValue(row, col, TCellValue(u"Memo text for line " + std::u16string(1, u'0' + row % 10)), -1); break;
          default: cells.SetValue(row, col, TCellValue(u"00" + std::u16string(1, u'0' + row % 10) + u"1234567"), -1); break;
        }
      }
    }
  }
};

TStatementSheet& Sheet() {
  // Built on the first call and shared by both benchmarks; each calls it before its timed loop.
  static TStatementSheet sheet;
  return sheet;
}

// The sheet part's XML without the package around it.
const std::string& SheetXml() {
  // Runs once: the cell writer emits only the sheet data into s, and the bytes are copied out as a
  // string.
  static const std::string xml = [] {
    TMemoryStream s;
    TOpenXmlWriter w(nullptr, TOpenXmlNamespaces::GetNamespaces(false), false);
    w.CreatePart(s, false);
    std::int64_t total = 0;
    // The shared-string table is prepared before the cells are written; the total it returns is
    // not used here.
    Sheet().globals.Get_SST().PrepareToSave(false, total);
    TXlsxCellWriter::WriteSheetData(w, Sheet().cells, 255);
    w.Flush();
    return std::string(s.Memory().begin(), s.Memory().end());
  }();
  return xml;
}

void BM_ZlibDeflateSheetXml(benchmark::State& state) {
  const std::string& xml = SheetXml();
  // The output is thrown away, so one 64 KiB buffer is reused and each pass overwrites it from the
  // start.
  std::vector<Bytef> out(1 << 16);
  for (auto _ : state) {
    z_stream z{};
    // A window of -15 makes deflate raw, with no zlib header or trailer.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(xml.data()));
    z.avail_in = static_cast<uInt>(xml.size());
    int rc;
    // Z_FINISH is repeated until the stream ends, since one call stops whenever the buffer is
    // full.
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      rc = deflate(&z, Z_FINISH);
    } while (rc != Z_STREAM_END);
    deflateEnd(&z);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ZlibDeflateSheetXml)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_XlsxSave(benchmark::State& state) {
  TStatementSheet& sheet = Sheet();
  TWindow1Record window;
  for (auto _ : state) {
    TMemoryStream out;
    {
      TOpenXmlWriter w(&out, TOpenXmlNamespaces::GetNamespaces(false), false);
      TXlsxSaveSource save;
      // One window and one sheet, whose cells, columns and shared strings come from the static
      // sheet.
      save.Workbook.Windows = {&window};
      save.Workbook.Sheets = {{u"Sheet1", 1, 0, 0}};
      save.SST = &sheet.globals.Get_SST();
      save.Sheets.resize(1);
      save.Sheets[0].Cells = &sheet.cells;
      save.Sheets[0].Columns = &sheet.columns;
      save.DocProps.VisibleSheetNames = {u"Sheet1"};
      // Close is called and the writer leaves scope before the package size is read.
      TXlsxRecordWriter(w, save).Save();
      w.Close();
    }
    // Package size in bytes; each iteration overwrites it with the same value.
    state.counters["package"] = static_cast<double>(out.GetSize());
  }
  // Counted against the XML's size, not the package's, to match the deflate benchmark.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SheetXml().size()));
}
// Wall time: the deflating worker thread runs beside the one that writes the XML.
BENCHMARK(BM_XlsxSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
