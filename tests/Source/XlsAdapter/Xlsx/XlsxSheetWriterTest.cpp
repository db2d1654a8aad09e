#include "Source/XlsAdapter/Xlsx/XlsxSheetWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Source/XlsAdapter/Model/TestCellStoreGlobals.h"
#include "Source/XlsAdapter/Records/ColInfo.h"
#include "Source/XlsAdapter/Records/SetupRecord.h"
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

TEST(TXlsxSheetWriter, WindowPrintAndPageSettings) {
  Sheet sheet;
  TWindow2Record window(false);
  window.Options = TWindow2Record::ShowHeadings | TWindow2Record::ShowZeros | TWindow2Record::ShowOutline |
                   TWindow2Record::Selected | TWindow2Record::PageBreakPreview | TWindow2Record::RightToLeft;
  window.GridLinesColorIndex = 10;
  window.FirstRow = 4;
  window.FirstCol = 2;
  window.ZoomNormalView = 85;
  TPageSetup setup;
  setup.LeftMargin = 0.75;
  setup.RightMargin = 0.75;
  setup.TopMargin = 1;
  setup.BottomMargin = 1;
  setup.Setup->Set_HeaderMargin(0.5);
  setup.Setup->Set_FooterMargin(0.25);
  setup.Setup->SetPrintOptions(0x0001 | 0x0008 | 0x0020 | 0x0200 | 0x0800);  // initialised, landscape
  setup.Setup->Set_PaperSize(1);
  setup.Setup->Set_HPrintRes(600);
  setup.Setup->Set_VPrintRes(600);
  setup.Setup->Set_Copies(1);
  setup.Setup->Set_Scale(80);
  setup.Setup->Set_FitHeight(0);
  setup.HCenter = true;
  setup.HeaderAndFooter.DefaultHeader = u"&CPage &P";
  setup.HeaderAndFooter.DiffFirstPage = true;
  setup.HeaderAndFooter.FirstFooter = u"First";

  TXlsxSheetSource source{&sheet.cells, nullptr, 255, false};
  source.Window = &window;
  source.WindowProtection = true;
  source.PageSetup = &setup;
  source.PrintGridLines = true;
  source.GridLinesSet = false;
  TMemoryStream s;
  TOpenXmlWriter w(nullptr, TOpenXmlNamespaces::GetNamespaces(false), false);
  w.CreatePart(s, false);
  w.WriteStartElement(u"worksheet", false);
  TXlsxSheetWriter::WriteActualSheet(w, source);
  w.WriteEndElement();
  w.Flush();
  const std::string xml(s.Memory().begin(), s.Memory().end());
  EXPECT_NE(xml.find("<sheetViews><sheetView windowProtection=\"1\" showGridLines=\"0\" rightToLeft=\"1\" "
                     "tabSelected=\"1\" defaultGridColor=\"0\" view=\"pageBreakPreview\" topLeftCell=\"C5\" "
                     "colorId=\"10\" zoomScaleNormal=\"85\" workbookViewId=\"0\" /></sheetViews>"),
            std::string::npos)
      << xml;
  const std::size_t tail = xml.find("<sheetData />") + 13;
  EXPECT_EQ(xml.substr(tail),
            "<printOptions horizontalCentered=\"1\" gridLines=\"1\" gridLinesSet=\"0\" />"
            "<pageMargins left=\"0.75\" right=\"0.75\" top=\"1\" bottom=\"1\" header=\"0.5\" footer=\"0.25\" />"
            "<pageSetup scale=\"80\" fitToHeight=\"0\" pageOrder=\"overThenDown\" blackAndWhite=\"1\" "
            "orientation=\"landscape\" cellComments=\"atEnd\" errors=\"dash\" />"
            "<headerFooter differentFirst=\"1\" alignWithMargins=\"0\"><oddHeader>&amp;CPage &amp;P</oddHeader>"
            "<firstHeader /><firstFooter>First</firstFooter></headerFooter></worksheet>");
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
    TWindow2Record sheetWindow(false);
    sheetWindow.Options = TWindow2Record::ShowGridLines | TWindow2Record::ShowHeadings | TWindow2Record::ShowZeros |
                          TWindow2Record::AutoGridColor | TWindow2Record::ShowOutline;
    sheetWindow.Set_Selected(true);
    TPageSetup pageSetup;
    pageSetup.LeftMargin = pageSetup.RightMargin = 0.75;
    pageSetup.TopMargin = pageSetup.BottomMargin = 1;
    pageSetup.HeaderAndFooter.DefaultFooter = u"&P";
    TXlsxSheetSource sheetSource{&sheet.cells, &sheet.colInfo, 255, true};
    sheetSource.Window = &sheetWindow;
    sheetSource.PageSetup = &pageSetup;
    TXlsxSheetWriter::WriteSheet(w, sheetSource, 1);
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
