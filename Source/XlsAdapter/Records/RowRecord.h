// ROW: a row's height, cell format and flags, written with the column bounds of its group.
#pragma once
#include <cstdint>

#include "Source/Core/BitConverter.h"
#include "Source/XlsAdapter/Records/BaseRowColRecord.h"

namespace vv {

class TRowRecord : public TClonable<TRowRecord, TBaseRowColRecord> {
 public:
  static constexpr std::int32_t Id = 0x0208;
  // Option bits.
  static constexpr std::uint8_t Collapsed = 0x10;
  static constexpr std::uint8_t Hidden = 0x20;
  static constexpr std::uint8_t ByHand = 0x40;
  static constexpr std::uint8_t Formatted = 0x80;
  // Flag bits.
  static constexpr std::int32_t FlagThickTop = 1;
  static constexpr std::int32_t FlagThickBottom = 2;
  static constexpr std::int32_t FlagPhonetic = 4;
  static constexpr std::int32_t FlagMarkForAutofit = 0x100;
  static constexpr std::int32_t FlagHasMergedCell = 0x10000;

  // A new row: the height capped at 8192, no options, no format.
  explicit TRowRecord(std::int32_t height);
  TRowRecord(std::int32_t formatIndex, bool formatted, std::int32_t height, bool byHand, bool collapsed, bool hidden,
             std::int32_t outlineLevel, bool phonetic, bool thickTop, bool thickBottom);
  // A loaded body (16 bytes or more, else adapter message 14); the format bits are kept raw.
  static TRowRecord* FromBody(const TBytes& body);

  std::int32_t Get_XF() const { return IsFormatted() ? formatIndex_ : 0; }
  void Set_XF(std::int32_t index) {
    formatIndex_ = index;
    Options |= Formatted;
  }
  std::int32_t Height() const { return height_; }
  void Set_Height(std::int32_t height);
  bool IsFormatted() const { return (Options & Formatted) != 0; }
  bool IsHidden() const { return (Options & Hidden) != 0; }
  bool IsCollapsed() const { return (Options & Collapsed) != 0; }
  bool IsAutoHeight() const { return (Options & ByHand) == 0; }
  void ManualHeight() { Options |= ByHand; }
  void AutoHeight() { Options &= static_cast<std::uint8_t>(~ByHand); }
  void Hide(bool hidden);
  std::int32_t GetOptions() const { return Options + 0x100; }
  void SetOptions(std::int32_t options) { Options = static_cast<std::uint8_t>(options); }
  std::int32_t GetRowOutlineLevel() const { return Options & 7; }
  void SetRowOutlineLevel(std::int32_t level) { Options = static_cast<std::uint8_t>((Options & ~7) | (level & 7)); }
  bool GetFlag(std::int32_t bit) const { return (flags_ & bit) != 0; }
  void SetFlag(std::int32_t bit, bool on) { flags_ = on ? (flags_ | bit) : (flags_ & ~bit); }
  // Whether the row differs from a default row of that height and hidden state.
  bool IsModified(std::int32_t defaultHeight, bool hiddenByDefault) const;
  // Folds the outline at level: rows at or below it hide, the row just above it shows.
  // With changeCollapsed, mode 1 marks hidden rows collapsed and mode 2 clears the mark.
  void Collapse(std::int32_t level, std::int32_t mode, bool changeCollapsed);

  std::int32_t Get_GetId() const override { return Id; }
  std::int32_t TotalSizeNoHeaders() const override { return 16; }
  // A ROW record is never saved without its columns: core message 0.
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;
  // The record with the group's columns cut to the saved range's columns.
  void SaveRangeToStream(IDataStream& writer, TSaveData* saveData, std::int32_t firstCol, std::int32_t lastCol,
                         std::int32_t row, std::int32_t groupMinCol, std::int32_t groupMaxCol);
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row, std::int32_t firstCol,
                    std::int32_t lastColPlusOne);

  std::uint8_t Options = 0;
  std::uint16_t Reserved = 0;
  // Kept for the autofit of the platform; not saved.
  std::int32_t AutofitParams[5] = {0, 0, 0, 0, 0};
  // 0 = none.
  std::int32_t KeepTogetherLevel = 0;

 private:
  std::int32_t formatIndex_ = 0;
  std::int32_t flags_ = 0;
  std::uint16_t height_ = 0;
};

}  // namespace vv
