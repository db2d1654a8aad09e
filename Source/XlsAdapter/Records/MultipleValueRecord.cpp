/*
 * Reads the cells of a MULRK or MULBLANK one at a time. A cursor walks the fixed-size items, and
 * the concrete record sets the item size and says whether each item carries an RK value.
 */
#include "Source/XlsAdapter/Records/MultipleValueRecord.h"

namespace vv {

std::int32_t TMultipleValueRecord::Get_Count() const {
  const std::int32_t items = Get_DataSize() - 6;  // row, first column, last column
  return items > 0 ? items / ItemSize() : 0;
}

bool TMultipleValueRecord::ExtractOneRecord(TMultipleValueItem& item) {
  if (next_ >= Get_Count()) return false;
  // Items start after the row and first column (4 bytes). In a MULRK, with 6-byte items, item 2
  // starts at 4 + 2 * 6 = 16.
  const std::int32_t position = 4 + next_ * ItemSize();
  item.Col = Get_FirstCol() + next_;
  item.XF = GetWord(position);
  item.RK = HoldsRK() ? static_cast<std::uint32_t>(GetCardinal(position + 2)) : 0;
  ++next_;
  return true;
}

}  // namespace vv
