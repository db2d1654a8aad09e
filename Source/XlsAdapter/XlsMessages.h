// The numbered messages of the BIFF8 adapter and their exception.
#pragma once
#include <cstdint>
#include <string>

#include "Source/Core/StringFormat.h"
#include "Source/Core/VereVadException.h"

namespace vv {

class EVereVadXlsAdapterException : public EVereVadException {
 public:
  EVereVadXlsAdapterException(std::u16string message, std::int32_t errorCode)
      : EVereVadException(std::move(message)), errorCode_(errorCode) {}
  std::int32_t ErrorCode() const noexcept { return errorCode_; }

 private:
  std::int32_t errorCode_;
};

class XlsMessages {
 public:
  static constexpr std::int32_t MessageCount = 98;

  // The stored text of a code, placeholders untouched; empty for a code outside the table.
  static std::u16string GetString(std::int32_t code);
  // The text expanded with the arguments (no arguments: the stored text).
  static std::u16string GetStringArgs(std::int32_t code, TFormatArgs args);
  template <class... A>
  static std::u16string GetString(std::int32_t code, const A&... args) {
    const TFormatArg list[] = {TFormatArg(args)..., TFormatArg(nullptr)};
    return GetStringArgs(code, TFormatArgs(list, sizeof...(A)));
  }

  // Raises EVereVadXlsAdapterException with the expanded text and the code.
  [[noreturn]] static void ThrowExceptionArgs(std::int32_t code, TFormatArgs args);
  template <class... A>
  [[noreturn]] static void ThrowException(std::int32_t code, const A&... args) {
    const TFormatArg list[] = {TFormatArg(args)..., TFormatArg(nullptr)};
    ThrowExceptionArgs(code, TFormatArgs(list, sizeof...(A)));
  }
};

}  // namespace vv
