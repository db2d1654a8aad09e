// One reading of an OFX-family file: walks the tag and value pairs of the tokenizer,
// opens an account per statement, builds a transaction per transaction aggregate,
// registers the security list and finally hands the transactions to the host.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "statement/OFXTokenizer.h"
#include "statement/ParserCommons.h"
#include "statement/ReadIssues.h"

namespace statement {

class TOFXReader {
 public:
  // `issues`, when given, learns of values that could not be read and of input that ends
  // early: inside a transaction, inside a list of transactions, or before the root's end tag.
  TOFXReader(const platform::TTextLines& list, std::u16string_view fileName, const TLoadCallback& LoadCallback,
             const TImportItemCallback& ViewCallback, TReadIssues* issues = nullptr);
  TOFXReader(const TOFXReader&) = delete;
  TOFXReader& operator=(const TOFXReader&) = delete;

  // Reads, delivers and returns the number of transactions built.
  int Run();

  // The texts captured for the open transaction, by tag.
  enum TTransactionField {
    kTrnType, kDtPosted, kDtSettle, kDtUser, kDtTrade, kAmount, kFitId, kName, kMemo, kCheckNum,
    kUniqueId, kUniqueIdType, kUnits, kUnitPrice, kMarkup, kCommission, kOptSellType, kOptBuyType,
    kFees, kTransactionFieldCount
  };
  // The texts of one security list entry.
  enum TSecurityField { kSecId, kSecIdType, kSecName, kSecTicker, kSecurityFieldCount };
  enum class TTagKind : uint8_t {
    Other, SecList, SecListEnd, SecInfo, SecInfoEnd,
    CardStatement, BankStatement, InvestmentStatement, OfcStatement, BankTranList, StatementEnd,
    AcctId, CardTarget, CardTargetEnd, BankId, BranchId, IntuBid, Org, Fid, AcctType, CurDef,
    LedgerBal, LedgerBalEnd, BalAmt, OfcLedger, StmtTrn, StmtTrnEnd, TranListEnd, TransferAccount, TransferAccountEnd,
    InvAccountFrom, Status, StatusEnd, StatusCode, StatusSeverity, StatusMessage, LoanTrn,
    Currency, CurrencyEnd, CurSym, CorrectAction, RootStart, RootEnd
  };
  struct TTagInfo {
    TTagKind Kind = TTagKind::Other;
    int8_t TransactionField = -1;
    int8_t SecurityField = -1;
    bool InvestmentStart = false;  // names an investment transaction aggregate
    bool InvestmentEnd = false;    // closes one
    bool Plain = true;  // Other, opening and closing nothing: a statement's usual tag
  };
  static TTagInfo Lookup(std::u16string_view tag);

 private:
  void Read();
  void Process(std::u16string_view tag, std::u16string_view value);
  [[gnu::noinline]] void ProcessUnknown(std::u16string_view tag, std::u16string_view value);
  [[gnu::noinline]] void ProcessUnusual(const TTagInfo& info, std::u16string_view tag, std::u16string_view value);
  // Inside a statement and outside a security list, most tags (a transaction's fields
  // among them) neither open nor close anything nor fill the account.
  bool IsPlainInStatement(const TTagInfo& info) const { return info.Plain && FPlainMode; }
  // The two flags FPlainMode is made of change only here.
  void SetInStatement(bool in) {
    FInStatement = in;
    FPlainMode = FInStatement && !FInSecurityList;
  }
  void SetInSecurityList(bool in) {
    FInSecurityList = in;
    FPlainMode = FInStatement && !FInSecurityList;
  }
  void ProcessSecurityList(const TTagInfo& info, std::u16string_view value);
  void EndSecurityList();
  void EndCutInput();
  void ProcessStatus(const TTagInfo& info, std::u16string_view value);
  void ReportServerError();
  void ProcessStatementBoundary(const TTagInfo& info);
  bool ProcessStatementTag(const TTagInfo& info, std::u16string_view value);
  static bool IsAccountField(TTagKind kind);
  static bool IsTransactionBoundary(const TTagInfo& info);
  void ProcessTransactionBoundary(const TTagInfo& info, std::u16string_view tag);
  void OpenStatement(TTagKind kind);
  bool ContinuesOfcStatement(TTagKind kind);
  void SetAccountType(std::u16string_view value);
  void CloseStatement();
  void OpenCardTarget(std::u16string_view subAccountId);
  void SetLedgerBalance(std::u16string_view value);
  void CompleteTransaction();
  void CheckCurrency();
  bool HasFieldText() const;
  void CompleteTransactionEarly();
  void NoteValueOutsideTransaction() {
    if (FEndedEarlyStart != 0) FValueAfterEarlyEnd = true;
  }
  void TransactionEndWithoutTransaction();
  void FillTransaction(TParsedTransaction& T);
  struct TFieldSpan {
    size_t Start = 0;
    size_t Size = 0;
  };
  std::u16string_view Field(const TFieldSpan& span) const { return FTokenizer.Kept(span.Start, span.Size); }
  std::u16string_view Field(int field) const {
    return (FFieldsSet >> field & 1) != 0 ? Field(FFieldSpans[field]) : std::u16string_view();
  }
  // A value is kept in the tokenizer's room until the transaction ends. A field set again
  // leaves its former text there; once that outweighs the live texts, they are kept anew.
  void SetField(int field, std::u16string_view value) {
    const uint32_t bit = uint32_t{1} << field;
    if ((FFieldsSet & bit) != 0) [[unlikely]]
      return SetFieldAgain(field, value);
    FFieldsSet |= bit;
    FFieldSpans[field] = {FTokenizer.KeepValue(), value.size()};
  }
  // Only a field set again adds to what is left unused.
  [[gnu::noinline]] void SetFieldAgain(int field, std::u16string_view value);
  void CompactFields();
  void ClearFields();
  TDate FieldDate(int field);
  double FieldAmount(int field) const;
  void Unreadable(size_t line, std::u16string_view text, TReplacement replacement) const;
  void DiscardCurrentIfEmpty();
  void Deliver();
  void DeliverAccount(TParsedAccount* account);
  void Finish();
  static void ApplyBalance(TParsedAccount* account);

  TOFXTokenizer FTokenizer;
  std::u16string FFileName;
  const TLoadCallback& FLoadCallback;
  const TImportItemCallback& FViewCallback;
  bool FReprocess = false;
  bool FInStatement = false;
  bool FInTransaction = false;
  // Between a statement's first transaction and the end of its list: input that ends here
  // is cut off after the transaction that ended on FLastTransactionEnd.
  bool FInTransactionList = false;
  size_t FLastTransactionEnd = 0;
  bool FInLedgerBalance = false;
  bool FInCardTarget = false;
  bool FInCardStatement = false;  // card targets open sub-accounts only in a card statement
  // In the account a transaction names (a transfer's BANKACCTTO or OFC ACCTTO, a TRANSFER's
  // INVACCTFROM): its account fields are not the statement's.
  bool FInTransferAccount = false;
  bool FInSecurityList = false;
  // In a statement an OFC ACCTSTMT opened: its account comes before its STMTRS, which
  // continues it.
  bool FInOfcStatement = false;
  bool FOfcStmtRsSeen = false;
  bool FPlainMode = false;  // in a statement, outside a security list: told by one look
  bool FSecurityDone = false;
  bool FAfterSecInfo = false;  // between a </SECINFO> and the next entry or the list's end
  TParsedAccount* FCurrent = nullptr;
  std::vector<TParsedAccount*> FOpened;  // not owned: the accounts live in the account registry
  int FCounter = 0;
  // Where the texts captured for the open transaction lie among the tokenizer's kept values.
  std::array<TFieldSpan, kTransactionFieldCount> FFieldSpans{};
  uint32_t FFieldsSet = 0;   // bit `field`: FFieldSpans[field] holds its text
  // Of the characters kept for the open transaction (the tokenizer's KeptSize()), those of
  // texts replaced since.
  size_t FFieldGarbage = 0;
  static constexpr size_t kMaxFieldGarbage = 1 << 16;
  std::array<size_t, kTransactionFieldCount> FTransactionLines{};  // where each text was found
  size_t FTransactionStart = 0;                                    // the line of its opening tag
  // The line the last transaction began on when another aggregate's end tag (its list's or
  // statement's) completed it, until the next transaction opens; and whether one of its
  // values came after that tag. Its own end tag after those values tells they were lost.
  size_t FEndedEarlyStart = 0;
  bool FValueAfterEarlyEnd = false;
  size_t FLineCount = 0;  // the input's lines; a cut-off input ends on the last
  TReadIssues* FIssues = nullptr;
  // The STATUS aggregate being read: the line it begins on, its code and message, and
  // whether its severity is ERROR.
  size_t FStatusLine = 0;
  std::u16string FStatusCode;
  std::u16string FStatusMessage;
  bool FStatusError = false;
  // In a transaction's CURRENCY aggregate, and the currency it names: the amount's own.
  bool FInCurrency = false;
  std::u16string FTransactionCurrency;
  // The open transaction replaces or deletes the earlier one its CORRECTFITID names.
  bool FCorrects = false;
  std::array<std::u16string, kSecurityFieldCount> FSecurity;
  std::u16string FInvestmentAction;
  std::u16string FTagName;  // a tag without what follows its name
  // The place in the tag table of the last known tag, and for each place that of the
  // known tag that followed it last time (the first place until one did).
  uint8_t FLastTag = 0;
  bool FRootEnded = false;  // the root's end tag came after its last start tag
  std::array<uint8_t, 256> FNextTag{};
  // The date text decoded last, its day number and whether it decoded.
  std::u16string FLastDateText;
  TDate FLastDate = 0;
  bool FLastDateRead = false;
};

}  // namespace statement
