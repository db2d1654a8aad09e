// Little-endian access to record bodies, bit packing, byte comparison, and reading byte ranges
// that run on into CONTINUE records.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "Source/Core/BitConverter.h"

namespace vv {

class TxBaseRecord;
class TBaseRecordLoader;

// Reads outside the array raise adapter message 14; writes outside it "Index out of bounds".
class BitOps {
 public:
  static std::uint16_t GetWord(const TBytes& bytes, std::int64_t position);
  static void SetWord(TBytes& bytes, std::int64_t position, std::int32_t value);
  static std::int32_t GetInt32(const TBytes& bytes, std::int64_t position);
  static std::int64_t GetCardinal(const TBytes& bytes, std::int64_t position);
  // Stores the low 32 bits.
  static void SetCardinal(TBytes& bytes, std::int64_t position, std::int64_t value);

  // Adds delta to the 16-bit value; a result outside 0 ... maximum raises the adapter message
  // errorCode with result + 1 and maximum + 1.
  static void IncWord(TBytes& bytes, std::int64_t position, std::int32_t delta, std::int32_t maximum,
                      std::int32_t errorCode);
  static void IncWord(std::int32_t& value, std::int32_t delta, std::int32_t maximum, std::int32_t errorCode);
  static void IncCardinal(TBytes& bytes, std::int64_t position, std::int64_t delta);
  // value + delta clamped to minimum ... maximum.
  static std::int32_t GetIncMaxMin(std::int32_t value, std::int32_t delta, std::int32_t maximum,
                                   std::int32_t minimum);

  static std::int32_t BoolToBit(bool flag, std::int32_t bit) { return flag ? (1 << bit) : 0; }
  // Bit i set when flags[i] is true.
  static std::int32_t GetBool(std::initializer_list<bool> flags);

  static bool CompareMem(const std::uint8_t* a, const std::uint8_t* b, std::int64_t count);
  // False for different lengths, true when both are empty, else the bytes compared.
  static bool CompareMem(const std::uint8_t* a, std::int64_t lengthA, const std::uint8_t* b, std::int64_t lengthB);
  // -1, 0 or 1; a missing (nil) block equals a missing or empty one and sorts before a
  // non-empty one; else shorter first, then bytes as unsigned values.
  static int CompareMemOrdinal(const std::uint8_t* a, std::int64_t lengthA, const std::uint8_t* b,
                               std::int64_t lengthB);

  // Copies count bytes of record bodies from position on, running on into the CONTINUE chain;
  // with a loader, a missing link is read from the stream (it must repeat the record's id).
  // A nil destination skips the bytes. Running out of data raises adapter message 14.
  static void ReadMem(TxBaseRecord*& record, std::int32_t& position, TBytes* destination,
                      std::int64_t destinationIndex, std::int64_t count, TBaseRecordLoader* loader = nullptr);
  // Fills the whole destination.
  static void ReadMem(TxBaseRecord*& record, std::int32_t& position, TBytes& destination);
  // Appends count bytes to destination, growing it as the data arrives.
  static void ReadMemAppend(TxBaseRecord*& record, std::int32_t& position, TBytes& destination,
                            std::int64_t count, TBaseRecordLoader* loader = nullptr);
};

}  // namespace vv
