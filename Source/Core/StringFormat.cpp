#include "Source/Core/StringFormat.h"

#include <algorithm>

#include "Source/Core/FloatText.h"
#include "Source/Core/FormulaMessages.h"
#include "Source/Core/VereVadFormatSettings.h"
#include "platform/Text.h"

namespace vv {

namespace {

std::u16string Decimal(std::int64_t v) {
  std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

// "X"/"x" with an optional minimum digit count; a count that is not a number means 1.
std::u16string Hex(std::uint64_t v, std::u16string_view item) {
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

}  // namespace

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
    case TKind::Boolean:
      return VvboolToStr(bool_);
    case TKind::Text:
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
    while (j + 1 < len && fmt[j] >= u'0' && fmt[j] <= u'9') {
      if (number > 100) {
        valid = false;
        break;
      }
      number = number * 10 + (fmt[j] - u'0');
      ++j;
    }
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
