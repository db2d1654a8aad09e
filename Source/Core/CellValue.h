// A typed cell value: empty, number, date-time, string, boolean or error code.
#pragma once
#include <cstdint>

#include "Source/Core/RichString.h"

namespace vv {

enum class TCellValueKind : std::int32_t { Empty = 0, Number = 1, DateTime = 2, StringValue = 3, Boolean = 4, Error = 5, Formula = 6 };

class TCellValue {
 public:
  TCellValue() = default;
  TCellValue(double number) : kind_(TCellValueKind::Number), number_(number) {}
  TCellValue(std::int32_t number) : TCellValue(double(number)) {}
  TCellValue(TRichString text) : kind_(TCellValueKind::StringValue), text_(std::move(text)) {}
  TCellValue(std::u16string text) : TCellValue(TRichString(std::move(text))) {}
  TCellValue(const char16_t* text) : TCellValue(TRichString(text)) {}
  TCellValue(bool value) : kind_(TCellValueKind::Boolean), number_(value ? 1 : 0) {}

  static TCellValue Empty() { return TCellValue(); }
  static TCellValue FromDateTime(double dateTime) { return TCellValue(TCellValueKind::DateTime, dateTime); }
  static TCellValue FromError(std::uint8_t code) { return TCellValue(TCellValueKind::Error, code); }

  TCellValueKind Kind() const { return kind_; }
  bool IsEmpty() const { return kind_ == TCellValueKind::Empty; }
  bool IsNumber() const { return kind_ == TCellValueKind::Number; }
  bool IsDateTime() const { return kind_ == TCellValueKind::DateTime; }
  bool IsString() const { return kind_ == TCellValueKind::StringValue; }
  bool IsBoolean() const { return kind_ == TCellValueKind::Boolean; }
  bool IsError() const { return kind_ == TCellValueKind::Error; }
  bool IsFormula() const { return kind_ == TCellValueKind::Formula; }

  // The payload; callers test the kind first.
  double AsNumber() const { return number_; }
  double AsDateTime() const { return number_; }
  const TRichString& AsString() const { return text_; }
  bool AsBoolean() const { return number_ != 0; }
  std::uint8_t AsError() const { return std::uint8_t(number_); }

  // Plain text in the current culture.
  std::u16string ToSimpleString() const;

 private:
  TCellValue(TCellValueKind kind, double number) : kind_(kind), number_(number) {}
  TCellValueKind kind_ = TCellValueKind::Empty;
  double number_ = 0;
  TRichString text_;
};

}  // namespace vv
