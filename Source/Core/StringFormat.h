// Expansion of "{0}"-style placeholders in message templates.
//
// A placeholder is "{", an optional decimal argument number (0 when absent), an optional
// ":" and format item, and "}". Integers take "X"/"x" format items (hexadecimal with
// at least the given digit count); floating values take FormatFloat patterns ("0", "#", ".", ",",
// "E+00", sections split by ";"). A "{" that does not open a valid placeholder is dropped and
// the rest of the template is copied literally.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

#include "Source/Core/CellValue.h"

namespace vv {

class TObject;
class TVereVadFormatSettings;

// A currency amount: a 64-bit count of ten-thousandths.
struct TCurrency {
  std::int64_t Value = 0;
};

// One argument of a message: an integer, floating value, currency, Boolean, text, a cell value
// (the variant kind), an object or a class.
class TFormatArg {
 public:
  enum class TKind { Int32, Int64, Double, Currency, Boolean, Text, Variant, Object, Nothing, Class };

  TFormatArg(int v) : kind_(TKind::Int32), int_(v) {}
  TFormatArg(unsigned v)
      : kind_(v <= 0x7FFFFFFFu ? TKind::Int32 : TKind::Int64), int_(static_cast<std::int64_t>(v)) {}
  TFormatArg(long v) : kind_(TKind::Int64), int_(v) {}
  TFormatArg(long long v) : kind_(TKind::Int64), int_(v) {}
  TFormatArg(unsigned long v) : kind_(TKind::Int64), int_(static_cast<std::int64_t>(v)) {}
  TFormatArg(unsigned long long v) : kind_(TKind::Int64), int_(static_cast<std::int64_t>(v)) {}
  TFormatArg(double v) : kind_(TKind::Double), double_(v) {}
  TFormatArg(float v) : kind_(TKind::Double), double_(v) {}
  TFormatArg(bool v) : kind_(TKind::Boolean), bool_(v) {}
  // An 8-bit character is the one character of that code (bytes above 0x7F as Latin-1).
  TFormatArg(char c) : kind_(TKind::Text), text_(1, static_cast<char16_t>(static_cast<unsigned char>(c))) {}
  TFormatArg(char16_t c) : kind_(TKind::Text), text_(1, c) {}
  TFormatArg(std::u16string_view s) : kind_(TKind::Text), text_(s) {}
  TFormatArg(const std::u16string& s) : kind_(TKind::Text), text_(s) {}
  TFormatArg(const char16_t* s) : kind_(TKind::Text), text_(s ? s : u"") {}
  TFormatArg(const char* utf8);  // 8-bit text, read as UTF-8
  TFormatArg(std::nullptr_t) : kind_(TKind::Nothing) {}
  // Any other pointer gives nothing (without this it would pass as a Boolean).
  TFormatArg(const void*) : kind_(TKind::Nothing) {}
  TFormatArg(TCurrency v) : kind_(TKind::Currency), int_(v.Value) {}
  TFormatArg(const TRichString& s) : kind_(TKind::Text), text_(s.Value()) {}
  // A cell value gives its own text, in the current culture as with any variant.
  TFormatArg(const TCellValue& v) : kind_(TKind::Variant), text_(v.ToSimpleString()) {}
  // Objects and classes give their class name (without namespaces); a nil object gives nothing.
  // An object argument keeps the object (not owned) for its hash.
  TFormatArg(const TObject* obj);
  TFormatArg(const std::type_info& type);

  TKind Kind() const { return kind_; }
  std::int64_t AsInteger() const { return int_; }
  double AsDouble() const { return double_; }
  bool AsBoolean() const { return bool_; }
  const std::u16string& AsText() const { return text_; }
  // The object of an object argument; nil for a nil object and every other kind.
  const TObject* AsObject() const { return object_; }

  // The argument's text for a placeholder with the given format item.
  std::u16string ToText(std::u16string_view item, const TVereVadFormatSettings& culture) const;

 private:
  TKind kind_;
  std::int64_t int_ = 0;
  double double_ = 0;
  bool bool_ = false;
  std::u16string text_;
  const TObject* object_ = nullptr;
};

using TFormatArgs = std::span<const TFormatArg>;

std::u16string InternalStringFormat(std::u16string_view fmt, TFormatArgs args,
                                    const TVereVadFormatSettings& culture);

// Expands with the current culture (TVereVadFormatSettings::Current()).
std::u16string StringFormatArgs(std::u16string_view fmt, TFormatArgs args);
// Expands with the invariant culture.
std::u16string StringFormatInvariantArgs(std::u16string_view fmt, TFormatArgs args);

template <class... A>
std::u16string StringFormat(std::u16string_view fmt, const A&... args) {
  const TFormatArg list[] = {TFormatArg(args)..., TFormatArg(nullptr)};
  return StringFormatArgs(fmt, TFormatArgs(list, sizeof...(A)));
}

template <class... A>
std::u16string StringFormatInvariant(std::u16string_view fmt, const A&... args) {
  const TFormatArg list[] = {TFormatArg(args)..., TFormatArg(nullptr)};
  return StringFormatInvariantArgs(fmt, TFormatArgs(list, sizeof...(A)));
}

// "TRUE" or "FALSE": the formula token texts.
std::u16string VvboolToStr(bool value);

}  // namespace vv
