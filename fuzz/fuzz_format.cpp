// Date and number patterns and number texts from arbitrary input: must never crash or throw.
#include "fuzz/FuzzInput.h"
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/Format.h"
#include "platform/Text.h"

// The pattern text is tried under each of three cultures in turn, each looked up into a fresh
// settings object, so separators and names change between passes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double value = 0;
  std::u16string text;
  SplitFuzzInput(data, size, value, text);
  for (std::u16string_view culture : {u"en-US", u"de-DE", u"ja-JP"}) {
    platform::TFormatSettings fs;
    platform::FindCulture(culture, fs);
    platform::FormatFloat(text, value, fs);
    // Fixed values (1234.5678 and 45356.75) run the same pattern beside the fuzzed value, so the
    // pattern is also applied to ordinary numbers and dates.
    platform::FormatFloat(text, 1234.5678, fs);
    platform::FormatDateTime(text, value, fs);
    platform::FormatDateTime(text, 45356.75, fs);
    platform::FloatToStr(value, fs);
    double parsed = 0;
    platform::TryStrToFloat(text, parsed, fs);
  }
  int n = 0;
  // TryStrToInt takes no settings, so it runs once after the loop.
  platform::TryStrToInt(text, n);
  return 0;
}
