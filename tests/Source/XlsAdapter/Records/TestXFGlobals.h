// The parts of the workbook globals that XF records use, over plain lists, until the workbook
// model holds them. Fonts, borders and fills are shared by equality as the real lists do.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Source/TestWorkbook.h"
#include "Source/XlsAdapter/Records/FormatRecord.h"
#include "Source/XlsAdapter/Records/StyleRecord.h"
#include "Source/XlsAdapter/Records/XFGlobals.h"
#include "Source/XlsAdapter/Records/XFRecordList.h"

namespace vvtest {

class TTestXFGlobals : public vv::IXFGlobals {
 public:
  TTestXFGlobals() { Workbook.UseStandardPalette(); }

  TTestWorkbook Workbook;
  std::vector<vv::TVvFont> Fonts;
  std::vector<vv::TVvBorders> Borders;
  std::vector<vv::TVvFillPattern> Patterns;
  vv::TFormatRecordList FormatList;
  vv::TStyleRecordList StyleList;
  vv::TXFRecordList StyleXFList;
  vv::TXFRecordList CellXFList;

  const vv::IFormatWorkbook* File() const override { return &Workbook; }

  std::int32_t AddFont(const vv::TVvFont& font) override {
    const std::int32_t i = Find(Fonts, font);
    return i >= 4 ? i + 1 : i;  // BIFF8 has no font 4
  }
  void ReplaceFontZero(const vv::TVvFont& font) override {
    if (Fonts.empty()) Fonts.push_back(font);
    else Fonts[0] = font;
  }
  std::int32_t FontCount() const override { return static_cast<std::int32_t>(Fonts.size()); }
  vv::TVvFont GetFont(std::int32_t position) const override { return Fonts.at(static_cast<std::size_t>(position)); }
  void SetFontColor(std::int32_t position, const vv::TExcelColor& color) override {
    Fonts.at(static_cast<std::size_t>(position)).Color = color;
  }
  void SetFontScheme(std::int32_t position, vv::TFontScheme scheme) override {
    Fonts.at(static_cast<std::size_t>(position)).Scheme = scheme;
  }

  std::int32_t AddBorder(const vv::TVvBorders& borders) override { return Find(Borders, borders); }
  const vv::TVvBorders& GetBorder(std::int32_t position) const override {
    return Borders.at(static_cast<std::size_t>(position));
  }
  std::int32_t AddOrReplaceBorder(std::int32_t position, const vv::TVvBorders& borders) override {
    Borders.at(static_cast<std::size_t>(position)) = borders;
    return position;
  }
  std::int32_t AddPattern(const vv::TVvFillPattern& fill) override { return Find(Patterns, fill.Clone()); }
  const vv::TVvFillPattern& GetPattern(std::int32_t position) const override {
    return Patterns.at(static_cast<std::size_t>(position));
  }
  std::int32_t AddOrReplacePattern(std::int32_t position, const vv::TVvFillPattern& fill) override {
    Patterns.at(static_cast<std::size_t>(position)) = fill.Clone();
    return position;
  }

  vv::TFormatRecordList& Formats() override { return FormatList; }
  vv::TStyleRecordList& Styles() override { return StyleList; }
  vv::TXFRecordList& StyleXFs() override { return StyleXFList; }
  vv::TXFRecordList& CellXFs() override { return CellXFList; }
  std::int32_t AddStyleFormat(const vv::TVvFormat& format, const std::u16string& /*name*/) override {
    return StyleXFList.Add(new vv::TXFRecord(format, false, *this, false));
  }

 private:
  template <class T>
  static std::int32_t Find(std::vector<T>& list, const T& value) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] == value) return static_cast<std::int32_t>(i);
    list.push_back(value);
    return static_cast<std::int32_t>(list.size() - 1);
  }
};

}  // namespace vvtest
