// Package part names: a text with a kind, unescaping and relative names.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vv {

struct TUri {
  std::u16string Text;
  std::int32_t Kind = 0;

  static TUri Create(std::u16string text, std::int32_t kind) { return TUri{std::move(text), kind}; }
  static TUri Empty() { return TUri{}; }
  operator std::u16string() const { return Text; }

  // "%" and two hexadecimal digits become the character with that code (U+0000 ... U+00FF);
  // any other "%" raises EConvertError.
  static std::u16string UnescapeDataString(std::u16string_view text);
  // The target relative to the base part's folder ("../" for each folder of the base left).
  static std::u16string MakeRelativeUri(std::u16string_view base, std::u16string_view target);
};

}  // namespace vv
