// The entry object saving .xlsx: the package other readers open holds the cells of the .xls of
// the same workbook.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ShellQuote.h"

#include "Source/XlsAdapter/Model/XlsFile.h"
#include "Source/XlsAdapter/XlsMessages.h"
#include "Source/XlsAdapter/Xlsx/PackageEntry.h"
#include "platform/Text.h"

namespace vv {
namespace {

// Saves into memory in the given format and copies the bytes to path. The workbook is saved at the
// moment of the call, so a cell set afterwards shows only in later writes.
void WriteFile(const std::filesystem::path& path, TXlsFile& file, TFileFormats format) {
  TMemoryStream out;
  file.Save(out, format, u'\t');
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.Memory().data()), static_cast<std::streamsize>(out.Memory().size()));
}

// One workbook is written as both .xlsx and .xls. unzip and xmllint must accept the archive and
// each XML part; xlrd must then give identical cell types and values for both files, and openpyxl
// must agree on the .xlsx.
TEST(XlsxSave, ReadersSeeTheCellsOfTheXls) {
  TXlsFile file;
  file.NewFile(1);
  file.SetCellFromString(1, 1, u"Date");
  file.SetCellFromString(1, 2, u"Payee");
  file.SetCellFromString(1, 3, u"Amount");
  file.SetCellFromString(1, 4, u"Id");
  // SetCellFromString parses its text: the script expects A2 to read back as a date and C2 as the
  // number -12.5.
  file.SetCellFromString(2, 1, u"2024-03-05");
  // A control character, a non-character code point and the XML specials & < > must all survive
  // the save; the script expects this exact text back from xlrd.
  file.SetCellFromString(2, 2, u"Bad \u0001 bank \uFFFE text & <more>");
  file.SetCellFromString(2, 3, u"-12.50");
  // Given as a text value, "0012345" must reach openpyxl as the same string with its leading
  // zeros, not as a number.
  file.SetCellValue(2, 4, TCellValue(u"0012345"), -1);
  // 32767 characters is a length the save accepts; ATextTooLongFailsTheSave shows that one
  // character more makes Save throw.
  file.SetCellValue(3, 2, TCellValue(std::u16string(32767, u'w')), -1);

  const auto dir = std::filesystem::temp_directory_path() / ("bm_xlsxsave_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  WriteFile(dir / "book.xlsx", file, TFileFormats::Xlsx);
  WriteFile(dir / "book.xls", file, TFileFormats::Xls);
  // Set after book.xls and book.xlsx were written, so only damaged.xlsx holds this cell. xmllint
  // must still accept its shared strings, and xlrd must read the character back as U+FFFD.
  file.SetCellFromString(4, 2, u"Damaged \xDC00 text");  // a lone surrogate, in the .xlsx alone
  WriteFile(dir / "damaged.xlsx", file, TFileFormats::Xlsx);
  // unzip -t checks the archive's integrity, and each xmllint call must parse its parts. Any
  // failure in the && chain gives a nonzero status.
  EXPECT_EQ(std::system(("cd " + ShellQuote(dir.string()) +
                         " && unzip -tq book.xlsx >/dev/null && mkdir x && cd x && unzip -q ../book.xlsx && "
                         "xmllint --noout xl/*.xml xl/theme/theme1.xml xl/worksheets/sheet1.xml docProps/*.xml "
                         "'[Content_Types].xml' _rels/.rels xl/_rels/workbook.xml.rels && cd .. && mkdir d && cd d "
                         "&& unzip -q ../damaged.xlsx && xmllint --noout xl/sharedStrings.xml")
                            .c_str()),
            0);
  const auto script = dir / "check.py";
  // The script gets the directory as its only argument; every check is an assert, so any mismatch
  // makes python exit nonzero.
  std::ofstream(script)
      << "import sys, openpyxl, xlrd\n"
         "x = xlrd.open_workbook(sys.argv[1] + '/book.xls').sheet_by_index(0)\n"
         "y = xlrd.open_workbook(sys.argv[1] + '/book.xlsx').sheet_by_index(0)\n"
         "cells = lambda s: [[(c.ctype, c.value) for c in s.row(r)] for r in range(s.nrows)]\n"
         "a, b = cells(x), cells(y)\n"
         "assert a == b, (a, b)\n"
         "assert y.cell_value(1, 1) == 'Bad \\x01 bank \\ufffe text & <more>', repr(y.cell_value(1, 1))\n"
         "d = xlrd.open_workbook(sys.argv[1] + '/damaged.xlsx').sheet_by_index(0)\n"
         "assert d.cell_value(3, 1) == 'Damaged \\ufffd text', repr(d.cell_value(3, 1))\n"
         "assert y.cell_type(1, 0) == xlrd.XL_CELL_DATE and y.cell_value(1, 0) == 45356.0\n"
         "ws = openpyxl.load_workbook(sys.argv[1] + '/book.xlsx').active\n"
         "assert ws['D2'].value == '0012345' and ws['C2'].value == -12.5 and len(ws['B3'].value) == 32767\n"
         "assert ws['A2'].is_date, ws['A2'].number_format\n";
  EXPECT_EQ(std::system(("/usr/bin/python3 " + ShellQuote(script.string()) + " " + ShellQuote(dir.string())).c_str()), 0);
  // EXPECT failures do not end the test, so the directory is removed even after a failed check.
  std::filesystem::remove_all(dir);
}

// One part of the file saved as .xlsx.
std::string SavedPart(TXlsFile& file, std::u16string_view part) {
  // Each call saves the whole workbook again and returns only the named part as text.
  TMemoryStream out;
  file.Save(out, TFileFormats::Xlsx, u'\t');
  return vvtest::Entry(out, part);
}

// Readers take fills 0 and 1 as "none" and "gray125" whatever the part says, so a format's own
// fill must come after them, in a new workbook and in one opened from an .xls alike.
TEST(XlsxSave, AFilledCellDoesNotTakeTheReservedFills) {
  TXlsFile file;
  file.NewFile(1);
  TVvFormat solid = file.GetFormat(0);
  solid.FillPattern.Pattern = TVvPatternStyle::Solid;
  solid.FillPattern.FgColor = TExcelColor::FromArgb(0xFF, 0xC0, 0x00);
  // AddFormat returns the new format's index, which the cell is given.
  file.SetCellValue(1, 1, TCellValue(1.0), file.AddFormat(solid));
  TMemoryStream xls;
  file.Save(xls, TFileFormats::Xls, u'\t');
  // Rewinds the stream so Open reads the saved .xls from its first byte.
  xls.SetPosition(0);
  TXlsFile reopened;
  reopened.Open(xls);

  // The fresh workbook and the one read back from .xls must both place the solid fill third, at
  // index 2, behind none and gray125.
  for (TXlsFile* book : {&file, &reopened}) {
    const std::string xml = SavedPart(*book, u"xl/styles.xml");
    EXPECT_NE(xml.find("<fills count=\"3\"><fill><patternFill patternType=\"none\" /></fill>"
                       "<fill><patternFill patternType=\"gray125\" /></fill>"
                       "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFC000\" />"),
              std::string::npos)
        << xml;
    // The cell format that uses the fill must refer to it as fillId 2.
    EXPECT_NE(xml.find("fillId=\"2\""), std::string::npos);
  }
}

// A new workbook's sheet, as the converter fills it: the template's view, sizes and an
// uninitialised page setup, and rows that carry nothing but their number.
TEST(XlsxSave, TheTemplateSheetKeepsOnlyItsOwnSettings) {
  // The sheet view, default sizes and page elements expected of a NewFile sheet. Its default
  // column width of 11.42578125 differs from the 9.140625 that TXlsxSheetWriter writes for a bare
  // source.
  const std::string head =
      "<sheetViews><sheetView tabSelected=\"1\" topLeftCell=\"A1\" workbookViewId=\"0\">"
      "<selection activeCell=\"A1\" sqref=\"A1\" /></sheetView></sheetViews>"
      "<sheetFormatPr defaultColWidth=\"11.42578125\" defaultRowHeight=\"12.75\" />";
  // usePrinterDefaults="0" and alignWithMargins="0" are the only page setup and header/footer
  // settings written for the template sheet.
  const std::string tail = "<pageSetup usePrinterDefaults=\"0\" /><headerFooter alignWithMargins=\"0\" /></worksheet>";
  const struct {
    std::function<void(TXlsFile&)> fill;
    std::string expected;
  } cases[] = {
      {[](TXlsFile&) {}, "<dimension ref=\"A1\" />" + head + "<sheetData />" + tail},
      {[](TXlsFile& f) {
         // "Date" becomes shared string 0 (t="s"). The date becomes serial 45356 with cell format
         // 1, and -12.50 a plain number with no s attribute. Together they give the used range
         // A1:C2.
         f.SetCellFromString(1, 1, u"Date");
         f.SetCellFromString(2, 1, u"2024-03-05");
         f.SetCellFromString(2, 3, u"-12.50");
       },
       "<dimension ref=\"A1:C2\" />" + head +
           "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
           "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>45356</v></c><c r=\"C2\"><v>-12.5</v></c></row></sheetData>" +
           tail},
  };
  for (const auto& c : cases) {
    TXlsFile file;
    file.NewFile(1);
    c.fill(file);
    const std::string sheet = SavedPart(file, u"xl/worksheets/sheet1.xml");
    // The comparison starts at <dimension, skipping the root element and its namespaces. If the
    // element is missing, the whole part is compared, so the failure prints it.
    const std::size_t at = sheet.find("<dimension");
    EXPECT_EQ(at == std::string::npos ? sheet : sheet.substr(at), c.expected);
  }
}

TEST(XlsxSave, ATextTooLongFailsTheSave) {
  TXlsFile file;
  file.NewFile(1);
  // SetCellValue takes the overlong text without complaint; only Save rejects it.
  file.SetCellValue(1, 1, TCellValue(std::u16string(32768, u'w')), -1);
  TMemoryStream out;
  try {
    // Save must throw; reaching the next line means it returned normally.
    file.Save(out, TFileFormats::Xlsx, u'\t');
    ADD_FAILURE() << "no exception";
  } catch (const EVereVadXlsAdapterException& e) {
    // The adapter exception must carry error code 60.
    EXPECT_EQ(e.ErrorCode(), 60);
  }
}

// Spreadsheet programs refuse a package whose workbook content type does not match its extension.
TEST(XlsxSave, TheWorkbookIsATemplateWhenTheFileNameIsOne) {
  // Returns what follows the shared "application/vnd.openxmlformats-officedocument." prefix of the
  // workbook's content type, up to its closing quote. For example,
  // "...officedocument.spreadsheetml.sheet.main+xml\"" gives "spreadsheetml.sheet.main+xml". When
  // the workbook entry is not found, the whole [Content_Types].xml is returned so the mismatch
  // shows it.
  const auto workbookType = [](TStream& package) {
    const std::string text = vvtest::Entry(package, u"[Content_Types].xml");
    const std::string key = "PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.";
    const std::size_t at = text.find(key);
    return at == std::string::npos ? text : text.substr(at + key.size(), text.find('"', at + key.size()) - at - key.size());
  };
  TXlsFile file;
  file.NewFile(1);
  file.SetCellFromString(1, 1, u"x");
  const auto dir = std::filesystem::temp_directory_path() / ("bm_xlsxtemplate_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const struct {
    const char* name;
    const char* type;
  } cases[] = {{"book.xltx", "spreadsheetml.template.main+xml"},
               {"BOOK2.XLTX", "spreadsheetml.template.main+xml"},
               {"book.xlsx", "spreadsheetml.sheet.main+xml"}};
  // With Automatic, the extension picks the content type: .xltx in either letter case gives the
  // template type, and .xlsx gives the sheet type.
  for (const auto& c : cases) {
    const std::string path = (dir / c.name).string();
    file.Save(platform::U(path), TFileFormats::Automatic, u'\t');
    // The file just saved is reopened from disk, and its workbook type is compared with the
    // expected one.
    TFileStream saved(platform::U(path), TFileMode::fmOpenRead);
    EXPECT_EQ(workbookType(saved), c.type) << c.name;
  }
  // A refused save under a template's name leaves no template mark behind.
  const std::string refused = (dir / "macro.xltm").string();
  // Saving under a .xltm name must throw. The stream save that follows, made as Xlsx, must still
  // carry the sheet type, so the refused save left no template setting on the workbook.
  EXPECT_ANY_THROW(file.Save(platform::U(refused), TFileFormats::Automatic, u'\t'));
  TMemoryStream out;
  file.Save(out, TFileFormats::Xlsx, u'\t');
  EXPECT_EQ(workbookType(out), "spreadsheetml.sheet.main+xml");
  std::filesystem::remove_all(dir);
}

// The entry object's calculation options reach the workbook part as they reach the .xls.
TEST(XlsxSave, TheCalculationOptionsReachTheWorkbookPart) {
  const struct {
    std::function<void(TXlsFile&)> set;
    const char* calcPr;
  } cases[] = {
      {[](TXlsFile&) {}, "<none>"},
      {[](TXlsFile& f) { f.Set_OptionsFullRecalcOnLoadMode(TFullRecalcOnLoad::ForceTrue); }, "<calcPr fullCalcOnLoad=\"1\" />"},
      {[](TXlsFile& f) { f.Set_OptionsFullRecalcOnLoadMode(TFullRecalcOnLoad::ForceFalse); }, "<none>"},
      {[](TXlsFile& f) { f.Set_OptionsForceFullRecalc(true); }, "<calcPr forceFullCalc=\"1\" />"},
      {[](TXlsFile& f) { f.Set_OptionsMultithreadRecalc(2); }, "<calcPr concurrentManualCount=\"2\" />"},
      {[](TXlsFile& f) { f.Set_OptionsRecalcMode(TSheetCalcMode::AutomaticExceptTables); },
       "<calcPr calcMode=\"autoNoTable\" />"},
  };
  for (const auto& c : cases) {
    TXlsFile file;
    file.NewFile(1);
    c.set(file);
    const std::string workbook = SavedPart(file, u"xl/workbook.xml");
    const std::size_t at = workbook.find("<calcPr");
    // Cuts calcPr from its start to the first "/>" after it, so each expected value is one empty
    // element with a single attribute.
    EXPECT_EQ(at == std::string::npos ? "<none>" : workbook.substr(at, workbook.find("/>", at) + 2 - at), c.calcPr);
  }
}

// Every part of a strict package names the strict namespaces, and the workbook says it is one.
TEST(XlsxSave, AStrictWorkbookIsWrittenInTheStrictNamespaces) {
  TXlsFile file;
  file.NewFile(1);
  file.SetCellFromString(1, 1, u"x");
  // Set before Save, so the strict choice applies to every part the save writes.
  file.Set_StrictOpenXml(true);
  TMemoryStream out;
  file.Save(out, TFileFormats::Xlsx, u'\t');
  const std::string workbook = vvtest::Entry(out, u"xl/workbook.xml");
  EXPECT_NE(workbook.find("<workbook xmlns=\"http://purl.oclc.org/ooxml/spreadsheetml/main\""), std::string::npos);
  // The workbook root declares the strict main namespace and marks itself conformance="strict".
  EXPECT_NE(workbook.find("conformance=\"strict\""), std::string::npos);
  EXPECT_NE(vvtest::Entry(out, u"_rels/.rels").find("http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument"),
            std::string::npos);
  // Each listed part must be present and name none of the transitional spreadsheetml,
  // officeDocument or drawingml namespaces; on failure its first 300 characters are printed.
  for (const auto* part : {u"xl/workbook.xml", u"xl/_rels/workbook.xml.rels", u"xl/worksheets/sheet1.xml",
                           u"xl/styles.xml", u"xl/sharedStrings.xml", u"xl/theme/theme1.xml"}) {
    const std::string text = vvtest::Entry(out, part);
    EXPECT_NE(text, "<none>");
    EXPECT_EQ(text.find("http://schemas.openxmlformats.org/spreadsheetml/2006/"), std::string::npos) << text.substr(0, 300);
    EXPECT_EQ(text.find("http://schemas.openxmlformats.org/officeDocument/2006/"), std::string::npos) << text.substr(0, 300);
    EXPECT_EQ(text.find("http://schemas.openxmlformats.org/drawingml/2006/"), std::string::npos) << text.substr(0, 300);
  }
}

}  // namespace
}  // namespace vv
