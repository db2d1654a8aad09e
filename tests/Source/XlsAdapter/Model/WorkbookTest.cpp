/*
 * Tests whole-workbook loading and saving. The template loads into known globals and one
 * worksheet, and saves back to the same records apart from listed differences. Each BOUNDSHEET
 * offset must match where its sheet's BOF is written, and loading stops at the sheets the globals
 * announce. Further tests cover sheet visibility at save time, inserts, deletes, copies between
 * workbooks, code names and virtual reads. Streams come from test files, from the template, or
 * from Sheets, which builds globals naming the sheets followed by empty worksheet sections.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "Source/XlsAdapter/Model/RawSheet.h"
#include "Source/XlsAdapter/Model/VirtualReader.h"
#include "Source/XlsAdapter/Model/WorkSheet.h"
#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/RecordBytes.h"
#include "Source/XlsAdapter/Records/BoundSheetRecord.h"
#include "Source/XlsAdapter/Records/SSTEntry.h"
#include "WorkbookFixture.h"

namespace {

using namespace vv;
using vvtest::ExpectAdapterError;
using vvtest::Record;
using vvtest::TLoadedWorkbook;
using vvtest::TRec;

TBytes TemplateStream() { return vvtest::WorkbookStream(vvtest::TemplateBytes()); }

// Where the i-th sheet's BOF starts in a stream split into records.
std::uint32_t OffsetOfSheet(const std::vector<TRec>& records, std::int32_t sheet) {
  std::uint32_t offset = 0;
  std::int32_t bofs = 0;
  for (const TRec& r : records) {
    if (r.Id == 0x0809 && bofs++ == sheet + 1) return offset;
    offset += 4 + static_cast<std::uint32_t>(r.Body.size());
  }
  // 0xFFFFFFFF is returned when the stream has fewer sheet BOFs than asked for.
  return 0xFFFFFFFF;
}

TEST(Workbook, TheTemplateLoadsIntoGlobalsAndOneSheet) {
  TLoadedWorkbook t(TemplateStream());
  TWorkbookGlobals& g = *t.workbook.Globals;
  EXPECT_TRUE(t.workbook.Loaded);
  EXPECT_EQ(g.Fonts.Get_Count(), 4);
  EXPECT_EQ(g.StyleXF.Get_Count(), 20);
  EXPECT_EQ(g.CellXF.Get_Count(), 1);
  std::int32_t written = 0;
  // Only styles not marked NotWritten are counted; the rest of the list holds placeholders.
  for (std::int32_t i = 0; i < g.StyleList.Get_Count(); ++i) written += g.StyleList.Get_Item(i)->NotWritten ? 0 : 1;
  EXPECT_EQ(written, 6);
  EXPECT_GT(g.StyleList.Get_Count(), 6) << "outline placeholders";
  ASSERT_TRUE(g.Theme);
  EXPECT_EQ(g.Theme->TotalSize(), 0) << "the default theme writes nothing";
  EXPECT_EQ(g.XFMap, nullptr) << "the XF map lives for the load only";
  EXPECT_EQ(g.Get_SheetCount(), 1);
  EXPECT_EQ(g.GetSheetName(0), u"Sheet1");
  EXPECT_EQ(g.BoundSheets.GetTabId(0), 1u);
  EXPECT_FALSE(g.Backup);
  EXPECT_EQ(g.HideObj, 0);
  EXPECT_FALSE(g.Dates1904);
  EXPECT_FALSE(g.PrecisionAsDisplayed);
  EXPECT_FALSE(g.RefreshAll);
  EXPECT_FALSE(g.UsesELFs);
  EXPECT_TRUE(g.RecalcId);
  EXPECT_TRUE(g.CodePage && g.Country && g.BookBool && g.Excel9File);
  EXPECT_TRUE(g.FileEncryption.WriteAccess);
  ASSERT_EQ(g.FileEncryption.InterfaceRecords.Get_Count(), 3);
  EXPECT_EQ(g.FileEncryption.InterfaceRecords.Get_Item(1)->Get_GetId(), 0x00C1);
  EXPECT_EQ(g.OtherRecords.Get_Count(), 0);
  EXPECT_EQ(g.Window1.size(), 1u);
  EXPECT_EQ(g.CalcOptions.CalcCount, 100);
  EXPECT_DOUBLE_EQ(g.CalcOptions.Delta, 0.001);

  ASSERT_EQ(t.workbook.Sheets.Get_Count(), 1);
  auto* sheet = dynamic_cast<TWorkSheet*>(t.workbook.Sheets.Get_Item(0));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->Get_SheetType(), TSheetType::Worksheet);
  EXPECT_EQ(sheet->Cells.Get_Count(), 0);
  EXPECT_EQ(sheet->ColInfo.DefColWidthChars(), 10);
  EXPECT_TRUE(sheet->Window.Window2);
  EXPECT_TRUE(sheet->SheetGlobals.Guts && sheet->SheetGlobals.DefRowHeight && sheet->PageSetup.Setup);
  EXPECT_EQ(sheet->OtherRecords.Get_Count(), 0);
}

// Saving the loaded template gives its records back, except where the save differs on purpose.
TEST(Workbook, TheTemplateRoundTripsExceptWhereTheSaveDiffers) {
  TLoadedWorkbook t(TemplateStream());
  const std::vector<TRec> original = vvtest::SplitRecordsToPadding(t.bytes);
  const std::vector<TRec> saved = vvtest::SplitRecordsToPadding(t.Save());

  // Left out of the save.
  const std::map<std::int32_t, const char*> leftOut = {
      {0x01C1, "RECALCID: not written under recalculation version 0"},
      {0x020B, "INDEX: cell-block positions are never written"},
      {0x00EF, "PHONETICPR: dropped on load"},
  };
  // Rewritten in place: the byte range [first, end) may differ.
  struct TChange {
    std::int32_t first, end;
    const char* why;
  };
  // For these ids, bytes [first, end) are zeroed in both bodies before the compare, so only the
  // rest must match.
  const std::map<std::int32_t, TChange> changed = {
      {0x0809, {4, 14, "BOF: every save stamps this program's version"}},
      {0x0085, {0, 4, "BOUNDSHEET: the stream position of the sheet's BOF"}},
      {0x0200, {10, 12, "DIMENSIONS: an empty sheet is written with last column + 1 = 1"}},
  };
  std::vector<TRec> expected;
  // The expected list is the original records minus those the save leaves out, which keeps the
  // indexes of both lists aligned.
  for (const TRec& r : original)
    if (!leftOut.count(r.Id)) expected.push_back(r);
  // FORMAT records are written in the order of their format ids (41 before 42, 43 before 44).
  const auto isFormat = [](const TRec& r) { return r.Id == 0x041E; };
  const auto firstFormat = std::find_if(expected.begin(), expected.end(), isFormat);
  const auto endFormat = std::find_if_not(firstFormat, expected.end(), isFormat);
  // The template holds one run of 8 FORMAT records.
  EXPECT_EQ(endFormat - firstFormat, 8);
  // The run is stable-sorted by each body's first 16-bit word, the format id, to match the order
  // the save writes.
  std::stable_sort(firstFormat, endFormat,
                   [](const TRec& a, const TRec& b) { return vvtest::U16(a.Body, 0) < vvtest::U16(b.Body, 0); });
  // The counts must match before any pairwise comparison, or the indexes would drift apart.
  ASSERT_EQ(saved.size(), expected.size());
  for (std::size_t i = 0; i < saved.size(); ++i) {
    ASSERT_EQ(saved[i].Id, expected[i].Id) << "record " << i;
    TBytes want = expected[i].Body;
    TBytes got = saved[i].Body;
    ASSERT_EQ(got.size(), want.size()) << "record " << i << " id " << std::hex << saved[i].Id;
    if (auto c = changed.find(saved[i].Id); c != changed.end()) {
      // The permitted byte range is blanked in both copies, so a difference there alone cannot
      // fail the comparison.
      for (std::int32_t b = c->second.first; b < c->second.end; ++b) want[b] = got[b] = 0;
    }
    EXPECT_EQ(got, want) << "record " << i << " id " << std::hex << saved[i].Id;
    if (saved[i].Id == 0x0200) {
      // Beyond the masked compare, DIMENSIONS bytes 10-11 must read exactly 1.
      EXPECT_EQ(vvtest::U16(saved[i].Body, 10), 1u);
    }
    if (saved[i].Id == 0x0085) {
      // The BOUNDSHEET's first four bytes must equal the offset of sheet 0's BOF in the saved
      // stream.
      EXPECT_EQ(vvtest::U32(saved[i].Body, 0), OffsetOfSheet(saved, 0));
    }
  }
}

// Each BOUNDSHEET names where its sheet's BOF lands; the sizes were summed before writing.
TEST(Workbook, SheetOffsetsPointAtTheirBofs) {
  const struct {
    const char* file;
    std::int32_t sheets;
  } cases[] = {{"cells.xls", 1}, {"two_sheets.xls", 2}, {"sheets.xls", 3}};
  for (const auto& c : cases) {
    TLoadedWorkbook t(vvtest::Biff8File(c.file));
    ASSERT_EQ(t.workbook.Sheets.Get_Count(), c.sheets) << c.file;
    const std::vector<TRec> saved = vvtest::SplitRecordsToPadding(t.Save());
    std::vector<std::uint32_t> offsets, bofs;
    for (const TRec& r : saved)
      if (r.Id == 0x0085) offsets.push_back(vvtest::U32(r.Body, 0));
    for (std::int32_t i = 0; i < c.sheets; ++i) bofs.push_back(OffsetOfSheet(saved, i));
    EXPECT_EQ(offsets, bofs) << c.file;
    // A set the size of the vector means no two sheets share a BOF offset.
    EXPECT_EQ(std::set<std::uint32_t>(bofs.begin(), bofs.end()).size(), bofs.size()) << c.file;
  }
}

// Globals naming the sheets, then one worksheet section per entry of sections.
TBytes Sheets(const std::vector<std::u16string>& names, std::int32_t sections) {
  // The globals hold one BOUNDSHEET per name. The sections are counted apart from the names, so
  // tests can give more or fewer sections than the globals announce.
  std::vector<vvtest::TRawRec> records = {{0x0809, vvtest::BofBody(0x0005)}};
  for (const auto& name : names) records.push_back({0x0085, TBoundSheetRecord(0, 0, name).Data});
  records.push_back({0x000A, {}});
  for (std::int32_t i = 0; i < sections; ++i) {
    records.push_back({0x0809, vvtest::BofBody(0x0010)});
    records.push_back({0x000A, {}});
  }
  return vvtest::Stream(records);
}

// Loading ends at the sheets the globals announce, at the end of the stream or at zero padding;
// globals announcing none read every section. Fewer sheets than announced cannot be saved.
TEST(Workbook, LoadingStopsAtTheSheetsTheGlobalsAnnounce) {
  // Two names over three sections load 2 sheets, and no names over two sections load both. Two
  // names over one section followed by padding load 1, and that workbook cannot be saved.
  const struct {
    std::vector<std::u16string> names;
    std::int32_t sections;
    bool padded;
    std::int32_t loaded;
  } cases[] = {
      {{u"A", u"B"}, 3, false, 2},
      {{}, 2, false, 2},
      {{u"A", u"B"}, 1, true, 1},
  };
  for (const auto& c : cases) {
    TBytes stream = Sheets(c.names, c.sections);
    // 16 zero bytes after the last section act as padding for the loader to stop at.
    if (c.padded) stream.resize(stream.size() + 16, 0);
    TLoadedWorkbook t(stream);
    EXPECT_EQ(t.workbook.Sheets.Get_Count(), c.loaded) << c.names.size();
    // When fewer sheets were loaded than announced, both the whole save and a one-sheet range save
    // raise error 4.
    if (c.loaded < static_cast<std::int32_t>(c.names.size())) {
      ExpectAdapterError([&] { t.Save(); }, 4);
      TSaveData saveData(&t.owner, nullptr, t.workbook.Globals.get(), 0, 0);
      TMemoryDataStream out;
      ExpectAdapterError([&] { t.workbook.SaveRangeToStream(out, &saveData, 0, TXlsCellRange(0, 0, 1, 1)); }, 4);
    }
  }
}

TEST(Workbook, SavingNeedsAVisibleSheetAndNoSelectedHiddenOne) {
  TLoadedWorkbook onlyHidden(Sheets({u"A"}, 1));
  onlyHidden.workbook.Globals->SetSheetVisible(0, TXlsSheetVisible::Hidden);
  // A workbook whose only sheet is hidden raises error 42 on save.
  ExpectAdapterError([&] { onlyHidden.Save(); }, 42);

  TLoadedWorkbook selectedHidden(Sheets({u"A", u"B"}, 2));
  selectedHidden.workbook.Globals->SetSheetVisible(0, TXlsSheetVisible::VeryHidden);
  selectedHidden.workbook.Sheets.Get_Item(0)->Set_Selected(true);
  // A very hidden sheet that is also selected raises error 41.
  ExpectAdapterError([&] { selectedHidden.Save(); }, 41);

  TLoadedWorkbook firstHidden(Sheets({u"A", u"B"}, 2));
  firstHidden.workbook.Globals->SetSheetVisible(0, TXlsSheetVisible::Hidden);
  firstHidden.Save();
  EXPECT_EQ(firstHidden.workbook.Globals->GetFirstSheetVisible(), 1) << "the first visible tab moves to a visible sheet";

  TLoadedWorkbook pastTheSheets(Sheets({u"A", u"B"}, 2));
  // Index 2 is past the last sheet, 1, and the save resets it to 0.
  pastTheSheets.workbook.Globals->SetFirstSheetVisible(2);
  pastTheSheets.Save();
  EXPECT_EQ(pastTheSheets.workbook.Globals->GetFirstSheetVisible(), 0) << "a first visible tab past the sheets";
}

TEST(Workbook, CellsOfAnXlwtFileLoadIntoTheCellStore) {
  TLoadedWorkbook t(vvtest::Biff8File("two_sheets.xls"));
  TSheet& big = *t.workbook.Sheets.Get_Item(1);
  EXPECT_EQ(t.workbook.Globals->GetSheetName(1), u"Big");
  std::int32_t xf = 0;
  TCellValue value;
  // GetValue fills xf and value through its reference arguments; only the value is checked.
  big.Cells.GetValue(5, 0, xf, value);
  EXPECT_EQ(value, TCellValue(5.0));
  big.Cells.GetValue(12, 1, xf, value);
  EXPECT_EQ(value, TCellValue(std::u16string(u"text 5")));
  EXPECT_EQ(big.Cells.Get_Count(), 200);
}

// In a workbook with macros every sheet gets a code name none other has, in any case.
TEST(Workbook, CodeNamesComeFromSheetNamesAndStayUnique) {
  // Taken code names are compared without regard to case, and a trailing number is bumped.
  // "Sheet7" against "sheet7" gives "Sheet8", and "Sheet07" also gives "Sheet8". "Sheet9" skips
  // the taken "SHEET9" and "Sheet10" to reach "Sheet11". The workbook code name "book" blocks
  // "Book", so the first sheet becomes "Book1", which pushes the second to "Book2". Without macros
  // nothing is assigned.
  const struct {
    std::vector<std::u16string> names;
    std::vector<std::u16string> codeNames;  // "" for none
    std::u16string workbookCodeName;
    bool macros;
    std::vector<std::u16string> expected;
  } cases[] = {
      {{u"Data"}, {u""}, u"", true, {u"Data"}},
      {{u"Data", u"Other"}, {u"", u"DATA"}, u"", true, {u"Data1", u"DATA"}},
      {{u"Sheet7", u"X"}, {u"", u"sheet7"}, u"", true, {u"Sheet8", u"sheet7"}},
      {{u"Sheet9", u"X", u"Y"}, {u"", u"SHEET9", u"Sheet10"}, u"", true, {u"Sheet11", u"SHEET9", u"Sheet10"}},
      {{u"Sheet07", u"X"}, {u"", u"Sheet07"}, u"", true, {u"Sheet8", u"Sheet07"}},
      {{u"Sheet8", u"X"}, {u"", u"SHEET8"}, u"", true, {u"Sheet9", u"SHEET8"}},
      {{u"Book", u"Book1"}, {u"", u""}, u"book", true, {u"Book1", u"Book2"}},
      {{u"Data"}, {u""}, u"", false, {u""}},
  };
  for (const auto& c : cases) {
    TLoadedWorkbook t(Sheets(c.names, static_cast<std::int32_t>(c.names.size())));
    t.workbook.Globals->Set_HasMacro(c.macros);
    t.workbook.Globals->Set_CodeName(c.workbookCodeName);
    // The preset code names are applied before FixCodeNames, so they count as taken.
    for (std::size_t i = 0; i < c.names.size(); ++i)
      t.workbook.Sheets.Get_Item(static_cast<std::int32_t>(i))->Set_CodeName(c.codeNames[i]);
    t.workbook.FixCodeNames();
    std::vector<std::u16string> got;
    for (std::int32_t i = 0; i < t.workbook.Sheets.Get_Count(); ++i)
      got.push_back(t.workbook.Sheets.Get_Item(i)->Get_CodeName());
    // The first sheet name is narrowed to char for the failure message, which works for the ASCII
    // names used here.
    EXPECT_EQ(got, c.expected) << std::string(c.names[0].begin(), c.names[0].end());
  }
}

TEST(Workbook, InsertingOrDeletingOutsideTheSheetsRaisesAndChangesNothing) {
  TLoadedWorkbook t(Sheets({u"A", u"B"}, 2));
  // Each out-of-range insert or delete raises error 34 before changing anything.
  ExpectAdapterError([&] { t.workbook.InsertSheets(true, 2, 0, 1, nullptr); }, 34);
  ExpectAdapterError([&] { t.workbook.InsertSheets(true, -1, 3, 1, nullptr); }, 34);
  ExpectAdapterError([&] { t.workbook.InsertSheets(true, -1, -1, 1, nullptr); }, 34);
  ExpectAdapterError([&] { t.workbook.DeleteSheets(2, 1); }, 34);
  // Inserts with a count of 0 succeed and leave both sheet counts at 2.
  t.workbook.InsertSheets(true, -1, 0, 0, nullptr);
  t.workbook.InsertSheets(true, 0, 0, 0, nullptr);
  EXPECT_EQ(t.workbook.Sheets.Get_Count(), 2);
  EXPECT_EQ(t.workbook.Globals->Get_SheetCount(), 2);
}

// A copy taken before its own source shares nothing with it: the copy's cells and the
// source's string counts stay apart.
TEST(Workbook, CopiesOwnTheirCellsAndTheSourceKeepsItsStrings) {
  TLoadedWorkbook from(Sheets({u"A"}, 1));
  TLoadedWorkbook to(Sheets({u"B"}, 1));
  from.workbook.Sheets.Get_Item(0)->Cells.SetValue(0, 0, TCellValue(u"text"), -1);
  // to receives two copies of from's sheet, and the check below reads index 1 of to.
  to.workbook.InsertSheets(true, 0, 0, 2, &from.workbook);
  // from's sheet is copied to index 0, which pushes the source to index 1.
  from.workbook.InsertSheets(true, 0, 0, 1, nullptr);  // a copy in front of its source
  from.workbook.Sheets.Get_Item(0)->Cells.SetValue(0, 0, TCellValue(u"changed"), -1);
  std::int32_t xf = 0;
  TCellValue value;
  from.workbook.Sheets.Get_Item(1)->Cells.GetValue(0, 0, xf, value);
  EXPECT_EQ(value.AsString().Value(), u"text");
  to.workbook.Sheets.Get_Item(1)->Cells.GetValue(0, 0, xf, value);
  EXPECT_EQ(value.AsString().Value(), u"text");
  // The two copies in to share one entry in its shared string table.
  EXPECT_EQ(to.workbook.Globals->SST.Get_Count(), 1);
  auto* entry = dynamic_cast<TSSTEntry*>(from.workbook.Sheets.Get_Item(1)->Cells.GetCell(0, 0).Get_AsCell());
  ASSERT_NE(entry, nullptr);
  // A RefCount of 1 means only the source's own cell uses the entry.
  EXPECT_EQ(entry->RefCount, 1) << "the copies to the other workbook gave their uses back";
  from.Save();
  to.Save();
}

// A copy into another workbook keeps what its formats show, not their numbers: the source's
// format 0 differs there by its font, a format number past the source's formats is taken as
// format 0, and rows, columns and cells are mapped alike. A hidden sheet's copy stays hidden.
TEST(Workbook, CopiesToAnotherWorkbookMapTheirFormats) {
  TLoadedWorkbook from(Sheets({u"A"}, 1));
  TLoadedWorkbook to(Sheets({u"B"}, 1));
  TVvFont big = from.workbook.Globals->Fonts.Get_Item(0)->VvFont();
  big.Size20 = 480;
  from.workbook.Globals->ReplaceFontZero(big);
  TSheet& source = *from.workbook.Sheets.Get_Item(0);
  source.Cells.SetValue(0, 0, TCellValue(1.0), 0);
  // Index CellXF.Get_Count() is one past the last format the source holds.
  source.Cells.SetValue(0, 1, TCellValue(2.0), from.workbook.Globals->CellXF.Get_Count());
  source.Cells.AddRow(1);
  source.Cells.Cells(1)->RowRecord()->Set_XF(0);
  source.ColInfo.SetColFormat(2, 2, 0);
  from.workbook.Globals->SetSheetVisible(0, TXlsSheetVisible::Hidden);
  to.workbook.InsertSheets(true, 0, 0, 1, &from.workbook);

  const TSheet& copy = *to.workbook.Sheets.Get_Item(0);
  // The copied format cannot stay 0, because to's format 0 lacks the enlarged font. The cell, row
  // and column below must all map to this same index.
  const std::int32_t mapped = copy.Cells.GetXFFormat(0, 0);
  EXPECT_NE(mapped, 0);
  EXPECT_EQ(to.workbook.Globals->CellXF.Get_Item(mapped)->VvFormat(*to.workbook.Globals).Font, big);
  EXPECT_EQ(copy.Cells.GetXFFormat(0, 1), mapped);
  EXPECT_EQ(copy.Cells.Cells(1)->RowRecord()->Get_XF(), mapped);
  EXPECT_EQ(copy.ColInfo.GetXF(2), mapped);
  EXPECT_EQ(to.workbook.Globals->GetSheetVisible(0), TXlsSheetVisible::Hidden);
  to.Save();
}

// A virtual read stopped early fills the unread sheets in empty, as many as the globals name,
// up to the most a workbook can hold.
TEST(Workbook, AVirtualReadStoppedEarlyAddsTheUnreadSheetsEmpty) {
  // 3 and 65532 sheets are announced, but the stream holds only one section. More than 65531
  // announced sheets are expected to raise error 4 during the load.
  for (const std::int32_t announced : {3, 65532}) {
    std::vector<std::u16string> names;
    for (std::int32_t i = 0; i < announced; ++i) {
      const std::string number = std::to_string(i);
      names.push_back(u"S" + std::u16string(number.begin(), number.end()));
    }
    const TBytes stream = Sheets(names, 1);
    vvtest::TTestWorkbook owner;
    TWorkbook workbook(&owner);
    // The callback sets Cancel as each cell read starts, which stops the read early.
    TVirtualReader reader([](TVirtualCellStartReadingEventArgs& e) { e.Cancel = true; }, nullptr);
    TMemoryRecordInput input(stream);
    TRecordLoaderContext context;
    context.SST = &workbook.Globals->SST;
    context.OwnerFile = &owner;
    // The reader is passed through the loader context, which is how the load uses it.
    context.VirtualReader = &reader;
    TXlsRecordLoader loader(input, context, workbook.Globals.get());
    if (announced > 65531) {
      ExpectAdapterError([&] { workbook.LoadFromStream(loader); }, 4);
      continue;
    }
    workbook.LoadFromStream(loader);
    // The unread sheets are added empty, so the count equals the number the globals announced.
    EXPECT_EQ(workbook.Sheets.Get_Count(), announced);
  }
}

}  // namespace
