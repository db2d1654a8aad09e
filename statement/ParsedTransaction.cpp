/*
 * Keeps the statement model in memory: transactions, the accounts that list them, and process-wide
 * registries of accounts and securities. A transaction keeps its texts in a text store that can
 * share characters, and keeps its rarely used numbers in a rare part that is allocated only when
 * first set. An account lists its transactions by index and leaves holes when they go, closing the
 * holes later. It recomputes its date range only after a removal has made the range stale. Split
 * parents list their parts, each part points back at its parent, and the destructors unhook both
 * sides. Memo enhancement plans the new texts, squeezes them into one buffer and then stores them
 * as shared parts where it can.
 */
#include "statement/ParsedTransaction.h"

#include <algorithm>
#include <iterator>
#include <bit>
#include <chrono>
#include <cmath>
#include <span>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Format.h"
#include "platform/Pages.h"
#include "platform/Text.h"
#include "statement/MatchHelper.h"
#include "statement/TextArena.h"

namespace statement {

using platform::Trim;
using platform::UpperCase;

namespace {

// The account registry; frees the accounts still registered when the program ends.
struct TAccountRegistry {
  // Each TParsedAccount constructor appends itself here, and each destructor removes itself, so
  // the list holds the live accounts in creation order.
  std::vector<TParsedAccount*> accounts;
  // Deleting the last account removes it from the list through ~TParsedAccount, so each pass
  // shortens the list and the loop ends.
  ~TAccountRegistry() {
    while (!accounts.empty()) delete accounts.back();
  }
};

// Function-local static: it is built on first use and destroyed at program exit, which frees
// whatever accounts remain.
TAccountRegistry& Registry() {
  static TAccountRegistry registry;
  return registry;
}

// Stays null until Securities() first creates the list. SecuritiesExist tests this pointer, and
// FreeSecurities sets it back to null.
std::unique_ptr<TSecurityList>& SecurityRegistry() {
  static std::unique_ptr<TSecurityList> registry;
  return registry;
}

// Prepends one decimal digit per pass, least significant first. For 307 this gives "7", then "07",
// then "307". The do-while runs once for 0, so 0 gives "0".
std::u16string IntToText(uint64_t v) {
  std::u16string s;
  do {
    s.insert(s.begin(), static_cast<char16_t>(u'0' + v % 10));
    v /= 10;
  } while (v);
  return s;
}

// Name keys ignore outer blanks and case, so " abc fund" and "ABC FUND" meet on the same entry.
std::u16string SecurityKeyOfName(std::u16string_view name) { return UpperCase(Trim(name)); }

// "TYPE:id"; an identifier of no type is an internal one.
std::u16string SecurityKeyOfId(std::u16string_view id, std::u16string_view idType) {
  // An id "123" of type "isin" gives "ISIN:123", and an empty type gives "INTERNAL:123". The id
  // keeps its case here; IndexOf upper-cases the whole key when it looks it up.
  return UpperCase(idType.empty() ? u"INTERNAL" : idType) + u":" + std::u16string(id);
}

// Equal to the bit: 0 and -0 differ, a NaN equals itself.
bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Erase-remove: every occurrence of T goes, not only the first.
void EraseAll(std::vector<TParsedTransaction*>& list, const TParsedTransaction* T) {
  list.erase(std::remove(list.begin(), list.end(), T), list.end());
}

// A quoted, comma-separated phrase list, parsed once into the static TMatchKeywords in
// PlanMemoMove.
const char16_t* const kEnhanceMemoPhrases =
    u"\"DEBIT PURCHASE\",\"DEBIT CARD PURCHASE\",\"Mobile Purchase Sign Based\",\"DEBIT PIN PURCHASE\","
    u"\"POS PURCHASE\",\"BILL PAYMENT\",\"ACH ELECTRONIC CREDIT\",\"OTHER DECREASE\","
    u"\"INCOMING WIRE TRANSFER\"";

// Whether `s` holds two blanks in a row. Two neighbours always include one at an odd
// index, so only those are looked at first; where SSE2 allows, eight units and their
// right neighbours at a time before that.
bool HasDoubleBlank(std::u16string_view s) {
  // The scalar loop looks only at odd indexes. Without SSE2 it starts at 1 and covers the whole
  // text.
  size_t i = 1;
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi16(u' ');
  size_t at = 0;
  // The bound at+9 keeps the second load, eight units starting at at+1, inside the text. Each pass
  // tests the pairs (at, at+1) through (at+7, at+8). Equal lanes become all ones, the AND keeps
  // only lanes where both neighbours are blanks, and any such lane makes the mask non-zero. For a
  // size of 20 the passes run at 0 and 8, and the loop stops at 16.
  for (; at + 9 <= s.size(); at += 8) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + at + 1));
    if (_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(here, blank), _mm_cmpeq_epi16(next, blank))) != 0) return true;
  }
  // `at` is a multiple of 8, so at+1 is odd. For a size of 20, i starts at 17, which covers the
  // pairs from index 16 to the end.
  i = at + 1;  // the pairs from `at` on are left
#endif
  // Every adjacent pair holds one odd index, so testing both neighbours of each odd index covers
  // all pairs. In "a  b" the blank at index 1 has a blank at index 2, so the result is true.
  for (; i < s.size(); i += 2)
    if (s[i] == u' ' && (s[i - 1] == u' ' || (i + 1 < s.size() && s[i + 1] == u' '))) return true;
  return false;
}

// Writes texts one after the other, every run of blanks cut to one blank.
class TSqueezer {
 public:
  // `out` must have room for everything that will be Put: Put writes at most the text's length,
  // and PutBlank writes at most one unit.
  explicit TSqueezer(char16_t* out) : FOut(out) {}
  void Put(std::u16string_view text) {
    if (text.empty()) return;
    // Copies in one go only when the text has no inner double blank and does not start with a
    // blank right after a written blank, the seam FBlank tracks across calls.
    if (!HasDoubleBlank(text) && !(FBlank && text[0] == u' ')) {
      FOut = std::copy(text.begin(), text.end(), FOut);  // nothing to squeeze
      // Put returns early on an empty text, so back() has a character to read.
      FBlank = text.back() == u' ';
      return;
    }
    for (const char16_t c : text) {
      // Drops a blank that follows a written blank, including one written by an earlier Put.
      if (c == u' ' && FBlank) continue;
      FBlank = c == u' ';
      *FOut++ = c;
    }
  }
  // The blank is written even when nothing has been written yet, since FBlank starts false.
  void PutBlank() {
    if (!FBlank) *FOut++ = u' ';
    FBlank = true;
  }
  char16_t* End() const { return FOut; }

 private:
  char16_t* FOut;
  bool FBlank = false;  // the last character written is a blank
};

// How memo enhancement rewrites the payee and the memo. The new memo is `first`, or
// `first`, a blank and `second` when `joined`; the new payee is `first` when `moved`, else
// the payee. Both then have their blanks squeezed.
struct TMemoMove {
  // Views into the transaction's payee and memo texts, so they are only valid until those texts
  // change.
  std::u16string_view first, second;
  bool joined = false;
  bool moved = true;
};

// The move for a payee or memo that starts with a bank phrase; false when neither moves
// nor has blanks to squeeze.
bool PlanMemoMove(std::u16string_view payee, std::u16string_view memo, TMemoMove& move) {
  static const TMatchKeywords phrases(kEnhanceMemoPhrases);
  // Starts from the move used for an exact hit: the memo stays as it is and also becomes the new
  // payee.
  move = {memo, {}, false, true};
  // The phrase test runs on the payee first, so a payee phrase takes precedence over a memo
  // phrase.
  const TMatchKeywords::TStartHits payeeHits = phrases.StartHits(payee);
  if (payeeHits.exact) return true;  // the payee is a phrase alone: the memo replaces it
  // For example, payee "DEBIT PURCHASE" with memo "CAFE 12" gives the memo "CAFE 12 DEBIT
  // PURCHASE" and the payee "CAFE 12". An equal payee and memo are left alone.
  if (payeeHits.atStart && !memo.empty() && !platform::SameChars(payee, memo)) {
    // The memo becomes the payee, and the payee goes after it.
    move = {memo, payee, true, true};
    return true;
  }
  // An empty payee puts nothing before the memo, not even the joining blank.
  if (!payee.empty() && !platform::SameChars(payee, memo) && phrases.StartHits(memo).atStart) {
    move = {payee, memo, true, true};  // the payee goes before the memo
    return true;
  }
  // No phrase matched, so the payee keeps its own text and the memo stays alone. The work left is
  // squeezing, for example a payee "A  B" makes this return true.
  move.moved = false;
  return HasDoubleBlank(payee) || HasDoubleBlank(memo);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TParsedTransaction

struct TParsedTransaction::TRarePart {
  // The rare part is allocated by Rare() on the first set of any of its fields. Until then the
  // getters read 0 through Rare0 without allocating.
  double Price = 0;
  double Quantity = 0;
  double Commission = 0;
  double AmountTransferred = 0;
  double Fees = 0;
  double Markup = 0;
  double SplitAmount = 0;
  // A slot is written by KeepOtherDate only. A set bit in FIsDate says that the other date equals
  // the main date instead.
  TDate OtherDates[3] = {};  // by TOtherDate, where it is not the date
  int Id = 0;
  int TransactionType = 0;
  int Category = 0;
  int AlreadyAdded = 0;
  // The parts in the order they were added. AddSplitTransaction returns each part's index here.
  std::vector<TParsedTransaction*> Split;
  TParsedTransaction* SplitOwner = nullptr;  // the parent whose split list holds this part
};

namespace {
// Split() returns this for a transaction without a rare part, so the returned reference always
// refers to a living vector.
const std::vector<TParsedTransaction*> kNoSplit;
}  // namespace

void TParsedTransaction::SetText(TText id, std::u16string_view v) { FTexts.Set(static_cast<uint8_t>(id), v); }

void TParsedTransaction::SetSecurityText(TText id, const TSecurity& s, std::u16string_view v) {
  const uint8_t i = static_cast<uint8_t>(id);
  TTextStore& taken = s.Taken.Store;
  // When the security's store already holds the same characters for this id, the trade shares
  // them. Otherwise, or when Share returns false, the text is stored anew and then offered back to
  // the security.
  if (platform::SameChars(taken.Get(i), v) && FTexts.Share(i, taken)) return;
  SetText(id, v);
  taken.Share(i, FTexts);  // a short text stays with the trade alone
}

void TParsedTransaction::ReserveTexts(size_t characters, size_t texts) { FTexts.Reserve(characters, texts); }

// Each setter of a rare field comes through here, so the allocation happens at most once per
// transaction.
TParsedTransaction::TRarePart& TParsedTransaction::Rare() {
  if (!FRare) FRare = std::make_unique<TRarePart>();
  return *FRare;
}

// Pointer-to-member reads keep the getters const. A missing rare part counts as every field being
// 0.
double TParsedTransaction::Rare0(double TRarePart::*field) const { return FRare ? (*FRare).*field : 0; }
int TParsedTransaction::Rare0(int TRarePart::*field) const { return FRare ? (*FRare).*field : 0; }

// Transactions are allocated from TTextArena's object stream, which the assert's message says
// aligns to 8; a stricter alignment would break that.
static_assert(alignof(TParsedTransaction) <= 8, "the object stream aligns to 8");

// Class-specific allocation routes every transaction through TTextArena. The sized delete gives
// the arena back the size it handed out.
void* TParsedTransaction::operator new(size_t size) { return TTextArena::AllocateObject(size); }
void TParsedTransaction::operator delete(void* p, size_t size) { TTextArena::ReleaseObject(p, size); }

TParsedTransaction::TParsedTransaction() = default;

// AddTransaction sets FAccount and FListIndex and widens the account's date range. A null account
// leaves the transaction unattached.
TParsedTransaction::TParsedTransaction(TParsedAccount* anAccount) {
  if (anAccount) anAccount->AddTransaction(this);
}

// Joins the account registered under the label, or a new account named only by the file name when
// none matches.
TParsedTransaction::TParsedTransaction(std::u16string_view anAccountLabel, std::u16string_view AFileName) {
  AssignAccount(anAccountLabel, AFileName);
}

// First empties its own split list, clearing the parts' back pointers. If it is a part, it then
// removes itself from its parent's list, and last it leaves its account, so no list keeps a
// pointer to it.
TParsedTransaction::~TParsedTransaction() {
  if (FRare) {
    ClearSplit();
    if (FRare->SplitOwner) EraseAll(FRare->SplitOwner->FRare->Split, this);
  }
  if (FAccount) FAccount->RemoveTransaction(this);
}

// RemoveTransaction clears FAccount only when the account finds this transaction in its list, so
// it is cleared here in every case.
void TParsedTransaction::LeaveAccount() {
  if (FAccount) FAccount->RemoveTransaction(this);
  FAccount = nullptr;
}

void TParsedTransaction::SetRow(int v) { FRow = v; Touch(); }
int TParsedTransaction::Id() const { return Rare0(&TRarePart::Id); }
void TParsedTransaction::SetId(int v) { Rare().Id = v; Touch(); }
// Dates and categories mostly repeat from one transaction to the next: held once for them.
void TParsedTransaction::SetRawDate(std::u16string_view v) {
  FTexts.SetRepeated(static_cast<uint8_t>(TText::RawDate), v);
  Touch();
}

void TParsedTransaction::SetDate(TDate v) {
  // SameBits counts 0 and -0 as different dates. Each other date that was following the old date
  // is stored with that old value, so it keeps reading it. For example, a settle date of 5 that
  // equals FDate becomes a stored 5 when the date changes to 7.
  if (!SameBits(FDate, v))
    for (TOtherDate which : {kSettle, kTrade, kInitiated})
      if (FIsDate >> which & 1) KeepOtherDate(which, FDate);
  // Tested after the loop, so only an initiated date still reading 0 starts following the new
  // date.
  const bool noInitiated = InitiatedDate() == 0;
  FDate = v;
  if (noInitiated) FIsDate |= 1u << kInitiated;
  // Only widens the account's range: the old date may stay inside it until the range is
  // recomputed.
  if (FAccount) FAccount->UpdateMinMaxDateForTransaction(this);
  Touch();
}

// Reads the stored slot and does not look at FIsDate. A slot never stored, or no rare part at all,
// reads 0.
TDate TParsedTransaction::RareDate(TOtherDate which) const { return FRare ? FRare->OtherDates[which] : 0; }

void TParsedTransaction::KeepOtherDate(TOtherDate which, TDate v) {
  FIsDate &= ~(1u << which);
  // Storing 0 does not allocate a rare part, since without one the slot already reads 0.
  if (FRare || !SameBits(v, 0)) Rare().OtherDates[which] = v;  // without a rare part it reads 0
}

void TParsedTransaction::SetOtherDate(TOtherDate which, TDate v) {
  // A date equal to the main date is kept as a bit only, and the slot keeps whatever it held.
  if (SameBits(v, FDate))
    FIsDate |= 1u << which;
  else
    KeepOtherDate(which, v);
  Touch();
}

void TParsedTransaction::SetSettleDate(TDate v) { SetOtherDate(kSettle, v); }
void TParsedTransaction::SetTradeDate(TDate v) { SetOtherDate(kTrade, v); }
void TParsedTransaction::SetInitiatedDate(TDate v) { SetOtherDate(kInitiated, v); }
int TParsedTransaction::TransactionType() const { return Rare0(&TRarePart::TransactionType); }
void TParsedTransaction::SetTransactionType(int v) { Rare().TransactionType = v; Touch(); }

// Each setter changes one side only. GetAmount is in minus out, so in 0 and out 12.5 give -12.5.
void TParsedTransaction::SetAmountIn(double v) { FAmountIn = v; FHasAmount = true; Touch(); }
void TParsedTransaction::SetAmountOut(double v) { FAmountOut = v; FHasAmount = true; Touch(); }
double TParsedTransaction::GetAmount() const { return FAmountIn - FAmountOut; }

void TParsedTransaction::SetAmount(double v) {
  FAmountIn = 0;
  FAmountOut = 0;
  // For -40, AmountIn is 0 and AmountOut is 40. FHasAmount is set even for 0.
  if (v > 0)
    FAmountIn = v;
  else if (v < 0)
    FAmountOut = -v;  // 0 stays 0 rather than becoming -0 in AmountOut
  FHasAmount = true;
  Touch();
}

int TParsedTransaction::Category() const { return Rare0(&TRarePart::Category); }
void TParsedTransaction::SetCategory(int v) { Rare().Category = v; Touch(); }

void TParsedTransaction::SetRawCategory(std::u16string_view v) {
  FTexts.SetRepeated(static_cast<uint8_t>(TText::RawCategory), v);  // also the RawJustCategory
  FHasCategory = true;
  Touch();
}

void TParsedTransaction::SetRawClass(std::u16string_view v) { SetText(TText::RawClass, v); Touch(); }
void TParsedTransaction::SetParentClass(std::u16string_view v) { SetText(TText::ParentClass, v); Touch(); }
void TParsedTransaction::SetIIFType(std::u16string_view v) { SetText(TText::IIFType, v); Touch(); }

// The raw tag is used only when there is no raw class.
std::u16string TParsedTransaction::ClassTag() const { return std::u16string(RawClass().empty() ? RawTag() : RawClass()); }

// With an empty memo the result is Reference2 alone, because Trim removes the joining blank.
std::u16string TParsedTransaction::Notes() const {
  std::u16string notes(Memo());
  notes += u' ';
  notes += Reference2();
  return Trim(notes);
}

void TParsedTransaction::SetInvItem(std::u16string_view v) { SetText(TText::InvItem, v); Touch(); }

std::u16string TParsedTransaction::Description() const { return std::u16string(Payee().empty() ? Memo() : Payee()); }

// Payee "Cafe" and memo "lunch" give "Cafe: lunch". When one of them is empty, the other is
// returned alone.
std::u16string TParsedTransaction::NotesWithoutCategory() const {
  if (!Payee().empty() && !Memo().empty()) return std::u16string(Payee()) + u": " + std::u16string(Memo());
  return std::u16string(Payee().empty() ? Memo() : Payee());
}

// The mapped payee is the payee until something else is set for it.
void TParsedTransaction::SetPayee(std::u16string_view v) {
  // Setting the payee makes the mapped payee follow it again, dropping any mapping that was set.
  SetText(TText::Payee, v);
  FOwnMappedPayee = false;
  Touch();
}

std::u16string_view TParsedTransaction::MappedPayee() const {
  return Text(FOwnMappedPayee ? TText::MappedPayee : TText::Payee);
}

void TParsedTransaction::SetMappedPayee(std::u16string_view v) {
  SetText(TText::MappedPayee, v);
  FOwnMappedPayee = true;
  Touch();
}
void TParsedTransaction::SetNameType(std::u16string_view v) { SetText(TText::NameType, v); Touch(); }
void TParsedTransaction::SetMemo(std::u16string_view v) { SetText(TText::Memo, v); FHasMemo = true; Touch(); }
void TParsedTransaction::SetReference(std::u16string_view v) { SetText(TText::Reference, v); Touch(); }
void TParsedTransaction::SetReference2(std::u16string_view v) { SetText(TText::Reference2, v); Touch(); }
int TParsedTransaction::AlreadyAdded() const { return Rare0(&TRarePart::AlreadyAdded); }
void TParsedTransaction::SetAlreadyAdded(int v) { Rare().AlreadyAdded = v; Touch(); }
void TParsedTransaction::SetCheckNum(std::u16string_view v) { SetText(TText::CheckNum, v); Touch(); }
void TParsedTransaction::SetTransType(std::u16string_view v) { SetText(TText::TransType, v); Touch(); }
void TParsedTransaction::SetOptionSellType(std::u16string_view v) {
  SetText(TText::OptionSellType, v);
  Touch();
}

void TParsedTransaction::SetOptionBuyType(std::u16string_view v) {
  SetText(TText::OptionBuyType, v);
  Touch();
}

// Each of the account-derived getters here returns an empty text or 0 while the transaction has no
// account.
std::u16string TParsedTransaction::FileName() const { return FAccount ? FAccount->FileName() : u""; }
std::u16string TParsedTransaction::AccountName() const { return FAccount ? FAccount->AccountName() : u""; }
std::u16string TParsedTransaction::BankID() const { return FAccount ? FAccount->BankID() : u""; }
std::u16string TParsedTransaction::BranchID() const { return FAccount ? FAccount->BranchID() : u""; }
std::u16string TParsedTransaction::AccountRawType() const { return FAccount ? FAccount->AccountRawType() : u""; }
std::u16string TParsedTransaction::Currency() const { return FAccount ? FAccount->Currency() : u""; }
std::u16string TParsedTransaction::IntuBID() const { return FAccount ? FAccount->IntuBID() : u""; }

std::u16string TParsedTransaction::FinancialOrganization() const {
  return FAccount ? FAccount->FinancialOrganization() : u"";
}

std::u16string TParsedTransaction::FinancialOrganizationID() const {
  return FAccount ? FAccount->FinancialOrganizationID() : u"";
}

std::u16string TParsedTransaction::AccountID() const { return FAccount ? FAccount->GetAccountID() : u""; }
uint8_t TParsedTransaction::AccountType() const { return FAccount ? FAccount->AccountType() : 0; }
double TParsedTransaction::AccountBalance() const { return FAccount ? FAccount->Balance() : 0; }

// Also empty when the account has no parent account.
std::u16string TParsedTransaction::ParentAccountType() const {
  return FAccount && FAccount->ParentAccount() ? FAccount->ParentAccount()->AccountRawType() : u"";
}

std::u16string TParsedTransaction::ParentAccountName() const {
  return FAccount && FAccount->ParentAccount() ? FAccount->ParentAccount()->AccountName() : u"";
}

std::u16string TParsedTransaction::ParentAccountID() const {
  return FAccount && FAccount->ParentAccount() ? FAccount->ParentAccount()->AccountID() : u"";
}

void TParsedTransaction::SetBalance(double value) { FBalance = value; Touch(); }

void TParsedTransaction::SetEntry(std::u16string_view v) { SetText(TText::Entry, v); Touch(); }
void TParsedTransaction::SetIsAdjustment(bool v) { FIsAdjustment = v; Touch(); }
void TParsedTransaction::SetBillable(bool v) { FBillable = v; Touch(); }
void TParsedTransaction::SetAddress(std::u16string_view v) { SetText(TText::Address, v); Touch(); }
void TParsedTransaction::SetCleared(std::u16string_view v) { SetText(TText::Cleared, v); Touch(); }
void TParsedTransaction::SetReimbursed(std::u16string_view v) { SetText(TText::Reimbursed, v); Touch(); }
void TParsedTransaction::SetInvestmentAction(std::u16string_view v) {
  SetText(TText::InvestmentAction, v);
  Touch();
}

void TParsedTransaction::SetRawInvestmentAction(std::u16string_view v) {
  SetText(TText::RawInvestmentAction, v);
}
void TParsedTransaction::SetSecurityName(std::u16string_view v) { SetText(TText::SecurityName, v); Touch(); }
void TParsedTransaction::SetSecurityID(std::u16string_view v) { SetText(TText::SecurityID, v); Touch(); }
void TParsedTransaction::SetTicker(std::u16string_view v) { SetText(TText::Ticker, v); Touch(); }
void TParsedTransaction::SetSecurityType(std::u16string_view v) { SetText(TText::SecurityType, v); Touch(); }

// A stored non-zero price wins. With no quantity or no amount, the stored value, 0, is returned.
double TParsedTransaction::GetPrice() const {
  const double amount = GetAmount();
  const double stored = Rare0(&TRarePart::Price);
  const double quantity = Quantity();
  if (stored != 0 || quantity == 0 || amount == 0) return stored;
  // A purchase paid its commission on top of the shares; a sale (shares out, money in) had
  // it taken from the proceeds.
  const double commission = std::fabs(Commission());
  // Any other sign pair counts as a purchase. A buy of 10 for -1005 with commission 5 gives (1005
  // - 5) / 10 = 100. A sale of -10 for 995 gives (995 + 5) / 10 = 100.
  const bool sale = quantity < 0 && amount > 0;
  const double price = (std::fabs(amount) + (sale ? commission : -commission)) / std::fabs(quantity);
  // Rounds to four decimals, so 12.34565 becomes 12.3456 or 12.3457 depending on the binary value
  // and the rounding mode.
  return std::nearbyint(price * 10000) / 10000;  // ties to even in the default rounding mode
}

void TParsedTransaction::SetPrice(double v) { Rare().Price = v; Touch(); }
double TParsedTransaction::Quantity() const { return Rare0(&TRarePart::Quantity); }
void TParsedTransaction::SetQuantity(double v) { Rare().Quantity = v; Touch(); }
double TParsedTransaction::Commission() const { return Rare0(&TRarePart::Commission); }
void TParsedTransaction::SetCommission(double v) { Rare().Commission = v; Touch(); }
double TParsedTransaction::AmountTransferred() const { return Rare0(&TRarePart::AmountTransferred); }
void TParsedTransaction::SetAmountTransferred(double v) { Rare().AmountTransferred = v; Touch(); }
double TParsedTransaction::Fees() const { return Rare0(&TRarePart::Fees); }
void TParsedTransaction::SetFees(double v) { Rare().Fees = v; Touch(); }
double TParsedTransaction::Markup() const { return Rare0(&TRarePart::Markup); }
void TParsedTransaction::SetMarkup(double v) { Rare().Markup = v; Touch(); }

const std::vector<TParsedTransaction*>& TParsedTransaction::Split() const { return FRare ? FRare->Split : kNoSplit; }

// The parts stay alive. Only the back pointers that still name this parent are cleared, and the
// parent flag set by AddSplitTransaction stays.
void TParsedTransaction::ClearSplit() {
  if (!FRare) return;
  for (TParsedTransaction* part : FRare->Split)
    if (part->FRare->SplitOwner == this) part->FRare->SplitOwner = nullptr;
  FRare->Split.clear();
}

// Returns the new part's index, or -1 for null. A part held by another parent is taken from that
// parent's list first. Adding a part this parent already holds appends it a second time.
int TParsedTransaction::AddSplitTransaction(TParsedTransaction* T) {
  if (!T) return -1;
  TParsedTransaction* owner = T->Rare().SplitOwner;
  // T->Rare() above ensures T has a rare part, which the line setting SplitOwner below relies on.
  if (owner && owner != this) EraseAll(owner->FRare->Split, T);
  SetSplitParent(true);
  T->SetSplitPart(true);
  T->FRare->SplitOwner = this;
  Rare().Split.push_back(T);
  return static_cast<int>(FRare->Split.size()) - 1;
}

// Shares the raw date and payee characters when the store allows it, and copies them otherwise.
// The mapped payee then follows the new payee.
void TParsedTransaction::TakeTextsOf(const TParsedTransaction& T) {
  if (!FTexts.Share(static_cast<uint8_t>(TText::RawDate), T.FTexts)) SetRawDate(T.RawDate());
  if (!FTexts.Share(static_cast<uint8_t>(TText::Payee), T.FTexts)) SetPayee(T.Payee());
  FOwnMappedPayee = false;
  Touch();
}

// An index outside the split list reads 0, and GetSplitCategory below returns an empty text for
// one.
double TParsedTransaction::GetSplitAmounts(int part) const {
  const auto& split = Split();
  if (part < 0 || part >= static_cast<int>(split.size())) return 0;
  return split[part]->SplitAmount();
}

std::u16string TParsedTransaction::GetSplitCategory(int part) const {
  const auto& split = Split();
  if (part < 0 || part >= static_cast<int>(split.size())) return u"";
  return std::u16string(split[part]->RawCategory());
}

void TParsedTransaction::SetSplitPart(bool v) { FSplitPart = v; Touch(); }
void TParsedTransaction::SetSplitParent(bool v) { FSplitParent = v; Touch(); }

// A parent reports 0 because its amount is carried by its parts. A part reports its split amount,
// and any other transaction its whole amount.
double TParsedTransaction::GetSplitAmount() const {
  if (FSplitParent) return 0;
  if (FSplitPart) return Rare0(&TRarePart::SplitAmount);
  return GetAmount();
}

void TParsedTransaction::SetSplitAmount(double v) { Rare().SplitAmount = v; Touch(); }

// A label with no registered account creates a new account, which has only the file name. When the
// account found is the current one, the transaction stays where it is in its list.
TParsedAccount* TParsedTransaction::AssignAccount(std::u16string_view anAccountLabel,
                                                  std::u16string_view AFileName) {
  TParsedAccount* account = FindAccountByLabel(anAccountLabel);
  if (!account) account = new TParsedAccount(AFileName);
  if (account != FAccount) {
    LeaveAccount();
    account->AddTransaction(this);
  }
  Touch();
  return account;
}

// A null account changes nothing and returns null.
TParsedAccount* TParsedTransaction::SwitchAccount(TParsedAccount* A) {
  if (!A) return nullptr;
  if (A != FAccount) {
    LeaveAccount();
    A->AddTransaction(this);
  }
  Touch();
  return A;
}

void TParsedTransaction::EnhanceMemo() {
  const std::u16string_view payee = Payee();  // stays the mapped payee
  const std::u16string_view memo = Memo();
  TMemoMove move;
  if (!PlanMemoMove(payee, memo, move)) return;  // nothing changes
  // Written to one buffer: the new memo (a blank at most added), the new payee unless it
  // starts the memo, and the payee copied for the mapped payee (views of the store would
  // not survive its changes).
  thread_local std::u16string buffer;  // reused: one for every transaction
  // Squeezing never lengthens a text, so every part fits. The room covers the new memo with one
  // joining blank, the squeezed payee when it is kept apart, and the copy of the original payee.
  // For example, first 5, second 8 and a moved payee of 8 need 5 + 1 + 8 + 0 + 8 = 22 units.
  buffer.resize(move.first.size() + 1 + move.second.size() + (move.moved ? 0 : payee.size()) + payee.size());
  TSqueezer memoOut(buffer.data());
  memoOut.Put(move.first);
  // Measured after squeezing, so a moved new payee is exactly the first firstSize units of the new
  // memo.
  const size_t firstSize = memoOut.End() - buffer.data();
  if (move.joined) {
    memoOut.PutBlank();
    memoOut.Put(move.second);
  }
  char16_t* end = memoOut.End();  // past what is written
  const std::u16string_view newMemo(buffer.data(), end);
  std::u16string_view newPayee = newMemo.substr(0, firstSize);
  // A payee that was not moved is squeezed into the buffer right after the memo.
  if (!move.moved) {
    TSqueezer payeeOut(end);
    payeeOut.Put(payee);
    newPayee = std::u16string_view(end, payeeOut.End());
    end = payeeOut.End();
  }
  const bool memoChanged = !platform::SameChars(newMemo, memo);
  // A memo change counts as a payee change too: a moved payee is stored as a part of the memo, so
  // it must be set again after the memo is replaced.
  const bool payeeChanged = memoChanged || !platform::SameChars(newPayee, payee);
  // The mapped payee still follows the payee, and the payee is about to change. The old payee is
  // therefore kept as the mapped payee, so the mapping goes on reading the original.
  const bool mapOriginal = !FOwnMappedPayee && !platform::SameChars(newPayee, payee);
  // The copy goes after everything written so far. Without a mapping the view is empty.
  const std::u16string_view original(end, mapOriginal ? std::copy(payee.begin(), payee.end(), end) : end);
  // From here on `payee` and `memo` may no longer be read: the store changes.
  if (move.moved)
    MoveIntoMemo(newMemo, memoChanged, newPayee.size(), payeeChanged, mapOriginal ? &original : nullptr);
  else
    SqueezeTexts(newMemo, memoChanged, newPayee, payeeChanged, mapOriginal ? &original : nullptr);
  // Set only after the store has changed, so from now on MappedPayee reads the kept original.
  if (mapOriginal) FOwnMappedPayee = true;
}

// The new payee starts the new memo and the payee it had often ends it: both are held as
// parts of the memo. `original`, when given, is the payee to keep as the mapped payee.
void TParsedTransaction::MoveIntoMemo(std::u16string_view newMemo, bool memoChanged, size_t payeeSize,
                                      bool payeeChanged, const std::u16string_view* original) {
  const uint8_t memoId = static_cast<uint8_t>(TText::Memo), payeeId = static_cast<uint8_t>(TText::Payee);
  const uint8_t mappedId = static_cast<uint8_t>(TText::MappedPayee);
  // Nothing differs, so nothing is stored.
  if (!memoChanged && !payeeChanged && !original) return;
  // The exact-hit case. For example, payee "POS PURCHASE" with memo "CAFE 12": the old payee's
  // text moves to the mapped slot, and the payee becomes the memo's first 7 units.
  if (original && !memoChanged) {
    FTexts.Move(payeeId, mappedId);  // the memo as it is becomes the payee
    FTexts.SetPart(payeeId, memoId, 0, payeeSize);
    return FTexts.Fit();  // what the replaced texts left
  }
  // The payee first: its text goes before anything shares the memo, which spares looking
  // for texts that share it.
  if (memoChanged) FTexts.Set(memoId, newMemo);
  if (payeeChanged) FTexts.SetPart(payeeId, memoId, 0, payeeSize);
  if (original) {
    // The min keeps the start at 0 when the original is longer than the memo. For the memo "CAFE
    // 12 DEBIT PURCHASE" (22 units) and the original "DEBIT PURCHASE" (14), start is 8.
    const size_t start = newMemo.size() - std::min(newMemo.size(), original->size());
    // When the original ends the new memo, the mapped payee shares that tail instead of holding a
    // copy.
    if (platform::SameChars(newMemo.substr(start), *original))
      FTexts.SetPart(mappedId, memoId, start, original->size());
    else
      FTexts.Set(mappedId, *original);
  }
  FTexts.Fit();
}

// The texts with their blanks squeezed, in one go: the block grows once. The memo goes
// first: the payees often start or end it and then share its characters.
void TParsedTransaction::SqueezeTexts(std::u16string_view newMemo, bool memoChanged, std::u16string_view newPayee,
                                      bool payeeChanged, const std::u16string_view* original) {
  // At most three texts change, so a fixed array of entries is enough.
  TTextStore::TEntry changes[3];
  size_t count = 0;
  auto change = [&](TText id, std::u16string_view text) { changes[count++] = {static_cast<uint8_t>(id), text}; };
  if (memoChanged) change(TText::Memo, newMemo);
  if (original) change(TText::MappedPayee, *original);
  if (payeeChanged) change(TText::Payee, newPayee);
  if (count > 0) FTexts.SetMany(std::span(changes, count));
}

// Matches against the upper-cased memo followed by the payee as it stands. Returns 1 or -1 by the
// rule that hit, and 0 when neither hit.
int TParsedTransaction::NeedReverse() const {
  const std::u16string text = UpperCase(Memo()) + std::u16string(Payee());
  const double amount = GetAmount();
  int result = 0;
  if (amount != 0 && std::fabs(amount) < 200 &&
      TMatchHelper::Match(text, u"STARBUCKS,DONALDS,SHELL,EXXO", false, false, u""))
    result = amount > 0 ? 1 : -1;
  // Checked last, so a hit here overrides the first rule. A negative amount gives 1, and any other
  // amount gives -1.
  if (TMatchHelper::Match(text, u"PAYMENTTHANK", false, false, u"")) result = amount < 0 ? 1 : -1;
  return result;
}

void TParsedTransaction::PopulateSecurityById() {
  // Reads the registry only when something has created it, so this never creates the list.
  if (!SecuritiesExist() || SecurityID().empty()) return;
  // Found by "TYPE:id", the same key RegisterSecurityLookup by id uses.
  if (const TSecurity* s = Securities().Find(SecurityKeyOfId(SecurityID(), SecurityType()))) {
    SetSecurityText(TText::SecurityName, *s, s->Name);
    SetSecurityText(TText::Ticker, *s, s->Ticker);
  }
}

void TParsedTransaction::PopulateSecurityByName() {
  // Without a name there is nothing to look up; the identifier, the only thing that says
  // what was bought, stays.
  if (!SecuritiesExist() || SecurityName().empty()) return;
  if (const TSecurity* s = Securities().Find(SecurityKeyOfName(SecurityName()))) {
    // An identifier the statement gave stays: the entry found may be another file's, which
    // numbers its securities by name.
    if (SecurityID().empty()) {
      SetSecurityText(TText::SecurityID, *s, s->ID);
      SetSecurityText(TText::SecurityType, *s, s->TypeID);
    }
    SetSecurityText(TText::Ticker, *s, s->Ticker);
  }
}

// Registers the trade's security under its name and then copies the security's id and type into
// the trade. An empty or all-blank name does nothing.
void TParsedTransaction::RegisterSecurityByName() {
  const std::u16string key = SecurityKeyOfName(SecurityName());
  if (key.empty()) return;
  TSecurityList& list = Securities();
  TSecurity* s = list.Find(key);
  if (!s) {
    auto fresh = std::make_unique<TSecurity>();
    // New entries are numbered by the list's size, so the first becomes "1" and the fifth "5".
    fresh->ID = IntToText(list.Count() + 1);
    fresh->TypeID = u"INTERNAL";
    fresh->Name = SecurityName();
    if (!Ticker().empty()) fresh->Ticker = Ticker();
    s = &list.Security(list.Add(key, std::move(fresh)));
  } else if (!Ticker().empty()) {
    s->Ticker = Ticker();
  } else {
    SetSecurityText(TText::Ticker, *s, s->Ticker);
  }
  SetSecurityText(TText::SecurityID, *s, s->ID);
  SetSecurityText(TText::SecurityType, *s, s->TypeID);
  Touch();
}

// ---------------------------------------------------------------------------------------
// TParsedAccount

const std::u16string& TAccountText::Get() const {
  // An empty text is held as a null pointer, and Get then returns a shared static empty string.
  static const std::u16string empty;
  return FText ? *FText : empty;
}

void TAccountText::Set(std::u16string_view v) {
  // The value is stored in an immutable string held by a shared pointer.
  FText = v.empty() ? nullptr : std::make_shared<const std::u16string>(v);
}

// Registers itself before building FListID. A third account at 123456 ms gives "A3-123456".
// steady_clock's epoch is unspecified, so the number is no calendar time.
TParsedAccount::TParsedAccount(std::u16string_view AFileName) : FFileName(AFileName) {
  auto& accounts = Registry().accounts;
  accounts.push_back(this);
  const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count();
  FListID = u"A" + IntToText(accounts.size()) + u"-" + IntToText(static_cast<uint64_t>(ticks));
}

// Each delete ends in RemoveTransaction, which pops trailing holes, so the list shrinks and the
// loop ends. FDestroying stops those removals from marking the range stale.
TParsedAccount::~TParsedAccount() {
  FDestroying = true;  // no date-range refresh while the list empties
  while (!FTransactions.empty()) delete FTransactions.back();
  auto& accounts = Registry().accounts;
  // Listed once; searched from the end, where the registry frees its accounts.
  const auto listed = std::find(accounts.rbegin(), accounts.rend(), this);
  // The reverse iterator is converted to the forward iterator of the same element before erasing.
  if (listed != accounts.rend()) accounts.erase(std::next(listed).base());
  if (FParentAccount) --FParentAccount->FChildCount;
  // Children lose their pointer to this account. The scan stops as soon as the child count reaches
  // 0.
  for (auto it = accounts.begin(); FChildCount > 0 && it != accounts.end(); ++it)
    if ((*it)->FParentAccount == this) {
      (*it)->FParentAccount = nullptr;
      --FChildCount;
    }
  // Listeners are called in the order they were added, with the account still readable. Empty
  // functions are skipped.
  for (const TNotifyEvent& notify : FNotify)
    if (notify) notify(this);
}

void TParsedAccount::AddTransaction(TParsedTransaction* T) {
  // A transaction is listed in exactly the account its FAccount names.
  if (!T || T->FAccount == this) return;
  // FListIndex is 32 bits wide, so the list may not grow past that.
  if (FTransactions.size() >= UINT32_MAX) throw std::length_error("too many transactions in one account");
  // The transaction leaves its old account first, so it is never listed in two accounts.
  if (T->FAccount && T->FAccount != this) T->FAccount->RemoveTransaction(T);
  T->FListIndex = static_cast<uint32_t>(FTransactions.size());
  platform::PopulateBeforeAppend(FTransactions);
  FTransactions.push_back(T);
  T->FAccount = this;
  // The range grows by this transaction's date. A date of 0 leaves it unchanged.
  UpdateMinMaxDateForTransaction(T);
}

void TParsedAccount::RemoveTransaction(TParsedTransaction* T) {
  // Ignores a transaction whose index does not lead back to it, such as one listed elsewhere or
  // already removed.
  if (!T || T->FListIndex >= FTransactions.size() || FTransactions[T->FListIndex] != T) return;
  // `last` means no other live transaction remains. A stale range is refreshed while this one is
  // still counted.
  const bool last = FTransactions.size() - FHoles == 1;
  // The last one leaves the range as it was with it.
  if (last && FRangeStale) RefreshMinMaxDate();
  FTransactions[T->FListIndex] = nullptr;
  ++FHoles;
  while (!FTransactions.empty() && !FTransactions.back()) {
    FTransactions.pop_back();
    --FHoles;
  }
  // Compacts once holes are more than half the slots: 10 slots with 6 holes compact, with 5 they
  // do not.
  if (FHoles > FTransactions.size() / 2) Compact();
  if (T->FAccount == this) T->FAccount = nullptr;
  // Recomputed from every remaining date: the range may still hold a date the leaver had
  // before it was moved, whatever date it has now.
  if (!last && !FDestroying) FRangeStale = true;
}

// Closes the holes, keeping the order.
void TParsedAccount::Compact() const {
  // Renumbers each survivor's FListIndex to its new slot, so RemoveTransaction's index check keeps
  // holding.
  if (FHoles == 0) return;
  size_t n = 0;
  for (TParsedTransaction* T : FTransactions) {
    if (!T) continue;
    T->FListIndex = static_cast<uint32_t>(n);
    FTransactions[n++] = T;
  }
  FTransactions.resize(n);
  FHoles = 0;
}

// Compacts first, so the returned list never holds a null.
const std::vector<TParsedTransaction*>& TParsedAccount::Transactions() const {
  Compact();
  return FTransactions;
}

// Stops when visit returns false. `left` limits the passes to the count at the start.
void TParsedAccount::VisitTransactions(const std::function<bool(TParsedTransaction*)>& visit) {
  Compact();
  // A visited transaction that leaves may close up the list: the next one is found again
  // by the index it then has.
  size_t at = 0;
  for (size_t left = FTransactions.size(); left > 0 && at < FTransactions.size(); --left) {
    TParsedTransaction* const T = FTransactions[at];
    // The next transaction is taken before visiting. If the visit removes the current one and
    // compaction shifts the list, next's FListIndex still gives its new slot.
    TParsedTransaction* const next = at + 1 < FTransactions.size() ? FTransactions[at + 1] : nullptr;
    if (!visit(T) || !next) return;
    at = next->FListIndex;
  }
}

// Recomputes only after a removal marked the range stale, so repeated reads stay cheap.
void TParsedAccount::RefreshStaleRange() const {
  if (FRangeStale) RecomputeRange();
}

TDate TParsedAccount::MinDate() const {
  RefreshStaleRange();
  return FMinDate;
}

TDate TParsedAccount::MaxDate() const {
  RefreshStaleRange();
  return FMaxDate;
}

void TParsedAccount::RefreshMinMaxDate() { RecomputeRange(); }

// 0 stands for no date at both ends. Holes are skipped.
void TParsedAccount::RecomputeRange() const {
  FMinDate = 0;
  FMaxDate = 0;
  FRangeStale = false;
  for (const TParsedTransaction* T : FTransactions)
    if (T) WidenRange(T->Date());
}

void TParsedAccount::UpdateMinMaxDateForTransaction(const TParsedTransaction* T) { WidenRange(T->Date()); }

// A minimum of 0 means unset. From (0, 0), the date 5 gives (5, 5), and then 3 gives (3, 5).
void TParsedAccount::WidenRange(TDate d) const {
  if (d == 0) return;  // no date yet: a transaction joins before its date is set
  if (d < FMinDate || FMinDate == 0) FMinDate = d;
  if (d > FMaxDate) FMaxDate = d;
}

std::u16string TParsedAccount::AccountLabel() const {
  return GetAccountLabel(AccountName(), AccountID(), AccountRawType());
}

// Name "Checking" and id "123" give "Checking:123". All empty gives "Default". FindAccountByLabel
// compares against this text.
std::u16string TParsedAccount::GetAccountLabel(std::u16string_view AName, std::u16string_view AId,
                                               std::u16string_view ARawType) {
  if (!AName.empty() && !AId.empty()) return std::u16string(AName) + u":" + std::u16string(AId);
  if (!AId.empty()) return std::u16string(AId);
  if (!AName.empty()) return std::u16string(AName);
  if (!ARawType.empty()) return std::u16string(ARawType);
  return u"Default";
}

// Id "123" with sub-id "9" gives "123-9". A sub-id equal to the id gives "123", and no id gives
// the sub-id alone.
std::u16string TParsedAccount::GetAccountID() const {
  const std::u16string& id = AccountID();
  if (id.empty()) return FSubAccountID;
  if (!FSubAccountID.empty() && FSubAccountID != id) return id + u"-" + FSubAccountID;
  return id;
}

// Name and id give "NAME#ID" upper-cased. Otherwise the one that is present is upper-cased.
std::u16string TParsedAccount::QBJAccountName() const {
  const std::u16string &name = AccountName(), &id = AccountID();
  if (!name.empty() && !id.empty()) return UpperCase(name + u"#" + id);
  return UpperCase(name.empty() ? id : name);
}

std::u16string TParsedAccount::FinalAccountType() const {
  return FTargetAccountRawType.empty() ? AccountRawType() : FTargetAccountRawType;
}

// Copies the descriptive texts only. Transactions, balances, parent and FListID stay as they are.
void TParsedAccount::TakeTextsOf(const TParsedAccount& A) {
  FAccountName = A.FAccountName;
  FAccountID = A.FAccountID;
  FAccountRawType = A.FAccountRawType;
  FCurrency = A.FCurrency;
  FBankID = A.FBankID;
  FBranchID = A.FBranchID;
  FIntuBID = A.FIntuBID;
}

// A raw balance that parses replaces FBalance. Each transaction gets the running value before its
// own amount is applied. From 100, adding: T1 (in 20) gets 100, then T2 (out 50) gets 120, leaving
// 70.
void TParsedAccount::ApplyBalance(bool FromBeginning, bool Backwards) {
  double parsed = 0;
  if (platform::TryStrToFloat(FRawBalance, parsed)) FBalance = parsed;
  double value = FBalance;
  // Subtracting applies when both flags are equal; otherwise the amounts are added.
  const bool subtract = FromBeginning == Backwards;  // value - In + Out
  auto step = [&](TParsedTransaction* T) {
    T->SetBalance(value);
    value = subtract ? value - T->AmountIn() + T->AmountOut() : value + T->AmountIn() - T->AmountOut();
  };
  const auto& list = Transactions();
  // Not from the beginning walks the list backwards, from the last transaction to the first.
  if (FromBeginning)
    std::for_each(list.begin(), list.end(), step);
  else
    std::for_each(list.rbegin(), list.rend(), step);
}

// Does nothing unless the security list has been created, so the fill never creates it.
void TParsedAccount::PopulateSecurities() {
  if (!SecuritiesExist()) return;
  for (TParsedTransaction* T : Transactions()) T->PopulateSecurityById();
}

// Looks up or creates the parent as AssignTransaction does. Child counts are kept in step so the
// parent's destructor can orphan its children.
TParsedAccount* TParsedAccount::AssignParentAccount(std::u16string_view anAccountLabel,
                                                    std::u16string_view AFileName) {
  TParsedAccount* account = FindAccountByLabel(anAccountLabel);
  if (!account) account = new TParsedAccount(AFileName);
  if (account != FParentAccount) {
    if (FParentAccount) --FParentAccount->FChildCount;
    FParentAccount = account;
    ++account->FChildCount;
  }
  return account;
}

void TParsedAccount::AddViewNotify(TNotifyEvent NotifyProc) { FNotify.push_back(std::move(NotifyProc)); }

// The first group in the listed order with any substring match wins. "SAVINGS" gives 8,
// "MASTERCARD" gives 2, and a text with both "CHECKING" and "CREDIT CARD" gives 1. No match gives
// 0.
uint8_t TParsedAccount::GetAccountType(std::u16string_view s) {
  struct Group {
    std::initializer_list<const char16_t*> words;
    uint8_t code;
  };
  static const Group groups[] = {
      {{u"DEBIT", u"BANK", u"CREDITUNION", u"CHECKING", u"CHEQUING"}, 1},
      {{u"CASH"}, 3},
      {{u"CREDITLINE"}, 7},
      {{u"SAVING"}, 8},
      {{u"INVESTMENT", u"INVST"}, 4},
      {{u"VISA", u"MASTER", u"AMERICAN EXPRESS", u"CREDITCARD", u"CREDIT CARD", u"CCARD"}, 2},
  };
  const std::u16string upper = UpperCase(s);
  for (const Group& g : groups)
    for (const char16_t* w : g.words)
      if (upper.find(w) != std::u16string::npos) return g.code;
  return 0;
}

// ---------------------------------------------------------------------------------------
// Registries

int TSecurityList::IndexOf(std::u16string_view key) const {
  // Keys are upper-cased both when added and when looked up, so lookups ignore case.
  auto it = FIndex.find(platform::UpperCase(key));
  return it == FIndex.end() ? -1 : it->second;
}

TSecurity* TSecurityList::Find(std::u16string_view key) const {
  const int i = IndexOf(key);
  // The entry stays owned by the list. The pointer lives until the list is freed.
  return i < 0 ? nullptr : FItems[i].second.get();
}

// An equal key still appends an item and returns its index, but lookups keep finding the first
// entry.
int TSecurityList::Add(std::u16string_view key, std::unique_ptr<TSecurity> security) {
  FItems.emplace_back(std::u16string(key), std::move(security));
  FIndex.emplace(platform::UpperCase(key), Count() - 1);  // keeps the first of equal keys
  return Count() - 1;
}

const std::vector<TParsedAccount*>& AccountRegistry() { return Registry().accounts; }

// Each delete removes its account from the list, so the loop runs until the list is empty.
void FreeAllAccounts() {
  auto& accounts = Registry().accounts;
  while (!accounts.empty()) delete accounts.back();
}

// A linear scan that rebuilds each label and returns the first match in creation order.
TParsedAccount* FindAccountByLabel(std::u16string_view label) {
  for (TParsedAccount* a : Registry().accounts)
    if (a->AccountLabel() == label) return a;
  return nullptr;
}

// Creates the list on first use, after which SecuritiesExist reports true.
TSecurityList& Securities() {
  auto& registry = SecurityRegistry();
  if (!registry) registry = std::make_unique<TSecurityList>();
  return *registry;
}

bool SecuritiesExist() { return SecurityRegistry() != nullptr; }

// Destroys every entry, so any TSecurity pointer obtained earlier no longer refers to a living
// entry.
void FreeSecurities() { SecurityRegistry().reset(); }

// Keyed by "TYPE:id". A new entry gets the id and type as given, with INTERNAL for an empty type.
void RegisterSecurityLookup(std::u16string_view id, std::u16string_view idType, std::u16string_view name,
                            std::u16string_view ticker) {
  const std::u16string key = SecurityKeyOfId(id, idType);
  TSecurityList& list = Securities();
  TSecurity* s = list.Find(key);
  if (!s) {
    auto fresh = std::make_unique<TSecurity>();
    fresh->ID = id;
    fresh->TypeID = idType.empty() ? u"INTERNAL" : std::u16string(idType);
    s = &list.Security(list.Add(key, std::move(fresh)));
  }
  // Name and ticker are overwritten on every call, even with empty texts.
  s->Name = name;
  s->Ticker = ticker;
}

// Keyed by the trimmed, upper-cased name, and new entries are numbered like
// RegisterSecurityByName's.
void RegisterSecurityLookup(std::u16string_view name, std::u16string_view ticker, std::u16string_view idType) {
  const std::u16string key = SecurityKeyOfName(name);
  TSecurityList& list = Securities();
  TSecurity* s = list.Find(key);
  if (!s) {
    auto fresh = std::make_unique<TSecurity>();
    fresh->ID = IntToText(list.Count() + 1);
    s = &list.Security(list.Add(key, std::move(fresh)));
  }
  s->Name = name;
  // The ticker changes only when a new one is given. The type is set as passed, even when empty.
  if (!ticker.empty()) s->Ticker = ticker;
  s->TypeID = idType;
}

}  // namespace statement
