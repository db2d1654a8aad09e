// Spellings of formula tokens and of the cell error values.
#pragma once
#include <cstdint>
#include <string>

namespace vv {

enum class TFormulaToken : std::int32_t {
  fmErrStart = 0,      // "#"
  fmTrue = 1,          // "TRUE"
  fmFalse = 2,         // "FALSE"
  fmStartFormula = 3,  // "="
  fmFormulaDecimal = 4,
  fmFormulaThousands = 5,
  fmFunctionSep = 6,
  fmUnion = 7,
  fmIntersect = 8,  // " "
  fmOpenArray = 9,
  fmCloseArray = 10,
  fmOpenParen = 11,
  fmCloseParen = 12,
  fmArrayRowSep = 13,
  fmArrayColSep = 14,
  fmAbsoluteRef = 15,
  fmRangeSep = 16,
  fmSingleQuote = 17,
  fmExternalRef = 18,
  fmWorkbookOpen = 19,
  fmWorkbookClose = 20,
  fmTableText = 21,
  fmPlus = 22,
  fmMinus = 23,
  fmMul = 24,
  fmDiv = 25,
  fmPower = 26,
  fmPercent = 27,
  fmAnd = 28,
  fmLT = 29,
  fmLE = 30,
  fmEQ = 31,
  fmGE = 32,
  fmGT = 33,
  fmNE = 34,
  fmR1C1Row = 35,
  fmR1C1Col = 36,
  fmR1C1RelOpen = 37,
  fmR1C1RelClose = 38,
};

// A BIFF error code.
enum class TVvFormulaErrorValue : std::uint8_t {
  ErrNull = 0x00,
  ErrDiv0 = 0x07,
  ErrValue = 0x0F,
  ErrRef = 0x17,
  ErrName = 0x1D,
  ErrNum = 0x24,
  ErrNA = 0x2A,
  ErrGettingData = 0x2B,
};

// True exactly for the eight error codes above.
bool TVvFormulaErrorValueRTTI(std::uint8_t code);

class TFormulaMessages {
 public:
  static constexpr int TokenCount = 39;
  static constexpr int ErrStringCount = 44;

  // Out-of-range indexes raise std::out_of_range.
  static const std::u16string& TokenString(TFormulaToken token);
  static const std::u16string& TokenString(int token);
  static char16_t TokenChar(TFormulaToken token);
  static char16_t TokenChar(int token);
  // The error's text; empty for a code in 0..43 that names no error.
  static const std::u16string& ErrString(int code);
  static const std::u16string& ErrString(TVvFormulaErrorValue code) { return ErrString(static_cast<int>(code)); }
  // Exact (case-sensitive) match of an error text; no match raises core message 103 when
  // `raise` is set, else gives #N/A.
  static TVvFormulaErrorValue StringToErrCode(std::u16string_view text, bool raise);

  // The engine's invariant number conversions.
  static std::u16string FloatToString(double value);
  static double StringToFloat(std::u16string_view text);
};

}  // namespace vv
