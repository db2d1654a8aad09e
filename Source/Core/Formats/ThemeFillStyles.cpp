/*
 * Implements ordering, equality and hashing for relative rectangles, gradient stops, gradient
 * definitions and fill styles, and builds the built-in theme fill and background fill styles. Each
 * fill's Equals and CompareTo first checks the concrete class with dynamic_cast, giving false or
 * -1 for another class, then compares its own fields and lastly the base fill type. ReplacePhClr
 * returns a new fill with placeholder colours swapped, and gradient fills deep-copy their gradient
 * definition, so no two fills share one. TFillStyleList::IsStandard checks each present entry
 * against the default style built for its position.
 */
#include "Source/Core/Formats/ThemeFillStyles.h"

#include <cmath>

#include "Source/Core/SysExceptions.h"
#include "Source/Core/VereVadHash.h"
#include "Source/Core/VvMath.h"

namespace vv {

namespace {

// Three-way comparison built only from operator<, so values that are unordered against each other
// (such as NaN doubles) compare as 0.
template <class T>
int Cmp(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Absent before present.
int CompareRects(const Nullable<TDrawingRelativeRect>& a, const Nullable<TDrawingRelativeRect>& b) {
  // If either side is absent, the presence flags decide: absent against present gives Cmp(false,
  // true) = -1, and two absent rects give 0.
  if (a.GetIsNull() || b.GetIsNull()) return Cmp(a.GetHasValue(), b.GetHasValue());
  return a.GetValue().CompareTo(b.GetValue());
}

TColorTransform T(TColorTransformType kind, double value) { return TColorTransform::Create(kind, value); }

// Default stops always carry the placeholder colour, so a later ReplacePhClr swaps in the real
// colour while keeping these transforms.
TDrawingGradientStop Stop(double position, std::initializer_list<TColorTransform> transforms) {
  return TDrawingGradientStop::Create(PlaceholderColor(transforms), position);
}

// Every default gradient shares these settings: no tile rect, rotation with the shape, no flip.
IFillStyle Gradient(std::vector<TDrawingGradientStop> stops, std::unique_ptr<TDrawingGradientDef> def) {
  return std::make_shared<TGradientFill>(Nullable<TDrawingRelativeRect>(), true, TFlipMode::None, std::move(stops),
                                         std::move(def));
}

constexpr auto Tint = TColorTransformType::Tint;
constexpr auto Shade = TColorTransformType::Shade;
constexpr auto SatMod = TColorTransformType::SatMod;

}  // namespace

// The placeholder is the theme colour ThemeColorNone; the transforms are appended in the order
// given.
TDrawingColor PlaceholderColor(std::initializer_list<TColorTransform> transforms) {
  return TDrawingColor::FromTheme(ThemeColorNone).AddTransform(std::vector<TColorTransform>(transforms));
}

// Lexicographic: the first differing field among Left, Top, Right, Bottom decides.
int TDrawingRelativeRect::CompareTo(const TDrawingRelativeRect& other) const {
  if (int c = Cmp(Left, other.Left)) return c;
  if (int c = Cmp(Top, other.Top)) return c;
  if (int c = Cmp(Right, other.Right)) return c;
  return Cmp(Bottom, other.Bottom);
}

std::int32_t TDrawingRelativeRect::GetHashCode() const {
  return HashCoder::GetHash({HashCoder::Hash(Left), HashCoder::Hash(Top), HashCoder::Hash(Right), HashCoder::Hash(Bottom)});
}

// The position goes through SetPosition, where the 0-1 range rule of Create is applied.
TDrawingGradientStop TDrawingGradientStop::Create(const TDrawingColor& color, double position) {
  TDrawingGradientStop s;
  s.SetPosition(position);
  s.Color = color;
  return s;
}

// Position first, so stops sort along the gradient; colour only breaks ties.
int TDrawingGradientStop::CompareTo(const TDrawingGradientStop& other) const {
  if (int c = Cmp(position_, other.position_)) return c;
  return Color.CompareTo(other.Color);
}

// Only the rounded position is hashed, so stops at nearby positions can share a hash; Equals still
// tells them apart.
std::int32_t TDrawingGradientStop::GetHashCode() const {
  return HashCoder::GetHash({int(VvMath::Round(position_)), Color.GetHashCode()});
}

// Same concrete class, with Angle compared as exact doubles.
bool TDrawingLinearGradient::Equals(const TDrawingGradientDef* other) const {
  const auto* o = dynamic_cast<const TDrawingLinearGradient*>(other);
  return o != nullptr && o->Angle == Angle && o->Scaled == Scaled;
}

// Another class or null gives -1; otherwise Angle, then Scaled.
int TDrawingLinearGradient::CompareTo(const TDrawingGradientDef* other) const {
  const auto* o = dynamic_cast<const TDrawingLinearGradient*>(other);
  if (o == nullptr) return -1;
  if (int c = Cmp(Angle, o->Angle)) return c;
  return Cmp(Scaled, o->Scaled);
}

std::int32_t TDrawingLinearGradient::GetHashCode() const {
  return HashCoder::GetHash({HashCoder::Hash(Angle), Scaled});
}

// The fill-to rects must both be absent or both present and equal.
bool TDrawingPathGradient::Equals(const TDrawingGradientDef* other) const {
  const auto* o = dynamic_cast<const TDrawingPathGradient*>(other);
  return o != nullptr && o->FillToRect == FillToRect && o->Path == Path;
}

// Rects first (absent before present), then the shade kind as its integer value.
int TDrawingPathGradient::CompareTo(const TDrawingGradientDef* other) const {
  const auto* o = dynamic_cast<const TDrawingPathGradient*>(other);
  if (o == nullptr) return -1;
  if (int c = CompareRects(FillToRect, o->FillToRect)) return c;
  return Cmp(int(Path), int(o->Path));
}

std::int32_t TDrawingPathGradient::GetHashCode() const {
  return HashCoder::GetHash({FillToRect.NotNull().GetHashCode(), int(Path)});
}

// The base compares only the fill type; each subclass adds its class check and fields.
bool TFillStyle::Equals(const TFillStyle* other) const { return other != nullptr && other->type_ == type_; }

int TFillStyle::CompareTo(const TFillStyle* other) const {
  if (other == nullptr) return -1;
  return Cmp(int(type_), int(other->type_));
}

std::int32_t TFillStyle::GetHashCode() const { return HashCoder::GetHash({int(type_)}); }

// No fields of its own, so a matching class and type make two no-fills equal.
bool TNoFill::Equals(const TFillStyle* other) const {
  return dynamic_cast<const TNoFill*>(other) != nullptr && TFillStyle::Equals(other);
}

int TNoFill::CompareTo(const TFillStyle* other) const {
  if (dynamic_cast<const TNoFill*>(other) == nullptr) return -1;
  return TFillStyle::CompareTo(other);
}

// The one colour is the only place a placeholder can occur.
IFillStyle TSolidFill::ReplacePhClr(const TDrawingColor& color) const {
  return std::make_shared<TSolidFill>(color_.ReplacePhClr(color));
}

bool TSolidFill::Equals(const TFillStyle* other) const {
  const auto* o = dynamic_cast<const TSolidFill*>(other);
  return o != nullptr && TFillStyle::Equals(other) && o->color_ == color_;
}

// Colour decides first; the fill type breaks ties.
int TSolidFill::CompareTo(const TFillStyle* other) const {
  const auto* o = dynamic_cast<const TSolidFill*>(other);
  if (o == nullptr) return -1;
  if (int c = color_.CompareTo(o->color_)) return c;
  return TFillStyle::CompareTo(other);
}

std::int32_t TSolidFill::GetHashCode() const {
  return HashCoder::GetHash({TFillStyle::GetHashCode(), color_.GetHashCode()});
}

TGradientFill::TGradientFill(const Nullable<TDrawingRelativeRect>& tileRect, bool rotateWithShape, TFlipMode flip,
                             std::vector<TDrawingGradientStop> stops, std::unique_ptr<TDrawingGradientDef> gradientDef)
    : TFillStyle(TFillStyleType::GradientFill),
      tileRect_(tileRect),
      rotateWithShape_(rotateWithShape),
      flip_(flip),
      stops_(std::move(stops)),
      def_(std::move(gradientDef)) {}

// The definition is cloned, not shared, because each fill owns it through a unique_ptr; a null
// definition stays null.
TGradientFill::TGradientFill(const TGradientFill& other)
    : TFillStyle(other),
      tileRect_(other.tileRect_),
      rotateWithShape_(other.rotateWithShape_),
      flip_(other.flip_),
      stops_(other.stops_),
      def_(other.def_ ? other.def_->Clone() : nullptr) {}

// Stops are copied and each colour replaced; the definition is cloned so the new fill owns its own
// copy.
IFillStyle TGradientFill::ReplacePhClr(const TDrawingColor& color) const {
  std::vector<TDrawingGradientStop> stops = stops_;
  for (TDrawingGradientStop& s : stops) s.Color = s.Color.ReplacePhClr(color);
  return std::make_shared<TGradientFill>(tileRect_, rotateWithShape_, flip_, std::move(stops),
                                         def_ ? def_->Clone() : nullptr);
}

// The definitions are both absent (equal) or both present and compared; one absent makes the fills
// unequal.
bool TGradientFill::Equals(const TFillStyle* other) const {
  const auto* o = dynamic_cast<const TGradientFill*>(other);
  if (o == nullptr || !TFillStyle::Equals(other)) return false;
  if (!(o->tileRect_ == tileRect_) || o->rotateWithShape_ != rotateWithShape_ || o->flip_ != flip_) return false;
  if (!(o->stops_ == stops_)) return false;
  if (!def_ || !o->def_) return !def_ && !o->def_;
  return def_->Equals(o->def_.get());
}

// Order: tile rect, rotation, flip, number of stops, stops pairwise, definition, fill type. A
// 2-stop fill sorts before a 3-stop one before any stop is compared. If only one side has a
// definition, the result is -1.
int TGradientFill::CompareTo(const TFillStyle* other) const {
  const auto* o = dynamic_cast<const TGradientFill*>(other);
  if (o == nullptr) return -1;
  if (int c = CompareRects(tileRect_, o->tileRect_)) return c;
  if (int c = Cmp(rotateWithShape_, o->rotateWithShape_)) return c;
  if (int c = Cmp(int(flip_), int(o->flip_))) return c;
  if (int c = Cmp(stops_.size(), o->stops_.size())) return c;
  for (std::size_t i = 0; i < stops_.size(); ++i)
    if (int c = stops_[i].CompareTo(o->stops_[i])) return c;
  if (def_ || o->def_) {
    if (!def_ || !o->def_) return -1;
    if (int c = def_->CompareTo(o->def_.get())) return c;
  }
  return TFillStyle::CompareTo(other);
}

// Stops are folded in order from the seed 17, so the same stops in another order hash differently;
// an absent definition contributes 0.
std::int32_t TGradientFill::GetHashCode() const {
  std::int32_t stops = 17;
  for (const TDrawingGradientStop& s : stops_) stops = HashCoder::GetHashIncremental(stops, s.GetHashCode());
  return HashCoder::GetHash({def_ ? def_->GetHashCode() : 0, TFillStyle::GetHashCode(),
                             tileRect_.NotNull().GetHashCode(), rotateWithShape_, int(flip_), stops});
}

void CheckStyleIndex(std::int32_t index, std::int32_t count) {
  if (index < 0 || index >= count) throw EArgumentOutOfRangeException(u"Index out of bounds");
}

// More than three entries is never standard. Empty entries are skipped, as they stand for the
// defaults; each present entry must equal the default of its position, taken from the background
// set when isBackground is set. Example: a list of a placeholder solid fill and an empty entry is
// standard.
bool TFillStyleList::IsStandard(bool isBackground) const {
  if (Count() > 3) return false;
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (!items_[std::size_t(i)]) continue;
    const IFillStyle def = isBackground ? GetDefaultBkFillStyle(i) : GetDefaultFillStyle(i);
    if (!items_[std::size_t(i)]->Equals(def.get())) return false;
  }
  return true;
}

// Positions 0-2 have built-in styles and any other index gives a no-fill: 0 a plain placeholder
// solid, 1 and 2 three-stop linear gradients at 270 degrees, scaled only for 1.
IFillStyle TFillStyleList::GetDefaultFillStyle(std::int32_t index) {
  switch (index) {
    case 0: return std::make_shared<TSolidFill>(PlaceholderColor());
    case 1:
      return Gradient({Stop(0, {T(Tint, 0.5), T(SatMod, 3)}), Stop(0.35, {T(Tint, 0.37), T(SatMod, 3)}),
                       Stop(1, {T(Tint, 0.15), T(SatMod, 3.5)})},
                      std::make_unique<TDrawingLinearGradient>(270, true));
    case 2:
      return Gradient({Stop(0, {T(Shade, 0.51), T(SatMod, 1.3)}), Stop(0.8, {T(Shade, 0.93), T(SatMod, 1.3)}),
                       Stop(1, {T(Shade, 0.94), T(SatMod, 1.35)})},
                      std::make_unique<TDrawingLinearGradient>(270, false));
    default: return std::make_shared<TNoFill>();
  }
}

// Position 0 is a plain placeholder solid; 1 a three-stop circular path gradient with the fill-to
// rect (0.5, -0.8, 0.5, 1.8); 2 a two-stop circular path gradient from the single point (0.5,
// 0.5); anything else a no-fill.
IFillStyle TFillStyleList::GetDefaultBkFillStyle(std::int32_t index) {
  switch (index) {
    case 0: return std::make_shared<TSolidFill>(PlaceholderColor());
    case 1:
      return Gradient({Stop(0, {T(Tint, 0.4), T(SatMod, 3.5)}), Stop(0.4, {T(Tint, 0.45), T(Shade, 0.99), T(SatMod, 3.5)}),
                       Stop(1, {T(Shade, 0.2), T(SatMod, 2.55)})},
                      std::make_unique<TDrawingPathGradient>(TDrawingRelativeRect::Create(0.5, -0.8, 0.5, 1.8),
                                                             TPathShadeType::Circle));
    case 2:
      return Gradient({Stop(0, {T(Tint, 0.8), T(SatMod, 3)}), Stop(1, {T(Shade, 0.3), T(SatMod, 2)})},
                      std::make_unique<TDrawingPathGradient>(TDrawingRelativeRect::Create(0.5, 0.5, 0.5, 0.5),
                                                             TPathShadeType::Circle));
    default: return std::make_shared<TNoFill>();
  }
}

// Any value other than X, Y and XY, including None, is written "none".
const char16_t* FillText(TFlipMode flip) {
  switch (flip) {
    case TFlipMode::X: return u"x";
    case TFlipMode::Y: return u"y";
    case TFlipMode::XY: return u"xy";
    default: return u"none";
  }
}

// Any value other than Circle and Rect, including Shape, is written "shape".
const char16_t* FillText(TPathShadeType path) {
  switch (path) {
    case TPathShadeType::Circle: return u"circle";
    case TPathShadeType::Rect: return u"rect";
    default: return u"shape";
  }
}

}  // namespace vv
