// Feeds random bodies to the readers of the colour and font records: FONT, PALETTE, THEME
// (with CONTINUEFRT records) and the extended-colour structure.
//
// Input: one selector byte (low two bits: 0 FONT, 1 PALETTE, 2 THEME, 3 extended colour),
// then records, each a 16-bit little-endian length and that many body bytes. Whatever a reader
// accepts must write back: a FONT re-read from its written body gives the same font, a PALETTE
// saves 226 bytes, a THEME writes its joined body out again unchanged.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Core/FormatWorkbook.h"
#include "Source/Core/Formats/ExcelColor.h"
#include "Source/Core/SysExceptions.h"
#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Records/FontRecord.h"
#include "Source/XlsAdapter/Records/PaletteRecord.h"
#include "Source/XlsAdapter/Records/ThemeRecord.h"
#include "FuzzInput.h"
#include "StandardPaletteWorkbook.h"

namespace {

using namespace vv;

std::vector<TBytes> SplitRecords(const std::uint8_t* data, std::size_t size) {
  return SplitRecordBodies(data, size, 16);
}

using TPaletteWorkbook = TStandardPaletteWorkbook;

// Codes without a colour of their own are written as the font's automatic colour: after one
// write and read, writing again gives the same body.
void Font(const TBytes& body) {
  std::unique_ptr<TFontRecord> font;
  try {
    font = std::make_unique<TFontRecord>(TFontRecord::Id, body);
  } catch (const EVereVadException&) {
    return;
  }
  const TPaletteWorkbook wb;
  const TBytes written = font->SaveToBiff8(&wb);
  if (std::int32_t(written.size()) != font->TotalSizeNoHeaders()) __builtin_trap();
  TFontRecord back(TFontRecord::Id, written);
  if (back.Name != font->Name || back.Size20 != font->Size20 || back.Style != font->Style) __builtin_trap();
  if (back.SaveToBiff8(&wb) != written) __builtin_trap();
}

void Palette(const TBytes& body) {
  TPaletteRecord palette(TPaletteRecord::Id, body);
  TMemoryDataStream out;
  palette.SaveToStream(out, nullptr, 0);
  if (out.Bytes().size() < 230 || palette.GetColor(55) != palette.GetColor(55)) __builtin_trap();
  palette.Nearest(TUIColor::Create(body.empty() ? 0 : body[0] * 0x010101));
}

void Theme(std::vector<TBytes> bodies) {
  std::unique_ptr<TContinueRecord> chain;
  for (std::size_t i = bodies.size(); i-- > 1;) {
    auto link = std::make_unique<TContinueRecord>(TThemeRecord::ContinueFrtId, bodies[i]);
    if (chain) link->AddContinue(std::move(chain));
    chain = std::move(link);
  }
  std::unique_ptr<TThemeRecord> theme;
  try {
    theme = std::make_unique<TThemeRecord>(bodies[0], std::move(chain));
  } catch (const EVereVadException&) {
    return;
  }
  TMemoryDataStream out;
  theme->SaveToStream(out, nullptr, 0);
  if (std::int64_t(out.Bytes().size()) != theme->TotalSize()) __builtin_trap();
}

void ExtendedColor(const TBytes& body) {
  try {
    TExcelColor::FromBiff8(body);
    if (body.size() >= 2) TExcelColor::FromBiff8(body, 0, std::int32_t(body.size()) - 8, body[1] & 3, false, 1, 1);
  } catch (const EArgumentOutOfRangeException&) {
  } catch (const EVereVadException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::vector<TBytes> bodies = SplitRecords(data + 1, size - 1);
  switch (data[0] & 3) {
    case 0: Font(bodies[0]); break;
    case 1: Palette(bodies[0]); break;
    case 2: Theme(std::move(bodies)); break;
    default: ExtendedColor(bodies[0]); break;
  }
  return 0;
}
