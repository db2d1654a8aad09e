// The command that turns a workbook of IIF-shaped rows into an .IIF file: the active
// sheet as tab-separated text in the ANSI code page.
#pragma once
#include <string>
#include <string_view>

#include "app/ui_controls.h"
#include "app/workbook_texts.h"

namespace app {

class IFrontEnd;

class TExcelToIIF {
 public:
  // Asks for a workbook with `dialog` (starting beside `currentFile` when the dialog has
  // no folder yet) and writes <workbook>.IIF next to it, asking before it replaces a file.
  // Tells the user the outcome; on any failure the target is left as it was.
  static void Run(TOpenDialog& dialog, std::u16string_view currentFile, IFrontEnd& frontEnd);

  // Step one of Run: the dialog's folder and proposed name.
  static void PrepareDialog(TOpenDialog& dialog, std::u16string_view currentFile);
  // One CRLF-ended line per row, cells joined by tabs. A tab or line break inside a cell
  // becomes a blank so that it cannot split the cell or the line.
  static std::u16string SheetText(const TSheetRows& rows);
  // The target of `workbook`: its name with the extension ".IIF".
  static std::u16string TargetName(std::u16string_view workbook);

  static constexpr std::u16string_view CannotOpenMessage =
      u"It looks like I cannot open this excel file. Please make sure it is not opened in Excel right now, "
      u"otherwise save it as CSV or copy to clipboard (press CTRL+A, then CTRL+C) and click Paste from "
      u"clipboard here.";

 private:
  // Opens, asks and writes; false when the user declined the overwrite. Throws on failure.
  static bool Convert(const std::u16string& workbook, const std::u16string& target, IFrontEnd& frontEnd);
};

}  // namespace app
