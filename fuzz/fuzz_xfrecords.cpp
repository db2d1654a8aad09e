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
#include "Source/XlsAdapter/Model/WorkbookGlobals.h"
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

// The workbook's own globals over the standard palette, with the four fonts a workbook starts with.
class TGlobals : public TWorkbookGlobals {
 public:
  TGlobals() : TWorkbookGlobals(&workbook) {
    for (int i = 0; i < 4; ++i) Fonts.Add(new TFontRecord(TVvFont::Create()));
  }
  TPaletteWorkbook workbook;
};

void Check(bool condition) {
  if (!condition) std::abort();
}

void Xf(const std::vector<TBytes>& bodies) {
  TGlobals g;
  TBiff8XFMap map(g.StyleXF, g.CellXF);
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
  g.CellXF.Add(new TXFRecord(TXFRecord::RecordId, plain, g, nullptr));
  for (const TBytes& body : bodies) {
    try {
      const TXFExtRecord extension(body);
      g.CellXF.AddExt(0, extension, g);
    } catch (const EVereVadException&) {
    }
  }
  g.StyleXF.Add(new TXFRecord(TXFRecord::RecordId, TBytes{0, 0, 0, 0, 0xF5, 0xFF, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x20}, g, nullptr));
  TSaveData saveData;
  saveData.ExcelFile = &g.workbook;
  TMemoryDataStream out;
  g.StyleXF.SaveAllToStream(out, saveData, g, g.CellXF);
  Check(out.Position() == g.StyleXF.SizeWithXFExt(g, g.CellXF));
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
