/*
 * Expands message templates. InternalStringFormat scans for "{n:item}" placeholders and asks the
 * numbered TFormatArg for its text. ToText produces that text by kind, using helpers for
 * hexadecimal, currency and class names. Object and class arguments take their demangled class
 * name when they are constructed. StringFormatArgs and StringFormatInvariantArgs differ only in
 * the culture they pass down.
 */
#include "Source/Core/StringFormat.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "Source/Core/FloatText.h"
#include "Source/Core/FormulaMessages.h"
#include "Source/Core/VereVadFormatSettings.h"
#include "Source/Core/VereVadObject.h"
#include "platform/Text.h"

namespace vv {

namespace {

std::u16string Decimal(std::int64_t v) {
  std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

// "X"/"x" with an optional minimum digit count; a count that is not a number means 1.
std::u16string Hex(std::uint64_t v, std::u16string_view item) {
  // Lower-case "x" picks lower-case digits; with "X4", 255 gives "FF" padded to "00FF", while a
  // lone "X" or "Xa" gives width 1.
  const char* digits = item[0] == u'x' ? "0123456789abcdef" : "0123456789ABCDEF";
  int width = 0;
  bool valid = item.size() > 1;
  for (std::size_t i = 1; valid && i < item.size(); ++i) {
    if (item[i] < u'0' || item[i] > u'9') valid = false;
    else width = std::min(width * 10 + (item[i] - u'0'), 1024);  // a sane cap for absurd widths
  }
  if (!valid) width = 1;
  std::u16string r;
  do {
    r.insert(r.begin(), static_cast<char16_t>(digits[v & 0xF]));
    v >>= 4;
  } while (v != 0);
  if (static_cast<int>(r.size()) < width) r.insert(0, width - r.size(), u'0');
  return r;
}

// Whole units, then up to four decimals without trailing zeros.
std::u16string CurrencyText(std::int64_t value, char16_t decimalSeparator) {
  // Negating in unsigned arithmetic keeps the smallest 64-bit value representable.
  const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string s = std::to_string(magnitude / 10000);
  // Adding 10000 keeps the leading zeros of the four decimals: 12345 gives whole "1" and fraction
  // "2345", so -12345 becomes "-1.2345" with the separator.
  std::string fraction = std::to_string(10000 + magnitude % 10000).substr(1);
  // For "0000", find_last_not_of returns npos and npos + 1 wraps to 0, which empties the fraction,
  // so 20000 prints as "2"; "5000" becomes "5".
  fraction.erase(fraction.find_last_not_of('0') + 1);
  std::u16string r = value < 0 ? u"-" : u"";
  r.append(s.begin(), s.end());
  if (!fraction.empty()) {
    r.push_back(decimalSeparator);
    r.append(fraction.begin(), fraction.end());
  }
  return r;
}

// The demangled name of a type with its namespace qualifiers removed ("vv::TFoo" gives "TFoo").
std::u16string ClassName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                       &std::free);
  // Falls back to the raw type name when demangling fails.
  std::string full = status == 0 && demangled ? demangled.get() : type.name();
  const std::string anonymous = "(anonymous namespace)::";
  for (auto at = full.find(anonymous); at != std::string::npos; at = full.find(anonymous, at)) full.erase(at, anonymous.size());
  std::u16string r;
  std::size_t wordStart = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      r.erase(wordStart);  // drop the qualifier just copied
      ++i;
      continue;
    }
    r.push_back(static_cast<unsigned char>(c));
    const bool word = std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    // Each non-word character starts a new word, so qualifiers inside template arguments go too:
    // "vv::TList<vv::TFoo>" gives "TList<TFoo>".
    if (!word) wordStart = r.size();
  }
  return r;
}

}  // namespace

TFormatArg::TFormatArg(const TObject* obj) : kind_(TKind::Object), object_(obj) {
  // A nil object keeps empty text and so formats as nothing.
  if (obj != nullptr) text_ = ClassName(typeid(*obj));
}

TFormatArg::TFormatArg(const std::type_info& type) : kind_(TKind::Class), text_(ClassName(type)) {}

TFormatArg::TFormatArg(const char* utf8) : kind_(TKind::Text), text_(platform::Utf8ToUtf16(utf8 ? utf8 : "")) {}

std::u16string TFormatArg::ToText(std::u16string_view item, const TVereVadFormatSettings& culture) const {
  switch (kind_) {
    case TKind::Int32:
      if (!item.empty() && (item[0] == u'X' || item[0] == u'x'))
        return Hex(static_cast<std::uint32_t>(static_cast<std::int32_t>(int_)), item);
      return Decimal(int_);
    case TKind::Int64:
      return Decimal(int_);
    case TKind::Double:
      return TFloatText::FormatFloat(item, double_, culture.Settings());
    case TKind::Currency:
      return CurrencyText(int_, culture.Settings().DecimalSeparator);
    case TKind::Boolean:
      return VvboolToStr(bool_);
    case TKind::Text:
    case TKind::Variant:
    case TKind::Object:
    case TKind::Class:
      return text_;
    case TKind::Nothing:
      break;
  }
  return {};
}

std::u16string InternalStringFormat(std::u16string_view fmt, TFormatArgs args,
                                    const TVereVadFormatSettings& culture) {
  std::u16string out;
  out.reserve(fmt.size() + 16);
  const std::size_t len = fmt.size();
  std::size_t i = 0;
  while (i < len) {
    char16_t c = fmt[i];
    if (c != u'{') {
      out.push_back(c);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    std::size_t number = 0;
    bool valid = true;
    // The digit loop never consumes the template's last character; a missing number leaves 0.
    while (j + 1 < len && fmt[j] >= u'0' && fmt[j] <= u'9') {
      if (number > 100) {
        valid = false;
        break;
      }
      number = number * 10 + (fmt[j] - u'0');
      ++j;
    }
    // An argument number beyond the list is no placeholder: with one argument, "a{5}b{0}" yields
    // "a5}b{0}", and later placeholders stay unexpanded.
    if (number >= args.size()) valid = false;
    std::u16string_view item;
    if (valid && j < len && fmt[j] == u':') {
      std::size_t start = ++j;
      while (j + 1 < len && fmt[j] != u'}') ++j;
      item = fmt.substr(start, j - start);
    }
    if (!valid || j >= len || fmt[j] != u'}') {
      // The "{" is dropped and the rest is taken literally.
      out.append(fmt.substr(i + 1));
      return out;
    }
    out += args[number].ToText(item, culture);
    i = j + 1;
  }
  return out;
}

std::u16string StringFormatArgs(std::u16string_view fmt, TFormatArgs args) {
  return InternalStringFormat(fmt, args, TVereVadFormatSettings::Current());
}

std::u16string StringFormatInvariantArgs(std::u16string_view fmt, TFormatArgs args) {
  return InternalStringFormat(fmt, args, TVereVadFormatSettings::Invariant());
}

std::u16string VvboolToStr(bool value) {
  return TFormulaMessages::TokenString(value ? TFormulaToken::fmTrue : TFormulaToken::fmFalse);
}

}  // namespace vv
