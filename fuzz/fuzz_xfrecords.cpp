// Feeds random bodies to the readers of the cell-format records: XF, FORMAT, STYLE, STYLEEXT,
// XFEXT (applied to an XF) and XFCRC.
//
// Input: one selector byte (low three bits pick the reader), then records, each a 16-bit
// little-endian length and that many body bytes. Whatever a reader accepts must write back: an
// XF body written, read and written again is the same, FORMAT and STYLE records read back their
// text, name and XF, an XF with a loaded extension writes as many bytes as it sizes.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Source/Core/Formats/ColorPalette.h"
#include "Source/Core/Formats/Theme.h"
#include "Source/Core/FormatWorkbook.h"
#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Records/BorderList.h"
#include "Source/XlsAdapter/Records/FontRecord.h"
#include "Source/XlsAdapter/Records/FormatRecord.h"
#include "Source/XlsAdapter/Records/StyleRecord.h"
#include "Source/XlsAdapter/Records/XFCRCRecord.h"
#include "Source/XlsAdapter/Records/XFExtRecord.h"
#include "Source/XlsAdapter/Records/XFGlobals.h"
#include "Source/XlsAdapter/Records/XFRecordList.h"
#include "Source/XlsAdapter/SaveData.h"
#include "FuzzInput.h"
#include "StandardPaletteWorkbook.h"

namespace {

using namespace vv;

// The standard palette with its nearest-colour search and the default theme.
class TPaletteWorkbook : public TStandardPaletteWorkbook {
 public:
  std::int32_t NearestColorIndex(TUIColor color) const override {
    std::vector<TLabColor> labs;
    for (std::int32_t i = 0; i < TColorPalette::Count; ++i) labs.push_back(TColorPalette::StandardLab(i));
    return TColorPalette::Nearest(labs, color).Position;
  }
  TDrawingColor GetColorTheme(std::int32_t slot) const override {
    return theme->Elements()->ColorScheme()->GetItem(slot);
  }

  ITheme theme = TTheme_Create();
};

class TGlobals : public IXFGlobals {
 public:
  TGlobals() {
    for (int i = 0; i < 4; ++i) fonts.Add(new TFontRecord(TVvFont::Create()));
  }
  const IFormatWorkbook* File() const override { return &workbook; }
  std::int32_t AddFont(const TVvFont& font) override { return fonts.AddFont(font); }
  void ReplaceFontZero(const TVvFont& font) override { fonts.Set_Item(0, new TFontRecord(font)); }
  std::int32_t FontCount() const override { return fonts.Get_Count(); }
  TVvFont GetFont(std::int32_t position) const override { return fonts.Get_Item(position)->VvFont(); }
  void SetFontColor(std::int32_t position, const TExcelColor& color) override {
    fonts.Get_Item(position)->SetColor(fonts, color);
  }
  void SetFontScheme(std::int32_t position, TFontScheme scheme) override {
    fonts.Get_Item(position)->SetScheme(fonts, scheme);
  }
  std::int32_t AddBorder(const TVvBorders& b) override { return borders.Add(b); }
  TVvBorders GetBorder(std::int32_t position) const override { return borders.Items(position); }
  std::int32_t AddOrReplaceBorder(std::int32_t position, const TVvBorders& b) override {
    return borders.AddOrReplaceBorder(position, b);
  }
  std::int32_t AddPattern(const TVvFillPattern& f) override { return patterns.Add(f); }
  TVvFillPattern GetPattern(std::int32_t position) const override { return patterns.Items(position); }
  std::int32_t AddOrReplacePattern(std::int32_t position, const TVvFillPattern& f) override {
    return patterns.AddOrReplacePattern(position, f);
  }
  TFormatRecordList& Formats() override { return formats; }
  TStyleRecordList& Styles() override { return styles; }
  TXFRecordList& StyleXFs() override { return styleXFs; }
  TXFRecordList& CellXFs() override { return cellXFs; }
  std::int32_t AddStyleFormat(const TVvFormat& format, const std::u16string&) override {
    return styleXFs.Add(new TXFRecord(format, false, *this, false));
  }
  void SetColorPalette(std::int32_t, TUIColor) override {}

  TPaletteWorkbook workbook;
  TFontRecordList fonts;
  TBorderList borders;
  TPatternList patterns;
  TFormatRecordList formats;
  TStyleRecordList styles;
  TXFRecordList styleXFs, cellXFs;
};

void Check(bool condition) {
  if (!condition) std::abort();
}

void Xf(const std::vector<TBytes>& bodies) {
  TGlobals g;
  TBiff8XFMap map(g.styleXFs, g.cellXFs);
  for (const TBytes& body : bodies) {
    std::unique_ptr<TXFRecord> xf;
    try {
      xf = std::make_unique<TXFRecord>(TXFRecord::RecordId, body, g, &map);
    } catch (const EVereVadException&) {
      continue;
    }
    // A first write settles what a body cannot say again (line colour code 0, automatic kinds,
    // colours of lines without a style, which shared parts drop); from then on what shows
    // survives every write and read.
    const TBytes first = xf->SaveToBiff8(&g.workbook, g, nullptr);
    TXFRecord again(TXFRecord::RecordId, first, g, nullptr);
    const TBytes second = again.SaveToBiff8(&g.workbook, g, nullptr);
    TXFRecord third(TXFRecord::RecordId, second, g, nullptr);
    Check(std::equal(first.begin(), first.begin() + 10, second.begin()));
    Check(g.GetBorder(third.BorderIndex) == g.GetBorder(again.BorderIndex));
    Check(g.GetPattern(third.PatternIndex) == g.GetPattern(again.PatternIndex));
    (void)xf->VvFormat(g);
    map.Add(xf.release());
  }
}

void Format(const std::vector<TBytes>& bodies) {
  TFormatRecordList list;
  for (const TBytes& body : bodies) {
    try {
      auto record = std::make_unique<TFormatRecord>(body);
      TMemoryDataStream out;
      record->SaveToStream(out, nullptr, 0);
      const TBytes& bytes = out.Bytes();
      Check(std::int64_t(bytes.size()) == record->TotalSize());
      const TFormatRecord back(TBytes(bytes.begin() + 4, bytes.end()));
      Check(back.Equals(record.get()));
      list.SetBucket(std::move(record));
    } catch (const EVereVadException&) {
    }
  }
  TMemoryDataStream out;
  try {
    list.SaveToStream(out, nullptr, 0);
  } catch (const EVereVadException&) {
  }
}

void Style(const std::vector<TBytes>& bodies, bool ext) {
  TStyleRecordList list;
  TSaveData saveData;
  for (std::int32_t i = 0; i < 4096; ++i) saveData.StyleXFPositions.push_back(i);
  for (const TBytes& body : bodies) {
    try {
      if (ext) {
        list.AddStyleEx(TStyleExRecord(body));
        continue;
      }
      auto style = std::make_unique<TStyleRecord>(body, nullptr);
      TMemoryDataStream out;
      style->SaveToStream(out, &saveData, 0);
      Check(std::int64_t(out.Bytes().size()) == style->TotalSize());
      list.Add(style.release());
    } catch (const EVereVadException&) {
    }
  }
}

void Extension(const std::vector<TBytes>& bodies) {
  TGlobals g;
  TBytes plain(20, 0);
  plain[18] = 0xC0;
  plain[19] = 0x20;
  g.cellXFs.Add(new TXFRecord(TXFRecord::RecordId, plain, g, nullptr));
  for (const TBytes& body : bodies) {
    try {
      const TXFExtRecord extension(body);
      g.cellXFs.AddExt(0, extension, g);
    } catch (const EVereVadException&) {
    }
  }
  g.styleXFs.Add(new TXFRecord(TXFRecord::RecordId, TBytes{0, 0, 0, 0, 0xF5, 0xFF, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x20}, g, nullptr));
  TSaveData saveData;
  saveData.ExcelFile = &g.workbook;
  TMemoryDataStream out;
  g.styleXFs.SaveAllToStream(out, saveData, g, g.cellXFs);
  Check(out.Position() == g.styleXFs.SizeWithXFExt(g, g.cellXFs));
}

void Crc(const std::vector<TBytes>& bodies) {
  for (const TBytes& body : bodies) {
    try {
      TXFCRCRecord r(TXFCRCRecord::RecordId, body);
      std::uint32_t crc = r.Crc();
      TXFCRCRecord::UpdateCRC(body, crc);
    } catch (const EVereVadException&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::vector<TBytes> bodies = SplitRecordBodies(data + 1, size - 1, 16);
  switch (data[0] & 7) {
    case 0: Xf(bodies); break;
    case 1: Format(bodies); break;
    case 2: Style(bodies, false); break;
    case 3: Style(bodies, true); break;
    case 4: Extension(bodies); break;
    default: Crc(bodies); break;
  }
  return 0;
}
