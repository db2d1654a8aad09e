// Reader of OFX-family statement files (OFX, QFX, QBO, OFC, ASO; SGML or XML).
#pragma once
#include <string>
#include <string_view>

#include "platform/TextLines.h"
#include "statement/ParserCommons.h"
#include "statement/ReadIssues.h"

namespace statement {

class TOFXParser {
 public:
  // Reads the lines of a statement; accounts get the file name without folders. Hands each
  // finished transaction to `ViewCallback`, account by account, after the running balances
  // are applied; transactions not handed over stay with their accounts. Returns the number
  // of transactions built. A text without an OFX or OFC root tag builds nothing. `issues`, when
  // given, learns of the values that could not be read and of input that ends inside a
  // transaction.
  static int ParseStrings(const platform::TTextLines& list, std::u16string_view filename,
                          const TLoadCallback& LoadCallback, const TImportItemCallback& ViewCallback,
                          TReadIssues* issues = nullptr);
  static int ParseStrings(const TStrings& list, std::u16string_view filename, const TLoadCallback& LoadCallback,
                          const TImportItemCallback& ViewCallback, TReadIssues* issues = nullptr);
  // An OFX date-time "YYYYMMDDHHMMSS.XXX[gmt offset:tz name]" as local day number; the
  // zone is ignored, missing fields count as 0 and an impossible date gives 0.
  static TDate OFXStrToDate(std::u16string_view s);
  // OFXStrToDate; false (with `date` 0) when the text is no possible date.
  static bool TryOFXStrToDate(std::u16string_view s, TDate& date);
};

// `s` with the character entities &lt; &gt; &quot; &apos; &amp; (any letter case), &#NN; and
// &#xHH; decoded.
std::u16string ConvertSpecialCharacters(std::u16string_view s);

}  // namespace statement
