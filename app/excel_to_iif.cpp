/*
 * Runs the workbook-to-IIF command. Run prepares the open dialog, lets the user pick a workbook
 * and names the target by changing its extension. Convert reads the active sheet through the
 * installed workbook reader, flattens it with SheetText and encodes it in the ANSI code page. It
 * writes the file atomically after any overwrite question. Every failure in Convert arrives as an
 * exception, which Run turns into the one message CannotOpenMessage.
 */
#include "app/excel_to_iif.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "app/front_end.h"
#include "app/utils_fm.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/TextFile.h"

namespace app {

void TExcelToIIF::PrepareDialog(TOpenDialog& dialog, std::u16string_view currentFile) {
  // A folder already set on the dialog is kept. Only a first use starts beside the current file.
  if (!currentFile.empty() && dialog.InitialDir.empty()) {
    const std::u16string folder = platform::ExtractFilePath(currentFile);
    // A current file whose folder is gone starts in the downloads folder instead.
    dialog.InitialDir = !folder.empty() && platform::DirectoryExists(folder) ? folder : GetDownloadsFolder();
    dialog.FileName = platform::ExtractFileName(currentFile);
  }
  if (dialog.InitialDir.empty()) dialog.InitialDir = GetDownloadsFolder();
}

std::u16string TExcelToIIF::SheetText(const TSheetRows& rows) {
  std::u16string text;
  for (const auto& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += u'\t';
      // A cell "a\tb" becomes "a b", so each row stays one line with as many fields as cells.
      for (char16_t c : row[i]) text += c == u'\t' || c == u'\r' || c == u'\n' ? u' ' : c;
    }
    text += u"\r\n";
  }
  return text;
}

std::u16string TExcelToIIF::TargetName(std::u16string_view workbook) {
  return platform::ChangeFileExt(workbook, u".IIF");
}

bool TExcelToIIF::Convert(const std::u16string& workbook, const std::u16string& target, IFrontEnd& frontEnd) {
  IWorkbookTexts* reader = WorkbookTexts();
  // Thrown, not returned, so that Run reports it like an unreadable workbook.
  if (!reader) throw std::runtime_error("no workbook reader is installed");
  const std::string bytes = platform::EncodeCodePage(platform::AnsiCodePage(), SheetText(reader->ActiveSheetRows(workbook)));
  // The sheet has been read and encoded before the question; declining returns false and Run shows
  // nothing.
  if (platform::FileExists(target) && frontEnd.MessageDialog(u"File " + target + u" exists. Overwrite?", true) != mrYes)
    return false;
  // Replaces the old file only once the new one is complete.
  std::string error;
  if (!platform::WriteFileAtomic(target, bytes, &error)) throw std::runtime_error(error);
  return true;
}

void TExcelToIIF::Run(TOpenDialog& dialog, std::u16string_view currentFile, IFrontEnd& frontEnd) {
  PrepareDialog(dialog, currentFile);
  dialog.Files.clear();
  if (!frontEnd.ExecuteOpenDialog(dialog) || dialog.FileName.empty()) return;
  const std::u16string workbook = dialog.FileName;
  const std::u16string target = TargetName(workbook);
  try {
    if (!Convert(workbook, target, frontEnd)) return;
  } catch (const std::exception&) {
    frontEnd.ShowMessage(CannotOpenMessage, TMessageKind::Error);
    return;
  }
  frontEnd.ShowMessage(target + u" is created.", TMessageKind::Information);
}

}  // namespace app
