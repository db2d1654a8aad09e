// Saving one sheet's cell range as a workbook stream of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Source/Core/Stream.h"
#include "Source/RunCommand.h"
#include "Source/XlsAdapter/Ole2/Ole2File.h"
#include "Source/XlsAdapter/RecordBytes.h"
#include "WorkbookFixture.h"

namespace {

using namespace vv;
using vvtest::RunCommand;

constexpr std::int32_t Second = 1;  // "Second sheet": rows 0-39 with text in column 0, numbers in 1

// sheets.xls with row and column settings added to its second sheet: a taller row among the
// cells, a hidden row below them and column runs on both sides of the cells' last column.
struct TRangeWorkbook : vvtest::TLoadedWorkbook {
  TRangeWorkbook() : TLoadedWorkbook(vvtest::Biff8File("sheets.xls")) {
    TSheet& sheet = *workbook.Sheets.Get_Item(Second);
    sheet.SetRowHeight(6, 600);
    sheet.SetRowHidden(50, true);
    sheet.SetColWidth(0, 1, 5000);
    sheet.SetColWidth(3, 5, 3000);
    sheet.SetColHidden(4, true);
  }
  TSaveData saveData{&owner, nullptr, workbook.Globals.get(), 0, 0};
};

const std::vector<TXlsCellRange>& Ranges() {
  static const std::vector<TXlsCellRange> ranges{
      TXlsCellRange::Null(),              // the whole sheet
      TXlsCellRange(0, 0, 39, 1),         // the cells
      TXlsCellRange(5, 1, 9, 1),          // a block inside them, the tall row included
      TXlsCellRange(6, 0, 6, 0),          // one cell
      TXlsCellRange(45, 3, 60, 5),        // no cells: the hidden row and the column runs
      TXlsCellRange(0, 0, 65535, 255)};   // the whole grid
  return ranges;
}

std::string Name(const TXlsCellRange& r) {
  return r.IsNull() ? "null" : std::to_string(r.Top) + "_" + std::to_string(r.Left) + "_" + std::to_string(r.Bottom) +
                                   "_" + std::to_string(r.Right);
}

// Stream offset of each BOF.
std::vector<std::uint32_t> BofOffsets(const TBytes& stream) {
  std::vector<std::uint32_t> offsets;
  std::uint32_t offset = 0;
  for (const vvtest::TRec& r : vvtest::SplitRecords(stream)) {
    if (r.Id == 0x0809) offsets.push_back(offset);
    offset += 4 + static_cast<std::uint32_t>(r.Body.size());
  }
  return offsets;
}

// A drawing record is written by whole-sheet saves only.
TEST(WorkbookRangeSave, SizeTwinAndSheetOffsetMatchTheBytesWritten) {
  constexpr std::int32_t MsoDrawing = 0x00EC;
  for (const TXlsCellRange& range : Ranges()) {
    SCOPED_TRACE(Name(range));
    TRangeWorkbook t;
    t.workbook.Sheets.Get_Item(Second)->Drawing.Add(new TxBaseRecord(MsoDrawing, TBytes{1, 2, 3, 4}));
    TMemoryDataStream out;
    t.workbook.SaveRangeToStream(out, &t.saveData, Second, range);
    EXPECT_EQ(t.workbook.TotalRangeSize(&t.saveData, Second, range), out.Position());
    const TBytes bytes = out.Bytes();
    const std::vector<std::uint32_t> bofs = BofOffsets(bytes);
    ASSERT_EQ(bofs.size(), 2u) << "globals and one sheet";
    std::vector<std::uint32_t> bound;
    int drawings = 0;
    for (const vvtest::TRec& r : vvtest::SplitRecords(bytes)) {
      if (r.Id == 0x0085) bound.push_back(vvtest::U32(r.Body, 0));
      drawings += r.Id == MsoDrawing ? 1 : 0;
    }
    EXPECT_EQ(bound, std::vector<std::uint32_t>{bofs[1]});
    EXPECT_EQ(drawings, range.IsNull() ? 1 : 0);
  }
}

TEST(WorkbookRangeSave, NullRangeWritesTheSheetAsAWholeSaveDoes) {
  TRangeWorkbook whole;
  const TBytes all = whole.Save();
  TRangeWorkbook t;
  TMemoryDataStream out;
  t.workbook.SaveRangeToStream(out, &t.saveData, Second, TXlsCellRange::Null());
  const TBytes one = out.Bytes();
  const std::vector<std::uint32_t> allBofs = BofOffsets(all), oneBofs = BofOffsets(one);
  ASSERT_EQ(allBofs.size(), 4u);
  ASSERT_EQ(oneBofs.size(), 2u);
  const TBytes wholeSheet(all.begin() + allBofs[2], all.begin() + allBofs[3]);
  const TBytes rangeSheet(one.begin() + oneBofs[1], one.end());
  EXPECT_EQ(rangeSheet, wholeSheet);
}

TEST(WorkbookRangeSave, SheetOutsideTheListFailsBeforeWriting) {
  for (const std::int32_t sheet : {-1, 3}) {
    TRangeWorkbook t;
    TMemoryDataStream out;
    vvtest::ExpectAdapterError([&] { t.workbook.SaveRangeToStream(out, &t.saveData, sheet, TXlsCellRange(0, 0, 1, 1)); }, 34);
    vvtest::ExpectAdapterError([&] { t.workbook.TotalRangeSize(&t.saveData, sheet, TXlsCellRange(0, 0, 1, 1)); }, 34);
    EXPECT_EQ(out.Position(), 0) << sheet;
  }
}

// The stream in a compound file, as the entry object saves one.
std::string SaveInContainer(const std::string& name, const std::function<void(IDataStream&)>& save) {
  const TBytes container = vvtest::ReadFile(std::string(BM_TEST_DATA) + "/biff8/sheets.xls");
  TMemoryStream source;
  source.WriteBuffer(container.data(), static_cast<std::int64_t>(container.size()));
  source.SetPosition(0);
  TMemoryStream out;
  {
    TOle2File ole(source);
    ole.PrepareForWrite(out, u"Workbook", {});
    save(ole);
    ole.Finish();
  }
  const std::string path = std::string(BM_BINARY_DIR) + "/range_save_" + name + ".xls";
  const TBytes bytes = out.Memory();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string DumpRange(const std::string& path, const TXlsCellRange& r) {
  int status = 0;
  const std::string out = RunCommand("/usr/bin/python3 " + ShellQuote(std::string(BM_TEST_DATA) + "/biff8/dump_range.py") + " " +
                                         ShellQuote(path) + " 'Second sheet' " + std::to_string(r.Top) + " " + std::to_string(r.Left) +
                                         " " + std::to_string(r.Bottom) + " " + std::to_string(r.Right),
                                     status);
  return status == 0 ? out : "reader failed: " + out;
}

// xlrd finds in the range file the whole sheet's cells, columns and rows inside the range, and
// nothing outside it.
TEST(WorkbookRangeSave, XlrdReadsTheRangeAlone) {
  int status = 0;
  RunCommand("/usr/bin/python3 -c 'import xlrd'", status);
  if (status != 0) GTEST_SKIP() << "python3-xlrd is not installed";
  const TXlsCellRange grid(0, 0, 65535, 255);
  TRangeWorkbook whole;
  const std::string wholePath = SaveInContainer("whole", [&](IDataStream& s) { whole.workbook.SaveToStream(s, &whole.saveData); });
  const std::string wholeFacts = DumpRange(wholePath, grid);
  ASSERT_NE(wholeFacts.find("cell 39 1"), std::string::npos) << wholeFacts;
  ASSERT_NE(wholeFacts.find("row 50"), std::string::npos) << wholeFacts;
  for (const TXlsCellRange& range : Ranges()) {
    if (range.IsNull()) continue;
    SCOPED_TRACE(Name(range));
    TRangeWorkbook t;
    const std::string path =
        SaveInContainer(Name(range), [&](IDataStream& s) { t.workbook.SaveRangeToStream(s, &t.saveData, Second, range); });
    std::string want = DumpRange(wholePath, range);
    ASSERT_EQ(want.rfind("sheets 3\n", 0), 0u) << want;
    want.replace(0, 9, "sheets 1\n");
    EXPECT_EQ(DumpRange(path, grid), want);
  }
}

}  // namespace
