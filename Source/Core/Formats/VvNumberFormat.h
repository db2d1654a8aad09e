// Rendering cell values through number-format texts ("#,##0.00;[Red](#,##0.00)", "d-mmm-yy",
// "[h]:mm", "# ?/?", "@") as a spreadsheet shows them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Source/Core/Formats/AdaptativeFormats.h"
#include "Source/Core/CellValue.h"
#include "Source/Core/FormatWorkbook.h"
#include "Source/Core/RichString.h"
#include "Source/Core/Formats/UIColor.h"
#include "platform/FormatSettings.h"

namespace vv {

class TFormatSections;

enum class TLocalDateTime { None, LongDate, LongTime };

class TVvNumberFormat {
 public:
  // Plain text; the colour is discarded. The workbook may be null.
  static std::u16string FormatValue(const TCellValue& value, std::u16string_view format, const IFormatWorkbook* workbook);
  static TRichString FormatValue(const TCellValue& value, std::u16string_view format, TUIColor& color,
                                 const IFormatWorkbook* workbook);
  static TRichString FormatValue(const TCellValue& value, std::u16string_view format, TUIColor& color,
                                 const IFormatWorkbook* workbook, bool& hasDate, bool& hasTime);
  static TRichString FormatValue(const TCellValue& value, std::u16string_view format, TUIColor& color,
                                 const IFormatWorkbook* workbook, bool& hasDate, bool& hasTime,
                                 TAdaptativeFormats& adaptive);
  // The core: also reports how many "%" the section held.
  static TRichString FormatValue(const TCellValue& value, std::u16string_view format, TUIColor& color,
                                 const IFormatWorkbook* workbook, bool& hasDate, bool& hasTime,
                                 int& percentCount, TAdaptativeFormats& adaptive);

  // As the core, with the percent count discarded.
  static TRichString FormatValue0(const TCellValue& value, std::u16string_view format, TUIColor& color,
                                  const IFormatWorkbook* workbook, bool& hasDate, bool& hasTime,
                                  TAdaptativeFormats& adaptive);
  static std::u16string XlsFormatValueEx2(const IFormatWorkbook* workbook, const TCellValue& value,
                                          const TFormatSections& sections, bool dates1904, TUIColor& color,
                                          bool& hasDate, bool& hasTime, int& percentCount,
                                          TAdaptativeFormats& adaptive);
  // A format with sections: the value by its kind.
  static std::u16string FormatWithFormat(const IFormatWorkbook* workbook, const TCellValue& value,
                                         const TFormatSections& sections, bool dates1904, TUIColor& color,
                                         bool& hasDate, bool& hasTime, int& percentCount,
                                         TAdaptativeFormats& adaptive);
  // A text value: unchanged, or through the text section.
  static std::u16string FormatText(const IFormatWorkbook* workbook, const std::u16string& text,
                                   const TFormatSections& sections, TUIColor& color, TAdaptativeFormats& adaptive);
  // The General rule.
  static std::u16string FormatEmptyFormat(const TCellValue& value);
  // One number section.
  static std::u16string FormatNumber(const IFormatWorkbook* workbook, bool dropSign, std::u16string_view section,
                                     double value, bool dates1904, TUIColor& color, bool& hasDate, bool& hasTime,
                                     int& percentCount, TAdaptativeFormats& adaptive);

  // A colour prefix at the start of a section; position is where the section goes on.
  static bool CheckColor(const IFormatWorkbook* workbook, std::u16string_view section, TUIColor& color, int& position);
  // A "[$symbol-LCID]" prefix at position: appends the symbol (quoted when `quote`) and switches
  // names and patterns to the locale. False when no prefix stands there.
  static bool CheckRegionalSettings(std::u16string_view section, platform::TFormatSettings& settings, int& position,
                                    bool quote, std::u16string& output);

  static TLocalDateTime GetLocalDateTime(std::u16string_view section, bool& hasDate, bool& hasTime);
  static std::u16string GetLocalDateTime(TLocalDateTime kind, double dateTime);
  // The format texts standing for the short date and short date-time built-in formats.
  static std::u16string Get_RegionalDateString();
  static std::u16string Get_RegionalDateTimeString();
  static bool HasDateOrTime(std::u16string_view format);

  // The text shown when no section serves a value or a date is out of range.
  static const std::u16string& Hashes();
};

}  // namespace vv
