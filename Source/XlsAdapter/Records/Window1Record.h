// WINDOW1: position and size of the workbook window, the active sheet and the tab bar.
#pragma once
#include <cstdint>
#include <memory>

#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/Records/MiscRecordList.h"

namespace vv {

// Body: left, top (s16 twips), width, height, options, active sheet, first visible tab,
// selected sheets, tab ratio (u16 each).
class TWindow1Record : public TClonable<TWindow1Record> {
 public:
  static constexpr std::int32_t RecordId = 0x003D;
  static constexpr std::uint16_t Hidden = 0x0001, Minimized = 0x0002, HScroll = 0x0008, VScroll = 0x0010,
                                 SheetTabs = 0x0020;

  // The window of a workbook that had none: 20985 x 12615 at 0,0, scroll bars and tabs shown.
  TWindow1Record();
  TWindow1Record(std::int32_t id, TBytes data);
  // The body and copies of the attached records.
  TWindow1Record(const TWindow1Record& other);

  std::int32_t Get_xWin() const { return GetInt16(0); }
  void Set_xWin(std::int32_t value) { SetWord(0, static_cast<std::uint16_t>(value)); }
  std::int32_t Get_yWin() const { return GetInt16(2); }
  void Set_yWin(std::int32_t value) { SetWord(2, static_cast<std::uint16_t>(value)); }
  // A stored 0 reads as 1.
  std::int32_t Get_dxWin() const { return MakePositiveNotZero(GetWord(4)); }
  void Set_dxWin(std::int32_t value) { SetWord(4, static_cast<std::uint16_t>(value)); }
  std::int32_t Get_dyWin() const { return MakePositiveNotZero(GetWord(6)); }
  void Set_dyWin(std::int32_t value) { SetWord(6, static_cast<std::uint16_t>(value)); }
  std::uint16_t Get_Options() const { return GetWord(8); }
  void Set_Options(std::uint16_t value) { SetWord(8, value); }
  std::int32_t Get_ActiveSheet() const { return GetWord(10); }
  // Also shows the first tab and selects one sheet.
  void Set_ActiveSheet(std::int32_t sheet);
  std::int32_t Get_FirstSheetVisible() const { return GetWord(12); }
  void Set_FirstSheetVisible(std::int32_t value) { SetWord(12, static_cast<std::uint16_t>(value)); }
  std::int32_t Get_TabRatio() const { return GetWord(16); }
  void Set_TabRatio(std::int32_t value) { SetWord(16, static_cast<std::uint16_t>(value)); }

  static std::int32_t MakePositiveNotZero(std::int32_t value) { return value == 0 ? 1 : value; }

  // Nothing when the save leaves window data out; else the body with width and height made
  // non-zero and the options' high byte cleared, then the attached records.
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;
  std::int32_t TotalSize() const override;

  // Records kept after the window, written with it.
  TMiscRecordList Attached;
};

}  // namespace vv
