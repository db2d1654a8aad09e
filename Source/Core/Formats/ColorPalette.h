// The standard 56-colour BIFF8 palette and the nearest-colour search over a palette.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "Source/Core/Formats/ColorSpaces.h"
#include "Source/Core/Formats/UIColor.h"

namespace vv {

class TColorPalette {
 public:
  static constexpr std::int32_t Count = 56;

  // Entry 0-55 (BIFF8 colour code 8-63) as stored in a PALETTE record: 0x00BBGGRR.
  static std::uint32_t StandardEntry(std::int32_t entry);
  // Entry 0-55 as an opaque colour.
  static TUIColor StandardColor(std::int32_t entry);
  // Entry 0-55 in Lab.
  static const TLabColor& StandardLab(std::int32_t entry);

  // The result of a search: a 1-based position, and whether that position must now take the
  // searched colour (only when a used array was given and a free entry was found).
  struct TNearest {
    std::int32_t Position = 1;
    bool Replace = false;
  };

  // Nearest of the palette entries (labs[0] is position 1) by squared Lab distance; of equal
  // distances the lowest position wins and an exact match ends the search. With used (indexed
  // by position; 0-2 are taken to be used) an inexact colour goes to the nearest unused entry.
  // A used array shorter than 3 raises EArgumentOutOfRangeException.
  static TNearest Nearest(std::span<const TLabColor> labs, TUIColor color, std::vector<bool>* used = nullptr);
};

}  // namespace vv
