// Number-format texts, cell texts and date texts from arbitrary input: rendering and reading
// must never crash or throw.
#include "fuzz/FuzzInput.h"
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Source/Core/Formats/DateTimeParser.h"
#include "Source/Core/Formats/NumberFormat.h"
#include "Source/Core/Formats/VvNumberFormat.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"

namespace {

// Minimal format workbook: zeros are never hidden, the date system follows Dates1904, and palette
// position n comes back as TUIColor::FromArgb(n, 0, 0).
class Workbook : public vv::IFormatWorkbook {
 public:
  bool Dates1904 = false;
  bool Get_HideZeroValues() const override { return false; }
  bool Get_OptionsDates1904() const override { return Dates1904; }
  vv::TUIColor GetColorPalette(std::int32_t position) const override { return vv::TUIColor::FromArgb(position, 0, 0); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double value = 0;
  std::u16string text;
  SplitFuzzInput(data, size, value, text);
  Workbook wb;
  // The parity of the input size picks the date system, so both date bases are reached without
  // spending an input byte.
  wb.Dates1904 = (size & 1) != 0;
  for (std::u16string_view culture : {u"en-US", u"de-DE"}) {
    // The culture is set before each pass, so the formatting and reading below run once under each
    // culture.
    platform::SetCulture(culture);
    vv::TUIColor color;
    bool hasDate, hasTime;
    vv::TAdaptativeFormats ad;
    vv::TVvNumberFormat::FormatValue(vv::TCellValue(value), text, color, &wb, hasDate, hasTime, ad);
    // This text-cell pass gives nullptr for the workbook, so formatting also runs with no palette
    // or date system at all.
    vv::TVvNumberFormat::FormatValue(vv::TCellValue(u"abc"), text, color, nullptr, hasDate, hasTime, ad);
    double v;
    vv::ConvertToNumber(text, true, v);
    vv::ConvertDateToNumber(text, v);
  }
  return 0;
}
