// Reader of QIF and QMTF statement files: "!"-headed sections of records whose lines start
// with a one- or two-letter field code and end with a line "^".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/TextLines.h"
#include "statement/ParserCommons.h"
#include "statement/ReadIssues.h"

namespace statement {

// One parsed line: `Tag` is the field code (the first character, or the first two when the
// first is "K"), `FullValue` the text after it. For "M" and "!" lines holding a ":",
// `SubTag` and `Value` are the trimmed texts before and after the first ":"; otherwise
// `Value` is `FullValue`. The texts are views of the line given to getQIFValue.
struct TagValue {
  std::u16string_view Tag;
  std::u16string_view SubTag;
  std::u16string_view Value;
  std::u16string_view FullValue;
};

// Parses one line (trimmed first; a leading double quote is dropped with a trailing one).
TagValue getQIFValue(std::u16string_view line);

class TQIFParser {
 public:
  // Reads the lines of a statement (a line "^text" is split in `list` itself). Hands each
  // finished transaction, category and memorized transaction to its callback; `aDateFormat`
  // is the date order to try first, `aCurrency` the accounts' currency. `ResetCallback` is
  // accepted and not called. Returns the number of transactions finished (memorized ones
  // included). Text that holds no QIF header and no record end is not a statement and
  // loads nothing. `issues`, when given, learns of the values that could not be read and
  // of a last record without its "^".
  static int ParseStrings(TStrings& list, std::u16string_view filename, const TLoadCallback& LoadCallback,
                          const TImportItemCallback& ViewCallback,
                          const TImportCategoryItemCallback& ViewCategoryCallback,
                          const TImportMemorizedItemCallback& ViewMemorizedCallback,
                          const TImportResetCallback& ResetCallback, std::u16string_view aDateFormat,
                          std::u16string_view aCurrency, TReadIssues* issues = nullptr);

  // ParseStrings over lines it leaves as they are ("^text" is read as "^" and "text" all
  // the same), without copying them.
  static int ParseStrings(const platform::TTextLines& list, std::u16string_view filename,
                          const TLoadCallback& LoadCallback, const TImportItemCallback& ViewCallback,
                          const TImportCategoryItemCallback& ViewCategoryCallback,
                          const TImportMemorizedItemCallback& ViewMemorizedCallback, std::u16string_view aDateFormat,
                          std::u16string_view aCurrency, TReadIssues* issues = nullptr);

  // Loads the file (byte-order mark, else UTF-8, else the ANSI code page) and reads it with
  // ParseStrings; a file that cannot be read or any exception gives 0.
  static int ParseFile(std::u16string_view filename, const TLoadCallback& LoadCallback,
                       const TImportItemCallback& ViewCallback,
                       const TImportCategoryItemCallback& ViewCategoryCallback,
                       const TImportMemorizedItemCallback& ViewMemorizedCallback,
                       const TImportResetCallback& ResetCallback, std::u16string_view aDateFormat,
                       std::u16string_view aCurrency);

  // Remap codes the reader passes to RemapTransaction for every transaction (all 0, which
  // moves nothing, until set).
  static void SetRemap(uint8_t PayeeAs, uint8_t MemoAs, uint8_t CheckAs, uint8_t CategoryAs);
};

}  // namespace statement
