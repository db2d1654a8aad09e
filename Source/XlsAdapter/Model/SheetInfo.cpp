/*
 * Describes one sheet insert or copy: the source and destination workbook globals, the sheets the
 * formula indexes point at, and whether it is a copy. The helpers find sheets by index, save and
 * restore the source workbook's copied generation, and map differential-format indexes into the
 * destination. Each reference and name list comes from whichever globals are present, so a missing
 * workbook gives null rather than a failure.
 */
#include "Source/XlsAdapter/Model/SheetInfo.h"

#include "Source/XlsAdapter/Model/SheetList.h"
#include "Source/XlsAdapter/Model/WorkbookGlobals.h"

namespace vv {
namespace {

// A null list or a negative index gives null without asking the list.
TSheet* SheetAt(const TSheetList* sheets, std::int32_t index) {
  return sheets != nullptr && index >= 0 ? sheets->Get_Item(index) : nullptr;
}

// Two records match only when both are TxBaseRecord with equal Id and Data. Other record kinds
// never match, so CopyDXF always appends them.
bool SameRecord(const TBaseRecord* a, const TBaseRecord* b) {
  const auto* x = dynamic_cast<const TxBaseRecord*>(a);
  const auto* y = dynamic_cast<const TxBaseRecord*>(b);
  return x != nullptr && y != nullptr && x->Id == y->Id && x->Data == y->Data;
}

}  // namespace

TSheetInfo::TSheetInfo(std::int32_t insSheet, std::int32_t sourceFormulaSheet, std::int32_t destFormulaSheet,
                       TWorkbookGlobals* sourceGlobals, TWorkbookGlobals* destGlobals, TSheet* sourceSheet,
                       TSheet* destSheet, bool copy)
    : InsSheet(insSheet),
      SourceFormulaSheet(sourceFormulaSheet),
      DestFormulaSheet(destFormulaSheet),
      SourceSheet(sourceSheet),
      DestSheet(destSheet),
      SourceGlobals(sourceGlobals),
      DestGlobals(destGlobals),
      Copy(copy) {}

// The sheets are found by the formula sheet indexes; insSheet plays no part in the lookup.
TSheetInfo TSheetInfo::FromSheetLists(std::int32_t insSheet, std::int32_t sourceFormulaSheet,
                                      std::int32_t destFormulaSheet, TWorkbookGlobals* sourceGlobals,
                                      TWorkbookGlobals* destGlobals, const TSheetList* sourceSheets,
                                      const TSheetList* destSheets, bool copy) {
  return TSheetInfo(insSheet, sourceFormulaSheet, destFormulaSheet, sourceGlobals, destGlobals,
                    SheetAt(sourceSheets, sourceFormulaSheet), SheetAt(destSheets, destFormulaSheet), copy);
}

// One shared object, with every index -1, every pointer null and copy false. It is returned by
// mutable reference, so all callers see the same instance.
TSheetInfo& TSheetInfo::Empty() {
  static TSheetInfo empty(-1, -1, -1, nullptr, nullptr, nullptr, nullptr, false);
  return empty;
}

TCopiedGen TSheetInfo::CopiedGen() const { return SourceGlobals != nullptr ? SourceGlobals->CopiedGen : TCopiedGen{}; }

void TSheetInfo::IncCopiedGen() {
  if (SourceGlobals != nullptr) SourceGlobals->CopiedGen.IncGeneration();
}

// Returns the generation as it was before the push; handing it to PopCopiedGen restores it by
// assignment.
TCopiedGen TSheetInfo::PushCopiedGen() {
  if (SourceGlobals == nullptr) return {};
  const TCopiedGen saved = SourceGlobals->CopiedGen;
  SourceGlobals->CopiedGen.Push();
  return saved;
}

void TSheetInfo::PopCopiedGen(const TCopiedGen& saved) {
  if (SourceGlobals != nullptr) SourceGlobals->CopiedGen = saved;
}

// Negative indexes, and indexes within the same workbook, pass through unchanged. Missing globals
// or an index beyond the source's DXF count give -1. Otherwise the first equal destination record
// is reused: if destination item 3 equals source item 2, the call returns 3. Failing a match, a
// clone is appended and Add's result is returned.
std::int32_t TSheetInfo::CopyDXF(std::int32_t index) const {
  if (index < 0 || !DiffWorkbook()) return index;
  if (SourceGlobals == nullptr || DestGlobals == nullptr || index >= SourceGlobals->DXFs.Get_Count()) return -1;
  const TBaseRecord* format = SourceGlobals->DXFs.Get_Item(index);
  TMiscRecordList& dest = DestGlobals->DXFs;
  for (std::int32_t i = 0; i < dest.Get_Count(); ++i)
    if (SameRecord(dest.Get_Item(i), format)) return i;
  return dest.Add(TBaseRecord::Clone(format, nullptr));
}

TMiscRecordList* TSheetInfo::Get_SourceReferences() const {
  return SourceGlobals != nullptr ? &SourceGlobals->References : nullptr;
}

TMiscRecordList* TSheetInfo::Get_DestReferences() const {
  return DestGlobals != nullptr ? &DestGlobals->References : nullptr;
}

TMiscRecordList* TSheetInfo::Get_SourceNames() const {
  return SourceGlobals != nullptr ? &SourceGlobals->Names : nullptr;
}

TMiscRecordList* TSheetInfo::Get_DestNames() const {
  // Unlike the references, names fall back to the source's list when there are no destination
  // globals.
  return DestGlobals != nullptr ? &DestGlobals->Names : Get_SourceNames();
}

}  // namespace vv
