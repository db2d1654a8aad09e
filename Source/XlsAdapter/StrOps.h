// Character-level work on BIFF8 strings: 8-bit or UTF-16 storage and reading characters that
// continue in the next record.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Source/Core/BitConverter.h"
#include "Source/Core/Encoding.h"

namespace vv {

class TxBaseRecord;

class StrOps {
 public:
  // True when any character is above U+00FF.
  static bool IsWide(std::u16string_view text);
  // Writes the low byte of every character from index on; false (stopping there) at the first
  // character above U+00FF. The buffer must hold them ("Index out of bounds").
  static bool CompressUnicode(std::u16string_view text, TBytes& buffer, std::int64_t index);
  // The same, writing "?" for characters above U+00FF; false when it did so.
  static bool CompressBestUnicode(std::u16string_view text, TBytes& buffer, std::int64_t index);
  // Each byte becomes the character with that code; count is cut to the bytes available.
  static void UnCompressUnicode(const TBytes& bytes, std::int64_t position, std::int64_t count, std::u16string& text);
  // Byte size of the string at position: length field (unless the length is known), options,
  // run count and far-east size when flagged, characters, runs and far-east block. Fields
  // outside the array raise adapter message 14.
  static std::int64_t GetStrLen(bool lengthIs16Bit, const TBytes& bytes, std::int64_t position,
                                std::int32_t knownLength = 0, bool useKnownLength = false);
  // Reads a string from one array without CONTINUE handling; runs and far-east data are skipped
  // but counted in byteCount. Characters beyond the array are cut off.
  static void GetSimpleString(bool lengthIs16Bit, const TBytes& bytes, std::int64_t position, std::u16string& text,
                              std::int64_t& byteCount, std::int32_t knownLength = 0, bool useKnownLength = false);
  // Appends characters until text holds characterCount of them, entering the next CONTINUE
  // link (whose first byte is a fresh options byte) when a body runs out; a UTF-16 part adds
  // 0x01 to options. Running out of data raises adapter message 14.
  static void ReadStr(TxBaseRecord*& record, std::int32_t& position, std::u16string& text,
                      std::int32_t characterCount, std::uint8_t& options, std::uint8_t currentOptions);

  // Reads a string of the older format at position: the length field (1 or 2 bytes) and that
  // many bytes in the encoding's code page. byteCount is the size with the length field. A
  // length field or bytes beyond the array raise adapter message 14.
  static void GetBiff5String(bool lengthIs16Bit, const TBytes& bytes, std::int64_t position,
                             const TEncoding& encoding, std::u16string& text, std::int64_t& byteCount);
  // Replaces the older-format string at position in data with the same text as a BIFF8 string
  // with a 2-byte length field (8-bit characters unless one is above U+00FF), moving the bytes
  // after it; returns the new string's byte size. Errors as GetBiff5String; data is then unchanged.
  static std::int64_t GetBiff8StringFromBiff5(bool lengthIs16Bit, TBytes& data, std::int64_t position,
                                              const TEncoding& encoding);
};

}  // namespace vv
