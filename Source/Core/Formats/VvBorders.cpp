/*
 * Gives border lines and border sets equality and hashing, provides one shared border comparer,
 * copies chosen lines between border sets, and names the border styles. Equality treats every line
 * of style none as equal and compares colours with automatic colours as one. Each hash follows the
 * same rules, so equal values hash alike. Has-value flags take part in neither equality nor
 * hashing.
 */
#include "Source/Core/Formats/VvBorders.h"

#include <iterator>

#include "Source/Core/Formats/TakeIfApplied.h"
#include "Source/Core/VereVadHash.h"

namespace vv {

bool operator==(const TVvOneBorder& a, const TVvOneBorder& b) {
  // The colour of a none line is ignored on both sides.
  if (a.Style == TVvBorderStyle::None) return b.Style == TVvBorderStyle::None;
  return a.Style == b.Style && TExcelColor::EqualsAutomaticIsSame(a.Color, b.Color);
}

std::int32_t TVvOneBorder::GetHashCode() const {
  // One constant hash for every none line, matching the equality that ignores its colour.
  if (Style == TVvBorderStyle::None) return HashCoder::GetHash({0});
  return HashCoder::GetHash({int(Style), TExcelColor::GetHashCodeAutomaticIsSame(Color)});
}

TVvBorders TVvBorders::Create() {
  TVvBorders b;
  // Diagonal keeps its default members.
  for (TVvOneBorder* line : {&b.Left, &b.Right, &b.Top, &b.Bottom}) *line = {TVvBorderStyle::None, TExcelColor::Automatic()};
  b.HasValueFlag = true;
  return b;
}

void TVvBorders::SetAllBorders(TVvBorderStyle style, const TExcelColor& color) {
  for (TVvOneBorder* line : {&Left, &Right, &Top, &Bottom}) *line = {style, color};
}

bool operator==(const TVvBorders& a, const TVvBorders& b) {
  return a.Left == b.Left && a.Right == b.Right && a.Top == b.Top && a.Bottom == b.Bottom &&
         a.Diagonal == b.Diagonal && a.DiagonalStyle == b.DiagonalStyle;
}

std::int32_t TVvBorders::GetHashCode() const {
  return HashCoder::GetHash({Left.GetHashCode(), Right.GetHashCode(), Top.GetHashCode(), Bottom.GetHashCode(),
                             Diagonal.GetHashCode(), int(DiagonalStyle)});
}

const TBorderEqualityComparer* TBorderEqualityComparer::Instance() {
  // Built once on the first call and shared by every caller.
  static const TBorderEqualityComparer instance;
  return &instance;
}

bool TVvApplyBorders::Apply(TVvBorders& target, const TVvBorders& source) const {
  // Combined with |= rather than || so that later lines are still applied after an earlier one
  // changed.
  bool changed = TakeIfApplied(Left, target.Left, source.Left);
  changed |= TakeIfApplied(Right, target.Right, source.Right);
  changed |= TakeIfApplied(Top, target.Top, source.Top);
  changed |= TakeIfApplied(Bottom, target.Bottom, source.Bottom);
  changed |= TakeIfApplied(Diagonal, target.Diagonal, source.Diagonal);
  changed |= TakeIfApplied(DiagonalStyle, target.DiagonalStyle, source.DiagonalStyle);
  return changed;
}

std::int32_t TVvApplyBorders::GetHashCode() const {
  // Hashes the six line flags but not HasValueFlag, as operator== does.
  return HashCoder::GetHash({Left, Right, Top, Bottom, Diagonal, DiagonalStyle});
}

const char16_t* BorderStyleName(TVvBorderStyle style) {
  static constexpr const char16_t* kNames[] = {
      u"none", u"thin", u"medium", u"dashed", u"dotted", u"thick", u"double", u"hair", u"mediumDashed",
      u"dashDot", u"mediumDashDot", u"dashDotDot", u"mediumDashDotDot", u"slantDashDot"};
  // Indexed by the enum value in declaration order; e.g. Hair is 7 and gives "hair".
  const auto i = std::size_t(style);
  return i < std::size(kNames) ? kNames[i] : u"none";
}

}  // namespace vv
