// Statement model: accounts, transactions, QIF categories and securities as the readers
// build them, with the process-wide account and security registries.
//
// Ownership: an account lists its transactions without owning the list entries, but
// destroying an account destroys the transactions still listed in it; a transaction
// destroyed first leaves its account. Accounts are created with `new` and live in the
// account registry until they are deleted or the program ends.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "statement/TextStore.h"

namespace statement {

using TDate = double;  // day number from 30 December 1899; 0 means no date
using TStrings = std::vector<std::u16string>;

class TParsedAccount;
struct TSecurity;

class TParsedTransaction {
 public:
  TParsedTransaction();
  // Joins `anAccount` when it is not null.
  explicit TParsedTransaction(TParsedAccount* anAccount);
  // Joins the registered account labelled `anAccountLabel` (created with `AFileName` when missing).
  TParsedTransaction(std::u16string_view anAccountLabel, std::u16string_view AFileName);
  virtual ~TParsedTransaction();
  TParsedTransaction(const TParsedTransaction&) = delete;
  TParsedTransaction& operator=(const TParsedTransaction&) = delete;
  // Transactions are cut one after the other from large chunks: a statement holds many,
  // made one after the other and mostly freed together.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

  int Row() const { return FRow; }
  void SetRow(int v);
  int Id() const;
  void SetId(int v);
  std::u16string_view RawDate() const { return Text(TText::RawDate); }
  void SetRawDate(std::u16string_view v);
  // Also sets InitiatedDate when that is 0, and widens the account's date range.
  TDate Date() const { return FDate; }
  void SetDate(TDate v);
  TDate SettleDate() const { return OtherDate(kSettle); }
  void SetSettleDate(TDate v);
  TDate TradeDate() const { return OtherDate(kTrade); }
  void SetTradeDate(TDate v);
  TDate InitiatedDate() const { return OtherDate(kInitiated); }
  void SetInitiatedDate(TDate v);
  int TransactionType() const;
  void SetTransactionType(int v);

  double AmountIn() const { return FAmountIn; }
  void SetAmountIn(double v);
  double AmountOut() const { return FAmountOut; }
  void SetAmountOut(double v);
  // AmountIn minus AmountOut.
  double Amount() const { return GetAmount(); }
  double GetAmount() const;
  // A positive value goes to AmountIn, anything else (negated) to AmountOut.
  void SetAmount(double v);

  int Category() const;
  void SetCategory(int v);
  std::u16string_view RawCategory() const { return Text(TText::RawCategory); }
  // Also sets RawJustCategory.
  void SetRawCategory(std::u16string_view v);
  std::u16string_view RawClass() const { return Text(TText::RawClass); }
  void SetRawClass(std::u16string_view v);
  std::u16string_view ParentClass() const { return Text(TText::ParentClass); }
  void SetParentClass(std::u16string_view v);
  std::u16string_view IIFType() const { return Text(TText::IIFType); }
  void SetIIFType(std::u16string_view v);
  std::u16string_view RawJustCategory() const { return RawCategory(); }
  // Stores without marking the transaction touched.
  std::u16string_view RawTag() const { return Text(TText::RawTag); }
  void SetRawTag(std::u16string_view v) { SetText(TText::RawTag, v); }
  // RawClass, or RawTag when RawClass is empty.
  std::u16string ClassTag() const;
  // Memo, a blank and Reference2, trimmed.
  std::u16string Notes() const;
  std::u16string_view InvItem() const { return Text(TText::InvItem); }
  void SetInvItem(std::u16string_view v);
  // Payee, or Memo when Payee is empty.
  std::u16string Description() const;
  std::u16string DescriptionOriginal() const { return Description(); }
  // Payee and Memo joined by ": " when both are set, else the one that is set.
  std::u16string NotesWithoutCategory() const;
  std::u16string_view Payee() const { return Text(TText::Payee); }
  // Also sets MappedPayee.
  void SetPayee(std::u16string_view v);
  std::u16string_view MappedPayee() const;
  void SetMappedPayee(std::u16string_view v);
  std::u16string_view NameType() const { return Text(TText::NameType); }
  void SetNameType(std::u16string_view v);
  std::u16string_view Memo() const { return Text(TText::Memo); }
  void SetMemo(std::u16string_view v);
  std::u16string_view Reference() const { return Text(TText::Reference); }
  void SetReference(std::u16string_view v);
  std::u16string_view Reference2() const { return Text(TText::Reference2); }
  void SetReference2(std::u16string_view v);
  int AlreadyAdded() const;
  void SetAlreadyAdded(int v);
  std::u16string_view CheckNum() const { return Text(TText::CheckNum); }
  void SetCheckNum(std::u16string_view v);
  std::u16string_view TransType() const { return Text(TText::TransType); }
  void SetTransType(std::u16string_view v);
  std::u16string_view OptionSellType() const { return Text(TText::OptionSellType); }
  void SetOptionSellType(std::u16string_view v);
  std::u16string_view OptionBuyType() const { return Text(TText::OptionBuyType); }
  void SetOptionBuyType(std::u16string_view v);

  // Read from the account; empty (0) without one.
  std::u16string FileName() const;
  std::u16string AccountName() const;
  std::u16string BankID() const;
  std::u16string BranchID() const;
  std::u16string AccountRawType() const;
  std::u16string Currency() const;
  std::u16string IntuBID() const;
  std::u16string FinancialOrganization() const;
  std::u16string FinancialOrganizationID() const;
  std::u16string AccountID() const;  // the account's GetAccountID
  uint8_t AccountType() const;
  double AccountBalance() const;
  // Read from the account's parent account; empty without account or parent.
  std::u16string ParentAccountType() const;
  std::u16string ParentAccountName() const;
  std::u16string ParentAccountID() const;

  // Running balance.
  double Balance() const { return FBalance; }
  void SetBalance(double value);
  TParsedAccount* Account() const { return FAccount; }

  std::u16string_view Entry() const { return Text(TText::Entry); }
  void SetEntry(std::u16string_view v);
  bool IsAdjustment() const { return FIsAdjustment; }
  void SetIsAdjustment(bool v);
  bool Billable() const { return FBillable; }
  void SetBillable(bool v);
  std::u16string_view Address() const { return Text(TText::Address); }
  void SetAddress(std::u16string_view v);
  std::u16string_view Cleared() const { return Text(TText::Cleared); }
  void SetCleared(std::u16string_view v);
  std::u16string_view Reimbursed() const { return Text(TText::Reimbursed); }
  void SetReimbursed(std::u16string_view v);

  std::u16string_view InvestmentAction() const { return Text(TText::InvestmentAction); }
  void SetInvestmentAction(std::u16string_view v);
  std::u16string_view RawInvestmentAction() const { return Text(TText::RawInvestmentAction); }
  // Stores without marking the transaction touched.
  void SetRawInvestmentAction(std::u16string_view v);
  std::u16string_view SecurityName() const { return Text(TText::SecurityName); }
  void SetSecurityName(std::u16string_view v);
  std::u16string_view SecurityID() const { return Text(TText::SecurityID); }
  void SetSecurityID(std::u16string_view v);
  std::u16string_view Ticker() const { return Text(TText::Ticker); }
  void SetTicker(std::u16string_view v);
  std::u16string_view SecurityType() const { return Text(TText::SecurityType); }
  void SetSecurityType(std::u16string_view v);
  // The stored price, or (|Amount| - |Commission|) / |Quantity| rounded to 4 places when
  // the stored price is 0 and quantity and amount are not.
  double Price() const { return GetPrice(); }
  double GetPrice() const;
  void SetPrice(double v);
  double Quantity() const;
  void SetQuantity(double v);
  double Commission() const;
  void SetCommission(double v);
  double AmountTransferred() const;
  void SetAmountTransferred(double v);
  double Fees() const;
  void SetFees(double v);
  double Markup() const;
  void SetMarkup(double v);

  // The split parts, not owned. A part destroyed first leaves this list.
  const std::vector<TParsedTransaction*>& Split() const;
  const std::vector<TParsedTransaction*>& GetSplit() const { return Split(); }
  // Empties the split list (the parts are not freed).
  void ClearSplit();
  // Marks this a split parent and `T` a split part, appends `T`; its index, or -1 for null.
  int AddSplitTransaction(TParsedTransaction* T);
  // The RawDate and Payee of `T`, as a split part of it takes them: a long text is held once
  // for both, so that a record of many parts does not copy it for each.
  void TakeTextsOf(const TParsedTransaction& T);
  // SplitAmount / RawCategory of part `part` (from 0); 0 / empty when out of range.
  double GetSplitAmounts(int part) const;
  std::u16string GetSplitCategory(int part) const;
  bool SplitPart() const { return FSplitPart; }
  void SetSplitPart(bool v);
  bool SplitParent() const { return FSplitParent; }
  void SetSplitParent(bool v);
  // 0 for a split parent, the stored split amount for a part, else Amount.
  double SplitAmount() const { return GetSplitAmount(); }
  double GetSplitAmount() const;
  void SetSplitAmount(double v);

  bool isTouched() const { return FTouched; }
  void SetTouched() { FTouched = true; }
  void SetNotTouched() { FTouched = false; }
  bool HasCategory() const { return FHasCategory; }
  bool HasMemo() const { return FHasMemo; }
  bool HasCategoryOrMemo() const { return FHasCategory || FHasMemo; }
  bool HasAmount() const { return FHasAmount; }

  // Leaves the current account (if any) for the registered account labelled
  // `anAccountLabel`, created with `AFileName` when there is none. Marks touched.
  TParsedAccount* AssignAccount(std::u16string_view anAccountLabel, std::u16string_view AFileName);
  // Null changes nothing and gives null; otherwise moves to `A` and marks touched.
  TParsedAccount* SwitchAccount(TParsedAccount* A);

  // Room for `texts` more texts of `characters` characters in all: a reader that knows the
  // texts it is about to set spares the growing of the block text by text.
  void ReserveTexts(size_t characters, size_t texts);
  // The room the texts take, for ReserveTexts(TextUnits(), 0) of a transaction about to get
  // texts like these.
  size_t TextUnits() const { return FTexts.Units(); }
  // Gives back the room reserved that the texts did not take.
  void FitTexts() { FTexts.Fit(); }

  // Moves bank boiler-plate phrases between payee and memo and squeezes double blanks.
  void EnhanceMemo();
  // 1 when the signs look reversed, -1 when they look right, 0 when unknown.
  int NeedReverse() const;
  void PopulateSecurityByName();
  void PopulateSecurityById();
  void RegisterSecurityByName();

 private:
  friend class TParsedAccount;
  void Touch() { FTouched = true; }
  void LeaveAccount();

  // Every text field; those read most come first.
  enum class TText : uint8_t {
    Payee, Memo, Reference, TransType, RawDate, RawCategory, CheckNum, RawClass, ParentClass, IIFType, RawTag, InvItem, MappedPayee, NameType,
    Reference2, OptionSellType, OptionBuyType, Entry, Address, Cleared, Reimbursed, InvestmentAction,
    RawInvestmentAction, SecurityName, SecurityID, Ticker, SecurityType
  };
  // Investment numbers, split data and numbers the readers do not set, allocated when first
  // set.
  struct TRarePart;
  std::u16string_view Text(TText id) const { return FTexts.Get(static_cast<uint8_t>(id)); }
  // The settle, trade and initiated dates: mostly the date itself, else in the rare part.
  enum TOtherDate : uint8_t { kSettle, kTrade, kInitiated };
  TDate OtherDate(TOtherDate which) const { return (FIsDate >> which & 1) != 0 ? FDate : RareDate(which); }
  TDate RareDate(TOtherDate which) const;
  void SetOtherDate(TOtherDate which, TDate v);
  // The other date `which` holds `v` without the date standing for it.
  void KeepOtherDate(TOtherDate which, TDate v);
  void SetText(TText id, std::u16string_view v);
  // SetText of a text of `s`: a long one is held once for all the trades that take it.
  void SetSecurityText(TText id, const TSecurity& s, std::u16string_view v);
  // EnhanceMemo's changes of the texts, which views of the store's own texts do not give.
  void MoveIntoMemo(std::u16string_view newMemo, bool memoChanged, size_t payeeSize, bool payeeChanged,
                    const std::u16string_view* original);
  void SqueezeTexts(std::u16string_view newMemo, bool memoChanged, std::u16string_view newPayee, bool payeeChanged,
                    const std::u16string_view* original);
  TRarePart& Rare();
  // A number of the rare part; 0 without one.
  double Rare0(double TRarePart::*field) const;
  int Rare0(int TRarePart::*field) const;

  // Packed: a statement holds many transactions.
  int FRow = 0;
  uint32_t FListIndex = 0;  // in the account's list
  // Those the readers set for every transaction have a byte each, which the padding before
  // the dates leaves room for: a byte is stored without reading it first.
  bool FTouched = false;
  bool FHasMemo = false;
  bool FHasAmount = false;
  bool FOwnMappedPayee = false;  // the mapped payee is a text of its own, not the payee
  uint8_t FIsDate = 0;           // bit `which`: that other date is the date
  bool FIsAdjustment : 1 = false;
  bool FBillable : 1 = false;
  bool FSplitPart : 1 = false;
  bool FSplitParent : 1 = false;
  bool FHasCategory : 1 = false;
  TDate FDate = 0;
  double FAmountIn = 0;
  double FAmountOut = 0;
  double FBalance = 0;
  TParsedAccount* FAccount = nullptr;
  TTextStore FTexts;
  std::unique_ptr<TRarePart> FRare;
};

// A text of an account that copies of the account share: a copy costs a reference, not
// the characters.
class TAccountText {
 public:
  const std::u16string& Get() const;
  void Set(std::u16string_view v);

 private:
  std::shared_ptr<const std::u16string> FText;  // null for an empty text
};

// Called with the account as sender when the account is destroyed.
using TNotifyEvent = std::function<void(TParsedAccount* Sender)>;

class TParsedAccount {
 public:
  // Registers the new account in the account registry.
  explicit TParsedAccount(std::u16string_view AFileName);
  // Destroys the transactions still listed (last first), leaves the registry, then
  // calls the notification procedures in the order they were added.
  virtual ~TParsedAccount();
  TParsedAccount(const TParsedAccount&) = delete;
  TParsedAccount& operator=(const TParsedAccount&) = delete;

  // The date range of the listed transactions.
  TDate MinDate() const;
  TDate MaxDate() const;
  const std::u16string& AccountName() const { return FAccountName.Get(); }
  void SetAccountName(std::u16string_view v) { FAccountName.Set(v); }
  const std::u16string& BankID() const { return FBankID.Get(); }
  void SetBankID(std::u16string_view v) { FBankID.Set(v); }
  const std::u16string& BranchID() const { return FBranchID.Get(); }
  void SetBranchID(std::u16string_view v) { FBranchID.Set(v); }
  const std::u16string& AccountID() const { return FAccountID.Get(); }
  void SetAccountID(std::u16string_view v) { FAccountID.Set(v); }
  const std::u16string& SubAccountID() const { return FSubAccountID; }
  void SetSubAccountID(std::u16string_view v) { FSubAccountID = v; }
  const std::u16string& AccountRawType() const { return FAccountRawType.Get(); }
  void SetAccountRawType(std::u16string_view v) { FAccountRawType.Set(v); }
  uint8_t AccountType() const { return FAccountType; }
  void SetAccountType(uint8_t v) { FAccountType = v; }
  const std::u16string& Currency() const { return FCurrency.Get(); }
  void SetCurrency(std::u16string_view v) { FCurrency.Set(v); }
  const std::u16string& RawBalance() const { return FRawBalance; }
  void SetRawBalance(std::u16string_view v) { FRawBalance = v; }
  double Balance() const { return FBalance; }
  void SetBalance(double v) { FBalance = v; }
  // In the order they were added; not owned as a list (see the destructor).
  const std::vector<TParsedTransaction*>& Transactions() const;
  // Calls `visit` with the listed transactions in order, without copying the list, until it
  // returns false. `visit` may unlist or free the transaction it is given, no other one;
  // transactions listed meanwhile are not visited.
  void VisitTransactions(const std::function<bool(TParsedTransaction*)>& visit);
  const std::u16string& FileName() const { return FFileName; }
  void SetFileName(std::u16string_view v) { FFileName = v; }
  const std::u16string& IntuBID() const { return FIntuBID.Get(); }
  void SetIntuBID(std::u16string_view v) { FIntuBID.Set(v); }
  // The name, number, types, currency and bank of `A`, held once for both: an account
  // copied for each of many sub-accounts does not copy a long number each time.
  void TakeTextsOf(const TParsedAccount& A);
  const std::u16string& FinancialOrganization() const { return FFinancialOrganization; }
  void SetFinancialOrganization(std::u16string_view v) { FFinancialOrganization = v; }
  const std::u16string& FinancialOrganizationID() const { return FFinancialOrganizationID; }
  void SetFinancialOrganizationID(std::u16string_view v) { FFinancialOrganizationID = v; }
  const std::u16string& TargetAccountRawType() const { return FTargetAccountRawType; }
  void SetTargetAccountRawType(std::u16string_view v) { FTargetAccountRawType = v; }
  const std::u16string& TargetAccountID() const { return FTargetAccountID; }
  void SetTargetAccountID(std::u16string_view v) { FTargetAccountID = v; }
  const std::u16string& TargetAccountName() const { return FTargetAccountName; }
  void SetTargetAccountName(std::u16string_view v) { FTargetAccountName = v; }
  // "A", the registry count after registering, "-", the tick count in milliseconds.
  const std::u16string& ListID() const { return FListID; }
  // Cleared when the parent account is destroyed.
  TParsedAccount* ParentAccount() const { return FParentAccount; }

  // Appends `T` unless already listed (leaving its previous account first), makes this
  // its account and widens the date range.
  void AddTransaction(TParsedTransaction* T);
  // Unlists `T` and clears its account, in constant time; the date range is recomputed on
  // its next reading while transactions remain.
  void RemoveTransaction(TParsedTransaction* T);
  void RefreshMinMaxDate();
  // Widens the date range by the transaction's Date; an undated (0) transaction is ignored.
  void UpdateMinMaxDateForTransaction(const TParsedTransaction* T);
  bool HasTransactions() const { return FTransactions.size() > FHoles; }

  std::u16string AccountLabel() const;
  static std::u16string GetAccountLabel(std::u16string_view AName, std::u16string_view AId,
                                        std::u16string_view ARawType);
  // AccountID, SubAccountID, or "AccountID-SubAccountID" when both are set and differ.
  std::u16string GetAccountID() const;
  std::u16string QBJAccountName() const;
  std::u16string FinalAccountType() const;
  // Gives every listed transaction a running balance starting from RawBalance (or Balance).
  void ApplyBalance(bool FromBeginning, bool Backwards);
  void PopulateSecurities();
  TParsedAccount* AssignParentAccount(std::u16string_view anAccountLabel, std::u16string_view AFileName);
  void AddViewNotify(TNotifyEvent NotifyProc);
  // Coded account type of a type text: 1 bank, 2 credit card, 3 cash, 4 investment,
  // 7 credit line, 8 savings, 0 other.
  static uint8_t GetAccountType(std::u16string_view s);

 private:
  friend class TParsedTransaction;
  // The list and the date range are brought up to date when read.
  void Compact() const;
  void RefreshStaleRange() const;
  void RecomputeRange() const;
  void WidenRange(TDate d) const;

  TAccountText FAccountName, FBankID, FBranchID, FAccountID;
  std::u16string FSubAccountID;
  TAccountText FAccountRawType;
  uint8_t FAccountType = 0;
  TAccountText FCurrency;
  std::u16string FRawBalance;
  double FBalance = 0;
  mutable TDate FMinDate = 0;
  mutable TDate FMaxDate = 0;
  mutable bool FRangeStale = false;  // a transaction left while others remain
  // Null where a transaction left (never last); each listed transaction knows its index.
  mutable std::vector<TParsedTransaction*> FTransactions;
  mutable size_t FHoles = 0;
  std::u16string FFileName;
  TAccountText FIntuBID;
  std::u16string FFinancialOrganization, FFinancialOrganizationID;
  std::u16string FTargetAccountRawType, FTargetAccountID, FTargetAccountName;
  std::u16string FListID;
  TParsedAccount* FParentAccount = nullptr;
  size_t FChildCount = 0;  // accounts whose parent this one is
  std::vector<TNotifyEvent> FNotify;
  bool FDestroying = false;
};

class TParsedCategory {
 public:
  int Row() const { return FRow; }
  void SetRow(int v) { FRow = v; }
  const std::u16string& Name() const { return FName; }
  void SetName(std::u16string_view v) { FName = v; }
  const std::u16string& Description() const { return FDescription; }
  void SetDescription(std::u16string_view v) { FDescription = v; }
  const std::u16string& CategoryType() const { return FCategoryType; }
  void SetCategoryType(std::u16string_view v) { FCategoryType = v; }
  double Budget() const { return FBudget; }
  void SetBudget(double v) { FBudget = v; }
  bool Tax() const { return FTax; }
  void SetTax(bool v) { FTax = v; }
  const std::u16string& TaxSchedule() const { return FTaxSchedule; }
  void SetTaxSchedule(std::u16string_view v) { FTaxSchedule = v; }

 private:
  int FRow = 0;
  std::u16string FName, FDescription;
  std::u16string FCategoryType = u"E";
  double FBudget = 0;
  bool FTax = false;
  std::u16string FTaxSchedule;
};

// Texts a security's trades took, kept for the next trade to share; a copy starts empty.
struct TTakenTexts {
  TTakenTexts() = default;
  TTakenTexts(const TTakenTexts&) {}
  TTakenTexts& operator=(const TTakenTexts&) { return *this; }
  mutable TTextStore Store;
};

struct TSecurity {
  std::u16string ID;
  std::u16string TypeID;
  std::u16string Name;
  std::u16string Ticker;
  // The long ones of these texts as the last trade that took them holds them, for the next
  // trade to share: trades of several securities in turn would copy them each time.
  TTakenTexts Taken = {};
};

// Securities under text keys: insertion order, duplicates allowed, keys compared
// without regard to case; owns the securities.
class TSecurityList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // First entry whose key equals `key` ignoring case; -1 when none.
  int IndexOf(std::u16string_view key) const;
  TSecurity* Find(std::u16string_view key) const;
  // Appends and returns the new entry's index.
  int Add(std::u16string_view key, std::unique_ptr<TSecurity> security);
  const std::u16string& Key(int index) const { return FItems.at(index).first; }
  TSecurity& Security(int index) const { return *FItems.at(index).second; }

 private:
  std::vector<std::pair<std::u16string, std::unique_ptr<TSecurity>>> FItems;
  std::unordered_map<std::u16string, int> FIndex;  // upper-cased key -> first entry
};

// Every account that exists, in creation order (not owned by the list itself).
const std::vector<TParsedAccount*>& AccountRegistry();
// Destroys every registered account, last first (and with them their listed transactions).
// Runs by itself at program end; tests call it to start from an empty registry.
void FreeAllAccounts();
// First registered account whose AccountLabel equals `label` exactly; null when none.
TParsedAccount* FindAccountByLabel(std::u16string_view label);

// The security registry, created on first call.
TSecurityList& Securities();
// True once Securities() has created the registry.
bool SecuritiesExist();
// Frees the security registry with its securities (it is created again on next use).
void FreeSecurities();
// Key "TYPE:id" ("INTERNAL:id" for an empty type); a new entry gets ID := id and keeps the
// type as given.
void RegisterSecurityLookup(std::u16string_view id, std::u16string_view idType, std::u16string_view name,
                            std::u16string_view ticker);
// Key: the trimmed upper-cased name; a new entry gets its 1-based position as ID.
void RegisterSecurityLookup(std::u16string_view name, std::u16string_view ticker,
                                  std::u16string_view idType);

}  // namespace statement
