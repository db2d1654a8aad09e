// A section of the workbook stream, from its BOF to its EOF: the workbook globals or a sheet.
#pragma once
#include <cstdint>
#include <memory>

#include "Source/Core/VereVadObject.h"
#include "Source/XlsAdapter/Records/MiscRecordList.h"
#include "Source/XlsAdapter/Records/StreamMarkers.h"
#include "Source/XlsAdapter/XlsCellRange.h"

namespace vv {

class IDataStream;
class TSaveData;
class TBaseRecordLoader;

class TBaseSection : public TVereVadObject {
 public:
  TBaseSection() = default;
  TBaseSection(const TBaseSection&) = delete;
  TBaseSection& operator=(const TBaseSection&) = delete;

  virtual std::int64_t TotalSize(const TSaveData* saveData) = 0;
  // loader has read the section's BOF, which bof holds (nil: none).
  virtual void LoadFromStream(TBaseRecordLoader& loader, std::unique_ptr<TBOFRecord> bof) = 0;
  virtual void SaveToStream(IDataStream& writer, TSaveData* saveData) = 0;
  // The section as a save of one sheet's cell range writes it: the globals for that sheet
  // alone, or that sheet restricted to the range (a null range: the whole sheet).
  virtual std::int64_t TotalRangeSize(const TSaveData* saveData, const TXlsCellRange& range,
                                      std::int32_t sheetIndex) = 0;
  virtual void SaveRangeToStream(IDataStream& writer, TSaveData* saveData, const TXlsCellRange& range,
                                 std::int32_t sheetIndex) = 0;

  // BOF and EOF sizes; adapter message 29 when either is missing.
  std::int64_t SectionMarkersSize() const;
  void SetBOF(std::unique_ptr<TBOFRecord> bof) { BOF = std::move(bof); }
  void SetEOF(std::unique_ptr<TEOFRecord> eof) { EOF_ = std::move(eof); }
  bool HasEOF() const { return EOF_ != nullptr; }
  void AddFutureStorage(TBaseRecord* record) { FutureStorage.Add(record); }

  std::unique_ptr<TBOFRecord> BOF;
  std::unique_ptr<TEOFRecord> EOF_;
  // Records kept for the .xlsx format; never written to .xls.
  TMiscRecordList FutureStorage;

 protected:
  // Adapter message 29 unless both BOF and EOF are held.
  void CheckLoaded() const;
  // Copies of the source's BOF, EOF and future storage in place of this section's.
  void CopySectionFrom(const TBaseSection& source);
};

}  // namespace vv
