// Base64 text of bytes, in lines of 76 characters.
#pragma once
#include <string>

#include "Source/Core/BitConverter.h"

namespace vv {

// RFC 4648 alphabet with "=" padding; CR LF after every 76 characters, also at the end.
std::u16string ToBase64String(const TBytes& bytes);

}  // namespace vv
