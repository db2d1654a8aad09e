// Helpers for tests that read back what records wrote: splitting a byte stream into records
// and checking the adapter message an operation raises.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "Source/Core/BitConverter.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vvtest {

struct TRec {
  std::int32_t Id;
  vv::TBytes Body;
};

inline std::vector<TRec> SplitRecords(const vv::TBytes& bytes) {
  std::vector<TRec> result;
  std::size_t p = 0;
  while (p + 4 <= bytes.size()) {
    const std::int32_t id = bytes[p] | bytes[p + 1] << 8;
    const std::size_t len = static_cast<std::size_t>(bytes[p + 2] | bytes[p + 3] << 8);
    EXPECT_LE(p + 4 + len, bytes.size()) << "record 0x" << std::hex << id << " runs past the end";
    if (p + 4 + len > bytes.size()) break;
    result.push_back({id, vv::TBytes(bytes.begin() + static_cast<std::ptrdiff_t>(p + 4),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(p + 4 + len))});
    p += 4 + len;
  }
  EXPECT_EQ(p, bytes.size()) << "trailing bytes";
  return result;
}

// The records of a workbook stream up to the zero padding a saved stream ends with.
inline std::vector<TRec> SplitRecordsToPadding(const vv::TBytes& stream) {
  std::vector<TRec> records;
  for (std::size_t p = 0; p + 4 <= stream.size();) {
    const std::int32_t id = stream[p] | stream[p + 1] << 8;
    const std::size_t length = static_cast<std::size_t>(stream[p + 2] | stream[p + 3] << 8);
    if (id == 0 || p + 4 + length > stream.size()) break;
    records.push_back({id, vv::TBytes(stream.begin() + static_cast<std::ptrdiff_t>(p + 4),
                                      stream.begin() + static_cast<std::ptrdiff_t>(p + 4 + length))});
    p += 4 + length;
  }
  return records;
}

inline std::uint32_t U16(const vv::TBytes& b, std::size_t p) { return b[p] | b[p + 1] << 8; }
inline std::uint32_t U32(const vv::TBytes& b, std::size_t p) { return U16(b, p) | U16(b, p + 2) << 16; }

inline void ExpectAdapterError(const std::function<void()>& f, std::int32_t code) {
  try {
    f();
    ADD_FAILURE() << "no adapter error " << code;
  } catch (const vv::EVereVadXlsAdapterException& e) {
    EXPECT_EQ(e.ErrorCode(), code);
  }
}

}  // namespace vvtest
