// Statements read from arbitrary bytes and written as the converter's workbook: the .xls must
// open again with every cell's value and number format as written, and every XML part of the
// .xlsx must hold only well-formed UTF-8 of characters that XML allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "Source/Core/Stream.h"
#include "Source/XlsAdapter/Model/XlsFile.h"
#include "app/ExcelOutput.h"
#include "app/ParsedTransactionView.h"
#include "fuzz/FuzzStatement.h"
#include "zip/ZadorReader.h"

namespace {

using namespace vv;

void SameCells(TXlsFile& written, TXlsFile& read) {
  if (written.GetRowCount() != read.GetRowCount()) std::abort();
  for (std::int32_t r = 1; r <= written.GetRowCount(); ++r) {
    const std::int32_t cols = written.ColCountInRow(r);
    if (cols != read.ColCountInRow(r)) std::abort();
    for (std::int32_t c = 1; c <= cols; ++c) {
      std::int32_t xfWritten = 0, xfRead = 0;
      if (!(written.GetCellValue(r, c, xfWritten) == read.GetCellValue(r, c, xfRead))) std::abort();
      if (written.GetFormat(xfWritten).Format != read.GetFormat(xfRead).Format) std::abort();
    }
  }
}

// Reads one UTF-8 sequence at `i`; false when it is ill-formed (overlong, a surrogate, past
// U+10FFFF or cut short).
bool NextCodePoint(const TBytes& bytes, std::size_t& i, char32_t& cp) {
  const std::uint8_t b = bytes[i++];
  int more = 0;
  char32_t least = 0;
  if (b < 0x80) {
    cp = b;
    return true;
  } else if ((b & 0xE0) == 0xC0) {
    cp = b & 0x1F, more = 1, least = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    cp = b & 0x0F, more = 2, least = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    cp = b & 0x07, more = 3, least = 0x10000;
  } else {
    return false;
  }
  for (; more > 0; --more, ++i) {
    if (i >= bytes.size() || (bytes[i] & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (bytes[i] & 0x3F);
  }
  return cp >= least && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

bool XmlAllows(char32_t cp) {
  if (cp < 0x20) return cp == 0x09 || cp == 0x0A || cp == 0x0D;
  return cp != 0xFFFE && cp != 0xFFFF;
}

void CheckXmlParts(TMemoryStream& package) {
  package.SetPosition(0);
  TZadorReader reader(true);
  if (!reader.TryOpen(&package, false)) std::abort();
  for (const TZipFileInfo* e : reader.Files()) {
    auto s = reader.GetFile(e->Name);
    TBytes bytes(static_cast<std::size_t>(s->GetSize()));
    if (!bytes.empty()) s->ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    const std::u16string_view name = e->Name;
    if (!name.ends_with(u".xml") && !name.ends_with(u".rels")) continue;
    for (std::size_t i = 0; i < bytes.size();) {
      char32_t cp = 0;
      if (!NextCodePoint(bytes, i, cp) || !XmlAllows(cp)) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TFuzzStatement input(data, size);
  app::TTransactionList list;
  for (const auto& T : input.Kept) list.push_back(T.get());

  app::TParsedTransactionView::SetFormats(true);
  TXlsFile written;
  written.NewFile(1);
  TMemoryStream xls, xlsx;
  try {
    const std::u16string dates = app::TExcelOutput::DatePattern(app::TParsedTransactionView::CurrentFormats().Date);
    app::TExcelOutput::Fill(written, list, dates);
    written.Save(xls, TFileFormats::Xls, u'\t');
    written.Save(xlsx, TFileFormats::Xlsx, u'\t');
  } catch (const std::exception&) {
    // A text over a cell's limit or rows past the sheet's refuse the whole workbook; nothing
    // else may.
    bool tooLong = list.size() >= 65536;
    for (const auto* T : list)
      for (const std::u16string& v : app::TParsedTransactionView::Row(*T, true)) tooLong = tooLong || v.size() > 32767;
    if (!tooLong) std::abort();
    return 0;
  }
  xls.SetPosition(0);
  TXlsFile read;
  read.Open(xls);
  SameCells(written, read);
  CheckXmlParts(xlsx);
  return 0;
}
