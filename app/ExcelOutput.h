// The regular layout written into a one-sheet workbook through the engine's entry object,
// saved as .xls or .xlsx.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Source/XlsAdapter/Model/ExcelFile.h"
#include "app/CSVHelper.h"

namespace app {

class TExcelOutput {
 public:
  using TFactory = std::function<std::shared_ptr<vv::TExcelFile>()>;
  // Makes the entry object each output uses; tests put a double in.
  static TFactory& Factory();

  // An output date format ("DD\"/\"MM\"/\"YYYY") in the letters of the date parser
  // ("dd\"/\"MM\"/\"yyyy"). Quoted text stays a literal; an unquoted "/" stays the culture's
  // date separator.
  static std::u16string DatePattern(std::u16string_view outputFormat);
  // A text that a number would change: digits with a leading zero before more digits or more
  // than 11 of them, alone or grouped by thousands separators ("0,397"), a number in
  // exponent form ("12345E101"), or one of more than 15 significant digits ("-12345678901234567"),
  // also with blanks around it.
  static bool KeepAsText(std::u16string_view value);
  // .xlsx for that extension (any case), else .xls.
  static vv::TFileFormats FileFormat(std::u16string_view filename);

  // Header row and one row per transaction, dates read by `datePattern`.
  static void Fill(vv::TExcelFile& file, TTransactionSpan tlist, const std::u16string& datePattern);
  // The whole output; the target is replaced only by a complete file. False with the
  // reason in `error` on any failure.
  static bool Write(TTransactionSpan tlist, std::u16string_view filename, std::string& error);
};

}  // namespace app
