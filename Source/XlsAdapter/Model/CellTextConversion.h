// Typing of cell text: empty, number, Boolean, date or time, or text, each with the number
// format that shows it as it was typed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Source/XlsAdapter/Model/ExcelFile.h"
#include "platform/FormatSettings.h"

namespace vv {

class TCellTextConversion {
 public:
  // The typed value of `value` for a cell of format XF (-1: no cell yet). XF comes back as
  // the format the cell is to get, added to the file's cell formats when new.
  static void ConvertString(TExcelFile& file, const TRichString& value, std::int32_t& XF, TCellValue& result,
                            const TDateFormats& dateFormats);

  // Without a formula engine no text is a formula: "=..." and "{..." go on as plain text, so
  // text from a statement never becomes a live formula.
  static bool IsFormula(std::u16string_view text);

  // Built-in format id for a date or time text, by the culture's separators in it.
  static std::int32_t CalcInternalFormatId(std::u16string_view text);
  // formatText when it renders dateTime exactly as `text`, else "".
  static std::u16string TryGetExactDate(TExcelFile& file, std::u16string_view text, const std::u16string& formatText,
                                        double dateTime);
  // The format of a text with a currency symbol, laid out by the culture's currency settings.
  static std::u16string CurrencyFormat(std::u16string_view text, const platform::TFormatSettings& culture);
};

}  // namespace vv
