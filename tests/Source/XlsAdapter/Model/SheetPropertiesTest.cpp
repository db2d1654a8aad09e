/*
 * Tests TWorkSheet's property accessors on a sheet made from the built-in template by
 * CreateFromData. The areas are row heights and formats, column runs, outline collapsing, margins,
 * zoom, the code name, print options, the tab colour kept in SheetExt, and page setup with printer
 * driver settings. The fixture owns the test workbook, the globals built on it and the sheet, and
 * each TEST_F gets a fresh set.
 */
#include <gtest/gtest.h>

#include "Source/XlsAdapter/BaseRecordLoader.h"
#include "Source/XlsAdapter/Model/WorkSheet.h"
#include "Source/XlsAdapter/Model/WorkbookGlobals.h"
#include "Source/XlsAdapter/Records/ColInfo.h"
#include "Source/XlsAdapter/Records/NumberRecord.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/RecordBytes.h"
#include "Source/TestWorkbook.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace {

using namespace vv;

// The template's sheet: DEFCOLWIDTH 10, default row height 255.
class SheetProperties : public ::testing::Test {
 protected:
  // Members start in declaration order, so owner exists before globals takes its address. The
  // context's SST must point at the globals' SST before CreateFromData runs.
  SheetProperties() : globals(&owner) {
    TRecordLoaderContext context;
    context.SST = &globals.SST;
    sheet = TWorkSheet::CreateFromData(&globals, context, TExcelFileFormat::v2003);
  }
  vvtest::TTestWorkbook owner;
  TWorkbookGlobals globals;
  std::unique_ptr<TWorkSheet> sheet;
};

TEST_F(SheetProperties, RowHeightsFallBackToTheDefaultRow) {
  EXPECT_EQ(sheet->GetRowHeight(7, true), 255);
  sheet->SetRowHeight(0, 300);
  // 141525 is 555 × 255, where 555 is row 0's 300 plus row 1's default 255. Swapped bounds give
  // the negative value and equal bounds give 0.
  EXPECT_EQ(sheet->CalcHeight(2, 2), 0);
  EXPECT_EQ(sheet->CalcHeight(0, 2), 141525);
  EXPECT_EQ(sheet->CalcHeight(2, 0), -141525);
  // With ZeroHeight, a row that does not exist reads as height 0.
  sheet->Set_DefRowFlags(TDefaultRowHeightRecord::ZeroHeight);
  EXPECT_EQ(sheet->GetRowHeight(7, true), 0);

  // A new row takes the record's height, also when rows are hidden by default: a filled row
  // shows at that height instead of at 0.
  sheet->Set_DefRowHeight(300);
  sheet->Cells.SetValue(7, 0, TCellValue(1.5), -1);
  EXPECT_EQ(sheet->GetRowHeight(7, false), 300);
  EXPECT_FALSE(sheet->GetRowHidden(7));
}

TEST_F(SheetProperties, RowFormatsAndOutlineLevels) {
  // Format -1 creates no row, while format 0 does create one.
  sheet->SetRowFormat(4, -1, false);
  EXPECT_FALSE(sheet->Cells.HasRow(4));
  sheet->SetRowFormat(4, 0, false);
  EXPECT_EQ(sheet->GetRowFormat(4), 0) << "format 0 formats the row";
  // Level 0 on a missing row creates nothing and leaves GUTS unmarked. Level 2 creates the row and
  // marks GUTS for recalculation.
  sheet->SetRowOutlineLevel(5, 0);
  EXPECT_FALSE(sheet->Cells.HasRow(5));
  EXPECT_FALSE(sheet->SheetGlobals.Guts->RecalcNeeded);
  sheet->SetRowOutlineLevel(5, 2);
  EXPECT_EQ(sheet->GetRowOutlineLevel(5), 2);
  EXPECT_TRUE(sheet->SheetGlobals.Guts->RecalcNeeded);

  // Resetting cells: a blank whose column format is the row's goes, other cells take the format.
  sheet->SetColFormat(1, 9, false);
  // Row 2 starts with three cells: blanks at columns 1 and 2, and a number at column 3. After the
  // reset only columns 2 and 3 remain, both with format 9.
  sheet->Cells.AddRecord(TCell::CreateBlank(1, 3), 2);
  sheet->Cells.AddRecord(TCell::CreateBlank(2, 3), 2);
  sheet->Cells.SetValue(2, 3, TCellValue(1.5), 3);
  sheet->SetRowFormat(2, 9, true);
  EXPECT_EQ(sheet->GetRowFormat(2), 9);
  EXPECT_EQ(sheet->Cells.Cells(2)->Count(), 2);
  EXPECT_EQ(sheet->Cells.GetXFFormat(2, 2), 9);
  EXPECT_EQ(sheet->Cells.GetXFFormat(2, 3), 9);
}

TEST_F(SheetProperties, SingleColumnSettersAddAOneColumnRun) {
  // 2925 is the default width for the template's DEFCOLWIDTH of 10.
  EXPECT_EQ(sheet->GetColWidth(3, true), 2925);
  sheet->SetColWidth(3, 4, 2925);
  EXPECT_FALSE(sheet->HasCol(3)) << "the range form adds no run for the default width";
  sheet->SetColHidden(3, false);
  sheet->SetColFormat(3, -1, false);
  EXPECT_FALSE(sheet->HasCol(3));
  // Unlike the range form, the single-column setter adds a run flagged UserWidthBit, even for the
  // default width.
  sheet->SetColWidth(3, 2925);
  ASSERT_TRUE(sheet->HasCol(3));
  EXPECT_EQ(sheet->GetColOptions(3), TColInfo::UserWidthBit);
  sheet->SetColWidth(3, 4000);
  EXPECT_EQ(sheet->GetColWidth(3, false), 4000) << "a column with a run takes a new width";

  sheet->SetColFormat(5, 7, false);
  // Format -1 on a column that has a run resets the format to 0 instead of removing the run.
  sheet->SetColFormat(5, -1, false);
  EXPECT_EQ(sheet->GetColFormat(5), 0);
  sheet->SetColHidden(5, true);
  EXPECT_TRUE(sheet->GetColHidden(5));
  // A hidden column shows width 0 while keeping its stored 2925.
  EXPECT_EQ(sheet->GetColWidth(5, true), 0);
  EXPECT_EQ(sheet->GetColWidth(5, false), 2925);
  sheet->SetColFormat(6, 0, false);
  EXPECT_EQ(sheet->GetColFormat(6), 0) << "format 0 formats the column";
}

TEST_F(SheetProperties, CollapseColsFollowsTheOutlineLevel) {
  const struct {
    std::int32_t outline, level;
    bool flag;
    std::int32_t mode, expected;
  } cases[] = {
      {0, 1, true, 1, 0},                 // no outline: unchanged
      {2, 2, true, 1, 0x0201 | 0x1000},   // at the level: hidden, collapsed by mode 1
      {2, 1, false, 1, 0x0201},           // above the level without the flag
      {1, 2, true, 1, 0x0100 | 0x1000},   // one below: shown and collapsed
      {1, 3, true, 1, 0x0100},            // further below: shown, not collapsed
  };
  for (const auto& c : cases) {
    // The options word carries the outline level shifted left by 8, so level 2 starts as 0x0200.
    // The cases expect bit 0x0001 for hidden and 0x1000 for collapsed. Column 8 is reset before
    // each case.
    sheet->SetColOptions(8, 8, c.outline << 8);
    sheet->CollapseCols(8, c.level, c.flag, c.mode);
    EXPECT_EQ(sheet->GetColOptions(8), c.expected) << c.outline << " " << c.level;
  }
}

TEST_F(SheetProperties, MarginsDefaultAndSelection) {
  // These defaults equal 1.9/2.54 for left and right and 2.5/2.54 for top and bottom.
  EXPECT_DOUBLE_EQ(sheet->Get_LeftMargin(), 0.7480314960629921);
  EXPECT_DOUBLE_EQ(sheet->Get_RightMargin(), 0.7480314960629921);
  EXPECT_DOUBLE_EQ(sheet->Get_TopMargin(), 0.984251968503937);
  EXPECT_DOUBLE_EQ(sheet->Get_BottomMargin(), 0.984251968503937);
  EXPECT_FALSE(sheet->Get_Selected());
  sheet->Set_Selected(true);
  EXPECT_TRUE(sheet->Get_Selected());
}

TEST_F(SheetProperties, ZoomCodeNameAndPrintOptions) {
  EXPECT_EQ(sheet->Get_Zoom(), 100);
  EXPECT_FALSE(sheet->Window.Scl);
  sheet->Set_Zoom(150);
  EXPECT_TRUE(sheet->Window.Scl);
  EXPECT_EQ(sheet->Get_Zoom(), 150);
  EXPECT_EQ(sheet->Window.Window2->ZoomNormalView, 150);

  sheet->Set_CodeName(u"Data");
  EXPECT_EQ(sheet->Get_CodeName(), u"Data");
  // An empty code name removes the CodeName record instead of storing an empty name.
  sheet->Set_CodeName(u"");
  EXPECT_EQ(sheet->Get_CodeName(), u"");
  EXPECT_FALSE(sheet->CodeName);

  const std::int32_t before = sheet->Get_PrintOptions();
  try {
    // 65536 does not fit in 16 bits. The error carries code 31 and the property name, and the old
    // value stays.
    sheet->Set_PrintOptions(65536);
    ADD_FAILURE() << "accepted 65536";
  } catch (const EVereVadXlsAdapterException& e) {
    EXPECT_EQ(e.ErrorCode(), 31);
    EXPECT_NE(e.Message().find(u"PrintOptions"), std::u16string::npos);
  }
  EXPECT_EQ(sheet->Get_PrintOptions(), before);
  sheet->Set_PrintOptions(0x0002);
  EXPECT_EQ(sheet->Get_PrintOptions() & 0x0002, 0x0002);
}

TEST_F(SheetProperties, TabColoursRoundTripThroughSheetExt) {
  EXPECT_TRUE(sheet->GetSheetTabColor().IsAutomatic());
  // The cases cover three kinds: a palette index, an ARGB colour with tint 0.25 and a theme colour
  // with tint -0.5. Each is stored in a 40-byte SheetExt body that a new record built from the
  // same data reads back unchanged.
  const TExcelColor colours[] = {TExcelColor::FromIndex(10), TExcelColor::FromArgb(0x12, 0x34, 0x56, 0.25),
                                 TExcelColor::FromTheme(4, -0.5)};
  for (const TExcelColor& colour : colours) {
    SCOPED_TRACE(static_cast<int>(colour.ColorType()));
    sheet->SetSheetTabColor(colour, &owner);
    ASSERT_TRUE(sheet->SheetExt);
    EXPECT_EQ(sheet->SheetExt->Get_DataSize(), 40);
    EXPECT_EQ(sheet->GetSheetTabColor(), colour);
    // A loaded copy of the record reads the same colour.
    const TSheetExtRecord loaded(0x0862, sheet->SheetExt->Data);
    EXPECT_EQ(loaded.Get_TabColor(), colour);
  }
  // The body repeats the record id at byte 0 and its own length, 40, at byte 12.
  EXPECT_EQ(sheet->SheetExt->GetWord(0), 0x0862);
  EXPECT_EQ(sheet->SheetExt->GetCardinal(12), 40);
  // An automatic colour removes the record.
  sheet->SetSheetTabColor(TExcelColor::Automatic(), &owner);
  EXPECT_FALSE(sheet->SheetExt);
}

TEST_F(SheetProperties, ShortSheetExtReadsItsPaletteIndexAndGrowsWhenSet) {
  TBytes body(20);
  body[0] = 0x62;
  body[1] = 0x08;
  body[12] = 0x14;
  body[16] = 0x0A;  // palette code 10
  sheet->SheetExt = std::make_unique<TSheetExtRecord>(0x0862, body);
  // A 20-byte body still yields its palette code from byte 16.
  EXPECT_EQ(sheet->GetSheetTabColor(), TExcelColor::FromBiff8ColorIndex(10));
  sheet->SetSheetTabColor(TExcelColor::FromIndex(5), &owner);
  EXPECT_EQ(sheet->SheetExt->Get_DataSize(), 40);
  // Setting index 5 grows the body to 40 and stores 12 at byte 16, so the stored code is not the
  // index itself.
  EXPECT_EQ(sheet->SheetExt->Data[16], 12);
  EXPECT_EQ(sheet->GetSheetTabColor(), TExcelColor::FromIndex(5));
  body[16] = 0x7F;  // no colour
  EXPECT_TRUE(TSheetExtRecord(0x0862, body).Get_TabColor().IsAutomatic());
  // Code 0x7F, or a body too short to reach byte 16, reads as automatic.
  EXPECT_TRUE(TSheetExtRecord(0x0862, TBytes(6)).Get_TabColor().IsAutomatic());
}

TEST_F(SheetProperties, LandscapeAndPrinterDriverSettings) {
  EXPECT_FALSE(sheet->Get_PrintLandscape());
  sheet->Set_PrintLandscape(true);
  EXPECT_TRUE(sheet->Get_PrintLandscape());
  EXPECT_EQ(sheet->Get_PrintOptions() & TSetupRecord::Portrait, 0);
  sheet->Set_PrintLandscape(false);
  EXPECT_FALSE(sheet->Get_PrintLandscape());

  EXPECT_TRUE(sheet->Get_PrinterDriverSettings().Data.empty());
  sheet->PageSetup.Setup = std::make_unique<TSetupRecord>();  // printer fields not valid, scale 255
  TPrinterDriverSettings settings;
  for (std::int32_t i = 0; i < 20000; ++i) settings.Data.push_back(static_cast<std::uint8_t>(i * 7));
  // Setting settings on an uninitialised setup clears NotInitialized and changes the scale from
  // 255 to 100.
  sheet->Set_PrinterDriverSettings(settings);
  EXPECT_EQ(sheet->Get_PrinterDriverSettings(), settings);
  EXPECT_EQ(sheet->Get_PrintOptions() & TSetupRecord::NotInitialized, 0);
  EXPECT_EQ(sheet->PageSetup.Setup->Get_Scale(), 100) << "the printer fields become valid with their defaults";
  // A body holds at most 8,224 bytes: the rest continues.
  TMemoryDataStream out;
  sheet->PageSetup.Pls->SaveToStream(out, nullptr, 0);
  const std::vector<vvtest::TRec> written = vvtest::SplitRecords(out.Bytes());
  // 20000 bytes are written as one 0x004D record of 8224 bytes and two 0x003C continuations: 8224
  // + 8224 + 3552.
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[0].Id, 0x004D);
  EXPECT_EQ(written[1].Id, 0x003C);
  EXPECT_EQ(written[0].Body.size(), 8224u);
  EXPECT_EQ(written[2].Body.size(), 20000u - 2 * 8224);
  TMemoryDataStream block;
  sheet->PageSetup.SaveToStream(block, nullptr);
  // The whole page-setup block's TotalSize must match what it writes, continuations included.
  EXPECT_EQ(sheet->PageSetup.TotalSize(), block.Position());
  sheet->PageSetup.Setup = std::make_unique<TSetupRecord>();
  // Empty settings remove the Pls record and leave a fresh setup uninitialised.
  sheet->Set_PrinterDriverSettings({});
  EXPECT_FALSE(sheet->PageSetup.Pls);
  EXPECT_NE(sheet->Get_PrintOptions() & TSetupRecord::NotInitialized, 0) << "no settings make no printer fields valid";
}

TEST_F(SheetProperties, CollapsingTheOutlineAndFixingGuts) {
  sheet->SetRowOutlineLevel(1, 1);
  sheet->SetRowOutlineLevel(2, 2);
  sheet->SetRowHeight(3, 300);  // level 0: untouched
  sheet->SetColOutlineLevel(2, 4, 2);
  // Row levels 1 and 2 and column level 2 give stored values of 3 each, the highest level plus
  // one.
  sheet->FixGuts();
  EXPECT_EQ(sheet->SheetGlobals.Guts->Get_RowLevel(), 3);
  EXPECT_EQ(sheet->SheetGlobals.Guts->Get_ColLevel(), 3);
  EXPECT_FALSE(sheet->SheetGlobals.Guts->RecalcNeeded);

  // Row 2 (level 2) is hidden and marked collapsed. Row 1, one level up, is marked collapsed but
  // stays shown. Row 3, at level 0, is untouched.
  sheet->CollapseOutlineRows(2, true, 1);
  EXPECT_TRUE(sheet->GetRowHidden(2));
  EXPECT_NE(sheet->GetRowOptions(2) & 0x10, 0) << "hidden rows marked collapsed in mode 1";
  EXPECT_FALSE(sheet->GetRowHidden(1));
  EXPECT_NE(sheet->GetRowOptions(1) & 0x10, 0) << "the level above marked collapsed";
  EXPECT_FALSE(sheet->GetRowHidden(3));
  // Collapsing columns to level 2 hides columns 2 to 4, which are at level 2, and leaves column 1
  // shown.
  sheet->CollapseOutlineCols(2, false, 0);
  for (std::int32_t col = 2; col <= 4; ++col) EXPECT_TRUE(sheet->GetColHidden(col)) << col;
  EXPECT_FALSE(sheet->GetColHidden(1));
  // Row 2's level 2 is below 3, so collapsing to level 3 shows it again.
  sheet->CollapseOutlineRows(3, true, 2);
  EXPECT_FALSE(sheet->GetRowHidden(2));
}

}  // namespace
