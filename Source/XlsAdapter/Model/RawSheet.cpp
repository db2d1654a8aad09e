/*
 * Loads a raw sheet by calling the loader until the section depth it tracks drops back to zero,
 * which lets nested BOF sections stay inside Records. The closing EOF is then moved out of Records
 * into its own slot. Saving writes the BOF, then the raw records, then the EOF, in that order.
 */
#include "Source/XlsAdapter/Model/RawSheet.h"

#include "Source/XlsAdapter/BaseRecordLoader.h"
#include "Source/XlsAdapter/SaveData.h"

namespace vv {

void TRawSheet::LoadFromStream(TBaseRecordLoader& loader, std::unique_ptr<TBOFRecord> bof) {
  SetBOF(std::move(bof));
  std::int32_t depth = 1;
  while (depth > 0) loader.LoadUnsupportedRecord(Records, depth);
  // The last record read is the EOF that closes this section.
  std::int32_t last = Records.Get_Count() - 1;
  auto* eof = dynamic_cast<TEOFRecord*>(Records.Get_Item(last));
  // The slot is nilled before Delete so the list lets go of the EOF, which the unique_ptr below
  // then owns alone.
  Records.NilRecord(last);
  Records.Delete(last);
  SetEOF(std::unique_ptr<TEOFRecord>(eof));
}

void TRawSheet::EnsureRequiredRecords() {
  if (BOF == nullptr) BOF.reset(TBOFRecord::CreateEmptyWorksheet(static_cast<std::int32_t>(type_)));
  if (EOF_ == nullptr) EOF_ = std::make_unique<TEOFRecord>();
}

void TRawSheet::SaveToStream(IDataStream& writer, TSaveData* saveData) {
  CheckLoaded();
  BOF->SaveToStream(writer, saveData, 0);
  Records.SaveToStream(writer, saveData, 0);
  EOF_->SaveToStream(writer, saveData, 0);
}

std::int64_t TRawSheet::TotalSize(const TSaveData* saveData) {
  std::int64_t size = SectionMarkersSize() + Records.Get_TotalSize();
  // When the save excludes the BOF, its size is taken off the section-marker total.
  if (saveData != nullptr && saveData->Excludes(ExcludeBof)) size -= BOF->TotalSize();
  return size;
}

}  // namespace vv
