// OLE property-set streams (SummaryInformation, DocumentSummaryInformation) and the CompObj
// stream of the template's containers, written from tables of typed values.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/template/Bytes.h"

namespace tmpl {

struct TGuid {
  std::uint32_t d1;
  std::uint16_t d2, d3;
  std::uint8_t d4[8];
};

void WriteGuid(TWriter& w, const TGuid& g);

enum class TPropKind { I2, I4, Bool, LpStr, FileTime, LpStrVector, HeadingPairs };

struct TPropRow {
  std::uint32_t id;
  std::uint32_t offset;  // from the section start
  TPropKind kind;
  std::uint64_t value = 0;     // number, FILETIME, or heading-pair count
  std::u16string_view text{};  // 8-bit text (one element for the vectors)
  std::uint32_t byteCount = 0;  // LpStr stored length; 0 for the text and its terminator
};

struct TPropertySet {
  const char* name;
  std::uint32_t systemId;
  TGuid formatId;
  std::uint32_t sectionSize;
  std::uint32_t valuesEnd;    // section offset where the last value ends
  std::uint32_t streamSize;  // the stream is zero-padded after the section to this size
  std::vector<TPropRow> rows;
};

// Header, one section at offset 48, the identifier/offset pairs in row order, then the values.
TBytes WritePropertySet(const TPropertySet& set);

// Reads the stream back and checks the header, the section's place, size and count, and each
// value's identifier, offset and type against the rows.
void CheckPropertySet(const TBytes& stream, const TPropertySet& set);

const TPropertySet& SummaryInfo2003();
const TPropertySet& DocSummaryInfo2003();
const TPropertySet& SummaryInfo2007();
const TPropertySet& DocSummaryInfo2007();

// The CompObj stream (114 bytes) naming the workbook class.
TBytes WriteCompObj();

extern const TGuid kWorkbookClsid;  // {00020820-0000-0000-C000-000000000046}

}  // namespace tmpl
