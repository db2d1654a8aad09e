// SHEETEXT: a future record holding the sheet's tab colour (a palette index, and in its longer
// form a full colour with tint) and the published and conditional-format calculation flags.
// Body: record header (12), size (4, 0x14 or 0x28), palette index (low 7 bits of a u32), and
// in the longer form: palette index and flags (u32), colour type (u32), colour value (u32),
// tint (double).
#pragma once
#include <cstdint>

#include "Source/Core/Formats/ExcelColor.h"
#include "Source/XlsAdapter/BaseRecord.h"

namespace vv {

class IFormatWorkbook;

class TSheetExtRecord : public TClonable<TSheetExtRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x0862;
  static constexpr std::int32_t LongSize = 40;

  // A loaded record.
  using TClonable::TClonable;
  // The longer form with an automatic tab colour and conditional formats calculated.
  TSheetExtRecord();

  // The full colour of the longer form when it names one, else the palette index; automatic
  // for a body too short to hold either.
  TExcelColor Get_TabColor() const;
  // Writes the longer form, keeping the flags and any bytes after it; workbook (nil allowed)
  // finds the palette index of an RGB or theme colour.
  void Set_TabColor(const TExcelColor& color, const IFormatWorkbook* workbook);
  // Flags of the longer form; a record without them counts as published with conditional
  // formats calculated.
  bool Get_CondFmtCalc() const { return !HasFlags() || (Data[FlagsPos] & 0x80) != 0; }
  bool Get_NotPublished() const { return HasFlags() && (Data[FlagsPos + 1] & 0x01) != 0; }

 private:
  static constexpr std::uint8_t NoColor = 0x7F;
  static constexpr std::int32_t FlagsPos = 20;  // palette index and flags of the longer form
  bool HasFlags() const { return Get_DataSize() >= LongSize && GetCardinal(12) >= LongSize; }
};

}  // namespace vv
