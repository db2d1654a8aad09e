// BLANK: a cell with a format and no value. One shared object stands for every blank cell.
#pragma once
#include "Source/XlsAdapter/Records/CellRecord.h"

namespace vv {

class TBlankRecord : public TClonable<TBlankRecord, TCellRecord> {
 public:
  static constexpr std::int32_t Id = 0x0201;
  static constexpr std::int32_t MulBlankId = 0x00BE;

  // The shared record; never freed by its users.
  static TBlankRecord* Instance();

  TBaseRecord* DoCopyTo(TCoreSheetInfo* /*sheetInfo*/) const override { return Instance(); }
  TBaseRecord* MemberwiseClone() const override { return Instance(); }
  void ReleaseRecVirt() override {}
  std::int32_t Get_GetId() const override { return Id; }
  TCellJoinKind CellType() const override { return TCellJoinKind::Blank; }
  void SaveToStream(IDataStream& /*writer*/, TSaveData* /*saveData*/, std::int32_t /*row*/) override {}
  double GetNumericValue(TCellValueKind& kind, std::uint8_t& errorCode) const override;

  void SaveFirstMul(IDataStream& writer, TSaveData* saveData, std::int32_t row, std::int32_t col, std::int32_t xf,
                    std::int32_t runSize) override;
  void SaveMidMul(IDataStream& writer, TSaveData* saveData, std::int32_t xf) override;
  void SaveLastMul(IDataStream& writer, TSaveData* saveData, std::int32_t col, std::int32_t xf) override;
  std::int32_t TotalSizeFirst() const override { return 10; }
  std::int32_t TotalSizeMid() const override { return 2; }
  std::int32_t TotalSizeLast() const override { return 4; }

 private:
  TBlankRecord() = default;
};

}  // namespace vv
