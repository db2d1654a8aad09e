// The colour spaces the colour code computes in: HSL (tints, nearest theme colour), linear-light
// scRGB (DrawingML transforms) and CIE L*a*b* (nearest palette colour).
#pragma once
#include <cstdint>

#include "Source/Core/Formats/UIColor.h"

namespace vv {

class THSLColor {
 public:
  THSLColor() = default;
  // Hue, saturation and luminance of the colour's red, green and blue.
  static THSLColor Create(TUIColor color);
  // Wraps the hue into 0-360 and clamps saturation and luminance to 0-1.
  static THSLColor Create(double hue, double sat, double lum);

  // Opaque.
  TUIColor ToColor() const { return TUIColor::FromArgb(red_, green_, blue_); }
  double Hue() const { return hue_; }
  double Sat() const { return sat_; }
  double Lum() const { return lum_; }

  // Luminance after a tint: lum * (1 + tint) darkens, lum * (1 - tint) + tint lightens.
  static double ApplyTint(double lum, double tint);
  // The tint that takes one luminance to another.
  static double GetTint(double before, double after);
  static double DistanceSquared(double hue1, double x1, double hue2, double x2);

  int CompareTo(const THSLColor& other) const;
  std::int32_t GetHashCode() const;
  friend bool operator==(const THSLColor& a, const THSLColor& b) { return a.CompareTo(b) == 0; }

 private:
  double hue_ = 0, sat_ = 0, lum_ = 0;
  std::uint8_t red_ = 0, green_ = 0, blue_ = 0;
};

class TScRGBColor {
 public:
  TScRGBColor() = default;
  // Stored unchecked.
  TScRGBColor(double r, double g, double b) : LinearRed(r), LinearGreen(g), LinearBlue(b) {}
  static TScRGBColor Create(TUIColor color);

  int R() const { return To255(SRGBtoRGB(LinearRed)); }
  int G() const { return To255(SRGBtoRGB(LinearGreen)); }
  int B() const { return To255(SRGBtoRGB(LinearBlue)); }
  TUIColor ToColor() const { return TUIColor::FromArgb(R(), G(), B()); }

  // Encoded sRGB to linear light; the argument is clamped to 0-1.
  static double RGBtoSRGB(double c);
  // Linear light to encoded sRGB; the argument is clamped to 0-1.
  static double SRGBtoRGB(double c);
  // c clamped to 0-1, times 255, rounded half to even.
  static int To255(double c);

  int CompareTo(const TScRGBColor& other) const;
  std::int32_t GetHashCode() const;
  friend bool operator==(const TScRGBColor& a, const TScRGBColor& b) { return a.CompareTo(b) == 0; }

  double LinearRed = 0, LinearGreen = 0, LinearBlue = 0;
};

// CIE L*a*b* with the white point (0.9505, 1, 1.089).
class TLabColor {
 public:
  TLabColor() = default;
  static TLabColor Create(TUIColor color);
  // Squared Euclidean distance in Lab.
  static double DistanceSquared(const TLabColor& a, const TLabColor& b);

  double LabL = 0, LabA = 0, LabB = 0;
  std::uint8_t Red = 0, Green = 0, Blue = 0;
};

}  // namespace vv
