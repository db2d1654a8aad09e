// The 54 built-in cell styles: names, categories, outline levels and definitions.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Source/Core/Formats/VvFormat.h"

namespace vv {

class TBuiltInStyles {
 public:
  static constexpr std::int32_t Count = 54;
  static constexpr std::int32_t RowLevel = 1;
  static constexpr std::int32_t ColLevel = 2;

  // "INTERNAL__<id>" from 54 on; ids 1 and 2 end in level + 1.
  static std::u16string GetName(std::int32_t id, std::int32_t level);
  // The id of a built-in name (blanks trimmed, a-z folded), -1 for any other; the empty name
  // is Normal. Outline names take one digit 1-9 and give level = digit - 1.
  static std::int32_t GetIdAndLevel(std::u16string_view name, std::int32_t& level);
  static bool IsBuiltInGlobal(std::int32_t id) { return id >= 0; }
  // The STYLEEXT category; 0 outside 0-53.
  static std::int32_t GetCategory(std::int32_t id);
  // The level does not change a definition.
  static TVvFormat GetDefaultStyle(std::int32_t id, std::int32_t /*level*/) { return GetInternalNameDef(id); }
  // The standard style format changed as the style says; Null for a negative id.
  static TVvFormat GetInternalNameDef(std::int32_t id);
};

}  // namespace vv
