/*
 * Writes the shared-strings part. The table numbers and orders its entries, every text is checked
 * against the length limit, and then each entry becomes an si written by the rich-string writer
 * with the run-font lookup.
 */
#include "Source/XlsAdapter/Xlsx/XlsxSSTWriter.h"

#include "Source/XlsAdapter/XlsMessages.h"
#include "Source/XlsAdapter/Xlsx/XlsxDrawingWriter.h"

namespace vv {

void TXlsxSSTWriter::WriteSST(TOpenXmlWriter& w, TSST& sst, std::int32_t sheetCount, const TRunFontLookup& fonts) {
  // An empty table creates neither the part nor the workbook relationship numbered sheetCount + 1.
  if (sst.Get_Count() == 0) return;
  std::int64_t total = 0;
  const std::vector<TSSTEntry*> order = sst.PrepareToSave(false, total);
  // Refused before anything of the part is written.
  for (const TSSTEntry* entry : order)
    if (entry->Text.Data.size() > std::size_t(TSST::MaxStringLength))
      XlsMessages::ThrowException(60, entry->Text.Data, TSST::MaxStringLength);

  w.CreatePart(SSTPart, SSTContentType);
  w.CreateRelationshipFromUri(TXlsxDrawingWriter::WorkbookPart, w.Namespaces().SharedStringsRelType, sheetCount + 1);
  w.WriteStartDocument(u"sst", false);
  // count is the reference total the table reports and uniqueCount is the number of entries
  // written, so count exceeds uniqueCount when several cells use one string.
  w.WriteAtt(u"count", static_cast<std::uint32_t>(total));
  w.WriteAtt(u"uniqueCount", static_cast<std::int32_t>(order.size()));
  for (const TSSTEntry* entry : order) WriteSi(w, *entry, fonts);
  w.WriteEndDocument();
}

void TXlsxSSTWriter::WriteSi(TOpenXmlWriter& w, const TSSTEntry& entry, const TRunFontLookup& fonts) {
  w.WriteStartElement(u"si", false);
  TXlsxRichStringWriter::WriteRichOrPlainText(w, fonts, entry.Text);
  w.WriteEndElement();
}

}  // namespace vv
