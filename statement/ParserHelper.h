// Picks the statement reader for a file by its extension.
#pragma once
#include <string_view>

#include "platform/TextLines.h"
#include "statement/ParserCommons.h"
#include "statement/ReadIssues.h"

namespace statement {

enum class TStatementReader { None, OFX, QIF };

class TParserHelper {
 public:
  // OFX, QFX, OFC, QBO, ASO (and any tail of them, such as a missing extension) go to the
  // OFX-family reader, QIF and QMTF to the QIF reader. Returns the reader's result, or 0
  // (with no callback called) when no reader takes the file. `issues`, when given, learns of
  // what the reader could not read.
  static int GetImportTransactions(TStrings& list, std::u16string_view fileName, std::u16string_view aDateFormat,
                                   const TLoadCallback& LoadCallback, const TImportItemCallback& ViewCallback,
                                   const TImportCategoryItemCallback& ViewCategoryCallback,
                                   const TImportMemorizedItemCallback& ViewMemorizedCallback,
                                   const TImportResetCallback& ResetCallback, std::u16string_view aCurrency,
                                   TReadIssues* issues = nullptr);
  // The same for lines held in one text.
  static int GetImportTransactions(const platform::TTextLines& list, std::u16string_view fileName,
                                   std::u16string_view aDateFormat, const TLoadCallback& LoadCallback,
                                   const TImportItemCallback& ViewCallback,
                                   const TImportCategoryItemCallback& ViewCategoryCallback,
                                   const TImportMemorizedItemCallback& ViewMemorizedCallback,
                                   const TImportResetCallback& ResetCallback, std::u16string_view aCurrency,
                                   TReadIssues* issues = nullptr);
  // The reader GetImportTransactions picks for a file name.
  static TStatementReader ReaderForFile(std::u16string_view fileName);
  // The upper-cased extension without its dot ("" when there is none).
  static std::u16string ExtensionKey(std::u16string_view fileName);
};

}  // namespace statement
