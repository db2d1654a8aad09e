/*
 * Routes a statement's lines to the OFX-family or QIF reader by the file name's upper-cased
 * extension. The TStrings overload sends QIF files straight to the QIF reader with the list itself
 * and the reset callback. It wraps every other file as platform::TTextLines and hands it to the
 * second overload, which dispatches on ReaderForFile again. The second overload drops the reset
 * callback, so only the first path gives the QIF reader one.
 */
#include "statement/ParserHelper.h"

#include "platform/Text.h"
#include "statement/OFXParser.h"
#include "statement/QIFParser.h"

namespace statement {

std::u16string TParserHelper::ExtensionKey(std::u16string_view fileName) {
  // Only '/' counts as a directory separator: for "dir.v2/file" the last dot lies before the
  // slash, so the key is empty.
  const size_t slash = fileName.find_last_of(u'/');
  const size_t dot = fileName.find_last_of(u'.');
  // For "file." the text after the dot is empty, so the key is "" and the OFX substring test below
  // accepts it.
  if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash)) return u"";
  return platform::UpperCase(fileName.substr(dot + 1));
}

TStatementReader TParserHelper::ReaderForFile(std::u16string_view fileName) {
  const std::u16string ext = ExtensionKey(fileName);
  // A substring test: a missing extension and tails such as "FX" also name the OFX family.
  if (std::u16string_view(u"OFX,QFX,OFC,QBO,ASO,").find(ext + u",") != std::u16string_view::npos)
    return TStatementReader::OFX;
  // Reached only when the OFX test fails; neither "QIF," nor "QMTF," occurs in the OFX list.
  if (ext == u"QIF" || ext == u"QMTF") return TStatementReader::QIF;
  return TStatementReader::None;
}

int TParserHelper::GetImportTransactions(TStrings& list, std::u16string_view fileName,
                                         std::u16string_view aDateFormat, const TLoadCallback& LoadCallback,
                                         const TImportItemCallback& ViewCallback,
                                         const TImportCategoryItemCallback& ViewCategoryCallback,
                                         const TImportMemorizedItemCallback& ViewMemorizedCallback,
                                         const TImportResetCallback& ResetCallback, std::u16string_view aCurrency,
                                         TReadIssues* issues) {
  // The QIF reader edits the lines in place, so it reads this list itself.
  if (ReaderForFile(fileName) == TStatementReader::QIF)
    return TQIFParser::ParseStrings(list, fileName, LoadCallback, ViewCallback, ViewCategoryCallback,
                                    ViewMemorizedCallback, ResetCallback, aDateFormat, aCurrency, issues);
  // A QIF file never gets here, so the second overload only ever takes the OFX or None branch on
  // this path.
  return GetImportTransactions(platform::TTextLines(list), fileName, aDateFormat, LoadCallback, ViewCallback,
                               ViewCategoryCallback, ViewMemorizedCallback, ResetCallback, aCurrency, issues);
}

int TParserHelper::GetImportTransactions(const platform::TTextLines& list, std::u16string_view fileName,
                                         std::u16string_view aDateFormat, const TLoadCallback& LoadCallback,
                                         const TImportItemCallback& ViewCallback,
                                         const TImportCategoryItemCallback& ViewCategoryCallback,
                                         const TImportMemorizedItemCallback& ViewMemorizedCallback,
                                         const TImportResetCallback& /*ResetCallback*/, std::u16string_view aCurrency,
                                         TReadIssues* issues) {
  // ReaderForFile is evaluated again here, because this overload is also called directly with text
  // lines.
  switch (ReaderForFile(fileName)) {
    case TStatementReader::OFX:
      return TOFXParser::ParseStrings(list, fileName, LoadCallback, ViewCallback, issues);
    case TStatementReader::QIF:
      // This QIF call passes no reset callback, because this overload ignores the one it is given.
      return TQIFParser::ParseStrings(list, fileName, LoadCallback, ViewCallback, ViewCategoryCallback,
                                      ViewMemorizedCallback, aDateFormat, aCurrency, issues);
    case TStatementReader::None:
      break;
  }
  // No reader claims the file, so 0 is returned without any callback being called.
  return 0;
}

}  // namespace statement
