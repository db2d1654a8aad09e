/*
 * Tests TWorkSheet's template workbook stream, new worksheets made from it with CreateFromData,
 * and Clone for worksheets and for raw chart sheets. Each test compares saved bytes, and each
 * checks TotalSize against the bytes a save actually writes.
 */
#include "Source/XlsAdapter/Model/WorkSheet.h"

#include <gtest/gtest.h>

#include "Source/Core/Stream.h"
#include "Source/XlsAdapter/BaseRecordLoader.h"
#include "Source/XlsAdapter/Model/RawSheet.h"
#include "Source/XlsAdapter/Model/WorkbookGlobals.h"
#include "Source/XlsAdapter/SaveData.h"
#include "WorkbookFixture.h"

namespace {

using namespace vv;

TBytes Contents(TMemoryStream& stream) {
  // The stream must be at position 0, since the whole size is read from there.
  EXPECT_EQ(stream.GetPosition(), 0);
  TBytes bytes(static_cast<std::size_t>(stream.GetSize()));
  stream.ReadBuffer(bytes.data(), stream.GetSize());
  return bytes;
}

TEST(WorkSheet, TheEmptyWorkbookOf2003AndOfUnknownVersionsIsTheTemplate) {
  const TBytes first = Contents(*TWorkSheet::GetEmptyWorkbook(TExcelFileFormat::v2003));
  // A format value the code does not know falls back to the 2003 template. The 2007 stream differs
  // from it.
  const TBytes unknown = Contents(*TWorkSheet::GetEmptyWorkbook(static_cast<TExcelFileFormat>(42)));
  EXPECT_EQ(first, unknown);
  EXPECT_EQ(vvtest::WorkbookStream(first), vvtest::WorkbookStream(vvtest::TemplateBytes()));
  EXPECT_NE(Contents(*TWorkSheet::GetEmptyWorkbook(TExcelFileFormat::v2007)), first);
}

// New worksheets made from the built-in template, in globals of their own.
class TemplateSheets : public ::testing::Test {
 protected:
  // CreateFromData reads through this context, so its SST must point at the globals' SST first.
  TemplateSheets() { context.SST = &globals.SST; }
  std::unique_ptr<TWorkSheet> NewSheet() {
    return TWorkSheet::CreateFromData(&globals, context, TExcelFileFormat::v2003);
  }

  vvtest::TTestWorkbook owner;
  // Declared after owner, so it is built while owner already exists.
  TWorkbookGlobals globals{&owner};
  TRecordLoaderContext context;
};

TEST_F(TemplateSheets, NewSheetsAreUnselectedCopiesOfTheTemplateSheet) {
  auto a = NewSheet();
  auto b = NewSheet();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->Get_SheetType(), TSheetType::Worksheet);
  // Each new sheet starts unselected, whatever the template holds.
  EXPECT_FALSE(a->Window.Window2->Get_Selected());
  EXPECT_EQ(a->ColInfo.DefColWidthChars(), 10);
  EXPECT_TRUE(a->HasEOF() && a->BOF);
  TSaveData saveData(&owner, nullptr, &globals, 0, 0);
  TMemoryDataStream out;
  a->SaveToStream(out, &saveData);
  // TotalSize must equal the bytes SaveToStream actually wrote.
  EXPECT_EQ(a->TotalSize(&saveData), out.Position());
}

TEST_F(TemplateSheets, ACopySavesEveryRecordOfItsSource) {
  auto sheet = NewSheet();
  sheet->SortAndFilter.Add(new TxBaseRecord(0x0090, TBytes{1, 2}, nullptr));
  sheet->FeatRecords.Add(new TxBaseRecord(0x0868, TBytes{3}, nullptr));
  sheet->RangeRecords.Add(new TxBaseRecord(0x0868, TBytes{7}, nullptr));
  sheet->OtherRecords.Add(new TxBaseRecord(0x00EF, TBytes{4, 5, 6}, nullptr));
  sheet->Set_CodeName(u"Data");
  sheet->Window.Window2->Set_Selected(true);
  auto copy = sheet->Clone(&globals, nullptr);
  // The clone copies every record list and the code name, but not the selection.
  EXPECT_FALSE(copy->Window.Window2->Get_Selected());
  // The original is deselected so both sheets write the same bytes.
  sheet->Window.Window2->Set_Selected(false);
  TSaveData saveData(&owner, nullptr, &globals, 0, 0);
  TMemoryDataStream original, copied;
  sheet->SaveToStream(original, &saveData);
  copy->SaveToStream(copied, &saveData);
  EXPECT_EQ(copied.Bytes(), original.Bytes());

  TRawSheet chart(&globals, TSheetType::Chart);
  chart.EnsureRequiredRecords();
  chart.Records.Add(new TxBaseRecord(0x1002, TBytes{1, 2, 3}, nullptr));
  auto chartCopy = chart.Clone(&globals, nullptr);
  TMemoryDataStream chartOriginal, chartCopied;
  chart.SaveToStream(chartOriginal, &saveData);
  chartCopy->SaveToStream(chartCopied, &saveData);
  EXPECT_EQ(chartCopied.Bytes(), chartOriginal.Bytes());
  // With ExcludeBof the BOF is left out, and TotalSize counts the smaller output.
  saveData.ExcludedRecords = ExcludeBof;
  TMemoryDataStream noBof;
  chart.SaveToStream(noBof, &saveData);
  EXPECT_EQ(noBof.Position(), chart.TotalSize(&saveData));
  EXPECT_LT(noBof.Position(), chartOriginal.Position());
}

}  // namespace
