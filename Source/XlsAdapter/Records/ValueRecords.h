// Records that are not kept as objects: the model holds their value in a field, the loader reads
// it with TWordRecord, TBoolRecord or TDoubleRecord, and the save writes the whole record from
// the value with SaveRecord. StandardSize is the size SaveRecord writes, header included.
#pragma once
#include <cstdint>

#include "Source/Core/BitConverter.h"
#include "Source/XlsAdapter/DataStream.h"

namespace vv {

// Reader of a body holding one 16-bit word.
class TWordRecord {
 public:
  // The word at offset 0; 0 for a body shorter than 2 bytes.
  static std::uint16_t Value(const TBytes& body);
  static constexpr std::int32_t StandardSize() { return 6; }
};

// Reader of a Boolean 16-bit word.
class TBoolRecord {
 public:
  // True only when the body holds at least 2 bytes and its first word is exactly 1.
  static bool Value(const TBytes& body);
  static constexpr std::int32_t StandardSize() { return 6; }
};

// Reader of a body holding one double.
class TDoubleRecord {
 public:
  // The double at offset 0; 0 for a body shorter than 8 bytes.
  static double Value(const TBytes& body);
};

// A record whose body is the 16-bit value as given.
template <std::uint16_t RecordId>
class TWordValueRecord {
 public:
  static constexpr std::uint16_t Id = RecordId;
  static constexpr std::int32_t StandardSize() { return 6; }
  static void SaveRecord(IDataStream& writer, std::int32_t value) {
    writer.WriteHeader(RecordId, 2);
    writer.Write16(static_cast<std::uint16_t>(value));
  }
};

// A record whose body is the 16-bit word 1 for true and 0 for false.
template <std::uint16_t RecordId>
class TFlagValueRecord {
 public:
  static constexpr std::uint16_t Id = RecordId;
  static constexpr std::int32_t StandardSize() { return 6; }
  static void SaveRecord(IDataStream& writer, bool flag) { TWordValueRecord<RecordId>::SaveRecord(writer, flag ? 1 : 0); }
};

class TBackupRecord : public TFlagValueRecord<0x0040> {};
// 0 shows all objects, 1 placeholders, 2 hides them.
class THideObjRecord : public TWordValueRecord<0x008D> {};
// Dates count from 1904.
class T1904Record : public TFlagValueRecord<0x0022> {};
class TRefreshAllRecord : public TFlagValueRecord<0x01B7> {};
class TUsesELFsRecord : public TFlagValueRecord<0x0160> {};
// 0 manual, 1 automatic, 0xFFFF automatic except tables.
class TCalcModeRecord : public TWordValueRecord<0x000D> {};
// The iteration limit.
class TCalcCountRecord : public TWordValueRecord<0x000C> {};
// True for A1 references, false for R1C1.
class TRefModeRecord : public TFlagValueRecord<0x000F> {};
class TIterationRecord : public TFlagValueRecord<0x0011> {};
class TSaveRecalcRecord : public TFlagValueRecord<0x005F> {};
class TGridSetRecord : public TFlagValueRecord<0x0082> {};

// The record holds the full-precision switch, the model the precision-as-displayed flag: the
// word is 0 when the flag is true.
class TPrecisionRecord {
 public:
  static constexpr std::uint16_t Id = 0x000E;
  static constexpr std::int32_t StandardSize() { return 6; }
  static void SaveRecord(IDataStream& writer, bool precisionAsDisplayed);
};

// The largest change of an iteration, as a double.
class TDeltaRecord {
 public:
  static constexpr std::uint16_t Id = 0x0010;
  static constexpr std::int32_t StandardSize() { return 12; }
  static void SaveRecord(IDataStream& writer, double value);
};

// Always written as "not a double-stream file"; a loaded one is dropped.
class TDSFRecord {
 public:
  static constexpr std::uint16_t Id = 0x0161;
  static constexpr std::int32_t StandardSize() { return 6; }
  static void SaveDSF(IDataStream& writer);
};

// The empty marker of a template file.
class TTemplateRecord {
 public:
  static constexpr std::uint16_t Id = 0x0060;
  static constexpr std::int32_t GetSize(bool isTemplate) { return isTemplate ? 4 : 0; }
  static void SaveNewRecord(IDataStream& writer);
};

}  // namespace vv
