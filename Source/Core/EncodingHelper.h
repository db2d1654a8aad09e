// Names of Windows code pages and range-checked access to an encoding's conversions.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Source/Core/BitConverter.h"
#include "Source/Core/Encoding.h"

namespace vv {

struct TEncodingHelper {
  // The web (IANA) charset name of a code page ("utf-8" for 65001); empty when unknown.
  static std::u16string WebName(std::int32_t codePage);
  static std::u16string WebName(const TEncoding& encoding) { return WebName(encoding.CodePage()); }

  // Decodes byteCount bytes from byteIndex into chars from charIndex on, overwriting what is there;
  // returns the number of characters written. A byte range outside bytes, a charIndex outside
  // chars (its end included) or characters that do not fit raise EArgumentOutOfRangeException.
  static std::int32_t GetCharsX(const TEncoding& encoding, const TBytes& bytes, std::int32_t byteIndex,
                                std::int32_t byteCount, std::u16string& chars, std::int32_t charIndex);
  // Bytes the encoding makes of charCount characters from charIndex (range checked as above).
  static std::int32_t GetByteCountX(const TEncoding& encoding, std::u16string_view chars, std::int32_t charIndex,
                                    std::int32_t charCount);
  // Characters the encoding makes of byteCount bytes from byteIndex (range checked as above).
  static std::int32_t GetCharCountX(const TEncoding& encoding, const TBytes& bytes, std::int32_t byteIndex,
                                    std::int32_t byteCount);
};

}  // namespace vv
