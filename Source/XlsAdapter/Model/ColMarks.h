// Per-column marks kept beside the column runs: autofit requests and keep-together levels.
#pragma once
#include <cstdint>

#include "Source/Core/RleList.h"

namespace vv {

// Columns marked for the platform's autofit.
class TColAutofitInfo : public TRleItem {
 public:
  using TRleItem::TRleItem;
  bool IsEqual(const TRleItem* other) const override { return dynamic_cast<const TColAutofitInfo*>(other) != nullptr; }
  TRleItem* Clone() const override { return new TColAutofitInfo(*this); }
};

// Columns a page break should not separate, by level.
class TKeepTogetherInfo : public TRleItem {
 public:
  TKeepTogetherInfo(std::int32_t firstCol, std::int32_t lastCol, std::int32_t level)
      : TRleItem(firstCol, lastCol), Level(level) {}
  bool IsEqual(const TRleItem* other) const override {
    const auto* o = dynamic_cast<const TKeepTogetherInfo*>(other);
    return o != nullptr && o->Level == Level;
  }
  TRleItem* Clone() const override { return new TKeepTogetherInfo(*this); }

  std::int32_t Level;
};

}  // namespace vv
