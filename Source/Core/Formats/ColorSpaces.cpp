/*
 * Converts TUIColor channels into HSL, linear-light RGB and CIE Lab, turns HSL and linear values
 * back into bytes, and supplies tint arithmetic on luminance and the distances used to pick
 * nearest colours. THSLColor and TLabColor keep the source bytes beside the computed doubles, so
 * ToColor returns the bytes rather than recomputing them. Comparison orders the three doubles
 * field by field, and hashing combines the same three, so values that compare equal hash alike.
 * TLabColor::Create runs each channel through TScRGBColor::RGBtoSRGB first, so Lab distances are
 * taken on linear light.
 */
#include "Source/Core/Formats/ColorSpaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Source/Core/VereVadHash.h"
#include "Source/Core/VvMath.h"

namespace vv {

namespace {
// Only a difference at most this subnormal size counts as none; any larger gap is treated as real.
constexpr double kZero = 1e-323;

double Clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

// A NaN on either side yields 0, so it compares equal to anything.
int CompareDoubles(double a, double b) { return a < b ? -1 : (b < a ? 1 : 0); }

// t is the hue fraction shifted by a third, wrapped once into 0-1; the value rises from t1 to t2
// over the first sixth, holds t2 up to one half, falls back until two thirds and stays t1 after.
// With t1 = 0, t2 = 1, t = 0.1 it gives 0.6.
double HueComponent(double t1, double t2, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return t1 + (t2 - t1) * 6 * t;
  if (t < 0.5) return t2;
  if (t < 2.0 / 3) return t1 + (t2 - t1) * 6 * (2.0 / 3 - t);
  return t1;
}

std::uint8_t ToByte(double c) { return static_cast<std::uint8_t>(VvMath::Round(Clamp01(c) * 255)); }

// Below the threshold a straight line replaces the cube root, whose slope grows without bound near
// 0.
double LabF(double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; }
}  // namespace

THSLColor THSLColor::Create(TUIColor color) {
  THSLColor h;
  h.red_ = std::uint8_t(color.R());
  h.green_ = std::uint8_t(color.G());
  h.blue_ = std::uint8_t(color.B());
  const double r = color.Rd(), g = color.Gd(), b = color.Bd();
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const double delta = mx - mn;
  h.lum_ = (mx + mn) / 2;
  // A grey (max equals min) keeps hue and saturation at 0.
  if (delta <= kZero) return h;
  h.sat_ = h.lum_ < 0.5 ? delta / (mx + mn) : delta / (2 - mx - mn);
  // The largest channel is told by its byte: a channel's fraction may be held wider (x87)
  // than the maximum it is compared with, and then never equal it.
  const int top = std::max({h.red_, h.green_, h.blue_});
  // Adding 360 before the modulus keeps a red-led hue positive: r = 1, g = 0, b = 0.5 gives -30 +
  // 360 = 330.
  if (h.red_ == top) h.hue_ = VvMath::Modulus((g - b) * 60 / delta + 360, 360);
  else if (h.green_ == top) h.hue_ = (b - r) * 60 / delta + 120;
  else h.hue_ = (r - g) * 60 / delta + 240;
  return h;
}

THSLColor THSLColor::Create(double hue, double sat, double lum) {
  THSLColor h;
  // Wrapped in one step: adding 360 until positive never ends for a huge negative hue.
  hue = std::isfinite(hue) ? VvMath::Modulus(hue, 360) : 0;
  if (hue < 0) hue += 360;
  if (hue >= 360) hue = 0;
  h.hue_ = hue;
  h.sat_ = Clamp01(sat);
  h.lum_ = Clamp01(lum);
  // With lum 0.25 and sat 1: t2 = 0.5, t1 = 0, so hue 0 gives red 0.5, green and blue 0, byte 128
  // for red.
  const double t2 = h.lum_ < 0.5 ? h.lum_ * (1 + h.sat_) : h.lum_ + h.sat_ - h.lum_ * h.sat_;
  const double t1 = 2 * h.lum_ - t2;
  const double k = h.hue_ / 360;
  h.red_ = ToByte(HueComponent(t1, t2, k + 1.0 / 3));
  h.green_ = ToByte(HueComponent(t1, t2, k));
  h.blue_ = ToByte(HueComponent(t1, t2, k - 1.0 / 3));
  return h;
}

double THSLColor::ApplyTint(double lum, double tint) {
  lum = Clamp01(lum);
  tint = std::clamp(tint, -1.0, 1.0);
  // lum 0.5 with tint -0.2 gives 0.4; with tint 0.2 it gives 0.5 * 0.8 + 0.2 = 0.6.
  return tint < 0 ? lum * (1 + tint) : lum * (1 - tint) + tint;
}

double THSLColor::GetTint(double before, double after) {
  before = Clamp01(before);
  after = Clamp01(after);
  if (before == after) return 0;
  // Inverse of ApplyTint: before 0.5, after 0.6 gives 0.1 / 0.5 = 0.2; from 1 nothing can be
  // lighter, so 0.
  if (after > before) return std::fabs(1 - before) < kZero ? 0 : (after - before) / (1 - before);
  // before 0.5, after 0.4 gives -0.2; from 0 nothing can be darker, so 0.
  return std::fabs(before) < kZero ? 0 : after / before - 1;
}

double THSLColor::DistanceSquared(double hue1, double x1, double hue2, double x2) {
  const double angle = std::fabs(hue1 - hue2) * std::numbers::pi / 180;
  // Both magnitudes are flattened by a fifth power root, then placed as vectors at their hues; the
  // across-hue part weighs 100 and the along-hue part 32, so for equal hues only 32 * (a - b)^2
  // remains.
  const double a = std::pow(x1, 0.2), b = std::pow(x2, 0.2);
  const double s = std::sin(angle) * b, c = a - b * std::cos(angle);
  return 100 * s * s + 32 * c * c;
}

int THSLColor::CompareTo(const THSLColor& other) const {
  // Hue, then saturation, then luminance decide; the stored bytes take no part.
  if (int c = CompareDoubles(hue_, other.hue_)) return c;
  if (int c = CompareDoubles(sat_, other.sat_)) return c;
  return CompareDoubles(lum_, other.lum_);
}

std::int32_t THSLColor::GetHashCode() const {
  return HashCoder::GetHash({HashCoder::Hash(hue_), HashCoder::Hash(sat_), HashCoder::Hash(lum_)});
}

TScRGBColor TScRGBColor::Create(TUIColor color) {
  return TScRGBColor(RGBtoSRGB(color.Rd()), RGBtoSRGB(color.Gd()), RGBtoSRGB(color.Bd()));
}

double TScRGBColor::RGBtoSRGB(double c) {
  c = Clamp01(c);
  // sRGB decoding: a straight segment up to 0.04045, then a 2.4 power; 0.5 gives about 0.214.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double TScRGBColor::SRGBtoRGB(double c) {
  c = Clamp01(c);
  // The inverse curve: 0.214 gives back about 0.5.
  return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

int TScRGBColor::To255(double c) { return int(VvMath::Round(Clamp01(c) * 255)); }

int TScRGBColor::CompareTo(const TScRGBColor& other) const {
  if (int c = CompareDoubles(LinearRed, other.LinearRed)) return c;
  if (int c = CompareDoubles(LinearGreen, other.LinearGreen)) return c;
  return CompareDoubles(LinearBlue, other.LinearBlue);
}

std::int32_t TScRGBColor::GetHashCode() const {
  return HashCoder::GetHash(
      {HashCoder::Hash(LinearRed), HashCoder::Hash(LinearGreen), HashCoder::Hash(LinearBlue)});
}

TLabColor TLabColor::Create(TUIColor color) {
  TLabColor lab;
  lab.Red = std::uint8_t(color.R());
  lab.Green = std::uint8_t(color.G());
  lab.Blue = std::uint8_t(color.B());
  const double r = TScRGBColor::RGBtoSRGB(color.Rd());
  const double g = TScRGBColor::RGBtoSRGB(color.Gd());
  const double b = TScRGBColor::RGBtoSRGB(color.Bd());
  // Linear RGB to XYZ; white (1, 1, 1) gives x 0.950456, y 1 and z 1.088754, which the white point
  // divides back to about 1, so white lands at L 100, a and b near 0.
  const double x = 0.412453 * r + 0.357580 * g + 0.180423 * b;
  const double y = 0.212671 * r + 0.715160 * g + 0.072169 * b;
  const double z = 0.019334 * r + 0.119193 * g + 0.950227 * b;
  const double fy = LabF(y);
  lab.LabL = 116 * fy - 16;
  lab.LabA = 500 * (LabF(x / 0.9505) - fy);
  lab.LabB = 200 * (fy - LabF(z / 1.089));
  return lab;
}

double TLabColor::DistanceSquared(const TLabColor& a, const TLabColor& b) {
  const double dl = a.LabL - b.LabL, da = a.LabA - b.LabA, db = a.LabB - b.LabB;
  return dl * dl + da * da + db * db;
}

}  // namespace vv
