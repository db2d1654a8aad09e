/*
 * Reads and writes XFEXT records, which carry the colours, gradient, font scheme and indent that
 * an XF body cannot hold. On load, the constructor checks a 20-byte header, takes the XF index
 * from offset 14 and the property count from offset 18, then cuts each property into a type and
 * its data. ReadGradient decodes the data of a gradient property when a caller applies it. On
 * save, Properties builds the list from a TXFExtSource; Needed, Length and Save each rebuild it,
 * so they agree only while the source stays unchanged between calls.
 */
#include "Source/XlsAdapter/Records/XFExtRecord.h"

#include <algorithm>
#include <cmath>

#include "Source/Core/Formats/ExcelGradients.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

namespace {

// Bytes before the first property: the record id, six reserved words, the XF index at 14, a zero
// word at 16 and the count at 18, the same layout Save writes.
constexpr std::int32_t HeaderSize = 20;
// 4-byte kind, five doubles and a 4-byte stop count make 4 + 40 + 4 = 48, so the count sits at
// offset 44.
constexpr std::int32_t GradientSize = 48;  // without the property header and the stops
// 2-byte colour kind, 4-byte colour value, position double and tint double: 2 + 4 + 8 + 8 = 22,
// read at offsets 0, 2, 6 and 14.
constexpr std::int32_t StopSize = 22;

// Raises adapter message 14 when a read ending before byte end would pass the buffer; end is
// exclusive, so end == size passes.
void Need(const TBytes& bytes, std::size_t end) {
  if (end > bytes.size()) XlsMessages::ThrowException(14);
}

// Little-endian: low byte first; bits above 16 are dropped.
void Put16(TBytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low word first, giving a little-endian 32-bit value.
void Put32(TBytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutDouble(TBytes& out, double v) {
  const TBytes b = BitConverter::GetBytes(v);
  out.insert(out.end(), b.begin(), b.end());
}

// Only RGB and theme colours produce a property; automatic and indexed colours are left to the XF
// body.
bool Extended(const TExcelColor& c) { return c.ColorType() == TColorType::RGB || c.ColorType() == TColorType::Theme; }

std::uint32_t RgbBytes(const TExcelColor& c) {
  const std::uint32_t rgb = c.RGB();
  // Swaps the low and high colour bytes and sets the top byte to 0xFF: 0x112233 becomes
  // 0xFF332211, stored by Put32 as 11 22 33 FF. StopColor reads the bytes back in the same order.
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16 | 0xFF000000u;
}

// Colour property data: kind 2 for RGB or 3 for theme, the tint from Tint16, the 4-byte value,
// then padding.
TBytes ColorData(const TExcelColor& c) {
  TBytes d;
  const bool rgb = c.ColorType() == TColorType::RGB;
  Put16(d, rgb ? 2 : 3);
  Put16(d, static_cast<std::uint16_t>(TXFExtWriter::Tint16(c.Tint())));
  Put32(d, rgb ? RgbBytes(c) : static_cast<std::uint32_t>(c.Theme()));
  // Eight zero bytes make each colour property 16 bytes of data, or 20 with its header; ExtColor
  // on load needs at least 8.
  d.resize(d.size() + 8);
  return d;
}

// Writes the 6-byte colour part of a stop as kind 0 to 3 plus a 4-byte value; indexed colours
// store Index() + 7, masked to 7 bits by StopColor on load.
void PutStopColor(TBytes& d, const TExcelColor& c) {
  switch (c.ColorType()) {
    case TColorType::Automatic: Put16(d, 0); Put32(d, 0); break;
    case TColorType::Indexed: Put16(d, 1); Put32(d, static_cast<std::uint32_t>(c.Index() + 7)); break;
    case TColorType::RGB: Put16(d, 2); Put32(d, RgbBytes(c)); break;
    case TColorType::Theme: Put16(d, 3); Put32(d, static_cast<std::uint32_t>(c.Theme())); break;
  }
}

// Kind 0 (linear) writes the angle followed by four zeros; kind 1 (rectangular) writes a zero
// followed by Left, Right, Top and Bottom, matching ReadGradient's offsets 4 to 36. Any other
// gradient class raises adapter message 0. Null Stops are written as zero stops.
TBytes GradientData(const TExcelGradient& g) {
  TBytes d;
  if (const auto* linear = dynamic_cast<const TExcelLinearGradient*>(&g)) {
    Put32(d, 0);
    for (double v : {linear->RotationAngle, 0.0, 0.0, 0.0, 0.0}) PutDouble(d, v);
  } else if (const auto* rect = dynamic_cast<const TExcelRectangularGradient*>(&g)) {
    Put32(d, 1);
    for (double v : {0.0, rect->Left, rect->Right, rect->Top, rect->Bottom}) PutDouble(d, v);
  } else {
    XlsMessages::ThrowException(0);
  }
  const std::size_t stops = g.Stops ? g.Stops->size() : 0;
  Put32(d, static_cast<std::uint32_t>(stops));
  for (std::size_t i = 0; i < stops; ++i) {
    const TGradientStop& s = (*g.Stops)[i];
    PutStopColor(d, s.Color);
    PutDouble(d, s.Position());
    // The stop tint is written as a full double here, not through Tint16.
    PutDouble(d, s.Color.Tint());
  }
  return d;
}

// Properties are appended in a fixed order: fill, gradient, the five borders, font colour, scheme,
// indent. Absent parts add nothing, so an all-default source gives an empty list.
std::vector<TXFExtProperty> Properties(const TXFExtSource& s) {
  std::vector<TXFExtProperty> p;
  auto color = [&](std::int32_t type, const TExcelColor& c) {
    if (Extended(c)) p.push_back({type, ColorData(c)});
  };
  color(XFExtFillForeground, s.Fill.FgColor);
  color(XFExtFillBackground, s.Fill.BgColor);
  if (const IExcelGradient g = s.Fill.Gradient()) p.push_back({XFExtGradient, GradientData(*g)});
  color(XFExtBorderTop, s.Borders.Top.Color);
  color(XFExtBorderBottom, s.Borders.Bottom.Color);
  color(XFExtBorderLeft, s.Borders.Left.Color);
  color(XFExtBorderRight, s.Borders.Right.Color);
  color(XFExtBorderDiagonal, s.Borders.Diagonal.Color);
  color(XFExtFontColor, s.Font.Color);
  // Scheme None writes no property; Major is stored as 1 and Minor as 2, as AddExt decodes them.
  if (s.Font.Scheme != TFontScheme::None)
    p.push_back({XFExtFontScheme, TBytes{std::uint8_t(s.Font.Scheme == TFontScheme::Major ? 1 : 2)}});
  // The XF body keeps at most 15 for indent, so only larger values go here, capped at 250. For
  // example, 20 gives the data bytes 14 00.
  if (s.Indent > 15) {
    TBytes d;
    Put16(d, std::min<std::uint32_t>(s.Indent, 250));
    p.push_back({XFExtIndent, d});
  }
  return p;
}

// 20 header bytes plus 4 + data for each property. For example, one RGB fill colour gives 20 + 4 +
// 16 = 40. An empty list gives 0, so no header is counted.
std::int32_t BodyLength(const std::vector<TXFExtProperty>& properties) {
  if (properties.empty()) return 0;
  std::int32_t size = HeaderSize;
  for (const TXFExtProperty& p : properties) size += 4 + static_cast<std::int32_t>(p.Data.size());
  return size;
}

// Decodes the 22-byte stop at offset at. The position at at+6 is skipped here. Theme values wrap
// modulo ThemeColorCount, indexed colours ignore the tint, and unknown kinds become automatic.
TExcelColor StopColor(const TBytes& d, std::size_t at) {
  const std::uint32_t value = BitConverter::ToUInt32(d, static_cast<std::int64_t>(at) + 2);
  const double tint = BitConverter::ToDouble(d, static_cast<std::int64_t>(at) + 14);
  switch (BitConverter::ToUInt16(d, static_cast<std::int64_t>(at))) {
    case 1: return TExcelColor::FromBiff8ColorIndex(static_cast<std::int32_t>(value & 0x7F));
    case 2: return TExcelColor::FromArgb(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF), tint);
    case 3: return TExcelColor::FromTheme(static_cast<TThemeColor>(value % ThemeColorCount), tint);
    default: return TExcelColor::Automatic();
  }
}

}  // namespace

// Each property's size word counts its own 4-byte header; a size under 4 raises message 14,
// because it could not hold that header.
TXFExtRecord::TXFExtRecord(TBytes body) : TClonable(RecordId, std::move(body)) {
  Need(Data, HeaderSize);
  xf_ = GetWord(14);
  const std::int32_t count = GetWord(18);
  std::size_t at = HeaderSize;
  for (std::int32_t i = 0; i < count; ++i) {
    Need(Data, at + 4);
    const std::int32_t type = GetWord(static_cast<std::int32_t>(at));
    const std::size_t size = GetWord(static_cast<std::int32_t>(at) + 2);
    if (size < 4) XlsMessages::ThrowException(14);
    Need(Data, at + size);
    // Only the bytes after the 4-byte header are kept as Data.
    properties_.push_back({type, TBytes(Data.begin() + std::ptrdiff_t(at + 4), Data.begin() + std::ptrdiff_t(at + size))});
    at += size;
  }
}

// Kind 1 builds a rectangular gradient; any other kind is read as linear.
IExcelGradient TXFExtRecord::ReadGradient(const TBytes& d) {
  Need(d, GradientSize);
  IExcelGradient g;
  if (BitConverter::ToUInt32(d, 0) == 1) {
    auto rect = std::make_shared<TExcelRectangularGradient>();
    rect->Left = BitConverter::ToDouble(d, 12);
    rect->Right = BitConverter::ToDouble(d, 20);
    rect->Top = BitConverter::ToDouble(d, 28);
    rect->Bottom = BitConverter::ToDouble(d, 36);
    g = rect;
  } else {
    auto linear = std::make_shared<TExcelLinearGradient>();
    linear->RotationAngle = BitConverter::ToDouble(d, 4);
    g = linear;
  }
  const std::uint32_t count = BitConverter::ToUInt32(d, 44);
  // The count is checked against the bytes left before any stop is read; Need has already ensured
  // size >= 48, so the subtraction cannot wrap. For example, 92 bytes leave 44, room for 2 stops.
  if (count > (d.size() - GradientSize) / StopSize) XlsMessages::ThrowException(14);
  // Stops is created even for zero stops, so a loaded gradient always has a list.
  g->Stops.emplace();
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = GradientSize + std::size_t(i) * StopSize;
    const double position = BitConverter::ToDouble(d, static_cast<std::int64_t>(at) + 6);
    // Written as a negated range test so that a NaN position, which fails both comparisons, is
    // rejected too.
    if (!(position >= 0 && position <= 1)) XlsMessages::ThrowException(14);
    g->Stops->push_back(TGradientStop::Create(StopColor(d, at), position));
  }
  return g;
}

// Needed, Length and Save each call Properties again; nothing is cached between them.
bool TXFExtWriter::Needed(const TXFExtSource& source) { return !Properties(source).empty(); }

std::int32_t TXFExtWriter::Length(const TXFExtSource& source) { return BodyLength(Properties(source)); }

void TXFExtWriter::Save(const TXFExtSource& source, std::int32_t biff8Index, IDataStream& writer) {
  const std::vector<TXFExtProperty> properties = Properties(source);
  if (properties.empty()) return;
  // The body length is truncated to 16 bits for the header.
  writer.WriteHeader(TXFExtRecord::RecordId, static_cast<std::uint16_t>(BodyLength(properties)));
  writer.Write16(TXFExtRecord::RecordId);
  // Six zero words fill offsets 2 to 13, placing the XF index at 14 and the count at 18, where the
  // constructor reads them.
  for (int i = 0; i < 6; ++i) writer.Write16(0);
  writer.Write16(static_cast<std::uint16_t>(biff8Index));
  writer.Write16(0);
  writer.Write16(static_cast<std::uint16_t>(properties.size()));
  for (const TXFExtProperty& p : properties) {
    writer.Write16(static_cast<std::uint16_t>(p.Type));
    // The size written includes the 4-byte property header, as the constructor expects.
    writer.Write16(static_cast<std::uint16_t>(4 + p.Data.size()));
    writer.Write(p.Data, static_cast<std::int32_t>(p.Data.size()));
  }
}

// Clamps to [-1, 1], then scales by 32767 and rounds with nearbyint. For example, 0.5 gives
// 16383.5, which rounds to 16384 under the default mode, and -0.25 gives -8192.
std::int16_t TXFExtWriter::Tint16(double tint) {
  if (tint > 1) return 32767;
  if (tint < -1) return -32767;
  return static_cast<std::int16_t>(std::nearbyint(tint * 32767));
}

}  // namespace vv
