// A string as BIFF8 records store it: length field, options byte (0x01 UTF-16 characters,
// 0x04 far-east block, 0x08 formatting runs), characters, 4-byte runs and far-east bytes.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Source/Core/BitConverter.h"
#include "Source/Core/RichString.h"

namespace vv {

class TxBaseRecord;
class TBaseRecordLoader;

// One formatting run: the first character it formats and the font index.
struct TExcelRun {
  std::uint16_t FirstChar = 0;
  std::uint16_t FontIndex = 0;
};

struct TExcelString {
  static constexpr std::uint8_t WideChars = 0x01;
  static constexpr std::uint8_t FarEastFlag = 0x04;
  static constexpr std::uint8_t RichTextFlag = 0x08;

  std::int32_t LengthFieldSize = 0;  // 1 or 2
  std::uint8_t OptionFlags = 0;
  std::u16string Data;
  TBytes RichTextFormats;  // 4 bytes a run
  TBytes FarEastData;
  std::int32_t Hash = 0;

  // A string for writing (length field of 1 or 2 bytes, else adapter message 0): UTF-16 characters when forceWide or any character is above U+00FF;
  // runBytes (4 a run) set option 0x08. Adapter message 15 when the text or the runs do not
  // fit their count fields.
  static TExcelString Create(std::int32_t lengthFieldSize, std::u16string_view text, bool forceWide = false,
                             const TBytes& runBytes = {});
  // The same with the formatting runs of a rich string, which become the run bytes
  // (TRTFRun::ToRawByteArray: their fonts enter the workbook's font list); no runs give no
  // option 0x08.
  static TExcelString Create(std::int32_t lengthFieldSize, std::u16string_view text, bool forceWide,
                             IFormatWorkbook& workbook, std::span<const TRTFRun> runs);
  // Reads a string from a record body at position, following CONTINUE links; keepExtra keeps
  // the run and far-east bytes, otherwise position is left after the characters. Damaged or
  // short data raises adapter message 14.
  static TExcelString Create(std::int32_t lengthFieldSize, TxBaseRecord*& record, std::int32_t& position,
                             bool keepExtra, TBaseRecordLoader* loader = nullptr);
  // Run bytes ordered by first character; of runs starting at the same character the last wins.
  static TBytes RunBytes(std::vector<TExcelRun> runs);
  static TExcelString Empty() { return TExcelString{}; }

  std::int32_t RichTextFormatsSize() const { return static_cast<std::int32_t>(RichTextFormats.size()); }
  std::int32_t FarEastDataSize() const { return static_cast<std::int32_t>(FarEastData.size()); }
  std::int32_t Get_CharSize() const { return (OptionFlags & WideChars) ? 2 : 1; }
  bool Get_HasRichText() const { return (OptionFlags & RichTextFlag) != 0; }
  bool Get_HasFarInfo() const { return (OptionFlags & FarEastFlag) != 0; }
  bool IsNull() const { return Data.empty(); }
  bool HasValue() const { return !Data.empty(); }
  std::int32_t GetHashCode() const { return Hash; }

  // Bytes CopyToPtr writes with the length field.
  std::int32_t TotalSize() const;
  // Writes the string into buffer at position without growing it ("Index out of bounds" when it
  // does not fit); a character above U+00FF in 8-bit mode, or a text or run count beyond its
  // count field, raises adapter message 15; a length field of other than 1 or 2 bytes (as in
  // Empty()) raises adapter message 0.
  void CopyToPtr(TBytes& buffer, std::int64_t position, bool includeLength = true) const;
  // Options, text, runs and far-east bytes equal.
  bool Equals(const TExcelString& other) const;
  friend bool operator==(const TExcelString& a, const TExcelString& b) { return a.Equals(b); }
  // Drops the run and far-east blocks.
  void Dispose();
  // Adapter message 0 unless the length field is 1 or 2 bytes.
  static void CheckLengthFieldSize(std::int32_t lengthFieldSize);
};

}  // namespace vv
