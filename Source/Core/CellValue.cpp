/*
 * Implements the typed cell value: a kind tag, a double for numbers, date-times, Booleans (1 or 0)
 * and error codes, and a rich string for text and formula text. The As... accessors check the kind
 * through Expect. Render turns any kind into text with the invariant or the current settings, and
 * ToString, ToStringInvariant and ToSimpleString all rely on it. Equality, hashing and
 * CompareCellValues each switch on the kind, so a kind without its own case falls into their
 * default branches.
 */
#include "Source/Core/CellValue.h"

#include <cmath>

#include "Source/Core/Formats/DateTimeText.h"
#include "Source/Core/FloatText.h"
#include "Source/Core/FormulaMessages.h"
#include "Source/Core/StringFormat.h"
#include "Source/Core/VereVadException.h"
#include "Source/Core/VereVadFormatSettings.h"
#include "Source/Core/VereVadHash.h"
#include "Source/Core/VvStrings.h"

namespace vv {

namespace {

const TCellValue& EmptyValue() {
  // One static empty value lets CompareCellValues stand a reference in for a formula without
  // building a temporary.
  static const TCellValue empty;
  return empty;
}

}  // namespace

TCellValue TCellValue::FromFormula(std::u16string text) {
  // The formula text lives in text_, where AsFormulaText and Render read it; number_ stays 0.
  TCellValue v(TCellValueKind::Formula, 0);
  v.text_ = TRichString(std::move(text));
  return v;
}

std::u16string TCellValue::KindName(TCellValueKind kind) {
  static const char16_t* const names[] = {u"Empty", u"Number", u"DateTime", u"StringValue", u"Boolean", u"Error", u"Formula"};
  const auto k = static_cast<std::int32_t>(kind);
  // A tag outside 0 to 6 gives "ERROR" instead of reading past the table.
  return k >= 0 && k < 7 ? names[k] : u"ERROR";
}

void TCellValue::Expect(TCellValueKind kind) const {
  if (kind_ == kind) return;
  // Example: AsNumber on a Boolean raises "The TCellValue contains a Boolean and it can't be
  // automatically converted to Number".
  throw EVereVadCoreException(
      StringFormat(u"The TCellValue contains a {0} and it can't be automatically converted to {1}", KindName(kind_),
                   KindName(kind)));
}

double TCellValue::AsNumber() const {
  Expect(TCellValueKind::Number);
  return number_;
}

double TCellValue::AsDateTime() const {
  Expect(TCellValueKind::DateTime);
  return number_;
}

const TRichString& TCellValue::AsString() const {
  Expect(TCellValueKind::StringValue);
  return text_;
}

bool TCellValue::AsBoolean() const {
  Expect(TCellValueKind::Boolean);
  return number_ != 0;
}

std::uint8_t TCellValue::AsError() const {
  Expect(TCellValueKind::Error);
  // nearbyint follows the current rounding mode, by default to nearest with ties to even, so 2.5
  // gives 2.
  return static_cast<std::uint8_t>(std::nearbyint(number_));
}

const std::u16string& TCellValue::AsFormulaText() const {
  Expect(TCellValueKind::Formula);
  return text_.Value();
}

std::u16string TCellValue::Render(bool invariant) const {
  // Only the Number and DateTime cases use these settings.
  const platform::TFormatSettings& fs =
      (invariant ? TVereVadFormatSettings::Invariant() : TVereVadFormatSettings::Current()).Settings();
  switch (kind_) {
    case TCellValueKind::Empty:
      return {};
    case TCellValueKind::Number:
      return TFloatText::ToStr(number_, fs);
    case TCellValueKind::DateTime:
      return TDateTimeText::DateTimeToStr(number_, fs);
    case TCellValueKind::StringValue:
    case TCellValueKind::Formula:
      return text_.Value();
    case TCellValueKind::Boolean:
      // TokenString index 1 stands for true and 2 for false.
      return TFormulaMessages::TokenString(AsBoolean() ? 1 : 2);
    case TCellValueKind::Error:
      return TFormulaMessages::ErrString(int(AsError()));
  }
  // Reached only for a tag outside the enum's values.
  return u"ERROR";
}

// A string keeps its stored runs; every other kind is rendered as plain text in the current
// culture.
TRichString TCellValue::ToString() const { return kind_ == TCellValueKind::StringValue ? text_ : TRichString(Render(false)); }
std::u16string TCellValue::ToStringInvariant() const { return Render(true); }
std::u16string TCellValue::ToSimpleString() const { return Render(false); }

bool operator==(const TCellValue& a, const TCellValue& b) {
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case TCellValueKind::Number:
    case TCellValueKind::DateTime:
      return a.number_ == b.number_;
    case TCellValueKind::StringValue:
    case TCellValueKind::Formula:
      return a.text_ == b.text_;
    case TCellValueKind::Boolean:
      // Booleans and errors compare through their accessors, as the values Render and GetHashCode
      // use.
      return a.AsBoolean() == b.AsBoolean();
    case TCellValueKind::Error:
      return a.AsError() == b.AsError();
    default:
      return true;
  }
}

std::int32_t TCellValue::GetHashCode() const {
  switch (kind_) {
    case TCellValueKind::Number:
    case TCellValueKind::DateTime:
      return HashCoder::Hash(number_);
    case TCellValueKind::StringValue:
    case TCellValueKind::Formula:
      return HashCoder::Hash(text_.Value());
    case TCellValueKind::Boolean:
      return HashCoder::Hash(AsBoolean());
    case TCellValueKind::Error:
      return HashCoder::Hash(static_cast<std::int64_t>(AsError()));
    default:
      // All empty values hash to 17, as operator== counts any two of them equal.
      return 17;
  }
}

std::int32_t TCellValue::CompareCellValues(const TCellValue& first, const TCellValue& second) {
  // A formula compares as its last value, which this engine does not keep: empty.
  const TCellValue& a = first.IsFormula() ? EmptyValue() : first;
  const TCellValue& b = second.IsFormula() ? EmptyValue() : second;
  auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  // Example: empty against 5 gives 1 and 5 against empty gives -1, so empty sorts last.
  if (a.IsEmpty()) return b.IsEmpty() ? 0 : 1;
  if (b.IsEmpty()) return -1;
  if (a.IsError()) return b.IsError() ? sign(a.AsError(), b.AsError()) : 1;
  if (b.IsError()) return -1;
  // A DateTime is neither number, string nor Boolean, so on the left it reaches the final return
  // of 0.
  if (a.IsNumber()) return b.IsNumber() ? sign(a.number_, b.number_) : -1;
  if (a.IsString()) {
    if (!b.IsString()) return b.IsNumber() ? 1 : -1;
    const std::u16string& x = a.text_.Value();
    const std::u16string& y = b.text_.Value();
    // Applies when the first text is a single character below 0x20 and the second is one character
    // too: tab against line feed gives 9 - 10 = -1.
    if (x.size() == 1 && y.size() == 1 && x[0] < 0x20) return static_cast<std::int32_t>(x[0]) - y[0];
    // Comparing String_Compare's result with 0 reduces it to -1, 0 or 1.
    return sign(String_Compare(x, y, StringComparison::CurrentCultureIgnoreCase), 0);
  }
  if (a.IsBoolean()) {
    if (b.IsBoolean()) return sign(a.AsBoolean(), b.AsBoolean());
    // A Boolean sorts after numbers and strings; against a DateTime it gives 0.
    return b.IsNumber() || b.IsString() ? 1 : 0;
  }
  return 0;
}

std::int32_t GetArrayLength(const std::vector<std::vector<TCellValue>>& array, std::int32_t dimension) {
  if (dimension == 0) return static_cast<std::int32_t>(array.size());
  // The row length comes from the first row only; any dimension other than 0 or 1 gives 0.
  if (dimension == 1) return array.empty() ? 0 : static_cast<std::int32_t>(array[0].size());
  return 0;
}

}  // namespace vv
