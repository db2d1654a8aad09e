/*
 * Exception types whose constructor keeps the UTF-16 message and its UTF-8 form for what().
 */
#include "Source/Core/SysExceptions.h"

#include "platform/Text.h"

namespace vv {

Exception::Exception(std::u16string message)
    : message_(std::move(message)), utf8_(platform::Utf16ToUtf8(message_)) {}

}  // namespace vv
