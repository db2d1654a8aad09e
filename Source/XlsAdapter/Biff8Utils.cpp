/*
 * Converts row and column numbers between the model and BIFF8. The BIFF8 last-row and last-column
 * markers map to the model's last index and back. Any other value is range-checked and raises an
 * adapter message if BIFF8 cannot hold it. Relative offsets are range-checked and packed into
 * their low 16 or 8 bits as two's complement.
 */
#include "Source/XlsAdapter/Biff8Utils.h"

#include "Source/Core/VvConsts.h"
#include "Source/XlsAdapter/XlsConsts.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

std::int32_t Biff8Utils::ExpandBiff8Row(std::int32_t row) {
  return row == XlsConsts::MaxBiff8Row && !KeepBiff8FullRanges ? TVvConsts::Get_Max_Rows() : row;
}

std::int32_t Biff8Utils::ExpandBiff8Col(std::int32_t col) {
  return col == XlsConsts::MaxBiff8Col && !KeepBiff8FullRanges ? TVvConsts::Get_Max_Columns() : col;
}

std::int32_t Biff8Utils::CheckAndContractBiff8Row(std::int32_t row) {
  // The model's last row is tested before CheckRow so that it becomes the BIFF8 marker instead of
  // being rejected by the BIFF8 limit.
  if (row == TVvConsts::Get_Max_Rows() && !KeepBiff8FullRanges) return XlsConsts::MaxBiff8Row;
  CheckRow(row);
  return row;
}

std::int32_t Biff8Utils::CheckAndContractBiff8Col(std::int32_t col) {
  if (col == TVvConsts::Get_Max_Columns() && !KeepBiff8FullRanges) return XlsConsts::MaxBiff8Col;
  CheckCol(col);
  return col;
}

std::int32_t Biff8Utils::CheckAndContractRelativeBiff8Row(std::int32_t offset) {
  // Example: -1 passes and becomes 0xFFFF, while 32767 raises message 49.
  if (offset < -32768 || offset > 32766) XlsMessages::ThrowException(49, offset, XlsConsts::MaxBiff8Row + 1);
  return offset & 0xFFFF;
}

std::int32_t Biff8Utils::CheckAndContractRelativeBiff8Col(std::int32_t offset) {
  // Example: -2 becomes 0xFE, while 127 raises message 50.
  if (offset < -128 || offset > 126) XlsMessages::ThrowException(50, offset, XlsConsts::MaxBiff8Col + 1);
  return offset & 0xFF;
}

void Biff8Utils::CheckRow(std::int32_t row) {
  // The message gets the 1-based number. It is widened to 64 bits so that adding 1 cannot
  // overflow.
  if (row < 0 || row > XlsConsts::MaxBiff8Row)
    XlsMessages::ThrowException(49, static_cast<std::int64_t>(row) + 1, XlsConsts::MaxBiff8Row + 1);
}

void Biff8Utils::CheckCol(std::int32_t col) {
  if (col < 0 || col > XlsConsts::MaxBiff8Col)
    XlsMessages::ThrowException(50, static_cast<std::int64_t>(col) + 1, XlsConsts::MaxBiff8Col + 1);
}

void Biff8Utils::CheckXF(std::int32_t index) {
  if (index < 0 || index > XlsConsts::MaxBiff8XF) XlsMessages::ThrowException(72);
}

// A position inside the range keeps its offset unchanged; only a clamped position has its offset
// cleared.
void Biff8Utils::CheckChart(std::int32_t& position, std::int32_t& offset) {
  if (position < 0) {
    position = 0;
    offset = 0;
  } else if (position > XlsConsts::MaxBiff8XF) {
    position = XlsConsts::MaxBiff8XF;
    offset = 0;
  }
}

}  // namespace vv
