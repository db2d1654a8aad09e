// Sheet copies: every part of a sheet, for the same workbook or another one.
#include "Source/XlsAdapter/Model/RawSheet.h"
#include "Source/XlsAdapter/Model/Sheet.h"
#include "Source/XlsAdapter/Model/WorkSheet.h"
#include "Source/XlsAdapter/Model/WorkbookGlobals.h"

namespace vv {
namespace {

// A null record gives a null pointer; otherwise the record's own DoCopyTo, given the sheet info,
// makes the copy, which the returned pointer then owns.
template <class T>
std::unique_ptr<T> CopyOf(const std::unique_ptr<T>& record, TCoreSheetInfo* sheetInfo) {
  return std::unique_ptr<T>(record ? static_cast<T*>(record->DoCopyTo(sheetInfo)) : nullptr);
}

void CopyList(TMiscRecordList& to, const TMiscRecordList& from, TCoreSheetInfo* sheetInfo) {
  to.CopyFrom(&from, sheetInfo);
}

}  // namespace

// ColInfo is declared before Cells, so it is built first and Cells is handed this sheet's own
// column information rather than the source's. Drawing and PivotViews are not copied.
TSheet::TSheet(const TSheet& source, TWorkbookGlobals* globals, TCoreSheetInfo* sheetInfo)
    : WorkbookGlobals(globals),
      SheetGlobals(source.SheetGlobals),
      PageSetup(source.PageSetup),
      BgPic(CopyOf(source.BgPic, sheetInfo)),
      ColInfo(true),
      Dimensions(CopyOf(source.Dimensions, sheetInfo)),
      Cells(globals, &ColInfo),
      Window(source.Window),
      LRng(CopyOf(source.LRng, sheetInfo)),
      CodeName(CopyOf(source.CodeName, sheetInfo)),
      SheetExt(CopyOf(source.SheetExt, sheetInfo)),
      FilterMode(source.FilterMode) {
  CopySectionFrom(source);
  CopyList(BigNameRecords, source.BigNameRecords, sheetInfo);
  CopyList(ProtectionRecords, source.ProtectionRecords, sheetInfo);
  // The column runs are copied after construction, so ColInfo(true) only sets up the empty list.
  ColInfo.CopyFrom(source.ColInfo);
  CopyList(Scenarios, source.Scenarios, sheetInfo);
  CopyList(SortAndFilter, source.SortAndFilter, sheetInfo);
  Cells.CopyFrom(source.Cells, sheetInfo);
  // Runs after the cells are copied, giving the copy the source's visual default row height.
  Cells.SetDefRowHeight(source.Cells.DefRowHeightVisual());
  CopyList(DConn, source.DConn, sheetInfo);
  CopyList(CustomViews, source.CustomViews, sheetInfo);
  CopyList(RRSortRecords, source.RRSortRecords, sheetInfo);
  CopyList(MergedCells, source.MergedCells, sheetInfo);
  CopyList(QueryTables, source.QueryTables, sheetInfo);
  CopyList(RangeRecords, source.RangeRecords, sheetInfo);
  CopyList(WebPubRecords, source.WebPubRecords, sheetInfo);
  CopyList(FeatRecords, source.FeatRecords, sheetInfo);
  CopyList(Feat11Records, source.Feat11Records, sheetInfo);
  CopyList(OtherRecords, source.OtherRecords, sheetInfo);
  // A copy is never selected, even when the source sheet was.
  if (Window.Window2) Window.Window2->Set_Selected(false);
}

// Uses the protected copying constructor, so each part listed there is copied.
std::unique_ptr<TSheet> TWorkSheet::Clone(TWorkbookGlobals* globals, TCoreSheetInfo* sheetInfo) const {
  return std::unique_ptr<TSheet>(new TWorkSheet(*this, globals, sheetInfo));
}

// Raw sheets bypass the TSheet copying constructor. They take a new sheet of the same type, the
// section data and a copy of the raw record list, copied with the sheet info.
std::unique_ptr<TSheet> TRawSheet::Clone(TWorkbookGlobals* globals, TCoreSheetInfo* sheetInfo) const {
  auto copy = std::make_unique<TRawSheet>(globals, type_);
  copy->CopySectionFrom(*this);
  copy->Records.CopyFrom(&Records, sheetInfo);
  return copy;
}

}  // namespace vv
