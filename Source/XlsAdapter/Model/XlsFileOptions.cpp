// Workbook options over the globals' option records, and the entry object's plain settings.
#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/Model/XlsFile.h"

namespace vv {

namespace {

constexpr std::int32_t MtrSettingsId = 0x089A;
constexpr std::int32_t CompressPicturesId = 0x089B;
constexpr std::int32_t Compat12Id = 0x088C;
constexpr std::int32_t ForceFullCalculationId = 0x08A3;
// The header is a 2-byte id, a 2-byte flag word and 8 reserved bytes: 2 + 2 + 8 = 12.
constexpr std::int32_t FutureHeaderSize = 12;

// A future record: its id, a zero flag word and 8 reserved bytes, then u32 fields.
std::unique_ptr<TxBaseRecord> FutureRecord(std::int32_t id, std::initializer_list<std::int64_t> fields) {
  // With three fields the buffer is 12 + 3 × 4 = 24 bytes, and the fields sit at offsets 12, 16
  // and 20.
  auto record = std::make_unique<TxBaseRecord>(id, TBytes(FutureHeaderSize + 4 * fields.size()));
  // Only the id word is written; the rest of the header stays as TBytes created it.
  record->SetWord(0, static_cast<std::uint16_t>(id));
  std::int32_t position = FutureHeaderSize;
  for (std::int64_t field : fields) {
    // Each field is written as a 4-byte cardinal, one after another from the end of the header.
    record->SetCardinal(position, field);
    position += 4;
  }
  return record;
}

// The first u32 after the future-record header; fallback when the record is missing or short.
bool FutureFlag(const std::unique_ptr<TxBaseRecord>& record, bool fallback) {
  // The record needs at least 16 bytes, the header plus one field, before its first field is read.
  if (!record || record->Get_DataSize() < FutureHeaderSize + 4) return fallback;
  return record->GetCardinal(FutureHeaderSize) != 0;
}

}  // namespace

void TXlsFile::Set_OptionsDates1904(bool value) {
  CheckOpen();
  workbook_->Globals->Dates1904 = value;
}

bool TXlsFile::Get_OptionsR1C1() const {
  CheckOpen();
  // R1C1 is stored inverted, as the RefModeA1 flag.
  return !workbook_->Globals->CalcOptions.RefModeA1;
}

void TXlsFile::Set_OptionsR1C1(bool value) {
  CheckOpen();
  workbook_->Globals->CalcOptions.RefModeA1 = !value;
}

bool TXlsFile::Get_OptionsSaveExternalLinkValues() const {
  CheckOpen();
  const auto& bookBool = workbook_->Globals->BookBool;
  // A missing BookBool, or one shorter than 2 bytes, reads as true.
  return !bookBool || bookBool->Get_DataSize() < 2 || bookBool->Get_SaveExternalLinkValues();
}

void TXlsFile::Set_OptionsSaveExternalLinkValues(bool value) {
  CheckOpen();
  auto& bookBool = workbook_->Globals->BookBool;
  // A missing or short record is replaced by a fresh one before the flag is set.
  if (!bookBool || bookBool->Get_DataSize() < 2) bookBool = std::make_unique<TBookBoolRecord>();
  bookBool->Set_SaveExternalLinkValues(value);
}

bool TXlsFile::Get_OptionsPrecisionAsDisplayed() const {
  CheckOpen();
  return workbook_->Globals->PrecisionAsDisplayed;
}

void TXlsFile::Set_OptionsPrecisionAsDisplayed(bool value) {
  CheckOpen();
  workbook_->Globals->PrecisionAsDisplayed = value;
}

std::int32_t TXlsFile::Get_OptionsMultithreadRecalc() const {
  CheckOpen();
  return workbook_->Globals->Get_MultithreadRecalc();
}

// MTRSETTINGS: enabled, thread count set by the user, thread count.
void TXlsFile::Set_OptionsMultithreadRecalc(std::int32_t value) {
  CheckOpen();
  auto& record = workbook_->Globals->MTRSettings;
  // A negative value removes the record instead of writing one.
  if (value < 0) {
    record.reset();
    return;
  }
  // Value 0 writes {0, 0, 0}, which is disabled; value 4 writes {1, 1, 4}, which is enabled with a
  // user-set count of 4.
  record = FutureRecord(MtrSettingsId, {value > 0 ? 1 : 0, value > 0 ? 1 : 0, value});
}

bool TXlsFile::Get_OptionsForceFullRecalc() const {
  CheckOpen();
  return FutureFlag(workbook_->Globals->ForceFullCalculation, false);
}

void TXlsFile::Set_OptionsForceFullRecalc(bool value) {
  CheckOpen();
  auto& record = workbook_->Globals->ForceFullCalculation;
  // False removes the record, which the getter then reads as false through its fallback.
  if (value) record = FutureRecord(ForceFullCalculationId, {1});
  else record.reset();
}

// Only ForceTrue reads as true. This getter reads the object's own setting, so it needs no open
// workbook.
bool TXlsFile::Get_OptionsFullRecalcOnLoad() const { return fullRecalcOnLoad_ == TFullRecalcOnLoad::ForceTrue; }

bool TXlsFile::Get_OptionsRecalcCircularReferences() const {
  CheckOpen();
  return workbook_->Globals->CalcOptions.Iteration;
}

void TXlsFile::Set_OptionsRecalcCircularReferences(bool value) {
  CheckOpen();
  workbook_->Globals->CalcOptions.Iteration = value;
}

std::int32_t TXlsFile::Get_OptionsRecalcMaxIterations() const {
  CheckOpen();
  return workbook_->Globals->CalcOptions.CalcCount;
}

void TXlsFile::Set_OptionsRecalcMaxIterations(std::int32_t value) {
  CheckOpen();
  // The count must lie between 1 and 32767.
  CheckRange(value, 1, 32767, u"OptionsRecalcMaxIterations");
  workbook_->Globals->CalcOptions.CalcCount = value;
}

double TXlsFile::Get_OptionsRecalcMaxChange() const {
  CheckOpen();
  return workbook_->Globals->CalcOptions.Delta;
}

void TXlsFile::Set_OptionsRecalcMaxChange(double value) {
  CheckOpen();
  workbook_->Globals->CalcOptions.Delta = value;
}

bool TXlsFile::Get_OptionsAutoCompressPictures() const {
  CheckOpen();
  // A missing or short record reads as true.
  return FutureFlag(workbook_->Globals->CompressPictures, true);
}

void TXlsFile::Set_OptionsAutoCompressPictures(bool value) {
  CheckOpen();
  // A record is always written, even for the value a missing record already reads as.
  workbook_->Globals->CompressPictures = FutureRecord(CompressPicturesId, {value ? 1 : 0});
}

bool TXlsFile::Get_OptionsCheckCompatibility() const {
  CheckOpen();
  return workbook_->Globals->Get_CheckCompatibility();
}

// COMPAT12 holds "no compatibility check".
void TXlsFile::Set_OptionsCheckCompatibility(bool value) {
  CheckOpen();
  // The stored flag is the inverse of value: true writes 0.
  workbook_->Globals->Compat12 = FutureRecord(Compat12Id, {value ? 0 : 1});
}

bool TXlsFile::Get_OptionsBackup() const {
  CheckOpen();
  return workbook_->Globals->Backup;
}

void TXlsFile::Set_OptionsBackup(bool value) {
  CheckOpen();
  workbook_->Globals->Backup = value;
}

// CALCMODE stores -1 for automatic except tables.
TSheetCalcMode TXlsFile::Get_OptionsRecalcMode() const {
  CheckOpen();
  switch (workbook_->Globals->CalcOptions.CalcMode) {
    case 0: return TSheetCalcMode::Manual;
    case 1: return TSheetCalcMode::Automatic;
    // Any stored value other than 0 or 1 reads as automatic except tables.
    default: return TSheetCalcMode::AutomaticExceptTables;
  }
}

void TXlsFile::Set_OptionsRecalcMode(TSheetCalcMode value) {
  CheckOpen();
  std::int32_t& mode = workbook_->Globals->CalcOptions.CalcMode;
  switch (value) {
    case TSheetCalcMode::Manual: mode = 0; break;
    case TSheetCalcMode::Automatic: mode = 1; break;
    // Enum values outside these three cases leave the stored mode unchanged.
    case TSheetCalcMode::AutomaticExceptTables: mode = -1; break;
  }
}

void TXlsFile::Set_RecalcVersion(std::int32_t value) {
  // Must lie between 0 and 7; it is kept on the object, not in the globals.
  CheckRange(value, 0, 7, u"RecalcVersion");
  recalcVersion_ = value;
}

TExcelFileFormat TXlsFile::Get_ExcelFileFormat() const {
  CheckOpen();
  const auto& bof = workbook_->Globals->BOF;
  // A workbook without a BOF record reports v2003.
  return bof ? bof->BiffFileFormat() : TExcelFileFormat::v2003;
}

void TXlsFile::Set_ScreenScaling(std::int32_t value) {
  // Must lie between 100 and 500 and, like RecalcVersion, is kept on the object.
  CheckRange(value, 100, 500, u"ScreenScaling");
  screenScaling_ = value;
}

// Only checks that a workbook is open and changes nothing.
void TXlsFile::CleanFlags() { CheckOpen(); }

}  // namespace vv
