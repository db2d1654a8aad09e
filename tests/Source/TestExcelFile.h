// An entry object without a workbook, for tests of cell typing and of the converter: cells
// in a map, cell formats in a list (equal by number format and wrapping), and a save that
// writes a short marker or fails as a test asks.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/XlsMessages.h"
#include "Source/XlsAdapter/Model/CellTextConversion.h"
#include "Source/XlsAdapter/Model/ExcelFile.h"

namespace vvtest {

// Keeps cells in a map keyed by (row, col) and formats in a vector, so tests can read back exactly
// what the conversion stored. NewFile must come first, because SetCellValue and Save throw message
// 2 while ActiveSheet is 0.
class TTestExcelFile : public vv::TExcelFile {
 public:
  struct TCell {
    vv::TCellValue Value;
    // -1 means the cell has no format of its own; GetFormat maps it to format 0.
    std::int32_t XF = -1;
  };

  std::map<std::pair<std::int32_t, std::int32_t>, TCell> Cells;  // (row, col) from 1
  // Starts with one default format, so index 0 exists for the fallback in GetFormat.
  std::vector<vv::TVvFormat> Formats{vv::TVvFormat::Create()};
  bool Dates1904 = false;
  std::int32_t ActiveSheet = 0;
  bool NeedsRecalc = false;
  std::int32_t NewFileCalls = 0;
  std::vector<vv::TFileFormats> SavedFormats;
  // Runs inside Save after the marker was written; may throw.
  std::function<void()> OnSave;
  // Rows above this make the save fail as the .xls row check does (0: no limit).
  std::int32_t MaxRows = 0;

  using vv::TExcelFile::NewFile;
  using vv::TExcelFile::Save;
  using vv::TExcelFile::SetCellFromString;

  void NewFile(std::int32_t, vv::TExcelFileFormat) override {
    ++NewFileCalls;
    ActiveSheet = 1;
  }
  // The double reads no files.
  void Open(std::u16string_view) override { throw std::logic_error("TTestExcelFile opens no files"); }
  void Open(vv::TStream&) override { throw std::logic_error("TTestExcelFile opens no files"); }
  void SetCellFromString(std::int32_t row, std::int32_t col, const vv::TRichString& value, std::int32_t XF,
                         const vv::TDateFormats& dateFormats) override {
    // A negative XF takes the format the cell already has, or -1 when there is no cell.
    // ConvertString may then change it, since it takes XF by reference.
    if (XF < 0) XF = GetCellFormat(row, col);
    vv::TCellValue result;
    ConvertString(value, XF, result, dateFormats);
    SetCellValue(row, col, result, XF);
  }
  void ConvertString(const vv::TRichString& value, std::int32_t& XF, vv::TCellValue& result,
                     const vv::TDateFormats& dateFormats) override {
    vv::TCellTextConversion::ConvertString(*this, value, XF, result, dateFormats);
  }
  void SetCellValue(std::int32_t row, std::int32_t col, const vv::TCellValue& value, std::int32_t XF) override {
    if (ActiveSheet < 1) vv::TVvMessages::ThrowException(2);
    NeedsRecalc = true;
    // NeedsRecalc is set even when nothing is stored; an empty value with no format neither stores
    // nor erases a cell.
    if (value.IsEmpty() && XF < 0) return;
    Cells[{row, col}] = TCell{value, XF};
  }
  std::int32_t GetCellFormat(std::int32_t row, std::int32_t col) override {
    auto it = Cells.find({row, col});
    return it == Cells.end() ? -1 : it->second.XF;
  }
  vv::TVvFormat GetFormat(std::int32_t XF) override {
    return Formats[XF >= 0 && XF < std::int32_t(Formats.size()) ? XF : 0];
  }
  std::int32_t AddFormat(const vv::TVvFormat& format) override {
    // Two formats count as equal when both the number format and the wrap setting match, so adding
    // an equal one returns the existing index.
    for (size_t i = 0; i < Formats.size(); ++i)
      if (Formats[i].Format == format.Format && Formats[i].WrapText == format.WrapText) return std::int32_t(i);
    Formats.push_back(format);
    return std::int32_t(Formats.size() - 1);
  }
  void Save(std::u16string_view, vv::TFileFormats, char16_t) override { throw std::logic_error("save by name"); }
  void Save(vv::TStream& stream, vv::TFileFormats fileFormat, char16_t) override {
    if (ActiveSheet < 1) vv::TVvMessages::ThrowException(2);
    SavedFormats.push_back(fileFormat);
    static const char marker[] = "half a workbook";
    // The marker is written before the row check and OnSave run, so a failed save still leaves
    // these bytes in the stream and NeedsRecalc stays set.
    stream.WriteBuffer(marker, sizeof marker - 1);
    if (MaxRows > 0)
      for (const auto& cell : Cells)
        if (cell.first.first > MaxRows) vv::XlsMessages::ThrowException(49, cell.first.first, 65536);
    if (OnSave) OnSave();
    NeedsRecalc = false;
  }
  void Recalc(bool) override { NeedsRecalc = false; }

  std::int32_t Get_ActiveSheet() const override { return ActiveSheet; }
  // One sheet exists once NewFile has set ActiveSheet.
  std::int32_t Get_SheetCount() const override { return ActiveSheet > 0 ? 1 : 0; }
  bool Get_NeedsRecalc() const override { return NeedsRecalc; }
  void Set_NeedsRecalc(bool value) override { NeedsRecalc = value; }
  vv::TRecalcMode Get_RecalcMode() const override { return vv::TRecalcMode::WhenNeeded; }
  void Set_RecalcMode(vv::TRecalcMode) override {}
  bool Get_HideZeroValues() const override { return false; }
  bool Get_OptionsDates1904() const override { return Dates1904; }
  vv::TUIColor GetColorPalette(std::int32_t) const override { return vv::TUIColor::Empty(); }

  const TCell* Cell(std::int32_t row, std::int32_t col) const {
    auto it = Cells.find({row, col});
    return it == Cells.end() ? nullptr : &it->second;
  }
  std::u16string NumberFormat(std::int32_t row, std::int32_t col) {
    const TCell* c = Cell(row, col);
    // A cell with XF -1 reports format 0's number format.
    return c ? GetFormat(c->XF).Format : std::u16string(u"<no cell>");
  }
};

}  // namespace vvtest
