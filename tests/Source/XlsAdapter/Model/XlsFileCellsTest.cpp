// Cells and values through the entry object: any sheet, by index, as shown, and copied within
// and between workbooks.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Source/Core/Formats/VvFormat.h"
#include "XlsFileXlrd.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"

namespace {

using vv::TCellValue;
using vv::TXlsFile;
using vvtest::MessageOf;

std::u16string Path(const std::string& file) {
  const std::string path = std::string(BM_TEST_DATA) + "/xls_open/" + file;
  // Open takes UTF-16 paths, so the test data path is converted here.
  return platform::U(path);
}

TEST(XlsFileCells, EveryOperationNeedsAFileAndValidPlaces) {
  // Nothing is opened, so each call below must fail on the missing file before looking at its
  // sheet, row or column.
  TXlsFile empty;
  std::int32_t xf = 0;
  const std::string noFile = "There is no open file.";
  EXPECT_EQ(noFile, MessageOf([&] { empty.GetCellValue(1, 1, 1, xf); }));
  EXPECT_EQ(noFile, MessageOf([&] { empty.SetCellValue(1, 1, 1, TCellValue(1.0), -1); }));
  EXPECT_EQ(noFile, MessageOf([&] { empty.GetCellValueIndexed(1, 1, xf); }));
  EXPECT_EQ(noFile, MessageOf([&] { empty.IsEmptyRow(1); }));
  EXPECT_EQ(noFile, MessageOf([&] { empty.GetRowCount(1); }));

  TXlsFile file;
  file.Open(Path("book.xls"));
  // book.xls holds two sheets, so the bounds in the message are 1 and 2, and both 3 and 0 fall
  // outside them.
  EXPECT_EQ("Sheet number \"3\" invalid. Must be between 1 and 2",
            MessageOf([&] { file.GetCellValue(3, 1, 1, xf); }));
  EXPECT_EQ("Sheet number \"0\" invalid. Must be between 1 and 2",
            MessageOf([&] { file.SetCellValue(0, 1, 1, TCellValue(1.0), -1); }));
  // Each place pairs a call with the message it must raise; the name is streamed on failure so the
  // failing case can be told apart.
  const struct {
    const char* name;
    std::function<void()> call;
    std::string message;
  } places[] = {
      {"read from row 0", [&] { file.GetCellValue(2, 0, 1, xf); }, "Invalid row index: \"0\""},
      {"write to row 0", [&] { file.SetCellValue(2, 0, 1, TCellValue(1.0), -1); }, "Invalid row index: \"0\""},
      {"write past the last column", [&] { file.SetCellValue(2, 1, 16385, TCellValue(1.0), -1); },
       "Invalid column index: \"16385\""},
      {"copy from row 0", [&] { file.CopyCell(nullptr, 1, 0, 1, 1, 1, 0); }, "Invalid row index: \"0\""},
      {"copy to row 0", [&] { file.CopyCell(nullptr, 1, 1, 1, 0, 1, 0); }, "Invalid row index: \"0\""},
      {"copy from sheet 3", [&] { file.CopyCell(nullptr, 3, 1, 1, 1, 1, 0); },
       "Sheet number \"3\" invalid. Must be between 1 and 2"},
      {"columns of sheet 3", [&] { file.ColCountInRow(3, 1); }, "Sheet number \"3\" invalid. Must be between 1 and 2"},
  };
  for (const auto& p : places) EXPECT_EQ(p.message, MessageOf(p.call)) << p.name;
  // A valid place on the same sheet raises nothing, which shows the messages above come from the
  // place checks and not from sheet 2.
  EXPECT_EQ("no engine exception", MessageOf([&] { file.GetCellValue(2, 1, 1, xf); }));
}

// A format index past the list would be written as an XF the file does not hold.
TEST(XlsFileCells, AFormatIndexOutsideTheListIsRefusedBeforeAnythingChanges) {
  TXlsFile file;
  file.NewFile(1);
  file.SetCellValue(1, 1, TCellValue(7.0), -1);
  // The format count is the first index past the list, the smallest one that must be refused.
  const std::int32_t past = file.Get_FormatCount();
  // Only this prefix is compared, because the range text that follows is cut off by the substr
  // below.
  const std::string message = "Invalid value for parameter \"XF\": " + std::to_string(past) + " is not on the range ";
  const std::function<void()> calls[] = {
      [&] { file.SetCellValue(1, 1, TCellValue(1.0), past); },
      [&] { file.SetCellValue(1, 1, 1, TCellValue(1.0), past); },
      [&] { file.SetCellFromString(1, 1, u"1", past, {}); },
      [&] { file.SetCellFormat(1, 1, past); },
      [&] { file.SetCellFormat(1, 1, 2, 2, past); },
      [&] { file.SetRowFormat(1, past); },
      [&] { file.SetColFormat(1, past); },
  };
  // Each call, whether it sets a value, a cell, a range, a row or a column format, must refuse the
  // index the same way.
  for (const auto& call : calls) EXPECT_EQ(message, MessageOf(call).substr(0, message.size()));
  std::int32_t xf = -1;
  // The earlier value 7 and format 0 of A1 survive, so no refused call wrote anything before it
  // threw.
  EXPECT_DOUBLE_EQ(7.0, file.GetCellValue(1, 1, xf).AsNumber());
  EXPECT_EQ(0, xf);
  // Row and column formats of -1 mean none was ever set.
  EXPECT_EQ(-1, file.GetRowFormat(1));
  EXPECT_EQ(-1, file.GetColFormat(1));
}

// Text set into a formatted cell starts from that cell's format: a number keeps it, and a
// percent changes only its number format.
TEST(XlsFileCells, TextIntoAFormattedCellKeepsItsFormat) {
  // The guard restores the previous culture when the test ends, so en-US does not leak into other
  // tests.
  platform::TFormatSettingsGuard culture;
  platform::SetCulture(u"en-US");  // the texts are typed and shown as en-US does
  TXlsFile file;
  file.NewFile(1);
  vv::TVvFormat courier = file.GetFormat(0);
  courier.Font.Name = u"Courier New";
  // AddFormat returns the index of the new format, which is then set on both cells.
  const std::int32_t XF = file.AddFormat(courier);
  file.SetCellFormat(1, 1, XF);
  file.SetCellFormat(1, 2, XF);
  file.SetCellFromString(1, 1, u"12.5");
  file.SetCellFromString(1, 2, u"5%");
  // A plain number keeps the cell's format index unchanged.
  EXPECT_EQ(XF, file.GetCellFormat(1, 1));
  const vv::TVvFormat percent = file.GetFormat(file.GetCellFormat(1, 2));
  // The percent text gets a format with its own number format, while the Courier font comes from
  // the cell's old format.
  EXPECT_EQ(u"0%", percent.Format);
  EXPECT_EQ(u"Courier New", percent.Font.Name);
}

TEST(XlsFileCells, OtherSheetsAreReadAndWrittenWithoutChangingTheActiveOne) {
  TXlsFile file;
  file.Open(Path("book.xls"));
  std::int32_t xf = -1;
  // Sheet 2 is read while sheet 1 stays active.
  EXPECT_EQ(u"not this sheet", file.GetCellValue(2, 1, 1, xf).AsString().Value());
  EXPECT_DOUBLE_EQ(42, file.GetCellValue(2, 10, 10, xf).AsNumber());
  // The row count is the last row holding a cell; the cell at 10,10 makes it 10.
  EXPECT_EQ(10, file.GetRowCount(2));
  file.Set_ActiveSheet(2);
  // SetRowHeight works on the active sheet, which is why sheet 2 is made active around it.
  file.SetRowHeight(20, 600);
  file.Set_ActiveSheet(1);
  EXPECT_EQ(10, file.GetRowCount(2)) << "a row of only a height holds no cell";
  EXPECT_EQ(10, file.ColCountInRow(2, 10));
  // The answer is the last used column, not the number of cells: row 4 holds four cells but
  // reports 6, column F.
  EXPECT_EQ(6, file.ColCountInRow(1, 4)) << "the last of A4, B4, D4 and F4";
  EXPECT_EQ(0, file.ColCountInRow(2, 5));
  // Row 1048577 lies one past 1048576; both the active-sheet form and the form taking a sheet must
  // throw for each of these rows.
  for (const std::int32_t row : {0, -1, INT32_MIN, 1048577}) {  // outside the sheet: the row error
    EXPECT_THROW(file.ColCountInRow(row), vv::EVereVadException) << row;
    EXPECT_THROW(file.ColCountInRow(2, row), vv::EVereVadException) << row;
  }

  // Sheet 2 is written without switching to it, and the next line checks that the active sheet is
  // still 1.
  file.SetCellValue(2, 3, 2, TCellValue(u"written"), -1);
  EXPECT_EQ(1, file.Get_ActiveSheet());
  // Without a sheet argument the read goes to active sheet 1, where 3,2 is empty.
  EXPECT_TRUE(file.GetCellValue(3, 2).IsEmpty());
  EXPECT_EQ(u"written", file.GetCellValue(2, 3, 2, xf).AsString().Value());
  const auto facts = vvtest::XlrdFacts(file, "other_sheet");
  // Only lines for sheet 2 cells are compared; the written cell at 3,2 sits between the two cells
  // the file already held.
  EXPECT_EQ(std::vector<std::string>({"sheet 2 cell 1,1 'not this sheet' fmt=General font=Arial,200,w400,i0,c32767 fill=0,64",
                                      "sheet 2 cell 3,2 'written' fmt=General font=Arial,200,w400,i0,c32767 fill=0,64",
                                      "sheet 2 cell 10,10 42.0 fmt=General font=Arial,200,w400,i0,c32767 fill=0,64"}),
            vvtest::FactsStarting(facts, "sheet 2 cell"));
}

TEST(XlsFileCells, CellsByIndexEmptyRowsAndTheShownText) {
  platform::TFormatSettingsGuard culture;
  platform::SetCulture(u"en-US");  // the texts are typed and shown as en-US does
  TXlsFile file;
  file.Open(Path("book.xls"));
  // Row 4 holds A4, B4, D4 and F4.
  struct Case {
    std::int32_t Index;
    std::u16string Shown;
    std::int32_t Col;
  };
  // Index 5 lies past the four cells and index 0 before the first, so both map to column 0 and
  // read as empty.
  const Case cases[] = {{1, u"SPL", 1}, {2, u"2024-12-31", 2}, {3, u"25%", 4}, {4, u"1.5", 6}, {5, u"", 0}, {0, u"", 0}};
  for (const Case& c : cases) {
    std::int32_t xf = 99;  // set by every read, to -1 for no cell
    const TCellValue value = file.GetCellValueIndexed(4, c.Index, xf);
    EXPECT_EQ(c.Col, file.ColFromIndex(4, c.Index)) << c.Index;
    if (c.Col == 0) {
      EXPECT_TRUE(value.IsEmpty()) << c.Index;
      EXPECT_EQ(-1, xf);
      continue;
    }
    // For an occupied column, ColToIndex gives back the index ColFromIndex started from.
    EXPECT_EQ(c.Index, file.ColToIndex(4, c.Col));
    std::int32_t placeXF = -1;
    // The read by index and the read by column must give the same value and the same format.
    EXPECT_EQ(value, file.GetCellValue(4, c.Col, placeXF)) << c.Index;
    EXPECT_EQ(placeXF, xf);
    EXPECT_EQ(c.Shown, file.GetStringFromCell(4, c.Col).Value()) << c.Index;
  }
  // C4 holds no cell, so column 3 has no index and gives 0.
  EXPECT_EQ(0, file.ColToIndex(4, 3));
  // The thousands comma and the decimal point come from the en-US culture set above.
  EXPECT_EQ(u"-1,234.50", file.GetStringFromCell(2, 4).Value());
  EXPECT_EQ(u"", file.GetStringFromCell(3, 1).Value());
  EXPECT_TRUE(file.IsEmptyRow(3));
  EXPECT_FALSE(file.IsEmptyRow(4));
  // A row far past the data, such as row 100, counts as empty.
  EXPECT_TRUE(file.IsEmptyRow(100));
}

TEST(XlsFileCells, RowCountReachesTheFirstRow) {
  TXlsFile file;
  file.NewFile(1);
  EXPECT_EQ(0, file.GetRowCount(1));
  file.SetCellValue(1, 3, TCellValue(2.0), -1);
  // The count reaches row 1 from a cell in column 3 alone, so it goes by the last row holding a
  // cell.
  EXPECT_EQ(1, file.GetRowCount(1));
}

// A source cell with its own font, fill and number format under a style of its own.
std::int32_t AddSourceCell(TXlsFile& source) {
  // The Money style starts from Normal with a Courier font, and the cell format then names it as
  // its parent.
  vv::TVvFormat style = source.GetStyle(u"Normal");
  style.Font.Name = u"Courier New";
  source.SetStyle(u"Money", style);
  vv::TVvFormat format = source.GetFormat(0);
  format.Parent = u"Money";
  format.LinkedStyle = vv::TLinkedStyle();
  format.Format = u"0.000";
  format.Font.Name = u"Courier New";
  format.Font.Style = vv::TVvFontStyles::Bold;
  format.Font.Color = vv::TExcelColor::FromArgb(0xFF, 0, 0);
  format.FillPattern.Pattern = vv::TVvPatternStyle::Solid;
  format.FillPattern.FgColor = vv::TExcelColor::FromArgb(0xFF, 0xFF, 0);
  // The returned index lets the copies compare against this format; A1 holds a number, B1 text,
  // and C1 is a formatted blank.
  const std::int32_t xf = source.AddFormat(format);
  source.SetCellValue(1, 1, TCellValue(1.25), xf);
  source.SetCellValue(1, 2, TCellValue(u"text"), xf);
  source.SetCellFormat(1, 3, xf);
  return xf;
}

TEST(XlsFileCells, CopyCellBetweenWorkbooksBringsFormatsFontsAndStyle) {
  TXlsFile source;
  source.NewFile(1);
  const std::int32_t sourceXF = AddSourceCell(source);
  TXlsFile dest;
  dest.NewFile(1);
  // The destination cell is filled first so that the copy from an empty source has something to
  // clear.
  dest.SetCellValue(5, 5, TCellValue(u"cleared"), -1);

  struct Case {
    // Mode goes straight to CopyCell; these cases use 0 and 5.
    std::int32_t SourceCol, DestRow, DestCol, Mode;
    TCellValue Expected;
    bool Formatted;
  };
  const Case cases[] = {
      {1, 1, 1, 0, TCellValue(1.25), true},       // number
      {2, 2, 1, 0, TCellValue(u"text"), true},    // text, re-entered in this workbook's strings
      {3, 3, 1, 0, TCellValue(), true},           // formatted blank
      {1, 4, 1, 5, TCellValue(), true},           // format only
      {9, 5, 5, 0, TCellValue(), false},          // an empty source clears the destination
  };
  for (const Case& c : cases) {
    // All cases copy from row 1 of sheet 1 into the same destination, so formats brought over by
    // earlier cases are already there when later ones run.
    dest.CopyCell(&source, 1, 1, c.SourceCol, c.DestRow, c.DestCol, c.Mode);
    std::int32_t xf = -1;
    EXPECT_EQ(c.Expected, dest.GetCellValue(c.DestRow, c.DestCol, xf)) << c.DestRow;
    if (!c.Formatted) {
      EXPECT_EQ(-1, xf);
      continue;
    }
    // The destination index need not equal sourceXF, so the two formats are compared by their
    // contents.
    const vv::TVvFormat got = dest.GetFormat(xf);
    const vv::TVvFormat want = source.GetFormat(sourceXF);
    EXPECT_EQ(u"0.000", got.Format);
    EXPECT_EQ(want.Font, got.Font);
    EXPECT_EQ(u"Money", got.Parent);
    // Each colour is resolved against its own workbook, because the two palettes are free to
    // differ.
    EXPECT_EQ(want.FillPattern.FgColor.ToColor(&source), got.FillPattern.FgColor.ToColor(&dest));
  }
  // The parent style itself is brought over, not only its name.
  EXPECT_EQ(u"Courier New", dest.GetStyle(u"Money").Font.Name);

  const auto facts = vvtest::XlrdFacts(dest, "copy_between");
  EXPECT_EQ(std::vector<std::string>({"sheet 1 cell 1,1 1.25 fmt=0.000 font=Courier New,200,w700,i0,c10 fill=1,13",
                                      "sheet 1 cell 2,1 'text' fmt=0.000 font=Courier New,200,w700,i0,c10 fill=1,13",
                                      "sheet 1 cell 3,1 '' fmt=0.000 font=Courier New,200,w700,i0,c10 fill=1,13",
                                      "sheet 1 cell 4,1 '' fmt=0.000 font=Courier New,200,w700,i0,c10 fill=1,13"}),
            vvtest::FactsStarting(facts, "sheet 1 cell"));
  // Exactly one Money style remains after four formatted copies, so repeated copies add no
  // duplicate style.
  EXPECT_EQ(1u, vvtest::FactsStarting(facts, "style Money").size());
}

TEST(XlsFileCells, CopyCellBetweenWorkbooksKeepsColoursOfAChangedPalette) {
  const vv::TUIColor teal = vv::TUIColor::FromArgb(0x12, 0x34, 0x56);
  TXlsFile source;
  source.NewFile(1);
  // Only the source palette changes; position 10 in the destination keeps its standard colour.
  source.SetColorPalette(10, teal);
  vv::TVvFormat format = source.GetFormat(0);
  format.Font.Color = vv::TExcelColor::FromIndex(10);
  vv::TVvFont runFont = source.GetFont(0);
  runFont.Color = vv::TExcelColor::FromIndex(10);
  // The run starting at character 1 and the cell format both use palette position 10.
  source.SetCellValue(1, 1, TCellValue(vv::TRichString(u"ab", {{1, runFont}})), source.AddFormat(format));

  TXlsFile dest;
  dest.NewFile(1);
  dest.CopyCell(&source, 1, 1, 1, 1, 1, 0);
  std::int32_t xf = -1;
  const TCellValue copied = dest.GetCellValue(1, 1, xf);
  ASSERT_TRUE(copied.IsString());
  ASSERT_EQ(1, copied.AsString().Get_RTFRunCount());
  // Resolved against the destination, the run colour is still teal, which index 10 alone would not
  // give there.
  EXPECT_EQ(teal, copied.AsString().RTFRun(0).Font.Color.ToColor(&dest));
  EXPECT_EQ(teal, dest.GetFormat(xf).Font.Color.ToColor(&dest));
}

TEST(XlsFileCells, CopyCellWithinAWorkbookKeepsTheFormatIndex) {
  TXlsFile file;
  file.NewFile(1);
  const std::int32_t xf = AddSourceCell(file);
  // The count is taken after setup, so copies within the workbook must add no format.
  const std::int32_t formats = file.Get_FormatCount();
  file.CopyCell(nullptr, 1, 1, 2, 1, 2, 0);  // onto itself's row below
  file.CopyCell(nullptr, 1, 1, 2, 1, 2, 0);  // twice: the same string entry gains a use
  // Passing the workbook itself as the source gives the same outcome as passing null: the format
  // count stays unchanged.
  file.CopyCell(&file, 1, 1, 1, 1, 1, 0);     // onto itself
  std::int32_t got = -1;
  EXPECT_EQ(u"text", file.GetCellValue(1, 2, got).AsString().Value());
  EXPECT_EQ(xf, got);
  EXPECT_DOUBLE_EQ(1.25, file.GetCellValue(1, 1, got).AsNumber());
  EXPECT_EQ(formats, file.Get_FormatCount());
  // The copy from A1 to C3 brings only the format: C3 stays empty but takes the same index.
  file.CopyCell(nullptr, 1, 1, 1, 3, 3, 2);  // mode 2: the format alone
  EXPECT_TRUE(file.GetCellValue(3, 3, got).IsEmpty());
  EXPECT_EQ(xf, got);
  // This file has one sheet, so the bounds are 1 and 1.
  EXPECT_EQ("Sheet number \"2\" invalid. Must be between 1 and 1",
            MessageOf([&] { file.CopyCell(nullptr, 2, 1, 1, 1, 1, 0); }));
}

}  // namespace
