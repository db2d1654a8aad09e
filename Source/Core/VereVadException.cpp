#include "Source/Core/VereVadException.h"

#include "platform/Text.h"

namespace vv {

EVereVadException::EVereVadException(std::u16string message)
    : message_(std::move(message)), utf8_(platform::Utf16ToUtf8(message_)) {}

EVereVadNotSupportedException::EVereVadNotSupportedException(std::u16string_view operation)
    : EVereVadException(u"\"" + std::u16string(operation) + u"\" is not supported by this workbook engine.") {}

}  // namespace vv
