// RK: a number in the 32-bit RK form. Bit 0: divide by 100; bit 1: bits 2-31 are a signed
// integer, else the high 30 bits of a double whose other bits are zero.
#pragma once
#include "Source/Core/BitConverter.h"
#include "Source/XlsAdapter/Records/CellRecord.h"

namespace vv {

class TRKRecord : public TClonable<TRKRecord, TCellRecord> {
 public:
  static constexpr std::int32_t Id = 0x027E;
  static constexpr std::int32_t MulRKId = 0x00BD;

  // Core message 1 when the number has no RK form.
  explicit TRKRecord(double value);
  // A loaded body of 10 bytes or more (adapter message 14 when shorter).
  static TRKRecord* FromBody(const TBytes& body);

  // The RK form: tries the plain double, the integer, then both again times 100.
  static bool EncodeRK(std::uint32_t& rk, double value);
  static bool IsRK(double value) {
    std::uint32_t rk;
    return EncodeRK(rk, value);
  }
  static double DecodeRK(std::uint32_t rk);

  // The run pieces for an RK value held outside a record.
  static void SaveFirstMul(IDataStream& writer, TSaveData* saveData, std::int32_t row, std::int32_t col,
                           std::int32_t xf, std::int32_t runSize, std::uint32_t rk);
  static void SaveMidMul(IDataStream& writer, TSaveData* saveData, std::int32_t xf, std::uint32_t rk);
  static void SaveLastMul(IDataStream& writer, TSaveData* saveData, std::int32_t col, std::int32_t xf,
                          std::uint32_t rk);

  std::int32_t Get_GetId() const override { return Id; }
  TCellJoinKind CellType() const override { return TCellJoinKind::RK; }
  std::int32_t TotalSizeNoHeaders() const override { return 10; }
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;
  TCellValue GetValue() const override { return TCellValue(DecodeRK(RKValue)); }
  double GetNumericValue(TCellValueKind& kind, std::uint8_t& errorCode) const override;

  void SaveFirstMul(IDataStream& writer, TSaveData* saveData, std::int32_t row, std::int32_t col, std::int32_t xf,
                    std::int32_t runSize) override {
    SaveFirstMul(writer, saveData, row, col, xf, runSize, RKValue);
  }
  void SaveMidMul(IDataStream& writer, TSaveData* saveData, std::int32_t xf) override {
    SaveMidMul(writer, saveData, xf, RKValue);
  }
  void SaveLastMul(IDataStream& writer, TSaveData* saveData, std::int32_t col, std::int32_t xf) override {
    SaveLastMul(writer, saveData, col, xf, RKValue);
  }
  std::int32_t TotalSizeFirst() const override { return 14; }
  std::int32_t TotalSizeMid() const override { return 6; }
  std::int32_t TotalSizeLast() const override { return 8; }

  std::uint32_t RKValue = 0;

 private:
  TRKRecord() = default;
};

}  // namespace vv
