// The line styles of a theme, their optional properties and arrow heads, the line style list
// with its default styles, and the effect style list.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Core/Formats/ThemeFillStyles.h"
#include "Source/Core/Nullable.h"

namespace vv {

enum class TPenAlignment : std::int32_t { Center = 0, Inset = 1 };
enum class TLineCap : std::int32_t { Round = 0, Square = 1, Flat = 2 };
enum class TCompoundLineType : std::int32_t { Single = 0, Double, ThickThin, ThinThick, Triple };
enum class TLineDashing : std::int32_t {
  Solid = 0, DashSys, DotSys, DashDotSys, DashDotDotSys, DotGEL, DashGEL, LongDashGEL, DashDotGEL, LongDashDotGEL,
  LongDashDotDotGEL,
};
enum class TLineJoin : std::int32_t { Bevel = 0, Miter = 1, Round = 2 };
enum class TArrowStyle : std::int32_t { None = 0, Triangle, Stealth, Diamond, Oval, Arrow };
enum class TArrowLen : std::int32_t { Small = 0, Medium, Large };
enum class TArrowWidth : std::int32_t { Small = 0, Medium, Large };

// The texts the theme part writes for each value.
const char16_t* LineText(TPenAlignment value);
const char16_t* LineText(TLineCap value);
const char16_t* LineText(TCompoundLineType value);
const char16_t* LineText(TLineDashing value);
const char16_t* LineText(TLineJoin value);
const char16_t* LineText(TArrowStyle value);
const char16_t* LineText(TArrowLen value);
const char16_t* LineText(TArrowWidth value);

struct TLineArrow {
  TArrowStyle Style = TArrowStyle::None;
  TArrowLen Len = TArrowLen::Small;
  TArrowWidth Width = TArrowWidth::Small;

  static TLineArrow Create(TArrowStyle style, TArrowLen len, TArrowWidth width) { return {style, len, width}; }
  static TLineArrow GetNone() { return {TArrowStyle::None, TArrowLen::Medium, TArrowWidth::Medium}; }
  std::int32_t GetHashCode() const;
  friend auto operator<=>(const TLineArrow&, const TLineArrow&) = default;
};

class TLineStyle;
using ILineStyle = std::shared_ptr<const TLineStyle>;

// Immutable once made.
class TLineStyle {
 public:
  static constexpr std::int32_t DefaultWidth = 9525;  // EMU, three quarters of a point

  explicit TLineStyle(IFillStyle fill, Nullable<std::int32_t> width = {}, Nullable<TPenAlignment> penAlign = {},
                      Nullable<TLineCap> lineCap = {}, Nullable<TCompoundLineType> compoundLineType = {},
                      Nullable<TLineDashing> dashing = {}, Nullable<TLineJoin> join = {},
                      Nullable<TLineArrow> headArrow = {}, Nullable<TLineArrow> tailArrow = {},
                      std::vector<std::u16string> extra = {});

  const IFillStyle& Fill() const { return fill_; }
  const Nullable<std::int32_t>& Width() const { return width_; }
  const Nullable<TPenAlignment>& PenAlign() const { return penAlign_; }
  const Nullable<TLineCap>& LineCap() const { return lineCap_; }
  const Nullable<TCompoundLineType>& CompoundLineType() const { return compoundLineType_; }
  const Nullable<TLineDashing>& Dashing() const { return dashing_; }
  const Nullable<TLineJoin>& Join() const { return join_; }
  const Nullable<TLineArrow>& HeadArrow() const { return headArrow_; }
  const Nullable<TLineArrow>& TailArrow() const { return tailArrow_; }
  // Further elements kept as text, written at the end of the line's element.
  const std::vector<std::u16string>& Extra() const { return extra_; }

  // A copy with its own clone of the fill.
  ILineStyle Clone() const;
  // The line's fill with the placeholder replaced; none without a fill.
  IFillStyle ReplacePhClr(const TDrawingColor& color) const;
  bool Equals(const TLineStyle* other) const;
  // The optional properties (absent first), then the fill (absent last), then the extra texts.
  int CompareTo(const TLineStyle* other) const;
  std::int32_t GetHashCode() const;

 private:
  IFillStyle fill_;
  Nullable<std::int32_t> width_;
  Nullable<TPenAlignment> penAlign_;
  Nullable<TLineCap> lineCap_;
  Nullable<TCompoundLineType> compoundLineType_;
  Nullable<TLineDashing> dashing_;
  Nullable<TLineJoin> join_;
  Nullable<TLineArrow> headArrow_;
  Nullable<TLineArrow> tailArrow_;
  std::vector<std::u16string> extra_;
};

// Positions 0-2 that a list lacks or holds empty stand for the default styles.
class TLineStyleList : public TThemeStyleList<ILineStyle, TLineStyleList> {
 public:
  static ILineStyle GetDefaultLineStyle(std::int32_t index);
};

// The theme's effect style list as stored markup; empty means the writer's default list.
class TEffectStyleList {
 public:
  std::unique_ptr<TEffectStyleList> Clone() const { return std::make_unique<TEffectStyleList>(*this); }
  std::u16string Text;
};

}  // namespace vv
