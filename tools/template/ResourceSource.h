// Emits the C++ source that embeds the template archive for the resource lookup.
#pragma once
#include <string>

#include "tools/template/Bytes.h"

namespace tmpl {

std::string ResourceSource(const TBytes& archive);

}  // namespace tmpl
