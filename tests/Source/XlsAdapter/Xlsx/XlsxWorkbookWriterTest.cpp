/*
 * Tests of TXlsxWorkbookWriter::WriteWorkbook, the writer of the workbook part. Each case edits a
 * template source of one window record and one sheet, writes it through a TOpenXmlWriter into a
 * memory stream, and reopens the stream as a zip package. The test then reads xl/workbook.xml and
 * a second entry. Cases compare the whole text, the slice of the root's children, or single
 * fragments, so attribute order and left-out defaults are checked as well as values.
 */
#include "Source/XlsAdapter/Xlsx/XlsxWorkbookWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Source/Core/VereVadException.h"
#include "zip/ZadorReader.h"

namespace vv {
namespace {

// Its values reappear as the workbookView attributes in the first test, where this record adds no
// attribute beyond the four sizes, so a TabRatio of 600 is not written.
TWindow1Record TemplateWindow() {
  TWindow1Record window;
  window.Set_xWin(480);
  window.Set_yWin(135);
  window.Set_dxWin(19980);
  window.Set_dyWin(12660);
  window.Set_Options(0x38);
  window.Set_FirstSheetVisible(0);
  window.Set_TabRatio(600);
  return window;
}

// The workbook of the built-in template.
TXlsxWorkbookSource TemplateSource(const TWindow1Record& window) {
  // ThemeVersion becomes defaultThemeVersion, and the sheet entry yields sheet name Sheet1,
  // sheetId 1 and r:id flId1.
  TXlsxWorkbookSource s;
  s.ThemeVersion = 124226;
  s.Windows = {&window};
  s.Sheets = {{u"Sheet1", 1, 0, 0}};
  return s;
}

// The package's entries named, as text.
std::pair<std::string, std::string> SaveWorkbookPart(const TXlsxWorkbookSource& source, std::u16string_view other) {
  TMemoryStream out;
  {
    // The writer lives in its own block and is closed there, so the package is finished and the
    // writer destroyed before the stream is rewound and read.
    TOpenXmlWriter w(&out, TOpenXmlNamespaces::GetNamespaces(false), false);
    TXlsxWorkbookWriter::WriteWorkbook(w, source);
    w.Close();
  }
  out.SetPosition(0);
  TZadorReader zip(false);
  zip.Open(&out, false);
  const auto read = [&](std::u16string_view name) {
    auto s = zip.GetFile(name);
    // The buffer takes the entry's full size, so the result is the raw bytes, including any byte
    // order mark.
    std::string text(static_cast<std::size_t>(s->GetSize()), '\0');
    s->ReadBuffer(text.data(), s->GetSize());
    return text;
  };
  return {read(u"xl/workbook.xml"), read(other)};
}

std::string Children(const TXlsxWorkbookSource& source) {
  // The relationships entry is read only because the helper needs a second name; it is dropped
  // here.
  const std::string xml = SaveWorkbookPart(source, u"_rels/.rels").first;
  // 15 is the length of relationships">, the end of the root's xmlns:r attribute, so the slice
  // holds only the root's children, up to </workbook>.
  const std::size_t start = xml.find("relationships\">") + 15;
  return xml.substr(start, xml.rfind("</workbook>") - start);
}

TEST(TXlsxWorkbookWriter, WritesTheTemplateWorkbook) {
  const TWindow1Record window = TemplateWindow();
  const auto [xml, rels] = SaveWorkbookPart(TemplateSource(window), u"_rels/.rels");
  // The part opens with a UTF-8 byte order mark before the declaration.
  EXPECT_EQ(xml,
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>"
            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<fileVersion appName=\"xl\" rupBuild=\"4506\" lastEdited=\"4\" lowestEdited=\"4\" />"
            "<workbookPr autoCompressPictures=\"0\" checkCompatibility=\"1\" defaultThemeVersion=\"124226\" />"
            "<bookViews><workbookView xWindow=\"480\" yWindow=\"135\" windowWidth=\"19980\" windowHeight=\"12660\" />"
            "</bookViews><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"flId1\" /></sheets></workbook>");
  // The package relationship flId1 points at xl/workbook.xml as the office document.
  EXPECT_NE(rels.find("<Relationship Id=\"flId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships/officeDocument\" Target=\"xl/workbook.xml\" />"),
            std::string::npos);
}

TEST(TXlsxWorkbookWriter, WindowsSheetsAndCalculation) {
  const TWindow1Record plain = TemplateWindow();
  TWindow1Record changed = TemplateWindow();
  changed.Set_TabRatio(601);
  changed.Set_Options(0x38 | 0x40 | 0x05);
  changed.Set_FirstSheetVisible(2);
  TXlsxWorkbookSource s = TemplateSource(changed);
  // A null entry writes no view: the one workbookView comes from the second record, and a TabRatio
  // of 601 now shows as tabRatio.
  s.Windows = {nullptr, &changed};
  EXPECT_NE(Children(s).find("<bookViews><workbookView firstSheet=\"2\" xWindow=\"480\" yWindow=\"135\" "
                             "windowWidth=\"19980\" windowHeight=\"12660\" tabRatio=\"601\" "
                             "autoFilterDateGrouping=\"0\" visibility=\"veryHidden\" /></bookViews>"),
            std::string::npos);

  // Minimized and hidden, without scroll bars or sheet tabs.
  TWindow1Record bare = TemplateWindow();
  // Only the low flags are set, which the expected text shows as minimized and hidden with scroll
  // bars and sheet tabs off.
  bare.Set_Options(0x03);
  s.Windows = {&bare};
  EXPECT_NE(Children(s).find("windowHeight=\"12660\" minimized=\"1\" showHorizontalScroll=\"0\" "
                             "showVerticalScroll=\"0\" showSheetTabs=\"0\" visibility=\"hidden\" />"),
            std::string::npos)
      << Children(s);

  s = TemplateSource(plain);
  // The fourth field of 4 leaves "gone" out, yet C still gets flId4, so the ids follow each
  // sheet's place in the list; state 0x01 writes hidden and 0x02 veryHidden.
  s.Sheets = {{u"A", 1, 0, 0}, {u"B", 5, 0x01, 0}, {u"gone", 6, 0, 4}, {u"C", 7, 0x02, 0}};
  EXPECT_NE(Children(s).find("<sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"flId1\" />"
                             "<sheet name=\"B\" sheetId=\"5\" r:id=\"flId2\" state=\"hidden\" />"
                             "<sheet name=\"C\" sheetId=\"7\" r:id=\"flId4\" state=\"veryHidden\" /></sheets>"),
            std::string::npos);

  // Each case edits a fresh template and gives the exact text after </sheets>; an empty string
  // means no calcPr is written.
  const struct {
    std::function<void(TXlsxWorkbookSource&)> change;
    const char* calcPr;
  } calc[] = {
      {[](TXlsxWorkbookSource&) {}, ""},
      {[](TXlsxWorkbookSource& s) { s.RecalcVersion = 5; }, "<calcPr calcId=\"145621\" />"},
      {[](TXlsxWorkbookSource& s) {
         s.RecalcVersion = 1;
         s.RecalcIdBuild = 92512;
       },
       "<calcPr calcId=\"92512\" />"},
      {[](TXlsxWorkbookSource& s) {
         s.Calc.CalcMode = 0;
         s.Calc.RefModeA1 = false;
         s.Calc.Iteration = true;
         s.Calc.CalcCount = 50;
         s.Calc.Delta = 0.01;
         s.Calc.SaveRecalc = false;
         s.PrecisionAsDisplayed = true;
         s.CalcThreadCount = 0;
         // A FullCalcOnLoadMode of 1 is what writes fullCalcOnLoad, while a thread count of 0
         // writes concurrentCalc="0".
         s.FullCalcOnLoadMode = 1;
         s.ForceFullCalc = true;
       },
       "<calcPr calcMode=\"manual\" fullCalcOnLoad=\"1\" refMode=\"R1C1\" iterate=\"1\" iterateCount=\"50\" "
       "iterateDelta=\"0.01\" fullPrecision=\"0\" calcOnSave=\"0\" concurrentCalc=\"0\" forceFullCalc=\"1\" />"},
      {[](TXlsxWorkbookSource& s) {
         // A CalcMode of -1 writes autoNoTable, and a thread count of 4 writes
         // concurrentManualCount instead of concurrentCalc.
         s.Calc.CalcMode = -1;
         s.CalcThreadCount = 4;
         s.FullCalcOnLoad = true;  // without NeedsRecalc: not written
       },
       "<calcPr calcMode=\"autoNoTable\" concurrentManualCount=\"4\" />"},
  };
  for (const auto& c : calc) {
    TXlsxWorkbookSource source = TemplateSource(plain);
    c.change(source);
    const std::string children = Children(source);
    // 9 is the length of </sheets>, so the slice starts just after the sheet list and runs to the
    // end of the children.
    const std::size_t at = children.find("</sheets>") + 9;
    EXPECT_EQ(children.substr(at), c.calcPr);
  }
  TXlsxWorkbookSource bad = TemplateSource(plain);
  // A RecalcVersion of 8 matches none of the handled versions, and the writer throws.
  bad.RecalcVersion = 8;
  EXPECT_THROW(Children(bad), EVereVadCoreException);
}

TEST(TXlsxWorkbookWriter, WorkbookPropertiesInTheirOrder) {
  const TWindow1Record window = TemplateWindow();
  // Attributes come out in alphabetical order. The second case sets AutoCompressPictures,
  // CheckCompatibility and ThemeVersion to values that write no attribute, leaving only
  // showObjects.
  const struct {
    std::function<void(TXlsxWorkbookSource&)> change;
    const char* workbookPr;
  } cases[] = {
      {[](TXlsxWorkbookSource& s) {
         s.Backup = true;
         s.Date1904 = true;
         s.RefreshAllConnections = true;
         s.ObjectsDisplay = 1;
       },
       "<workbookPr autoCompressPictures=\"0\" backupFile=\"1\" checkCompatibility=\"1\" date1904=\"1\" "
       "defaultThemeVersion=\"124226\" refreshAllConnections=\"1\" showObjects=\"placeholders\" />"},
      {[](TXlsxWorkbookSource& s) {
         s.AutoCompressPictures = true;
         s.CheckCompatibility = false;
         s.ThemeVersion = 0;
         s.ObjectsDisplay = 2;
       },
       "<workbookPr showObjects=\"none\" />"},
  };
  for (const auto& c : cases) {
    TXlsxWorkbookSource source = TemplateSource(window);
    c.change(source);
    const std::string children = Children(source);
    // The slice runs from <workbookPr up to <bookViews>, so it holds that one element.
    const std::size_t at = children.find("<workbookPr");
    EXPECT_EQ(children.substr(at, children.find("<bookViews>") - at), c.workbookPr);
  }
}

TEST(TXlsxWorkbookWriter, ContentTypeFollowsMacroAndTemplateFlags) {
  const TWindow1Record window = TemplateWindow();
  TXlsxWorkbookSource s = TemplateSource(window);
  s.MacroEnabled = true;
  EXPECT_NE(SaveWorkbookPart(s, u"[Content_Types].xml").second.find(
                "PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.ms-excel.sheet.macroEnabled.main+xml\""),
            std::string::npos);
  // The second argument picks the template content types, and the first adds macroEnabled.
  EXPECT_EQ(TXlsxWorkbookWriter::ContentType(true, true), u"application/vnd.ms-excel.template.macroEnabled.main+xml");
  EXPECT_EQ(TXlsxWorkbookWriter::ContentType(false, true),
            u"application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml");
  s.MacroEnabled = false;
  // The password is written as upper-case hex without leading zeros, 0x0CE4 giving CE4, and the
  // false flag writes no attribute.
  s.Protection = TXlsxWorkbookProtection{0x0CE4, true, false, true};
  EXPECT_NE(Children(s).find("<workbookProtection workbookPassword=\"CE4\" lockStructure=\"1\" lockRevision=\"1\" />"),
            std::string::npos);
}

// Sheets without a part (chart sheets) are left out of the package, so the tabs of the window
// count only the others: the active sheet stays the one the .xls opens with.
TEST(TXlsxWorkbookWriter, WindowTabsSkipSheetsWithoutAPart) {
  // Tab indexes are counted over sheets with a part only. With the chart at 1, active 3 becomes 2
  // and first 2 becomes 1. An index on the trailing chart lands on the last remaining sheet, and
  // indexes that come to 0 are left out.
  const struct {
    std::vector<TXlsxBoundSheet> sheets;
    std::uint16_t active, first;
    const char* view;
  } cases[] = {
      {{{u"A", 1, 0, 0}, {u"chart", 2, 0, 4}, {u"B", 3, 0, 0}, {u"C", 4, 0, 0}}, 3, 2,
       "<workbookView activeTab=\"2\" firstSheet=\"1\" xWindow"},
      {{{u"A", 1, 0, 0}, {u"chart", 2, 0, 4}, {u"B", 3, 0, 0}}, 1, 1,
       "<workbookView activeTab=\"1\" firstSheet=\"1\" xWindow"},
      {{{u"A", 1, 0, 0}, {u"B", 2, 0, 0}, {u"chart", 3, 0, 4}}, 2, 0, "<workbookView activeTab=\"1\" xWindow"},
      {{{u"chart", 1, 0, 4}, {u"A", 2, 0, 0}}, 1, 1, "<workbookView xWindow"},
  };
  for (const auto& c : cases) {
    TWindow1Record window = TemplateWindow();
    window.Set_ActiveSheet(c.active);
    window.Set_FirstSheetVisible(c.first);
    TXlsxWorkbookSource s = TemplateSource(window);
    s.Sheets = c.sheets;
    const std::string xml = Children(s);
    EXPECT_NE(xml.find(c.view), std::string::npos) << c.view << "\n" << xml;
  }
}

}  // namespace
}  // namespace vv
