// The parts of the workbook globals that XF records use, over the real font, border, fill,
// number-format, style and XF lists, until the workbook model holds them.
#pragma once
#include <cstdint>
#include <string>

#include "Source/TestWorkbook.h"
#include "Source/XlsAdapter/Records/BorderList.h"
#include "Source/XlsAdapter/Records/FontRecord.h"
#include "Source/XlsAdapter/Records/FormatRecord.h"
#include "Source/XlsAdapter/Records/StyleRecord.h"
#include "Source/XlsAdapter/Records/XFGlobals.h"
#include "Source/XlsAdapter/Records/XFRecordList.h"

namespace vvtest {

// Implements IXFGlobals over real record lists held as public members, so tests can fill and
// inspect them directly. Most overrides pass straight through to the matching list.
class TTestXFGlobals : public vv::IXFGlobals {
 public:
  TTestWorkbook Workbook;
  vv::TFontRecordList FontList;
  vv::TBorderList BorderList;
  vv::TPatternList PatternList;
  vv::TFormatRecordList FormatList;
  vv::TStyleRecordList StyleList;
  vv::TXFRecordList StyleXFList;
  vv::TXFRecordList CellXFList;

  // Appends count separate records of the same font without going through the list's AddFont,
  // unlike the AddFont override below.
  void AddFonts(std::int32_t count, const vv::TVvFont& font) {
    for (std::int32_t i = 0; i < count; ++i) FontList.Add(new vv::TFontRecord(font));
  }

  const vv::IFormatWorkbook* File() const override { return &Workbook; }

  std::int32_t AddFont(const vv::TVvFont& font) override { return FontList.AddFont(font); }
  // Font 0 is replaced if it exists and appended if the list is empty, so either way position 0
  // then holds the given font.
  void ReplaceFontZero(const vv::TVvFont& font) override {
    if (FontList.Get_Count() == 0) FontList.Add(new vv::TFontRecord(font));
    else FontList.Set_Item(0, new vv::TFontRecord(font));
  }
  std::int32_t FontCount() const override { return FontList.Get_Count(); }
  vv::TVvFont GetFont(std::int32_t position) const override { return FontList.Get_Item(position)->VvFont(); }
  void SetFontColor(std::int32_t position, const vv::TExcelColor& color) override {
    // SetColor and SetScheme are given the owning list as well as the new value.
    FontList.Get_Item(position)->SetColor(FontList, color);
  }
  void SetFontScheme(std::int32_t position, vv::TFontScheme scheme) override {
    FontList.Get_Item(position)->SetScheme(FontList, scheme);
  }

  std::int32_t AddBorder(const vv::TVvBorders& borders) override { return BorderList.Add(borders); }
  vv::TVvBorders GetBorder(std::int32_t position) const override { return BorderList.Items(position); }
  std::int32_t AddOrReplaceBorder(std::int32_t position, const vv::TVvBorders& borders) override {
    return BorderList.AddOrReplaceBorder(position, borders);
  }
  std::int32_t AddPattern(const vv::TVvFillPattern& fill) override { return PatternList.Add(fill); }
  vv::TVvFillPattern GetPattern(std::int32_t position) const override { return PatternList.Items(position); }
  std::int32_t AddOrReplacePattern(std::int32_t position, const vv::TVvFillPattern& fill) override {
    return PatternList.AddOrReplacePattern(position, fill);
  }

  vv::TFormatRecordList& Formats() override { return FormatList; }
  vv::TStyleRecordList& Styles() override { return StyleList; }
  vv::TXFRecordList& StyleXFs() override { return StyleXFList; }
  vv::TXFRecordList& CellXFs() override { return CellXFList; }
  std::int32_t AddStyleFormat(const vv::TVvFormat& format, const std::u16string& /*name*/) override {
    // The name is ignored; the format becomes a new style XF and the result of Add is returned.
    return StyleXFList.Add(new vv::TXFRecord(format, false, *this, false));
  }
  void SetColorPalette(std::int32_t position, vv::TUIColor color) override {
    // at throws for a position outside the palette, and each successful change increases
    // PaletteVersion by one.
    Workbook.Palette.at(static_cast<std::size_t>(position)) = color;
    ++Workbook.PaletteVersion;
  }
};

}  // namespace vvtest
