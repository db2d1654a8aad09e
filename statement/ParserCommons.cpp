/*
 * Shared routines for the statement readers that work on a transaction's text fields.
 * RemapTransaction moves payee, memo, check number and category text among those four fields by
 * code. CleanupMemoForPayee reduces a memo to payee-like text: it strips the boiler-plate phrases
 * with RemoveText, then marks, blanks and a leading or trailing date.
 */
#include "statement/ParserCommons.h"

#include "platform/Text.h"
#include "statement/DateHelper.h"

namespace statement {

namespace {

// Removed in this order, each phrase from the text left by the ones before it, ignoring case.
const char16_t* const kBoilerPlate[] = {
    u"On-line Banking bill payment to", u"DIRECT DEBIT PAYMENT TO", u"BILL PAYMENT TO",
    u"TRANSFER REFERENCE",              u"CARD PAYMENT TO",         u"BILL PAYMENT VIA FASTER PAYMENT TO",
    u"Direct Debit to",                 u"Credit Payment to",       u"Debit Card Purchase at",
    u"Debit Card Purchase,",            u"Online Bill Payment,",
};

// Removes every occurrence of `phrase`, ignoring case, in one left-to-right pass.
std::u16string RemoveText(const std::u16string& s, std::u16string_view phrase) {
  // Matches are found in upper-cased copies, but the kept slices come from the original text, so
  // the text that survives keeps its own case.
  const std::u16string upper = platform::UpperCase(s);
  const std::u16string key = platform::UpperCase(phrase);
  std::u16string out;
  size_t from = 0, at;
  // Matches do not overlap, because the search resumes just past each one: "Bill payment to Acme"
  // with "BILL PAYMENT TO" leaves " Acme".
  while ((at = upper.find(key, from)) != std::u16string::npos) {
    out.append(s, from, at - from);
    from = at + key.size();
  }
  out.append(s, from, std::u16string::npos);
  return out;
}

}  // namespace

void RemapTransaction(TParsedTransaction& T, uint8_t payee, uint8_t memo, uint8_t checkNum, uint8_t category) {
  // With all four codes at kRemapKeep nothing changes, so the four copies below are skipped.
  if (payee == kRemapKeep && memo == kRemapKeep && checkNum == kRemapKeep && category == kRemapKeep) return;
  // All four old values are copied before any setter runs, so the codes may swap fields. With
  // payee = kRemapMemo and memo = kRemapPayee, the two texts trade places.
  const std::u16string oldCheckNum(T.CheckNum());
  const std::u16string oldMemo(T.Memo());
  const std::u16string oldPayee(T.Payee());
  const std::u16string oldCategory(T.RawCategory());
  auto apply = [&](uint8_t code, void (TParsedTransaction::*setter)(std::u16string_view)) {
    switch (code) {
      case kRemapCheckNum: (T.*setter)(oldCheckNum); break;
      case kRemapMemo: (T.*setter)(oldMemo); break;
      case kRemapPayee: (T.*setter)(oldPayee); break;
      case kRemapCategory: (T.*setter)(oldCategory); break;
      case kRemapEmpty: (T.*setter)(u""); break;
      default: break;
    }
  };
  apply(payee, &TParsedTransaction::SetPayee);
  apply(memo, &TParsedTransaction::SetMemo);
  apply(checkNum, &TParsedTransaction::SetCheckNum);
  apply(category, &TParsedTransaction::SetRawCategory);
}

std::u16string CleanupMemoForPayee(std::u16string_view memo) {
  std::u16string s(memo);
  for (const char16_t* phrase : kBoilerPlate) s = RemoveText(s, phrase);
  s = platform::ReplaceAll(s, u"^", u"");
  s = platform::ReplaceAll(s, u"#", u" ");
  s = platform::Trim(s);
  const size_t blank = s.find(u' ');
  // A first word of at least eight characters (blank >= 8) that TDateHelper::IsDate accepts is
  // dropped together with its blank.
  if (blank != std::u16string::npos && blank + 1 > 8 && TDateHelper::IsDate(s.substr(0, blank), false))
    s = s.substr(blank + 1);
  // The last ten characters are dropped, with the blank before them, when they form a date; size >
  // 11 keeps at least one character before that blank.
  if (s.size() > 11 && s[s.size() - 11] == u' ' && TDateHelper::IsDate(s.substr(s.size() - 10), false))
    s.resize(s.size() - 11);
  // Trimmed again because cutting a date can leave blanks at either end.
  return platform::Trim(s);
}

}  // namespace statement
