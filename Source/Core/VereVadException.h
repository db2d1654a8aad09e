// Exceptions raised by the workbook engine. Messages are UTF-16; what() gives them as UTF-8.
#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace vv {

class EVereVadException : public std::exception {
 public:
  explicit EVereVadException(std::u16string message);
  const char* what() const noexcept override { return utf8_.c_str(); }
  const std::u16string& Message() const noexcept { return message_; }

 private:
  std::u16string message_;
  std::string utf8_;
};

// A numbered message of the core table.
class EVereVadCoreException : public EVereVadException {
 public:
  explicit EVereVadCoreException(std::u16string message, std::int32_t errorCode = 0)
      : EVereVadException(std::move(message)), errorCode_(errorCode) {}
  std::int32_t ErrorCode() const noexcept { return errorCode_; }

 private:
  std::int32_t errorCode_;
};

// An operation of a facility the engine does not have (drawings, charts, comments, names,
// the formula engine, encryption, rendering...).
class EVereVadNotSupportedException : public EVereVadException {
 public:
  explicit EVereVadNotSupportedException(std::u16string_view operation);
};

}  // namespace vv
