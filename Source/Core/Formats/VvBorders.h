// The border set of a cell format and the mask of border lines a partial format carries.
#pragma once
#include <cstdint>

#include "Source/Core/Comparer.h"
#include "Source/Core/Formats/ExcelColor.h"

namespace vv {

enum class TVvBorderStyle : std::int32_t {
  None = 0, Thin, Medium, Dashed, Dotted, Thick, Double, Hair, MediumDashed, DashDot, MediumDashDot,
  DashDotDot, MediumDashDotDot, SlantDashDot,
};

enum class TVvDiagonalBorder : std::int32_t { DiagNone = 0, DiagDown = 1, DiagUp = 2, DiagBoth = 3 };

// The SpreadsheetML name of a border style ("none", "thin", ...); "none" for unknown values.
const char16_t* BorderStyleName(TVvBorderStyle style);

struct TVvOneBorder {
  TVvBorderStyle Style = TVvBorderStyle::None;
  TExcelColor Color;

  static TVvOneBorder Create(TVvBorderStyle style, const TExcelColor& color) { return {style, color}; }
  // Lines of style none are all equal; automatic colours are all equal.
  friend bool operator==(const TVvOneBorder& a, const TVvOneBorder& b);
  std::int32_t GetHashCode() const;
};

struct TVvBorders {
  TVvOneBorder Left, Right, Top, Bottom, Diagonal;
  TVvDiagonalBorder DiagonalStyle = TVvDiagonalBorder::DiagNone;
  bool HasValueFlag = false;

  // No lines, automatic colours, with a value.
  static TVvBorders Create();
  // Left, right, top and bottom; not the diagonal.
  void SetAllBorders(TVvBorderStyle style, const TExcelColor& color);
  TVvBorders Clone() const { return *this; }
  bool IsNull() const { return !HasValueFlag; }
  bool HasValue() const { return HasValueFlag; }
  // The has-value flag takes no part.
  friend bool operator==(const TVvBorders& a, const TVvBorders& b);
  std::int32_t GetHashCode() const;
};

class TBorderEqualityComparer : public IEqualityComparer<TVvBorders> {
 public:
  bool Equals(const TVvBorders& a, const TVvBorders& b) const override { return a == b; }
  std::int32_t GetHashCode(const TVvBorders& value) const override { return value.GetHashCode(); }
  static const TBorderEqualityComparer* Instance();
};

// Which border lines apply.
struct TVvApplyBorders {
  bool HasValueFlag = false;
  bool Left = false, Right = false, Top = false, Bottom = false, Diagonal = false, DiagonalStyle = false;

  static TVvApplyBorders Create(bool all = false) {
    TVvApplyBorders a;
    a.HasValueFlag = true;
    a.SetAllMembers(all);
    return a;
  }
  static TVvApplyBorders Null() { return TVvApplyBorders(); }
  void SetAllMembers(bool value) { Left = Right = Top = Bottom = Diagonal = DiagonalStyle = value; }
  bool HasValue() const { return HasValueFlag; }
  bool IsNull() const { return !HasValueFlag; }
  bool IsEmpty() const { return !Left && !Right && !Top && !Bottom && !Diagonal && !DiagonalStyle; }
  // Copies every applying line that differs from source into target; true when any did.
  bool Apply(TVvBorders& target, const TVvBorders& source) const;
  TVvApplyBorders Clone() const { return *this; }
  std::int32_t GetHashCode() const;
  friend bool operator==(const TVvApplyBorders& a, const TVvApplyBorders& b) {
    return a.Left == b.Left && a.Right == b.Right && a.Top == b.Top && a.Bottom == b.Bottom &&
           a.Diagonal == b.Diagonal && a.DiagonalStyle == b.DiagonalStyle;
  }
};

}  // namespace vv

template <>
struct std::hash<vv::TVvBorders> {
  std::size_t operator()(const vv::TVvBorders& value) const { return std::size_t(value.GetHashCode()); }
};
