// Helpers for record tests: bytes from hex text, and what a record writes.
#pragma once
#include <cstdint>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/DataStream.h"

namespace vvtest {

// "80 00 0A" -> {0x80, 0x00, 0x0A}.
inline vv::TBytes Hex(const std::string& text) {
  vv::TBytes bytes;
  std::istringstream in(text);
  std::string b;
  while (in >> b) bytes.push_back(static_cast<std::uint8_t>(std::stoul(b, nullptr, 16)));
  return bytes;
}

// The bytes the writer function writes to a fresh memory stream.
template <class F>
vv::TBytes Written(F&& write) {
  vv::TMemoryDataStream out;
  write(out);
  return out.Bytes();
}

// The bytes a record writes; fails the test when TotalSize disagrees with them.
inline vv::TBytes Saved(vv::TBaseRecord& record, vv::TSaveData* saveData = nullptr) {
  vv::TMemoryDataStream out;
  record.SaveToStream(out, saveData, 0);
  EXPECT_EQ(record.TotalSize(), out.Position()) << "size twin of record 0x" << std::hex << record.Get_GetId();
  return out.Bytes();
}

}  // namespace vvtest
