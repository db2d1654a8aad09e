/*
 * Serialises single-section property-set streams and the CompObj stream from fixed row tables.
 * WritePropertySet writes a 28-byte header, the format id and the section offset 48, then the
 * section: its size, the property count, the id/offset pairs, and each value at section start plus
 * its stated offset, with zero padding between values. It then compares the running size with
 * valuesEnd, pads to the section and stream sizes, and reads the result back through
 * CheckPropertySet. The four row tables are function-local statics, built on first call and
 * returned by reference.
 */
#include "tools/template/PropertySets.h"

#include <string>

namespace tmpl {

namespace {

// The section follows the 28-byte header, the 16-byte format id and this 4-byte offset: 28 + 16 +
// 4 = 48.
constexpr std::uint32_t kSectionOffset = 48;
constexpr std::uint32_t VT_I2 = 0x02, VT_I4 = 0x03, VT_BOOL = 0x0B, VT_VARIANT = 0x0C, VT_LPSTR = 0x1E,
                        VT_FILETIME = 0x40, VT_VECTOR = 0x1000;

constexpr TGuid kSummaryFormat = {0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}};
constexpr TGuid kDocSummaryFormat = {0xD5CDD502, 0x2E9C, 0x101B, {0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE}};

// Vector kinds combine the vector flag with the element type: LpStrVector gives 0x101E.
std::uint32_t TypeOf(TPropKind kind) {
  switch (kind) {
    case TPropKind::I2: return VT_I2;
    case TPropKind::I4: return VT_I4;
    case TPropKind::Bool: return VT_BOOL;
    case TPropKind::LpStr: return VT_LPSTR;
    case TPropKind::FileTime: return VT_FILETIME;
    case TPropKind::LpStrVector: return VT_VECTOR | VT_LPSTR;
    case TPropKind::HeadingPairs: return VT_VECTOR | VT_VARIANT;
  }
  return 0;
}

// Length field, the characters, then zeros (the terminator included) up to the length.
void WriteLpStr(TWriter& w, std::u16string_view text, std::uint32_t byteCount) {
  // A byte count of 0 means the text plus its terminator, so 15 characters give 16; the check
  // leaves room for at least the terminator.
  std::uint32_t count = byteCount ? byteCount : static_cast<std::uint32_t>(text.size() + 1);
  Check(count > text.size(), "string longer than its byte count");
  w.U32(count);
  w.Latin1(text);
  w.Zeros(count - text.size());
}

// Each value is a 4-byte type word followed by its payload; I2 and Bool payloads take 2 bytes, and
// the stated offsets supply the padding after them.
void WriteValue(TWriter& w, const TPropRow& r) {
  w.U32(TypeOf(r.kind));
  switch (r.kind) {
    case TPropKind::I2: w.U16(r.value); break;
    case TPropKind::I4: w.U32(r.value); break;
    // True is written as all ones.
    case TPropKind::Bool: w.U16(r.value ? 0xFFFF : 0); break;
    case TPropKind::LpStr: WriteLpStr(w, r.text, r.byteCount); break;
    case TPropKind::FileTime: w.U64(r.value); break;
    case TPropKind::LpStrVector:
      // A vector of one string: "Sheet1" takes 4 + 4 + 4 + 7 = 19 bytes, so the next value in the
      // 2003 table starts at 140 + 19 = 159.
      w.U32(1);
      WriteLpStr(w, r.text, 0);
      break;
    case TPropKind::HeadingPairs:  // (name, count) as two variants
      // In the 2007 table, the 10-character name makes this value 4 + 4 + 4 + 4 + 11 + 4 + 4 = 35
      // bytes, ending at 139 + 35 = 174.
      w.U32(2);
      w.U32(VT_LPSTR);
      WriteLpStr(w, r.text, 0);
      w.U32(VT_I4);
      w.U32(r.value);
      break;
  }
}

}  // namespace

const TGuid kWorkbookClsid = {0x00020820, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Writes the first three fields little-endian and the last eight bytes as given, 16 bytes in all.
void WriteGuid(TWriter& w, const TGuid& g) {
  w.U32(g.d1);
  w.U16(g.d2);
  w.U16(g.d3);
  for (std::uint8_t b : g.d4) w.U8(b);
}

TBytes WritePropertySet(const TPropertySet& set) {
  TWriter w;
  w.U16(0xFFFE);  // byte order
  w.U16(0);       // format version
  w.U32(set.systemId);
  w.Zeros(16);  // class id
  w.U32(1);     // sections
  WriteGuid(w, set.formatId);
  w.U32(kSectionOffset);
  w.U32(set.sectionSize);
  // Offsets are relative to the section start, so a first value at 48 follows a section header of
  // 8 + 8 * 5 bytes for five rows.
  w.U32(set.rows.size());
  for (const TPropRow& r : set.rows) {
    w.U32(r.id);
    w.U32(r.offset);
  }
  for (const TPropRow& r : set.rows) {
    // Padding after the previous value is zeros up to this value's offset.
    w.ZerosTo(kSectionOffset + r.offset, std::string(set.name) + " property " + std::to_string(r.id));
    WriteValue(w, r);
  }
  // The values must end exactly where stated, which catches a wrong offset or length in the last
  // row.
  CheckEq<std::size_t>(w.Size(), kSectionOffset + set.valuesEnd, std::string(set.name) + " end of the values");
  // ZerosTo throws if the values run past the section or the section runs past the stream; in the
  // 2007 document set the values end at 174 and are padded to 176.
  w.ZerosTo(kSectionOffset + set.sectionSize, std::string(set.name) + " section end");
  w.ZerosTo(set.streamSize, std::string(set.name) + " stream end");
  CheckPropertySet(w.Data(), set);
  return std::move(w.Data());
}

// Only the header fields, the id/offset table and each value's type word are read back; the values
// rest on the writer's offset and end checks.
void CheckPropertySet(const TBytes& s, const TPropertySet& set) {
  std::string n = set.name;
  CheckEq<std::size_t>(s.size(), set.streamSize, n + " stream size");
  // Byte order 0xFFFE and version 0 are read as one 32-bit word.
  CheckEq<std::uint32_t>(Get32(s, 0), 0x0000FFFE, n + " byte order and version");
  CheckEq<std::uint32_t>(Get32(s, 4), set.systemId, n + " system identifier");
  CheckEq<std::uint32_t>(Get32(s, 24), 1, n + " section count");
  CheckEq<std::uint32_t>(Get32(s, 44), kSectionOffset, n + " section offset");
  CheckEq<std::uint32_t>(Get32(s, 48), set.sectionSize, n + " section size");
  CheckEq<std::size_t>(Get32(s, 52), set.rows.size(), n + " property count");
  for (std::size_t i = 0; i < set.rows.size(); ++i) {
    const TPropRow& r = set.rows[i];
    std::string p = n + " property " + std::to_string(r.id);
    CheckEq<std::uint32_t>(Get32(s, 56 + 8 * i), r.id, p + " identifier");
    CheckEq<std::uint32_t>(Get32(s, 60 + 8 * i), r.offset, p + " offset");
    CheckEq<std::uint32_t>(Get32(s, kSectionOffset + r.offset), TypeOf(r.kind), p + " type");
  }
}

// Offsets not stated outright follow from the stated ones with each value aligned to 4 bytes.
const TPropertySet& SummaryInfo2003() {
  // The last I4 ends at 112 + 8 = 120, the section size, and 48 + 120 = 168 is the stream size.
  static const TPropertySet set = {
      "SummaryInformation", 0x00020105, kSummaryFormat, 120, 120, 168,
      {
          {1, 48, TPropKind::I2, 1252},
          // The name's own length (16); 8 zero bytes follow so that the creation time's value
          // lands at stream offset 140.
          {18, 56, TPropKind::LpStr, 0, u"Microsoft Excel"},
          {12, 88, TPropKind::FileTime, 127292066860000000},
          {13, 100, TPropKind::FileTime, 127292067500000000},
          {19, 112, TPropKind::I4, 0},
      }};
  return set;
}

const TPropertySet& DocSummaryInfo2003() {
  // The empty string at 88 takes 4 + 4 + 1 = 9 bytes and is padded to 100; the values end at 200,
  // and the stream is zero-padded from 248 to 4096.
  static const TPropertySet set = {
      "DocumentSummaryInformation", 0x00020105, kDocSummaryFormat, 200, 200, 4096,
      {
          {1, 80, TPropKind::I2, 1252},
          {15, 88, TPropKind::LpStr, 0, u""},  // byte count 1: only the terminator
          {23, 100, TPropKind::I4, 0x00090EED},
          {11, 108, TPropKind::Bool, 0},
          {16, 116, TPropKind::Bool, 0},
          {19, 124, TPropKind::Bool, 0},
          {22, 132, TPropKind::Bool, 0},
          {13, 140, TPropKind::LpStrVector, 0, u"Sheet1"},
          {12, 159, TPropKind::HeadingPairs, 1, u"Hojas de c\u00E1lculo"},  // right after the titles
      }};
  return set;
}

const TPropertySet& SummaryInfo2007() {
  // Each empty string with a stated count of 4 takes 12 bytes: 72 to 84 and 84 to 96.
  static const TPropertySet set = {
      "SummaryInformation 2007", 0x00020106, kSummaryFormat, 152, 152, 200,
      {
          {1, 64, TPropKind::I2, 1252},
          {4, 72, TPropKind::LpStr, 0, u"", 4},
          {8, 84, TPropKind::LpStr, 0, u"", 4},
          {18, 96, TPropKind::LpStr, 0, u"Microsoft Excel"},
          {12, 120, TPropKind::FileTime, 131093452606080000},
          {13, 132, TPropKind::FileTime, 131093452860000000},
          {19, 144, TPropKind::I4, 0},
      }};
  return set;
}

const TPropertySet& DocSummaryInfo2007() {
  // The section is two bytes longer than its values, 176 against 174, and those two bytes are
  // zeros.
  static const TPropertySet set = {
      "DocumentSummaryInformation 2007", 0x00020106, kDocSummaryFormat, 176, 174, 224,
      {
          {1, 72, TPropKind::I2, 1252},
          {23, 80, TPropKind::I4, 0x000C0000},
          {11, 88, TPropKind::Bool, 0},
          {16, 96, TPropKind::Bool, 0},
          {19, 104, TPropKind::Bool, 0},
          {22, 112, TPropKind::Bool, 0},
          {13, 120, TPropKind::LpStrVector, 0, u"Sheet1"},
          {12, 139, TPropKind::HeadingPairs, 1, u"Worksheets"},  // right after the titles
      }};
  return set;
}

// The fixed 28-byte head, then three strings of 37, 5 and 13 characters taking 42, 10 and 18
// bytes, then the marker and 12 zeros: 28 + 70 + 16 = 114.
TBytes WriteCompObj() {
  TWriter w;
  w.U32(0xFFFE0001);  // reserved
  w.U32(0x00000A03);  // version
  w.U32(0xFFFFFFFF);
  WriteGuid(w, kWorkbookClsid);
  WriteLpStr(w, u"Microsoft Office Excel 2003 Worksheet", 0);  // user type
  WriteLpStr(w, u"Biff8", 0);                                  // clipboard format
  WriteLpStr(w, u"Excel.Sheet.8", 0);                          // program identifier
  w.U32(0x71B239F4);                                           // Unicode marker
  w.Zeros(12);                                                 // no Unicode strings
  CheckEq<std::size_t>(w.Size(), 114, "CompObj size");
  return std::move(w.Data());
}

}  // namespace tmpl
