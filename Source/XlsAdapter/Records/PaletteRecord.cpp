/*
 * Keeps a PALETTE record's body and mirrors each entry as an RGB colour and a Lab colour. A count
 * map tells ContainsColor which colours are present. Damaged or short loaded bodies are filled
 * from the standard palette. SetColor keeps the body bytes, the cached colours and the counts in
 * step, and bumps a version number on each change.
 */
#include "Source/XlsAdapter/Records/PaletteRecord.h"

#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

namespace {

// Body: a u16 count, then 4 bytes per entry. Each standard entry is stored low byte first.
TBytes StandardBody() {
  TBytes body(TPaletteRecord::BodySize, 0);
  body[0] = TColorPalette::Count;
  for (std::int32_t i = 0; i < TColorPalette::Count; ++i) {
    const std::uint32_t entry = TColorPalette::StandardEntry(i);
    for (int b = 0; b < 4; ++b) body[std::size_t(2 + 4 * i + b)] = std::uint8_t(entry >> (8 * b));
  }
  return body;
}

}  // namespace

TPaletteRecord::TPaletteRecord(std::int32_t id, TBytes body) : TClonable(id, std::move(body)) {
  const bool shortBody = Data.size() < std::size_t(BodySize);
  // A short body, or a stored count below Count, is patched so that every entry index stays within
  // Data.
  if (shortBody || (Data[0] | Data[1] << 8) < TColorPalette::Count) {
    static const TBytes standard = StandardBody();
    if (shortBody) {
      const std::size_t have = Data.size();
      Data.resize(BodySize);
      // Only the missing tail comes from the standard palette. For example, a 10-byte body keeps
      // its first two entries.
      std::copy(standard.begin() + std::ptrdiff_t(have), standard.end(), Data.begin() + std::ptrdiff_t(have));
    }
    // The count is forced to Count whether the body was short or only gave a smaller count.
    Data[0] = TColorPalette::Count;
    Data[1] = 0;
  }
  for (std::int32_t i = 0; i < TColorPalette::Count; ++i) {
    const std::uint8_t* e = &Data[std::size_t(2 + 4 * i)];
    // The fourth byte of each entry is not used for the cached colours.
    SetEntry(i, TUIColor::FromArgb(e[0], e[1], e[2]));
  }
}

std::unique_ptr<TPaletteRecord> TPaletteRecord::CreateStandard() {
  return std::make_unique<TPaletteRecord>(Id, StandardBody());
}

void TPaletteRecord::CheckIndex(std::int32_t i) const {
  if (i < 0 || i >= TColorPalette::Count)
    XlsMessages::ThrowException(31, i, u"Palette Color Index", 0, TColorPalette::Count - 1);
}

std::uint32_t TPaletteRecord::GetColor(std::int32_t i) const {
  CheckIndex(i);
  const std::uint8_t* e = &Data[std::size_t(2 + 4 * i)];
  return std::uint32_t(e[0]) | std::uint32_t(e[1]) << 8 | std::uint32_t(e[2]) << 16 | std::uint32_t(e[3]) << 24;
}

TUIColor TPaletteRecord::GetRgbColor(std::int32_t i) const {
  CheckIndex(i);
  return rgbColors_[std::size_t(i)];
}

const TLabColor& TPaletteRecord::GetLabColor(std::int32_t i) const {
  CheckIndex(i);
  return labColors_[std::size_t(i)];
}

void TPaletteRecord::SetEntry(std::int32_t i, TUIColor color) {
  rgbColors_[std::size_t(i)] = color;
  labColors_[std::size_t(i)] = TLabColor::Create(color);
  // This counts entries per ARGB instead of using a flag, so a colour used twice stays present
  // after one of its entries is changed.
  ++colorSet_[color.ToArgb()];
}

void TPaletteRecord::SetColor(std::int32_t i, TUIColor color) {
  if (i < 0 || i >= TColorPalette::Count) XlsMessages::ThrowException(1, i, TColorPalette::Count - 1);
  std::uint8_t* e = &Data[std::size_t(2 + 4 * i)];
  e[0] = std::uint8_t(color.R());
  e[1] = std::uint8_t(color.G());
  e[2] = std::uint8_t(color.B());
  // The fourth byte is written as 0, which IsStandard then compares along with the colour bytes.
  e[3] = 0;
  const auto old = colorSet_.find(rgbColors_[std::size_t(i)].ToArgb());
  // The old colour's count is dropped, and the colour is removed once no entry holds it, before
  // the new colour is counted.
  if (old != colorSet_.end() && --old->second == 0) colorSet_.erase(old);
  SetEntry(i, color);
  // The increment goes through unsigned, so it wraps instead of overflowing the signed value.
  paletteVersion_ = std::int32_t(std::uint32_t(paletteVersion_) + 1u);
}

bool TPaletteRecord::ContainsColor(TUIColor color) const { return colorSet_.contains(color.ToArgb()); }

bool TPaletteRecord::IsStandard() const {
  for (std::int32_t i = 0; i < TColorPalette::Count; ++i)
    if (GetColor(i) != TColorPalette::StandardEntry(i)) return false;
  return true;
}

}  // namespace vv
