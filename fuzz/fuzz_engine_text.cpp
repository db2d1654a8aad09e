// Message templates and number texts of the workbook engine from arbitrary input: must never
// crash, and a number read back from its round-trip text must be the same number.
#include "fuzz/FuzzInput.h"
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "Source/Core/Convert.h"
#include "Source/Core/FloatText.h"
#include "Source/Core/StringFormat.h"
#include "Source/Core/VereVadFormatSettings.h"
#include "Source/Core/VvStrings.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double value = 0;
  std::u16string text;
  SplitFuzzInput(data, size, value, text);
  const auto& inv = vv::TVereVadFormatSettings::Invariant().Settings();

  vv::StringFormatInvariant(text, 255, value, true, u"text", static_cast<long long>(size));
  double parsed = 0;
  vv::TryStrToFloatEx(text, parsed, inv);
  vv::StrSplit(text, u",; ", true);
  vv::IndexOf0(text, u"aB", 1, 3);

  if (std::isfinite(value)) {
    std::u16string round = vv::Convert::ToStringRoundtrip(vv::Convert::InvariantCulture, value);
    double back = 0;
    if (!vv::TFloatText::TryParse(round, back, inv) || (back != value && value != 0)) std::abort();
  }
  return 0;
}
