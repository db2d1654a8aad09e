// Where the integer part, numerator and denominator of a fraction picture ("# ?/?") lie,
// and the fraction that shows a value.
#pragma once
#include <string>
#include <string_view>

namespace vv {

class TFraction {
 public:
  TFraction(std::u16string_view section, int pictureStart) : section_(section), start_(pictureStart) {}

  void AddToNum(int position);
  void AddToDen(int position);
  void DoDiv(int position);
  // Reads up to 15 digits at position as a fixed denominator; position moves past them.
  static void ParseFixedDen(std::u16string_view section, int& position, TFraction& fraction);
  void Calc(double magnitude);

  bool HasDiv() const { return div_ >= 0; }
  bool HasDen() const { return denStart_ >= 0; }
  bool IsFixed() const { return fixedDen_ > 0; }
  bool HasIntegerPart() const { return hasInteger_; }
  double MaxDen() const;
  std::u16string FormatQuot() const;
  std::u16string FormatNum() const;
  std::u16string FormatDen() const;
  std::u16string FormatLast() const;

  double IntegerPart() const { return integer_; }
  double Numerator() const { return numerator_; }
  double Denominator() const { return denominator_; }

 private:
  std::u16string_view section_;
  int start_;
  int div_ = -1, numStart_ = -1, numEnd_ = -1, denStart_ = -1, denEnd_ = -1;
  double fixedDen_ = -1;
  bool hasInteger_ = false;
  double integer_ = 0, numerator_ = 0, denominator_ = 1;
};

class MathUtils {
 public:
  // The last continued-fraction convergent of the value (or of its fractional part, with an
  // integer part) whose denominator does not exceed maxDen.
  static void CalcFraction(double value, double maxDen, bool hasIntegerPart, double& integerPart,
                           double& numerator, double& denominator);
};

}  // namespace vv
