/*
 * Builds the records of the empty workbook's stream from tables and checks every byte position
 * they imply. BuildRows joins the globals head, the generated FONT, FORMAT, XF and STYLE rows, the
 * globals tail and the sheet into one vector in stream order, which WorkbookRecordRows builds once
 * and keeps. WorkbookRecordBytes writes each row as a 4-byte header (id, size) followed by its
 * fields, and fails unless each record starts at its row's offset and fills exactly its declared
 * size. WorkbookStream pads those bytes to the stream size, and CheckWorkbookStream walks a
 * finished stream against the same rows.
 */
#include "tools/template/WorkbookRecords.h"

#include <string>

namespace tmpl {

namespace {

// Field builders: integer kinds carry their value in value, F64 carries it in number, the string
// kinds in text, and FillToSize puts its fill byte in value; every other member keeps the TField
// default.
TField u8(std::uint64_t v) { return {TFieldKind::U8, v}; }
TField u16(std::uint64_t v) { return {TFieldKind::U16, v}; }
TField u32(std::uint64_t v) { return {TFieldKind::U32, v}; }
TField f64(double v) { return {TFieldKind::F64, 0, v}; }
TField str8(std::u16string_view t) { return {TFieldKind::Str8, 0, 0, t}; }
TField str16(std::u16string_view t) { return {TFieldKind::Str16, 0, 0, t}; }
TField shortStr8(std::u16string_view t) { return {TFieldKind::ShortStr8, 0, 0, t}; }
TField shortStr16(std::u16string_view t) { return {TFieldKind::ShortStr16, 0, 0, t}; }
TField fillToSize(std::uint8_t byte) { return {TFieldKind::FillToSize, byte}; }

constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kFormat = 0x041E;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kStyle = 0x0293;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kIndex = 0x020B;
constexpr std::uint16_t kDefColWidth = 0x0055;

// The sheet BOF follows the globals EOF at 1754 plus its 4-byte header, DEFCOLWIDTH follows SETUP
// at 1904 + 4 + 34, and the records end after the sheet EOF at 2017 + 4. BOUNDSHEET and INDEX
// store the first two values, so any record moved in front of them means changing these constants
// too.
constexpr std::uint32_t kSheetBofOffset = 1758;
constexpr std::uint32_t kDefColWidthOffset = 1942;
constexpr std::uint32_t kRecordsEnd = 2021;

// The last writer's name: any neutral 6 characters; the record is then filled with spaces.
constexpr std::u16string_view kWriteAccessUser = u"Author";

// The globals and sheet BOF records differ only in the type argument; the six fields add up to the
// 16 bytes both rows declare.
std::vector<TField> Bof(std::uint16_t type) {
  return {u16(0x0600), u16(type), u16(7422), u16(1997), u32(0x000040C1), u32(0x00000106)};
}

// The fields total 26 bytes: five 16-bit values, four single bytes, and "Arial" as 1 length byte,
// 1 option byte and 10 bytes of UTF-16.
std::vector<TField> Font() {
  // height, flags, colour, weight, super/subscript, underline, family, character set, reserved, name
  return {u16(200), u16(0), u16(0x7FFF), u16(400), u16(0), u8(0), u8(0), u8(0), u8(0), shortStr16(u"Arial")};
}

// One row per run of identical cell formats.
struct TXfRow {
  // Inclusive XF indexes. BuildRows writes one identical XF record for each index from first to
  // last, so the runs must cover 0 to 20 with no gaps for the computed offsets to line up.
  int first, last;
  bool style;
  std::uint16_t parent, font, numberFormat;
  std::uint8_t attributes;
};

// Ten runs that give 21 XF records (1 + 2 + 2 + 10 + 1 + 5), the count CheckWorkbookStream
// expects.
const TXfRow kXfRows[] = {
    {0, 0, true, 0xFFF, 0, 0, 0x00},      // Normal
    {1, 2, true, 0xFFF, 1, 0, 0xF4},
    {3, 4, true, 0xFFF, 2, 0, 0xF4},
    {5, 14, true, 0xFFF, 0, 0, 0xF4},
    {15, 15, false, 0, 0, 0, 0x00},       // the default cell format
    {16, 16, true, 0xFFF, 1, 43, 0xF8},   // Comma
    {17, 17, true, 0xFFF, 1, 41, 0xF8},   // Comma [0]
    {18, 18, true, 0xFFF, 1, 44, 0xF8},   // Currency
    {19, 19, true, 0xFFF, 1, 42, 0xF8},   // Currency [0]
    {20, 20, true, 0xFFF, 1, 9, 0xF8},    // Percent
};

std::vector<TField> Xf(const TXfRow& r) {
  // Bit 0 is always set, bit 2 marks a style XF, and the parent index goes in the top 12 bits. A
  // style with parent 0xFFF gives 0x0001 | 0x0004 | 0xFFF0 = 0xFFF5, and the default cell format
  // with parent 0 gives 0x0001. The returned fields total the 20 bytes that XF rows declare.
  std::uint16_t typeAndProtection = static_cast<std::uint16_t>(0x0001 | (r.style ? 0x0004 : 0) | (r.parent << 4));
  // alignment 0x20: general, bottom, no wrap; no borders or pattern; pattern colours 64 and 65
  return {u16(r.font), u16(r.numberFormat), u16(typeAndProtection), u8(0x20), u8(0), u8(0), u8(r.attributes),
          u32(0), u32(0), u16(0x20C0)};
}

// size is the record's data size: 2 bytes for number plus a Str16 with 3 header bytes and 2 bytes
// per UTF-16 unit. The first text has 23 units, so its size is 2 + 3 + 46 = 51.
struct TFormatRow {
  std::uint32_t offset;
  std::uint16_t size, number;
  std::u16string_view text;
};

// Each offset is the previous one plus 4 plus the previous size. 388 follows the fourth FONT at
// 358 + 30, and 443 = 388 + 4 + 51. The last format ends at 1013 + 4 + 123 = 1140, where the first
// XF starts.
const TFormatRow kFormatRows[] = {
    {388, 51, 5, u"#,##0\\ \"€\";\\-#,##0\\ \"€\""},
    {443, 61, 6, u"#,##0\\ \"€\";[Red]\\-#,##0\\ \"€\""},
    {508, 63, 7, u"#,##0.00\\ \"€\";\\-#,##0.00\\ \"€\""},
    {575, 73, 8, u"#,##0.00\\ \"€\";[Red]\\-#,##0.00\\ \"€\""},
    {652, 113, 42, u"_-* #,##0\\ \"€\"_-;\\-* #,##0\\ \"€\"_-;_-* \"-\"\\ \"€\"_-;_-@_-"},
    {769, 107, 41, u"_-* #,##0\\ _€_-;\\-* #,##0\\ _€_-;_-* \"-\"\\ _€_-;_-@_-"},
    {880, 129, 44, u"_-* #,##0.00\\ \"€\"_-;\\-* #,##0.00\\ \"€\"_-;_-* \"-\"??\\ \"€\"_-;_-@_-"},
    {1013, 123, 43, u"_-* #,##0.00\\ _€_-;\\-* #,##0.00\\ _€_-;_-* \"-\"??\\ _€_-;_-@_-"},
};

// builtIn is the built-in style number written into the record; xf is the XF index the style
// points at.
struct TStyleRow {
  std::uint8_t builtIn;
  std::uint16_t xf;
};

// Comma, Comma [0], Currency, Currency [0], Normal, Percent.
const TStyleRow kStyleRows[] = {{3, 16}, {6, 17}, {4, 18}, {7, 19}, {0, 0}, {5, 20}};

// Offsets step by 4 plus each record's size; BOOKBOOL at 262 ends at 268, where BuildRows places
// the first FONT. In WRITEACCESS the 6-character name takes 9 bytes and the fill adds 103 spaces
// to reach 112.
std::vector<TRecordRow> GlobalsHead() {
  return {
      {0, kBof, "BOF", 16, Bof(0x0005)},
      {20, 0x00E1, "INTERFACEHDR", 2, {u16(1200)}},
      {26, 0x00C1, "MMS", 2, {u16(0)}},
      {32, 0x00E2, "INTERFACEEND", 0, {}},
      {36, 0x005C, "WRITEACCESS", 112, {str8(kWriteAccessUser), fillToSize(' ')}},
      {152, 0x0042, "CODEPAGE", 2, {u16(1200)}},
      {158, 0x0161, "DSF", 2, {u16(0)}},
      {164, 0x01C0, "EXCEL9FILE", 0, {}},
      {168, 0x013D, "TABID", 2, {u16(1)}},
      {174, 0x009C, "FNGROUPCOUNT", 2, {u16(14)}},
      {180, 0x0019, "WINDOWPROTECT", 2, {u16(0)}},
      {186, 0x0012, "PROTECT", 2, {u16(0)}},
      {192, 0x0013, "PASSWORD", 2, {u16(0)}},
      {198, 0x01AF, "PROT4REV", 2, {u16(0)}},
      {204, 0x01BC, "PROT4REVPASS", 2, {u16(0)}},
      {210, 0x003D, "WINDOW1", 18,
       {u16(480), u16(135), u16(19980), u16(12660), u16(0x0038), u16(0), u16(0), u16(1), u16(600)}},
      {232, 0x0040, "BACKUP", 2, {u16(0)}},
      {238, 0x008D, "HIDEOBJ", 2, {u16(0)}},
      {244, 0x0022, "DATEMODE", 2, {u16(0)}},
      {250, 0x000E, "PRECISION", 2, {u16(1)}},
      {256, 0x01B7, "REFRESHALL", 2, {u16(0)}},
      {262, 0x00DA, "BOOKBOOL", 2, {u16(0)}},
  };
}

// USESELFS starts at 1692, right after the six 8-byte STYLE records that begin at 1644. BOUNDSHEET
// stores kSheetBofOffset, which CheckWorkbookStream reads back.
std::vector<TRecordRow> GlobalsTail() {
  return {
      {1692, 0x0160, "USESELFS", 2, {u16(0)}},
      {1698, kBoundSheet, "BOUNDSHEET", 14, {u32(kSheetBofOffset), u8(0), u8(0), shortStr8(u"Sheet1")}},
      {1716, 0x008C, "COUNTRY", 4, {u16(34), u16(34)}},
      {1724, 0x01C1, "RECALCID", 8, {u16(0x01C1), u16(0), u32(92512)}},
      {1736, 0x00FC, "SST", 8, {u32(0), u32(0)}},
      {1748, 0x00FF, "EXTSST", 2, {u16(8)}},
      {1754, kEof, "EOF", 0, {}},
  };
}

// The sheet starts at kSheetBofOffset and ends at kRecordsEnd. The fourth 32-bit field of INDEX
// holds the DEFCOLWIDTH position.
std::vector<TRecordRow> Sheet() {
  return {
      {kSheetBofOffset, kBof, "BOF", 16, Bof(0x0010)},
      {1778, kIndex, "INDEX", 16, {u32(0), u32(0), u32(0), u32(kDefColWidthOffset)}},
      {1798, 0x000D, "CALCMODE", 2, {u16(1)}},
      {1804, 0x000C, "CALCCOUNT", 2, {u16(100)}},
      {1810, 0x000F, "REFMODE", 2, {u16(1)}},
      {1816, 0x0011, "ITERATION", 2, {u16(0)}},
      {1822, 0x0010, "DELTA", 8, {f64(0.001)}},
      {1834, 0x005F, "SAVERECALC", 2, {u16(1)}},
      {1840, 0x002A, "PRINTHEADERS", 2, {u16(0)}},
      {1846, 0x002B, "PRINTGRIDLINES", 2, {u16(0)}},
      {1852, 0x0082, "GRIDSET", 2, {u16(1)}},
      {1858, 0x0080, "GUTS", 8, {u16(0), u16(0), u16(0), u16(0)}},
      {1870, 0x0225, "DEFAULTROWHEIGHT", 4, {u16(0), u16(255)}},
      {1878, 0x0081, "WSBOOL", 2, {u16(0x04C1)}},
      {1884, 0x0014, "HEADER", 0, {}},
      {1888, 0x0015, "FOOTER", 0, {}},
      {1892, 0x0083, "HCENTER", 2, {u16(0)}},
      {1898, 0x0084, "VCENTER", 2, {u16(0)}},
      // paper, scale, first page, fit width, fit height, flags, resolutions, margins, copies
      {1904, 0x00A1, "SETUP", 34,
       {u16(0), u16(255), u16(1), u16(1), u16(1), u16(0x0004), u16(0), u16(0), f64(0.0), f64(0.0), u16(0)}},
      {kDefColWidthOffset, kDefColWidth, "DEFCOLWIDTH", 2, {u16(10)}},
      {1948, 0x0200, "DIMENSIONS", 14, {u32(0), u32(0), u16(0), u16(0), u16(0)}},
      // flags, top row, left column, gridline colour, reserved, zooms, reserved
      {1966, 0x023E, "WINDOW2", 18, {u16(0x06B6), u16(0), u16(0), u16(64), u16(0), u16(0), u16(0), u32(0)}},
      // pane, active row and column, active range, one range: rows 0-0, columns 0-0
      {1988, 0x001D, "SELECTION", 15, {u8(3), u16(0), u16(0), u16(0), u16(1), u16(0), u16(0), u8(0), u8(0)}},
      {2007, 0x00EF, "PHONETICPR", 6, {u16(0), u16(0x0037), u16(0)}},
      {2017, kEof, "EOF", 0, {}},
  };
}

// Rows must come out in increasing offset order, because WorkbookRecordBytes writes them back to
// back and checks each offset against the running size.
std::vector<TRecordRow> BuildRows() {
  std::vector<TRecordRow> rows = GlobalsHead();
  // Each FONT takes 30 bytes with its header, so the four sit at 268, 298, 328 and 358.
  for (std::uint32_t offset : {268u, 298u, 328u, 358u}) rows.push_back({offset, kFont, "FONT", 26, Font()});
  for (const TFormatRow& f : kFormatRows) rows.push_back({f.offset, kFormat, "FORMAT", f.size, {u16(f.number), str16(f.text)}});
  for (const TXfRow& x : kXfRows) {
    for (int i = x.first; i <= x.last; ++i) {
      // An XF record takes 24 bytes with its header. Index i sits at 1140 + 24 * i, so index 20 is
      // at 1620 and the run ends at 1644.
      rows.push_back({static_cast<std::uint32_t>(1140 + 24 * i), kXf, "XF", 20, Xf(x)});
    }
  }
  std::uint32_t styleOffset = 1644;
  for (const TStyleRow& s : kStyleRows) {
    // The top bit is set with the XF index in the low bits; the two bytes after it are the
    // built-in number and 255.
    rows.push_back({styleOffset, kStyle, "STYLE", 4, {u16(0x8000 | s.xf), u8(s.builtIn), u8(255)}});
    styleOffset += 8;
  }
  // part() returns a temporary vector that lives for the whole inner loop, so its rows can be
  // moved out of it.
  for (auto* part : {GlobalsTail, Sheet}) {
    for (TRecordRow& r : part()) rows.push_back(std::move(r));
  }
  return rows;
}

// recordEnd is the absolute writer position where the record's data ends. Only FillToSize uses it,
// so a fill works only as the last field of its record. String kinds write the length in UTF-16
// units, then the option byte, then the characters.
void WriteField(TWriter& w, const TField& f, std::size_t recordEnd) {
  switch (f.kind) {
    case TFieldKind::U8: w.U8(f.value); break;
    case TFieldKind::U16: w.U16(f.value); break;
    case TFieldKind::U32: w.U32(f.value); break;
    case TFieldKind::F64: w.F64(f.number); break;
    case TFieldKind::Str8: w.U16(f.text.size()); w.U8(0); w.Latin1(f.text); break;
    case TFieldKind::Str16: w.U16(f.text.size()); w.U8(1); w.Utf16(f.text); break;
    case TFieldKind::ShortStr8: w.U8(f.text.size()); w.U8(0); w.Latin1(f.text); break;
    case TFieldKind::ShortStr16: w.U8(f.text.size()); w.U8(1); w.Utf16(f.text); break;
    case TFieldKind::FillToSize:
      // Without this check, fields that already ran past the declared size would make the unsigned
      // fill count wrap around.
      Check(recordEnd >= w.Size(), "record content longer than its size");
      w.Fill(recordEnd - w.Size(), static_cast<std::uint8_t>(f.value));
      break;
  }
}

// Labels the check messages, e.g. "FONT at 268".
std::string RecordName(const TRecordRow& r) { return std::string(r.name) + " at " + std::to_string(r.offset); }

}  // namespace

const std::vector<TRecordRow>& WorkbookRecordRows() {
  // Built on the first call and kept for the program's lifetime; the TField strings point at
  // string literals, which outlive it.
  static const std::vector<TRecordRow> rows = BuildRows();
  return rows;
}

TBytes WorkbookRecordBytes() {
  TWriter w;
  for (const TRecordRow& r : WorkbookRecordRows()) {
    // The table offsets repeat what the sizes imply. Comparing them makes any table edit that
    // shifts a record fail here, rather than produce a stream with wrong stored positions.
    CheckEq<std::size_t>(w.Size(), r.offset, RecordName(r) + ": offset");
    w.U16(r.id);
    w.U16(r.size);
    std::size_t dataStart = w.Size();
    for (const TField& f : r.fields) WriteField(w, f, dataStart + r.size);
    // A field list that writes fewer or more bytes than the row's size fails here.
    CheckEq<std::size_t>(w.Size() - dataStart, r.size, RecordName(r) + ": size");
  }
  CheckEq<std::size_t>(w.Size(), kRecordsEnd, "end of the records");
  return std::move(w.Data());
}

TBytes WorkbookStream(std::size_t streamSize) {
  TBytes bytes = WorkbookRecordBytes();
  // Fails rather than truncate when the records exceed streamSize; the resize then zero-fills the
  // rest.
  Check(bytes.size() <= streamSize, "records longer than the stream");
  bytes.resize(streamSize, 0);
  return bytes;
}

void CheckWorkbookStream(const TBytes& stream, std::size_t expectedSize) {
  CheckEq(stream.size(), expectedSize, "Workbook stream size");
  const std::vector<TRecordRow>& rows = WorkbookRecordRows();
  // pos advances by the size read from the stream, not from the row, so a stream whose own sizes
  // drift from the table fails the next offset check.
  std::size_t pos = 0;
  int fonts = 0, formats = 0, xfs = 0, styles = 0;
  std::uint32_t sheetBof = 0, defColWidth = 0;
  for (const TRecordRow& r : rows) {
    CheckEq<std::size_t>(pos, r.offset, RecordName(r) + ": offset in the stream");
    CheckEq<std::uint32_t>(Get16(stream, pos), r.id, RecordName(r) + ": id");
    CheckEq<std::uint32_t>(Get16(stream, pos + 2), r.size, RecordName(r) + ": size");
    fonts += r.id == kFont;
    formats += r.id == kFormat;
    xfs += r.id == kXf;
    styles += r.id == kStyle;
    // The globals BOF is at 0, so a BOF at any later position is the sheet's.
    if (r.id == kBof && pos > 0) sheetBof = static_cast<std::uint32_t>(pos);
    if (r.id == kDefColWidth) defColWidth = static_cast<std::uint32_t>(pos);
    // BOUNDSHEET's stored position is right after the 4-byte header. INDEX's is at pos + 16, its
    // fourth 32-bit data field.
    if (r.id == kBoundSheet) CheckEq<std::uint32_t>(Get32(stream, pos + 4), kSheetBofOffset, "BOUNDSHEET position");
    if (r.id == kIndex) CheckEq<std::uint32_t>(Get32(stream, pos + 16), kDefColWidthOffset, "INDEX DEFCOLWIDTH position");
    pos += 4 + Get16(stream, pos + 2);
  }
  CheckEq<std::size_t>(pos, kRecordsEnd, "records end");
  // The counts match the tables: four fonts, eight formats, 21 XF records and six STYLE records.
  CheckEq(fonts, 4, "FONT records");
  CheckEq(formats, 8, "FORMAT records");
  CheckEq(xfs, 21, "XF records");
  CheckEq(styles, 6, "STYLE records");
  CheckEq(sheetBof, kSheetBofOffset, "sheet BOF offset");
  CheckEq(defColWidth, kDefColWidthOffset, "DEFCOLWIDTH offset");
  // Every byte from kRecordsEnd to the end of the stream must be the zero padding that
  // WorkbookStream adds.
  for (std::size_t i = kRecordsEnd; i < stream.size(); ++i) Check(stream[i] == 0, "non-zero padding after the records");
}

}  // namespace tmpl
