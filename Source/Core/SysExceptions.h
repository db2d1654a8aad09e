// Run-time library exceptions raised by the engine's collections and streams.
// (EConvertError, for text that does not convert, is in Convert.h.)
#pragma once
#include <exception>
#include <string>

namespace vv {

// Base of the run-time library's exceptions: a UTF-16 message; what() gives it as UTF-8.
class Exception : public std::exception {
 public:
  explicit Exception(std::u16string message);
  const char* what() const noexcept override { return utf8_.c_str(); }
  const std::u16string& Message() const noexcept { return message_; }

 private:
  std::u16string message_;
  std::string utf8_;
};

// An index or count outside the valid range ("Index out of bounds").
class EArgumentOutOfRangeException : public Exception {
 public:
  using Exception::Exception;
};

// A 32-bit result that does not fit.
class EIntOverflow : public Exception {
 public:
  using Exception::Exception;
};

// A stream that delivered fewer bytes than asked for.
class EReadError : public Exception {
 public:
  using Exception::Exception;
};

// A stream that accepted fewer bytes than given.
class EWriteError : public Exception {
 public:
  using Exception::Exception;
};

// A file that cannot be opened or created.
class EFOpenError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace vv
