/*
 * Gives gradient stops, gradients and cell fills equality and hashing that agree with each other,
 * and names the fill patterns. A fill takes a clone of any gradient set into it or copied by
 * Clone, so that gradient is not shared with its source. Equality and hashing skip whatever a
 * pattern ignores: colours for none, colours for a gradient, background for solid.
 */
#include "Source/Core/Formats/VvFillPattern.h"

#include <iterator>

#include "Source/Core/VereVadHash.h"

namespace vv {

TGradientStop TGradientStop::Create(const TExcelColor& color, double position) {
  TGradientStop s;
  // The position is set first, so an out-of-range position raises before the colour is stored.
  s.SetPosition(position);
  s.Color = color;
  return s;
}

int TGradientStop::CompareTo(const TGradientStop& other) const {
  // Positions compare first, then colours; equality is a comparison result of zero.
  if (position_ != other.position_) return position_ < other.position_ ? -1 : 1;
  return Color.CompareTo(other.Color);
}

std::int32_t TGradientStop::GetHashCode() const {
  return HashCoder::GetHash({HashCoder::Hash(position_), Color.GetHashCode()});
}

bool TExcelGradient::Equals(const TExcelGradient* other) const {
  if (other == nullptr || other->GradientType != GradientType) return false;
  // Two absent stop lists are equal; one absent and one present are not.
  if (!Stops || !other->Stops) return !Stops && !other->Stops;
  // Element by element, so the same stops in another order are unequal.
  return *Stops == *other->Stops;
}

std::int32_t TExcelGradient::GetHashCode() const {
  std::int32_t stops = 0;
  // Stops fold into the hash in order, matching the order-sensitive equality.
  if (Stops)
    for (const TGradientStop& s : *Stops) stops = HashCoder::GetHashIncremental(stops, s.GetHashCode());
  return HashCoder::GetHash({int(GradientType), stops});
}

TVvFillPattern TVvFillPattern::Create() {
  TVvFillPattern f;
  f.Pattern = TVvPatternStyle::None;
  f.FgColor = TExcelColor::Automatic();
  f.BgColor = TExcelColor::Automatic();
  return f;
}

void TVvFillPattern::SetGradient(const IExcelGradient& gradient) {
  // Null clears the gradient but leaves Pattern as it was.
  if (gradient == nullptr) {
    gradient_ = nullptr;
    return;
  }
  gradient_ = gradient->Clone();
  Pattern = TVvPatternStyle::Gradient;
}

TVvFillPattern TVvFillPattern::Clone() const {
  TVvFillPattern f = *this;
  // The member copy shares the gradient pointer, so it is replaced with a clone.
  if (gradient_ != nullptr) f.gradient_ = gradient_->Clone();
  return f;
}

bool operator==(const TVvFillPattern& a, const TVvFillPattern& b) {
  if (a.Pattern == TVvPatternStyle::None) return b.Pattern == TVvPatternStyle::None;
  if (a.Pattern != b.Pattern) return false;
  if (a.Pattern == TVvPatternStyle::Gradient) {
    // Both patterns are Gradient here, so Gradient() returns each stored pointer.
    const IExcelGradient ga = a.Gradient(), gb = b.Gradient();
    return ga == nullptr ? gb == nullptr : ga->Equals(gb.get());
  }
  if (!(a.FgColor == b.FgColor)) return false;
  // A solid fill compares its foreground only; the other patterns also compare the background.
  return a.Pattern == TVvPatternStyle::Solid || a.BgColor == b.BgColor;
}

std::int32_t TVvFillPattern::GetHashCode() const {
  if (Pattern == TVvPatternStyle::None) return HashCoder::GetHash({1});
  std::int32_t h;
  // A gradient pattern without a gradient still ignores its colours, as equality does.
  if (Pattern == TVvPatternStyle::Gradient) h = gradient_ != nullptr ? gradient_->GetHashCode() : 0;
  else if (Pattern == TVvPatternStyle::Solid) h = HashCoder::GetHash({FgColor.GetHashCode()});
  else h = HashCoder::GetHash({FgColor.GetHashCode(), BgColor.GetHashCode()});
  return HashCoder::GetHash({int(Pattern), h});
}

const TPatternEqualityComparer* TPatternEqualityComparer::Instance() {
  static const TPatternEqualityComparer instance;
  return &instance;
}

const char16_t* PatternStyleName(TVvPatternStyle pattern) {
  // Entry 0 covers the default pattern 0, so entry i names enum value i; e.g. Solid is 2 and gives
  // "solid". Gradient is 40, which lies past the 20 entries, so it gives an empty string.
  static constexpr const char16_t* kNames[] = {
      u"none", u"none", u"solid", u"mediumGray", u"darkGray", u"lightGray", u"darkHorizontal", u"darkVertical",
      u"darkDown", u"darkUp", u"darkGrid", u"darkTrellis", u"lightHorizontal", u"lightVertical", u"lightDown",
      u"lightUp", u"lightGrid", u"lightTrellis", u"gray125", u"gray0625"};
  const auto i = std::size_t(pattern);
  return i < std::size(kNames) ? kNames[i] : u"";
}

}  // namespace vv
