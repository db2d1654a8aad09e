// XF extensions (XFEXT): the colours, gradient, font scheme and indent an XF body cannot hold.
// TXFExtRecord is a loaded one; TXFExtWriter sizes and writes the one an XF needs.
#pragma once
#include <cstdint>
#include <vector>

#include "Source/Core/Formats/VvBorders.h"
#include "Source/Core/Formats/VvFillPattern.h"
#include "Source/Core/Formats/VvFont.h"
#include "Source/XlsAdapter/BaseRecord.h"

namespace vv {

enum TXFExtType : std::int32_t {
  XFExtFillForeground = 4,
  XFExtFillBackground = 5,
  XFExtGradient = 6,
  XFExtBorderTop = 7,
  XFExtBorderBottom = 8,
  XFExtBorderLeft = 9,
  XFExtBorderRight = 10,
  XFExtBorderDiagonal = 11,
  XFExtFontColor = 13,
  XFExtFontScheme = 14,
  XFExtIndent = 15,
};

struct TXFExtProperty {
  std::int32_t Type = 0;
  TBytes Data;  // without the 4-byte property header
};

// A loaded XFEXT body; a property reaching past the body raises adapter message 14.
class TXFExtRecord : public TClonable<TXFExtRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x087D;
  explicit TXFExtRecord(TBytes body);
  TXFExtRecord(const TXFExtRecord&) = default;

  std::int32_t Get_XF() const { return xf_; }
  const std::vector<TXFExtProperty>& Properties() const { return properties_; }

  // The gradient a type-6 property describes; a short one raises adapter message 14.
  static IExcelGradient ReadGradient(const TBytes& data);

 private:
  std::int32_t xf_ = 0;
  std::vector<TXFExtProperty> properties_;
};

// What an XF's extension is made of.
struct TXFExtSource {
  TVvFillPattern Fill;
  TVvBorders Borders;
  TVvFont Font;
  std::uint8_t Indent = 0;
};

class TXFExtWriter {
 public:
  static bool Needed(const TXFExtSource& source);
  // The body size; 0 without properties. A gradient of an unknown kind raises adapter message 0.
  static std::int32_t Length(const TXFExtSource& source);
  // Header and body; nothing without properties.
  static void Save(const TXFExtSource& source, std::int32_t biff8Index, IDataStream& writer);
  // Tint as a signed 16-bit fraction of 32767.
  static std::int16_t Tint16(double tint);
};

}  // namespace vv
