/*
 * Saves whole packages with TXlsxRecordWriter and checks them from outside. A TXlsxSaveSource is
 * filled with pointers to styles, shared strings, windows and per-sheet cell stores. Save then
 * writes every part through one TOpenXmlWriter, which is closed before the memory stream is read.
 * The first test hands the file to unzip, xmllint, openpyxl and xlrd; the second reads entries
 * back to check relationship numbering when no shared strings are written.
 */
#include "Source/XlsAdapter/Xlsx/XlsxRecordWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ShellQuote.h"

#include "Source/XlsAdapter/Model/TestCellStoreGlobals.h"
#include "Source/XlsAdapter/Records/RecordFixtures.h"
#include "Source/XlsAdapter/Xlsx/PackageEntry.h"
#include "zip/ZadorReader.h"

namespace vv {
namespace {

using vvtest::Entry;

// cells is built from pointers to globals and colInfo, so those two must be declared, and
// therefore constructed, before it.
struct TOneSheet {
  vvtest::TTestCellStoreGlobals globals;
  TColInfoList colInfo{true};
  TCellList cells{&globals, &colInfo};
};

// A package of one sheet with a date, texts with characters XML cannot carry, a number and an
// identifier, read back by openpyxl and xlrd.
TEST(TXlsxRecordWriter, PackageReadsBack) {
  vvtest::TOwnedGlobals styles;
  vvtest::LoadTemplate(styles);
  styles.Patterns.EnsureRequiredFills();
  styles.Borders.Add(TVvBorders::Create());
  // The date style is a copy of XF 0 with number format 14, which openpyxl reports as mm-dd-yy.
  // Add returns the new index that the date cell uses.
  const std::int32_t dateXF = styles.CellXF.Add(new TXFRecord(*styles.CellXF.Get_Item(0)));
  styles.CellXF.Get_Item(dateXF)->FormatIndex = 14;
  styles.CellXF.Get_Item(dateXF)->LinkedStyle.LinkedNumberFormat = false;

  TOneSheet sheet;
  sheet.cells.SetValue(0, 0, TCellValue(u"Date"), -1);
  // Character U+0001 cannot appear in XML text. openpyxl sees the escape _x0001_ literally, while
  // xlrd turns it back into the control character.
  sheet.cells.SetValue(0, 1, TCellValue(u"Payee \u0001 & <Co>"), -1);
  sheet.cells.SetValue(0, 2, TCellValue(u"Amount"), -1);
  sheet.cells.SetValue(0, 3, TCellValue(u"Id"), -1);
  // 45000 is stored as a number. Through the date style openpyxl reads it as a datetime, while
  // xlrd returns 45000.0.
  sheet.cells.SetValue(1, 0, TCellValue(45000.0), dateXF);
  // A lone high surrogate cannot be encoded, so it reads back as the replacement character U+FFFD.
  sheet.cells.SetValue(1, 1, TCellValue(u"Caf\u00E9 \xD800"), -1);
  sheet.cells.SetValue(1, 2, TCellValue(-12.34), -1);
  // Digits with a leading zero stay text: both readers must return the string 000123.
  sheet.cells.SetValue(1, 3, TCellValue(u"000123"), -1);

  const auto& ns = TOpenXmlNamespaces::GetNamespaces(false);
  TMemoryStream out;
  {
    TOpenXmlWriter w(&out, ns, false);
    TWindow1Record window;
    TWindow2Record sheetWindow(false);
    sheetWindow.Options = TWindow2Record::ShowGridLines | TWindow2Record::ShowHeadings | TWindow2Record::ShowZeros |
                          TWindow2Record::AutoGridColor | TWindow2Record::ShowOutline;
    sheetWindow.Set_Selected(true);
    TPageSetup pageSetup;
    pageSetup.LeftMargin = pageSetup.RightMargin = 0.75;
    pageSetup.TopMargin = pageSetup.BottomMargin = 1;
    pageSetup.HeaderAndFooter.DefaultFooter = u"&P";
    TXlsxSheetSource sheetSource{&sheet.cells, &sheet.colInfo, 255, true};
    // The sheet source holds the window and page setup by pointer, so both must outlive Save.
    sheetSource.Window = &sheetWindow;
    sheetSource.PageSetup = &pageSetup;
    TFileProps props;
    TXlsxSaveSource save;
    save.Workbook.ThemeVersion = TTheme::StandardVersion;
    save.Workbook.Windows = {&window};
    save.Workbook.Sheets = {{u"Sheet1", 1, 0, 0}};
    save.SST = &sheet.globals.SST;
    save.Styles = {&styles.FormatList, &styles.Fonts,   &styles.Patterns, &styles.Borders,
                   &styles.StyleXF, &styles.CellXF, &styles.StyleList,   nullptr};
    save.Sheets = {sheetSource};
    save.FileProps = &props;
    save.DocProps.VisibleSheetNames = {u"Sheet1"};
    TXlsxRecordWriter(w, save).Save();
    w.Close();
  }
  // A per-process directory keeps runs apart.
  const auto dir = std::filesystem::temp_directory_path() / ("bm_xlsxparts_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / "book.xlsx";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.Memory().data()), static_cast<std::streamsize>(out.Memory().size()));
  // unzip -t checks the archive first. Then every XML part, the theme, the document properties,
  // the content types and both relationship parts must parse.
  EXPECT_EQ(std::system(("cd " + ShellQuote(dir.string()) +
                         " && unzip -tq book.xlsx >/dev/null && unzip -q book.xlsx && xmllint --noout xl/*.xml "
                         "xl/theme/theme1.xml xl/worksheets/sheet1.xml docProps/*.xml '[Content_Types].xml' "
                         "_rels/.rels xl/_rels/workbook.xml.rels")
                            .c_str()),
            0);
  const auto script = dir / "check.py";
  std::ofstream(script) << "import sys, datetime, openpyxl, xlrd\n"
                           "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                           "rows = [[c.value for c in r] for r in ws.iter_rows()]\n"
                           "assert rows[0] == ['Date', 'Payee _x0001_ & <Co>', 'Amount', 'Id'], rows[0]\n"
                           "assert rows[1] == [datetime.datetime(2023, 3, 15), 'Caf\\u00e9 \\ufffd', -12.34, "
                           "'000123'], rows[1]\n"
                           "assert ws['A2'].number_format == 'mm-dd-yy', ws['A2'].number_format\n"
                           "sh = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                           "assert sh.cell_value(1, 0) == 45000.0 and sh.cell_value(1, 3) == '000123'\n"
                           "assert sh.cell_value(0, 1) == 'Payee \\x01 & <Co>', repr(sh.cell_value(0, 1))\n";
  // The script's asserts make python exit non-zero on any mismatch.
  EXPECT_EQ(std::system(("/usr/bin/python3 " + ShellQuote(script.string()) + " " + ShellQuote(path.string())).c_str()), 0);
  std::filesystem::remove_all(dir);
}

TEST(TXlsxRecordWriter, RelationshipNumbersStayWithoutSharedStrings) {
  vvtest::TOwnedGlobals styles;
  vvtest::LoadTemplate(styles);
  // Sheets a and b stay empty and c holds one number, so no string reaches the shared-strings
  // table and no sharedStrings part is written.
  TOneSheet a, b, c;
  c.cells.SetValue(0, 0, TCellValue(1.0), -1);
  TWindow1Record window;
  TMemoryStream out;
  {
    TOpenXmlWriter w(&out, TOpenXmlNamespaces::GetNamespaces(false), false);
    TXlsxSaveSource save;
    save.Workbook.Windows = {&window};
    save.Workbook.Sheets = {{u"A", 1, 0, 0}, {u"B", 2, 0, 0}, {u"C", 3, 0, 0}};
    // save.SST points to a's table, which stays empty.
    save.SST = &a.globals.SST;
    save.Styles.Fonts = &styles.Fonts;
    save.Styles.CellXFs = &styles.CellXF;
    save.Sheets = {{&a.cells, &a.colInfo}, {&b.cells, &b.colInfo}, {&c.cells, &c.colInfo}};
    TXlsxRecordWriter(w, save).Save();
    w.Close();
  }
  const std::string rels = Entry(out, u"xl/_rels/workbook.xml.rels");
  // With three sheets at flId1 to flId3, flId4 stays unused where shared strings would go, and
  // styles and theme keep flId5 and flId6. The shared-strings test shows that slot as flId3 for
  // two sheets.
  for (const char* expected : {"Id=\"flId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                               "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"",
                               "Id=\"flId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                               "relationships/worksheet\" Target=\"worksheets/sheet3.xml\"",
                               "Id=\"flId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                               "relationships/styles\" Target=\"styles.xml\"",
                               "Id=\"flId6\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                               "relationships/theme\" Target=\"theme/theme1.xml\""})
    EXPECT_NE(rels.find(expected), std::string::npos) << expected << "\n" << rels;
  EXPECT_EQ(rels.find("sharedStrings"), std::string::npos);
  EXPECT_EQ(rels.find("flId4"), std::string::npos);
  // The number is written inline as v, with no type attribute.
  EXPECT_NE(Entry(out, u"xl/worksheets/sheet3.xml").find("<c r=\"A1\"><v>1</v></c>"), std::string::npos);
  const std::string types = Entry(out, u"[Content_Types].xml");
  EXPECT_NE(types.find("<Default Extension=\"rels\""), std::string::npos);
  EXPECT_NE(types.find("<Default Extension=\"xml\""), std::string::npos);
}

}  // namespace
}  // namespace vv
