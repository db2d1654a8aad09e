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

  friend constexpr bool operator==(TUIColor a, TUIColor b) { return a.value_ == b.value_; }

 private:
  static constexpr std::uint64_t kEmpty = ~std::uint64_t(0);
  constexpr explicit TUIColor(std::uint64_t v) : value_(v) {}
  std::uint64_t value_ = kEmpty;
};

}  // namespace vv
