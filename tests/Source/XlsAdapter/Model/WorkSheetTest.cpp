#include "Source/XlsAdapter/Model/WorkSheet.h"

#include <gtest/gtest.h>

#include "Source/Core/Stream.h"
#include "Source/XlsAdapter/BaseRecordLoader.h"
#include "Source/XlsAdapter/Model/WorkbookGlobals.h"
#include "Source/XlsAdapter/SaveData.h"
#include "WorkbookFixture.h"

namespace {

using namespace vv;

TBytes Contents(TMemoryStream& stream) {
  EXPECT_EQ(stream.GetPosition(), 0);
  TBytes bytes(static_cast<std::size_t>(stream.GetSize()));
  stream.ReadBuffer(bytes.data(), stream.GetSize());
  return bytes;
}

TEST(WorkSheet, TheEmptyWorkbookOf2003AndOfUnknownVersionsIsTheTemplate) {
  const TBytes first = Contents(*TWorkSheet::GetEmptyWorkbook(TExcelFileFormat::v2003));
  const TBytes unknown = Contents(*TWorkSheet::GetEmptyWorkbook(static_cast<TExcelFileFormat>(42)));
  EXPECT_EQ(first, unknown);
  EXPECT_EQ(vvtest::WorkbookStream(first), vvtest::WorkbookStream(vvtest::TemplateBytes()));
  EXPECT_NE(Contents(*TWorkSheet::GetEmptyWorkbook(TExcelFileFormat::v2007)), first);
}

TEST(WorkSheet, NewSheetsAreUnselectedCopiesOfTheTemplateSheet) {
  vvtest::TTestWorkbook owner;
  TWorkbookGlobals globals(&owner);
  TRecordLoaderContext context;
  context.SST = &globals.SST;
  auto a = TWorkSheet::CreateFromData(&globals, context, TExcelFileFormat::v2003);
  auto b = TWorkSheet::CreateFromData(&globals, context, TExcelFileFormat::v2003);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->Get_SheetType(), TSheetType::Worksheet);
  EXPECT_FALSE(a->Window.Window2->Get_Selected());
  EXPECT_EQ(a->ColInfo.DefColWidthChars(), 10);
  EXPECT_TRUE(a->HasEOF() && a->BOF);
  TSaveData saveData(&owner, nullptr, &globals, 0, 0);
  TMemoryDataStream out;
  a->SaveToStream(out, &saveData);
  EXPECT_EQ(a->TotalSize(&saveData), out.Position());
}

}  // namespace
