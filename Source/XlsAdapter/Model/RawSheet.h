// A sheet of a kind the model does not interpret (chart, macro or unknown sheets): its records,
// BOF to EOF, kept raw and written back unchanged.
#pragma once

#include "Source/XlsAdapter/Model/Sheet.h"

namespace vv {

class TRawSheet : public TSheet {
 public:
  TRawSheet(TWorkbookGlobals* globals, TSheetType type) : TSheet(globals), type_(type) {}

  TSheetType Get_SheetType() const override { return type_; }
  std::unique_ptr<TSheet> Clone(TWorkbookGlobals* globals, TCoreSheetInfo* sheetInfo) const override;
  // Reads every record up to the EOF that closes the BOF, nested sections included.
  void LoadFromStream(TBaseRecordLoader& loader, std::unique_ptr<TBOFRecord> bof) override;
  void EnsureRequiredRecords() override;
  void SaveToStream(IDataStream& writer, TSaveData* saveData) override;
  std::int64_t TotalSize(const TSaveData* saveData) override;
  // The raw records cannot be cut to a range: a range save writes the whole section.
  void SaveRangeToStream(IDataStream& writer, TSaveData* saveData, const TXlsCellRange& /*range*/,
                         std::int32_t /*sheetIndex*/) override {
    SaveToStream(writer, saveData);
  }
  std::int64_t TotalRangeSize(const TSaveData* saveData, const TXlsCellRange& /*range*/,
                              std::int32_t /*sheetIndex*/) override {
    return TotalSize(saveData);
  }

  // The records between BOF and EOF.
  TMiscRecordList Records;

 private:
  TSheetType type_;
};

}  // namespace vv
