/*
 * Tests TSheetGlobals, the block of sheet-level records whose GUTS record takes its outline levels
 * from a row source and a column source when it is written. Tests also cover the page-break lists
 * and the visual default row height. TGlobalsOutlines stands in for both level sources and for the
 * default font's row height. SaveGlobals writes the block and checks it against TotalSize each
 * time, so every test also checks that size is predicted exactly.
 */
#include "Source/XlsAdapter/Model/SheetGlobals.h"

#include <gtest/gtest.h>

#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/Model/CellList.h"
#include "Source/XlsAdapter/Model/ColInfoList.h"
#include "Source/XlsAdapter/Model/TestCellStoreGlobals.h"
#include "Source/XlsAdapter/Records/RecordBytes.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

using vvtest::Hex;
using vvtest::Written;

// Outline levels of rows and columns, and the default font's row height.
struct TGlobalsOutlines : IRowGutsSource, IColGutsSource, IDefaultFontRowHeight {
  // rowLevel feeds CalcRowGuts and colLevel feeds CalcGuts. The 300 is what VisualDefRowHeight
  // returns for a default row without a custom height.
  std::int32_t rowLevel = 0, colLevel = 0;
  std::int32_t CalcRowGuts() const override { return rowLevel; }
  std::int32_t CalcGuts() const override { return colLevel; }
  std::int32_t DefaultFontRowHeight() const override { return 300; }
};

TBytes SaveGlobals(TSheetGlobals& g, const TGlobalsOutlines& outlines, TSaveData* saveData = nullptr) {
  const TBytes bytes = Written([&](IDataStream& w) { g.SaveToStream(outlines, outlines, w, saveData); });
  // TotalSize must equal the bytes actually written, or the offsets of later records would be
  // wrong.
  EXPECT_EQ(g.TotalSize(), static_cast<std::int32_t>(bytes.size()));
  return bytes;
}

// The block holds six records. The GUTS record 0x0080 begins at byte 18, after three 6-byte
// records, and is 4 + 8 = 12 bytes long, so the tests read bytes 18 to 30.
const char* const NewGroup =
    "2A 00 02 00 00 00  2B 00 02 00 00 00  82 00 02 00 01 00  80 00 08 00 00 00 00 00 00 00 00 00"
    "  25 02 04 00 00 00 FF 00  81 00 02 00 C1 04";

TEST(TSheetGlobals, NewGroupSavesTheTemplateSheetSettings) {
  TSheetGlobals g;
  // Empty globals cannot be saved. EnsureRequiredRecords adds the records the save needs.
  EXPECT_THROW(SaveGlobals(g, TGlobalsOutlines()), EVereVadException) << "GUTS and DEFAULTROWHEIGHT are required";
  g.EnsureRequiredRecords();
  EXPECT_EQ(SaveGlobals(g, TGlobalsOutlines()), Hex(NewGroup));
}

TEST(TSheetGlobals, RecomputesAMarkedGutsOnly) {
  TGlobalsOutlines outlines;
  outlines.rowLevel = 2;
  outlines.colLevel = 1;
  TSheetGlobals g;
  g.EnsureRequiredRecords();
  const TBytes bytes = SaveGlobals(g, outlines);
  // For row level 2 and column level 1, the last two words are each level plus one: 3 and 2. The
  // first two words grow with the levels, reaching 0x41 for column level 3 below.
  EXPECT_EQ(TBytes(bytes.begin() + 18, bytes.begin() + 30), Hex("80 00 08 00 35 00 29 00 03 00 02 00"));
  // Saving clears the recalc mark, so later level changes no longer reach GUTS.
  EXPECT_FALSE(g.Guts->RecalcNeeded);
  outlines.rowLevel = 5;
  EXPECT_EQ(SaveGlobals(g, outlines), bytes) << "the mark was cleared";

  // A GUTS record built from loaded bytes is not marked. Its eight zero bytes are written
  // unchanged, even though the row level is 5.
  TSheetGlobals loaded;
  loaded.Guts = std::make_unique<TGutsRecord>(TGutsRecord::RecordId, TBytes(8));
  loaded.DefRowHeight = std::make_unique<TDefaultRowHeightRecord>();
  EXPECT_EQ(SaveGlobals(loaded, outlines), Hex(NewGroup));
}

// Row guts count only rows that have a ROW record, so row 0, made by SetValue, adds nothing, and
// the highest level is 2. The format-only run on columns 0 and 1 adds nothing, so the column
// maximum is 3 from columns 3 and 4.
TEST(TSheetGlobals, GutsComeFromTheRowRecordsAndColumnRuns) {
  vvtest::TTestCellStoreGlobals globals;
  TColInfoList columns(true);
  TCellList cells(&globals, &columns);
  EXPECT_EQ(cells.CalcRowGuts(), 0);
  EXPECT_EQ(columns.CalcGuts(), 0);

  cells.SetValue(0, 0, TCellValue(1.0), -1);  // a row object without a ROW record
  for (const auto& [row, level] : {std::pair{1, 0}, {4, 2}, {9, 1}}) {
    cells.AddRow(row);
    cells.Cells(row)->RowRecord()->SetRowOutlineLevel(level);
  }
  columns.SetColFormat(0, 1, 15);
  columns.SetColOutlineLevel(3, 4, 3);
  columns.SetColOutlineLevel(6, 6, 1);
  EXPECT_EQ(cells.CalcRowGuts(), 2);
  EXPECT_EQ(columns.CalcGuts(), 3);

  TSheetGlobals g;
  g.EnsureRequiredRecords();
  const TBytes bytes = Written([&](IDataStream& w) { g.SaveToStream(cells, columns, w, nullptr); });
  // Row level 2 is stored as 3 and column level 3 as 4.
  EXPECT_EQ(TBytes(bytes.begin() + 18, bytes.begin() + 30), Hex("80 00 08 00 35 00 41 00 03 00 04 00"));
}

// PrintHeaders sets byte 4, the first body byte of the first record. After the base group come
// Sync, then horizontal breaks sorted by row (4 before 10, whatever the order they were added in),
// then vertical breaks. The 0x001B body is 14 bytes: a 2-byte count plus two 6-byte entries.
TEST(TSheetGlobals, OptionalRecordsAndPageBreaksFollowWsBool) {
  TSheetGlobals g;
  g.EnsureRequiredRecords();
  g.PrintHeaders = true;
  g.Sync = std::make_unique<TxBaseRecord>(0x0097, Hex("01 00"));
  g.HPageBreaks.Add({10, 0, 255});
  g.HPageBreaks.Add({4, 0, 255});
  g.VPageBreaks.Add({3, 0, 65535});
  const TBytes bytes = SaveGlobals(g, TGlobalsOutlines());
  const std::size_t base = Hex(NewGroup).size();
  EXPECT_EQ(bytes[4], 1);
  EXPECT_EQ(TBytes(bytes.begin() + base, bytes.end()),
            Hex("97 00 02 00 01 00  1B 00 0E 00 02 00 04 00 00 00 FF 00 0A 00 00 00 FF 00"
                "  1A 00 08 00 01 00 03 00 00 00 FF FF"));

  g.Lpr = std::make_unique<TxBaseRecord>(0x0098, Hex("AB"));
  g.GridSet = false;
  // The copy is deep: changing its Sync byte and clearing its breaks leaves the original as it
  // was.
  TSheetGlobals copy(g);
  EXPECT_EQ(SaveGlobals(copy, TGlobalsOutlines()), SaveGlobals(g, TGlobalsOutlines()))
      << "a copy saves the same records";
  copy.Sync->Data[0] = 7;
  copy.HPageBreaks.Clear();
  EXPECT_EQ(g.Sync->Data[0], 1);
  EXPECT_EQ(g.HPageBreaks.Count(), 2);
  // The extra 23 bytes are Sync (6), Lpr (4 + 1) and the single vertical break (4 + 2 + 6). The
  // empty horizontal list writes nothing.
  EXPECT_EQ(SaveGlobals(copy, TGlobalsOutlines()).size(), base + 6 + 5 + 12);
}

TEST(TPageBreakList, LoadsBreaksAndLimitsWhatItWrites) {
  THPageBreakList list;
  // The body is a count followed by 6-byte entries. Loaded breaks come out sorted by row, and a
  // count that does not match the body, or a body too short for its count, is refused.
  list.AddBiff8Record(Hex("02 00 09 00 00 00 FF 00 03 00 01 00 02 00"));
  EXPECT_EQ(list.Breaks(), (std::vector<TPageBreak>{{3, 1, 2}, {9, 0, 255}}));
  EXPECT_THROW(list.AddBiff8Record(Hex("03 00 09 00 00 00 FF 00")), EVereVadXlsAdapterException);
  EXPECT_THROW(list.AddBiff8Record(Hex("03")), EVereVadXlsAdapterException);
  // Delete returns true only while a break at that row exists.
  EXPECT_TRUE(list.Delete(3));
  EXPECT_FALSE(list.Delete(3));

  // Of 1100 breaks only 1026 are written, 6 + 1026 × 6 bytes. TotalSize counts the same limit.
  for (std::int32_t i = 0; i < 1100; ++i) list.Add({i, 0, 255});
  const TBytes bytes = Written([&](IDataStream& w) { list.SaveToStream(w, nullptr); });
  EXPECT_EQ(bytes.size(), 6u + 1026 * 6);
  EXPECT_EQ(list.TotalSize(), static_cast<std::int32_t>(bytes.size()));
  // With this TSaveData the overflow throws error code 1 instead of dropping breaks silently.
  TSaveData strict(nullptr, nullptr, nullptr, 1, 0);
  try {
    Written([&](IDataStream& w) { list.SaveToStream(w, &strict); });
    ADD_FAILURE();
  } catch (const EVereVadXlsAdapterException& e) {
    EXPECT_EQ(e.ErrorCode(), 1);
  }
  THPageBreakList full;
  for (std::int32_t i = 0; i < 1026; ++i) full.Add({i, 0, 255});
  EXPECT_EQ(Written([&](IDataStream& w) { full.SaveToStream(w, &strict); }).size(), 6u + 1026 * 6)
      << "as many breaks as a record holds are no error";
}

// Before EnsureRequiredRecords the value is 255. With height 400 and no flags, the stored view
// gives 400 and the visual view gives the font's 300. With CustomHeight the visual view gives 400,
// and with ZeroHeight it gives 0.
TEST(TSheetGlobals, VisualDefaultRowHeight) {
  TGlobalsOutlines font;
  TSheetGlobals g;
  EXPECT_EQ(g.VisualDefRowHeight(font, true), 255);
  g.EnsureRequiredRecords();
  g.DefRowHeight->Set_Height(400);
  EXPECT_EQ(g.VisualDefRowHeight(font, false), 400);
  EXPECT_EQ(g.VisualDefRowHeight(font, true), 300);
  g.DefRowHeight->Set_Flags(TDefaultRowHeightRecord::CustomHeight);
  EXPECT_EQ(g.VisualDefRowHeight(font, true), 400);
  g.DefRowHeight->Set_Flags(TDefaultRowHeightRecord::ZeroHeight);
  EXPECT_EQ(g.VisualDefRowHeight(font, false), 0);
}

}  // namespace
}  // namespace vv
