// The PALETTE record: the workbook's 56 colours (BIFF8 codes 8-63) as stored, as colours, in
// Lab for the nearest-colour search, and as a set for membership tests.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "Source/Core/Formats/ColorPalette.h"
#include "Source/Core/Formats/ColorSpaces.h"
#include "Source/XlsAdapter/BaseRecord.h"

namespace vv {

class TPaletteRecord : public TClonable<TPaletteRecord, TxBaseRecord> {
 public:
  static constexpr std::int32_t Id = 0x0092;
  static constexpr std::int32_t BodySize = 2 + 4 * TColorPalette::Count;

  // A loaded body; one that is short or counts fewer than 56 colours is completed from the
  // standard palette.
  TPaletteRecord(std::int32_t id, TBytes body);
  static std::unique_ptr<TPaletteRecord> CreateStandard();

  static constexpr std::int32_t Count() { return TColorPalette::Count; }
  // Entry 0-55 as stored, 0x00BBGGRR; others raise adapter message 31.
  std::uint32_t GetColor(std::int32_t i) const;
  TUIColor GetRgbColor(std::int32_t i) const;
  const TLabColor& GetLabColor(std::int32_t i) const;
  std::span<const TLabColor> LabColors() const { return labColors_; }
  // Replaces entry 0-55 (the alpha is not stored); others raise adapter message 1.
  void SetColor(std::int32_t i, TUIColor color);
  // Whether an entry holds the colour, alpha included.
  bool ContainsColor(TUIColor color) const;
  bool IsStandard() const;
  std::int32_t PaletteVersion() const { return paletteVersion_; }
  // The nearest entry as a 1-based position (see TColorPalette::Nearest).
  TColorPalette::TNearest Nearest(TUIColor color, std::vector<bool>* used = nullptr) const {
    return TColorPalette::Nearest(LabColors(), color, used);
  }

 private:
  void CheckIndex(std::int32_t i) const;
  void SetEntry(std::int32_t i, TUIColor color);

  std::array<TUIColor, TColorPalette::Count> rgbColors_{};
  std::array<TLabColor, TColorPalette::Count> labColors_{};
  // How many entries hold each ARGB value.
  std::unordered_map<std::uint32_t, std::int32_t> colorSet_;
  std::int32_t paletteVersion_ = 0;
};

}  // namespace vv
