/*
 * Holds the standard palette as 0xRRGGBB words, builds its Lab form once on first use, and
 * searches a Lab palette for the entry nearest a colour. StandardEntry reorders a table word into
 * PALETTE byte order, StandardColor adds an opaque alpha byte, and StandardLab reads from the
 * cached Lab array. Nearest runs one search over every position and, when the match is inexact and
 * a used array is given, a second search limited to unused positions, marking in the array
 * whichever position it returns.
 */
#include "Source/Core/Formats/ColorPalette.h"

#include <array>

#include "Source/Core/SysExceptions.h"

namespace vv {

namespace {

// Codes 8-63 as red, green, blue.
constexpr std::uint32_t kStandardRgb[TColorPalette::Count] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// A lambda fills the array on the first call only; every later call returns that same
// function-local static.
const std::array<TLabColor, TColorPalette::Count>& StandardLabs() {
  static const auto labs = [] {
    std::array<TLabColor, TColorPalette::Count> a;
    for (std::int32_t i = 0; i < TColorPalette::Count; ++i) a[i] = TLabColor::Create(TColorPalette::StandardColor(i));
    return a;
  }();
  return labs;
}

// Nearest position among those the filter accepts; 0 when it accepts none.
template <class Filter>
std::int32_t Search(std::span<const TLabColor> labs, const TLabColor& lab, Filter accept, bool& exact) {
  // best == 0 means nothing has been accepted yet, so bestDistance is read only after a first
  // candidate has set it.
  std::int32_t best = 0;
  double bestDistance = 0;
  exact = false;
  // i is the 1-based position and labs[i - 1] its colour, so a filter indexed by position needs no
  // shift.
  for (std::int32_t i = 1; i <= std::int32_t(labs.size()); ++i) {
    if (!accept(i)) continue;
    const double d = TLabColor::DistanceSquared(lab, labs[i - 1]);
    // Strict < keeps the lowest position among equal distances; a distance of 0 cannot be beaten,
    // so the scan stops there.
    if (best == 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
      if (d == 0) {
        exact = true;
        break;
      }
    }
  }
  return best;
}

}  // namespace

// Red and blue bytes trade places and green stays: 0x123456 becomes 0x563412.
std::uint32_t TColorPalette::StandardEntry(std::int32_t entry) {
  const std::uint32_t rgb = kStandardRgb[entry];
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16);
}

TUIColor TColorPalette::StandardColor(std::int32_t entry) {
  return TUIColor::Create(0xFF000000u | kStandardRgb[entry]);
}

const TLabColor& TColorPalette::StandardLab(std::int32_t entry) { return StandardLabs()[entry]; }

TColorPalette::TNearest TColorPalette::Nearest(std::span<const TLabColor> labs, TUIColor color,
                                               std::vector<bool>* used) {
  const TLabColor lab = TLabColor::Create(color);
  bool exact = false;
  const std::int32_t nearest = Search(labs, lab, [](std::int32_t) { return true; }, exact);
  if (exact) {
    // An exact match changes no palette entry; it is only marked as used when the array reaches
    // its position.
    if (used != nullptr && nearest < std::int32_t(used->size())) (*used)[nearest] = true;
    return {nearest, false};
  }
  if (used == nullptr) return {nearest, false};
  if (used->size() < 3) throw EArgumentOutOfRangeException(u"Range check error");
  (*used)[0] = (*used)[1] = (*used)[2] = true;
  // Positions past the end of the array count as taken, so only tracked positions can be handed
  // out.
  const auto isFree = [used](std::int32_t i) { return i < std::int32_t(used->size()) && !(*used)[i]; };
  const std::int32_t free = Search(labs, lab, isFree, exact);
  // Every tracked entry is taken: the nearest entry is reused as it is, without replacement.
  if (free == 0) {
    if (nearest < std::int32_t(used->size())) (*used)[nearest] = true;
    return {nearest, false};
  }
  (*used)[free] = true;
  return {free, true};
}

}  // namespace vv
