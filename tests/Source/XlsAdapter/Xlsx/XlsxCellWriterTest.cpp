/*
 * Checks the sheetData XML that TXlsxCellWriter produces from a TCellList. Each test fills a
 * CellWriterStore through the cell list's setters or loaded records, then SheetData numbers the
 * shared strings, writes the part into memory, and the exact text is compared. SetValue takes
 * zero-based row then column, so SetValue(1, 27, ...) lands in AB2.
 */
#include "Source/XlsAdapter/Xlsx/XlsxCellWriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Source/XlsAdapter/Model/ColInfoList.h"
#include "Source/XlsAdapter/Model/TestCellStoreGlobals.h"
#include "Source/XlsAdapter/Records/BoolErrRecord.h"
#include "Source/XlsAdapter/Records/RowRecord.h"

namespace vv {
namespace {

// Members are built in declaration order, and cells takes the addresses of globals and colInfo, so
// those two have to stay declared before it.
struct CellWriterStore {
  vvtest::TTestCellStoreGlobals globals;
  TColInfoList colInfo{true};
  TCellList cells{&globals, &colInfo};

  // sheetData as written after the shared strings were numbered.
  std::string SheetData(std::int32_t defaultRowHeight = 255) {
    std::int64_t total = 0;
    // Shared strings are numbered before writing, since string cells are written by their index.
    globals.SST.PrepareToSave(false, total);
    TMemoryStream s;
    TOpenXmlWriter w(nullptr, TOpenXmlNamespaces::GetNamespaces(false), false);
    w.CreatePart(s, false);
    TXlsxCellWriter::WriteSheetData(w, cells, defaultRowHeight);
    w.Flush();
    return std::string(s.Memory().begin(), s.Memory().end());
  }
};

TEST(TXlsxCellWriter, WritesEachValueKind) {
  CellWriterStore s;
  s.cells.SetValue(0, 0, TCellValue(u"Date"), -1);
  s.cells.SetValue(0, 1, TCellValue(u"Payee"), -1);
  // The last argument is the format index: -1 writes no s attribute, 21 writes s="21".
  s.cells.SetValue(1, 0, TCellValue(45000.0), 21);
  // The repeated "Payee" reuses shared string 1, and the zero-padded "0012345" becomes string 2
  // rather than a number.
  s.cells.SetValue(1, 1, TCellValue(u"Payee"), -1);
  s.cells.SetValue(1, 2, TCellValue(-12.34), -1);
  // Numbers use the element number text: 0.1 + 0.2 keeps 17 digits, and 3e9, past the int32 range,
  // still comes out whole.
  s.cells.SetValue(1, 3, TCellValue(0.1 + 0.2), -1);
  s.cells.SetValue(1, 4, TCellValue(3e9), -1);
  s.cells.SetValue(1, 5, TCellValue(true), -1);
  s.cells.SetValue(1, 6, TCellValue::FromError(0x07), -1);
  s.cells.SetValue(1, 7, TCellValue(), 5);  // a formatted blank
  s.cells.SetValue(1, 27, TCellValue(u"0012345"), -1);  // identifiers stay text
  EXPECT_EQ(s.SheetData(),
            "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
            "<row r=\"2\"><c r=\"A2\" s=\"21\"><v>45000</v></c><c r=\"B2\" t=\"s\"><v>1</v></c>"
            "<c r=\"C2\"><v>-12.34</v></c><c r=\"D2\"><v>0.30000000000000004</v></c><c r=\"E2\"><v>3000000000</v></c>"
            "<c r=\"F2\" t=\"b\"><v>1</v></c><c r=\"G2\" t=\"e\"><v>#DIV/0!</v></c><c r=\"H2\" s=\"5\" />"
            "<c r=\"AB2\" t=\"s\"><v>2</v></c></row></sheetData>");
}

// A loaded BOOLERR byte above 1 reads as true, so the part says true too: an .xls opened and
// saved as .xlsx keeps the value it shows.
TEST(TXlsxCellWriter, AnyNonZeroBooleanByteIsTrue) {
  CellWriterStore s;
  const std::uint8_t bytes[] = {0, 1, 2, 255};
  // Bytes 0, 1, 2 and 255 give the values 0, 1, 1 and 1.
  for (int col = 0; col < 4; ++col) s.cells.AddRecord(TCell(col, 0, new TBoolErrRecord(bytes[col], false)), 0);
  EXPECT_EQ(s.SheetData(),
            "<sheetData><row r=\"1\"><c r=\"A1\" t=\"b\"><v>0</v></c><c r=\"B1\" t=\"b\"><v>1</v></c>"
            "<c r=\"C1\" t=\"b\"><v>1</v></c><c r=\"D1\" t=\"b\"><v>1</v></c></row></sheetData>");
}

// No reader takes "NAN" or "INF" for a number: such a value is the error it displays as.
TEST(TXlsxCellWriter, NumbersWithoutAValueAreWrittenAsNumError) {
  CellWriterStore s;
  s.cells.SetValue(0, 0, TCellValue(std::numeric_limits<double>::quiet_NaN()), -1);
  s.cells.SetValue(0, 1, TCellValue(std::numeric_limits<double>::infinity()), 3);
  s.cells.SetValue(0, 2, TCellValue(-std::numeric_limits<double>::infinity()), -1);
  // The largest finite double is still a number, written with 17 digits; only NaN and the
  // infinities turn into #NUM!, keeping their style (s="3") before t.
  s.cells.SetValue(0, 3, TCellValue(std::numeric_limits<double>::max()), -1);
  EXPECT_EQ(s.SheetData(),
            "<sheetData><row r=\"1\"><c r=\"A1\" t=\"e\"><v>#NUM!</v></c><c r=\"B1\" s=\"3\" t=\"e\"><v>#NUM!</v></c>"
            "<c r=\"C1\" t=\"e\"><v>#NUM!</v></c><c r=\"D1\"><v>1.7976931348623157E+308</v></c></row></sheetData>");
}

TEST(TXlsxCellWriter, RowsCarryTheirSettings) {
  CellWriterStore s;
  s.cells.SetValue(0, 0, TCellValue(1.0), -1);
  // Heights are in twentieths of a point: 600 becomes ht="30" with customHeight.
  s.cells.SetRowHeight(2, 600);
  s.cells.AddRow(4);
  // A row with settings but no cells is still written, with its format, hidden flag, outline level
  // and thick bottom border.
  s.cells.Cells(4)->RowRecord()->Set_XF(3);
  s.cells.Cells(4)->RowRecord()->Hide(true);
  s.cells.Cells(4)->RowRecord()->SetRowOutlineLevel(2);
  s.cells.Cells(4)->RowRecord()->SetFlag(TRowRecord::FlagThickBottom, true);
  const std::string xml = s.SheetData();
  EXPECT_NE(xml.find("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<row r=\"3\" ht=\"30\" customHeight=\"1\" />"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<row r=\"5\" s=\"3\" customFormat=\"1\" hidden=\"1\" outlineLevel=\"2\" thickBot=\"1\" />"),
            std::string::npos)
      << xml;
  // An empty store writes a self-closed sheetData.
  EXPECT_EQ(CellWriterStore().SheetData(), "<sheetData />");

  // Loaded cells whose row never got a ROW record are still written.
  CellWriterStore loaded;
  // The row index goes with AddRecord, not the cell; the output shows the cell at B7 with style 7.
  loaded.cells.AddRecord(TCell::CreateBlank(1, 7), 6);
  ASSERT_FALSE(loaded.cells.HasRow(6));
  EXPECT_EQ(loaded.SheetData(), "<sheetData><row r=\"7\"><c r=\"B7\" s=\"7\" /></row></sheetData>");
}

}  // namespace
}  // namespace vv
