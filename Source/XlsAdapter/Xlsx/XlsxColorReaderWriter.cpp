/*
 * Writes a colour's SpreadsheetML attributes: tint when it is not 0, then one attribute chosen by
 * colour type, with auto as the fallback for any type not listed.
 */
#include "Source/XlsAdapter/Xlsx/XlsxColorReaderWriter.h"

namespace vv {

void TXlsxColorReaderWriter::WriteColor(TOpenXmlWriter& w, const TExcelColor& color) {
  if (color.Tint() != 0) w.WriteAtt(u"tint", color.Tint());
  switch (color.ColorType()) {
    case TColorType::RGB:
      w.WriteAttHexColor(u"rgb", true, color.RGB());
      break;
    case TColorType::Theme:
      w.WriteAtt(u"theme", static_cast<std::int32_t>(color.Theme()));
      break;
    case TColorType::Indexed:
      // The written index is the model index plus 7, so an index of 1 is written as indexed="8".
      w.WriteAtt(u"indexed", color.Index() + 7);
      break;
    case TColorType::Automatic:
    default:
      w.WriteAtt(u"auto", true);
      break;
  }
}

}  // namespace vv
