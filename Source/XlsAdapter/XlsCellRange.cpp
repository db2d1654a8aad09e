/*
 * Implements the parts of the cell-range type that call other modules: parsing A1 text, the
 * sheet-wide range, moved copies, the top-left corner of several ranges, and the hash.
 */
#include "Source/XlsAdapter/XlsCellRange.h"

#include <algorithm>

#include "Source/Core/VereVadHash.h"
#include "Source/Core/VvConsts.h"
#include "Source/Core/VvMessages.h"
#include "platform/Text.h"

namespace vv {

// Valid is set before parsing. A failed parse throws, so no half-built range is ever returned.
TXlsCellRange::TXlsCellRange(std::u16string_view text) : Valid(true) { SetCellRef(text); }

TXlsCellRange TXlsCellRange::FullRange() {
  return TXlsCellRange(1, 1, TVvConsts::Get_MaxRowCount(), TVvConsts::Get_MaxColCount());
}

TXlsCellRange TXlsCellRange::Offset(std::int32_t row, std::int32_t col) const {
  // The size is kept and the corner is moved. Rows 3-5 and column 2 moved to (10, 1) give rows
  // 10-12 and column 1.
  return TXlsCellRange(row, col, row + RowCount() - 1, col + ColCount() - 1);
}

TXlsCellRange TXlsCellRange::OffsetForIns(std::int32_t row, std::int32_t col, std::int32_t insertMode) const {
  return Offset(insertMode == 3 ? 0 : row, insertMode == 2 ? 0 : col);
}

TCellAddress TXlsCellRange::CalcTopCell(std::span<const TXlsCellRange> ranges, bool addOne) {
  const std::int32_t one = addOne ? 1 : 0;
  // An empty span still gives a corner: (0, 0), or (1, 1) with addOne.
  if (ranges.empty()) return TCellAddress(one, one);
  std::int32_t top = ranges[0].Top, left = ranges[0].Left;
  for (const TXlsCellRange& r : ranges) {
    top = std::min(top, r.Top);
    left = std::min(left, r.Left);
  }
  return TCellAddress(top + one, left + one);
}

void TXlsCellRange::SetCellRef(std::u16string_view text) {
  if (text.empty()) TVvMessages::ThrowException(28, text);
  std::int32_t row1, col1, row2, col2;
  // The text is trimmed before parsing, so " A1:B2 " parses like "A1:B2".
  if (!TCellAddress::TryParseAddress(platform::Trim(text), row1, col1, row2, col2))
    TVvMessages::ThrowException(26, text);
  Top = row1;
  Left = col1;
  Bottom = row2;
  Right = col2;
}

std::int32_t TXlsCellRange::GetHashCode() const {
  // The hash uses the same five fields as operator==, so equal ranges hash alike.
  return HashCoder::GetHash({HashCoder::Hash(Valid), Left, Top, Right, Bottom});
}

}  // namespace vv
