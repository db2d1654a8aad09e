/*
 * Shifts row and column references with a range check.
 */
#include "Source/XlsAdapter/Records/BaseRowColRecord.h"

#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

void TBaseRowColRecord::IncRef(std::int32_t& value, std::int32_t delta, std::int32_t maximum,
                               std::int32_t message) {
  // Summed in 64 bits so it cannot overflow; value 65535 plus 1 with maximum 65535 raises the
  // message with 65537 and 65536.
  const std::int64_t result = static_cast<std::int64_t>(value) + delta;
  if (result < 0 || result > maximum) XlsMessages::ThrowException(message, result + 1, static_cast<std::int64_t>(maximum) + 1);
  value = static_cast<std::int32_t>(result);
}

}  // namespace vv
