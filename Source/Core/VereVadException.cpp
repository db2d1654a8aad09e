#include "Source/Core/VereVadException.h"

#include "platform/Text.h"

namespace vv {

namespace {

// Built by appending: GCC 12 warns falsely about the overlap of `u"\"" + std::u16string(...)`.
std::u16string NotSupportedText(std::u16string_view operation) {
  std::u16string text;
  text.reserve(operation.size() + 48);
  text += u'"';
  text += operation;
  text += u"\" is not supported by this workbook engine.";
  return text;
}

}  // namespace

EVereVadException::EVereVadException(std::u16string message)
    : message_(std::move(message)), utf8_(platform::Utf16ToUtf8(message_)) {}

EVereVadNotSupportedException::EVereVadNotSupportedException(std::u16string_view operation)
    : EVereVadException(NotSupportedText(operation)) {}

}  // namespace vv
