/*
 * Reads and writes a sheet's tab colour in its SHEETEXT record. A short form holds only a colour
 * index. A longer form, marked by a size field of at least LongSize, also stores a colour type,
 * value and tint. Reading prefers the longer form's typed colour and falls back to the index;
 * writing upgrades a short record to the longer form and keeps both forms in step.
 */
#include "Source/XlsAdapter/Records/SheetExtRecord.h"

#include <bit>

namespace vv {
namespace {

constexpr std::int32_t SizePos = 12, PlainPos = 16, OptionalPos = 20, TypePos = 24, ValuePos = 28, TintPos = 32;
// Colour types of the longer form.
constexpr std::uint32_t IndexedType = 1, RgbType = 2, ThemeType = 3;

}  // namespace

TSheetExtRecord::TSheetExtRecord() : TClonable(RecordId, TBytes(LongSize)) {
  // The body repeats the record id at offset 0 and stores its own length at offset 12. A new
  // record starts in the long form.
  SetWord(0, RecordId);
  SetCardinal(SizePos, LongSize);
  Data[PlainPos] = NoColor;
  Data[OptionalPos] = NoColor | 0x80;  // conditional formats calculated
}

TExcelColor TSheetExtRecord::Get_TabColor() const {
  // The typed colour is used only when both the buffer and its size field reach LongSize and the
  // type is one of the three known ones.
  if (Get_DataSize() >= LongSize && GetCardinal(SizePos) >= LongSize) {
    const std::int64_t type = GetCardinal(TypePos);
    if (type == IndexedType || type == RgbType || type == ThemeType)
      return TExcelColor::FromBiff8(Data, TypePos, TintPos, static_cast<std::int32_t>(type), false, ValuePos, ValuePos);
  }
  if (Get_DataSize() < OptionalPos) return TExcelColor::Automatic();
  // Only the bits under NoColor hold the index; the remaining bits of the byte are flags.
  const std::int32_t index = Data[PlainPos] & NoColor;
  return index == NoColor ? TExcelColor::Automatic() : TExcelColor::FromBiff8ColorIndex(index);
}

void TSheetExtRecord::Set_TabColor(const TExcelColor& color, const IFormatWorkbook* workbook) {
  if (Get_DataSize() < LongSize || GetCardinal(SizePos) < LongSize) {
    // A buffer that is already long enough keeps its bytes and only gets the id and size. A
    // shorter one is grown with zeros and gets the 0x80 flag, as in the constructor.
    const bool hadFlags = Get_DataSize() >= LongSize;
    if (!hadFlags) Data.resize(LongSize);
    SetWord(0, RecordId);
    SetCardinal(SizePos, LongSize);
    if (!hadFlags) Data[OptionalPos] = 0x80;
  }
  const auto index = static_cast<std::uint8_t>(
      color.IsAutomatic() ? NoColor : color.GetBiff8ColorIndex(workbook, AutoNone) & NoColor);
  Data[PlainPos] = static_cast<std::uint8_t>((Data[PlainPos] & ~NoColor) | index);
  // Both index bytes change only their NoColor bits, so flags such as 0x80 survive.
  Data[OptionalPos] = static_cast<std::uint8_t>((Data[OptionalPos] & ~NoColor) | index);
  std::uint32_t type = 0, value = 0;
  switch (color.ColorType()) {
    case TColorType::Indexed: type = IndexedType; value = index; break;
    case TColorType::RGB: {
      const std::uint32_t argb = color.RGB();  // stored as red, green, blue, alpha bytes
      type = RgbType;
      // Red and blue are swapped and alpha is dropped: ARGB 0xFF112233 becomes 0x00332211.
      value = (argb >> 16 & 0xFF) | (argb & 0xFF00) | (argb & 0xFF) << 16;
      break;
    }
    case TColorType::Theme: type = ThemeType; value = static_cast<std::uint32_t>(color.Theme()); break;
    // Other colour types, including automatic, store type and value 0.
    default: break;
  }
  SetCardinal(TypePos, type);
  SetCardinal(ValuePos, value);
  // The double's 64-bit pattern is written as two 32-bit halves, low half first; automatic colours
  // store 0.0.
  const auto tint = std::bit_cast<std::uint64_t>(color.IsAutomatic() ? 0.0 : color.Tint());
  SetCardinal(TintPos, static_cast<std::uint32_t>(tint));
  SetCardinal(TintPos + 4, static_cast<std::uint32_t>(tint >> 32));
}

}  // namespace vv
