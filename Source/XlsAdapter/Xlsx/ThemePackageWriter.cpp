/*
 * Builds a theme package in memory: a drawing writer on an Open XML writer over a memory stream
 * writes the theme manager and then the theme, and the stream's bytes are returned.
 */
#include "Source/XlsAdapter/Xlsx/ThemePackageWriter.h"

#include "Source/Core/FormatWorkbook.h"
#include "Source/Core/Stream.h"
#include "Source/XlsAdapter/Xlsx/XlsxDrawingWriter.h"

namespace vv {

TBytes TThemePackageWriter::WriteThemePackage(const TTheme& theme, const IFormatWorkbook* workbook) {
  TMemoryStream stream;
  {
    // Without a workbook, relationship ids take the "flId<n>" form.
    const bool extraCompatibility = workbook && workbook->Get_XlsxExtraCompatibility();
    TOpenXmlWriter writer(&stream, TOpenXmlNamespaces::GetNamespaces(false), extraCompatibility);
    TXlsxDrawingWriter drawing(writer, theme, 0);
    drawing.WriteThemeManager();
    drawing.WriteTheme(true);
    // Called explicitly because the destructor would lose its errors; this writes the current and
    // queued parts before the bytes are read.
    writer.Close();
  }
  return stream.Memory();
}

}  // namespace vv
