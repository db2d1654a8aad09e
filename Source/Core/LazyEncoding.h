// Code-page text decoder that makes the encoding only for text that is not plain ASCII.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Source/Core/Encoding.h"
#include "Source/Core/VereVadObject.h"

namespace vv {

class LazyEncoding : public TVereVadObject {
 public:
  explicit LazyEncoding(std::int32_t codePage) : codePage_(codePage) {}

  // ASCII bytes are taken as characters until a non-ASCII text makes the encoding; from then
  // on the code page's encoding decodes every text.
  std::u16string GetString(const std::uint8_t* bytes, std::int64_t count);
  bool EncodingCreated() const { return encoding_ != nullptr; }
  std::int32_t CodePage() const { return codePage_; }

 private:
  std::int32_t codePage_;
  std::unique_ptr<TEncoding> encoding_;
};

}  // namespace vv
