/*
 * Reads and builds CODENAME records, whose body is the name as text with a 16-bit length.
 */
#include "Source/XlsAdapter/Records/CodeNameRecord.h"

#include "Source/XlsAdapter/ExcelString.h"
#include "Source/XlsAdapter/StrOps.h"

namespace vv {

std::u16string TCodeNameRecord::GetName(const TxBaseRecord* record) {
  if (record == nullptr) return {};
  std::u16string name;
  std::int64_t byteCount = 0;
  // true selects the 16-bit length, as Create's 2 does when writing.
  StrOps::GetSimpleString(true, record->Data, 0, name, byteCount);
  return name;
}

std::unique_ptr<TxBaseRecord> TCodeNameRecord::Create(const std::u16string& name) {
  // An empty name gives no record, so it reads back the same as a missing one.
  if (name.empty()) return nullptr;
  const TExcelString text = TExcelString::Create(2, name);
  TBytes body(static_cast<std::size_t>(text.TotalSize()));
  text.CopyToPtr(body, 0);
  return std::make_unique<TxBaseRecord>(RecordId, std::move(body));
}

}  // namespace vv
