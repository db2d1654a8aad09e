// The page setup's small records, written from values: HEADER and FOOTER, centring, margins,
// PRINTSIZE and HEADERFOOTER.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Source/Core/BitConverter.h"
#include "Source/XlsAdapter/Records/HeaderAndFooter.h"
#include "Source/XlsAdapter/Records/ValueRecords.h"

namespace vv {

// HEADER (0x0014) or FOOTER (0x0015): empty, or the text with a 16-bit length. Texts longer
// than 255 characters raise adapter message 62 when sized or written.
class TPageHeaderFooterRecord {
 public:
  static constexpr std::uint16_t HeaderId = 0x0014;
  static constexpr std::uint16_t FooterId = 0x0015;
  static constexpr std::int32_t MaxLength = 255;

  // Empty for an empty body; adapter message 14 for a damaged one.
  static std::u16string Text(const TBytes& body);
  static std::int32_t StandardSize(std::u16string_view text);
  static void SaveRecord(IDataStream& writer, std::uint16_t id, std::u16string_view text);
  // Bytes of the text as a string with a 16-bit length; 0 for an empty text.
  static std::int32_t StringSize(std::u16string_view text);
  static void WriteString(IDataStream& writer, std::u16string_view text);
};

class THCenterRecord : public TFlagValueRecord<0x0083> {};
class TVCenterRecord : public TFlagValueRecord<0x0084> {};

// Page margins in inches: a negative (or NaN) margin is unset and not written, one above 49
// is written as 49.
class TMarginRecord {
 public:
  static constexpr double MaxMargin = 49.0;
  static bool IsSet(double value) { return value >= 0; }
  static std::int32_t StandardSize(double value) { return IsSet(value) ? 12 : 0; }
  static void SaveMargins(std::uint16_t id, IDataStream& writer, double value);
};

class TLeftMarginRecord {
 public:
  static void SaveRecord(IDataStream& writer, double value) { TMarginRecord::SaveMargins(0x0026, writer, value); }
};
class TRightMarginRecord {
 public:
  static void SaveRecord(IDataStream& writer, double value) { TMarginRecord::SaveMargins(0x0027, writer, value); }
};
class TTopMarginRecord {
 public:
  static void SaveRecord(IDataStream& writer, double value) { TMarginRecord::SaveMargins(0x0028, writer, value); }
};
class TBottomMarginRecord {
 public:
  static void SaveRecord(IDataStream& writer, double value) { TMarginRecord::SaveMargins(0x0029, writer, value); }
};

// The chart print size; -1 is unset and not written.
class TPrintSizeRecord {
 public:
  static constexpr std::uint16_t Id = 0x0033;
  static std::int32_t StandardSize(std::int32_t value) { return value == -1 ? 0 : 6; }
  static void SaveRecord(IDataStream& writer, std::int32_t value);
};

// HEADERFOOTER (0x089C): the even-page and first-page texts and the four flags.
class THeaderFooterExtRecord {
 public:
  static constexpr std::uint16_t Id = 0x089C;
  static constexpr std::int32_t GuidSize = 16;

  // Whether the body belongs to the sheet itself (an all-zero view GUID); only then are the
  // flags and texts read into result. Short or damaged bodies read what they hold; texts
  // beyond the body raise adapter message 14.
  static bool Parse(const TBytes& body, THeaderAndFooter& result);
  // False only for the default flags: no even or first page texts, scaled, not aligned.
  static bool NeedsToSave(const THeaderAndFooter& hf);
  static std::int32_t StandardSize(const THeaderAndFooter& hf);
  // Writes all four texts, whatever the flags say.
  static void SaveRecord(IDataStream& writer, const std::uint8_t (&guid)[GuidSize], const THeaderAndFooter& hf);
};

}  // namespace vv
