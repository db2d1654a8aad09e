// Protection of the file, the workbook and the active sheet over the protection records.
#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/Biff8Utils.h"
#include "Source/XlsAdapter/Model/Sheet.h"
#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/Model/XlsFile.h"
#include "Source/XlsAdapter/Records/XorEncryption.h"
#include "Source/XlsAdapter/StrOps.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

namespace {

constexpr std::int32_t FileSharingId = 0x005B;
constexpr std::int32_t SheetProtectId = 0x0012;
constexpr std::int32_t SheetPasswordId = 0x0013;
constexpr std::int32_t ObjProtectId = 0x0063;
constexpr std::int32_t ScenProtectId = 0x00DD;

// Returns the first TxBaseRecord with the id, or nullptr; items of other types are skipped.
TxBaseRecord* FindRecord(const TMiscRecordList& list, std::int32_t id) {
  for (std::int32_t i = 0; i < list.Get_Count(); ++i)
    if (auto* record = dynamic_cast<TxBaseRecord*>(list.Get_Item(i)); record != nullptr && record->Id == id)
      return record;
  return nullptr;
}

// A flag or verifier word of the record; 0 when it is missing or short.
std::uint16_t WordOf(const TxBaseRecord* record) {
  // Only word 0 is read. Callers treat 1 as on and any nonzero password word as a password being
  // present.
  return record != nullptr && record->Get_DataSize() >= 2 ? record->GetWord(0) : 0;
}

// The caller owns the new record until a list's Add takes it.
TxBaseRecord* NewWordRecord(std::int32_t id, std::uint16_t value) {
  auto* record = new TxBaseRecord(id, TBytes(2));
  record->SetWord(0, value);
  return record;
}

// The sheet's records rewritten in save order: PROTECT, SCENPROTECT, OBJPROTECT, PASSWORD.
void WriteSheetProtection(TMiscRecordList& list, const TSheetProtectionOptions& options, std::uint16_t passwordHash) {
  // Clear drops every existing protection record, including any kind not rebuilt here. All four
  // records are then always written, the password record even when its hash is 0.
  list.Clear();
  list.Add(NewWordRecord(SheetProtectId, options.Contents ? 1 : 0));
  list.Add(NewWordRecord(ScenProtectId, options.Scenarios ? 1 : 0));
  list.Add(NewWordRecord(ObjProtectId, options.Objects ? 1 : 0));
  list.Add(NewWordRecord(SheetPasswordId, passwordHash));
}

// FILESHARING: read-only recommendation, password verifier, reserving user (a string with a
// 16-bit length).
TBytes FileSharingBody(bool readOnly, std::uint16_t hash, const std::u16string& user) {
  // Byte 0 holds the read-only flag and byte 1 is 0. Bytes 2 and 3 hold the verifier low byte
  // first, so 0x1234 becomes 0x34 then 0x12. The user name follows at offset 4.
  TBytes body{static_cast<std::uint8_t>(readOnly ? 1 : 0), 0, static_cast<std::uint8_t>(hash & 0xFF),
              static_cast<std::uint8_t>(hash >> 8)};
  const TExcelString name = TExcelString::Create(2, user);
  const std::size_t start = body.size();
  body.resize(start + static_cast<std::size_t>(name.TotalSize()));
  name.CopyToPtr(body, static_cast<std::int32_t>(start));
  return body;
}

// Protected ranges are FEAT records of the protection kind: future-record header (12 bytes),
// kind (u16, 2), reserved (1 + 4 bytes), range count (u16), data size (u32, 0), reserved
// (u16), the ranges (first row, last row, first column, last column; u16 each), then a flag
// word, the password verifier (u32) and the title (a string with a 16-bit length).
constexpr std::int32_t FeatHdrId = 0x0867;
// FeatRangesPos follows from the layout above: 12 + 2 + 5 + 2 + 4 + 2 = 27. FeatRangeSize is the
// four u16 bounds of one range.
constexpr std::int32_t FeatId = 0x0868;
constexpr std::uint16_t ProtectionFeature = 2;
constexpr std::int32_t FeatRangesPos = 27;
constexpr std::int32_t FeatRangeSize = 8;

// The body must reach the first range (27 bytes), and the kind word at offset 12 must be 2; FEAT
// records of other kinds are ignored.
bool IsProtectedRange(const TBaseRecord* item) {
  const auto* record = dynamic_cast<const TxBaseRecord*>(item);
  return record != nullptr && record->Id == FeatId && record->Get_DataSize() >= FeatRangesPos &&
         record->GetWord(12) == ProtectionFeature;
}

// 14 bytes are enough to read the kind word at offset 12.
bool IsProtectionHeader(const TBaseRecord* item) {
  const auto* record = dynamic_cast<const TxBaseRecord*>(item);
  return record != nullptr && record->Id == FeatHdrId && record->Get_DataSize() >= 14 &&
         record->GetWord(12) == ProtectionFeature;
}

// Positions in the sheet's feature list of its protected ranges.
std::vector<std::int32_t> ProtectedRangeItems(const TMiscRecordList& list) {
  // Positions are kept in list order; the public methods map a 1-based index n to items[n - 1].
  std::vector<std::int32_t> items;
  for (std::int32_t i = 0; i < list.Get_Count(); ++i)
    if (IsProtectedRange(list.Get_Item(i))) items.push_back(i);
  return items;
}

// The first range and the title; fields beyond the body raise adapter message 14.
TProtectedRange ReadProtectedRange(const TxBaseRecord& record) {
  // Only the first range is read. Words at 27, 29, 31 and 33 hold top, bottom, left and right,
  // which are made 1-based. With a count of 1, the flag word is at 35, the verifier at 39 and the
  // title at 43. Only the low 16 bits of the verifier are kept, and a count of 0 leaves Range
  // default.
  TProtectedRange result;
  const std::int32_t count = record.GetWord(19);
  if (count > 0)
    result.Range = TXlsCellRange(record.GetWord(FeatRangesPos) + 1, record.GetWord(FeatRangesPos + 4) + 1,
                                 record.GetWord(FeatRangesPos + 2) + 1, record.GetWord(FeatRangesPos + 6) + 1);
  const std::int32_t flags = FeatRangesPos + count * FeatRangeSize;
  result.PasswordHash = static_cast<std::uint16_t>(record.GetCardinal(flags + 4));
  std::int64_t byteCount = 0;
  StrOps::GetSimpleString(true, record.Data, flags + 8, result.Name, byteCount);
  return result;
}

// The range is kept in BIFF8 form: a start beyond its rows or columns raises adapter message 49
// or 50, and an end on the last row or column of the model becomes BIFF8's last one.
TxBaseRecord* NewProtectedRange(const TProtectedRange& range) {
  // The top and left are only checked, while the bottom and right may be contracted to BIFF8's
  // last row or column.
  const TXlsCellRange& r = range.Range;
  Biff8Utils::CheckRow(r.Top - 1);
  Biff8Utils::CheckCol(r.Left - 1);
  const std::int32_t bottom = Biff8Utils::CheckAndContractBiff8Row(r.Bottom - 1);
  const std::int32_t right = Biff8Utils::CheckAndContractBiff8Col(r.Right - 1);
  const TExcelString title = TExcelString::Create(2, range.Name);
  const std::int32_t flags = FeatRangesPos + FeatRangeSize;
  // The body holds exactly one range: 35 + 8 + the title size. Bytes not set stay 0, and word 0
  // repeats the record id as the future-record header.
  auto* record = new TxBaseRecord(FeatId, TBytes(static_cast<std::size_t>(flags + 8 + title.TotalSize())));
  record->SetWord(0, FeatId);
  record->SetWord(12, ProtectionFeature);
  record->SetWord(19, 1);
  record->SetWord(FeatRangesPos, static_cast<std::uint16_t>(r.Top - 1));
  record->SetWord(FeatRangesPos + 2, static_cast<std::uint16_t>(bottom));
  record->SetWord(FeatRangesPos + 4, static_cast<std::uint16_t>(r.Left - 1));
  record->SetWord(FeatRangesPos + 6, static_cast<std::uint16_t>(right));
  record->SetCardinal(flags + 4, range.PasswordHash);
  title.CopyToPtr(record->Data, flags + 8);
  return record;
}

// FEATHEADR of the protection kind: header, kind, reserved byte, data size 0xFFFFFFFF and the
// enhanced protection flags (locked and unlocked cells selectable).
TxBaseRecord* NewProtectionHeader() {
  // 23 bytes: the header to 11, the kind at 12-13, the reserved byte at 14, the data size at 15-18
  // and the flags at 19-22.
  auto* record = new TxBaseRecord(FeatHdrId, TBytes(23));
  record->SetWord(0, FeatHdrId);
  record->SetWord(12, ProtectionFeature);
  record->SetCardinal(15, 0xFFFFFFFF);
  record->SetCardinal(19, 0x4400);
  return record;
}

// Creates a default record when absent, so callers can always set a field on the result.
template <class Record>
Record& Ensure(std::unique_ptr<Record>& record) {
  if (!record) record = std::make_unique<Record>();
  return *record;
}

}  // namespace

// An empty-hash password with no read-only recommendation removes FILESHARING. Otherwise the whole
// record is replaced, so any earlier reserving user is lost.
void TXlsFile::SetModifyPassword(const std::u16string& password, bool recommendReadOnly,
                                 const std::u16string& reservingUser) {
  CheckOpen();
  const std::uint16_t hash = TXorEncryption::CalcHash(password);
  TFileEncryption& file = workbook_->Globals->FileEncryption;
  if (hash == 0 && !recommendReadOnly) {
    file.SetFileSharing(nullptr);
    return;
  }
  file.SetFileSharing(std::make_unique<TxBaseRecord>(FileSharingId, FileSharingBody(recommendReadOnly, hash, reservingUser)));
}

bool TXlsFile::Get_HasModifyPassword() const {
  CheckOpen();
  const auto& sharing = workbook_->Globals->FileEncryption.FileSharing;
  // A password is reported only when the record has its verifier word and that word is nonzero.
  return sharing && sharing->Get_DataSize() >= 4 && sharing->GetWord(2) != 0;
}

void TXlsFile::Set_RecommendReadOnly(bool value) {
  CheckOpen();
  auto& sharing = workbook_->Globals->FileEncryption.FileSharing;
  // An existing record only has its flag word changed, keeping its verifier and user.
  if (sharing && sharing->Get_DataSize() >= 2) {
    sharing->SetWord(0, value ? 1 : 0);
    return;
  }
  // With no usable record, only true creates one, with verifier 0 and no user; false then does
  // nothing.
  if (value) sharing = std::make_unique<TxBaseRecord>(FileSharingId, FileSharingBody(true, 0, u""));
}

// The options are applied first. The PASSWORD record is then replaced, even with hash 0.
void TXlsFile::SetWorkbookProtection(const std::u16string& password, const TWorkbookProtectionOptions& options) {
  CheckOpen();
  const std::uint16_t hash = TXorEncryption::CalcHash(password);
  Set_WorkbookProtectionOptions(options);
  workbook_->Globals->WorkbookProtection.Password = std::make_unique<TPasswordRecord>(hash);
}

TWorkbookProtectionOptions TXlsFile::Get_WorkbookProtectionOptions() const {
  CheckOpen();
  const TWorkbookProtection& p = workbook_->Globals->WorkbookProtection;
  // Missing records read as false; the order is window first, then structure.
  return {p.WindowProtect && p.WindowProtect->Get_Protected(), p.Protect && p.Protect->Get_Protected()};
}

void TXlsFile::Set_WorkbookProtectionOptions(const TWorkbookProtectionOptions& value) {
  CheckOpen();
  TWorkbookProtection& p = workbook_->Globals->WorkbookProtection;
  Ensure(p.WindowProtect).Set_Protected(value.Window);
  Ensure(p.Protect).Set_Protected(value.Structure);
}

void TXlsFile::SetSharedWorkbookProtection(const std::u16string& password,
                                           const TSharedWorkbookProtectionOptions& options) {
  CheckOpen();
  const std::uint16_t hash = TXorEncryption::CalcHash(password);
  Set_SharedWorkbookProtectionOptions(options);
  // The shared-workbook password verifier is written as word 0 of Prot4RevPass, created if needed.
  Ensure(workbook_->Globals->WorkbookProtection.Prot4RevPass).SetWord(0, hash);
}

TSharedWorkbookProtectionOptions TXlsFile::Get_SharedWorkbookProtectionOptions() const {
  CheckOpen();
  const auto& prot4Rev = workbook_->Globals->WorkbookProtection.Prot4Rev;
  return {prot4Rev && prot4Rev->Get_Protected()};
}

void TXlsFile::Set_SharedWorkbookProtectionOptions(const TSharedWorkbookProtectionOptions& value) {
  CheckOpen();
  Ensure(workbook_->Globals->WorkbookProtection.Prot4Rev).Set_Protected(value.SharingWithTrackChanges);
}

void TXlsFile::SetSheetProtection(const std::u16string& password, const TSheetProtectionOptions& options) {
  CheckOpen();
  const std::uint16_t hash = TXorEncryption::CalcHash(password);
  // Replaces every protection record of the active sheet, as WriteSheetProtection does.
  WriteSheetProtection(ActiveSheetObject().ProtectionRecords, options, hash);
}

bool TXlsFile::Get_HasSheetPassword() const {
  CheckOpen();
  return WordOf(FindRecord(ActiveSheetObject().ProtectionRecords, SheetPasswordId)) != 0;
}

TSheetProtectionOptions TXlsFile::Get_SheetProtectionOptions() const {
  CheckOpen();
  const TMiscRecordList& list = ActiveSheetObject().ProtectionRecords;
  // Only a word of exactly 1 counts as on. The order is contents, objects, scenarios, unlike the
  // write order.
  return {WordOf(FindRecord(list, SheetProtectId)) == 1, WordOf(FindRecord(list, ObjProtectId)) == 1,
          WordOf(FindRecord(list, ScenProtectId)) == 1};
}

void TXlsFile::Set_SheetProtectionOptions(const TSheetProtectionOptions& value) {
  CheckOpen();
  TMiscRecordList& list = ActiveSheetObject().ProtectionRecords;
  // Keeps the current password verifier (0 when there is none) while the flag records are rebuilt.
  WriteSheetProtection(list, value, WordOf(FindRecord(list, SheetPasswordId)));
}

std::u16string TXlsFile::Get_WriteAccess() const {
  CheckOpen();
  const auto& record = workbook_->Globals->FileEncryption.WriteAccess;
  return record ? record->Get_UserName() : std::u16string();
}

// A new WRITEACCESS body is 112 bytes, the name padded with blanks.
void TXlsFile::Set_WriteAccess(const std::u16string& value) {
  CheckOpen();
  auto& record = workbook_->Globals->FileEncryption.WriteAccess;
  // An existing record is reused; a new one starts as 112 blanks before the name is written.
  if (!record) record = std::make_unique<TWriteAccessRecord>(TWriteAccessRecord::RecordId, TBytes(112, 0x20));
  record->Set_UserName(value);
}

std::int32_t TXlsFile::GetProtectedRangeCount() const {
  CheckOpen();
  return static_cast<std::int32_t>(ProtectedRangeItems(ActiveSheetObject().FeatRecords).size());
}

TProtectedRange TXlsFile::GetProtectedRange(std::int32_t index) const {
  CheckOpen();
  const TMiscRecordList& list = ActiveSheetObject().FeatRecords;
  const std::vector<std::int32_t> items = ProtectedRangeItems(list);
  CheckRange(index, 1, static_cast<std::int32_t>(items.size()), u"Index");
  // The 1-based index is checked against the protected ranges only, then mapped to the record's
  // position in the whole feature list.
  return ReadProtectedRange(*dynamic_cast<const TxBaseRecord*>(list.Get_Item(items[static_cast<std::size_t>(index - 1)])));
}

void TXlsFile::AddProtectedRange(const TProtectedRange& range) {
  const TXlsCellRange& r = range.Range;
  // Shape is checked before CheckRowCol. A reversed or non-positive range throws core message 28
  // with its A1-style text, and a name over 255 characters throws adapter message 31.
  if (!r.Valid || r.Top < 1 || r.Left < 1 || r.Top > r.Bottom || r.Left > r.Right)
    TVvMessages::ThrowException(28, TCellAddress(r.Top, r.Left).CellRef() + u":" + TCellAddress(r.Bottom, r.Right).CellRef());
  CheckRowCol(r.Bottom, r.Right);
  if (range.Name.size() > 255) XlsMessages::ThrowException(31, static_cast<std::int32_t>(range.Name.size()), u"Name", 0, 255);
  TMiscRecordList& list = ActiveSheetObject().FeatRecords;
  bool hasHeader = false;
  for (std::int32_t i = 0; i < list.Get_Count(); ++i) hasHeader = hasHeader || IsProtectionHeader(list.Get_Item(i));
  // The range record is built before any header is added, so a bounds error from NewProtectedRange
  // leaves the list unchanged. When a header is needed, it goes in ahead of the range.
  std::unique_ptr<TxBaseRecord> record(NewProtectedRange(range));
  if (!hasHeader) list.Add(NewProtectionHeader());
  list.Add(record.release());
}

void TXlsFile::DeleteProtectedRange(std::int32_t index) {
  CheckOpen();
  TMiscRecordList& list = ActiveSheetObject().FeatRecords;
  const std::vector<std::int32_t> items = ProtectedRangeItems(list);
  CheckRange(index, 1, static_cast<std::int32_t>(items.size()), u"Index");
  // Only the range record is removed; the protection header stays in the list.
  list.Delete(items[static_cast<std::size_t>(index - 1)]);
}

void TXlsFile::ClearProtectedRanges() {
  CheckOpen();
  TMiscRecordList& list = ActiveSheetObject().FeatRecords;
  const std::vector<std::int32_t> items = ProtectedRangeItems(list);
  // Deleting from the back keeps earlier positions valid: with items {2, 5}, removing 5 first
  // leaves 2 pointing at the same record.
  for (auto it = items.rbegin(); it != items.rend(); ++it) list.Delete(*it);
}

}  // namespace vv
