/*
 * Maps the line enums to the texts the theme part writes, and gives line styles a copy with a
 * cloned fill, equality, ordering and hashing. Each text table is indexed by the enum's integer
 * value, so its entries must follow the enum order. Absent optional values sort before present
 * ones, while an absent fill sorts last.
 */
#include "Source/Core/Formats/ThemeLineStyles.h"

#include "Source/Core/SysExceptions.h"
#include "Source/Core/VereVadHash.h"

namespace vv {

namespace {

// Three-way comparison built only on operator<, giving -1, 1 or 0; it also orders arrows and,
// lexicographically, the vectors of extra texts.
template <class T>
int Cmp(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Absent equals absent and sorts before present.
template <class T>
int CompareOptional(const Nullable<T>& a, const Nullable<T>& b) {
  // When either side is absent, only presence decides: absent against present gives Cmp(false,
  // true) = -1, and two absent values give 0.
  if (a.GetIsNull() || b.GetIsNull()) return Cmp(a.GetHasValue(), b.GetHasValue());
  return Cmp(a.GetValue(), b.GetValue());
}

// A value past the table, or a negative one that wraps to a huge size_t, gives an empty string;
// e.g. TLineCap::Flat is 2 and gives "flat", while 3 would give "".
template <class E, std::size_t N>
const char16_t* Text(E value, const char16_t* const (&texts)[N]) {
  const auto i = std::size_t(value);
  return i < N ? texts[i] : u"";
}

}  // namespace

const char16_t* LineText(TPenAlignment v) { return Text(v, {u"ctr", u"in"}); }
const char16_t* LineText(TLineCap v) { return Text(v, {u"rnd", u"sq", u"flat"}); }
const char16_t* LineText(TCompoundLineType v) { return Text(v, {u"sng", u"dbl", u"thickThin", u"thinThick", u"tri"}); }
const char16_t* LineText(TLineDashing v) {
  return Text(v, {u"solid", u"sysDash", u"sysDot", u"sysDashDot", u"sysDashDotDot", u"dot", u"dash", u"lgDash",
                  u"dashDot", u"lgDashDot", u"lgDashDotDot"});
}
const char16_t* LineText(TLineJoin v) { return Text(v, {u"bevel", u"miter", u"round"}); }
const char16_t* LineText(TArrowStyle v) {
  return Text(v, {u"none", u"triangle", u"stealth", u"diamond", u"oval", u"arrow"});
}
const char16_t* LineText(TArrowLen v) { return Text(v, {u"sm", u"med", u"lg"}); }
const char16_t* LineText(TArrowWidth v) { return Text(v, {u"sm", u"med", u"lg"}); }

std::int32_t TLineArrow::GetHashCode() const { return HashCoder::GetHash({int(Style), int(Len), int(Width)}); }

TLineStyle::TLineStyle(IFillStyle fill, Nullable<std::int32_t> width, Nullable<TPenAlignment> penAlign,
                       Nullable<TLineCap> lineCap, Nullable<TCompoundLineType> compoundLineType,
                       Nullable<TLineDashing> dashing, Nullable<TLineJoin> join, Nullable<TLineArrow> headArrow,
                       Nullable<TLineArrow> tailArrow, std::vector<std::u16string> extra)
    : fill_(std::move(fill)),
      width_(width),
      penAlign_(penAlign),
      lineCap_(lineCap),
      compoundLineType_(compoundLineType),
      dashing_(dashing),
      join_(join),
      headArrow_(headArrow),
      tailArrow_(tailArrow),
      extra_(std::move(extra)) {}

ILineStyle TLineStyle::Clone() const {
  // The member copy still points at this style's fill, so the fill is replaced by its own clone;
  // without that the two styles would share one fill object.
  auto copy = std::make_shared<TLineStyle>(*this);
  if (copy->fill_) copy->fill_ = copy->fill_->Clone();
  return copy;
}

IFillStyle TLineStyle::ReplacePhClr(const TDrawingColor& color) const {
  return fill_ ? fill_->ReplacePhClr(color) : nullptr;
}

bool TLineStyle::Equals(const TLineStyle* other) const {
  if (other == nullptr) return false;
  // Two absent fills are equal; a present fill defers to its own Equals, which receives null when
  // the other style has none.
  const bool sameFill = fill_ ? fill_->Equals(other->fill_.get()) : other->fill_ == nullptr;
  return width_ == other->width_ && penAlign_ == other->penAlign_ && lineCap_ == other->lineCap_ &&
         compoundLineType_ == other->compoundLineType_ && dashing_ == other->dashing_ && join_ == other->join_ &&
         headArrow_ == other->headArrow_ && tailArrow_ == other->tailArrow_ && sameFill && extra_ == other->extra_;
}

// A null other sorts after this style; properties are compared in declaration order, so the first
// difference decides.
int TLineStyle::CompareTo(const TLineStyle* other) const {
  if (other == nullptr) return -1;
  if (int c = CompareOptional(width_, other->width_)) return c;
  if (int c = CompareOptional(penAlign_, other->penAlign_)) return c;
  if (int c = CompareOptional(lineCap_, other->lineCap_)) return c;
  if (int c = CompareOptional(compoundLineType_, other->compoundLineType_)) return c;
  if (int c = CompareOptional(dashing_, other->dashing_)) return c;
  if (int c = CompareOptional(join_, other->join_)) return c;
  if (int c = CompareOptional(headArrow_, other->headArrow_)) return c;
  if (int c = CompareOptional(tailArrow_, other->tailArrow_)) return c;
  // Entered only when at least one fill exists.
  if (fill_ || other->fill_) {
    if (!fill_) return 1;
    if (!other->fill_) return -1;
    if (int c = fill_->CompareTo(other->fill_.get())) return c;
  }
  return Cmp(extra_, other->extra_);
}

// Extra texts are not hashed, so styles that differ only there share a hash while equal styles
// still hash alike.
std::int32_t TLineStyle::GetHashCode() const {
  return HashCoder::GetHash({width_.NotNull(), int(penAlign_.NotNull()), int(lineCap_.NotNull()),
                             int(compoundLineType_.NotNull()), int(dashing_.NotNull()), int(join_.NotNull()),
                             headArrow_.NotNull().GetHashCode(), tailArrow_.NotNull().GetHashCode(),
                             fill_ ? fill_->GetHashCode() : 0});
}


// Indices outside 0-2 give a no-fill line of width 0. Index 0 uses DefaultWidth and a placeholder
// colour with shade 0.95 and saturation modulation 1.05; indices 1 and 2 take their widths from
// the table and a plain placeholder colour. All three are centred, flat, single and solid, with
// join and arrows absent.
ILineStyle TLineStyleList::GetDefaultLineStyle(std::int32_t index) {
  static constexpr std::int32_t kWidths[] = {TLineStyle::DefaultWidth, 25400, 38100};
  if (index < 0 || index > 2) return std::make_shared<TLineStyle>(std::make_shared<TNoFill>(), 0);
  TDrawingColor color = index == 0 ? PlaceholderColor({TColorTransform::Create(TColorTransformType::Shade, 0.95),
                                                       TColorTransform::Create(TColorTransformType::SatMod, 1.05)})
                                   : PlaceholderColor();
  return std::make_shared<TLineStyle>(std::make_shared<TSolidFill>(color), kWidths[index], TPenAlignment::Center,
                                      TLineCap::Flat, TCompoundLineType::Single, TLineDashing::Solid);
}

}  // namespace vv
