#include <gtest/gtest.h>

#include "Source/XlsAdapter/BaseRecordLoader.h"
#include "Source/XlsAdapter/Model/WorkSheet.h"
#include "Source/XlsAdapter/Model/WorkbookGlobals.h"
#include "Source/XlsAdapter/Records/ColInfo.h"
#include "Source/XlsAdapter/Records/NumberRecord.h"
#include "Source/TestWorkbook.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace {

using namespace vv;

// The template's sheet: DEFCOLWIDTH 10, default row height 255.
class SheetProperties : public ::testing::Test {
 protected:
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
  EXPECT_EQ(sheet->CalcHeight(2, 2), 0);
  EXPECT_EQ(sheet->CalcHeight(0, 2), 141525);
  EXPECT_EQ(sheet->CalcHeight(2, 0), -141525);
  sheet->Set_DefRowFlags(TDefaultRowHeightRecord::ZeroHeight);
  EXPECT_EQ(sheet->GetRowHeight(7, true), 0);
}

TEST_F(SheetProperties, RowFormatsAndOutlineLevels) {
  sheet->SetRowFormat(4, -1, false);
  EXPECT_FALSE(sheet->Cells.HasRow(4));
  sheet->SetRowOutlineLevel(5, 0);
  EXPECT_FALSE(sheet->Cells.HasRow(5));
  EXPECT_FALSE(sheet->SheetGlobals.Guts->RecalcNeeded);
  sheet->SetRowOutlineLevel(5, 2);
  EXPECT_EQ(sheet->GetRowOutlineLevel(5), 2);
  EXPECT_TRUE(sheet->SheetGlobals.Guts->RecalcNeeded);

  // Resetting cells: a blank whose column format is the row's goes, other cells take the format.
  sheet->SetColFormat(1, 9, false);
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
  EXPECT_EQ(sheet->GetColWidth(3, true), 2925);
  sheet->SetColWidth(3, 4, 2925);
  EXPECT_FALSE(sheet->HasCol(3)) << "the range form adds no run for the default width";
  sheet->SetColHidden(3, false);
  sheet->SetColFormat(3, -1, false);
  EXPECT_FALSE(sheet->HasCol(3));
  sheet->SetColWidth(3, 2925);
  ASSERT_TRUE(sheet->HasCol(3));
  EXPECT_EQ(sheet->GetColOptions(3), TColInfo::UserWidthBit);

  sheet->SetColFormat(5, 7, false);
  sheet->SetColFormat(5, -1, false);
  EXPECT_EQ(sheet->GetColFormat(5), 0);
  sheet->SetColHidden(5, true);
  EXPECT_TRUE(sheet->GetColHidden(5));
  EXPECT_EQ(sheet->GetColWidth(5, true), 0);
  EXPECT_EQ(sheet->GetColWidth(5, false), 2925);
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
    sheet->SetColOptions(8, 8, c.outline << 8);
    sheet->CollapseCols(8, c.level, c.flag, c.mode);
    EXPECT_EQ(sheet->GetColOptions(8), c.expected) << c.outline << " " << c.level;
  }
}

TEST_F(SheetProperties, MarginsDefaultAndSelection) {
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
  sheet->Set_CodeName(u"");
  EXPECT_EQ(sheet->Get_CodeName(), u"");
  EXPECT_FALSE(sheet->CodeName);

  const std::int32_t before = sheet->Get_PrintOptions();
  try {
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

}  // namespace
