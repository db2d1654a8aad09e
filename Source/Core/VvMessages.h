// The engine's numbered core messages and the small text tables beside them.
#pragma once
#include <cstdint>
#include <string>

#include "Source/Core/StringFormat.h"
#include "Source/Core/VereVadException.h"

namespace vv {

// Words shown by the number-format and chart code.
enum class TVvMessage : std::int32_t { Custom = 0, Series = 1, AM = 2, PM = 3 };

// Results of conditional-format validation.
enum class TCondFmtError : std::int32_t {
  None = 0,
  NoRanges,
  NoRules,
  TopLessThanZero,
  BottomTooBig,
  TopBiggerThanBottom,
  LeftLessThanZero,
  RightTooBig,
  LeftBiggerThanRight,
  PriorityNotPositive,
  IconSetValueCount,
  IconSetNone,
  ColorScaleTooFewValues,
  ColorScaleColorCount,
};

class TVvMessages {
 public:
  static constexpr std::int32_t CoreMessageCount = 202;

  // The stored text of a core code, placeholders untouched; empty for a code outside the table.
  static std::u16string GetString(std::int32_t code);
  // The core text expanded with the arguments (no arguments: the stored text).
  static std::u16string GetStringArgs(std::int32_t code, TFormatArgs args);
  template <class... A>
  static std::u16string GetString(std::int32_t code, const A&... args) {
    const TFormatArg list[] = {TFormatArg(args)..., TFormatArg(nullptr)};
    return GetStringArgs(code, TFormatArgs(list, sizeof...(A)));
  }
  static std::u16string GetString(TVvMessage message);
  static std::u16string GetString(TCondFmtError error);

  // Raises EVereVadCoreException with the expanded text and the code.
  [[noreturn]] static void ThrowExceptionArgs(std::int32_t code, TFormatArgs args);
  template <class... A>
  [[noreturn]] static void ThrowException(std::int32_t code, const A&... args) {
    const TFormatArg list[] = {TFormatArg(args)..., TFormatArg(nullptr)};
    ThrowExceptionArgs(code, TFormatArgs(list, sizeof...(A)));
  }
  // Raises EVereVadException with the condition's text.
  [[noreturn]] static void ThrowException(TCondFmtError error);
};

}  // namespace vv
