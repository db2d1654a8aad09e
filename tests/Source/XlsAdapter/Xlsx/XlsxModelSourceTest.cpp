// Settings a loaded workbook holds reach the worksheet and workbook parts of its .xlsx package.
#include "Source/XlsAdapter/Xlsx/XlsxModelSource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ShellQuote.h"

#include "Source/XlsAdapter/Model/Sheet.h"
#include "Source/XlsAdapter/Model/WorkbookFixture.h"
#include "Source/XlsAdapter/Model/WorkbookGlobals.h"
#include "Source/XlsAdapter/Ole2/FileProps.h"
#include "zip/ZadorReader.h"

namespace vv {
namespace {

// Saves a workbook through TXlsxModelSource and TXlsxRecordWriter into memory and opens the result
// as a zip, so tests can read parts back by name. bytes is declared before zip, so zip is
// destroyed first, while the stream it was opened on still exists.
struct TSavedPackage {
  TMemoryStream bytes;
  TZadorReader zip{false};

  explicit TSavedPackage(TWorkbook& workbook, std::int32_t recalcVersion = 0) {
    TFileProps props;
    // recalcVersion is passed straight through; the last case of the second test shows version 1
    // carrying the RECALCID build into calcPr.
    TXlsxSaveSource source = TXlsxModelSource::Make(workbook, props, recalcVersion, false);
    {
      // The writer lives in its own scope and is closed there, so the whole package is in bytes
      // before the stream is rewound and handed to the zip reader.
      TOpenXmlWriter w(&bytes, TOpenXmlNamespaces::GetNamespaces(false), false);
      TXlsxRecordWriter(w, source).Save();
      w.Close();
    }
    bytes.SetPosition(0);
    zip.Open(&bytes, false);
  }
  std::string Part(std::u16string_view name) {
    auto s = zip.GetFile(name);
    // The buffer is sized from the entry's reported size and filled in one read, so the string
    // holds the part's bytes unchanged.
    std::string text(static_cast<std::size_t>(s->GetSize()), '\0');
    s->ReadBuffer(text.data(), s->GetSize());
    return text;
  }
};

TEST(TXlsxModelSource, SheetAndWorkbookSettingsReachTheParts) {
  vvtest::TLoadedWorkbook t(vvtest::Biff8File("cells.xls"));
  // Every setting is made on the loaded model directly, and the assertions look for its exact
  // rendering. Attribute and element order therefore matter as much as the values.
  TWorkbookGlobals& g = *t.workbook.Globals;
  g.WorkbookProtection.Protect = std::make_unique<TProtectRecord>(true);
  g.WorkbookProtection.WindowProtect = std::make_unique<TWindowProtectRecord>(true);
  g.WorkbookProtection.Password = std::make_unique<TPasswordRecord>(0xCE4B);
  // The record is given as raw bytes; the workbook assertion below expects readOnlyRecommended,
  // userName Bob and reservationPassword 1234 from it.
  g.FileEncryption.FileSharing =
      std::make_unique<TxBaseRecord>(0x005B, TBytes{1, 0, 0x34, 0x12, 3, 0, 0, 'B', 'o', 'b'}, nullptr);
  g.Dates1904 = true;
  TSheet& sheet = *t.workbook.Sheets.Get_Item(0);
  sheet.SheetGlobals.Sync = std::make_unique<TxBaseRecord>(0x0097, TBytes{2, 0, 5, 0}, nullptr);  // row 3, column F
  // The colour is given without alpha, yet tabColor comes out as FF123456.
  sheet.SetSheetTabColor(TExcelColor::FromArgb(0x12, 0x34, 0x56), nullptr);
  sheet.Set_PrinterDriverSettings({TBytes{1, 2, 3, 4}});
  // The expected outlinePr shows only summaryBelow="0"; SummaryRight true adds no attribute there.
  sheet.SheetGlobals.WsBool.SummaryBelow = false;
  sheet.SheetGlobals.WsBool.SummaryRight = true;
  sheet.SheetGlobals.WsBool.FitToPage = true;
  // The expected sheetView carries 150 in both zoomScale and zoomScaleNormal.
  sheet.Set_Zoom(150);
  sheet.SheetGlobals.Guts->Set_RowLevel(3);  // as stored, not recomputed from the rows and columns
  sheet.SheetGlobals.Guts->Set_ColLevel(2);
  sheet.SheetGlobals.Guts->RecalcNeeded = false;
  // Page-layout view at 120%, ruler hidden; panes frozen after one column and two rows.
  TBytes plv(16);
  plv[12] = 120;
  plv[14] = 0x01;
  // Only bytes 12 and 14 are set. The expected sheetView takes zoomScalePageLayoutView 120, view
  // pageLayout and showRuler 0 from this record.
  sheet.Window.Plv = std::make_unique<TxBaseRecord>(0x088B, plv, nullptr);
  sheet.Window.Pane = std::make_unique<TPaneRecord>(TPaneRecord::RecordId, TBytes{1, 0, 2, 0, 2, 0, 1, 0, 0, 0}, nullptr);
  sheet.Window.Window2->Options |= TWindow2Record::Frozen | TWindow2Record::FrozenNoSplit;
  // Row 3, column 2 counted from zero is C4, and rows 3 to 4 of column 2 are C4:C5. With frozen
  // panes the selection is written for the bottomRight pane.
  sheet.Window.Selection.Select(0, {TXlsCellRange(3, 2, 4, 2)}, 3, 2, 0);

  TSavedPackage package(t.workbook);
  const std::string xml = package.Part(u"xl/worksheets/sheet1.xml");
  // The sheetPr and sheetView checks look only at the text before sheetFormatPr, so they also
  // require those elements to come first. If sheetFormatPr were missing, find returns npos and
  // substr keeps the whole part.
  const std::string start = xml.substr(0, xml.find("<sheetFormatPr"));
  EXPECT_NE(start.find("<sheetPr syncRef=\"F3\"><tabColor rgb=\"FF123456\" /><outlinePr summaryBelow=\"0\" />"
                       "<pageSetUpPr fitToPage=\"1\" /></sheetPr>"),
            std::string::npos)
      << start;
  // windowProtection on the sheet view comes from the workbook-level WindowProtect record set
  // above.
  EXPECT_NE(start.find("<sheetView windowProtection=\"1\" tabSelected=\"1\" showRuler=\"0\" view=\"pageLayout\" "
                       "topLeftCell=\"A1\" zoomScale=\"150\" zoomScaleNormal=\"150\" zoomScalePageLayoutView=\"120\" "
                       "workbookViewId=\"0\"><pane xSplit=\"1\" ySplit=\"2\" topLeftCell=\"B3\" "
                       "activePane=\"bottomRight\" state=\"frozen\" /><selection pane=\"bottomRight\" "
                       "activeCell=\"C4\" sqref=\"C4:C5\" /></sheetView>"),
            std::string::npos)
      << start;
  // The levels are expected as the last attributes, closing the element.
  EXPECT_NE(xml.find(" outlineLevelRow=\"3\" outlineLevelCol=\"2\" />"), std::string::npos) << xml;
  // pageSetup refers to the printer settings part as flId1 and must be followed directly by
  // headerFooter.
  EXPECT_NE(xml.find("r:id=\"flId1\" /><headerFooter"), std::string::npos) << xml.substr(xml.find("<pageSetup"));
  EXPECT_NE(package.Part(u"xl/worksheets/_rels/sheet1.xml.rels")
                .find("Id=\"flId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                      "printerSettings\" Target=\"../printerSettings/printerSettings1.bin\""),
            std::string::npos);
  // The binary part holds exactly the four bytes given to Set_PrinterDriverSettings, compared byte
  // for byte.
  EXPECT_EQ(package.Part(u"xl/printerSettings/printerSettings1.bin"), std::string("\x01\x02\x03\x04", 4));
  EXPECT_NE(package.Part(u"[Content_Types].xml")
                .find("<Default Extension=\"bin\" "
                      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.printerSettings\" />"),
            std::string::npos);
  const std::string workbook = package.Part(u"xl/workbook.xml");
  // Order is fixed: fileSharing comes directly before workbookPr, and workbookProtection directly
  // before bookViews.
  EXPECT_NE(workbook.find("<fileSharing readOnlyRecommended=\"1\" userName=\"Bob\" reservationPassword=\"1234\" />"
                          "<workbookPr"),
            std::string::npos)
      << workbook;
  EXPECT_NE(workbook.find("<workbookProtection workbookPassword=\"CE4B\" lockStructure=\"1\" lockWindows=\"1\" />"
                          "<bookViews>"),
            std::string::npos)
      << workbook;

  // Well formed, and read by openpyxl with the settings in place.
  const auto dir = std::filesystem::temp_directory_path() / ("bm_xlsxmodel_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "book.xlsx", std::ios::binary)
      .write(reinterpret_cast<const char*>(package.bytes.Memory().data()),
             static_cast<std::streamsize>(package.bytes.Memory().size()));
  std::ofstream(dir / "check.py")
      << "import sys, openpyxl\n"
         "wb = openpyxl.load_workbook(sys.argv[1])\n"
         "ws = wb.worksheets[0]\n"
         "assert ws.sheet_properties.tabColor.rgb == 'FF123456', ws.sheet_properties.tabColor\n"
         "assert ws.freeze_panes == 'B3', ws.freeze_panes\n"
         "assert ws.sheet_properties.pageSetUpPr.fitToPage\n"
         "assert wb.security.lockStructure and wb.security.lockWindows\n"
         "assert wb.epoch.year == 1904, wb.epoch\n";
  // One shell line unzips the package, runs xmllint on each XML part and runs the openpyxl script;
  // any failing step makes the exit status non-zero. The checks use EXPECT, so remove_all still
  // runs after a failure.
  EXPECT_EQ(std::system(("cd " + ShellQuote(dir.string()) +
                         " && mkdir x && cd x && unzip -q ../book.xlsx && xmllint --noout xl/workbook.xml "
                         "xl/worksheets/sheet1.xml xl/worksheets/_rels/sheet1.xml.rels '[Content_Types].xml' && cd .. "
                         "&& /usr/bin/python3 check.py book.xlsx")
                            .c_str()),
            0);
  std::filesystem::remove_all(dir);
}

// Each record alone, at the least size that holds its setting.
TEST(TXlsxModelSource, WorkbookRecordsAloneReachTheParts) {
  // Each case names what it sets, gives a function that applies it to a freshly loaded workbook,
  // names the part to read and gives a fragment that part must contain.
  const struct {
    const char* what;
    void (*set)(TWorkbook&);
    const char16_t* part;
    const char* xml;
  } cases[] = {
      {"window protection",
       [](TWorkbook& w) { w.Globals->WorkbookProtection.WindowProtect = std::make_unique<TWindowProtectRecord>(true); },
       u"xl/workbook.xml", "<workbookProtection lockWindows=\"1\" />"},
      {"a password", [](TWorkbook& w) { w.Globals->WorkbookProtection.Password = std::make_unique<TPasswordRecord>(0xCE4B); },
       u"xl/workbook.xml", "<workbookProtection workbookPassword=\"CE4B\" />"},
      {"revision protection",
       [](TWorkbook& w) { w.Globals->WorkbookProtection.Prot4Rev = std::make_unique<TProt4RevRecord>(true); },
       u"xl/workbook.xml", "<workbookProtection lockRevision=\"1\" />"},
      {"file sharing without a user name",
       [](TWorkbook& w) {
         // The expected element carries only reservationPassword, with no readOnlyRecommended or
         // userName attribute.
         w.Globals->FileEncryption.FileSharing = std::make_unique<TxBaseRecord>(0x005B, TBytes{0, 0, 0x34, 0x12}, nullptr);
       },
       u"xl/workbook.xml", "<fileSharing reservationPassword=\"1234\" />"},
      {"a very hidden sheet", [](TWorkbook& w) { w.Globals->BoundSheets.BoundSheets.Get_Item(0)->Set_OptionFlags1(2); },
       u"xl/workbook.xml", "<sheet name=\"Cells\" sheetId=\"1\" r:id=\"flId1\" state=\"veryHidden\" />"},
      {"a very hidden sheet's title", [](TWorkbook& w) { w.Globals->BoundSheets.BoundSheets.Get_Item(0)->Set_OptionFlags1(2); },
       u"docProps/app.xml", "<vt:i4>0</vt:i4>"},
      {"a pane without its last byte",
       [](TWorkbook& w) {
         // Nine bytes still produce a pane, while the damaged-records test shows that two bytes
         // produce none.
         w.Sheets.Get_Item(0)->Window.Pane =
             std::make_unique<TPaneRecord>(TPaneRecord::RecordId, TBytes{1, 0, 2, 0, 2, 0, 1, 0, 0}, nullptr);
       },
       u"xl/worksheets/sheet1.xml", "<pane xSplit="},
      {"a workbook code name", [](TWorkbook& w) { w.Globals->Set_CodeName(u"Book"); }, u"xl/workbook.xml",
       " codeName=\"Book\" "},
      {"link values not saved", [](TWorkbook& w) { w.Globals->Set_SaveExternalLinkValues(false); }, u"xl/workbook.xml",
       " saveExternalLinkValues=\"0\" "},
      {"borders of unselected tables hidden and links always updated",
       [](TWorkbook& w) {
         // Both settings land on one element: the fragment expects showBorderUnselectedTables="0"
         // and then updateLinks="always" closing it.
         w.Globals->Set_HideBorderUnselLists(true);
         w.Globals->Set_UpdateLinks(TUpdateLinkOption::Always);
       },
       u"xl/workbook.xml", " showBorderUnselectedTables=\"0\" updateLinks=\"always\" />"},
      {"links never updated", [](TWorkbook& w) { w.Globals->Set_UpdateLinks(TUpdateLinkOption::Never); },
       u"xl/workbook.xml", " updateLinks=\"never\" />"},
      {"no compatibility check", [](TWorkbook& w) { w.Globals->Set_CheckCompatibility(false); }, u"xl/workbook.xml",
       "<workbookPr autoCompressPictures=\"0\" defaultThemeVersion="},
      {"pictures compressed", [](TWorkbook& w) { w.Globals->Set_AutoCompressPictures(true); }, u"xl/workbook.xml",
       "<workbookPr checkCompatibility=\"1\" defaultThemeVersion="},
      {"a forced full calculation", [](TWorkbook& w) { w.Globals->Set_ForceFullRecalc(true); }, u"xl/workbook.xml",
       "<calcPr calcOnSave=\"0\" forceFullCalc=\"1\" />"},
      {"single-threaded calculation", [](TWorkbook& w) { w.Globals->Set_MultithreadRecalc(0); }, u"xl/workbook.xml",
       "<calcPr calcOnSave=\"0\" concurrentCalc=\"0\" />"},
      {"three calculation threads", [](TWorkbook& w) { w.Globals->Set_MultithreadRecalc(3); }, u"xl/workbook.xml",
       "<calcPr calcOnSave=\"0\" concurrentManualCount=\"3\" />"},
  };
  // The workbookPr cases show that the default output holds both autoCompressPictures="0" and
  // checkCompatibility="1", and that each setting removes its own attribute. Every calcPr fragment
  // begins with calcOnSave="0".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh workbook per case keeps one case's setting out of the next one's output.
    vvtest::TLoadedWorkbook t(vvtest::Biff8File("cells.xls"));
    // Each workbookProtection fragment lists only the one attribute its case sets, so no other
    // protection record may remain.
    t.workbook.Globals->WorkbookProtection = TWorkbookProtection{};  // the file's own records left out
    c.set(t.workbook);
    TSavedPackage package(t.workbook);
    const std::string xml = package.Part(c.part);
    EXPECT_NE(xml.find(c.xml), std::string::npos) << xml;
  }
  // Calculation version 1 keeps the build the RECALCID record names.
  vvtest::TLoadedWorkbook t(vvtest::Biff8File("cells.xls"));
  t.workbook.Globals->RecalcId = std::make_unique<TRecalcIdRecord>(124519u);
  TSavedPackage package(t.workbook, 1);
  const std::string workbook = package.Part(u"xl/workbook.xml");
  EXPECT_NE(workbook.find("<calcPr calcId=\"124519\""), std::string::npos) << workbook;
}

TEST(TXlsxModelSource, DamagedRecordsAreLeftOutRatherThanRead) {
  vvtest::TLoadedWorkbook t(vvtest::Biff8File("cells.xls"));
  TWorkbookGlobals& g = *t.workbook.Globals;
  // Each record is shorter than the smallest form the previous test accepts: a 2-byte pane against
  // 9 bytes, a 13-byte plv against 16, and a 2-byte file-sharing record against 4.
  g.WorkbookProtection.Password = std::make_unique<TPasswordRecord>(TPasswordRecord::RecordId, TBytes{}, nullptr);
  g.FileEncryption.FileSharing = std::make_unique<TxBaseRecord>(0x005B, TBytes{1, 0}, nullptr);
  TSheet& sheet = *t.workbook.Sheets.Get_Item(0);
  sheet.Window.Plv = std::make_unique<TxBaseRecord>(0x088B, TBytes(13), nullptr);
  sheet.Window.Pane = std::make_unique<TPaneRecord>(TPaneRecord::RecordId, TBytes{1, 0}, nullptr);
  sheet.SheetGlobals.Sync = std::make_unique<TxBaseRecord>(0x0097, TBytes{1}, nullptr);
  // Short BookBool and CodeName records must leave workbookPr alone; the last check expects its
  // default attributes and no codeName.
  g.BookBool = std::make_unique<TBookBoolRecord>(TBookBoolRecord::RecordId, TBytes{1}, nullptr);
  g.CodeName = std::make_unique<TxBaseRecord>(0x01BA, TBytes{4}, nullptr);

  TSavedPackage package(t.workbook);
  const std::string xml = package.Part(u"xl/worksheets/sheet1.xml");
  // The parts are still written; only the elements of the rejected records are missing.
  EXPECT_EQ(xml.find("<pane"), std::string::npos);
  EXPECT_EQ(xml.find("pageLayout"), std::string::npos);
  EXPECT_EQ(xml.find("syncRef"), std::string::npos);
  const std::string workbook = package.Part(u"xl/workbook.xml");
  EXPECT_EQ(workbook.find("<fileSharing"), std::string::npos);
  EXPECT_EQ(workbook.find("<workbookProtection"), std::string::npos) << workbook;
  EXPECT_NE(workbook.find("<workbookPr autoCompressPictures=\"0\" checkCompatibility=\"1\" defaultThemeVersion="),
            std::string::npos)
      << workbook;
}

}  // namespace
}  // namespace vv
