// The entry object's sheet operations: the active sheet, names, visibility, selection, and
// inserting, copying, clearing and deleting sheets.
#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/Model/XlsFile.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

// Insert counts are limited so the workbook never holds more than this many sheets: count ≤
// MaxSheets − current sheets.
constexpr std::int32_t MaxSheets = 65531;

}  // namespace

// The number is 1-based. The workbook gets it 0-based while activeSheet_ keeps it 1-based, and the
// other methods use activeSheet_-1.
void TXlsFile::Set_ActiveSheet(std::int32_t sheet) {
  CheckOpen();
  CheckRange(sheet, 1, Get_SheetCount(), u"ActiveSheet");
  workbook_->Set_ActiveSheet(sheet - 1);
  activeSheet_ = sheet;
}

std::u16string TXlsFile::Get_ActiveSheetByName() const {
  CheckOpen();
  // Reads the name through activeSheet_, not through the workbook's own active index.
  return workbook_->Globals->GetSheetName(activeSheet_ - 1);
}

void TXlsFile::Set_ActiveSheetByName(const std::u16string& name) {
  CheckOpen();
  // An unknown name throws inside GetSheetIndex, so no index of -1 reaches Set_ActiveSheet.
  Set_ActiveSheet(GetSheetIndex(name, true));
}

// Only sheets whose state is exactly Visible are counted; every other state is left out.
std::int32_t TXlsFile::Get_SheetCountVisible() const {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < Get_SheetCount(); ++i)
    if (workbook_->Globals->GetSheetVisible(i) == TXlsSheetVisible::Visible) ++count;
  return count;
}

std::u16string TXlsFile::Get_SheetName() const { return Get_ActiveSheetByName(); }

void TXlsFile::Set_SheetName(const std::u16string& name) {
  CheckOpen();
  workbook_->Globals->SetSheetName(activeSheet_ - 1, name);
}

std::u16string TXlsFile::Get_SheetCodeName() const {
  CheckOpen();
  return ActiveSheetObject().Get_CodeName();
}

void TXlsFile::Set_SheetCodeName(const std::u16string& name) {
  CheckOpen();
  // The code name cannot change while the workbook has macros; message 48 is raised instead.
  if (workbook_->Globals->Get_HasMacro()) XlsMessages::ThrowException(48);
  ActiveSheetObject().Set_CodeName(name);
}

TGuid TXlsFile::Get_SheetID() const {
  CheckOpen();
  return workbook_->Sheets.SheetID(activeSheet_ - 1);
}

TXlsSheetVisible TXlsFile::Get_SheetVisible() const {
  CheckOpen();
  return workbook_->Globals->GetSheetVisible(activeSheet_ - 1);
}

void TXlsFile::Set_SheetVisible(TXlsSheetVisible value) {
  CheckOpen();
  CheckRange(static_cast<std::int32_t>(value), 0, 2, u"SheetVisible");
  workbook_->Globals->SetSheetVisible(activeSheet_ - 1, value);
}

std::int32_t TXlsFile::Get_FirstSheetVisible() const {
  CheckOpen();
  // Stored 0-based, returned 1-based.
  return workbook_->Globals->GetFirstSheetVisible() + 1;
}

void TXlsFile::Set_FirstSheetVisible(std::int32_t sheet) {
  CheckOpen();
  CheckRange(sheet, 1, Get_SheetCount(), u"FirstSheetVisible");
  workbook_->Globals->SetFirstSheetVisible(sheet - 1);
}

TSheetType TXlsFile::Get_SheetType() const {
  CheckOpen();
  return ActiveSheetObject().Get_SheetType();
}

// The length of the workbook's sheet list, which may differ from Get_SheetCount.
std::int32_t TXlsFile::PartialSheetCount() const { return workbook_->Sheets.Get_Count(); }

std::int32_t TXlsFile::GetSheetIndex(const std::u16string& name, bool raiseIfMissing) {
  std::int32_t index = -1;
  // Returns a 1-based index, or -1. When raiseIfMissing is set, a missing name throws message 9
  // with that name.
  if (workbook_->FindSheet(name, index)) return index + 1;
  if (raiseIfMissing) TVvMessages::ThrowException(9, name);
  return -1;
}

std::u16string TXlsFile::GetSheetName(std::int32_t sheet) {
  CheckOpen();
  CheckRange(sheet, 1, Get_SheetCount(), u"ActiveSheet");
  return workbook_->Globals->GetSheetName(sheet - 1);
}

std::int32_t TXlsFile::GetSheetIndexFromID(const TGuid& id) {
  const std::int32_t index = workbook_->Sheets.FindSheetID(id);
  // -1 when no sheet has the id, else a 1-based index.
  return index < 0 ? -1 : index + 1;
}

TXlsSheetVisible TXlsFile::GetSheetVisible(std::int32_t sheet) {
  CheckOpen();
  CheckSheet(sheet);
  return workbook_->Globals->GetSheetVisible(sheet - 1);
}

TXlsFile* TXlsFile::CopySource(TExcelFile* sourceWorkbook) const {
  // A null source, or this file, gives null, meaning a copy within this workbook. Any other source
  // must be a TXlsFile and be open.
  if (sourceWorkbook == nullptr || sourceWorkbook == this) return nullptr;
  auto* source = dynamic_cast<TXlsFile*>(sourceWorkbook);
  if (source == nullptr) NotSupported(u"InsertAndCopySheets");
  source->CheckOpen();
  return source;
}

void TXlsFile::InsertAndCopySheets(std::int32_t copyFrom, std::int32_t insertBefore, std::int32_t count,
                                   TExcelFile* sourceWorkbook) {
  CheckOpen();
  TXlsFile* source = CopySource(sourceWorkbook);
  CheckRange(copyFrom, 0, source != nullptr ? source->Get_SheetCount() : Get_SheetCount(), u"SheetFrom");
  CheckRange(insertBefore, 1, Get_SheetCount() + 1, u"SheetDest");
  CheckRange(count, 1, MaxSheets - Get_SheetCount(), u"SheetCount");
  // Within this workbook, or with copyFrom 0, one call inserts all count sheets, and copyFrom 0
  // reaches InsertSheets as -1.
  if (source == nullptr || copyFrom == 0) {
    workbook_->InsertSheets(true, copyFrom - 1, insertBefore - 1, count, nullptr);
  } else {
    // From another file, sheets go one at a time to consecutive places: count 3 with insertBefore
    // 2 fills 0-based 1, 2 and 3.
    for (std::int32_t k = 0; k < count; ++k)
      workbook_->InsertSheets(true, copyFrom - 1, insertBefore - 1 + k, 1, source->workbook_.get());
  }
  Set_NeedsRecalc(true);
  // activeSheet_ is applied to the workbook again after the insert, keeping the same sheet number.
  Set_ActiveSheet(activeSheet_);
}

void TXlsFile::InsertAndCopySheets(const std::vector<std::int32_t>& sheets, std::int32_t insertBefore,
                                   TExcelFile* sourceWorkbook) {
  CheckOpen();
  // This overload needs a source; passing this file itself copies within the workbook.
  if (sourceWorkbook == nullptr) TVvMessages::ThrowException(59);
  TXlsFile* source = CopySource(sourceWorkbook);
  const std::int32_t sourceCount = source != nullptr ? source->Get_SheetCount() : Get_SheetCount();
  for (const std::int32_t sheet : sheets) CheckRange(sheet, 1, sourceCount, u"SheetFrom");
  CheckRange(insertBefore, 1, Get_SheetCount() + 1, u"SheetDest");
  // An empty list returns once the destination is checked.
  if (sheets.empty()) return;
  // The size is capped before narrowing to int32, then checked against the sheets still allowed.
  CheckRange(static_cast<std::int32_t>(std::min<std::size_t>(sheets.size(), MaxSheets)), 1,
             MaxSheets - Get_SheetCount(), u"SheetCount");
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(sheets.size()); ++k) {
    std::int32_t copyFrom = sheets[static_cast<std::size_t>(k)] - 1;
    // Sheets of this workbook at or after the place have moved up by the copies made so far.
    if (source == nullptr && copyFrom >= insertBefore - 1) copyFrom += k;
    // For insertBefore 2 and sheets {3,5} of this workbook, the first copy takes 0-based 2 to
    // place 1. The second takes 4+1=5 to place 2, since sheet 5 moved up one.
    workbook_->InsertSheets(true, copyFrom, insertBefore - 1 + k, 1,
                            source != nullptr ? source->workbook_.get() : nullptr);
  }
  Set_NeedsRecalc(true);
  Set_ActiveSheet(activeSheet_);
}

void TXlsFile::ClearSheet() {
  CheckOpen();
  // Clears the active sheet in place; the sheet count does not change.
  workbook_->ClearSheet(activeSheet_ - 1);
  Set_NeedsRecalc(true);
}

void TXlsFile::DeleteSheet(std::int32_t count) {
  CheckOpen();
  // At least one sheet must remain, so a count equal to or above the sheet count raises message
  // 42. Counts below 1 do nothing.
  if (count >= Get_SheetCount()) XlsMessages::ThrowException(42);
  if (count < 1) return;
  workbook_->DeleteSheets(activeSheet_ - 1, count);
  Set_NeedsRecalc(true);
  // Deletes from the active sheet onward, then keeps the active number within the new count. With
  // 5 sheets, active 4, deleting 2 leaves 3 sheets, and sheet 3 becomes active.
  Set_ActiveSheet(std::min(activeSheet_, Get_SheetCount()));
}

bool TXlsFile::GetSheetSelected(std::int32_t sheet) {
  CheckOpen();
  CheckSheet(sheet);
  // Selection belongs to each sheet object, so several sheets can be selected at once.
  return workbook_->Sheets.Get_Item(sheet - 1)->Get_Selected();
}

void TXlsFile::SetSheetSelected(std::int32_t sheet, bool value) {
  CheckOpen();
  CheckSheet(sheet);
  workbook_->Sheets.Get_Item(sheet - 1)->Set_Selected(value);
}

TSheetType TXlsFile::GetSheetType(std::int32_t sheet) {
  CheckOpen();
  CheckSheet(sheet);
  return workbook_->Sheets.Get_Item(sheet - 1)->Get_SheetType();
}

}  // namespace vv
