// The BIFF8 records of the empty workbook's "Workbook" stream, as a table of rows.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/template/Bytes.h"

namespace tmpl {

enum class TFieldKind {
  U8,
  U16,
  U32,
  F64,
  Str8,        // 16-bit length, option byte 0, 8-bit characters
  Str16,       // 16-bit length, option byte 1, 16-bit characters
  ShortStr8,   // 8-bit length, option byte 0, 8-bit characters
  ShortStr16,  // 8-bit length, option byte 1, 16-bit characters
  FillToSize,  // the byte repeated up to the record's size
};

struct TField {
  TFieldKind kind;
  std::uint64_t value = 0;
  double number = 0;
  std::u16string_view text{};
};

struct TRecordRow {
  std::uint32_t offset;  // position of the record header in the stream
  std::uint16_t id;
  const char* name;
  std::uint16_t size;  // data size, header excluded
  std::vector<TField> fields;
};

// Every record in stream order.
const std::vector<TRecordRow>& WorkbookRecordRows();

// The records written back to back (2,021 bytes); checks each against its row.
TBytes WorkbookRecordBytes();

// The records padded with zeros to the stream size.
TBytes WorkbookStream(std::size_t streamSize);

// Walks the records of a stream and checks ids, sizes, offsets, counts and the positions
// that BOUNDSHEET and INDEX store.
void CheckWorkbookStream(const TBytes& stream, std::size_t expectedSize);

}  // namespace tmpl
