// The two gradient kinds of a cell fill: linear at an angle, and rectangular (path) towards a
// rectangle given by its four edges as fractions of the cell.
#pragma once
#include <memory>

#include "Source/Core/Formats/VvFillPattern.h"

namespace vv {

class TExcelLinearGradient : public TExcelGradient {
 public:
  TExcelLinearGradient() { GradientType = TGradientType::Linear; }
  std::shared_ptr<TExcelGradient> MemberwiseClone() const override {
    return std::make_shared<TExcelLinearGradient>(*this);
  }
  bool Equals(const TExcelGradient* other) const override;
  std::int32_t GetHashCode() const override;

  double RotationAngle = 0;
};

class TExcelRectangularGradient : public TExcelGradient {
 public:
  TExcelRectangularGradient() { GradientType = TGradientType::Rectangular; }
  std::shared_ptr<TExcelGradient> MemberwiseClone() const override {
    return std::make_shared<TExcelRectangularGradient>(*this);
  }
  bool Equals(const TExcelGradient* other) const override;
  std::int32_t GetHashCode() const override;

  double Left = 0, Right = 0, Top = 0, Bottom = 0;
};

}  // namespace vv
