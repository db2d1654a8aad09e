// Formats, fonts and styles through the entry object, and what a saved file shows of them.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Source/Core/Formats/ExcelGradients.h"
#include "Source/Core/Formats/VvApplyFormat.h"
#include "Source/Core/StringComparers.h"
#include "Source/XlsAdapter/Records/FontRecord.h"
#include "XlsFileXlrd.h"

namespace {

using vv::TCellValue;
using vv::TVvFormat;
using vv::TXlsFile;
using vvtest::MessageOf;

// Red text in a thin box, as text ("@"); applied with FontColorAndBorders only the colour
// and the borders change.
TVvFormat RedBoxedText() {
  TVvFormat change = TVvFormat::Create();
  change.Font.Color = vv::TExcelColor::FromArgb(0xFF, 0, 0);
  change.Format = u"@";
  for (vv::TVvOneBorder* side : {&change.Borders.Left, &change.Borders.Right, &change.Borders.Top, &change.Borders.Bottom})
    side->Style = vv::TVvBorderStyle::Thin;
  return change;
}

vv::TVvApplyFormat FontColorAndBorders() {
  vv::TVvApplyFormat apply;
  apply.Font.Color = true;
  apply.Borders = vv::TVvApplyBorders::Create(true);
  return apply;
}

TEST(XlsFileFormats, FontsAndCountsOfANewWorkbook) {
  TXlsFile file;
  EXPECT_EQ("There is no open file.", MessageOf([&] { file.Get_FormatCount(); }));
  EXPECT_EQ("There is no open file.", MessageOf([&] { file.SetFont(0, vv::TVvFont()); }));
  file.NewFile(1);
  const std::int32_t fonts = file.Get_FontCount();
  EXPECT_GT(file.Get_FormatCount(), 0);
  EXPECT_GT(file.Get_StyleCount(), 0);
  EXPECT_EQ(file.GetFont(0), file.Get_GetDefaultFontNormalStyle());
  EXPECT_EQ(file.GetFont(0), file.Get_GetDefaultFont());

  vv::TVvFont font = file.GetFont(0);
  font.Name = u"Times New Roman";
  font.Size20 = 240;
  file.SetFont(0, font);
  EXPECT_EQ(font, file.GetFont(0));
  EXPECT_EQ(font, file.Get_GetDefaultFont());
  EXPECT_EQ(font, file.Get_GetDefaultFontNormalStyle());
  EXPECT_EQ(fonts, file.Get_FontCount());
  const std::int32_t last = vv::TFontRecordList::IndexOfPosition(fonts - 1);
  EXPECT_EQ("Invalid value for parameter \"FontIndex\": " + std::to_string(last + 1) + " is not on the range 0 - " +
                std::to_string(last),
            MessageOf([&] { file.SetFont(last + 1, font); }));

  file.SetCellValue(1, 1, TCellValue(1.0), -1);
  const auto facts = vvtest::XlrdFacts(file, "default_font");
  EXPECT_EQ(std::vector<std::string>({"sheet 1 cell 1,1 1.0 fmt=General font=Times New Roman,240,w400,i0,c32767 fill=0,64"}),
            vvtest::FactsStarting(facts, "sheet 1 cell"));

  // The default font is format 0's, which need not be font 0.
  TVvFormat courier = file.GetFormat(0);
  courier.Font.Name = u"Courier New";
  file.SetFormat(0, courier);
  EXPECT_EQ(u"Courier New", file.Get_GetDefaultFont().Name);
  EXPECT_EQ(font, file.GetFont(0));
}

TEST(XlsFileFormats, SetFormatReplacesInPlaceAndAStyleReachesItsCells) {
  TXlsFile file;
  file.NewFile(1);
  TVvFormat style = file.GetStyle(u"Normal");
  style.Font.Name = u"Courier New";
  style.Format = u"0.0";
  file.SetStyle(u"Plain", style);

  // One cell takes its font from the style, the other keeps its own.
  TVvFormat linked = file.GetStyle(u"Plain", true);
  linked.Format = u"0.00";
  linked.LinkedStyle = vv::TLinkedStyle();
  linked.LinkedStyle.LinkedFont = true;
  TVvFormat own = linked;
  own.Font.Name = u"Arial";
  own.LinkedStyle.LinkedFont = false;
  const std::int32_t linkedXF = file.AddFormat(linked);
  const std::int32_t ownXF = file.AddFormat(own);
  file.SetCellValue(1, 1, TCellValue(1.0), linkedXF);
  file.SetCellValue(1, 2, TCellValue(2.0), ownXF);

  EXPECT_EQ(u"Courier New", file.GetFormat(linkedXF).Font.Name);
  style.Font.Name = u"Tahoma";
  file.SetStyle(u"Plain", style);
  EXPECT_EQ(u"Tahoma", file.GetFormat(linkedXF).Font.Name);
  EXPECT_EQ(u"Arial", file.GetFormat(ownXF).Font.Name);
  EXPECT_EQ(u"0.00", file.GetFormat(linkedXF).Format);

  // A cell format replaced in place: every cell on it changes.
  TVvFormat replaced = file.GetFormat(ownXF);
  replaced.Format = u"0%";
  file.SetFormat(ownXF, replaced);
  EXPECT_EQ(u"0%", file.GetFormat(ownXF).Format);
  EXPECT_EQ(u"200%", file.GetStringFromCell(1, 2).Value());
  // A built-in parent the workbook lacks is added rather than dropped for Normal.
  const std::int32_t styles = file.Get_StyleCount();
  replaced.Parent = u"Good";
  file.SetFormat(ownXF, replaced);
  EXPECT_EQ(u"Good", file.GetFormat(ownXF).Parent);
  EXPECT_EQ(styles + 1, file.Get_StyleCount());
  const std::int32_t count = file.Get_FormatCount();
  EXPECT_EQ("Invalid value for parameter \"FormatIndex\": " + std::to_string(count) + " is not on the range 0 - " +
                std::to_string(count - 1),
            MessageOf([&] { file.SetFormat(count, replaced); }));

  const auto facts = vvtest::XlrdFacts(file, "set_format");
  EXPECT_EQ(std::vector<std::string>({"sheet 1 cell 1,1 1.0 fmt=0.00 font=Tahoma,200,w400,i0,c32767 fill=0,64",
                                      "sheet 1 cell 1,2 2.0 fmt=0% font=Arial,200,w400,i0,c32767 fill=0,64"}),
            vvtest::FactsStarting(facts, "sheet 1 cell"));
  EXPECT_EQ(1u, vvtest::FactsStarting(facts, "style Plain").size());

  // Normal, the first style, is replaced in place too: the default cell format follows it.
  TVvFormat normal = file.GetStyle(u"Normal");
  normal.Font.Name = u"Verdana";
  file.SetStyle(u"Normal", normal);
  EXPECT_EQ(u"Verdana", file.GetFormat(0).Font.Name);
}

TEST(XlsFileFormats, CellAndRangeFormatsAndPartialChanges) {
  TXlsFile file;
  file.NewFile(1);
  TVvFormat base = file.GetFormat(0);
  base.Format = u"0.000";
  const std::int32_t thousandths = file.AddFormat(base);
  file.SetCellValue(1, 1, TCellValue(1.0), -1);
  file.SetCellFormat(1, 1, 2, 2, thousandths);
  EXPECT_EQ(thousandths, file.GetCellFormat(1, 1));
  EXPECT_EQ(thousandths, file.GetCellFormat(1, 2, 2));
  EXPECT_EQ(thousandths, file.GetCellFormat(1, 2, 1));
  file.SetCellFormat(3, 3, 0);  // the default format makes no cell
  EXPECT_EQ(-1, file.GetCellFormat(3, 3));
  EXPECT_EQ("Invalid value for parameter \"XF\": -1 is not on the range 0 - " +
                std::to_string(file.Get_FormatCount() - 1),
            MessageOf([&] { file.SetCellFormat(1, 1, -1); }));
  EXPECT_EQ("Sheet number \"2\" invalid. Must be between 1 and 1", MessageOf([&] { file.GetCellFormat(2, 1, 1); }));

  // Red text and a box around B2:C3; every cell keeps its number format.
  const TVvFormat change = RedBoxedText();
  const vv::TVvApplyFormat apply = FontColorAndBorders();
  file.SetCellFormat(2, 2, 3, 3, change, apply, true);
  struct Case {
    std::int32_t Row, Col;
    std::u16string Format;
    bool Left, Right, Top, Bottom;
  };
  const Case cases[] = {{2, 2, u"0.000", true, false, true, false},
                        {2, 3, u"", false, true, true, false},
                        {3, 2, u"", true, false, false, true},
                        {3, 3, u"", false, true, false, true}};
  for (const Case& c : cases) {
    const TVvFormat got = file.GetFormat(file.GetCellFormat(c.Row, c.Col));
    EXPECT_EQ(c.Format, got.Format) << c.Row << "," << c.Col;
    EXPECT_EQ(0xFFFF0000u, got.Font.Color.ToColor(&file).ToArgb()) << c.Row << "," << c.Col;
    const auto drawn = [](const vv::TVvOneBorder& b) { return b.Style != vv::TVvBorderStyle::None; };
    EXPECT_EQ(c.Left, drawn(got.Borders.Left)) << c.Row << "," << c.Col;
    EXPECT_EQ(c.Right, drawn(got.Borders.Right)) << c.Row << "," << c.Col;
    EXPECT_EQ(c.Top, drawn(got.Borders.Top)) << c.Row << "," << c.Col;
    EXPECT_EQ(c.Bottom, drawn(got.Borders.Bottom)) << c.Row << "," << c.Col;
  }
}

// A style's format is refused as a cell format, leaving the cell formats as they were; a
// cell format copied from a style is added.
TEST(XlsFileFormats, AStyleFormatIsRefusedAsACellFormat) {
  TXlsFile file;
  EXPECT_EQ("There is no open file.", MessageOf([&] { file.AddFormat(TVvFormat::CreateStandard2007()); }));
  file.NewFile(1);
  const std::int32_t count = file.Get_FormatCount();
  TVvFormat style = file.GetStyle(u"Normal");
  ASSERT_TRUE(style.IsStyle);
  style.Format = u"0.0";
  EXPECT_EQ(0u, MessageOf([&] { file.AddFormat(style); }).rfind("Style formats cannot be added with AddFormat.", 0));
  EXPECT_EQ(count, file.Get_FormatCount());
  style.IsStyle = false;
  EXPECT_EQ(count, file.AddFormat(style));
  EXPECT_FALSE(file.GetFormat(count).IsStyle);
}

// A format index outside the list, such as the -1 of a missing cell, reads as cell format 0:
// a new cell given a number format by its text keeps the default cell format's font.
TEST(XlsFileFormats, AMissingFormatReadsAsTheDefault) {
  TXlsFile file;
  file.NewFile(1);
  TVvFormat changed = file.GetFormat(0);
  changed.Font.Name = u"Courier New";
  file.SetFormat(0, changed);
  for (const std::int32_t XF : {-1, file.Get_FormatCount()}) {
    const TVvFormat read = file.GetFormat(XF);
    EXPECT_EQ(u"Courier New", read.Font.Name) << XF;
    EXPECT_EQ(changed.Font.Size20, read.Font.Size20) << XF;
  }
  file.SetCellFromString(1, 1, u"50%");
  const TVvFormat percent = file.GetFormat(file.GetCellFormat(1, 1));
  EXPECT_EQ(u"0%", percent.Format);
  EXPECT_EQ(changed.Font, percent.Font);
}

// A format read back works its links to the parent style out afresh when added again: the
// number format a text gives a cell is its own, not Normal's, while the rest stays linked.
TEST(XlsFileFormats, AFormatReadBackWorksItsLinksOutAfresh) {
  TXlsFile file;
  file.NewFile(1);
  EXPECT_TRUE(file.GetFormat(0).LinkedStyle.AutomaticLink);
  file.SetCellFromString(1, 1, u"50%");
  const vv::TLinkedStyle links = file.GetFormat(file.GetCellFormat(1, 1)).LinkedStyle;
  EXPECT_FALSE(links.LinkedNumberFormat);
  EXPECT_TRUE(links.LinkedFont && links.LinkedAlignment && links.LinkedBorder && links.LinkedFill &&
              links.LinkedProtection);
}

// The gradient of a format read back is the caller's own: changing it in place changes neither
// what the workbook reports for that format nor what a partial change over its cells merges.
TEST(XlsFileFormats, AFormatReadBackOwnsItsGradient) {
  TXlsFile file;
  file.NewFile(1);
  const vv::TExcelColor red = vv::TExcelColor::FromArgb(0xFF, 0, 0), blue = vv::TExcelColor::FromArgb(0, 0, 0xFF);
  TVvFormat shaded = file.GetFormat(0);
  auto gradient = std::make_shared<vv::TExcelLinearGradient>();
  gradient->Stops.emplace(std::vector<vv::TGradientStop>{vv::TGradientStop::Create(red, 0),
                                                         vv::TGradientStop::Create(blue, 1)});
  shaded.FillPattern.SetGradient(gradient);
  const std::int32_t XF = file.AddFormat(shaded);
  file.SetCellValue(1, 1, TCellValue(1.0), XF);

  TVvFormat copy = file.GetFormat(XF);
  copy.FillPattern.Gradient()->Stops->front().Color = blue;
  EXPECT_EQ(red, file.GetFormat(XF).FillPattern.Gradient()->Stops->front().Color);

  vv::TVvApplyFormat bold;
  bold.Font.StyleMask = vv::TVvFontStyles::Bold;
  TVvFormat change = TVvFormat::Create();
  change.Font.Style = vv::TVvFontStyles::Bold;
  file.SetCellFormat(1, 1, 1, 1, change, bold, false);
  EXPECT_EQ(red, file.GetFormat(file.GetCellFormat(1, 1)).FillPattern.Gradient()->Stops->front().Color);
}

// A sheet with cells A1, D2 and B3, column C and row 5 formatted "0%", and the format
// "0.000" to set on ranges.
struct TRangeFormatSheet {
  TRangeFormatSheet() {
    file.NewFile(1);
    TVvFormat base = file.GetFormat(0);
    base.Format = u"0%";
    const std::int32_t percent = file.AddFormat(base);
    base.Format = u"0.000";
    thousandths = file.AddFormat(base);
    file.SetCellValue(1, 1, TCellValue(1.0), -1);
    file.SetCellValue(2, 4, TCellValue(2.0), -1);
    file.SetCellValue(3, 2, TCellValue(u"x"), -1);
    file.SetColFormat(3, 3, percent, false);
    file.SetRowFormat(5, percent, false);
  }
  // What xlrd shows at each probe ("row,col": "format colour sides"), and "cells": the count.
  std::map<std::string, std::string> Shown(const std::string& name, const std::vector<std::string>& probes) {
    const std::string path = vvtest::SaveXls(file, "range_format_" + name);
    std::string command = ShellQuote(std::string(BM_TEST_DATA) + "/xls_iface/shown_formats.py") + " " + ShellQuote(path);
    for (const std::string& p : probes) command += " " + p;
    int status = 0;
    std::istringstream out(vvtest::RunPython(command, status));
    std::map<std::string, std::string> shown;
    for (std::string key, rest; out >> key && std::getline(out, rest);) shown[key] = rest.substr(1);
    if (status != 0) shown["failed"] = "xlrd";
    return shown;
  }

  TXlsFile file;
  std::int32_t thousandths = 0;
};

constexpr std::int32_t LastRow = vv::TVvConsts::Get_Max_Rows() + 1;
constexpr std::int32_t LastCol = vv::TVvConsts::Get_Max_Columns() + 1;

struct TRangeCase {
  const char* Name;
  std::int32_t Row1, Col1, Row2, Col2;
  std::vector<std::pair<std::string, std::string>> Shown;  // probe, what it shows
  int Cells;
};

// Whole columns, whole rows and the whole sheet take the format through their column and row
// formats: cells are made only where a row or column format would hide the new one.
TEST(XlsFileFormats, RangeFormatOverWholeColumnsAndRows) {
  if (!vvtest::HasXlrd()) GTEST_SKIP() << "python3-xlrd is not installed";
  const std::string t = "0.000", p = "0%", g = "General";
  const TRangeCase cases[] = {
      {"columns", 1, 2, LastRow, 3,
       {{"1,2", t}, {"3,2", t}, {"2,3", t}, {"5,2", t}, {"5,3", t}, {"65536,3", t},
        {"1,1", g}, {"2,4", g}, {"5,1", p}, {"5,4", p}},
       5},  // B5 and C5: row 5's format would hide the columns'
      {"rows", 2, 1, 3, LastCol,
       {{"2,1", t}, {"2,3", t}, {"2,4", t}, {"3,2", t}, {"3,256", t}, {"1,1", g}, {"1,3", p}, {"4,3", p}, {"5,1", p}},
       3},
      {"sheet", 1, 1, LastRow, LastCol,
       {{"1,1", t}, {"2,4", t}, {"3,2", t}, {"1,3", t}, {"5,1", t}, {"5,3", t}, {"100,26", t}, {"65536,256", t}},
       3},
      {"block", 2, 2, 3, 3, {{"2,2", t}, {"2,3", t}, {"3,2", t}, {"3,3", t}, {"1,1", g}, {"1,3", p}, {"2,4", g}, {"4,3", p}},
       6}};
  for (const TRangeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRangeFormatSheet s;
    s.file.SetCellFormat(c.Row1, c.Col1, c.Row2, c.Col2, s.thousandths);
    std::vector<std::string> probes;
    for (const auto& [probe, format] : c.Shown) probes.push_back(probe);
    const std::map<std::string, std::string> shown = s.Shown(c.Name, probes);
    for (const auto& [probe, format] : c.Shown) {
      const auto found = shown.find(probe);
      EXPECT_EQ(found != shown.end() ? found->second.substr(0, found->second.find(' ')) : "none", format) << probe;
    }
    EXPECT_EQ(shown.count("cells") ? shown.at("cells") : "none", std::to_string(c.Cells));
  }
}

// The same spans with a partial change: red text and a box drawn on the range's outer lines.
// Every column, row and cell keeps its number format; edges no column or row format can draw
// get cells (the top of whole columns, the left of whole rows).
TEST(XlsFileFormats, PartialFormatOverWholeColumnsAndRows) {
  if (!vvtest::HasXlrd()) GTEST_SKIP() << "python3-xlrd is not installed";
  const TVvFormat change = RedBoxedText();
  const vv::TVvApplyFormat apply = FontColorAndBorders();
  const std::string red = " 10 ", plain = " 32767 0000", p = "0%", g = "General";
  const TRangeCase cases[] = {
      {"columns", 1, 2, LastRow, 3,
       {{"1,2", g + red + "1010"}, {"1,3", p + red + "0110"}, {"3,2", g + red + "1000"}, {"2,3", p + red + "0100"},
        {"5,2", p + red + "1000"}, {"5,3", p + red + "0100"}, {"65536,2", g + red + "1000"},
        {"1,1", g + plain}, {"5,1", p + plain}, {"2,4", g + plain}, {"1,4", g + plain}},
       7},  // B1 and C1 for the top edge, B5 and C5 under row 5's format
      {"rows", 2, 1, 3, LastCol,
       {{"2,1", g + red + "1010"}, {"3,1", g + red + "1001"}, {"2,3", p + red + "0010"}, {"3,3", p + red + "0001"},
        {"2,4", g + red + "0010"}, {"3,2", g + red + "0001"}, {"2,100", g + red + "0010"}, {"3,100", g + red + "0001"},
        {"1,3", p + plain}, {"4,1", g + plain}, {"5,1", p + plain}},
       7},  // A2 and A3 for the left edge, C2 and C3 under column C's format
      {"sheet", 1, 1, LastRow, LastCol,
       {{"1,1", g + red + "1010"}, {"1,2", g + red + "0010"}, {"1,3", p + red + "0010"}, {"2,1", g + red + "1000"},
        {"2,3", p + red + "0000"}, {"5,3", p + red + "0000"}, {"3,2", g + red + "0000"}, {"65536,256", g + red + "0000"}},
       4}};  // C1 keeps column C's format under row 1's top edge
  for (const TRangeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRangeFormatSheet s;
    s.file.SetCellFormat(c.Row1, c.Col1, c.Row2, c.Col2, change, apply, true);
    std::vector<std::string> probes;
    for (const auto& [probe, format] : c.Shown) probes.push_back(probe);
    const std::map<std::string, std::string> shown = s.Shown(std::string("partial_") + c.Name, probes);
    for (const auto& [probe, format] : c.Shown) {
      const auto found = shown.find(probe);
      EXPECT_EQ(found != shown.end() ? found->second : "none", format) << probe;
    }
    EXPECT_EQ(shown.count("cells") ? shown.at("cells") : "none", std::to_string(c.Cells));
  }
}

// What a cell shows in memory: its own format, else its row's, else its column's.
std::int32_t ShownXF(TXlsFile& file, std::int32_t row, std::int32_t col) {
  if (file.GetCellFormat(row, col) >= 0) return file.GetCellFormat(row, col);
  if (file.GetRowFormat(row) >= 0) return file.GetRowFormat(row);
  return file.GetColFormat(col);
}

// The far edges of whole spans take the change with the sides of the box they lie on, and a box
// without a top leaves the columns to show their own formats in the first row.
TEST(XlsFileFormats, PartialFormatReachesTheFarEdgesOfWholeSpans) {
  const TVvFormat change = RedBoxedText();
  vv::TVvApplyFormat leftOnly;
  leftOnly.Font.Color = true;
  leftOnly.Borders.Left = true;
  struct Case {
    const char* Name;
    std::int32_t Row1, Col1, Row2, Col2;
    vv::TVvApplyFormat Apply;
    std::int32_t Row, Col;  // the probe
    std::u16string Format;
    bool Left, Right, Top, Bottom;
  };
  const Case cases[] = {
      {"a cell in the last row and column of whole columns", 1, 2, LastRow, 3, FontColorAndBorders(), 3, 3,
       u"", false, true, false, false},
      {"the last of three whole columns", 1, 2, LastRow, 4, FontColorAndBorders(), 7, 4, u"", false, true,
       false, false},
      {"the left edge of whole rows with only a left border", 2, 1, 3, LastCol, leftOnly, 2, 1, u"", true,
       false, false, false},
      {"a formatted column in the first row of the sheet", 1, 1, LastRow, LastCol, leftOnly, 1, 5, u"0%", false,
       false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TXlsFile file;
    file.NewFile(1);
    TVvFormat percent = file.GetFormat(0);
    percent.Format = u"0%";
    file.SetColFormat(5, 5, file.AddFormat(percent), false);
    file.SetCellValue(3, 3, TCellValue(1.0), -1);
    file.SetCellFormat(c.Row1, c.Col1, c.Row2, c.Col2, change, c.Apply, true);
    const TVvFormat got = file.GetFormat(ShownXF(file, c.Row, c.Col));
    EXPECT_EQ(c.Format, got.Format);
    EXPECT_EQ(0xFFFF0000u, got.Font.Color.ToColor(&file).ToArgb());
    const auto drawn = [](const vv::TVvOneBorder& b) { return b.Style != vv::TVvBorderStyle::None; };
    EXPECT_EQ(c.Left, drawn(got.Borders.Left));
    EXPECT_EQ(c.Right, drawn(got.Borders.Right));
    EXPECT_EQ(c.Top, drawn(got.Borders.Top));
    EXPECT_EQ(c.Bottom, drawn(got.Borders.Bottom));
  }
}

// A cell's own format 0 and a row's format 0 are formats of their own: each hides what lies
// behind it, the row's format and the column's.
TEST(XlsFileFormats, FormatZeroOfACellOrARowHidesTheFormatsBehindIt) {
  TXlsFile file;
  file.NewFile(1);
  TVvFormat base = file.GetFormat(0);
  base.Format = u"0%";
  const std::int32_t percent = file.AddFormat(base);
  base.Format = u"0.000";
  const std::int32_t thousandths = file.AddFormat(base);
  file.SetColFormat(3, 3, percent, false);
  file.SetRowFormat(2, 0, false);
  file.SetRowFormat(4, 0, false);
  file.SetRowFormat(5, percent, false);
  file.SetCellValue(3, 3, TCellValue(1.0), 0);
  file.SetCellValue(5, 2, TCellValue(1.0), 0);
  ASSERT_EQ(0, file.GetCellFormat(3, 3));

  // C2 is missing in a row of format 0, C3 a cell of format 0: both start from General ("").
  file.SetCellFormat(2, 3, 3, 3, RedBoxedText(), FontColorAndBorders(), true);
  EXPECT_EQ(u"", file.GetFormat(file.GetCellFormat(2, 3)).Format);
  EXPECT_EQ(u"", file.GetFormat(file.GetCellFormat(3, 3)).Format);
  // A change that changes nothing leaves B5 on format 0 under row 5's "0%".
  file.SetCellFormat(1, 2, LastRow, 3, RedBoxedText(), vv::TVvApplyFormat(), false);
  EXPECT_EQ(0, file.GetCellFormat(5, 2));
  // Whole columns make cells where such a row would hide them.
  file.SetCellFormat(1, 2, LastRow, 3, thousandths);
  EXPECT_EQ(thousandths, file.GetCellFormat(4, 2));
  EXPECT_EQ(thousandths, file.GetCellFormat(4, 3));
}


TEST(XlsFileFormats, NamedStyles) {
  TXlsFile file;
  file.NewFile(1);
  const std::int32_t styles = file.Get_StyleCount();
  file.SetStyle(u"Mine", file.GetStyle(u"Normal"));
  EXPECT_EQ(styles + 1, file.Get_StyleCount());
  std::vector<std::u16string> names;
  for (std::int32_t i = 1; i <= file.Get_StyleCount(); ++i) names.push_back(file.GetStyleName(i));
  EXPECT_NE(std::find(names.begin(), names.end(), u"Mine"), names.end());
  for (const std::int32_t index : {0, INT32_MIN, file.Get_StyleCount() + 1})
    EXPECT_THROW(file.GetStyleName(index), vv::EVereVadException) << index;

  file.RenameStyle(u"Mine", u"Yours");
  for (std::int32_t i = 2; i <= file.Get_StyleCount(); ++i)
    EXPECT_LE(vv::CompareTextAscii(file.GetStyleName(i - 1), file.GetStyleName(i)), 0) << i;
  EXPECT_TRUE(file.GetStyle(u"Yours").IsStyle);
  EXPECT_FALSE(file.GetStyle(u"Yours", true).IsStyle);
  EXPECT_EQ(u"Yours", file.GetStyle(u"Yours", true).Parent);

  struct Case {
    std::function<void()> Call;
    std::string Message;
  };
  const Case cases[] = {
      {[&] { file.GetStyle(u"Mine"); }, "Style \"Mine\" doesn't exist."},
      {[&] { file.RenameStyle(u"Yours", u"Normal"); }, "Named style \"Normal\" already exists."},
      {[&] { file.RenameStyle(u"Normal", u"Plain"); }, "Style \"Normal\" is a built-in style and can't be renamed."},
      {[&] { file.DeleteStyle(u"Normal"); }, "Style \"Normal\" is a built-in style and can't be deleted."},
      {[&] { file.SetStyle(u"", file.GetStyle(u"Normal")); }, "The name cannot be empty."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Message, MessageOf(c.Call));

  file.DeleteStyle(u"Yours");
  EXPECT_EQ(styles, file.Get_StyleCount());
  EXPECT_EQ("Style \"Yours\" doesn't exist.", MessageOf([&] { file.DeleteStyle(u"Yours"); }));

  file.SetStyle(u"From a cell", file.GetFormat(0));
  EXPECT_TRUE(file.GetStyle(u"From a cell").IsStyle);
}

// The outline styles a new workbook holds only as unwritten slots (style format i for the
// i-th of RowLevel_1, ColLevel_1, RowLevel_2 ...) are written once defined.
TEST(XlsFileFormats, ADefinedOutlineStyleIsSavedByName) {
  if (!vvtest::HasXlrd()) GTEST_SKIP() << "python3-xlrd is not installed";
  TXlsFile file;
  file.NewFile(1);
  TVvFormat bold = file.GetStyle(u"Normal");
  bold.Font.Style = vv::TVvFontStyles::Bold;
  file.SetStyle(u"RowLevel_1", bold);
  file.SetStyle(u"collevel_3", bold);
  file.SetFormat(3, bold);  // RowLevel_2
  EXPECT_EQ(vv::TVvFontStyles::Bold, file.GetStyle(u"RowLevel_2").Font.Style);
  file.SetCellValue(1, 1, TCellValue(1.0), file.AddFormat(file.GetStyle(u"RowLevel_1", true)));

  const auto styles = vvtest::FactsStarting(vvtest::XlrdFacts(file, "outline_style"), "style ");
  const std::vector<std::string> expected = {"style ColLevel_3", "style Comma",  "style Comma [0]",  "style Currency",
                                             "style Currency [0]", "style Normal", "style Percent",
                                             "style RowLevel_1", "style RowLevel_2"};
  EXPECT_EQ(expected, styles);
}

TEST(XlsFileFormats, BuiltInStyleNamesBothWays) {
  TXlsFile file;  // needs no workbook
  struct Case {
    std::int32_t Id, Level;
    std::u16string Name;
  };
  const Case cases[] = {{0, 0, u"Normal"}, {1, 0, u"RowLevel_1"}, {2, 6, u"ColLevel_7"},
                        {3, 0, u"Comma"},  {27, 0, u"Bad"},       {53, 0, u"Explanatory Text"}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.Name, file.GetBuiltInStyleName(c.Id, c.Level));
    std::int32_t id = -1, level = -1;
    EXPECT_TRUE(file.TryGetBuiltInStyleType(c.Name, id, level)) << c.Id;
    EXPECT_EQ(c.Id, id);
    EXPECT_EQ(c.Level, level);
  }
  std::int32_t id = 0, level = 0;
  EXPECT_FALSE(file.TryGetBuiltInStyleType(u"Mine", id, level));
  EXPECT_EQ("Invalid value for parameter \"StyleId\": 54 is not on the range 0 - 53",
            MessageOf([&] { file.GetBuiltInStyleName(54, 0); }));
  EXPECT_EQ("Invalid value for parameter \"Level\": 7 is not on the range 0 - 6",
            MessageOf([&] { file.GetBuiltInStyleName(1, 7); }));
}

}  // namespace
