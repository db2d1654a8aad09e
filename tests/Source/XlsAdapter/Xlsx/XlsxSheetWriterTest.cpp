/*
 * Checks TXlsxSheetWriter::WriteActualSheet by filling a TXlsxSheetSource with pointers to test
 * cells, columns, window, pane, selection and page setup records, then comparing the worksheet XML
 * it writes. SheetXml drives the writer in a fixed order: create the part on a memory stream, open
 * the worksheet root, write the sheet body, close the root, then flush before reading the bytes.
 * The Sheet helper owns the globals, column list and cell list that a source points into. The
 * cases cover the used range, views, default sizes, columns, print and page settings, margins that
 * are no length, sheet properties and split panes.
 */
#include "Source/XlsAdapter/Xlsx/XlsxSheetWriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Source/XlsAdapter/Model/TestCellStoreGlobals.h"
#include "Source/XlsAdapter/Records/ColInfo.h"
#include "Source/XlsAdapter/Records/SetupRecord.h"

namespace vv {
namespace {

// The worksheet part the source gives.
std::string SheetXml(const TXlsxSheetSource& source) {
  TMemoryStream s;
  // The writer gets no stream here; CreatePart binds it to s. The expected strings begin directly
  // at <worksheet>.
  TOpenXmlWriter w(nullptr, TOpenXmlNamespaces::GetNamespaces(false), false);
  w.CreatePart(s, false);
  w.WriteStartElement(u"worksheet", false);
  TXlsxSheetWriter::WriteActualSheet(w, source);
  w.WriteEndElement();
  // Flush comes before s is read, so that everything written has reached the stream.
  w.Flush();
  return std::string(s.Memory().begin(), s.Memory().end());
}

// Members are built in declaration order. cells takes the addresses of globals and colInfo, so
// those two must stay declared above it.
struct Sheet {
  vvtest::TTestCellStoreGlobals globals;
  TColInfoList colInfo{true};
  TCellList cells{&globals, &colInfo};

  std::string Xml() {
    TXlsxSheetSource source;
    source.Cells = &cells;
    source.Columns = &colInfo;
    // TabSelected is set, which is why every Sheet::Xml output carries tabSelected="1".
    source.TabSelected = true;
    return SheetXml(source);
  }
};

// The text must contain a dimension element: if find returned npos, substr would throw
// std::out_of_range.
std::string Dimension(const std::string& xml) {
  const std::size_t start = xml.find("<dimension");
  return xml.substr(start, xml.find("/>", start) + 2 - start);
}

TEST(TXlsxSheetWriter, DimensionViewsSizesAndColumns) {
  Sheet empty;
  // An empty sheet still writes ref="A1", a bare sheetView, default column width 9.140625, default
  // row height 12.75 and an empty sheetData.
  EXPECT_EQ(empty.Xml(),
            "<worksheet><dimension ref=\"A1\" /><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\" />"
            "</sheetViews><sheetFormatPr defaultColWidth=\"9.140625\" defaultRowHeight=\"12.75\" /><sheetData />"
            "</worksheet>");
  // Cells set (0-based row and column), and the used range they give.
  const struct {
    std::vector<std::pair<std::int32_t, std::int32_t>> cells;
    const char* dimension;
  } used[] = {
      {{{1, 1}}, "<dimension ref=\"B2\" />"},
      {{{0, 0}, {39, 5}}, "<dimension ref=\"A1:F40\" />"},
      {{{2, 1}, {2, 4}}, "<dimension ref=\"B3:E3\" />"},  // one row: a header without transactions
      {{{1, 3}, {6, 3}}, "<dimension ref=\"D2:D7\" />"},
  };
  // Rows and columns are 0-based. {39, 5} is row 40, column F, so with {0, 0} the range is A1:F40,
  // and a single cell gives a ref with no colon.
  for (const auto& u : used) {
    Sheet sheet;
    for (const auto& [row, col] : u.cells) sheet.cells.SetValue(row, col, TCellValue(1.0), -1);
    EXPECT_EQ(Dimension(sheet.Xml()), u.dimension);
  }

  Sheet columns;
  // Widths are in 1/256 of a character, so 20 * 256 is written as width 20 with customWidth.
  columns.colInfo.SetColWidth(0, 0, 20 * 256);
  // Hiding 0-based columns 2 and 3 writes min 3, max 4, keeping the default width.
  columns.colInfo.SetColHidden(2, 3, true);
  // This range reaches past the last sheet column, so it is written as the single column 16384.
  // Its width of 300 characters comes out as 255.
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
  // ShowGridLines is left out, so showGridLines="0" is written; with AutoGridColor also absent,
  // defaultGridColor="0" and colorId 10 follow.
  window.Options = TWindow2Record::ShowHeadings | TWindow2Record::ShowZeros | TWindow2Record::ShowOutline |
                   TWindow2Record::Selected | TWindow2Record::PageBreakPreview | TWindow2Record::RightToLeft;
  window.GridLinesColorIndex = 10;
  window.FirstRow = 4;
  // 0-based FirstRow 4 and FirstCol 2 give topLeftCell C5.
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
  // PaperSize, the print resolutions and Copies set here do not appear in the expected pageSetup
  // element.
  setup.Setup->Set_Copies(1);
  setup.Setup->Set_Scale(80);
  setup.Setup->Set_FitHeight(0);
  setup.HCenter = true;
  // The & of header codes is escaped as &amp;. DiffFirstPage adds differentFirst="1", an empty
  // firstHeader and the first footer.
  setup.HeaderAndFooter.DefaultHeader = u"&CPage &P";
  setup.HeaderAndFooter.DiffFirstPage = true;
  setup.HeaderAndFooter.FirstFooter = u"First";

  TXlsxSheetSource source;
  source.Cells = &sheet.cells;
  // Row heights are in twentieths of a point, so 300 is written as defaultRowHeight 15.
  source.DefaultRowHeight = 300;
  source.DefaultRowFlags = 0x01 | 0x08;
  source.Window = &window;
  source.WindowProtection = true;
  source.PageSetup = &setup;
  source.PrintGridLines = true;
  // gridLines="1" and gridLinesSet="0" are written side by side.
  source.GridLinesSet = false;
  const std::string xml = SheetXml(source);
  EXPECT_NE(xml.find("<sheetViews><sheetView windowProtection=\"1\" showGridLines=\"0\" rightToLeft=\"1\" "
                     "tabSelected=\"1\" defaultGridColor=\"0\" view=\"pageBreakPreview\" topLeftCell=\"C5\" "
                     "colorId=\"10\" zoomScaleNormal=\"85\" workbookViewId=\"0\" /></sheetViews>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<sheetFormatPr defaultColWidth=\"9.140625\" defaultRowHeight=\"15\" customHeight=\"1\" "
                     "thickBottom=\"1\" />"),
            std::string::npos)
      << xml;
  // 13 is the length of "<sheetData />". The rest is compared whole, which also checks the order
  // printOptions, pageMargins, pageSetup, headerFooter.
  const std::size_t tail = xml.find("<sheetData />") + 13;
  EXPECT_EQ(xml.substr(tail),
            "<printOptions horizontalCentered=\"1\" gridLines=\"1\" gridLinesSet=\"0\" />"
            "<pageMargins left=\"0.75\" right=\"0.75\" top=\"1\" bottom=\"1\" header=\"0.5\" footer=\"0.25\" />"
            "<pageSetup scale=\"80\" fitToHeight=\"0\" pageOrder=\"overThenDown\" blackAndWhite=\"1\" "
            "orientation=\"landscape\" cellComments=\"atEnd\" errors=\"dash\" />"
            "<headerFooter differentFirst=\"1\" alignWithMargins=\"0\"><oddHeader>&amp;CPage &amp;P</oddHeader>"
            "<firstHeader /><firstFooter>First</firstFooter></headerFooter></worksheet>");
}

// Margins a caller or a damaged file set to no length leave the element out: "NAN", "INF" or a
// negative margin make the sheet unreadable to spreadsheet programs.
TEST(TXlsxSheetWriter, PageMarginsThatAreNoLengthAreLeftOut) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double left, top, header;
    bool written;
  };
  const Case cases[] = {
      {"all lengths", 0.5, 0, 0.3, true},
      {"undefined left", nan, 1, 0.3, false},
      {"infinite top", 0.5, inf, 0.3, false},
      {"negative left", -0.1, 1, 0.3, false},
      {"undefined header", 0.5, 1, nan, false},
      {"infinite header", 0.5, 1, -inf, false},
  };
  // A left, top or header margin that is NaN, infinite or negative drops the whole pageMargins
  // element. A top of 0 is still a length and is written as "0".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPageSetup setup;
    setup.LeftMargin = c.left;
    setup.RightMargin = 0.75;
    setup.TopMargin = c.top;
    setup.BottomMargin = 1;
    setup.Setup->Set_HeaderMargin(c.header);
    setup.Setup->Set_FooterMargin(0.25);
    Sheet sheet;
    TXlsxSheetSource source;
    source.Cells = &sheet.cells;
    source.PageSetup = &setup;
    const std::string xml = SheetXml(source);
    const std::size_t start = xml.find("<pageMargins");
    // A missing element becomes an empty string, which is what the dropped cases expect.
    const std::string margins = start == std::string::npos ? "" : xml.substr(start, xml.find("/>", start) + 2 - start);
    EXPECT_EQ(c.written ? "<pageMargins left=\"0.5\" right=\"0.75\" top=\"0\" bottom=\"1\" header=\"0.3\" footer=\"0.25\" />"
                        : "",
              margins);
  }
}

// A window split (not frozen) shows every pane its split reaches, each with its own selection;
// sheet properties come in schema order.
TEST(TXlsxSheetWriter, SheetPropertiesAndSplitPanes) {
  Sheet sheet;
  TWindow2Record window(false);
  window.Options = TWindow2Record::ShowGridLines | TWindow2Record::ShowHeadings | TWindow2Record::ShowZeros |
                   TWindow2Record::AutoGridColor | TWindow2Record::ShowOutline;
  const TPaneRecord pane(TPaneRecord::RecordId, TBytes{0xE0, 0x2E, 0, 0, 0, 0, 5, 0, 1}, nullptr);  // vertical only
  TSheetSelection selection;
  // Pane 1 comes out as the topRight selection: two ranges, active cell H4 (row 3, column 7) and
  // activeCellId 1. Pane 3's selection is written without a pane attribute.
  selection.Select(3, {TXlsCellRange(0, 0, 0, 0)}, 0, 0, 0);
  selection.Select(1, {TXlsCellRange(1, 6, 1, 6), TXlsCellRange(3, 7, 4, 8)}, 3, 7, 1);
  selection.Select(0, {TXlsCellRange(9, 9, 9, 9)}, 9, 9, 0);  // not shown by a vertical split
  TSheetExtRecord ext;
  TBytes notPublished = ext.Data;
  notPublished[21] |= 0x01;
  // The record built from the changed copy is what makes sheetPr carry published="0".
  const TSheetExtRecord flagged(TSheetExtRecord::RecordId, notPublished, nullptr);
  TWsBool options;
  // Init comes first, then three changes. syncHorizontal goes on sheetPr, applyStyles on
  // outlinePr, and autoPageBreaks="0" on pageSetUpPr.
  options.Init();
  options.SyncHorizontal = true;
  options.ApplyStyles = true;
  options.AutoPageBreaks = false;

  TXlsxSheetSource source;
  source.Cells = &sheet.cells;
  source.Window = &window;
  source.Pane = &pane;
  source.Selection = &selection;
  source.Options = options;
  source.SyncRef = u"B7";
  source.SheetExt = &flagged;
  source.CodeName = u"Sheet_A";
  // RowGuts 3 is written as outlineLevelRow 2. ColGuts 1 writes no outlineLevelCol, since the
  // expected element ends after outlineLevelRow.
  source.RowGuts = 3;
  source.ColGuts = 1;
  const std::string xml = SheetXml(source);
  // Everything before dimension must be exactly sheetPr. Its attributes come in the order syncRef,
  // syncHorizontal, published, codeName, followed by outlinePr and then pageSetUpPr.
  EXPECT_EQ(xml.substr(0, xml.find("<dimension")),
            "<worksheet><sheetPr syncRef=\"B7\" syncHorizontal=\"1\" published=\"0\" codeName=\"Sheet_A\">"
            "<outlinePr applyStyles=\"1\" /><pageSetUpPr autoPageBreaks=\"0\" /></sheetPr>");
  EXPECT_NE(xml.find("<sheetView topLeftCell=\"A1\" workbookViewId=\"0\"><pane xSplit=\"12000\" "
                     "topLeftCell=\"F1\" activePane=\"topRight\" /><selection pane=\"topRight\" activeCell=\"H4\" "
                     "activeCellId=\"1\" sqref=\"G2 H4:I5\" /><selection activeCell=\"A1\" sqref=\"A1\" />"
                     "</sheetView>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("defaultRowHeight=\"12.75\" outlineLevelRow=\"2\" />"), std::string::npos) << xml;
}

}  // namespace
}  // namespace vv
