// Date and number patterns and number texts from arbitrary input: must never crash or throw.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/Format.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double value = 0;
  if (size >= sizeof value) {
    std::memcpy(&value, data, sizeof value);
    data += sizeof value;
    size -= sizeof value;
  }
  const std::u16string text = platform::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  for (std::u16string_view culture : {u"en-US", u"de-DE", u"ja-JP"}) {
    platform::TFormatSettings fs;
    platform::FindCulture(culture, fs);
    platform::FormatFloat(text, value, fs);
    platform::FormatFloat(text, 1234.5678, fs);
    platform::FormatDateTime(text, value, fs);
    platform::FormatDateTime(text, 45356.75, fs);
    platform::FloatToStr(value, fs);
    double parsed = 0;
    platform::TryStrToFloat(text, parsed, fs);
  }
  int n = 0;
  platform::TryStrToInt(text, n);
  return 0;
}
