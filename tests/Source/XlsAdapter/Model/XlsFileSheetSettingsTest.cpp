/*
 * Checks that a sheet's tab colour, landscape printing and printer driver bytes, set on a new
 * one-sheet file, come back after an .xls save and reopen, and that clearing them survives the
 * same round trip. It also checks the no-file and outline-level errors, how collapsing affects
 * outlined rows and columns, and that a sheet background is refused.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Source/Core/Stream.h"
#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/Model/XlsFile.h"
#include "Source/XlsAdapter/Model/XlsFileTestSupport.h"

namespace {

using namespace vv;

using vvtest::MessageOf;

// The file saved as .xls and opened again.
void SaveAndReopen(TXlsFile& file) {
  TMemoryStream out;
  file.Save(out, TFileFormats::Xls, u'\t');
  // Save leaves the stream at its end, so it is rewound before Open reads it back into the same
  // object, replacing what that object held.
  out.SetPosition(0);
  file.Open(out);
}

TEST(XlsFileSheetSettings, SettingsSurviveASaveAndOpen) {
  TXlsFile file;
  file.NewFile(1);
  EXPECT_TRUE(file.Get_SheetTabColor().IsAutomatic());
  EXPECT_FALSE(file.Get_PrintLandscape());
  EXPECT_TRUE(file.GetPrinterDriverSettings().Data.empty());
  const TExcelColor tab = TExcelColor::FromArgb(0xC0, 0x20, 0x10);
  // 9000 bytes of printer data, far more than the empty default, must come back byte for byte.
  const TPrinterDriverSettings printer{TBytes(9000, 0x5A)};
  file.Set_SheetTabColor(tab);
  file.Set_PrintLandscape(true);
  file.SetPrinterDriverSettings(printer);
  SaveAndReopen(file);
  EXPECT_EQ(file.Get_SheetTabColor(), tab);
  EXPECT_TRUE(file.Get_PrintLandscape());
  EXPECT_EQ(file.GetPrinterDriverSettings(), printer);
  // Going back to the automatic colour and to empty driver data must also be saved, not left at
  // the values of the earlier save.
  file.Set_SheetTabColor(TExcelColor::Automatic());
  file.SetPrinterDriverSettings({});
  SaveAndReopen(file);
  EXPECT_TRUE(file.Get_SheetTabColor().IsAutomatic());
  EXPECT_TRUE(file.GetPrinterDriverSettings().Data.empty());
}

TEST(XlsFileSheetSettings, OperationsCheckTheFileAndTheLevel) {
  TXlsFile file;
  EXPECT_EQ("There is no open file.", MessageOf([&] { file.Get_SheetTabColor(); }));
  EXPECT_EQ("There is no open file.", MessageOf([&] { file.SetPrinterDriverSettings({}); }));
  file.NewFile(1);
  // Levels 0 and 9 lie just outside the accepted range 1 - 8, and are refused for rows and columns
  // in either mode.
  for (const std::int32_t level : {0, 9}) {
    const std::string want =
        "Invalid value for parameter \"level\": " + std::to_string(level) + " is not on the range 1 - 8";
    EXPECT_EQ(want, MessageOf([&] { file.CollapseOutlineRows(level, TExcelFile::TCollapseChildrenMode::Collapsed); }));
    EXPECT_EQ(want, MessageOf([&] { file.CollapseOutlineCols(level, TExcelFile::TCollapseChildrenMode::DontModify); }));
  }
  file.CollapseOutlineRows(1, TExcelFile::TCollapseChildrenMode::DontModify);  // no outline: nothing to do

  // Outlined rows and columns hide; only a mode that modifies children marks them collapsed.
  for (const auto mode : {TExcelFile::TCollapseChildrenMode::DontModify, TExcelFile::TCollapseChildrenMode::Collapsed}) {
    const bool marked = mode == TExcelFile::TCollapseChildrenMode::Collapsed;
    // Each mode starts from a fresh file, so the hidden and marked rows left by the previous mode
    // do not carry over.
    file.NewFile(1);
    file.SetRowOutlineLevel(2, 3, 1);
    file.SetColOutlineLevel(2, 3, 1);
    file.CollapseOutlineRows(1, mode);
    file.CollapseOutlineCols(1, mode);
    EXPECT_TRUE(file.GetRowHidden(2));
    // Only bit 0x10 of the row's options and bit 0x1000 of the column's options are read to tell
    // whether collapsing marked them.
    EXPECT_EQ(marked, (file.GetRowOptions(2) & 0x10) != 0) << marked;
    EXPECT_TRUE(file.GetColHidden(2));
    EXPECT_EQ(marked, (file.GetColOptions(2) & 0x1000) != 0) << marked;
  }
  EXPECT_THROW(file.SetSheetBackground(TBytes(8)), EVereVadNotSupportedException);
}

}  // namespace
