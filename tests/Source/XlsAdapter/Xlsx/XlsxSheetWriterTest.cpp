#include "Source/XlsAdapter/Xlsx/XlsxSheetWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Source/XlsAdapter/Model/TestCellStoreGlobals.h"
#include "Source/XlsAdapter/Records/ColInfo.h"
#include "Source/XlsAdapter/Records/RecordFixtures.h"
#include "Source/XlsAdapter/Records/TestXFGlobals.h"
#include "Source/XlsAdapter/Xlsx/DocPropsWriter.h"
#include "Source/XlsAdapter/Xlsx/XlsxDrawingWriter.h"
#include "Source/XlsAdapter/Xlsx/XlsxSSTWriter.h"
#include "Source/XlsAdapter/Xlsx/XlsxStylesWriter.h"
#include "Source/XlsAdapter/Xlsx/XlsxWorkbookWriter.h"

namespace vv {
namespace {

struct Sheet {
  vvtest::TTestCellStoreGlobals globals;
  TColInfoList colInfo{true};
  TCellList cells{&globals, &colInfo};

  std::string Xml() {
    TMemoryStream s;
    TOpenXmlWriter w(nullptr, TOpenXmlNamespaces::GetNamespaces(false), false);
    w.CreatePart(s, false);
    w.WriteStartElement(u"worksheet", false);
    TXlsxSheetWriter::WriteActualSheet(w, {&cells, &colInfo, 255, true});
    w.WriteEndElement();
    w.Flush();
    return std::string(s.Memory().begin(), s.Memory().end());
  }
};

std::string Dimension(const std::string& xml) {
  const std::size_t start = xml.find("<dimension");
  return xml.substr(start, xml.find("/>", start) + 2 - start);
}

TEST(TXlsxSheetWriter, DimensionViewsSizesAndColumns) {
  Sheet empty;
  EXPECT_EQ(empty.Xml(),
            "<worksheet><dimension ref=\"A1\" /><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\" />"
            "</sheetViews><sheetFormatPr defaultColWidth=\"9.140625\" defaultRowHeight=\"12.75\" /><sheetData />"
            "</worksheet>");
  Sheet one;
  one.cells.SetValue(1, 1, TCellValue(1.0), -1);
  EXPECT_EQ(Dimension(one.Xml()), "<dimension ref=\"B2\" />");
  Sheet block;
  block.cells.SetValue(0, 0, TCellValue(1.0), -1);
  block.cells.SetValue(39, 5, TCellValue(2.0), -1);
  EXPECT_EQ(Dimension(block.Xml()), "<dimension ref=\"A1:F40\" />");

  Sheet columns;
  columns.colInfo.SetColWidth(0, 0, 20 * 256);
  columns.colInfo.SetColHidden(2, 3, true);
  columns.colInfo.AddCol(new TColInfo(16383, 16400, 256 * 300, 4, 0x1000, true));
  const std::string xml = columns.Xml();
  const std::size_t start = xml.find("<cols>");
  EXPECT_EQ(xml.substr(start, xml.find("</cols>") + 7 - start),
            "<cols><col min=\"1\" max=\"1\" width=\"20\" customWidth=\"1\" />"
            "<col min=\"3\" max=\"4\" width=\"9.140625\" hidden=\"1\" />"
            "<col min=\"16384\" max=\"16384\" width=\"255\" style=\"4\" collapsed=\"1\" /></cols>");
}

// A package of every part writer's part, read back by openpyxl and xlrd.
TEST(TXlsxSheetWriter, PackageOfThePartsReadsBack) {
  vvtest::TTestXFGlobals styles;
  vvtest::LoadTemplate(styles);
  styles.PatternList.EnsureRequiredFills();
  styles.BorderList.Add(TVvBorders::Create());
  const std::int32_t dateXF = styles.CellXFList.Add(new TXFRecord(*styles.CellXFList.Get_Item(0)));
  styles.CellXFList.Get_Item(dateXF)->FormatIndex = 14;
  styles.CellXFList.Get_Item(dateXF)->LinkedStyle.LinkedNumberFormat = false;

  Sheet sheet;
  sheet.cells.SetValue(0, 0, TCellValue(u"Date"), -1);
  sheet.cells.SetValue(0, 1, TCellValue(u"Payee \u0001 & <Co>"), -1);
  sheet.cells.SetValue(0, 2, TCellValue(u"Amount"), -1);
  sheet.cells.SetValue(0, 3, TCellValue(u"Id"), -1);
  sheet.cells.SetValue(1, 0, TCellValue(45000.0), dateXF);
  sheet.cells.SetValue(1, 1, TCellValue(u"Caf\u00E9 \xD800"), -1);
  sheet.cells.SetValue(1, 2, TCellValue(-12.34), -1);
  sheet.cells.SetValue(1, 3, TCellValue(u"000123"), -1);

  const auto& ns = TOpenXmlNamespaces::GetNamespaces(false);
  TMemoryStream out;
  {
    TOpenXmlWriter w(&out, ns, false);
    TWindow1Record window;
    TXlsxWorkbookSource book;
    book.ThemeVersion = TTheme::StandardVersion;
    book.Windows = {&window};
    book.Sheets = {{u"Sheet1", 1, 0, 0}};
    TXlsxWorkbookWriter::WriteWorkbook(w, book);
    TXlsxSSTWriter::WriteSST(w, sheet.globals.SST, 1, nullptr);
    ITheme theme = TTheme_Create();
    TXlsxDrawingWriter(w, *theme, 1).WriteTheme(false);
    const TXlsxStylesSource source{&styles.FormatList, &styles.FontList,   &styles.PatternList, &styles.BorderList,
                                   &styles.StyleXFList, &styles.CellXFList, &styles.StyleList,   nullptr};
    TXlsxStylesWriter(w, source).WriteStyles(1);
    TXlsxSheetWriter::WriteSheet(w, {&sheet.cells, &sheet.colInfo, 255, true}, 1);
    TFileProps props;
    TDocPropsSource docSource;
    docSource.VisibleSheetNames = {u"Sheet1"};
    TXlsxDocPropsWriter docProps(w, props, docSource);
    docProps.WriteCoreFileProperties();
    docProps.WriteExtendedFileProperties();
    w.Close();
  }
  const auto dir = std::filesystem::temp_directory_path() / ("bm_xlsxparts_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / "book.xlsx";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.Memory().data()), static_cast<std::streamsize>(out.Memory().size()));
  EXPECT_EQ(std::system(("cd " + dir.string() +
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
  EXPECT_EQ(std::system(("/usr/bin/python3 " + script.string() + " " + path.string()).c_str()), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vv
