// What a statement reader could not read: values it replaced by a default, input that ends
// inside a transaction, a list of transactions or before its end, transactions in no
// statement or list or in a loan statement, amounts in another currency than their
// account's, corrections of earlier transactions, and error answers of a bank's server. Lines
// count from 1, as an editor shows them.
#pragma once
#include <string>
#include <string_view>

namespace statement {

// The default a value that could not be read was given.
enum class TReplacement { Zero, NoDate, Today };

class TReadIssues {
 public:
  // A value that could not be read and became `replacement`; the first in the file is kept.
  void Unreadable(int line, std::u16string_view text, TReplacement replacement);
  // The input ended inside the transaction begun on `line`; `kept` tells whether the reader
  // still delivered it.
  void CutOff(int line, bool kept);
  // The input ended inside a list of transactions, after the transaction that ended on
  // `line`: the transactions that followed it are missing.
  void ListCutOff(int line) { FListCutOffLine = line; }
  // The input was cut inside the transaction begun on `line` where a file joined after it
  // begins; `kept` as for CutOff. The first of such cuts is kept, and they are counted.
  void CutByJoin(int line, bool kept) {
    if (FCutByJoinCount++ == 0) {
      FCutByJoinLine = line;
      FCutByJoinKept = kept;
    }
  }
  // The input was cut inside a list of transactions, after the transaction that ended on
  // `line`, where a file joined after it begins; the first of such cuts is kept.
  void ListCutByJoin(int line) {
    if (FListCutByJoinCount++ == 0) FListCutByJoinLine = line;
  }
  // The input ended on `line` outside any transaction or list but before the end tag of its
  // root element: what followed, transactions among it, may be missing.
  void EndsEarly(int line) { FEndsEarlyLine = line; }
  // A transaction began on `line` while no statement was open, and was left out.
  void OutsideStatement(int line) {
    if (FOutsideStatementCount++ == 0) FOutsideStatementLine = line;
  }
  // A QIF transaction record beginning on `line` stood in no list of transactions and was
  // skipped; the first such line is kept.
  void OutsideList(int line) {
    if (FOutsideListLine == 0) FOutsideListLine = line;
  }

  // A transaction begun on `line` was completed by another aggregate's end tag before its
  // own, which came later: the values between the two were left out.
  void EndedEarly(int line) {
    if (FEndedEarlyCount++ == 0) FEndedEarlyLine = line;
  }
  // A transaction of a loan statement, which is not read, began on `line` and was left out.
  void LoanTransaction(int line) {
    if (FLoanCount++ == 0) FLoanLine = line;
  }
  // A transaction begun on `line` gives its amount in `currency`, not in `accountCurrency`,
  // which it is shown in; the first in the file is kept.
  void ForeignCurrency(int line, std::u16string_view currency, std::u16string_view accountCurrency);
  // A transaction begun on `line` replaces or deletes an earlier one; the correction is not made.
  void Correction(int line) {
    if (FCorrectionCount++ == 0) FCorrectionLine = line;
  }
  // A transaction begun on `line` has no date at all, and keeps date 0 (30 December 1899).
  void Undated(int line) {
    if (FUndatedCount++ == 0) FUndatedLine = line;
  }

  // An answer of the bank's server whose status, begun on `line`, is an error, with the
  // status's code and message; the first in the file is kept.
  void ServerError(int line, std::u16string_view code, std::u16string_view message);

  bool Empty() const {
    return FCount == 0 && FCutOffLine == 0 && FListCutOffLine == 0 && FCutByJoinCount == 0 &&
           FListCutByJoinCount == 0 && FEndsEarlyLine == 0 &&
           FOutsideStatementCount == 0 && FOutsideListLine == 0 && FEndedEarlyCount == 0 && FUndatedCount == 0 &&
           FServerErrorCount == 0 && FLoanCount == 0 && FForeignCurrencyCount == 0 &&
           FCorrectionCount == 0;
  }
  int UnreadableCount() const { return FCount; }
  int FirstLine() const { return FFirstLine; }
  const std::u16string& FirstText() const { return FFirstText; }
  TReplacement FirstReplacement() const { return FFirstReplacement; }
  // 0 when the input did not end inside a transaction.
  int CutOffLine() const { return FCutOffLine; }
  bool CutOffKept() const { return FCutOffKept; }
  // 0 when the input did not end between two transactions of a list.
  int ListCutOffLine() const { return FListCutOffLine; }
  // Transactions cut where a joined file begins, the line the first began on, and whether
  // the reader delivered them.
  int CutByJoinCount() const { return FCutByJoinCount; }
  int CutByJoinLine() const { return FCutByJoinLine; }
  bool CutByJoinKept() const { return FCutByJoinKept; }
  // Lists cut between transactions where a joined file begins, and the line the transaction
  // before the first such cut ended on.
  int ListCutByJoinCount() const { return FListCutByJoinCount; }
  int ListCutByJoinLine() const { return FListCutByJoinLine; }
  // 0 unless the input ended before its root's end tag, outside a transaction or list.
  int EndsEarlyLine() const { return FEndsEarlyLine; }
  // Transactions left out as outside any statement, and the line the first began on.
  int OutsideStatementCount() const { return FOutsideStatementCount; }
  int OutsideStatementLine() const { return FOutsideStatementLine; }
  // 0 unless QIF transaction records stood outside any list.
  int OutsideListLine() const { return FOutsideListLine; }
  // Transactions that lost values to an end tag not their own, and the line the first began on.
  int EndedEarlyCount() const { return FEndedEarlyCount; }
  int EndedEarlyLine() const { return FEndedEarlyLine; }
  // Transactions without a date, and the line the first began on.
  int UndatedCount() const { return FUndatedCount; }
  int UndatedLine() const { return FUndatedLine; }
  // Transactions of loan statements, and the line the first began on.
  int LoanCount() const { return FLoanCount; }
  int LoanLine() const { return FLoanLine; }
  // Transactions in another currency than their account's; the line the first began on,
  // its currency and its account's.
  int ForeignCurrencyCount() const { return FForeignCurrencyCount; }
  int ForeignCurrencyLine() const { return FForeignCurrencyLine; }
  const std::u16string& ForeignCurrency() const { return FForeignCurrency; }
  const std::u16string& ForeignCurrencyAccount() const { return FForeignCurrencyAccount; }
  // Whether those transactions lie in accounts of more than one currency.
  bool ForeignCurrencyAccountsDiffer() const { return FForeignCurrencyAccountsDiffer; }
  // Transactions that replace or delete an earlier one, and the line the first began on.
  int CorrectionCount() const { return FCorrectionCount; }
  int CorrectionLine() const { return FCorrectionLine; }
  // Error answers of the server, and the line, code and message of the first.
  int ServerErrorCount() const { return FServerErrorCount; }
  int ServerErrorLine() const { return FServerErrorLine; }
  const std::u16string& ServerErrorCode() const { return FServerErrorCode; }
  const std::u16string& ServerErrorMessage() const { return FServerErrorMessage; }

 private:
  int FCount = 0;
  int FFirstLine = 0;
  std::u16string FFirstText;
  TReplacement FFirstReplacement = TReplacement::Zero;
  int FCutOffLine = 0;
  bool FCutOffKept = false;
  int FListCutOffLine = 0;
  int FCutByJoinCount = 0;
  int FCutByJoinLine = 0;
  bool FCutByJoinKept = false;
  int FListCutByJoinCount = 0;
  int FListCutByJoinLine = 0;
  int FEndsEarlyLine = 0;
  int FOutsideStatementCount = 0;
  int FOutsideStatementLine = 0;
  int FOutsideListLine = 0;
  int FEndedEarlyCount = 0;
  int FEndedEarlyLine = 0;
  int FUndatedCount = 0;
  int FUndatedLine = 0;
  int FLoanCount = 0;
  int FLoanLine = 0;
  int FForeignCurrencyCount = 0;
  int FForeignCurrencyLine = 0;
  std::u16string FForeignCurrency;
  std::u16string FForeignCurrencyAccount;
  bool FForeignCurrencyAccountsDiffer = false;
  int FCorrectionCount = 0;
  int FCorrectionLine = 0;
  int FServerErrorCount = 0;
  int FServerErrorLine = 0;
  std::u16string FServerErrorCode;
  std::u16string FServerErrorMessage;
};

}  // namespace statement
