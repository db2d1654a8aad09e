// COLINFO: a run of adjacent columns sharing a width, a default cell format and option flags.
#pragma once
#include <cstdint>

#include "Source/Core/RleList.h"

namespace vv {

class IDataStream;
class TSaveData;

class TColInfo : public TRleItem {
 public:
  static constexpr std::int32_t Id = 0x007D;
  static constexpr std::int32_t Size = 16;
  // Option bits.
  static constexpr std::int32_t HiddenBit = 0x0001;
  static constexpr std::int32_t UserWidthBit = 0x0002;

  // Without keepOptions the width counts as set by the user.
  TColInfo(std::int32_t firstCol, std::int32_t lastCol, std::int32_t width, std::int32_t xf, std::int32_t options,
           bool keepOptions);

  bool IsDefW() const { return (Options & UserWidthBit) == 0 && Width == 2340; }
  bool Get_IsHidden() const { return (Options & HiddenBit) != 0; }
  std::int32_t GetColOutlineLevel() const { return (Options >> 8) & 7; }
  void SetColOutlineLevel(std::int32_t level) { Options = (Options & ~0x0700) | (level & 7) << 8; }

  bool IsEqual(const TRleItem* other) const override;
  TRleItem* Clone() const override { return new TColInfo(*this); }
  // The record for columns first ... last of the run.
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t firstCol, std::int32_t lastCol) const;

  std::int32_t Width;
  std::int32_t XF;
  std::int32_t Options;
};

}  // namespace vv
