/*
 * Exercises the per-sheet window records: WINDOW1 with its normalised save and attached records,
 * WINDOW2 with its two body lengths and masked options, TSheetSelection with pane filtering and
 * the splitting of long range lists, TWindow as the container that writes them in order, and
 * TRecalcIdRecord. Most cases build a record from a hex body, save it and compare bytes. Each save
 * check also compares TotalSize with the written length, so sizes computed ahead of writing must
 * match the output. Hashing saves use a TSaveData whose exclusion flag leaves chosen records out.
 */
#include "Source/XlsAdapter/Records/Window.h"

#include <gtest/gtest.h>

#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/Records/RecalcIdRecord.h"
#include "Source/XlsAdapter/Records/RecordBytes.h"
#include "Source/XlsAdapter/Records/Window1Record.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

using vvtest::Hex;
using vvtest::Saved;
using vvtest::Written;

// Template bodies used as known-good input: WINDOW1 and WINDOW2 are 18 bytes each, and the
// selection is 15 bytes, a 9-byte fixed part plus one 6-byte range.
const char* const TemplateWindow1 = "E0 01 87 00 0C 4E 74 31 38 00 00 00 00 00 01 00 58 02";
const char* const TemplateWindow2 = "B6 06 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00";
const char* const TemplateSelection = "03 00 00 00 00 00 00 01 00 00 00 00 00 00 00";

// A loaded body is saved with some fields normalised. The template passes through unchanged, but
// in the second case a zero width and height become 1 and the option word 0x0138 comes out as
// 0x0038.
TEST(TWindow1Record, SavesTheBodyNormalised) {
  const struct {
    const char* loaded;
    const char* saved;
  } cases[] = {
      {TemplateWindow1, TemplateWindow1},
      {"E0 01 87 00 00 00 00 00 38 01 00 00 00 00 01 00 58 02",  // zero size, options 0x0138
       "E0 01 87 00 01 00 01 00 38 00 00 00 00 00 01 00 58 02"},
  };
  // Saved prepends the 4-byte header, and 0x12 in it is the 18-byte body length.
  for (const auto& c : cases) {
    TWindow1Record w(TWindow1Record::RecordId, Hex(c.loaded));
    EXPECT_EQ(Saved(w), Hex(std::string("3D 00 12 00 ") + c.saved));
  }
  // A fresh record starts with its position at 0,0. Get_dxWin reads the little-endian word at body
  // offset 4: F9 51 is 0x51F9 = 20985.
  TWindow1Record fresh;
  EXPECT_EQ(fresh.Data, Hex("00 00 00 00 F9 51 47 31 38 00 00 00 00 00 01 00 58 02"));
  EXPECT_EQ(fresh.Get_dxWin(), 20985);

  // A TSaveData for a hashing save with ExcludeWindow1 makes SaveToStream write nothing at all for
  // WINDOW1.
  TSaveData hashing(nullptr, nullptr, nullptr, 0, 0, true, ExcludeWindow1);
  EXPECT_TRUE(Written([&](IDataStream& w) { fresh.SaveToStream(w, &hashing, 0); }).empty());
  // A 2-byte body is too short for the fields the save normalises, so saving throws an adapter
  // exception instead of writing.
  TWindow1Record shortBody(TWindow1Record::RecordId, Hex("00 00"));
  EXPECT_THROW(Written([&](IDataStream& w) { shortBody.SaveToStream(w, nullptr, 0); }), EVereVadXlsAdapterException);
}

// The getters read little-endian words of the template: E0 01 is 480, 87 00 is 135, 74 31 at
// offset 6 is 0x3174 = 12660, and 58 02 at offset 16 is 0x0258 = 600.
TEST(TWindow1Record, FieldsAndAttachedRecords) {
  TWindow1Record w(TWindow1Record::RecordId, Hex(TemplateWindow1));
  EXPECT_EQ(w.Get_xWin(), 480);
  EXPECT_EQ(w.Get_yWin(), 135);
  EXPECT_EQ(w.Get_dyWin(), 12660);
  EXPECT_EQ(w.Get_TabRatio(), 600);
  w.Set_FirstSheetVisible(2);
  w.SetWord(14, 3);
  // Set_ActiveSheet resets the first visible sheet to 0 and the word at offset 14 to 1, as the
  // checks below show, so it must come after the other two sets or it undoes them.
  w.Set_ActiveSheet(4);
  EXPECT_EQ(w.Get_ActiveSheet(), 4);
  EXPECT_EQ(w.Get_FirstSheetVisible(), 0);
  EXPECT_EQ(w.GetWord(14), 1);

  // An attached record travels with WINDOW1. Clone copies it as a distinct object, and the copy
  // saves it after WINDOW1's 22 bytes as a 4-byte header plus a 1-byte body, 27 bytes in all.
  w.Attached.Add(new TxBaseRecord(0x0863, Hex("01")));
  std::unique_ptr<TBaseRecord> copy(TBaseRecord::Clone(&w, nullptr));
  auto* c = dynamic_cast<TWindow1Record*>(copy.get());
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->Attached.Get_Count(), 1);
  EXPECT_NE(c->Attached.Get_Item(0), w.Attached.Get_Item(0));
  EXPECT_EQ(Saved(*c).size(), 22u + 5u);
}

// WINDOW2 accepts both an 18-byte body and a 10-byte body and saves each at its own length, so the
// chart-sized body keeps its 0x0A length on save.
TEST(TWindow2Record, LoadsAndSavesBothLengths) {
  TWindow2Record sheet(Hex(TemplateWindow2), TWindow2Record::RecordId);
  EXPECT_EQ(Saved(sheet), Hex(std::string("3E 02 12 00 ") + TemplateWindow2));
  EXPECT_TRUE(sheet.Get_Selected());

  TWindow2Record chart(Hex("B6 00 01 00 02 00 40 00 00 00"), TWindow2Record::RecordId);
  EXPECT_EQ(Saved(chart), Hex("3E 02 0A 00 B6 00 01 00 02 00 40 00 00 00"));

  // Bodies of 0, 2 and 19 bytes match neither accepted length, so construction throws adapter
  // error 4 and never reaches ADD_FAILURE.
  for (const char* body : {"", "B6 00", "B6 06 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00 00"}) {
    try {
      TWindow2Record bad(Hex(body), TWindow2Record::RecordId);
      ADD_FAILURE() << body;
    } catch (const EVereVadXlsAdapterException& e) {
      EXPECT_EQ(e.ErrorCode(), 4);
    }
  }
  // The constructor flag picks the body length: false gives the full 18-byte body, and true gives
  // 10 bytes, a TotalSize of 4 + 10 = 14.
  TWindow2Record fresh(false);
  EXPECT_EQ(Saved(fresh), Hex("3E 02 12 00 B6 00 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00"));
  TWindow2Record freshChart(true);
  EXPECT_EQ(freshChart.TotalSize(), 14);
}

TEST(TWindow2Record, OptionsZoomAndGridColour) {
  TWindow2Record w(Hex(TemplateWindow2), TWindow2Record::RecordId);
  w.Set_IsFrozen(true);
  w.Set_Options(0xFFFF);
  EXPECT_EQ(w.Options, 0x08F7 | 0x0008 | 0x0600) << "frozen, selected and shown keep their state";
  // Set_Options(0) clears every bit it may set but leaves the kept bits 0x0608, so zero values now
  // read as hidden. Once zeros are shown again, Get_Options reports just ShowZeros, unlike the raw
  // Options field.
  w.Set_Options(0);
  EXPECT_EQ(w.Options, 0x0608);
  EXPECT_TRUE(w.Get_HideZeroValues());
  w.Set_HideZeroValues(false);
  EXPECT_EQ(w.Get_Options(), TWindow2Record::ShowZeros);
  // Clearing Selected clears both bits of 0x0600 together.
  w.Set_Selected(false);
  EXPECT_EQ(w.Options & 0x0600, 0);

  // Zoom is clamped into 10..400 except for 0, which is stored as 0: 1 and 5 become 10, and 1000
  // becomes 400. Both views follow the same rule.
  const std::pair<std::int32_t, std::uint16_t> zooms[] = {{0, 0}, {1, 10}, {5, 10}, {10, 10}, {250, 250}, {400, 400}, {1000, 400}};
  for (const auto& [zoom, stored] : zooms) {
    w.Set_SheetZoomNormalView(zoom);
    w.Set_SheetZoomPageBreakPreview(zoom);
    EXPECT_EQ(w.ZoomNormalView, stored) << zoom;
    EXPECT_EQ(w.ZoomPageBreakPreview, stored) << zoom;
  }

  // While AutoGridColor is set, the getter reports 64 whatever index is stored. After
  // SetGridLinesColorIndex(12) it reports 12 again, and the saved record holds 12 at byte 10,
  // which is body offset 6.
  w.Options |= TWindow2Record::AutoGridColor;
  w.GridLinesColorIndex = 10;
  EXPECT_EQ(w.GetGridLinesColorIndex(), 64);
  w.SetGridLinesColorIndex(12);
  EXPECT_EQ(w.GetGridLinesColorIndex(), 12);
  EXPECT_EQ(Saved(w)[10], 12);

  // Clone does not carry the selected state: the copy reads as unselected even though the source
  // was selected just before.
  w.Set_Selected(true);
  std::unique_ptr<TBaseRecord> copy(TBaseRecord::Clone(&w, nullptr));
  auto* c = dynamic_cast<TWindow2Record*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->Get_Selected());
}

// Builds a SELECTION record as loaded from a hex body. Ownership passes to the caller, and
// AddBiff8Record takes it from there.
std::unique_ptr<TBiff8SelectionRecord> Selection(const std::string& body) {
  return std::make_unique<TBiff8SelectionRecord>(TBiff8SelectionRecord::RecordId, Hex(body));
}

// The template's selection is for pane 3, and its active cell reads as A1. Pane 0 has no
// selection, so its active cell is null. TWindow writes WINDOW2 and then the selection, with
// header 1D 00 and length 0x0F.
TEST(TSheetSelection, TemplateSelectionGoesOutUnchanged) {
  TWindow window;
  window.Window2 = std::make_unique<TWindow2Record>(Hex(TemplateWindow2), TWindow2Record::RecordId);
  window.Selection.AddBiff8Record(Selection(TemplateSelection));
  EXPECT_EQ(window.Selection.GetActiveCellBase1(3).CellRef(), u"A1");
  EXPECT_TRUE(window.Selection.GetActiveCellBase1(0).IsNull());
  const TBytes bytes = Written([&](IDataStream& w) { window.SaveToStream(w, nullptr, false); });
  EXPECT_EQ(bytes, Hex(std::string("3E 02 12 00 ") + TemplateWindow2 + " 1D 00 0F 00 " + TemplateSelection));
  EXPECT_EQ(window.TotalSize(nullptr, false), static_cast<std::int32_t>(bytes.size()));

  // With ExcludePaneAndSelection, only WINDOW2's 22 bytes remain in the hashing save, and
  // TotalSize given the same TSaveData agrees.
  TSaveData hashing(nullptr, nullptr, nullptr, 0, 0, true, ExcludePaneAndSelection);
  EXPECT_EQ(Written([&](IDataStream& w) { window.SaveToStream(w, &hashing, false); }).size(), 22u);
  EXPECT_EQ(window.TotalSize(&hashing, false), 22);
}

// A record holds at most 1367 ranges, so 2000 ranges are written as 1367 in a first SELECTION
// record and the other 633 in a second. Each record has a 9-byte fixed part and 6 bytes per range.
TEST(TSheetSelection, ManyRangesSplitIntoRecordsOf1367) {
  TWindow window;
  window.EnsureRequiredRecords(0);
  std::vector<TXlsCellRange> ranges;
  for (std::int32_t i = 0; i < 2000; ++i) ranges.push_back({i, 1, i, 2});
  ranges.back() = {1999, 1, 1048575, 16383};  // whole-sheet ends of the package format
  // Pane 3 with no explicit active cell (-1, -1) and 5 as the last argument. The 5 appears as the
  // word 05 00 in both records' fixed parts.
  window.Selection.Select(3, ranges, -1, -1, 5);
  const TBytes bytes = Written([&](IDataStream& w) { window.Selection.SaveToStream(w, nullptr, window.Window2.get(), nullptr); });
  // The first record is 4 + 9 + 1367 × 6 = 8215 bytes. Its length word 0x2013 is 8211, and the
  // second's 0x0EDF is 9 + 633 × 6 = 3807. The count words 0x0557 and 0x0279 are 1367 and 633.
  const std::size_t first = 4 + 9 + 1367 * 6;
  ASSERT_EQ(bytes.size(), first + 4 + 9 + 633 * 6);
  EXPECT_EQ(window.Selection.TotalSize(nullptr, window.Window2.get(), nullptr), static_cast<std::int32_t>(bytes.size()));
  EXPECT_EQ(TBytes(bytes.begin(), bytes.begin() + 13), Hex("1D 00 13 20 03 00 00 01 00 05 00 57 05"));
  EXPECT_EQ(TBytes(bytes.begin() + first, bytes.begin() + first + 13), Hex("1D 00 DF 0E 03 00 00 01 00 05 00 79 02"));
  // The last range ends at package row 1048575 and column 16383. These are written as row FF FF
  // and column FF, the largest values the 16-bit and 8-bit fields hold.
  EXPECT_EQ(TBytes(bytes.end() - 6, bytes.end()), Hex("CF 07 FF FF 01 FF"));

  // A last row of 70000 is neither within .xls rows nor the package's last row, so it has no .xls
  // form and the save throws.
  window.Selection.Select(3, {{0, 0, 70000, 0}}, 0, 0, 0);
  EXPECT_THROW(Written([&](IDataStream& w) { window.Selection.SaveToStream(w, nullptr, window.Window2.get(), nullptr); }),
               EVereVadXlsAdapterException);
}

TEST(TSheetSelection, StartsAndActiveCellsBeyondBiff8Raise) {
  // Each selection ends at the package format's last row or column, which .xls writes as its
  // own last one; what starts or stands beyond .xls's rows and columns has no place there.
  const struct {
    TXlsCellRange range;
    std::int32_t activeRow, activeCol;
    const char16_t* message;
  } cases[] = {
      {{70000, 2, 1048575, 2}, -1, -1, u"Too many rows (70001)"},
      {{0, 300, 4, 16383}, -1, -1, u"Too many columns (301)"},
      {{0, 0, 1048575, 0}, 70000, 0, u"Too many rows (70001)"},
      {{0, 0, 0, 16383}, 0, 300, u"Too many columns (301)"},
  };
  for (const auto& c : cases) {
    TWindow window;
    window.EnsureRequiredRecords(0);
    // Select accepts any range. The check happens only when saving, so the try block expects
    // SaveToStream to throw.
    window.Selection.Select(3, {c.range}, c.activeRow, c.activeCol, 0);
    try {
      Written([&](IDataStream& w) { window.Selection.SaveToStream(w, nullptr, window.Window2.get(), nullptr); });
      ADD_FAILURE() << "saved " << c.range.Top << "," << c.range.Left;
    } catch (const EVereVadXlsAdapterException& e) {
      // rfind at 0 checks that the message starts with the expected text. The count in it is the
      // 0-based value plus 1, so 70000 is reported as 70001.
      EXPECT_EQ(e.Message().rfind(c.message, 0), 0u);
    }
  }
}

// Every pane 0..3 holds one selection. Which of them are written depends on WINDOW2's frozen flag
// and on which splits the PANE record has.
TEST(TSheetSelection, WhichPanesAreSaved) {
  TSheetSelection s;
  for (std::int32_t pane = 0; pane < 4; ++pane) s.Select(pane, {{pane, 0, pane, 0}}, -1, -1, 0);
  TWindow2Record unfrozen(false);
  TWindow2Record frozen(false);
  frozen.Set_IsFrozen(true);
  TPaneRecord both(TPaneRecord::RecordId, Hex("10 00 10 00 01 00 01 00 02 00"));
  TPaneRecord vertical(TPaneRecord::RecordId, Hex("10 00 00 00 00 00 01 00 01 00"));
  TPaneRecord horizontal(TPaneRecord::RecordId, Hex("00 00 10 00 01 00 00 00 02 00"));
  // Without WINDOW2 nothing is written. An unfrozen window writes pane 3 and adds 1 for the record
  // named vertical, 2 for horizontal, or both of them. A frozen window writes only pane 2, and
  // only when a PANE record is given.
  const struct {
    const TWindow2Record* window;
    const TPaneRecord* pane;
    std::vector<std::int32_t> saved;  // in save order
  } cases[] = {
      {nullptr, nullptr, {}},
      {&unfrozen, nullptr, {3}},
      {&unfrozen, &both, {3, 1, 2, 0}},
      {&unfrozen, &vertical, {3, 1}},
      {&unfrozen, &horizontal, {3, 2}},
      {&frozen, nullptr, {}},
      {&frozen, &both, {2}},
  };
  for (const auto& c : cases) {
    const TBytes bytes = Written([&](IDataStream& w) { s.SaveToStream(w, nullptr, c.window, c.pane); });
    std::vector<std::int32_t> panes;
    // Every selection here has one range, so each record is 4 + 15 bytes and the pane number is
    // the first body byte.
    for (std::size_t p = 0; p < bytes.size(); p += 4 + 15) panes.push_back(bytes[p + 4]);
    EXPECT_EQ(panes, c.saved);
    EXPECT_EQ(s.TotalSize(nullptr, c.window, c.pane), static_cast<std::int32_t>(bytes.size()));
  }

  // SwitchPanes(true) moves pane 3's selection to pane 0 and leaves panes 3 and 1 empty;
  // SwitchPanes(false) moves it back.
  s.SwitchPanes(true);
  EXPECT_EQ(s.GetSelection(0)->Ranges[0].Top, 3);
  EXPECT_EQ(s.GetSelection(3), nullptr);
  EXPECT_EQ(s.GetSelection(1), nullptr);
  s.SwitchPanes(false);
  EXPECT_EQ(s.GetSelection(3)->Ranges[0].Top, 3);
  EXPECT_EQ(s.GetSelection(0), nullptr);
}

TEST(TSheetSelection, LoadedRecords) {
  TSheetSelection s;
  s.AddBiff8Record(Selection("04 00 00 00 00 00 00 00 00"));  // pane 4: dropped
  // Two records for the same pane 1 merge: their ranges are appended in load order, and the later
  // record's active row 7 wins.
  s.AddBiff8Record(Selection("01 05 00 02 00 01 00 01 00 05 00 05 00 02 02"));
  s.AddBiff8Record(Selection("01 07 00 03 00 00 00 01 00 07 00 08 00 03 03"));
  EXPECT_EQ(s.GetSelection(0), nullptr);
  const TPaneSelection* p = s.GetSelection(1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Ranges, (std::vector<TXlsCellRange>{{5, 2, 5, 2}, {7, 3, 8, 3}}));
  EXPECT_EQ(p->ActiveRow, 7);
  // ActiveCellId is 0 both for pane 1 and for pane 2, which has no selection.
  EXPECT_EQ(s.ActiveCellId(1), 0);
  EXPECT_EQ(s.ActiveCellId(2), 0);
  // The active cell in the second of two ranges.
  s.AddBiff8Record(Selection("00 09 00 04 00 01 00 02 00 00 00 00 00 00 00 09 00 0B 00 04 04"));
  EXPECT_EQ(s.ActiveCellId(0), 1);
  EXPECT_EQ(s.GetActiveCellBase1(0).CellRef(), u"E10");

  // A count beyond the body, and a body too short for its fields.
  EXPECT_THROW(s.AddBiff8Record(Selection("03 00 00 00 00 00 00 02 00 00 00 00 00 00 00")), EVereVadXlsAdapterException);
  EXPECT_THROW(s.AddBiff8Record(Selection("03 00 00")), EVereVadXlsAdapterException);
  EXPECT_THROW(s.AddBiff8Record(Selection("")), EVereVadXlsAdapterException);
  EXPECT_EQ(s.GetSelection(3), nullptr);
}

TEST(TWindow, KeepsOptionalRecordsAndCopiesThem) {
  TWindow window;
  // EnsureRequiredRecords(1) creates the 10-byte WINDOW2 body; Plv, Scl, Pane and one
  // future-storage record are then added.
  window.EnsureRequiredRecords(1);
  EXPECT_EQ(window.Window2->DataSize, 10);
  window.Plv = std::make_unique<TxBaseRecord>(0x088B, Hex("01"));
  window.Scl = std::make_unique<TxBaseRecord>(0x00A0, Hex("01 00 01 00"));
  window.Pane = std::make_unique<TPaneRecord>(TPaneRecord::RecordId, Hex("10 00 00 00 00 00 01 00 03 00"));
  window.AddFutureStorage(std::make_unique<TxBaseRecord>(0x0800, Hex("AA")));
  const TBytes sheet = Written([&](IDataStream& w) { window.SaveToStream(w, nullptr, false); });
  // The sheet save is 14 for WINDOW2, 5 for Plv, 8 for Scl, 14 for Pane and 5 for the stored
  // record. The save with true is 13 bytes shorter, and TotalSize follows both.
  EXPECT_EQ(sheet.size(), 14u + 5 + 8 + 14 + 5);
  EXPECT_EQ(window.TotalSize(nullptr, false), static_cast<std::int32_t>(sheet.size()));
  const TBytes dialog = Written([&](IDataStream& w) { window.SaveToStream(w, nullptr, true); });
  EXPECT_EQ(window.TotalSize(nullptr, true), static_cast<std::int32_t>(dialog.size()));
  EXPECT_EQ(dialog.size(), sheet.size() - 13);

  // The copy constructor copies optional records deeply: changing the copy's Scl leaves the
  // original's byte at 1. The copy also has the one future-storage record in Attached.
  TWindow copy(window);
  copy.Scl->Data[0] = 9;
  EXPECT_EQ(window.Scl->Data[0], 1);
  EXPECT_EQ(copy.Attached.Get_Count(), 1);
}

// GetBuildId maps recalculation versions 2..7 to fixed build ids and throws a core exception
// outside that range. Version 4 saves its build as 1D EB 01 00, which is 0x0001EB1D = 125725.
TEST(TRecalcIdRecord, BuildIdsOfRecalculationVersions) {
  const std::pair<std::int32_t, std::uint32_t> builds[] = {
      {2, 171027}, {3, 114210}, {4, 125725}, {5, 145621}, {6, 152511}, {7, 171027}};
  for (const auto& [version, build] : builds) EXPECT_EQ(TRecalcIdRecord::GetBuildId(version), build);
  for (std::int32_t bad : {0, 1, 8}) EXPECT_THROW(TRecalcIdRecord::GetBuildId(bad), EVereVadCoreException);

  const TBytes bytes = Written([](IDataStream& w) { TRecalcIdRecord::SaveToStream(w, 4); });
  EXPECT_EQ(bytes, Hex("C1 01 08 00 C1 01 00 00 1D EB 01 00"));
  EXPECT_EQ(TRecalcIdRecord::StandardSize(), 12);

  // Get_RecalcId reads the 32-bit value at body offset 4, 0x00016960 = 92512, and gives 0 for a
  // 2-byte body. Set_RecalcId grows such a body to the full 8 bytes.
  TRecalcIdRecord loaded(TRecalcIdRecord::RecordId, Hex("C1 01 00 00 60 69 01 00"));
  EXPECT_EQ(loaded.Get_RecalcId(), 92512u);
  TRecalcIdRecord shortBody(TRecalcIdRecord::RecordId, Hex("C1 01"));
  EXPECT_EQ(shortBody.Get_RecalcId(), 0u);
  shortBody.Set_RecalcId(5);
  EXPECT_EQ(shortBody.Data, Hex("C1 01 00 00 05 00 00 00"));
}

}  // namespace
}  // namespace vv
