// Cell text inside an element the caller started (si, is): one t for plain text, r elements
// with rPr and t for text with formatting runs.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "Source/Core/Formats/VvFont.h"
#include "Source/Core/RichString.h"
#include "Source/XlsAdapter/ExcelString.h"
#include "Source/XlsAdapter/Xlsx/OpenXmlWriter.h"

namespace vv {

// The workbook's font of a run's font index.
using TRunFontLookup = std::function<TVvFont(std::int32_t fontIndex)>;

class TXlsxRichStringWriter {
 public:
  // A string with formatting runs (option 0x08) as runs, any other as one t.
  // Its runs hold font indexes: without a lookup their rPr stay empty.
  static void WriteRichOrPlainText(TOpenXmlWriter& w, const TRunFontLookup& fonts, const TExcelString& text);
  static void WriteRichOrPlainText(TOpenXmlWriter& w, const TRichString& text);
  // Text before the first run as an r without rPr; a run reaching no character writes nothing.
  static void WriteRichText(TOpenXmlWriter& w, std::span<const TRTFRun> runs, std::u16string_view text,
                            bool writeFonts = true);
  static void WriteT(TOpenXmlWriter& w, std::u16string_view text);
};

}  // namespace vv
