// A typed cell value: empty, number, date-time, string, boolean, error code or formula.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Core/RichString.h"

namespace vv {

enum class TCellValueKind : std::int32_t { Empty = 0, Number = 1, DateTime = 2, StringValue = 3, Boolean = 4, Error = 5, Formula = 6 };

class TCellValue {
 public:
  TCellValue() = default;
  TCellValue(double number) : kind_(TCellValueKind::Number), number_(number) {}
  TCellValue(std::int32_t number) : TCellValue(double(number)) {}
  TCellValue(std::int64_t number) : TCellValue(double(number)) {}
  TCellValue(TRichString text) : kind_(TCellValueKind::StringValue), text_(std::move(text)) {}
  TCellValue(std::u16string text) : TCellValue(TRichString(std::move(text))) {}
  TCellValue(const char16_t* text) : TCellValue(TRichString(text)) {}
  TCellValue(bool value) : kind_(TCellValueKind::Boolean), number_(value ? 1 : 0) {}

  static TCellValue Empty() { return TCellValue(); }
  static TCellValue FromDateTime(double dateTime) { return TCellValue(TCellValueKind::DateTime, dateTime); }
  static TCellValue FromError(std::uint8_t code) { return TCellValue(TCellValueKind::Error, code); }
  // Without a formula engine a formula is its text.
  static TCellValue FromFormula(std::u16string text);

  // The kind's name as messages show it ("Number", "StringValue" ...).
  static std::u16string KindName(TCellValueKind kind);

  TCellValueKind Kind() const { return kind_; }
  bool IsEmpty() const { return kind_ == TCellValueKind::Empty; }
  bool HasValue() const { return kind_ != TCellValueKind::Empty; }
  bool IsNumber() const { return kind_ == TCellValueKind::Number; }
  bool IsDateTime() const { return kind_ == TCellValueKind::DateTime; }
  bool IsString() const { return kind_ == TCellValueKind::StringValue; }
  bool IsBoolean() const { return kind_ == TCellValueKind::Boolean; }
  bool IsError() const { return kind_ == TCellValueKind::Error; }
  bool IsFormula() const { return kind_ == TCellValueKind::Formula; }

  // Each raises EVereVadCoreException naming both kinds when the value is of another kind.
  double AsNumber() const;
  double AsDateTime() const;
  const TRichString& AsString() const;
  bool AsBoolean() const;
  // The code rounded half to even.
  std::uint8_t AsError() const;
  const std::u16string& AsFormulaText() const;

  // Rich text in the current culture (runs kept for strings).
  TRichString ToString() const;
  std::u16string ToStringInvariant() const;
  // Plain text in the current culture.
  std::u16string ToSimpleString() const;

  // Same kind and equal payload: doubles exactly, strings with their runs.
  friend bool operator==(const TCellValue& a, const TCellValue& b);
  std::int32_t GetHashCode() const;
  // Sort order: numbers, strings (case ignored), Booleans, errors, empty.
  static std::int32_t CompareCellValues(const TCellValue& a, const TCellValue& b);
  void ClearValue() { *this = TCellValue(); }

 private:
  TCellValue(TCellValueKind kind, double number) : kind_(kind), number_(number) {}
  void Expect(TCellValueKind kind) const;
  std::u16string Render(bool invariant) const;

  TCellValueKind kind_ = TCellValueKind::Empty;
  double number_ = 0;
  TRichString text_;
};

// Rows of a two-dimensional array (dimension 0) or the length of its first row (dimension 1).
std::int32_t GetArrayLength(const std::vector<std::vector<TCellValue>>& array, std::int32_t dimension);

}  // namespace vv
