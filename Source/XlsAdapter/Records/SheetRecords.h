// Small fixed-size records of a sheet: outline gutters, default row height, sheet options,
// print switches and default column width.
#pragma once
#include <cstdint>

#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/Records/ValueRecords.h"

namespace vv {

// Row gutter width, column gutter height, row level count, column level count. A new record
// is marked for recalculation: the sheet settings recompute its levels before saving.
class TGutsRecord : public TClonable<TGutsRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x0080;
  static constexpr std::int32_t MaxLevel = 7;

  // A loaded record: not marked.
  using TClonable::TClonable;
  TGutsRecord() : TClonable(RecordId, TBytes(8)) { RecalcNeeded = true; }

  // The stored count: highest outline level + 1, 0 without outline.
  std::int32_t Get_RowLevel() const { return GetWord(4); }
  std::int32_t Get_ColLevel() const { return GetWord(6); }
  // Levels above 7 count as 7, levels below 1 clear the gutter.
  void Set_RowLevel(std::int32_t level) { SetLevel(0, 4, level); }
  void Set_ColLevel(std::int32_t level) { SetLevel(2, 6, level); }

  bool RecalcNeeded = false;

 private:
  void SetLevel(std::int32_t sizePosition, std::int32_t countPosition, std::int32_t level);
};

// Option flags (0x0001 set by hand, 0x0002 rows hidden, 0x0004 thick top, 0x0008 thick
// bottom) and the default row height in twips.
class TDefaultRowHeightRecord : public TClonable<TDefaultRowHeightRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x0225;
  static constexpr std::uint16_t CustomHeight = 0x0001;
  static constexpr std::uint16_t ZeroHeight = 0x0002;

  using TClonable::TClonable;
  TDefaultRowHeightRecord() : TClonable(RecordId, TBytes{0, 0, 0xFF, 0}) {}

  std::uint16_t Get_Flags() const { return GetWord(0); }
  void Set_Flags(std::uint16_t flags) { SetWord(0, flags); }
  std::uint16_t Get_Height() const { return GetWord(2); }
  void Set_Height(std::uint16_t height) { SetWord(2, height); }
};

// The sheet options of WSBOOL, unpacked.
struct TWsBool {
  bool AutoPageBreaks = false;
  bool Dialog = false;
  bool ApplyStyles = false;
  bool SummaryBelow = false;
  bool SummaryRight = false;
  bool FitToPage = false;
  bool ShowOutlineSymbols = false;
  bool SyncHorizontal = false;
  bool SyncVertical = false;
  bool TransitionEvaluation = false;
  bool TransitionEntry = false;

  // The options of a new sheet (0x04C1).
  void Init();
  // Outline symbols are read from bit 10 or 11 and written to bit 10 only.
  static TWsBool Unpack(std::uint16_t word);
  std::uint16_t Pack() const;
};

class TWsBoolRecord {
 public:
  static constexpr std::uint16_t Id = 0x0081;
  // Adapter message 14 for a body shorter than 2 bytes.
  static TWsBool GetData(const TBytes& body);
  static void SaveWsBool(IDataStream& writer, const TWsBool& flags);
  static constexpr std::int32_t StandardSize() { return 6; }
};

class TPrintHeadersRecord : public TFlagValueRecord<0x002A> {};
class TPrintGridLinesRecord : public TFlagValueRecord<0x002B> {};

// Default column width in characters.
class TDefColWidthRecord {
 public:
  static constexpr std::uint16_t Id = 0x0055;
  static constexpr std::int32_t StandardSize() { return 6; }
  // The width cut to 0 ... 255.
  static void SaveRecord(IDataStream& writer, std::int32_t width);
};

}  // namespace vv
