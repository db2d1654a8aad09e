// Rows and columns through the entry object, and what an independent reader sees of them.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XlsFileXlrd.h"
#include "platform/Text.h"

namespace {

using vv::TCellValue;
using vv::TXlsFile;
using vvtest::MessageOf;

TEST(XlsFileRowsCols, RowSettingsReachTheSavedFile) {
  TXlsFile file;
  file.NewFile(1);
  // Fresh rows report the default height and have automatic height turned on.
  const std::int32_t defaultHeight = file.DefaultRowHeightVisual();
  EXPECT_EQ(defaultHeight, file.GetRowHeight(2));
  EXPECT_TRUE(file.GetAutoRowHeight(2));

  file.SetRowHeight(2, 600);
  file.SetRowHidden(3, true);
  file.SetRowHeight(4, 400);
  file.SetRowHidden(4, true);
  // Rows 5 to 7 get level 2, then row 6 alone is raised to 3.
  file.SetRowOutlineLevel(5, 7, 2);
  file.SetRowOutlineLevel(6, 3);
  // Setting a flag to its current value on an absent row creates nothing. That is why the row
  // count below is 9 and the saved file has no row 8.
  file.SetRowHidden(8, false);  // a row that does not exist stays so
  // The height is cut to 8192, as the row 9 case expects.
  file.SetRowHeight(9, 20000);  // cut to the largest height

  struct Case {
    std::int32_t Row, Height, Visible, Level;
    bool Hidden, Auto;
  };
  // Visible is the height asked for with the second argument true, and it is 0 for hidden rows. An
  // explicit height turns automatic height off, as rows 2, 4 and 9 show. Hiding a row alone keeps
  // it on, as row 3 shows.
  const Case cases[] = {{2, 600, 600, 0, false, false}, {3, defaultHeight, 0, 0, true, true},
                        {4, 400, 0, 0, true, false},    {5, defaultHeight, defaultHeight, 2, false, true},
                        {6, defaultHeight, defaultHeight, 3, false, true}, {7, defaultHeight, defaultHeight, 2, false, true},
                        {9, 8192, 8192, 0, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.Height, file.GetRowHeight(c.Row)) << c.Row;
    EXPECT_EQ(c.Visible, file.GetRowHeight(c.Row, true)) << c.Row;
    EXPECT_EQ(c.Hidden, file.GetRowHidden(c.Row)) << c.Row;
    EXPECT_EQ(c.Level, file.GetRowOutlineLevel(c.Row)) << c.Row;
    EXPECT_EQ(c.Auto, file.GetAutoRowHeight(c.Row)) << c.Row;
  }
  // The row count is the highest row touched, 9. Row 8 does not count because it was never
  // created.
  EXPECT_EQ(9, file.Get_RowCount());
  EXPECT_EQ("Invalid value for parameter \"OutlineLevel\": 8 is not on the range 0 - 7",
            MessageOf([&] { file.SetRowOutlineLevel(1, 8); }));
  EXPECT_EQ("Invalid value for parameter \"Height\": -1 is not on the range 0 - 2147483647",
            MessageOf([&] { file.SetRowHeight(1, -1); }));
  // The refused calls above left row 1 as it was.
  EXPECT_EQ(0, file.GetRowOutlineLevel(1));

  const auto facts = vvtest::XlrdFacts(file, "rows");
  const std::string d = std::to_string(defaultHeight);
  // The saved rows read back with the same heights, flags and levels. Hidden row 3 keeps the
  // default height, and row 8 is absent.
  EXPECT_EQ(std::vector<std::string>({
                "sheet 1 row 2 height=600 hidden=0 level=0 collapsed=0 xf=-1",
                "sheet 1 row 3 height=" + d + " hidden=1 level=0 collapsed=0 xf=-1",
                "sheet 1 row 4 height=400 hidden=1 level=0 collapsed=0 xf=-1",
                "sheet 1 row 5 height=" + d + " hidden=0 level=2 collapsed=0 xf=-1",
                "sheet 1 row 6 height=" + d + " hidden=0 level=3 collapsed=0 xf=-1",
                "sheet 1 row 7 height=" + d + " hidden=0 level=2 collapsed=0 xf=-1",
                "sheet 1 row 9 height=8192 hidden=0 level=0 collapsed=0 xf=-1",
            }),
            vvtest::FactsStarting(facts, "sheet 1 row"));

  // Automatic height can be turned back on after an explicit height. Turning it off for row 6
  // leaves row 7, from the same call range, as it was.
  file.SetAutoRowHeight(2, true);
  file.SetAutoRowHeight(6, false);
  EXPECT_TRUE(file.GetAutoRowHeight(2));
  EXPECT_FALSE(file.GetAutoRowHeight(6));
  EXPECT_TRUE(file.GetAutoRowHeight(7));
}

TEST(XlsFileRowsCols, ColumnSettingsReachTheSavedFile) {
  TXlsFile file;
  file.NewFile(1);
  const std::int32_t defaultWidth = file.Get_DefaultColWidth();
  EXPECT_EQ(defaultWidth, file.GetColWidth(3));
  // An untouched column counts as not formatted.
  EXPECT_TRUE(file.IsNotFormattedCol(3));

  // Column C is never touched, and column E gets both a width and the hidden flag. Columns 8 and 9
  // share level 1 until column 9 is raised to 4.
  file.SetColWidth(2, 3000);
  file.SetColWidth(4, 5, 4000);
  file.SetColHidden(5, true);
  file.SetColHidden(6, 7, true);
  file.SetColOutlineLevel(8, 9, 1);
  file.SetColOutlineLevel(9, 4);

  struct Case {
    std::int32_t Col, Width, Visible, Level;
    bool Hidden;
  };
  // Visible width is 0 for hidden columns, just as for rows. Column 10 is untouched and reports
  // the default width.
  const Case cases[] = {{2, 3000, 3000, 0, false}, {4, 4000, 4000, 0, false},
                        {5, 4000, 0, 0, true},     {6, defaultWidth, 0, 0, true},
                        {8, defaultWidth, defaultWidth, 1, false}, {9, defaultWidth, defaultWidth, 4, false},
                        {10, defaultWidth, defaultWidth, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.Width, file.GetColWidth(c.Col)) << c.Col;
    EXPECT_EQ(c.Visible, file.GetColWidth(c.Col, true)) << c.Col;
    EXPECT_EQ(c.Hidden, file.GetColHidden(c.Col)) << c.Col;
    EXPECT_EQ(c.Level, file.GetColOutlineLevel(c.Col)) << c.Col;
  }
  // Column 9 is the highest column with settings, which gives 9. No cells hold data, which gives 0
  // for the data-only count.
  EXPECT_EQ(9, file.Get_ColCount());
  EXPECT_EQ(0, file.Get_ColCountOnlyData());
  EXPECT_EQ("Invalid value for parameter \"OutlineLevel\": -1 is not on the range 0 - 7",
            MessageOf([&] { file.SetColOutlineLevel(1, -1); }));
  EXPECT_EQ("Invalid value for parameter \"Width\": 65536 is not on the range 0 - 65535",
            MessageOf([&] { file.SetColWidth(1, 65536); }));
  // Each call reaches column 16385, one past the last column. Each must fail with the same
  // message.
  const std::function<void()> pastTheLastColumn[] = {
      [&] { file.SetColWidth(16385, 100); },
      [&] { file.SetColWidth(1, 16385, 100); },
      [&] { file.SetColFormat(1, 16385, 0, true); },
      [&] { file.SetColHidden(1, 16385, true); },
      [&] { file.SetColOutlineLevel(1, 16385, 1); },
      [&] { file.CopyColFormats(nullptr, 1, 2, 16384); },  // the copy of column B would land past the grid
  };
  for (const auto& call : pastTheLastColumn) EXPECT_EQ("Invalid column index: \"16385\"", MessageOf(call));

  // Columns D and E share width 4000 but come back as separate blocks because only E is hidden.
  // The third block runs to column G even though only column F was asked for, since F and G were
  // hidden together.
  const auto blocks = file.GetColumnBlocks(4, 6);
  ASSERT_EQ(3u, blocks.size());
  EXPECT_EQ((vv::TExcelFile::TColumnBlock{4, 4, 4000, 0, 2}), blocks[0]);
  EXPECT_EQ((vv::TExcelFile::TColumnBlock{5, 5, 4000, 0, 3}), blocks[1]);
  EXPECT_EQ(6, blocks[2].FirstCol);
  EXPECT_EQ(7, blocks[2].LastCol);

  // Columns 200-256 are set, saved as xls and reopened. Loading turns the run ending at column 256
  // into one block that reaches 16384.
  TXlsFile toTheEnd;  // a loaded COLINFO that reaches the last BIFF8 column covers the rest of the grid
  toTheEnd.NewFile(1);
  toTheEnd.SetColWidth(200, 256, 3000);
  vv::TMemoryStream saved;
  toTheEnd.Save(saved, vv::TFileFormats::Xls, u'\t');
  // The stream is rewound, so Open reads from its start.
  saved.SetPosition(0);
  toTheEnd.Open(saved);
  const auto lastBlocks = toTheEnd.GetColumnBlocks(200, 16384);
  ASSERT_EQ(1u, lastBlocks.size());
  EXPECT_EQ(16384, lastBlocks[0].LastCol);

  const auto facts = vvtest::XlrdFacts(file, "cols");
  const std::string d = std::to_string(defaultWidth);
  EXPECT_EQ(std::vector<std::string>({
                "sheet 1 col 2 width=3000 hidden=0 level=0 collapsed=0",
                "sheet 1 col 4 width=4000 hidden=0 level=0 collapsed=0",
                "sheet 1 col 5 width=4000 hidden=1 level=0 collapsed=0",
                "sheet 1 col 6 width=" + d + " hidden=1 level=0 collapsed=0",
                "sheet 1 col 7 width=" + d + " hidden=1 level=0 collapsed=0",
                "sheet 1 col 8 width=" + d + " hidden=0 level=1 collapsed=0",
                "sheet 1 col 9 width=" + d + " hidden=0 level=4 collapsed=0",
            }),
            vvtest::FactsStarting(facts, "sheet 1 col"));

  // Only column 12 changes. Column 13 keeps the default width.
  file.SetColWidthInternal(12, 2000);
  EXPECT_EQ(2000, file.GetColWidth(12));
  EXPECT_EQ(defaultWidth, file.GetColWidth(13));
}

TEST(XlsFileRowsCols, RowAndColumnFormatsAndTheFormatOfNewCells) {
  TXlsFile file;
  file.NewFile(1);
  vv::TVvFormat format = file.GetFormat(0);
  format.Format = u"0.0";
  const std::int32_t tenths = file.AddFormat(format);
  format.Format = u"0%";
  const std::int32_t percent = file.AddFormat(format);
  // A2 already exists when row 2 is formatted, so it checks what happens to existing cells.
  file.SetCellValue(2, 1, TCellValue(1.0), -1);
  file.SetRowFormat(2, tenths);
  file.SetColFormat(3, percent);
  file.SetColFormat(5, 6, tenths, false);
  file.SetCellValue(2, 2, TCellValue(2.0), -1);
  file.SetCellValue(4, 3, TCellValue(0.5), -1);

  EXPECT_EQ(tenths, file.GetRowFormat(2));
  EXPECT_EQ(-1, file.GetRowFormat(3));
  EXPECT_EQ(percent, file.GetColFormat(3));
  EXPECT_EQ(tenths, file.GetColFormat(6));
  EXPECT_EQ(-1, file.GetColFormat(7));
  EXPECT_FALSE(file.IsNotFormattedCol(3));
  EXPECT_EQ(tenths, file.GetCellFormat(2, 1));  // reset with the row
  EXPECT_EQ(tenths, file.GetCellFormat(2, 2));  // new cell in a formatted row
  EXPECT_EQ(percent, file.GetCellFormat(4, 3));  // new cell in a formatted column
  EXPECT_EQ(2, file.Get_ColFormatCount());  // runs C and E:F
  // A valid index runs from -1 to one less than the format count, so the count itself is refused.
  EXPECT_EQ("Invalid value for parameter \"XF\": " + std::to_string(file.Get_FormatCount()) +
                " is not on the range -1 - " + std::to_string(file.Get_FormatCount() - 1),
            MessageOf([&] { file.SetRowFormat(1, file.Get_FormatCount()); }));

  // The independent reader sees each cell's format, both for the reset cell and for the new cells.
  const auto facts = vvtest::XlrdFacts(file, "row_col_formats");
  EXPECT_EQ(std::vector<std::string>({
                "sheet 1 cell 2,1 1.0 fmt=0.0 font=Arial,200,w400,i0,c32767 fill=0,64",
                "sheet 1 cell 2,2 2.0 fmt=0.0 font=Arial,200,w400,i0,c32767 fill=0,64",
                "sheet 1 cell 4,3 0.5 fmt=0% font=Arial,200,w400,i0,c32767 fill=0,64",
            }),
            vvtest::FactsStarting(facts, "sheet 1 cell"));

  // A cell already in a column takes the column's format only when the column is reset.
  file.SetCellValue(1, 8, TCellValue(1.0), -1);
  file.SetCellValue(1, 9, TCellValue(1.0), -1);
  file.SetColFormat(8, tenths, true);
  file.SetColFormat(9, tenths, false);
  EXPECT_EQ(tenths, file.GetCellFormat(1, 8));
  EXPECT_EQ(0, file.GetCellFormat(1, 9));
  // Format 0 and no format leave a column unformatted.
  file.SetColFormat(8, 0);
  file.SetColFormat(9, -1);
  EXPECT_TRUE(file.IsNotFormattedCol(8));
  EXPECT_TRUE(file.IsNotFormattedCol(9));
  // Within a workbook a column copy keeps the format index.
  const std::int32_t formats = file.Get_FormatCount();
  // A null source copies within this workbook. Column C's format index is reused and no format is
  // added.
  file.CopyColFormats(nullptr, 3, 3, 10);
  EXPECT_EQ(percent, file.GetColFormat(10));
  EXPECT_EQ(formats, file.Get_FormatCount());
}

TEST(XlsFileRowsCols, DefaultsOptionsIndexesAndOutlineNodes) {
  TXlsFile file;
  file.NewFile(1);
  // The setter accepts 0 to 8192, so both 8192 and 0 are kept and 8193 is refused.
  file.Set_DefaultRowHeight(8192);  // the highest a row can be
  EXPECT_EQ(8192, file.Get_DefaultRowHeight());
  EXPECT_EQ("Invalid value for parameter \"DefaultRowHeight\": 8193 is not on the range 0 - 8192",
            MessageOf([&] { file.Set_DefaultRowHeight(8193); }));
  file.Set_DefaultRowHeight(0);
  EXPECT_EQ(0, file.Get_DefaultRowHeight());
  file.Set_DefaultRowHeight(300);
  EXPECT_EQ(300, file.Get_DefaultRowHeight());
  EXPECT_EQ(300, file.DefaultRowHeightVisual());
  file.Set_DefaultRowHeightAutomatic(false);
  EXPECT_FALSE(file.Get_DefaultRowHeightAutomatic());
  file.Set_DefaultRowHidden(true);
  EXPECT_TRUE(file.Get_DefaultRowHidden());
  // While default rows are hidden, their visible default height is 0. The stored default height
  // stays 300.
  EXPECT_EQ(0, file.DefaultRowHeightVisual());
  file.Set_DefaultRowHidden(false);
  EXPECT_FALSE(file.Get_DefaultRowHidden());
  file.Set_DefaultRowHeightAutomatic(true);
  EXPECT_TRUE(file.Get_DefaultRowHeightAutomatic());
  file.Set_DefaultRowHeightAutomatic(false);
  file.Set_DefaultColWidth(0);
  EXPECT_EQ(0, file.Get_DefaultColWidth());
  file.Set_DefaultColWidth(3000);
  EXPECT_EQ(3000, file.Get_DefaultColWidth());

  // Setting 0x10 reads back as 0x110, so the store adds the 0x100 bit to row options. Column
  // options read back exactly as they were set.
  file.SetRowOptions(2, 0x10);
  EXPECT_EQ(0x110, file.GetRowOptions(2));
  file.SetColOptions(2, 0x1000);
  EXPECT_EQ(0x1000, file.GetColOptions(2));
  EXPECT_EQ(0, file.GetColOptions(3));
  file.SetColOptions(10, 0xFFFF);
  EXPECT_EQ(0xFFFF, file.GetColOptions(10));
  file.SetColOptions(10, 0);
  EXPECT_EQ(0, file.GetColOptions(10));
  EXPECT_EQ("Invalid value for parameter \"Options\": 65536 is not on the range 0 - 65535",
            MessageOf([&] { file.SetColOptions(10, 0x10000); }));

  // Rows 3-5 are a group whose summary is row 6 (summaries below); columns likewise.
  file.SetRowOutlineLevel(3, 5, 1);
  file.SetColOutlineLevel(3, 5, 1);
  // Row 6 gets option 0x10 and is then reported as a collapsed node. Column 6 counts as collapsed
  // only after option 0x1000 is set.
  file.SetRowOptions(6, 0x10);
  struct Case {
    std::int32_t Index;
    bool Node;
  };
  // With summaries below and to the right, only index 6 is a node. It follows the level-1 group
  // 3-5. The grouped indexes 3-5 are not nodes, and neither are 2 or 7.
  for (const Case& c : {Case{2, false}, Case{3, false}, Case{5, false}, Case{6, true}, Case{7, false}}) {
    EXPECT_EQ(c.Node, file.IsOutlineNodeRow(c.Index)) << c.Index;
    EXPECT_EQ(c.Node, file.IsOutlineNodeCol(c.Index)) << c.Index;
  }
  EXPECT_TRUE(file.IsOutlineNodeCollapsedRow(6));
  EXPECT_FALSE(file.IsOutlineNodeCollapsedCol(6));
  file.SetColOptions(6, 0x1000);
  EXPECT_TRUE(file.IsOutlineNodeCollapsedCol(6));
  EXPECT_EQ("\"AutofitRow\" is not supported by this workbook engine.", MessageOf([&] { file.AutofitRow(1, 2); }));

  // The saved sheet carries the 3000 default width as its standard width, next to a separate
  // default column width value, and keeps the 300 default row height.
  const auto facts = vvtest::XlrdFacts(file, "defaults");
  EXPECT_EQ(std::vector<std::string>({"sheet 1 defcolwidth=8 standardwidth=3000 defrowheight=300"}),
            vvtest::FactsStarting(facts, "sheet 1 def"));
}

TEST(XlsFileRowsCols, ColumnFormatsCopiedFromAnotherWorkbook) {
  TXlsFile source;
  source.NewFile(1);
  vv::TVvFormat format = source.GetFormat(0);
  format.Format = u"0.0000";
  format.Font.Name = u"Verdana";
  // The format's font lives in the source workbook. After the copy, dest must have a format of its
  // own with the same number format and font.
  const std::int32_t xf = source.AddFormat(format);
  source.SetColFormat(2, xf);
  source.SetColWidth(2, 5000);
  source.SetColHidden(3, true);

  TXlsFile dest;
  dest.NewFile(1);
  // Columns B and C of the source go to dest columns E and F, with width, hidden flag and format.
  dest.CopyColFormats(&source, 2, 3, 5);
  EXPECT_EQ(5000, dest.GetColWidth(5));
  EXPECT_TRUE(dest.GetColHidden(6));
  const vv::TVvFormat copied = dest.GetFormat(dest.GetColFormat(5));
  EXPECT_EQ(u"0.0000", copied.Format);
  EXPECT_EQ(u"Verdana", copied.Font.Name);
  // Column options 1 mark the hidden column, which keeps the default width shared by both
  // workbooks.
  EXPECT_EQ(1, dest.GetColOptions(6)) << "hidden, at the default width of both";
  // From a source of another default width columns keep the source's width, as widths of their
  // own; the column after the copy is left alone.
  TXlsFile wide;
  wide.NewFile(1);
  wide.Set_DefaultColWidth(3000);
  wide.SetColHidden(5, true);
  dest.SetColWidth(10, 1234);
  dest.CopyColFormats(&wide, 4, 5, 8);
  EXPECT_EQ(3000, dest.GetColWidth(8));
  EXPECT_EQ(3000, dest.GetColWidth(9));
  EXPECT_EQ(3, dest.GetColOptions(9));
  EXPECT_EQ(1234, dest.GetColWidth(10));
  dest.CopyColFormats(&source, 2, 2, 11);  // a single column
  EXPECT_EQ(5000, dest.GetColWidth(11));
  // A target column of 0 is below the first column and is refused.
  EXPECT_EQ("Invalid column index: \"0\"", MessageOf([&] { dest.CopyColFormats(&source, 2, 3, 0); }));
  // A new cell in column E takes the copied column format, which the saved file shows as 0.0000 in
  // Verdana.
  dest.SetCellValue(1, 5, TCellValue(1.0), -1);
  const auto facts = vvtest::XlrdFacts(dest, "copy_cols");
  EXPECT_EQ(std::vector<std::string>({"sheet 1 cell 1,5 1.0 fmt=0.0000 font=Verdana,200,w400,i0,c32767 fill=0,64"}),
            vvtest::FactsStarting(facts, "sheet 1 cell"));
}

}  // namespace

namespace {

// layout.xls (make_layout.py, python3-xlwt): B 4000 wide, C hidden, D at level 2; row 2 500
// high, row 3 hidden, row 4 at level 1; A1 and B2 bold Verdana on yellow as 0.00.
TEST(XlsFileRowsCols, AnotherWritersSettingsAreReadChangedAndSavedAgain) {
  // BM_TEST_DATA is the folder of test files set by the build.
  const std::string name = std::string(BM_TEST_DATA) + "/xls_iface/layout.xls";
  TXlsFile file;
  file.Open(platform::U(name));
  EXPECT_EQ(4000, file.GetColWidth(2));
  EXPECT_TRUE(file.GetColHidden(3));
  EXPECT_EQ(2, file.GetColOutlineLevel(4));
  EXPECT_EQ(500, file.GetRowHeight(2));
  EXPECT_TRUE(file.GetRowHidden(3));
  EXPECT_EQ(1, file.GetRowOutlineLevel(4));
  // B2's format is reused below to format D4.
  const std::int32_t bold = file.GetCellFormat(2, 2);
  const vv::TVvFormat format = file.GetFormat(bold);
  EXPECT_EQ(u"0.00", format.Format);
  EXPECT_EQ(u"Verdana", format.Font.Name);
  EXPECT_TRUE(vv::HasStyle(format.Font.Style, vv::TVvFontStyles::Bold));

  file.SetColWidth(2, 5000);
  file.SetColHidden(3, false);
  file.SetRowHidden(3, false);
  file.SetRowOutlineLevel(4, 0);
  file.SetRowHeight(5, 700);
  file.SetCellFormat(4, 4, bold);
  const auto facts = vvtest::XlrdFacts(file, "layout");
  // The order is rows, then columns, then cells. Row 3, no longer hidden, and column C, no longer
  // hidden, both stay in the output with their widths. Row 4 loses its level but is still written.
  // D4 comes out with B2's bold Verdana format.
  EXPECT_EQ(std::vector<std::string>({
                "sheet 1 row 1 height=255 hidden=0 level=0 collapsed=0 xf=-1",
                "sheet 1 row 2 height=500 hidden=0 level=0 collapsed=0 xf=-1",
                "sheet 1 row 4 height=255 hidden=0 level=0 collapsed=0 xf=-1",  // row 3, plain again, is dropped
                "sheet 1 row 5 height=700 hidden=0 level=0 collapsed=0 xf=-1",
                "sheet 1 col 2 width=5000 hidden=0 level=0 collapsed=0",
                "sheet 1 col 3 width=2962 hidden=0 level=0 collapsed=0",
                "sheet 1 col 4 width=2962 hidden=0 level=2 collapsed=0",
                "sheet 1 cell 1,1 'title' fmt=0.00 font=Verdana,200,w700,i0,c32767 fill=1,13",
                "sheet 1 cell 2,2 2.5 fmt=0.00 font=Verdana,200,w700,i0,c32767 fill=1,13",
                "sheet 1 cell 4,4 'grouped' fmt=0.00 font=Verdana,200,w700,i0,c32767 fill=1,13",
            }),
            [&] {
              // The three groups of facts are joined in row, column, cell order so the list can be
              // compared in one check.
              auto lines = vvtest::FactsStarting(facts, "sheet 1 row");
              for (const auto& prefix : {"sheet 1 col", "sheet 1 cell"})
                for (const auto& line : vvtest::FactsStarting(facts, prefix)) lines.push_back(line);
              return lines;
            }());
}

// Rows 2-4 are a group with its summary in row 5, or in row 1 with summaries above; row 3 is
// nested in it, summarised by row 4, or row 2. Columns the same. A collapsed nested group stays
// hidden when its parent is shown again.
TEST(XlsFileRowsCols, OutlineNodesCollapseAndExpandWithTheirNestedGroups) {
  struct Step {
    std::int32_t Node;
    bool Collapse;
    const char* Hidden;  // rows and columns 2-5
  };
  const struct {
    const char* name;
    bool summaryAfter;
    // With summaries after, the first step names index 2. Index 2 is not a node there, so nothing
    // changes and its collapsed state is not checked. Collapsing 4 hides 3. Collapsing 5 hides
    // 2-4. Expanding 5 shows 2 and 4 again, but 3 stays hidden while 4 is collapsed.
    std::vector<Step> steps;  // the first names no node and changes nothing
  } directions[] = {
      {"summaries after", true,
       {{2, true, "...."}, {4, true, ".h.."}, {5, true, "hhh."}, {5, false, ".h.."}, {4, false, "...."},
        {5, true, "hhh."}, {5, false, "...."}}},
      {"summaries before", false,
       {{5, true, "...."}, {2, true, ".h.."}, {1, true, "hhh."}, {1, false, ".h.."}, {2, false, "...."},
        {1, true, "hhh."}, {1, false, "...."}}},
  };
  for (const auto& d : directions) {
    TXlsFile file;
    file.NewFile(1);
    file.Set_OutlineSummaryRowsBelowDetail(d.summaryAfter);
    file.Set_OutlineSummaryColsRightToDetail(d.summaryAfter);
    // Rows and columns 2-4 get level 1, and index 3 is raised to 2, which nests it inside the
    // group.
    file.SetRowOutlineLevel(2, 4, 1);
    file.SetRowOutlineLevel(3, 2);
    file.SetColOutlineLevel(2, 4, 1);
    file.SetColOutlineLevel(3, 2);
    // The string covers indexes 2-5, "h" for hidden. It checks that rows and columns agree, so one
    // string stands for both.
    const auto hidden = [&] {
      std::string rows, cols;
      for (std::int32_t i = 2; i <= 5; ++i) {
        rows += file.GetRowHidden(i) ? 'h' : '.';
        cols += file.GetColHidden(i) ? 'h' : '.';
      }
      EXPECT_EQ(rows, cols);
      return rows;
    };
    for (const Step& step : d.steps) {
      file.CollapseOutlineNodeRow(step.Node, step.Collapse);
      file.CollapseOutlineNodeCol(step.Node, step.Collapse);
      EXPECT_EQ(step.Hidden, hidden()) << d.name << ' ' << step.Node << (step.Collapse ? " collapsed" : " expanded");
      if (&step == &d.steps.front()) continue;
      EXPECT_EQ(step.Collapse, file.IsOutlineNodeCollapsedRow(step.Node)) << d.name << ' ' << step.Node;
      EXPECT_EQ(step.Collapse, file.IsOutlineNodeCollapsedCol(step.Node)) << d.name << ' ' << step.Node;
      // For columns, the collapsed state shows up as bit 0x1000 of the column options.
      EXPECT_EQ(step.Collapse, (file.GetColOptions(step.Node) & 0x1000) != 0) << d.name << ' ' << step.Node;
    }
  }
}

// The first row and the last column can hold detail and nodes too.
TEST(XlsFileRowsCols, OutlineNodesAtTheEdgesOfTheSheet) {
  TXlsFile file;
  file.NewFile(1);
  // Row 1 and column A are detail at level 1. With summaries after, their nodes are row 2 and
  // column B.
  file.SetRowOutlineLevel(1, 1, 1);
  file.SetColOutlineLevel(1, 1, 1);
  file.SetColOutlineLevel(16383, 16384, 1);
  EXPECT_FALSE(file.IsOutlineNodeRow(1));
  EXPECT_TRUE(file.IsOutlineNodeRow(2));
  EXPECT_FALSE(file.IsOutlineNodeCol(1));
  EXPECT_TRUE(file.IsOutlineNodeCol(2));
  // Columns 16383-16384 would need a node at 16385, which does not exist. So neither column is a
  // node, and 16384 counts as detail of level 1.
  EXPECT_FALSE(file.IsOutlineNodeCol(16384)) << "its detail is a column of its own level";
  EXPECT_FALSE(file.IsOutlineNodeCol(16383));
  file.CollapseOutlineNodeRow(2, true);
  file.CollapseOutlineNodeCol(2, true);
  EXPECT_TRUE(file.GetRowHidden(1));
  EXPECT_TRUE(file.GetColHidden(1));
  // With summaries to the left, column 16382 becomes the node of 16383-16384. Collapsing it hides
  // both.
  file.Set_OutlineSummaryColsRightToDetail(false);
  file.CollapseOutlineNodeCol(16382, true);
  EXPECT_TRUE(file.GetColHidden(16383));
  EXPECT_TRUE(file.GetColHidden(16384));
}

TEST(XlsFileRowsCols, AutofitMarksColumnCountsAndFormatParts) {
  TXlsFile file;
  file.NewFile(2);
  file.SetCellValue(2, 3, TCellValue(1.0), -1);
  file.SetColWidth(6, 6, 4000);
  // The autofit marks are kept per row and per column. Neighbouring rows and columns stay
  // unmarked.
  file.MarkRowForAutofit(2, true);
  file.MarkColForAutofit(6, true);
  EXPECT_TRUE(file.IsRowMarkedForAutofit(2));
  EXPECT_FALSE(file.IsRowMarkedForAutofit(3));
  EXPECT_TRUE(file.IsColMarkedForAutofit(6));
  EXPECT_FALSE(file.IsColMarkedForAutofit(5));
  EXPECT_FALSE(file.IsColMarkedForAutofit(7));
  // Counting only data gives 3 for the value in C2. Counting formats as well gives 6 because of
  // column F's width. Sheet 2 is empty and gives 0.
  EXPECT_EQ(3, file.GetColCount(1, false));
  EXPECT_EQ(6, file.GetColCount(1, true));
  EXPECT_EQ(0, file.GetColCount(2, true));
  EXPECT_NE(std::string::npos, MessageOf([&] { file.GetColCount(3, false); }).find("Sheet number \"3\" invalid"));

  vv::TVvFormat format = file.GetDefaultFormat();
  format.Format = u"0.00%";
  format.HAlignment = vv::THVvAlignment::Right;
  format.WrapText = true;
  // The format string, horizontal alignment and wrap setting each read back on their own from the
  // new index. Format 0 does not wrap.
  const std::int32_t xf = file.AddFormat(format);
  EXPECT_EQ(u"0.00%", file.GetFormatString(xf));
  EXPECT_EQ(vv::THVvAlignment::Right, file.GetFormatHorizontalAlign(xf));
  EXPECT_TRUE(file.GetFormatWraps(xf));
  EXPECT_FALSE(file.GetFormatWraps(0));
}

}  // namespace
