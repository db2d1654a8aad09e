// The entry object's sheet operations: sheets inserted, copied (within a workbook and from
// another one), deleted, renamed and hidden land in the saved file where a reader expects them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "Source/Core/VereVadException.h"
#include "Source/RunCommand.h"
#include "Source/TestExcelFile.h"
#include "Source/XlsAdapter/Model/Sheet.h"
#include "Source/XlsAdapter/Model/XlsFile.h"
#include "Source/XlsAdapter/Model/XlsFileTestSupport.h"
#include "Source/XlsAdapter/RecordBytes.h"
#include "Source/XlsAdapter/Ole2/Ole2File.h"
#include "WorkbookFixture.h"

namespace vv {
namespace {

using vvtest::RunCommand;

using vvtest::MessageOf;

// Saves the whole container into memory, so the tests can inspect the bytes or open them again
// without touching the disk.
TBytes SaveToMemory(TXlsFile& file, TFileFormats format = TFileFormats::Xls) {
  TMemoryStream out;
  file.Save(out, format, u'\t');
  return out.Memory();
}

void Reopen(TXlsFile& file, const TBytes& bytes) {
  TMemoryStream in;
  in.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
  // WriteBuffer leaves the position after the last byte, so the stream is rewound before Open
  // reads it.
  in.SetPosition(0);
  file.Open(in);
}

// Every sheet of a saved workbook as "name|hidden|cells", read by xlrd.
std::string XlrdSheets(const TBytes& bytes) {
  // The process id in the directory name keeps test processes that run at the same time from
  // sharing a directory. The directory is removed again once the script has run.
  const auto dir = std::filesystem::temp_directory_path() / ("bm_sheets_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "book.xls", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // For each sheet the script prints the name, xlrd's visibility number, the non-empty cells as
  // 0-based (row, col, value) triples, and whether each cell's font weight is at least 700. A cell
  // set at row 3, column 3 through the 1-based interface is therefore printed as (2, 2, ...).
  std::ofstream(dir / "dump.py") << "import sys, xlrd\n"
                                    "b = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
                                    "for s in b.sheets():\n"
                                    "  cells = [(r, c, s.cell_value(r, c)) for r in range(s.nrows)\n"
                                    "           for c in range(s.ncols) if s.cell_type(r, c) != xlrd.XL_CELL_EMPTY]\n"
                                    "  bold = [b.font_list[b.xf_list[s.cell_xf_index(r, c)].font_index].weight >= 700\n"
                                    "          for r, c, v in cells]\n"
                                    "  print(s.name, s.visibility, cells, bold, sep='|')\n";
  int status = 0;
  const std::string out =
      RunCommand("/usr/bin/python3 " + ShellQuote((dir / "dump.py").string()) + " " + ShellQuote((dir / "book.xls").string()), status);
  std::filesystem::remove_all(dir);
  // A failing script still returns its output, so the comparison that follows shows what xlrd
  // printed.
  EXPECT_EQ(status, 0) << out;
  return out;
}

// The xlrd tests call this first and skip when importing the module fails, rather than failing.
bool HasXlrd() {
  int status = 0;
  RunCommand("/usr/bin/python3 -c 'import xlrd'", status);
  return status == 0;
}

// Three sheets with cells of their own, each telling where it came from.
void FillThreeSheets(TXlsFile& file) {
  // Sheet n gets the text "Sheet n" in A1 and the number n at row n+1, column n+1. Sheet 2, for
  // example, holds 2 at C3, so every copy can be traced to its source.
  file.NewFile(3);
  for (std::int32_t sheet = 1; sheet <= 3; ++sheet) {
    file.Set_ActiveSheet(sheet);
    file.SetCellFromString(1, 1, std::u16string(u"Sheet ") + char16_t(u'0' + sheet));
    file.SetCellValue(sheet + 1, sheet + 1, TCellValue(double(sheet)), -1);
  }
}

TEST(XlsFileSheets, InsertedCopiedDeletedAndRenamedSheetsKeepTheirCellsInTheSavedFile) {
  if (!HasXlrd()) GTEST_SKIP() << "python3-xlrd is not installed";
  TXlsFile other;
  other.NewFile(1);
  // The bold format is added to the other workbook, so the bold flag in the expected output shows
  // that the copied cell's format came along into this file.
  TVvFormat bold = other.GetDefaultFormat();
  bold.Font.Style = TVvFontStyles::Bold;
  other.SetCellFromString(1, 1, TRichString(u"From other"), other.AddFormat(bold), {});
  other.SetCellValue(1, 2, TCellValue(3.5), -1);

  TXlsFile file;
  FillThreeSheets(file);
  file.Set_ActiveSheet(2);
  file.Set_SheetName(u"Data");
  // The sheet order is now Sheet1, Data, Sheet3, Sheet4. A new sheet takes the next unused number
  // rather than reusing one.
  file.InsertAndCopySheets(2, 4, 1);          // Data copied to the end, as Sheet4
  // Sheet 0 as the source inserts empty sheets, so the order becomes Sheet5, Sheet6, Sheet1, Data,
  // Sheet3, Sheet4.
  file.InsertAndCopySheets(0, 1, 2);          // Sheet5 and Sheet6 in front
  file.InsertAndCopySheets(1, 7, 1, &other);  // the other workbook's sheet at the end, as Sheet7
  ASSERT_EQ(file.Get_SheetCount(), 7);
  file.Set_ActiveSheet(1);
  file.DeleteSheet(1);  // Sheet5
  // After the deletion, position 1 holds Sheet6, which is renamed here.
  file.Set_SheetName(u"Empty");
  file.Set_ActiveSheetByName(u"Sheet4");
  file.Set_SheetName(u"Data copy");
  file.Set_ActiveSheetByName(u"Sheet7");
  file.Set_SheetName(u"Imported");
  // This cell and the change to Data below are made after copying, so the expected output shows
  // that each copy is independent of its source.
  file.SetCellFromString(2, 1, u"added after the copy");
  file.Set_ActiveSheetByName(u"Data");
  file.SetCellFromString(1, 1, u"changed after the copy");
  file.Set_ActiveSheetByName(u"Sheet3");
  file.Set_SheetVisible(TXlsSheetVisible::Hidden);
  file.Set_ActiveSheet(2);
  other.SetCellFromString(1, 1, u"changed in the other");

  // Expected order after the deletion: Empty, Sheet1, Data, Sheet3 (hidden, visibility 1), Data
  // copy, Imported. Only the imported A1 is bold.
  EXPECT_EQ(XlrdSheets(SaveToMemory(file)),
            "Empty|0|[]|[]\n"
            "Sheet1|0|[(0, 0, 'Sheet 1'), (1, 1, 1.0)]|[False, False]\n"
            "Data|0|[(0, 0, 'changed after the copy'), (2, 2, 2.0)]|[False, False]\n"
            "Sheet3|1|[(0, 0, 'Sheet 3'), (3, 3, 3.0)]|[False, False]\n"
            "Data copy|0|[(0, 0, 'Sheet 2'), (2, 2, 2.0)]|[False, False]\n"
            "Imported|0|[(0, 0, 'From other'), (0, 1, 3.5), (1, 0, 'added after the copy')]|[True, False, False]\n");
  // The source lost nothing to the copy.
  EXPECT_EQ(XlrdSheets(SaveToMemory(other)), "Sheet1|0|[(0, 0, 'changed in the other'), (0, 1, 3.5)]|[True, False]\n");
}

TEST(XlsFileSheets, CopiesOfSeveralSheetsFollowTheListedOrder) {
  if (!HasXlrd()) GTEST_SKIP() << "python3-xlrd is not installed";
  TXlsFile file;
  FillThreeSheets(file);
  TXlsFile other;
  FillThreeSheets(other);
  // Inserting before sheet 2 gives Sheet1, Sheet4 (other's 3), Sheet5 (other's 1), Sheet2, Sheet3.
  file.InsertAndCopySheets({3, 1}, 2, &other);  // the other's Sheet 3 and Sheet 1 before sheet 2
  // The listed numbers refer to positions before this insertion, so 5 means the sheet that was
  // then fifth, Sheet3. The copies come out as Sheet6 from Sheet1 and Sheet7 from Sheet3.
  file.InsertAndCopySheets({1, 5}, 1, &file);   // this one's sheets 1 and 5 (moved up) in front
  EXPECT_EQ(XlrdSheets(SaveToMemory(file)),
            "Sheet6|0|[(0, 0, 'Sheet 1'), (1, 1, 1.0)]|[False, False]\n"
            "Sheet7|0|[(0, 0, 'Sheet 3'), (3, 3, 3.0)]|[False, False]\n"
            "Sheet1|0|[(0, 0, 'Sheet 1'), (1, 1, 1.0)]|[False, False]\n"
            "Sheet4|0|[(0, 0, 'Sheet 3'), (3, 3, 3.0)]|[False, False]\n"
            "Sheet5|0|[(0, 0, 'Sheet 1'), (1, 1, 1.0)]|[False, False]\n"
            "Sheet2|0|[(0, 0, 'Sheet 2'), (2, 2, 2.0)]|[False, False]\n"
            "Sheet3|0|[(0, 0, 'Sheet 3'), (3, 3, 3.0)]|[False, False]\n");
  EXPECT_EQ("\"Workbook\" parameter cannot be null for this method.",
            MessageOf([&] { file.InsertAndCopySheets({1}, 1, nullptr); }));
  // A source that is not a TXlsFile is refused with a not-supported error, and neither failing
  // call adds a sheet.
  vvtest::TTestExcelFile notAWorkbook;
  EXPECT_THROW(file.InsertAndCopySheets(1, 1, 1, &notAWorkbook), EVereVadNotSupportedException);
  EXPECT_EQ(file.Get_SheetCount(), 7);
}

// The MERGEDCELLS bodies of each substream of a saved .xls, the globals first.
std::vector<std::vector<TBytes>> MergedCellsBySubstream(const TBytes& book) {
  std::vector<std::vector<TBytes>> found;
  // Each record with id 0x0809 opens the list of a new substream. Records with id 0x00E5 seen
  // before the first one are ignored, because found is still empty.
  for (const vvtest::TRec& r : vvtest::SplitRecordsToPadding(vvtest::WorkbookStream(book))) {
    if (r.Id == 0x0809) found.emplace_back();
    if (r.Id == 0x00E5 && !found.empty()) found.back().push_back(r.Body);
  }
  return found;
}

TEST(XlsFileSheets, ACopyOfALoadedSheetKeepsItsMergedCellsAndSettings) {
  TXlsFile file;
  // The loaded sheet's row height, grid-line printing and protection are changed before the copy,
  // so the copy has to take the live settings rather than those read from the file.
  Reopen(file, vvtest::ReadFile(std::string(BM_TEST_DATA) + "/biff8/cells.xls"));
  file.Set_DefaultRowHeight(500);
  file.Set_PrintGridLines(true);
  file.SetSheetProtection(u"", {true, false, true});
  const std::int32_t width = file.GetColWidth(1);
  // Two different column widths make it possible to see that the copy keeps per-column widths and
  // not just one default.
  ASSERT_NE(width, file.GetColWidth(2));
  file.InsertAndCopySheets(1, 2, 1);
  file.Set_ActiveSheet(2);
  file.SetCellFromString(20, 1, u"a new row of the copy");

  const TBytes saved = SaveToMemory(file);
  const auto merged = MergedCellsBySubstream(saved);
  // Three substreams, the globals and two sheets. The copy's MERGEDCELLS bodies must match the
  // original's byte for byte.
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(merged[1].size(), 1u);
  EXPECT_EQ(merged[2], merged[1]);
  TXlsFile reopened;
  Reopen(reopened, saved);
  reopened.Set_ActiveSheet(2);
  EXPECT_EQ(reopened.Get_DefaultRowHeight(), 500);
  EXPECT_EQ(reopened.GetRowHeight(20), 500) << "a row added to the copy takes the copied default height";
  EXPECT_EQ(reopened.GetColWidth(1), width);
  EXPECT_TRUE(reopened.Get_PrintGridLines());
  EXPECT_FALSE(reopened.Get_PrintHeadings());
  EXPECT_EQ(reopened.Get_SheetProtectionOptions(), (TSheetProtectionOptions{true, false, true}));
}

TEST(XlsFileSheets, ASheetListedAfterCopiesMadeInFrontOfItIsFoundWhereItMoved) {
  TXlsFile file;
  FillThreeSheets(file);
  // The first copy, placed at 2, pushes the listed Sheet 2 to position 3. The second copy must
  // come from that new position, which gives A1 texts of Sheet 1, Sheet 1, Sheet 2, Sheet 2, Sheet
  // 3.
  file.InsertAndCopySheets({1, 2}, 2, &file);  // Sheet 2 is pushed up by the copy of Sheet 1
  ASSERT_EQ(file.Get_SheetCount(), 5);
  std::int32_t xf = -1;
  const char16_t* const expected[] = {u"Sheet 1", u"Sheet 1", u"Sheet 2", u"Sheet 2", u"Sheet 3"};
  for (std::int32_t sheet = 1; sheet <= 5; ++sheet)
    EXPECT_EQ(file.GetCellValue(sheet, 1, 1, xf).AsString().Value(), expected[sheet - 1]) << sheet;
}

TEST(XlsFileSheets, ArgumentsOutsideTheirRangesRaiseAndChangeNothing) {
  TXlsFile file;
  // Every one of these calls needs an open file and must fail the same way before NewFile has been
  // called.
  const std::function<void()> noFile[] = {
      [&] { file.Set_ActiveSheet(1); },           [&] { file.Get_SheetName(); }, [&] { file.GetSheetVisible(1); },
      [&] { file.InsertAndCopySheets(0, 1, 1); }, [&] { file.DeleteSheet(1); },  [&] { file.ClearSheet(); },
      [&] { file.GetSheetSelected(1); },          [&] { file.Get_SheetID(); },
  };
  for (const auto& call : noFile) EXPECT_EQ("There is no open file.", MessageOf(call));

  FillThreeSheets(file);
  TXlsFile other;
  other.NewFile(1);
  // The ranges in the messages follow the current sheet count, here 3. SheetDest goes up to count
  // + 1 (4). SheetFrom starts at 0 for the form that takes a count and at 1 for the listed form.
  // SheetCount goes up to 65531 − 3 = 65528.
  const struct {
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {[&] { file.Set_ActiveSheet(0); }, "Invalid value for parameter \"ActiveSheet\": 0 is not on the range 1 - 3"},
      {[&] { file.Set_ActiveSheet(4); }, "Invalid value for parameter \"ActiveSheet\": 4 is not on the range 1 - 3"},
      {[&] { file.GetSheetName(4); }, "Invalid value for parameter \"ActiveSheet\": 4 is not on the range 1 - 3"},
      {[&] { file.Set_FirstSheetVisible(0); },
       "Invalid value for parameter \"FirstSheetVisible\": 0 is not on the range 1 - 3"},
      {[&] { file.InsertAndCopySheets(4, 1, 1); },
       "Invalid value for parameter \"SheetFrom\": 4 is not on the range 0 - 3"},
      {[&] { file.InsertAndCopySheets(2, 1, 1, &other); },
       "Invalid value for parameter \"SheetFrom\": 2 is not on the range 0 - 1"},
      {[&] { file.InsertAndCopySheets(0, 5, 1); },
       "Invalid value for parameter \"SheetDest\": 5 is not on the range 1 - 4"},
      {[&] { file.InsertAndCopySheets(0, 1, 0); },
       "Invalid value for parameter \"SheetCount\": 0 is not on the range 1 - 65528"},
      {[&] { file.InsertAndCopySheets({0}, 1, &other); },
       "Invalid value for parameter \"SheetFrom\": 0 is not on the range 1 - 1"},
      {[&] { file.InsertAndCopySheets({1}, 5, &other); },
       "Invalid value for parameter \"SheetDest\": 5 is not on the range 1 - 4"},
      {[&] { file.Set_SheetVisible(static_cast<TXlsSheetVisible>(3)); },
       "Invalid value for parameter \"SheetVisible\": 3 is not on the range 0 - 2"},
      {[&] { file.GetSheetVisible(4); }, "Sheet number \"4\" invalid. Must be between 1 and 3"},
      {[&] { file.SetSheetSelected(0, true); }, "Sheet number \"0\" invalid. Must be between 1 and 3"},
      {[&] { file.GetSheetIndex(u"Nowhere"); }, "Sheet does not exist: \"Nowhere\""},
      {[&] { file.Set_ActiveSheetByName(u"Nowhere"); }, "Sheet does not exist: \"Nowhere\""},
      {[&] { file.DeleteSheet(3); }, "There are not visible sheets on the file"},
      {[&] { file.Set_SheetName(u"sheet1"); }, "Sheet name already exists: \"sheet1\""},
  };
  // Every case must raise without changing anything, so after the loop the count, the active sheet
  // and its name are still those set here.
  file.Set_ActiveSheet(2);
  for (const auto& c : cases) EXPECT_EQ(c.message, MessageOf(c.call));
  EXPECT_EQ(file.Get_SheetCount(), 3);
  EXPECT_EQ(file.Get_ActiveSheet(), 2);
  EXPECT_EQ(file.Get_SheetName(), u"Sheet2");
  // With false as the second argument, an unknown name gives -1 instead of an error. Names are
  // matched regardless of case, so "sheet1" finds Sheet1.
  EXPECT_EQ(file.GetSheetIndex(u"Nowhere", false), -1);
  EXPECT_EQ(file.GetSheetIndex(u"sheet1"), 1);
}

TEST(XlsFileSheets, TheLastOfTheSixtyFiveThousandSheetsCanBeInsertedAndNoMore) {
  TXlsFile file;
  file.NewFile(1);
  // With one sheet, 65531 − 1 = 65530 more can be inserted, so 65531 exceeds the limit by one.
  EXPECT_EQ("Invalid value for parameter \"SheetCount\": 65531 is not on the range 1 - 65530",
            MessageOf([&] { file.InsertAndCopySheets(0, 2, 65531); }));
  EXPECT_EQ(file.Get_SheetCount(), 1);
  // The inserted sheets are numbered in order from Sheet2, so Sheet40000 ends up at position
  // 40000.
  file.InsertAndCopySheets(0, 2, 65530);
  EXPECT_EQ(file.Get_SheetCount(), 65531);
  EXPECT_EQ(file.Get_SheetCountVisible(), 65531);
  EXPECT_EQ(file.GetSheetName(65531), u"Sheet65531");
  EXPECT_EQ(file.GetSheetIndex(u"Sheet40000"), 40000);
  // At the limit the allowed range becomes 1 - 0, so every insertion is refused, by count or from
  // a list, even of the file's own sheet.
  EXPECT_EQ("Invalid value for parameter \"SheetCount\": 1 is not on the range 1 - 0",
            MessageOf([&] { file.InsertAndCopySheets(0, 2, 1); }));
  EXPECT_EQ("Invalid value for parameter \"SheetCount\": 1 is not on the range 1 - 0",
            MessageOf([&] { file.InsertAndCopySheets({1}, 2, &file); }));
}

TEST(XlsFileSheets, NewFileOfSeveralSheetsHasTheFirstActiveAndSelected) {
  TXlsFile file;
  file.NewFile(4);
  EXPECT_EQ(file.Get_SheetCount(), 4);
  EXPECT_EQ(file.Get_ActiveSheet(), 1);
  EXPECT_EQ(file.GetSheetName(4), u"Sheet4");
  for (std::int32_t sheet = 1; sheet <= 4; ++sheet) EXPECT_EQ(file.GetSheetSelected(sheet), sheet == 1) << sheet;
  EXPECT_EQ(file.GetSheetType(3), TSheetType::Worksheet);
  EXPECT_EQ(file.PartialSheetCount(), 4);
}

TEST(XlsFileSheets, ActiveSheetSelectionAndFirstTabSurviveASaveAndOpen) {
  TXlsFile file;
  FillThreeSheets(file);
  // Activating by name also moves the selection from sheet 1 to sheet 3.
  file.Set_ActiveSheetByName(u"Sheet3");
  EXPECT_EQ(file.Get_ActiveSheet(), 3);
  EXPECT_EQ(file.Get_ActiveSheetByName(), u"Sheet3");
  EXPECT_FALSE(file.GetSheetSelected(1));
  EXPECT_TRUE(file.GetSheetSelected(3));
  file.SetSheetSelected(2, true);
  file.Set_FirstSheetVisible(2);
  file.Set_SheetCodeName(u"Third");
  file.Set_ActiveSheet(2);
  // VeryHidden and then Hidden each remove one sheet from the visible count: 3, then 2, then 1.
  // Sheet 3 is shown again before the save.
  file.Set_SheetVisible(TXlsSheetVisible::VeryHidden);
  EXPECT_EQ(file.Get_SheetCountVisible(), 2);
  file.Set_ActiveSheet(3);
  file.Set_SheetVisible(TXlsSheetVisible::Hidden);
  EXPECT_EQ(file.Get_SheetCountVisible(), 1);
  EXPECT_EQ(file.Get_SheetVisible(), TXlsSheetVisible::Hidden);
  file.Set_SheetVisible(TXlsSheetVisible::Visible);
  file.Set_ActiveSheet(1);

  TXlsFile reopened;
  Reopen(reopened, SaveToMemory(file));
  EXPECT_EQ(reopened.Get_ActiveSheet(), 1);
  // The very-hidden state of sheet 2 and the code name of sheet 3 must survive the save.
  EXPECT_EQ(reopened.GetSheetVisible(2), TXlsSheetVisible::VeryHidden);
  EXPECT_EQ(reopened.Get_SheetCountVisible(), 2);
  EXPECT_EQ(reopened.Get_FirstSheetVisible(), 1);  // setting the active sheet shows the first tab
  reopened.Set_ActiveSheet(3);
  EXPECT_EQ(reopened.Get_SheetCodeName(), u"Third");
  // A first visible tab set after the last activation is saved and read back unchanged.
  reopened.Set_FirstSheetVisible(3);
  EXPECT_EQ(reopened.Get_FirstSheetVisible(), 3);
  TXlsFile again;
  Reopen(again, SaveToMemory(reopened));
  EXPECT_EQ(again.Get_FirstSheetVisible(), 3);
  again.Set_ActiveSheet(2);
  EXPECT_EQ(again.Get_FirstSheetVisible(), 1);
}

TEST(XlsFileSheets, SheetIdentifiersFollowTheirSheets) {
  TXlsFile file;
  FillThreeSheets(file);
  file.Set_ActiveSheet(1);
  EXPECT_EQ(file.GetSheetIndexFromID(file.Get_SheetID()), 1);
  file.Set_ActiveSheet(2);
  const TGuid second = file.Get_SheetID();
  file.Set_ActiveSheet(3);
  const TGuid third = file.Get_SheetID();
  EXPECT_NE(second, third);
  // Two empty sheets in front push the second sheet from 2 to 4. Its identifier moves with it.
  file.InsertAndCopySheets(0, 1, 2);
  EXPECT_EQ(file.GetSheetIndexFromID(second), 4);
  file.Set_ActiveSheet(4);
  file.ClearSheet();  // a cleared sheet is still the same sheet
  EXPECT_EQ(file.GetSheetIndexFromID(second), 4);
  // Sheet 4, the second original sheet, is deleted, so its identifier is no longer found. The
  // third sheet moves from 5 to 4.
  file.DeleteSheet(1);
  EXPECT_EQ(file.GetSheetIndexFromID(second), -1);
  EXPECT_EQ(file.GetSheetIndexFromID(third), 4);
}

// A change of the sheets asks for a recalculation and leaves the same position active; inserting
// and deleting select it alone. A call that changes nothing does neither.
TEST(XlsFileSheets, ChangesOfTheSheetsAskForARecalcAndKeepTheActivePosition) {
  TXlsFile other;
  FillThreeSheets(other);
  // Each case starts from three sheets with sheet 2 active and sheets 2 and 3 selected. After an
  // insertion or deletion only position 2 stays selected.
  const struct {
    const char* name;
    std::function<void(TXlsFile&)> call;
    bool recalc;
    const char* sheets;  // each sheet's name and A1
    const char* selected;
  } cases[] = {
      {"a new sheet in front", [](TXlsFile& f) { f.InsertAndCopySheets(0, 1, 1); }, true,
       "Sheet4= Sheet1=Sheet 1 Sheet2=Sheet 2 Sheet3=Sheet 3 ", "0100"},
      {"two copies of another's sheet", [&](TXlsFile& f) { f.InsertAndCopySheets(2, 1, 2, &other); }, true,
       "Sheet4=Sheet 2 Sheet5=Sheet 2 Sheet1=Sheet 1 Sheet2=Sheet 2 Sheet3=Sheet 3 ", "01000"},
      {"another's first two sheets in front", [&](TXlsFile& f) { f.InsertAndCopySheets({1, 2}, 1, &other); }, true,
       "Sheet4=Sheet 1 Sheet5=Sheet 2 Sheet1=Sheet 1 Sheet2=Sheet 2 Sheet3=Sheet 3 ", "01000"},
      {"another's sheet at the end", [&](TXlsFile& f) { f.InsertAndCopySheets({3}, 4, &other); }, true,
       "Sheet1=Sheet 1 Sheet2=Sheet 2 Sheet3=Sheet 3 Sheet4=Sheet 3 ", "0100"},
      {"no sheets listed", [&](TXlsFile& f) { f.InsertAndCopySheets({}, 1, &other); }, false,
       "Sheet1=Sheet 1 Sheet2=Sheet 2 Sheet3=Sheet 3 ", "011"},
      {"the active sheet cleared", [](TXlsFile& f) { f.ClearSheet(); }, true,
       "Sheet1=Sheet 1 Sheet2= Sheet3=Sheet 3 ", "011"},
      {"the active sheet deleted", [](TXlsFile& f) { f.DeleteSheet(1); }, true, "Sheet1=Sheet 1 Sheet3=Sheet 3 ", "01"},
      {"no sheet deleted", [](TXlsFile& f) { f.DeleteSheet(0); }, false,
       "Sheet1=Sheet 1 Sheet2=Sheet 2 Sheet3=Sheet 3 ", "011"},
  };
  for (const auto& c : cases) {
    TXlsFile file;
    FillThreeSheets(file);
    file.Set_ActiveSheet(2);
    file.SetSheetSelected(3, true);
    // The flag is cleared first, so only the call under test can set it again.
    file.Set_NeedsRecalc(false);
    c.call(file);
    EXPECT_EQ(file.Get_NeedsRecalc(), c.recalc) << c.name;
    EXPECT_EQ(file.Get_ActiveSheet(), 2) << c.name;
    std::u16string sheets;
    std::string selected;
    std::int32_t xf = -1;
    for (std::int32_t sheet = 1; sheet <= file.Get_SheetCount(); ++sheet) {
      // A cell with no value is read as an empty string, so an empty sheet appears as its name
      // followed by "=".
      sheets += file.GetSheetName(sheet) + u"=" + file.GetCellValue(sheet, 1, 1, xf).ToStringInvariant() + u" ";
      selected += file.GetSheetSelected(sheet) ? '1' : '0';
    }
    EXPECT_EQ(std::string(sheets.begin(), sheets.end()), c.sheets) << c.name;
    EXPECT_EQ(selected, c.selected) << c.name;
  }
}

TEST(XlsFileSheets, ClearingASheetDropsItsCellsAndKeepsItsNames) {
  TXlsFile file;
  FillThreeSheets(file);
  file.Set_ActiveSheet(2);
  file.Set_SheetCodeName(u"Second");
  file.ClearSheet();
  EXPECT_EQ(file.GetRowCount(), 0);
  EXPECT_EQ(file.Get_SheetName(), u"Sheet2");
  EXPECT_EQ(file.Get_SheetCodeName(), u"Second");
  EXPECT_TRUE(file.GetSheetSelected(2));
  file.SetCellValue(1, 3, TCellValue(1.0), -1);  // still a worksheet, whose cells are saved
  TXlsFile reopened;
  Reopen(reopened, SaveToMemory(file));
  reopened.Set_ActiveSheet(2);
  EXPECT_EQ(reopened.GetRowCount(), 1);
  std::int32_t xf = 0;
  EXPECT_EQ(reopened.GetCellValue(2, 1, 3, xf), TCellValue(1.0));
  reopened.Set_ActiveSheet(3);
  EXPECT_EQ(reopened.GetRowCount(), 4);
}

TEST(XlsFileSheets, DeletingTheActiveSheetsAtTheEndActivatesTheLastOneLeft) {
  TXlsFile file;
  FillThreeSheets(file);
  file.Set_ActiveSheet(3);
  // From sheet 3 only one sheet is left to delete, so asking for 2 removes just that one. Sheet 2
  // becomes active and selected.
  file.DeleteSheet(5 - 3);  // only one sheet lies from the active one on
  EXPECT_EQ(file.Get_SheetCount(), 2);
  EXPECT_EQ(file.Get_ActiveSheet(), 2);
  EXPECT_TRUE(file.GetSheetSelected(2));
  TXlsFile reopened;
  Reopen(reopened, SaveToMemory(file));
  EXPECT_EQ(reopened.Get_SheetCount(), 2);
  EXPECT_EQ(reopened.Get_ActiveSheet(), 2);
}

// The template with a macro project in its globals, as an .xls container.
TBytes MacroWorkbook() {
  const TBytes container = vvtest::TemplateBytes();
  // Only the workbook stream is loaded and changed. WithWorkbookStream puts the saved stream back
  // into the template's container.
  vvtest::TLoadedWorkbook t(vvtest::WorkbookStream(container));
  t.workbook.Globals->Set_HasMacro(true);
  return vvtest::WithWorkbookStream(container, t.Save());
}

TEST(XlsFileSheets, AMacroWorkbookKeepsItsSheetsAndNamesItsCodeNames) {
  TXlsFile file;
  Reopen(file, MacroWorkbook());
  // Adding a sheet is still allowed in a macro workbook, while renaming a code name and deleting a
  // sheet are refused.
  file.InsertAndCopySheets(1, 2, 1);
  EXPECT_EQ("Can't rename a sheet code name on files containing macros.",
            MessageOf([&] { file.Set_SheetCodeName(u"Mine"); }));
  EXPECT_EQ("Can't delete sheets on files containing macros.", MessageOf([&] { file.DeleteSheet(1); }));
  EXPECT_EQ(file.Get_SheetCount(), 2);
  TXlsFile reopened;
  Reopen(reopened, SaveToMemory(file));
  // After the save each sheet has a code name equal to its sheet name, the copy included.
  EXPECT_EQ(reopened.Get_SheetCodeName(), u"Sheet1");
  reopened.Set_ActiveSheet(2);
  EXPECT_EQ(reopened.Get_SheetCodeName(), u"Sheet2");
}

// Virtual reading hands the chosen sheets' cells to the events, in order, and keeps none.
TEST(XlsFileSheets, VirtualReadingDeliversTheChosenSheetsCells) {
  TXlsFile source;
  FillThreeSheets(source);
  const TBytes book = SaveToMemory(source);
  const struct {
    const char* name;
    std::u16string startSheet;
    bool cancelAtStart;
    // Called with each cell read: may set NextSheet or Cancel.
    std::function<void(TVirtualCellReadEventArgs&)> onCell;
    const char* read;
    const char* message;
  } cases[] = {
      {"every sheet", u"", false, nullptr, "1:A1=Sheet 1 1:B2=1 2:A1=Sheet 2 2:C3=2 3:A1=Sheet 3 3:D4=3 ", ""},
      {"one sheet named at the start", u"Sheet2", false, nullptr, "2:A1=Sheet 2 2:C3=2 ", ""},
      {"cancelled at the start", u"", true, nullptr, "", ""},
      {"cancelled at a cell", u"", false, [](TVirtualCellReadEventArgs& e) { e.Cancel = e.Sheet == 2; },
       "1:A1=Sheet 1 1:B2=1 2:A1=Sheet 2 ", ""},
      {"a later sheet named at a cell", u"", false,
       [](TVirtualCellReadEventArgs& e) { e.NextSheet = e.Sheet == 1 ? u"Sheet3" : u""; },
       "1:A1=Sheet 1 3:A1=Sheet 3 3:D4=3 ", ""},
      {"only the sheet named at a cell", u"", false,
       [](TVirtualCellReadEventArgs& e) { e.NextSheet = e.Sheet == 1 ? u"Sheet2" : u""; },
       "1:A1=Sheet 1 2:A1=Sheet 2 2:C3=2 ", ""},
      {"a sheet read already", u"", false,
       [](TVirtualCellReadEventArgs& e) { e.NextSheet = e.Sheet == 2 ? u"Sheet1" : u""; }, "",
       "Sheet \"Sheet1\" has already been processed and can't be read again."},
      {"a sheet that does not exist", u"Nowhere", false, nullptr, "", "Sheet does not exist: \"Nowhere\""},
  };
  for (const auto& c : cases) {
    TXlsFile file;
    // Virtual mode hands each cell to the events instead of keeping it, which is why every sheet
    // below reports zero rows.
    file.VirtualMode = true;
    std::string read, names;
    std::int32_t ends = 0;
    file.VirtualCellStartReading = [&](TExcelFile&, TVirtualCellStartReadingEventArgs& e) {
      for (const auto& n : e.SheetNames) names += std::string(n.begin(), n.end()) + " ";
      e.NextSheet = c.startSheet;
      e.Cancel = c.cancelAtStart;
    };
    file.VirtualCellRead = [&](TExcelFile&, TVirtualCellReadEventArgs& e) {
      const std::u16string text = e.Value.ToStringInvariant();
      // The column number is turned into a letter by offset from 'A': column 4 gives 'D'. The row
      // is printed 1-based as the event gives it.
      read += std::to_string(e.Sheet) + ":" + char('A' + e.Col - 1) + std::to_string(e.Row) + "=" +
              std::string(text.begin(), text.end()) + " ";
      if (c.onCell) c.onCell(e);
    };
    file.VirtualCellEndReading = [&](TExcelFile&) { ++ends; };
    const std::string message = MessageOf([&] { Reopen(file, book); });
    // Cases that expect an error check the message and that reading never reached its end. Those
    // that expect none check everything else.
    if (*c.message != 0) {
      EXPECT_EQ(message, c.message) << c.name;
      EXPECT_EQ(ends, 0) << c.name;
      continue;
    }
    // MessageOf returns this text when the call raised nothing.
    EXPECT_EQ(message, "no engine exception") << c.name;
    EXPECT_EQ(read, c.read) << c.name;
    EXPECT_EQ(names, "Sheet1 Sheet2 Sheet3 ") << c.name;
    EXPECT_EQ(ends, 1) << c.name;
    // The sheets themselves are still created, and the save afterwards has to work on the emptied
    // file.
    EXPECT_EQ(file.Get_SheetCount(), 3) << c.name;
    for (std::int32_t sheet = 1; sheet <= 3; ++sheet) {
      file.Set_ActiveSheet(sheet);
      EXPECT_EQ(file.GetRowCount(), 0) << c.name << " keeps no cells";
    }
    SaveToMemory(file);
  }
}

}  // namespace
}  // namespace vv
