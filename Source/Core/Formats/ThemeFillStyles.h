// The fill styles of a theme (none, solid, gradient), their gradient building blocks, and the
// fill style list with its built-in default styles.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Core/Formats/DrawingColor.h"
#include "Source/Core/Formats/StopPosition.h"
#include "Source/Core/Nullable.h"

namespace vv {

enum class TFillStyleType : std::int32_t { NoFill = 0, SolidFill, GradientFill, BlipFill, PatternFill, GroupFill };

// Written "none", "x", "y", "xy".
enum class TFlipMode : std::int32_t { None = 0, X = 1, Y = 2, XY = 3 };
// Written "shape", "circle", "rect".
enum class TPathShadeType : std::int32_t { Shape = 0, Circle = 1, Rect = 2 };

// The texts the theme part writes; unknown values are written as the first.
const char16_t* FillText(TFlipMode flip);
const char16_t* FillText(TPathShadeType path);

// Fractions of the shape's size; any value allowed.
struct TDrawingRelativeRect {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;

  static TDrawingRelativeRect Create(double left, double top, double right, double bottom) {
    return {left, top, right, bottom};
  }
  double Width() const { return Right - Left; }
  double Height() const { return Bottom - Top; }
  int CompareTo(const TDrawingRelativeRect& other) const;
  std::int32_t GetHashCode() const;
  friend bool operator==(const TDrawingRelativeRect&, const TDrawingRelativeRect&) = default;
};

class TDrawingGradientStop : public TStopPosition {
 public:
  TDrawingGradientStop() = default;
  // A position outside 0-1 raises core message 5.
  static TDrawingGradientStop Create(const TDrawingColor& color, double position);
  TDrawingColor Color;

  int CompareTo(const TDrawingGradientStop& other) const;
  std::int32_t GetHashCode() const;
  friend bool operator==(const TDrawingGradientStop& a, const TDrawingGradientStop& b) { return a.CompareTo(b) == 0; }
};

// Linear or path shading of a gradient fill.
class TDrawingGradientDef {
 public:
  virtual ~TDrawingGradientDef() = default;
  virtual std::unique_ptr<TDrawingGradientDef> MemberwiseClone() const = 0;
  std::unique_ptr<TDrawingGradientDef> Clone() const { return MemberwiseClone(); }
  virtual bool Equals(const TDrawingGradientDef* other) const = 0;
  // -1 for another class.
  virtual int CompareTo(const TDrawingGradientDef* other) const = 0;
  virtual std::int32_t GetHashCode() const = 0;
};

class TDrawingLinearGradient : public TDrawingGradientDef {
 public:
  TDrawingLinearGradient(double angle, bool scaled) : Angle(angle), Scaled(scaled) {}
  std::unique_ptr<TDrawingGradientDef> MemberwiseClone() const override {
    return std::make_unique<TDrawingLinearGradient>(*this);
  }
  bool Equals(const TDrawingGradientDef* other) const override;
  int CompareTo(const TDrawingGradientDef* other) const override;
  std::int32_t GetHashCode() const override;

  double Angle;  // degrees
  bool Scaled;
};

class TDrawingPathGradient : public TDrawingGradientDef {
 public:
  TDrawingPathGradient(const Nullable<TDrawingRelativeRect>& fillToRect, TPathShadeType path)
      : FillToRect(fillToRect), Path(path) {}
  std::unique_ptr<TDrawingGradientDef> MemberwiseClone() const override {
    return std::make_unique<TDrawingPathGradient>(*this);
  }
  bool Equals(const TDrawingGradientDef* other) const override;
  int CompareTo(const TDrawingGradientDef* other) const override;
  std::int32_t GetHashCode() const override;

  Nullable<TDrawingRelativeRect> FillToRect;
  TPathShadeType Path;
};

class TFillStyle;
using IFillStyle = std::shared_ptr<const TFillStyle>;

// Fill styles are immutable once made.
class TFillStyle {
 public:
  explicit TFillStyle(TFillStyleType type) : type_(type) {}
  virtual ~TFillStyle() = default;
  TFillStyleType FillStyleType() const { return type_; }

  virtual IFillStyle Clone() const = 0;
  // The fill with the placeholder colour replaced.
  virtual IFillStyle ReplacePhClr(const TDrawingColor& /*color*/) const { return Clone(); }
  virtual bool Equals(const TFillStyle* other) const;
  // -1 for a fill of another class.
  virtual int CompareTo(const TFillStyle* other) const;
  virtual std::int32_t GetHashCode() const;

 private:
  TFillStyleType type_;
};

class TNoFill : public TFillStyle {
 public:
  TNoFill() : TFillStyle(TFillStyleType::NoFill) {}
  IFillStyle Clone() const override { return std::make_shared<TNoFill>(*this); }
  bool Equals(const TFillStyle* other) const override;
  int CompareTo(const TFillStyle* other) const override;
};

class TSolidFill : public TFillStyle {
 public:
  explicit TSolidFill(const TDrawingColor& color) : TFillStyle(TFillStyleType::SolidFill), color_(color) {}
  const TDrawingColor& Color() const { return color_; }
  IFillStyle Clone() const override { return std::make_shared<TSolidFill>(*this); }
  IFillStyle ReplacePhClr(const TDrawingColor& color) const override;
  bool Equals(const TFillStyle* other) const override;
  int CompareTo(const TFillStyle* other) const override;
  std::int32_t GetHashCode() const override;

 private:
  TDrawingColor color_;
};

class TGradientFill : public TFillStyle {
 public:
  // Takes gradientDef over.
  TGradientFill(const Nullable<TDrawingRelativeRect>& tileRect, bool rotateWithShape, TFlipMode flip,
                std::vector<TDrawingGradientStop> stops, std::unique_ptr<TDrawingGradientDef> gradientDef);
  TGradientFill(const TGradientFill& other);

  const Nullable<TDrawingRelativeRect>& TileRect() const { return tileRect_; }
  bool RotateWithShape() const { return rotateWithShape_; }
  TFlipMode Flip() const { return flip_; }
  const std::vector<TDrawingGradientStop>& GradientStops() const { return stops_; }
  const TDrawingGradientDef* GradientDef() const { return def_.get(); }

  IFillStyle Clone() const override { return std::make_shared<TGradientFill>(*this); }
  IFillStyle ReplacePhClr(const TDrawingColor& color) const override;
  bool Equals(const TFillStyle* other) const override;
  int CompareTo(const TFillStyle* other) const override;
  std::int32_t GetHashCode() const override;

 private:
  Nullable<TDrawingRelativeRect> tileRect_;
  bool rotateWithShape_;
  TFlipMode flip_;
  std::vector<TDrawingGradientStop> stops_;
  std::unique_ptr<TDrawingGradientDef> def_;
};

// Positions 0-2 that a list lacks or holds empty stand for the default styles.
// Raises "Index out of bounds" outside 0..count-1.
void CheckStyleIndex(std::int32_t index, std::int32_t count);

// A theme's list of fill or line styles; an entry may be an empty reference.
template <class TStyle, class TList>
class TThemeStyleList {
 public:
  void Add(TStyle style) { items_.push_back(std::move(style)); }
  std::int32_t Count() const { return std::int32_t(items_.size()); }
  // Outside 0..Count-1: "Index out of bounds".
  const TStyle& Item(std::int32_t index) const {
    CheckStyleIndex(index, Count());
    return items_[std::size_t(index)];
  }
  IFillStyle GetRealFillStyle(std::int32_t index, const TDrawingColor& color) const {
    const TStyle& style = Item(index);
    return style ? style->ReplacePhClr(color) : nullptr;
  }
  std::unique_ptr<TList> Clone() const {
    auto list = std::make_unique<TList>();
    for (const TStyle& style : items_) list->Add(style ? style->Clone() : nullptr);
    return list;
  }

 protected:
  std::vector<TStyle> items_;
};

class TFillStyleList : public TThemeStyleList<IFillStyle, TFillStyleList> {
 public:
  // At most three entries, each present one equal to the default of its position.
  bool IsStandard(bool isBackground) const;

  static IFillStyle GetDefaultFillStyle(std::int32_t index);
  static IFillStyle GetDefaultBkFillStyle(std::int32_t index);
};

// The placeholder colour "phClr" with transforms, in order.
TDrawingColor PlaceholderColor(std::initializer_list<TColorTransform> transforms = {});

}  // namespace vv
