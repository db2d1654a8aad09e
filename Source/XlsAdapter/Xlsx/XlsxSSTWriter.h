// The shared-strings part "/xl/sharedStrings.xml": every entry of the shared-string table as
// an si, numbered so that string cells can refer to it.
#pragma once
#include <cstdint>
#include <string_view>

#include "Source/XlsAdapter/Records/SST.h"
#include "Source/XlsAdapter/Xlsx/XlsxRichStringWriter.h"

namespace vv {

class TXlsxSSTWriter {
 public:
  static constexpr std::u16string_view SSTPart = u"/xl/sharedStrings.xml";
  static constexpr std::u16string_view SSTContentType =
      u"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";

  // Nothing for an empty table. Otherwise numbers the entries (their SaveIndex) in table order
  // and writes the part, related from the workbook with number sheetCount + 1. A text over
  // 32767 characters raises adapter message 60 before the part is created.
  static void WriteSST(TOpenXmlWriter& w, TSST& sst, std::int32_t sheetCount, const TRunFontLookup& fonts);

 private:
  static void WriteSi(TOpenXmlWriter& w, const TSSTEntry& entry, const TRunFontLookup& fonts);
};

}  // namespace vv
