// The fill of a cell format: a pattern with two colours, or a gradient.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Source/Core/Comparer.h"
#include "Source/Core/Formats/ExcelColor.h"
#include "Source/Core/Formats/StopPosition.h"

namespace vv {

// 1-19 are the BIFF8 fill pattern plus 1; 0 is the pattern of an all-zero fill.
enum class TVvPatternStyle : std::int32_t {
  None = 1, Solid, MediumGray, DarkGray, LightGray, DarkHorizontal, DarkVertical, DarkDown, DarkUp, DarkGrid,
  DarkTrellis, LightHorizontal, LightVertical, LightDown, LightUp, LightGrid, LightTrellis, Gray125, Gray0625,
  Gradient = 40,
};

enum class TGradientType : std::int32_t { Linear = 0, Rectangular = 1 };

// The SpreadsheetML name of patterns 1-19; pattern 0 is written as "none"; a gradient has none.
const char16_t* PatternStyleName(TVvPatternStyle pattern);

class TGradientStop : public TStopPosition {
 public:
  TGradientStop() = default;
  // A position outside 0-1 raises core message 5.
  static TGradientStop Create(const TExcelColor& color, double position);

  TExcelColor Color;

  // Position, then colour.
  int CompareTo(const TGradientStop& other) const;
  std::int32_t GetHashCode() const;
  friend bool operator==(const TGradientStop& a, const TGradientStop& b) { return a.CompareTo(b) == 0; }
};

// Shared between fills; a fill stores its own clone. Readers derive the gradient kinds from it.
class TExcelGradient {
 public:
  virtual ~TExcelGradient() = default;
  virtual std::shared_ptr<TExcelGradient> MemberwiseClone() const { return std::make_shared<TExcelGradient>(*this); }
  std::shared_ptr<TExcelGradient> Clone() const { return MemberwiseClone(); }
  // The same kind and the same stops.
  virtual bool Equals(const TExcelGradient* other) const;
  virtual std::int32_t GetHashCode() const;

  TGradientType GradientType = TGradientType::Linear;
  std::optional<std::vector<TGradientStop>> Stops;
};

using IExcelGradient = std::shared_ptr<TExcelGradient>;

class TVvFillPattern {
 public:
  // Pattern 0, automatic colours, no gradient.
  TVvFillPattern() = default;
  // Pattern none, automatic colours.
  static TVvFillPattern Create();

  // The gradient when the pattern is Gradient, else none.
  IExcelGradient Gradient() const { return Pattern == TVvPatternStyle::Gradient ? gradient_ : nullptr; }
  // None drops the gradient and keeps the pattern; a gradient is cloned and sets the pattern.
  void SetGradient(const IExcelGradient& gradient);
  // A copy with its own gradient.
  TVvFillPattern Clone() const;

  // Pattern none ignores colours, a gradient its colours, a solid fill its background.
  friend bool operator==(const TVvFillPattern& a, const TVvFillPattern& b);
  std::int32_t GetHashCode() const;

  TVvPatternStyle Pattern{};
  TExcelColor FgColor;
  TExcelColor BgColor;

 private:
  IExcelGradient gradient_;
};

class TPatternEqualityComparer : public IEqualityComparer<TVvFillPattern> {
 public:
  bool Equals(const TVvFillPattern& a, const TVvFillPattern& b) const override { return a == b; }
  std::int32_t GetHashCode(const TVvFillPattern& value) const override { return value.GetHashCode(); }
  static const TPatternEqualityComparer* Instance();
};

}  // namespace vv

template <>
struct std::hash<vv::TVvFillPattern> {
  std::size_t operator()(const vv::TVvFillPattern& value) const { return std::size_t(value.GetHashCode()); }
};
