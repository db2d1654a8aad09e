// Conversion of row and column numbers between the model and BIFF8, rejecting what BIFF8
// cannot hold (adapter messages 49, 50 and 72).
#pragma once
#include <cstdint>

namespace vv {

class Biff8Utils {
 public:
  // Keeping full ranges is never switched on in this program.
  static constexpr bool KeepBiff8FullRanges = false;

  // The BIFF8 whole-row and whole-column markers widened to the model's last index.
  static std::int32_t ExpandBiff8Row(std::int32_t row);
  static std::int32_t ExpandBiff8Col(std::int32_t col);
  // The model's last row or column becomes the BIFF8 marker; other values are checked.
  static std::int32_t CheckAndContractBiff8Row(std::int32_t row);
  static std::int32_t CheckAndContractBiff8Col(std::int32_t col);
  // Offsets in -32768..32766 (rows) and -128..126 (columns) as their low 16 or 8 bits.
  static std::int32_t CheckAndContractRelativeBiff8Row(std::int32_t offset);
  static std::int32_t CheckAndContractRelativeBiff8Col(std::int32_t offset);

  static void CheckRow(std::int32_t row);
  static void CheckCol(std::int32_t col);
  static void CheckXF(std::int32_t index);
  // Clamps position to 0..4000, clearing offset when it was clamped.
  static void CheckChart(std::int32_t& position, std::int32_t& offset);
};

}  // namespace vv
