// What a workbook saved or opened with a password needs: the password and the engine that
// encodes record bytes. Empty (no engine) for every file this program writes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace vv {

class TEncryptionEngine {
 public:
  virtual ~TEncryptionEngine() = default;
  // Encodes count bytes in place; streamPosition is where the first of them goes in the stream,
  // recordSize the body size of the record being written.
  virtual void Encode(std::uint8_t* data, std::int32_t count, std::int64_t streamPosition, std::int32_t recordSize) = 0;
};

struct TEncryptionData {
  std::u16string Password;
  std::unique_ptr<TEncryptionEngine> Engine;
  std::int32_t ActualRecordLen = 0;
};

}  // namespace vv
