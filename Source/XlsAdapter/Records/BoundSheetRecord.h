// BOUNDSHEET: where a sheet's section starts in the workbook stream, its visibility, kind and
// name; and the list of them in sheet order.
#pragma once
#include <cstdint>
#include <string>

#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/BaseRecordList.h"

namespace vv {

// Body: u32 stream position of the sheet's BOF, visibility byte (bits 0-1), sheet-type byte,
// the name with an 8-bit character count.
class TBoundSheetRecord : public TClonable<TBoundSheetRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x0085;

  // A loaded record; a body too short to hold a name raises adapter message 4.
  TBoundSheetRecord(std::int32_t id, TBytes data);
  // optionFlags: low byte visibility, high byte sheet type.
  TBoundSheetRecord(std::uint16_t optionFlags, std::int64_t offset, std::u16string_view name);
  // A record of a sheet read from an .xlsx package: offset 0 and its relationship id.
  static TBoundSheetRecord* CreateWithRelationship(std::uint16_t optionFlags, std::u16string_view name,
                                                   std::u16string relationshipId);
  TBoundSheetRecord(const TBoundSheetRecord& other) = default;

  std::int64_t GetOffset() const { return GetCardinal(0); }
  void SetOffset(std::int64_t offset) { SetCardinal(0, offset); }
  std::uint16_t Get_OptionFlags() const { return GetWord(4); }
  std::uint8_t Get_OptionFlags1() const { return Data[4]; }
  void Set_OptionFlags1(std::uint8_t flags) { Data[4] = flags; }
  std::uint8_t Get_OptionFlags2() const { return Data[5]; }
  std::u16string Get_SheetName() const;
  // The body's length follows the name.
  void Set_SheetName(std::u16string_view name);

  // The stream position is written as it is, never encoded.
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;

  // The package relationship id of a sheet read from an .xlsx package.
  std::u16string RelationshipId;
};

// Sheet visibility as the model gives it.
enum class TXlsSheetVisible : std::int32_t { Hidden = 0, VeryHidden = 1, Visible = 2 };

// Position i is sheet i.
class TBoundSheetRecordList : public TBaseRecordList<TBoundSheetRecord> {
 public:
  std::u16string GetSheetName(std::int32_t index) const { return Get_Item(index)->Get_SheetName(); }
  void SetSheetName(std::int32_t index, std::u16string_view name) { Get_Item(index)->Set_SheetName(name); }
  TXlsSheetVisible GetSheetVisible(std::int32_t index) const;
  void SetSheetVisible(std::int32_t index, TXlsSheetVisible visible);
};

}  // namespace vv
