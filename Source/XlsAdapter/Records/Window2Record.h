// WINDOW2: how one sheet is shown: view flags, first visible cell, grid colour and zoom.
#pragma once
#include <cstdint>

#include "Source/XlsAdapter/BaseRecord.h"

namespace vv {

// Body (18 bytes, 10 for a chart sheet): options, first row, first column, grid colour index,
// zero; then page-break-preview zoom, normal zoom, reserved, zero.
class TWindow2Record : public TClonable<TWindow2Record, TBaseRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x023E;
  static constexpr std::uint16_t ShowFormulas = 0x0001, ShowGridLines = 0x0002, ShowHeadings = 0x0004,
                                 Frozen = 0x0008, ShowZeros = 0x0010, AutoGridColor = 0x0020,
                                 RightToLeft = 0x0040, ShowOutline = 0x0080, FrozenNoSplit = 0x0100,
                                 Selected = 0x0200, Shown = 0x0400, PageBreakPreview = 0x0800;
  // The bits Get_Options and Set_Options work on.
  static constexpr std::uint16_t ViewOptions = 0x08F7;
  // The palette index standing for the automatic colour.
  static constexpr std::uint16_t AutomaticColorIndex = 64;
  static constexpr std::int32_t ChartSize = 10, SheetSize = 18;

  // A new window: grid lines, headings, zeros, automatic grid colour, outline symbols.
  explicit TWindow2Record(bool chart);
  // A loaded body; adapter message 4 unless it holds 10 or 18 bytes.
  TWindow2Record(const TBytes& body, std::int32_t id);

  std::uint16_t Get_Options() const { return Options & ViewOptions; }
  void Set_Options(std::int32_t value) {
    Options = static_cast<std::uint16_t>((Options & ~ViewOptions) | (value & ViewOptions));
  }
  bool Get_ShowFormulaText() const { return Has(ShowFormulas); }
  void Set_ShowFormulaText(bool v) { Set(ShowFormulas, v); }
  bool Get_ShowGridLines() const { return Has(ShowGridLines); }
  void Set_ShowGridLines(bool v) { Set(ShowGridLines, v); }
  bool Get_ShowGridHeadings() const { return Has(ShowHeadings); }
  void Set_ShowGridHeadings(bool v) { Set(ShowHeadings, v); }
  bool Get_IsFrozen() const { return Has(Frozen); }
  void Set_IsFrozen(bool v) { Set(Frozen, v); }
  bool Get_HideZeroValues() const { return !Has(ShowZeros); }
  void Set_HideZeroValues(bool v) { Set(ShowZeros, !v); }
  bool Get_IsFrozenButNoSplit() const { return Has(FrozenNoSplit); }
  void Set_IsFrozenButNoSplit(bool v) { Set(FrozenNoSplit, v); }
  bool Get_Selected() const { return Has(Selected); }
  // Selected and shown together.
  void Set_Selected(bool v) { Set(Selected | Shown, v); }

  // The palette index of the grid colour: 64 while the automatic bit is set.
  std::uint16_t GetGridLinesColorIndex() const { return Has(AutoGridColor) ? AutomaticColorIndex : GridLinesColorIndex; }
  // Clears the automatic bit.
  void SetGridLinesColorIndex(std::uint16_t index);
  // 0 stays 0; 1 to 9 become 10; above 400 becomes 400.
  void Set_SheetZoomNormalView(std::int32_t zoom) { ZoomNormalView = FixZoom(zoom); }
  void Set_SheetZoomPageBreakPreview(std::int32_t zoom) { ZoomPageBreakPreview = FixZoom(zoom); }

  // A copy that is not selected.
  TBaseRecord* DoCopyTo(TCoreSheetInfo* sheetInfo) const override;
  std::int32_t Get_GetId() const override { return Id; }
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;
  std::int32_t TotalSize() const override { return DataSize + 4; }
  std::int32_t TotalSizeNoHeaders() const override { return DataSize; }

  std::uint16_t Options = 0;
  std::uint16_t GridLinesColorIndex = AutomaticColorIndex;
  std::uint16_t Id = RecordId;
  std::uint16_t FirstRow = 0;
  std::uint16_t FirstCol = 0;
  std::uint16_t ZoomPageBreakPreview = 0;
  std::uint16_t ZoomNormalView = 0;
  std::uint16_t Reserved = 0;
  std::int32_t DataSize = SheetSize;

 private:
  bool Has(std::uint16_t bit) const { return (Options & bit) != 0; }
  void Set(std::uint16_t bits, bool v) { Options = static_cast<std::uint16_t>(v ? (Options | bits) : (Options & ~bits)); }
  static std::uint16_t FixZoom(std::int32_t zoom);
};

}  // namespace vv
