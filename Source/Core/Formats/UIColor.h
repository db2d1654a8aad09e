// An ARGB colour value with a distinct empty state.
#pragma once
#include <cstdint>

namespace vv {

class TUIColor {
 public:
  // The empty colour: no colour at all.
  constexpr TUIColor() = default;

  // Keeps the low 32 bits (alpha, red, green, blue from the top byte down).
  static constexpr TUIColor Create(std::int64_t value) {
    return TUIColor(static_cast<std::uint64_t>(value) & 0xFFFFFFFFu);
  }
  static constexpr TUIColor FromArgb(int a, int r, int g, int b) {
    return TUIColor((std::uint64_t(a & 0xFF) << 24) | (std::uint64_t(r & 0xFF) << 16) |
                    (std::uint64_t(g & 0xFF) << 8) | std::uint64_t(b & 0xFF));
  }
  static constexpr TUIColor FromArgb(int r, int g, int b) { return FromArgb(255, r, g, b); }
  static constexpr TUIColor FromArgb(int alpha, TUIColor c) { return FromArgb(alpha, c.R(), c.G(), c.B()); }
  static constexpr TUIColor FromArgb(std::int32_t value) { return Create(std::uint32_t(value)); }
  static constexpr TUIColor Empty() { return TUIColor(); }

  constexpr bool IsEmpty() const { return value_ == kEmpty; }
  // The low 32 bits; the empty colour gives 0x00FFFFFF.
  constexpr std::uint32_t ToArgb() const { return IsEmpty() ? 0x00FFFFFFu : std::uint32_t(value_); }
  constexpr int A() const { return IsEmpty() ? 0 : int((value_ >> 24) & 0xFF); }
  constexpr int R() const { return int((value_ >> 16) & 0xFF); }
  constexpr int G() const { return int((value_ >> 8) & 0xFF); }
  constexpr int B() const { return int(value_ & 0xFF); }
  double Rd() const { return R() / 255.0; }
  double Gd() const { return G() / 255.0; }
  double Bd() const { return B() / 255.0; }
  // The full 64-bit value (all bits set for the empty colour).
  constexpr std::uint64_t Value() const { return value_; }
  // Swaps bits 0-7 with 16-23 and keeps 8-15; the result has alpha 0.
  static constexpr TUIColor BgrToRgb(std::int64_t value) {
    const auto v = static_cast<std::uint64_t>(value);
    return TUIColor(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
  }
  // Colours are never named.
  static constexpr bool IsNamedColor() { return false; }
  // A platform colour integer (red in the low byte): 0x1FFFFFFF is no colour, a non-zero top
  // byte a system colour number, else 0x00BBGGRR.
  static TUIColor FromPlatform(std::uint32_t value);
  // System colour 0xFF000000 + n of the fixed scheme; unknown numbers give opaque white.
  static TUIColor SysColor(std::uint32_t value);

  friend constexpr bool operator==(TUIColor a, TUIColor b) { return a.value_ == b.value_; }

 private:
  static constexpr std::uint64_t kEmpty = ~std::uint64_t(0);
  constexpr explicit TUIColor(std::uint64_t v) : value_(v) {}
  std::uint64_t value_ = kEmpty;
};

// The fixed system colours the engine uses instead of asking the operating system.
struct TUISystemColors {
  static TUIColor ScrollBar() { return TUIColor::SysColor(0xFF000000u + 0); }
  static TUIColor ActiveCaption() { return TUIColor::SysColor(0xFF000000u + 2); }
  static TUIColor InactiveCaption() { return TUIColor::SysColor(0xFF000000u + 3); }
  static TUIColor Menu() { return TUIColor::SysColor(0xFF000000u + 4); }
  static TUIColor Window() { return TUIColor::SysColor(0xFF000000u + 5); }
  static TUIColor WindowFrame() { return TUIColor::SysColor(0xFF000000u + 6); }
  static TUIColor MenuText() { return TUIColor::SysColor(0xFF000000u + 7); }
  static TUIColor WindowText() { return TUIColor::SysColor(0xFF000000u + 8); }
  static TUIColor ActiveCaptionText() { return TUIColor::SysColor(0xFF000000u + 9); }
  static TUIColor ActiveBorder() { return TUIColor::SysColor(0xFF000000u + 10); }
  static TUIColor InactiveBorder() { return TUIColor::SysColor(0xFF000000u + 11); }
  static TUIColor AppWorkspace() { return TUIColor::SysColor(0xFF000000u + 12); }
  static TUIColor Highlight() { return TUIColor::SysColor(0xFF000000u + 13); }
  static TUIColor HighlightText() { return TUIColor::SysColor(0xFF000000u + 14); }
  static TUIColor Control() { return TUIColor::SysColor(0xFF000000u + 15); }
  static TUIColor ButtonFace() { return TUIColor::SysColor(0xFF000000u + 15); }
  static TUIColor ButtonShadow() { return TUIColor::SysColor(0xFF000000u + 16); }
  static TUIColor ControlDarkDark() { return TUIColor::SysColor(0xFF000000u + 16); }
  static TUIColor GrayText() { return TUIColor::SysColor(0xFF000000u + 17); }
  static TUIColor ControlText() { return TUIColor::SysColor(0xFF000000u + 18); }
  static TUIColor InactiveCaptionText() { return TUIColor::SysColor(0xFF000000u + 19); }
  static TUIColor ButtonHighlight() { return TUIColor::SysColor(0xFF000000u + 20); }
  static TUIColor ControlLight() { return TUIColor::SysColor(0xFF000000u + 22); }
  static TUIColor ControlLightLight() { return TUIColor::SysColor(0xFF000000u + 22); }
  static TUIColor InfoText() { return TUIColor::SysColor(0xFF000000u + 23); }
  static TUIColor Info() { return TUIColor::SysColor(0xFF000000u + 24); }
  static TUIColor GradientActiveCaption() { return TUIColor::SysColor(0xFF000000u + 27); }
  static TUIColor GradientInactiveCaption() { return TUIColor::SysColor(0xFF000000u + 28); }
  static TUIColor MenuHighlight() { return TUIColor::SysColor(0xFF000000u + 29); }
  static TUIColor MenuBar() { return TUIColor::SysColor(0xFF000000u + 30); }
};

}  // namespace vv
