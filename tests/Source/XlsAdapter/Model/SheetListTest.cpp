/*
 * Tests TSheetList's range edits, its sheet identifiers and its bounds checks, and TSheetInfo's
 * copying of differential formats and its nested copy generations. TThreeSheets loads a
 * three-sheet workbook stream and puts cells at A1 and C1 on each sheet. Dump turns every cell
 * position into text, so an edit's effect on all sheets is compared as one string. Each case
 * builds a fresh workbook, so edits never build up across cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Source/Core/SysExceptions.h"
#include "Source/XlsAdapter/Model/SheetInfo.h"
#include "Source/XlsAdapter/Model/SheetList.h"
#include "Source/XlsAdapter/Model/WorkSheet.h"
#include "Source/XlsAdapter/RecordBytes.h"
#include "Source/XlsAdapter/Records/BoundSheetRecord.h"
#include "WorkbookFixture.h"

namespace {

using namespace vv;

// Ranges from row 0 to MaxRow cover a whole column.
constexpr std::int32_t MaxRow = 1048575;  // the engine's last row

// A workbook of three sheets, each with cells at A1 and C1.
struct TThreeSheets {
  TThreeSheets() : t(Stream()) {
    for (std::int32_t i = 0; i < 3; ++i) {
      t.workbook.Sheets.Get_Item(i)->Cells.SetValue(0, 0, TCellValue(1.0), -1);
      t.workbook.Sheets.Get_Item(i)->Cells.SetValue(0, 2, TCellValue(3.0), -1);
    }
  }
  // The stream has a globals part, made of a BOF, one 0x0085 record per sheet name A, B and C, and
  // an EOF. Then comes one empty BOF/EOF pair per sheet.
  static TBytes Stream() {
    std::vector<vvtest::TRawRec> records = {{0x0809, vvtest::BofBody(0x0005)}};
    for (const char16_t* name : {u"A", u"B", u"C"}) records.push_back({0x0085, TBoundSheetRecord(0, 0, name).Data});
    records.push_back({0x000A, {}});
    for (int i = 0; i < 3; ++i) {
      records.push_back({0x0809, vvtest::BofBody(0x0010)});
      records.push_back({0x000A, {}});
    }
    return vvtest::Stream(records);
  }
  // "row,col" of every cell, sheet by sheet.
  std::string Dump() const {
    // Each cell adds "row,col " with a trailing space, and " / " separates sheets, so an untouched
    // sheet reads "0,0 0,2 " and two spaces appear before each slash. Rows with no cell list are
    // skipped.
    std::string out;
    for (std::int32_t i = 0; i < t.workbook.Sheets.Get_Count(); ++i) {
      const TCellList& cells = t.workbook.Sheets.Get_Item(i)->Cells;
      out += i > 0 ? " / " : "";
      for (std::int32_t row = 0; row < cells.Get_Count(); ++row) {
        const TCellAndRowRecordList* list = cells.Cells(row);
        for (std::int32_t k = 0; list != nullptr && k < list->Count(); ++k)
          out += std::to_string(row) + "," + std::to_string(list->Get_Item(k).Get_Col()) + " ";
      }
    }
    return out;
  }
  // One index serves as all three sheet arguments, and source and destination share the same
  // globals.
  TSheetInfo Info(std::int32_t sheet) {
    return TSheetInfo(sheet, sheet, sheet, t.workbook.Globals.get(), t.workbook.Globals.get(), nullptr, nullptr, false);
  }
  vvtest::TLoadedWorkbook t;
};

// A range edit changes the cells of the edited sheet alone; the other sheets only hear of it.
TEST(SheetList, RangeEditsChangeOnlyTheEditedSheet) {
  // Every edit targets sheet 1. Inserting column B moves C1 to D1 ("0,3"), deleting it moves C1 to
  // B1 ("0,1"), and A1 moved four rows down is listed after row 0's C1. Sheets 0 and 2 must stay
  // "0,0 0,2".
  const struct {
    const char* name;
    std::function<void(TSheetList&, TSheetInfo&)> edit;
    const char* after;
  } cases[] = {
      {"column B inserted",
       [](TSheetList& l, TSheetInfo& i) {
         l.InsertAndCopyRange({0, 1, MaxRow, 1}, 0, 1, 0, 1, 2, 0, i);
       },
       "0,0 0,2  / 0,0 0,3  / 0,0 0,2 "},
      {"column B deleted",
       [](TSheetList& l, TSheetInfo& i) {
         l.DeleteRange({0, 1, MaxRow, 1}, 0, 1, i);
       },
       "0,0 0,2  / 0,0 0,1  / 0,0 0,2 "},
      {"A1 moved to A5, all told",
       [](TSheetList& l, TSheetInfo& i) {
         l.MoveRange({0, 0, 0, 0}, 4, 0, i, true);
       },
       "0,0 0,2  / 0,2 4,0  / 0,0 0,2 "},
  };
  for (const auto& c : cases) {
    TThreeSheets s;
    TSheetInfo info = s.Info(1);
    c.edit(s.t.workbook.Sheets, info);
    EXPECT_EQ(s.Dump(), c.after) << c.name;
    // The edit must not change which sheet formulas are taken as coming from.
    EXPECT_EQ(info.SourceFormulaSheet, 1) << c.name;
    // The edited workbook must still save.
    s.t.Save();
  }
}

// Inserting two sheets at 0 moves B's identifier from position 1 to 3 along with the sheet.
TEST(SheetList, IdentifiersStayWithTheirSheets) {
  vvtest::TLoadedWorkbook t(TThreeSheets::Stream());
  TSheetList& list = t.workbook.Sheets;
  const TGuid b = list.SheetID(1);
  const TGuid c = list.SheetID(2);
  EXPECT_NE(b, c);
  std::vector<std::unique_ptr<TSheet>> two;
  two.push_back(std::make_unique<TWorkSheet>(t.workbook.Globals.get()));
  two.push_back(std::make_unique<TWorkSheet>(t.workbook.Globals.get()));
  list.Insert(0, std::move(two));
  EXPECT_EQ(list.FindSheetID(b), 3);
  list.Set_Item(3, new TWorkSheet(t.workbook.Globals.get()));
  EXPECT_EQ(list.FindSheetID(b), 3) << "a replaced sheet keeps its place's identifier";
  // The count is clipped to the end, so positions 3 and 4 (B and C) go and 5 sheets become 3.
  // Their identifiers are then no longer found.
  list.DeleteSheets(3, 10);  // stops at the end of the list
  EXPECT_EQ(list.Get_Count(), 3);
  EXPECT_EQ(list.FindSheetID(b), -1);
  EXPECT_EQ(list.FindSheetID(c), -1);
  EXPECT_EQ(list.Add(new TWorkSheet(t.workbook.Globals.get())), 3);
}

// Each out-of-range position throws EArgumentOutOfRangeException and leaves the count at 3. The
// empty-vector insert at 4 shows the position is checked even when nothing would be added.
TEST(SheetList, PositionsOutsideTheListAreRefused) {
  vvtest::TLoadedWorkbook t(TThreeSheets::Stream());
  TSheetList& list = t.workbook.Sheets;
  TWorkbookGlobals* globals = t.workbook.Globals.get();
  const struct {
    const char* name;
    std::function<void()> operation;
  } cases[] = {
      {"item 3", [&] { list.Get_Item(3); }},
      {"item -1", [&] { list.Get_Item(-1); }},
      {"set item 3", [&] { list.Set_Item(3, new TWorkSheet(globals)); }},
      {"identifier 3", [&] { list.SheetID(3); }},
      {"insert at 4", [&] { list.Insert(4, new TWorkSheet(globals)); }},
      {"insert several at 4", [&] { list.Insert(4, std::vector<std::unique_ptr<TSheet>>{}); }},
      {"delete from -1", [&] { list.DeleteSheets(-1, 1); }},
  };
  for (const auto& c : cases) EXPECT_THROW(c.operation(), EArgumentOutOfRangeException) << c.name;
  ASSERT_EQ(list.Get_Count(), 3);
  auto* last = new TWorkSheet(globals);
  // A position equal to the count appends, in both the single and the vector forms of Insert.
  list.Insert(3, last);
  std::vector<std::unique_ptr<TSheet>> more;
  more.push_back(std::make_unique<TWorkSheet>(globals));
  list.Insert(4, std::move(more));
  EXPECT_EQ(list.Get_Count(), 5);
  EXPECT_EQ(list.Get_Item(3), last) << "a sheet is inserted at the end";
}

// Within one workbook an index comes back unchanged, without any check: 3 gives 3. Across
// workbooks, source index 1 (8,1,2) equals destination 0 and maps to 0 without growing the list.
// Index 0 (7,1,2) is appended as 1 and found there next time. Indices at or past the source's end,
// and -1, give -1 and add nothing.
TEST(SheetInfo, DifferentialFormatsCopiedBetweenWorkbooksOnlyWhenNeeded) {
  vvtest::TLoadedWorkbook from(TThreeSheets::Stream());
  vvtest::TLoadedWorkbook to(TThreeSheets::Stream());
  auto dxf = [](std::uint8_t b) { return new TxBaseRecord(0x088D, TBytes{b, 1, 2}); };
  from.workbook.Globals->DXFs.Add(dxf(7));
  from.workbook.Globals->DXFs.Add(dxf(8));
  to.workbook.Globals->DXFs.Add(dxf(8));
  TSheetInfo across(0, 0, 0, from.workbook.Globals.get(), to.workbook.Globals.get(), nullptr, nullptr, true);
  TSheetInfo within(0, 0, 0, from.workbook.Globals.get(), from.workbook.Globals.get(), nullptr, nullptr, true);
  const struct {
    TSheetInfo* info;
    std::int32_t index, expected, destCount;
  } cases[] = {
      {&across, -1, -1, 1}, {&within, 3, 3, 1}, {&across, 1, 0, 1},  // an equal one exists
      {&across, 0, 1, 2},                                            // appended
      {&across, 0, 1, 2},                                            // and found the next time
      {&across, 2, -1, 2},                                           // one past the last
      {&across, 5, -1, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.info->CopyDXF(c.index), c.expected) << c.index;
    EXPECT_EQ(to.workbook.Globals->DXFs.Get_Count(), c.destCount) << c.index;
  }

  // FromSheetLists resolves the source sheet by index 0 in the source list and the destination
  // sheet by index 2 in the destination list.
  const TSheetInfo listed = TSheetInfo::FromSheetLists(0, 0, 2, from.workbook.Globals.get(), to.workbook.Globals.get(),
                                                       &from.workbook.Sheets, &to.workbook.Sheets, true);
  EXPECT_EQ(listed.SourceSheet, from.workbook.Sheets.Get_Item(0)) << "sheet 0 is a sheet";
  EXPECT_EQ(listed.DestSheet, to.workbook.Sheets.Get_Item(2));
}

TEST(SheetInfo, CopyGenerationsNestAndComeBack) {
  vvtest::TLoadedWorkbook t(TThreeSheets::Stream());
  TSheetInfo info(0, 0, 0, t.workbook.Globals.get(), nullptr, nullptr, nullptr, true);
  info.IncCopiedGen();
  info.IncCopiedGen();
  EXPECT_EQ(info.CopiedGen(), TCopiedGen::Create(2));
  // PushCopiedGen returns the current generation and installs {0, 1}, which differs from a plain
  // generation 0. PopCopiedGen restores the saved one.
  const TCopiedGen saved = info.PushCopiedGen();
  EXPECT_EQ(info.CopiedGen(), (TCopiedGen{0, 1}));
  EXPECT_NE(info.CopiedGen(), TCopiedGen::Create(0));
  info.PopCopiedGen(saved);
  EXPECT_EQ(info.CopiedGen(), TCopiedGen::Create(2));
  EXPECT_EQ(info.Get_DestNames(), &t.workbook.Globals->Names) << "no destination: the source's names";
  EXPECT_EQ(TSheetInfo::Empty().GetInsSheet(), -1);
  EXPECT_EQ(TSheetInfo::Empty().CopiedGen(), TCopiedGen{});
}

}  // namespace
