/*
 * Encodes and decodes numbers in the 32-bit RK form and writes RK values as a standalone record or
 * as the first, middle and last pieces of a MULRK run. EncodeRK fails for values the form cannot
 * hold, and the constructor turns that failure into core message 1, so a TRKRecord always holds a
 * valid RKValue.
 */
#include "Source/XlsAdapter/Records/RKRecord.h"

#include <bit>
#include <cmath>

#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/Biff8Utils.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

TRKRecord::TRKRecord(double value) {
  // The same value appears in the message so the caller can see which number failed.
  if (!EncodeRK(RKValue, value)) TVvMessages::ThrowException(1, value);
}

TRKRecord* TRKRecord::FromBody(const TBytes& body) {
  if (body.size() < 10) XlsMessages::ThrowException(14);
  auto* r = new TRKRecord();
  // The RK value is the little-endian word at bytes 6 to 9; bytes 0 to 5 are not read here.
  r->RKValue = static_cast<std::uint32_t>(body[6] | body[7] << 8 | body[8] << 16) | std::uint32_t(body[9]) << 24;
  return r;
}

bool TRKRecord::EncodeRK(std::uint32_t& rk, double value) {
  // Written so that NaN fails too, since every comparison with it is false; infinities fail as
  // well.
  if (!(value <= 1e300 && value >= -1e300)) return false;
  // Negative zero would keep its sign bit in the high word and encode as 0x80000000; forcing
  // positive zero makes zero encode as rk 0.
  if (value == 0) value = 0;  // no negative zero
  for (std::uint32_t scaled = 0; scaled <= 1; ++scaled) {
    const double product = scaled ? value * 100 : value;
    if (!std::isfinite(product)) return false;
    const auto bits = std::bit_cast<std::uint64_t>(product);
    const auto high = static_cast<std::uint32_t>(bits >> 32);
    // The plain form needs the low 32 bits of the double to be zero and its two lowest high bits
    // free for the flags, which are then added in.
    if (static_cast<std::uint32_t>(bits) == 0 && (high & 3) == 0) {
      rk = high + scaled;
      return true;
    }
    if (product == std::floor(product) && product >= -536870912.0 && product <= 536870911.0) {
      // Integers must fit 30 signed bits; for example 123456789 fails the plain test (low bits
      // nonzero) and encodes as 123456789 * 4 + 2 = 493827158.
      rk = static_cast<std::uint32_t>(static_cast<std::int32_t>(product)) * 4 + scaled + 2;
      return true;
    }
  }
  return false;
}

double TRKRecord::DecodeRK(std::uint32_t rk) {
  // The signed shift keeps the sign of a negative integer; 493827158 decodes to 123456789, and
  // with bit 0 also set the result is divided by 100.
  const double d = (rk & 2) ? static_cast<double>(static_cast<std::int32_t>(rk) >> 2)
                            : std::bit_cast<double>(static_cast<std::uint64_t>(rk & ~3u) << 32);
  return (rk & 1) ? d / 100 : d;
}

void TRKRecord::SaveFirstMul(IDataStream& writer, TSaveData* saveData, std::int32_t row, std::int32_t col,
                             std::int32_t xf, std::int32_t runSize, std::uint32_t rk) {
  // runSize includes the 4-byte header, so only the rest of the run is given as its size.
  writer.WriteHeader(MulRKId, static_cast<std::uint16_t>(runSize - 4));
  // Row in the low 16 bits and column in the high 16, as one 32-bit field.
  writer.Write32(static_cast<std::uint32_t>((row & 0xFFFF) + col * 65536));
  writer.Write16(static_cast<std::uint16_t>(saveData->GetBiff8FromCellXF(xf)));
  writer.Write32(rk);
}

void TRKRecord::SaveMidMul(IDataStream& writer, TSaveData* saveData, std::int32_t xf, std::uint32_t rk) {
  writer.Write16(static_cast<std::uint16_t>(saveData->GetBiff8FromCellXF(xf)));
  writer.Write32(rk);
}

void TRKRecord::SaveLastMul(IDataStream& writer, TSaveData* saveData, std::int32_t col, std::int32_t xf,
                            std::uint32_t rk) {
  // Only the last piece carries a column, the run's last one, and it is checked before anything is
  // written.
  Biff8Utils::CheckCol(col);
  writer.Write16(static_cast<std::uint16_t>(saveData->GetBiff8FromCellXF(xf)));
  writer.Write32(rk);
  writer.Write16(static_cast<std::uint16_t>(col));
}

// Writes just the 4-byte value; the six body bytes before it, which FromBody skips, are not
// written by this method.
void TRKRecord::SaveToStream(IDataStream& writer, TSaveData* /*saveData*/, std::int32_t /*row*/) {
  writer.Write32(RKValue);
}

double TRKRecord::GetNumericValue(TCellValueKind& kind, std::uint8_t& errorCode) const {
  // An RK record is always a plain number, never an error.
  kind = TCellValueKind::Number;
  errorCode = NoErrorCode;
  return DecodeRK(RKValue);
}

}  // namespace vv
