/*
 * Adds each gradient kind's own geometry to the base gradient's equality and hashing. Equals first
 * requires the other gradient to be of the same class, so linear and rectangular gradients never
 * match, then compares the extra fields exactly and defers to TExcelGradient::Equals for the
 * shared part.
 */
#include "Source/Core/Formats/ExcelGradients.h"

#include "Source/Core/VereVadHash.h"

namespace vv {

bool TExcelLinearGradient::Equals(const TExcelGradient* other) const {
  const auto* o = dynamic_cast<const TExcelLinearGradient*>(other);
  return o != nullptr && o->RotationAngle == RotationAngle && TExcelGradient::Equals(other);
}

// The base hash is combined with the angle, so gradients that are equal also hash alike.
std::int32_t TExcelLinearGradient::GetHashCode() const {
  return HashCoder::GetHash({TExcelGradient::GetHashCode(), HashCoder::Hash(RotationAngle)});
}

bool TExcelRectangularGradient::Equals(const TExcelGradient* other) const {
  const auto* o = dynamic_cast<const TExcelRectangularGradient*>(other);
  return o != nullptr && o->Left == Left && o->Right == Right && o->Top == Top && o->Bottom == Bottom &&
         TExcelGradient::Equals(other);
}

std::int32_t TExcelRectangularGradient::GetHashCode() const {
  return HashCoder::GetHash({TExcelGradient::GetHashCode(), HashCoder::Hash(Left), HashCoder::Hash(Right),
                             HashCoder::Hash(Top), HashCoder::Hash(Bottom)});
}

}  // namespace vv
