/*
 * Builds lookup tables that map formula token numbers to their spelling and error codes to their
 * texts, and converts between error texts and codes. The token and error tables are built
 * together, once, on the first call to Tables() and then shared by every lookup. Lookups by index
 * check the range first through CheckIndex. Error texts are matched in the order of kErrorTexts.
 * Number conversions are passed on to Convert.
 */
#include "Source/Core/FormulaMessages.h"

#include <array>
#include <stdexcept>

#include "Source/Core/Convert.h"
#include "Source/Core/VvMessages.h"

namespace vv {

namespace {

// One spelling for each TFormulaToken, indexed by the enum's value, so the array must hold exactly
// TokenCount entries in enum order.
constexpr const char16_t* kTokenTexts[TFormulaMessages::TokenCount] = {
    u"#", u"TRUE", u"FALSE", u"=", u".", u",", u",", u",", u"", u"{", u"}", u"(", u")",
    u";", u",", u"$", u":", u"'", u"!", u"[", u"]", u"TABLE", u"+", u"-", u"*", u"/",
    u"^", u"%", u"&", u"<", u"<=", u"=", u">=", u">", u"<>", u"R", u"C", u"[", u"]"};

// Pairs an error code with its text; kErrorTexts drives the lookup in both directions.
struct TErrorText {
  TVvFormulaErrorValue code;
  const char16_t* text;
};

// In the order StringToErrCode tries them.
constexpr TErrorText kErrorTexts[] = {
    {TVvFormulaErrorValue::ErrDiv0, u"#DIV/0!"},   {TVvFormulaErrorValue::ErrNA, u"#N/A"},
    {TVvFormulaErrorValue::ErrName, u"#NAME?"},    {TVvFormulaErrorValue::ErrNull, u"#NULL!"},
    {TVvFormulaErrorValue::ErrNum, u"#NUM!"},      {TVvFormulaErrorValue::ErrRef, u"#REF!"},
    {TVvFormulaErrorValue::ErrValue, u"#VALUE!"},  {TVvFormulaErrorValue::ErrGettingData, u"#GETTING_DATA"},
};

// Built once: tokens holds each spelling, tokenChars its first character, and errors is indexed by
// the numeric error code.
struct TTables {
  std::array<std::u16string, TFormulaMessages::TokenCount> tokens;
  std::array<char16_t, TFormulaMessages::TokenCount> tokenChars{};
  std::array<std::u16string, TFormulaMessages::ErrStringCount> errors;

  TTables() {
    for (int i = 0; i < TFormulaMessages::TokenCount; ++i) {
      tokens[i] = kTokenTexts[i];
      if (tokens[i].empty()) tokens[i] = u" ";  // an empty text stands for a blank
      // Takes the first character of the spelling, e.g. 'T' for "TRUE" and '<' for "<=", so
      // TokenChar gives a blank for the intersect token.
      tokenChars[i] = tokens[i][0];
    }
    // Codes run up to 0x2B (43), so they fit the ErrStringCount (44) slots; slots that no entry
    // names keep an empty string.
    for (const auto& e : kErrorTexts) errors[static_cast<int>(e.code)] = e.text;
  }
};

// A function-local static: it is built on the first call, and C++ runs that initialization once
// even when several threads call at the same time.
const TTables& Tables() {
  static const TTables tables;
  return tables;
}

// Throws std::out_of_range for any index outside 0..count-1, including negative ones.
void CheckIndex(int index, int count) {
  if (index < 0 || index >= count) throw std::out_of_range("Index out of bounds");
}

}  // namespace

// Scans the eight entries of kErrorTexts, so any other byte, e.g. 0x01, gives false.
bool TVvFormulaErrorValueRTTI(std::uint8_t code) {
  for (const auto& e : kErrorTexts)
    if (static_cast<std::uint8_t>(e.code) == code) return true;
  return false;
}

const std::u16string& TFormulaMessages::TokenString(int token) {
  CheckIndex(token, TokenCount);
  return Tables().tokens[token];
}

const std::u16string& TFormulaMessages::TokenString(TFormulaToken token) {
  return TokenString(static_cast<int>(token));
}

// Returns the cached first character of the spelling rather than reading the string.
char16_t TFormulaMessages::TokenChar(int token) {
  CheckIndex(token, TokenCount);
  return Tables().tokenChars[token];
}

char16_t TFormulaMessages::TokenChar(TFormulaToken token) { return TokenChar(static_cast<int>(token)); }

// A code in range that names no error gives an empty string, e.g. 0x01.
const std::u16string& TFormulaMessages::ErrString(int code) {
  CheckIndex(code, ErrStringCount);
  return Tables().errors[code];
}

// Compares the whole text exactly against each entry; "#n/a" or " #N/A" match nothing.
TVvFormulaErrorValue TFormulaMessages::StringToErrCode(std::u16string_view text, bool raise) {
  for (const auto& e : kErrorTexts)
    if (text == e.text) return e.code;
  // When raise is false, an unknown text falls through to #N/A, so callers cannot tell an unknown
  // text from a real #N/A.
  if (raise) TVvMessages::ThrowException(103, text);
  return TVvFormulaErrorValue::ErrNA;
}

std::u16string TFormulaMessages::FloatToString(double value) { return Convert::ToString(value); }

// Parses with the invariant culture, so the result does not depend on the machine's regional
// settings.
double TFormulaMessages::StringToFloat(std::u16string_view text) {
  return Convert::ToDouble(text, Convert::InvariantCulture);
}

}  // namespace vv
