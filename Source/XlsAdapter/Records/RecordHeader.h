// What the loader keeps while it reads records: the header of the record at hand and the
// position of the cell it belongs to.
#pragma once
#include <cstdint>

namespace vv {

// A record header as the loader reads it.
class TRecordHeader {
 public:
  static constexpr std::int32_t MaxSize = 8233;

  std::uint16_t Id = 0;
  // Adapter message 4 above MaxSize.
  std::uint16_t Get_Size() const;
  void Set_Size(std::uint16_t size) { size_ = size; }
  [[noreturn]] static void RaiseExcelInvalid();

 private:
  std::uint16_t size_ = 0;
};

// The loader's position while it reads one sheet.
struct TRCX {
  std::int32_t Row = 0;
  std::int32_t Col = 0;
  std::int32_t XF = 0;
};

struct TCellRowAndCol {
  std::int32_t Row = 0;
  std::int32_t Col = 0;
  friend bool operator==(const TCellRowAndCol&, const TCellRowAndCol&) = default;
};

}  // namespace vv
