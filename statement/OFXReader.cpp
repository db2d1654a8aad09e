#include "statement/OFXReader.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <initializer_list>
#include <memory>

#include "platform/FormatSettings.h"
#include "platform/Text.h"
#include "statement/AmountHelper.h"
#include "statement/OFXParser.h"

namespace statement {

namespace {

using TTagKind = TOFXReader::TTagKind;
using TTagInfo = TOFXReader::TTagInfo;

// The investment transaction aggregates; a tag starts or ends one when its name is one of
// them. Whole names only: "<ST>" in a value such as "SHOP <ST> CORNER" is none.
constexpr std::u16string_view kInvestmentAggregates[] = {
    u"BUYDEBT",    u"BUYMF",     u"BUYOPT",    u"BUYOTHER", u"BUYSTOCK", u"CLOSUREOPT", u"INCOME",
    u"INVEXPENSE", u"JRNLFUND",  u"JRNLSEC",   u"MARGININTEREST", u"REINVEST", u"RETOFCAP",
    u"SELLDEBT",   u"SELLMF",    u"SELLOPT",   u"SELLOTHER", u"SELLSTOCK", u"SPLIT",    u"TRANSFER"};

constexpr bool InInvestmentList(std::u16string_view name) {
  return std::find(std::begin(kInvestmentAggregates), std::end(kInvestmentAggregates), name) !=
         std::end(kInvestmentAggregates);
}

// "<BUYSTOCK>": the text between the brackets. A tag cut off before its ">" ("<INCOMET" at
// the end of the input) is none.
constexpr bool IsInvestmentStart(std::u16string_view tag) {
  return tag.size() >= 2 && tag.ends_with(u'>') && InInvestmentList(tag.substr(1, tag.size() - 2));
}

// "</BUYSTOCK>": the text after "</" without the closing bracket.
constexpr bool IsInvestmentEnd(std::u16string_view tag) {
  return tag.size() >= 3 && tag.ends_with(u'>') && InInvestmentList(tag.substr(2, tag.size() - 3));
}

constexpr TTagInfo MakeInfo(std::u16string_view tag, TTagKind kind, int transactionField = -1,
                            int securityField = -1) {
  TTagInfo info;
  info.Kind = kind;
  info.TransactionField = static_cast<int8_t>(transactionField);
  info.SecurityField = static_cast<int8_t>(securityField);
  info.InvestmentStart = IsInvestmentStart(tag);
  info.InvestmentEnd = IsInvestmentEnd(tag);
  info.Plain = kind == TTagKind::Other && !info.InvestmentStart && !info.InvestmentEnd;
  return info;
}

// The known tags in an open-addressing table. A tag is compared, and hashed, a word of
// four characters at a time: its first and last words (which overlap in short tags) tell
// the tags apart nearly always at the first slot. Built by the compiler: a run reads it
// from the program's file, and one that reads no OFX never touches it.
class TTagTable {
 public:
  static constexpr size_t kMaxSize = 24;

  // Keeps the first entry of a tag added twice.
  constexpr void Add(std::u16string_view tag, const TTagInfo& info) {
    if (tag.size() < kMinSize || Find(tag)) return;
    if (FCount >= kEmpty || tag.size() > kMaxSize) throw std::logic_error("too many or too long OFX tags");
    TEntry& entry = FEntries[FCount];
    std::copy(tag.begin(), tag.end(), entry.Tag.begin());
    entry.Size = tag.size();
    entry.Head = Word(tag.data());
    entry.Tail = Word(tag.data() + tag.size() - kWordChars);
    entry.Info = info;
    size_t slot = Hash(tag.size(), entry.Head, entry.Tail);
    while (FSlots[slot] != kEmpty) slot = (slot + 1) & kMask;
    FSlots[slot] = static_cast<uint8_t>(FCount++);
    FMaxSize = std::max(FMaxSize, tag.size());
  }
  constexpr const TTagInfo* Find(std::u16string_view tag) const {
    const uint8_t index = IndexOf(tag);
    return index == kNone ? nullptr : &Info(index);
  }
  // Where a known tag is listed; kNone for another.
  static constexpr uint8_t kNone = 255;
  constexpr uint8_t IndexOf(std::u16string_view tag) const {
    const size_t n = tag.size();
    if (n < kMinSize || n > FMaxSize) return kNone;
    const uint64_t head = Word(tag.data());
    const uint64_t tail = Word(tag.data() + n - kWordChars);
    for (size_t slot = Hash(n, head, tail); FSlots[slot] != kEmpty; slot = (slot + 1) & kMask) {
      const TEntry& known = FEntries[FSlots[slot]];
      if (known.Head == head && known.Tail == tail && known.Size == n && SameMiddle(known.Tag.data(), tag))
        return FSlots[slot];
    }
    return kNone;
  }
  // IndexOf() that tries `guess`, a place in the list, first: the tag that followed last
  // time is nearly always the one that follows now, and a compare is cheaper than a hash.
  uint8_t IndexOf(std::u16string_view tag, uint8_t guess) const {
    const TEntry& known = FEntries[guess];
    const size_t n = tag.size();
    if (known.Size == n && known.Head == Word(tag.data()) && known.Tail == Word(tag.data() + n - kWordChars) &&
        SameMiddle(known.Tag.data(), tag))
      return guess;
    return IndexOf(tag);
  }
  constexpr const TTagInfo& Info(uint8_t index) const { return FEntries[index].Info; }

 private:
  // Held in place: the table takes no heap.
  struct TEntry {
    std::array<char16_t, kMaxSize> Tag;
    size_t Size;
    uint64_t Head;
    uint64_t Tail;
    TTagInfo Info;
  };
  static constexpr size_t kBits = 10;
  static constexpr size_t kMask = (size_t{1} << kBits) - 1;
  static constexpr uint8_t kEmpty = 255;
  static constexpr size_t kWordChars = sizeof(uint64_t) / sizeof(char16_t);
  static constexpr size_t kMinSize = kWordChars;  // "<FI>"
  static constexpr uint64_t Word(const char16_t* at) {
    // The same word as the copy below gives, in a form the compiler can evaluate.
    if (std::is_constant_evaluated())
      return std::bit_cast<uint64_t>(std::array<char16_t, kWordChars>{at[0], at[1], at[2], at[3]});
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
  static constexpr size_t Hash(size_t n, uint64_t head, uint64_t tail) {
    const uint64_t key = (head ^ (tail * 0xFF51AFD7ED558CCDu)) + n;
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15u) >> (64 - kBits));
  }
  // Equal characters between the first and last words of a known tag and one of its size.
  // Most tags have none or one word there.
  static constexpr bool SameMiddle(const char16_t* known, std::u16string_view tag) {
    if (tag.size() <= 2 * kWordChars) return true;
    if (Word(known + kWordChars) != Word(tag.data() + kWordChars)) return false;
    for (size_t i = 2 * kWordChars; i + kWordChars < tag.size(); i += kWordChars)
      if (Word(known + i) != Word(tag.data() + i)) return false;
    return true;
  }
  static constexpr std::array<uint8_t, kMask + 1> MakeEmptySlots() {
    std::array<uint8_t, kMask + 1> slots;
    slots.fill(kEmpty);
    return slots;
  }
  std::array<uint8_t, kMask + 1> FSlots = MakeEmptySlots();
  std::array<TEntry, kEmpty> FEntries{};
  size_t FCount = 0;
  size_t FMaxSize = 0;
};

// Tags a statement often holds besides those the reading looks for; the closing tags of
// those it looks for are here too.
constexpr std::u16string_view kFrequentNames[] = {
    u"OFX", u"SIGNONMSGSRSV1", u"SONRS", u"STATUS", u"CODE", u"SEVERITY", u"MESSAGE", u"DTSERVER", u"LANGUAGE",
    u"FI", u"BANKMSGSRSV1", u"STMTTRNRS", u"TRNUID", u"BANKACCTFROM", u"BANKACCTTO", u"DTSTART", u"DTEND",
    u"DTASOF", u"CREDITCARDMSGSRSV1", u"CCSTMTTRNRS", u"CCACCTFROM", u"INVSTMTMSGSRSV1", u"INVSTMTTRNRS",
    u"INVACCTFROM", u"BROKERID", u"INVTRANLIST", u"INVTRAN", u"INVBANKTRAN", u"SECID", u"SECLISTMSGSRSV1",
    u"STOCKINFO", u"MFINFO", u"DEBTINFO", u"OPTINFO", u"OTHERINFO", u"INVPOSLIST", u"INVBAL", u"SUBACCTSEC",
    u"SUBACCTFUND", u"SUBACCTFROM", u"SUBACCTTO", u"BUYTYPE", u"SELLTYPE", u"INCOMETYPE", u"TAXES", u"LOAD",
    u"TRNAMT", u"NAME", u"MEMO", u"FITID", u"TRNTYPE", u"DTPOSTED", u"DTUSER", u"DTSETTLE", u"DTTRADE", u"CHECKNUM",
    u"ACCTID", u"BANKID", u"BRANCHID", u"INTU.BID", u"ORG", u"FID", u"ACCTTYPE", u"CURDEF", u"BALAMT", u"AVAILBAL",
    u"TOTAL", u"UNITS", u"UNITPRICE", u"MARKUP", u"COMMISSION", u"FEES", u"OPTSELLTYPE", u"OPTBUYTYPE",
    u"SECNAME", u"TICKER", u"UNIQUEID", u"UNIQUEIDTYPE"};

constexpr TTagTable BuildTagTable() {
  using R = TOFXReader;
  TTagTable table;
  auto add = [&table](std::u16string_view tag, TTagKind kind, int transactionField = -1, int securityField = -1) {
    table.Add(tag, MakeInfo(tag, kind, transactionField, securityField));
  };
  // The first root start tag is taken with the header; another one starts a joined file.
  add(u"<OFX>", TTagKind::RootStart);
  add(u"</OFX>", TTagKind::RootEnd);
  add(u"<SECLIST>", TTagKind::SecList);
  add(u"</SECLIST>", TTagKind::SecListEnd);
  add(u"<SECINFO>", TTagKind::SecInfo);
  add(u"</SECINFO>", TTagKind::SecInfoEnd);
  add(u"<SECNAME>", TTagKind::Other, -1, R::kSecName);
  add(u"<TICKER>", TTagKind::Other, -1, R::kSecTicker);
  add(u"<UNIQUEID>", TTagKind::Other, R::kUniqueId, R::kSecId);
  add(u"<UNIQUEIDTYPE>", TTagKind::Other, R::kUniqueIdType, R::kSecIdType);

  add(u"<CCSTMTRS>", TTagKind::CardStatement);
  add(u"<STMTRS>", TTagKind::BankStatement);
  add(u"<INVSTMTRS>", TTagKind::InvestmentStatement);
  // The older OFC format: ACCTSTMT holds the account (ACCTFROM), then its STMTRS.
  add(u"<ACCTSTMT>", TTagKind::OfcStatement);
  add(u"</ACCTSTMT>", TTagKind::StatementEnd);
  add(u"<LEDGER>", TTagKind::OfcLedger);
  add(u"<BANKTRANLIST>", TTagKind::BankTranList);
  // The end of a transaction list, and the aggregates that follow a statement's list: a bank
  // or card statement's pending transactions, balance list and rewards, an investment
  // statement's positions, balances, open orders and plan.
  for (std::u16string_view tag : {u"</BANKTRANLIST>", u"</INVTRANLIST>", u"<BANKTRANLISTP>", u"<BALLIST>",
                                  u"<REWARDINFO>", u"<INVPOSLIST>", u"<INVBAL>", u"<INVOOLIST>", u"<INV401K>",
                                  u"<INV401KBAL>"})
    add(tag, TTagKind::TranListEnd);
  add(u"</CCSTMTRS>", TTagKind::StatementEnd);
  add(u"</STMTRS>", TTagKind::StatementEnd);
  add(u"</INVSTMTRS>", TTagKind::StatementEnd);
  // A bank or card statement left without its end tag ends with its response or message set.
  for (std::u16string_view tag : {u"</STMTTRNRS>", u"</CCSTMTTRNRS>", u"</BANKMSGSRSV1>", u"</CREDITCARDMSGSRSV1>"})
    add(tag, TTagKind::StatementEnd);
  // So does a statement that is not read, a loan statement or closing information: its
  // account, currency and balance and its transactions' IDs are not the open statement's.
  for (std::u16string_view tag : {u"<LOANSTMTRS>", u"<LOANSTMTENDRS>", u"<STMTENDRS>", u"<CCSTMTENDRS>"})
    add(tag, TTagKind::StatementEnd);
  add(u"<ACCTID>", TTagKind::AcctId);
  add(u"<CCACCTTO>", TTagKind::CardTarget);
  add(u"</CCACCTTO>", TTagKind::CardTargetEnd);
  add(u"<BANKACCTTO>", TTagKind::TransferAccount);
  add(u"</BANKACCTTO>", TTagKind::TransferAccountEnd);
  add(u"<ACCTTO>", TTagKind::TransferAccount);  // OFC's name for it
  add(u"</ACCTTO>", TTagKind::TransferAccountEnd);
  add(u"<INVACCTFROM>", TTagKind::InvAccountFrom);
  add(u"</INVACCTFROM>", TTagKind::TransferAccountEnd);
  add(u"<BANKID>", TTagKind::BankId);
  add(u"<BRANCHID>", TTagKind::BranchId);
  add(u"<INTU.BID>", TTagKind::IntuBid);
  add(u"<ORG>", TTagKind::Org);
  add(u"<FID>", TTagKind::Fid);
  add(u"<ACCTTYPE>", TTagKind::AcctType);
  add(u"<CURDEF>", TTagKind::CurDef);
  add(u"<LEDGERBAL>", TTagKind::LedgerBal);
  add(u"<AVAILBAL>", TTagKind::LedgerBalEnd);
  add(u"</LEDGERBAL>", TTagKind::LedgerBalEnd);
  add(u"<BALAMT>", TTagKind::BalAmt);
  // The status of the server's answer to a request.
  add(u"<STATUS>", TTagKind::Status);
  add(u"</STATUS>", TTagKind::StatusEnd);
  add(u"<CODE>", TTagKind::StatusCode);
  add(u"<SEVERITY>", TTagKind::StatusSeverity);
  add(u"<MESSAGE>", TTagKind::StatusMessage);

  // A transaction's own currency; ORIGCURRENCY names the one its amount was converted from.
  add(u"<CURRENCY>", TTagKind::Currency);
  for (std::u16string_view tag : {u"</CURRENCY>", u"<ORIGCURRENCY>", u"</ORIGCURRENCY>"})
    add(tag, TTagKind::CurrencyEnd);
  add(u"<CURSYM>", TTagKind::CurSym);
  // A correction: the transaction replaces or deletes the one its CORRECTFITID names.
  add(u"<CORRECTACTION>", TTagKind::CorrectAction);

  add(u"<STMTTRN>", TTagKind::StmtTrn);
  add(u"<LOANSTMTTRN>", TTagKind::LoanTrn);  // of a loan statement, which is not read
  add(u"</STMTTRN>", TTagKind::StmtTrnEnd);
  add(u"<TRNTYPE>", TTagKind::Other, R::kTrnType);
  add(u"<DTPOSTED>", TTagKind::Other, R::kDtPosted);
  add(u"<DTSETTLE>", TTagKind::Other, R::kDtSettle);
  add(u"<DTUSER>", TTagKind::Other, R::kDtUser);
  add(u"<DTTRADE>", TTagKind::Other, R::kDtTrade);
  add(u"<TRNAMT>", TTagKind::Other, R::kAmount);
  add(u"<TOTAL>", TTagKind::Other, R::kAmount);
  add(u"<FITID>", TTagKind::Other, R::kFitId);
  add(u"<NAME>", TTagKind::Other, R::kName);
  add(u"<MEMO>", TTagKind::Other, R::kMemo);
  add(u"<CHECKNUM>", TTagKind::Other, R::kCheckNum);
  add(u"<CHKNUM>", TTagKind::Other, R::kCheckNum);  // OFC's name for it
  add(u"<UNITS>", TTagKind::Other, R::kUnits);
  add(u"<UNITPRICE>", TTagKind::Other, R::kUnitPrice);
  add(u"<MARKUP>", TTagKind::Other, R::kMarkup);
  add(u"<COMMISSION>", TTagKind::Other, R::kCommission);
  add(u"<OPTSELLTYPE>", TTagKind::Other, R::kOptSellType);
  add(u"<OPTBUYTYPE>", TTagKind::Other, R::kOptBuyType);
  add(u"<FEES>", TTagKind::Other, R::kFees);
  // Other frequent tags, opening and closing, so that they too are found at once.
  auto addOther = [&table](std::u16string_view name) {
    for (std::u16string_view open : {u"<", u"</"}) {
      std::array<char16_t, TTagTable::kMaxSize> room{};
      if (open.size() + name.size() + 1 > room.size()) throw std::logic_error("too long OFX tag");
      char16_t* end = std::copy(open.begin(), open.end(), room.begin());
      end = std::copy(name.begin(), name.end(), end);
      *end++ = u'>';
      const std::u16string_view tag(room.data(), static_cast<size_t>(end - room.data()));
      table.Add(tag, MakeInfo(tag, TTagKind::Other));
    }
  };
  for (std::u16string_view name : kInvestmentAggregates) addOther(name);
  for (std::u16string_view name : kFrequentNames) addOther(name);
  return table;
}

constexpr TTagTable kTagTable = BuildTagTable();
// The places of the root's tags; the end tag is the last known tag of a whole file.
constexpr uint8_t kRootStart = kTagTable.IndexOf(u"<OFX>");
constexpr uint8_t kRootEnd = kTagTable.IndexOf(u"</OFX>");

// The start of a response other than those the table names, of a synchronization response
// or of a message set ("<INTRATRNRS>", "<BANKMAILSYNCRS>", "<BILLPAYMSGSRSV1>"): a transfer,
// payment or mail holds an account, currency, amount and payee of its own, and a
// synchronization response an account, which are not an open statement's.
constexpr bool StartsOtherResponse(std::u16string_view tag) {
  if (tag.size() < 3 || tag[1] == u'/' || !tag.ends_with(u'>')) return false;
  const std::u16string_view name = tag.substr(1, tag.size() - 2);
  return name.ends_with(u"TRNRS") || name.ends_with(u"SYNCRS") || name.ends_with(u"MSGSRSV1");
}

// What is known of a tag outside the table: Other, unless it ends a statement.
TTagInfo OtherTagInfo(std::u16string_view tag) {
  return MakeInfo(tag, StartsOtherResponse(tag) ? TTagKind::StatementEnd : TTagKind::Other);
}

// What is known of `tag`. Kept small: it is inlined into the reader's loop, where nearly
// every tag is a known one.
TTagInfo FindTag(std::u16string_view tag) {
  if (const TTagInfo* found = kTagTable.Find(tag)) [[likely]]
    return *found;
  return OtherTagInfo(tag);
}

// The decimal text of `value` with the process-wide decimal separator, so that the
// account's balance parse reads back exactly `value`.
std::u16string LocaleNumberText(double value) {
  char ascii[400];  // room for any double in fixed notation
  const auto result = std::to_chars(ascii, ascii + sizeof ascii, value, std::chars_format::fixed);
  if (result.ec != std::errc()) return u"";
  std::u16string text(ascii, result.ptr);
  for (char16_t& c : text)
    if (c == u'.') c = platform::FormatSettings().DecimalSeparator;
  return text;
}

// A plain amount as the amount recognition reads it ("-12.50", "100": an optional minus,
// digits, and a point followed by digits), here only with at most 11 digits before the
// point and 15 in all. Both the digits as a whole number and the power of ten are then
// exact, so one division rounds as a full conversion does, and the value stays far below
// the largest amount accepted.
bool ReadSmallPlainAmount(std::u16string_view s, double& value) {
  // Computed in a wider format (x87), the quotient is rounded twice and can land one unit off.
  if constexpr (FLT_EVAL_METHOD != 0) return false;
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const bool negative = !s.empty() && s[0] == u'-';
  size_t i = negative ? 1 : 0;
  uint64_t digits = 0;
  auto readDigits = [&] {
    const size_t start = i;
    for (const size_t end = std::min(s.size(), start + 16); i < end; ++i) {
      const unsigned digit = static_cast<unsigned>(s[i]) - u'0';  // wraps above 9 for any other character
      if (digit > 9) break;
      digits = digits * 10 + digit;
    }
    return i - start;
  };
  const size_t whole = readDigits();
  if (whole == 0 || whole > 11) return false;
  size_t fraction = 0;
  if (i < s.size()) {
    if (s[i] != u'.') return false;
    ++i;
    fraction = readDigits();
    if (fraction == 0 || whole + fraction > 15 || i < s.size()) return false;
  }
  value = static_cast<double>(digits) / kPowersOfTen[fraction];
  if (negative) value = -value;
  return true;
}

constexpr uint32_t FieldBits(std::initializer_list<int> fields) {
  uint32_t bits = 0;
  for (int field : fields) bits |= uint32_t{1} << field;
  return bits;
}

// 1 for a start tag of the root element ("<OFX>", "<OFC>", a prefixed "<OFX:OFX>"), -1 for
// its end tag, 0 for another tag; `tag` may end before the ">" of a tag with attributes.
int RootTag(std::u16string_view tag) {
  if (tag.ends_with(u'>')) tag.remove_suffix(1);
  if (!tag.starts_with(u'<')) return 0;
  tag.remove_prefix(1);
  const bool end = tag.starts_with(u'/');
  if (end) tag.remove_prefix(1);
  if (const size_t colon = tag.find(u':'); colon != std::u16string_view::npos && colon > 0)
    tag.remove_prefix(colon + 1);
  if (tag != u"OFX" && tag != u"OFC") return 0;
  return end ? -1 : 1;
}

std::u16string_view FileNameWithoutFolders(std::u16string_view path) {
  const size_t slash = path.find_last_of(u'/');
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

TOFXReader::TTagInfo TOFXReader::Lookup(std::u16string_view tag) { return FindTag(tag); }

TOFXReader::TOFXReader(const platform::TTextLines& list, std::u16string_view fileName,
                       const TLoadCallback& LoadCallback, const TImportItemCallback& ViewCallback,
                       TReadIssues* issues)
    : FTokenizer(list),
      FFileName(FileNameWithoutFolders(fileName)),
      FLoadCallback(LoadCallback),
      FViewCallback(ViewCallback),
      FLineCount(list.size()),
      FIssues(issues) {}

int TOFXReader::Run() {
  if (FLoadCallback) FLoadCallback(0, 0);
  try {
    Read();
    Deliver();
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
  return FCounter;
}

// Kept short for the usual tag, a known one plain in a statement; the others go apart.
// Inlined into the reading loop, which calls it for every tag.
[[gnu::always_inline]] inline void TOFXReader::Process(std::u16string_view tag, std::u16string_view value) {
  const uint8_t index = kTagTable.IndexOf(tag, FNextTag[FLastTag]);
  if (index == TTagTable::kNone) [[unlikely]]
    return ProcessUnknown(tag, value);
  FNextTag[FLastTag] = index;
  FLastTag = index;
  const TTagInfo& known = kTagTable.Info(index);
  if (!IsPlainInStatement(known)) [[unlikely]]
    return ProcessUnusual(known, tag, value);
  if (known.TransactionField >= 0) {
    if (!FInTransaction) return NoteValueOutsideTransaction();
    SetField(known.TransactionField, value);
    FTransactionLines[known.TransactionField] = FTokenizer.ValueLine();
  }
}

void TOFXReader::Read() {
  while (FTokenizer.HasInput() || FReprocess) {
    if (FLoadCallback && !FLoadCallback(1, FCounter)) return;
    if (FReprocess) {
      FReprocess = false;
    } else if (!FTokenizer.Step()) {
      continue;
    }
    Process(FTokenizer.Tag(), FTokenizer.Value());
    if (!FReprocess) FTokenizer.ClearPair();
  }
  // The input ended inside the security list: its last entry is complete.
  if (FInSecurityList) EndSecurityList();
  // The root's end tag completes a transaction a whole file left without its end tags, and
  // without those of its list and statement.
  if (FInTransaction && FLastTag == kRootEnd) CompleteTransaction();
  ReportServerError();  // a status left without its end tag
  if (!FIssues) return;
  // The input ended with a transaction open: it is never completed.
  if (FInTransaction)
    FIssues->CutOff(static_cast<int>(FTransactionStart), false);
  else if (FLastTag == kRootEnd)  // whole, though a list or statement may have been left open
    return;
  else if (FInTransactionList)  // between two transactions of a list that never closed
    FIssues->ListCutOff(static_cast<int>(FLastTransactionEnd));
  else if (FTokenizer.Started())  // between statements, or in a balance
    FIssues->EndsEarly(static_cast<int>(FLineCount));
}

// A tag outside the table. One with blanks or attributes after its name ("<NAME >",
// "</STMTTRN\t>", "<NAME lang=\"en\">"), as XML and SGML allow, with a namespace prefix
// ("<ofx:NAME>"), or unclosed ("<STMTTRN" cut at the next "<"), is the tag it names; an
// empty-element tag ("<MEMO />") and markup ("<!...", "<?...") stay as they are.
void TOFXReader::ProcessUnknown(std::u16string_view tag, std::u16string_view value) {
  const size_t blank = std::find_if(tag.begin(), tag.end(), [](char16_t c) { return c <= u' '; }) - tag.begin();
  // A root tag of another spelling counts as the listed one ("</OFC>", "</OFX:OFX >").
  if (const int root = RootTag(tag.substr(0, blank)); root != 0) {
    FLastTag = root < 0 ? kRootEnd : kRootStart;
    return ProcessUnusual(kTagTable.Info(FLastTag), tag, value);
  }
  if (blank < 2 || tag[1] == u'!' || tag[1] == u'?' || tag.ends_with(u"/>"))
    return ProcessUnusual(MakeInfo(tag, TTagKind::Other), tag, value);
  const size_t open = tag[1] == u'/' ? 2 : 1;
  const size_t nameEnd = blank == tag.size() && tag.ends_with(u'>') ? tag.size() - 1 : blank;
  std::u16string_view name = tag.substr(open, std::max(nameEnd, open) - open);
  if (const size_t colon = name.find(u':'); colon != std::u16string_view::npos && colon > 0)
    name.remove_prefix(colon + 1);
  else if (blank == tag.size() && tag.ends_with(u'>'))
    return ProcessUnusual(OtherTagInfo(tag), tag, value);
  FTagName.assign(tag.substr(0, open));
  FTagName.append(name);
  FTagName.push_back(u'>');
  ProcessUnusual(FindTag(FTagName), FTagName, value);
}

void TOFXReader::ProcessUnusual(const TTagInfo& info, std::u16string_view tag, std::u16string_view value) {
  if (info.Kind == TTagKind::RootStart) EndCutInput();
  if (info.Kind == TTagKind::RootEnd) FRootEnded = true;
  // A transaction's opening or closing tag in a statement touches nothing else.
  if (IsTransactionBoundary(info) && FPlainMode) return ProcessTransactionBoundary(info, tag);
  if (!IsPlainInStatement(info)) {
    ProcessSecurityList(info, value);
    ProcessStatementBoundary(info);
    ProcessStatus(info, value);
    if (!FInStatement) {
      DiscardCurrentIfEmpty();
      if (info.TransactionField >= 0) NoteValueOutsideTransaction();
      if (info.Kind == TTagKind::StmtTrnEnd || info.InvestmentEnd) TransactionEndWithoutTransaction();
      // A statement's end tag before its transactions, as a damaged file has, leaves them
      // here with no account to take them.
      if (info.Kind == TTagKind::StmtTrn || info.InvestmentStart) {
        FEndedEarlyStart = 0;
        if (FIssues) FIssues->OutsideStatement(static_cast<int>(FTokenizer.TagLine()));
      }
      if (info.Kind == TTagKind::LoanTrn && FIssues) FIssues->LoanTransaction(static_cast<int>(FTokenizer.TagLine()));
      return;
    }
    if (!ProcessStatementTag(info, value)) ProcessTransactionBoundary(info, tag);
  }
  if (info.TransactionField >= 0) {
    if (!FInTransaction) return NoteValueOutsideTransaction();
    SetField(info.TransactionField, FTokenizer.Value());
    FTransactionLines[info.TransactionField] = FTokenizer.ValueLine();
  }
}

// Another file's root start tag ends what the file before left open, as the end of the input
// would. Unless that file's root had ended, it was cut there: a transaction or security entry
// it left open is left out, rather than filled with the header text and values that follow.
void TOFXReader::EndCutInput() {
  const bool cut = !FRootEnded;
  FRootEnded = false;
  if (FInTransaction && !cut) CompleteTransaction();
  if (FInSecurityList) {
    // An entry cut off: its last value ran on into the header text after it.
    if (cut)
      for (std::u16string& text : FSecurity) text.clear();
    EndSecurityList();
  }
  if (FInTransaction) {
    if (FIssues) FIssues->CutByJoin(static_cast<int>(FTransactionStart), false);
    FInTransaction = false;
    FInTransferAccount = false;
    ClearFields();
  } else if (FInTransactionList && cut && FIssues) {
    FIssues->ListCutByJoin(static_cast<int>(FLastTransactionEnd));
  }
  if (FInStatement) CloseStatement();
}

// Ends the security list as its end tag would, registering the entry under way.
void TOFXReader::EndSecurityList() {
  TTagInfo listEnd;
  listEnd.Kind = TTagKind::SecListEnd;
  ProcessSecurityList(listEnd, {});
}

void TOFXReader::ProcessSecurityList(const TTagInfo& info, std::u16string_view value) {
  switch (info.Kind) {
    case TTagKind::SecList:
      if (FInTransaction) CompleteTransactionEarly();  // left without its end tags
      FInTransactionList = false;
      SetInSecurityList(true);
      FAfterSecInfo = false;
      for (std::u16string& text : FSecurity) text.clear();
      break;
    case TTagKind::SecInfo:
      // An entry left without its </SECINFO> is complete here, before the next one's
      // fields take its place.
      FSecurityDone = true;
      FAfterSecInfo = false;
      break;
    case TTagKind::SecInfoEnd:
      FSecurityDone = true;
      FAfterSecInfo = true;
      break;
    case TTagKind::SecListEnd:
      SetInSecurityList(false);
      FSecurityDone = true;
      break;
    case TTagKind::CardStatement:
    case TTagKind::BankStatement:
    case TTagKind::InvestmentStatement:
    case TTagKind::OfcStatement:
      // No statement lies inside a security list: the list's end tags are missing.
      if (FInSecurityList) {
        SetInSecurityList(false);
        FSecurityDone = true;
      }
      break;
    default:
      // After its SECINFO an entry names other securities (an option's underlying SECID),
      // whose identifier would otherwise be registered, nameless, over their own entries.
      if (FInSecurityList && !FAfterSecInfo && info.SecurityField >= 0) FSecurity[info.SecurityField] = value;
      break;
  }
  if (!FSecurityDone) return;
  if (!FSecurity[kSecId].empty())
    RegisterSecurityLookup(FSecurity[kSecId], FSecurity[kSecIdType], FSecurity[kSecName], FSecurity[kSecTicker]);
  for (std::u16string& text : FSecurity) text.clear();
  FSecurityDone = false;
}

// A status whose severity is ERROR tells that the server refused a request (a sign-on, a
// statement), whose answer then holds nothing to read: reported, as the file is no statement.
void TOFXReader::ProcessStatus(const TTagInfo& info, std::u16string_view value) {
  switch (info.Kind) {
    case TTagKind::Status:
      ReportServerError();  // the one before, left without its end tag
      FStatusLine = FTokenizer.TagLine();
      FStatusCode.clear();
      FStatusMessage.clear();
      FStatusError = false;
      break;
    case TTagKind::StatusCode: FStatusCode = value; break;
    case TTagKind::StatusMessage: FStatusMessage = value; break;
    case TTagKind::StatusSeverity: FStatusError = platform::SameText(value, u"ERROR"); break;
    case TTagKind::StatusEnd: ReportServerError(); break;
    default: break;
  }
}

// Reports the status read last when it is an error, once.
void TOFXReader::ReportServerError() {
  if (FStatusError && FIssues) FIssues->ServerError(static_cast<int>(FStatusLine), FStatusCode, FStatusMessage);
  FStatusError = false;
}

// Statement aggregates open and close here; an opening tag inside a statement first ends
// it and is then processed once more to open the next one.
void TOFXReader::ProcessStatementBoundary(const TTagInfo& info) {
  const bool opening = info.Kind == TTagKind::CardStatement || info.Kind == TTagKind::BankStatement ||
                       info.Kind == TTagKind::InvestmentStatement || info.Kind == TTagKind::OfcStatement ||
                       (info.Kind == TTagKind::BankTranList && !FInStatement);
  if (opening && ContinuesOfcStatement(info.Kind)) return;
  if (opening) {
    if (FInStatement) {
      CloseStatement();
      FReprocess = true;
    } else {
      OpenStatement(info.Kind);
    }
    FInLedgerBalance = false;
  } else if (info.Kind == TTagKind::StatementEnd) {
    if (FInStatement) CloseStatement();
    FInLedgerBalance = false;
  }
}

// The first STMTRS of an OFC statement belongs to the ACCTSTMT that named its account.
bool TOFXReader::ContinuesOfcStatement(TTagKind kind) {
  if (kind != TTagKind::BankStatement || !FInOfcStatement || FOfcStmtRsSeen) return false;
  FOfcStmtRsSeen = true;
  return true;
}

void TOFXReader::OpenStatement(TTagKind kind) {
  DiscardCurrentIfEmpty();
  FInOfcStatement = kind == TTagKind::OfcStatement;
  FOfcStmtRsSeen = false;
  auto* account = new TParsedAccount(FFileName);  // lives in the account registry
  FOpened.push_back(account);
  FCurrent = account;
  FInCardStatement = kind == TTagKind::CardStatement;
  switch (kind) {
    case TTagKind::CardStatement:
      account->SetAccountType(2);
      account->SetAccountRawType(u"Credit Card");
      break;
    case TTagKind::InvestmentStatement:
      account->SetAccountType(4);
      account->SetAccountRawType(u"Investment");
      break;
    default:
      account->SetAccountType(1);
      account->SetAccountRawType(u"Bank");
      break;
  }
  SetInStatement(true);
}

void TOFXReader::CloseStatement() {
  if (FInTransaction) CompleteTransactionEarly();
  FInTransactionList = false;
  SetInStatement(false);
  FInOfcStatement = false;
  FInCardStatement = false;
  FInCardTarget = false;
  FInTransferAccount = false;
}

bool TOFXReader::ProcessStatementTag(const TTagInfo& info, std::u16string_view value) {
  if (FInTransferAccount && IsAccountField(info.Kind)) return true;
  TParsedAccount& account = *FCurrent;
  switch (info.Kind) {
    case TTagKind::AcctId:
      // In a bank statement a card target names the card a payment went to, not this account.
      if (FInCardTarget) {
        if (FInCardStatement) OpenCardTarget(value);
      } else {
        account.SetAccountID(value);
      }
      return true;
    case TTagKind::CardTarget: FInCardTarget = true; return true;
    case TTagKind::CardTargetEnd: FInCardTarget = false; return true;
    case TTagKind::TransferAccount: FInTransferAccount = true; return true;
    case TTagKind::InvAccountFrom: FInTransferAccount = FInTransaction; return true;  // else the statement's own
    case TTagKind::TransferAccountEnd: FInTransferAccount = false; return true;
    case TTagKind::BankId: account.SetBankID(value); return true;
    case TTagKind::BranchId: account.SetBranchID(value); return true;
    case TTagKind::IntuBid: account.SetIntuBID(value); return true;
    case TTagKind::Org: account.SetFinancialOrganization(value); return true;
    case TTagKind::Fid: account.SetFinancialOrganizationID(value); return true;
    case TTagKind::AcctType: SetAccountType(value); return true;
    case TTagKind::CurDef: account.SetCurrency(value); return true;
    case TTagKind::Currency: FInCurrency = FInTransaction; return true;
    case TTagKind::CurrencyEnd: FInCurrency = false; return true;
    case TTagKind::CurSym:
      if (FInCurrency) FTransactionCurrency = platform::Trim(value);
      return true;
    case TTagKind::CorrectAction: {
      const std::u16string action = platform::Trim(value);
      FCorrects = FInTransaction && (platform::SameText(action, u"REPLACE") || platform::SameText(action, u"DELETE"));
      return true;
    }
    case TTagKind::LedgerBal: FInLedgerBalance = true; return true;
    case TTagKind::LedgerBalEnd: FInLedgerBalance = false; return true;
    case TTagKind::BalAmt:
      if (!FInLedgerBalance) return false;
      SetLedgerBalance(value);
      return true;
    case TTagKind::OfcLedger:
      if (FInOfcStatement) SetLedgerBalance(value);
      return FInOfcStatement;
    default:
      return false;
  }
}

// OFC gives the account type as a number; it is named as OFX names it.
void TOFXReader::SetAccountType(std::u16string_view value) {
  static constexpr std::u16string_view kOfcTypes[] = {u"CHECKING", u"SAVINGS", u"CREDITCARD", u"MONEYMRKT",
                                                      u"CREDITLINE"};
  const size_t code = value.size() == 1 ? static_cast<size_t>(value[0]) - u'0' : std::size(kOfcTypes);
  if (FInOfcStatement && code < std::size(kOfcTypes)) value = kOfcTypes[code];
  TParsedAccount& account = *FCurrent;
  account.SetAccountName(value);
  account.SetAccountRawType(value);
  account.SetAccountType(TParsedAccount::GetAccountType(value));
}

// The fields the account a transaction names shares with the statement's own account.
bool TOFXReader::IsAccountField(TTagKind kind) {
  return kind == TTagKind::AcctId || kind == TTagKind::BankId || kind == TTagKind::BranchId ||
         kind == TTagKind::AcctType;
}

// A card-transfer target: the first ACCTID fills the sub-account; another one opens a
// copy of the account for it, which takes the following transactions.
void TOFXReader::OpenCardTarget(std::u16string_view subAccountId) {
  TParsedAccount& from = *FCurrent;
  if (from.SubAccountID().empty()) {
    from.SetSubAccountID(subAccountId);
    return;
  }
  if (from.SubAccountID() == subAccountId) return;
  auto* account = new TParsedAccount(FFileName);  // lives in the account registry
  account->TakeTextsOf(from);
  account->SetAccountType(from.AccountType());
  account->SetSubAccountID(subAccountId);
  FOpened.push_back(account);
  FCurrent = account;
}

// The balance is read with the amount recognition; the raw text handed on is one the
// balance parse reads back in any culture.
void TOFXReader::SetLedgerBalance(std::u16string_view value) {
  double balance = 0;
  if (TryConvertAmount(value, balance, false)) {
    FCurrent->SetBalance(balance);
    FCurrent->SetRawBalance(LocaleNumberText(balance));
  } else {
    FCurrent->SetRawBalance(std::u16string_view());
    if (value.empty()) return;
    // Read as 0, as reported: the running balances would otherwise read the raw text with
    // the locale's number reading, which takes "1e308" and gives a balance of 309 digits.
    FCurrent->SetBalance(0);
    Unreadable(FTokenizer.ValueLine(), value, TReplacement::Zero);
  }
}

bool TOFXReader::IsTransactionBoundary(const TTagInfo& info) {
  return info.Kind == TTagKind::StmtTrn || info.Kind == TTagKind::StmtTrnEnd || info.Kind == TTagKind::TranListEnd ||
         info.InvestmentStart || info.InvestmentEnd;
}

void TOFXReader::ProcessTransactionBoundary(const TTagInfo& info, std::u16string_view tag) {
  if (info.Kind == TTagKind::StmtTrn || info.InvestmentStart) {
    if (FInTransaction) {
      CompleteTransaction();
      FReprocess = true;
      return;
    }
    FInTransaction = true;
    FInTransactionList = true;
    FTransactionStart = FTokenizer.TagLine();
    FEndedEarlyStart = 0;
    FValueAfterEarlyEnd = false;
    if (info.Kind == TTagKind::StmtTrn)
      FInvestmentAction.clear();
    else
      FInvestmentAction.assign(tag.substr(1, tag.size() - 2));
    ClearFields();
  } else if (info.Kind == TTagKind::StmtTrnEnd || info.Kind == TTagKind::TranListEnd || info.InvestmentEnd) {
    // The list's end ends a transaction left without its end tag too: the positions and
    // balances after it would otherwise fill its fields.
    const bool listEnd = info.Kind == TTagKind::TranListEnd;
    if (FInTransaction) {
      if (listEnd)
        CompleteTransactionEarly();
      else
        CompleteTransaction();
    } else if (!listEnd) {
      TransactionEndWithoutTransaction();
    }
    if (listEnd) FInTransactionList = false;
  } else if (info.Kind == TTagKind::LoanTrn) {
    // A loan statement's transaction after one of this statement's left without its end
    // tags: it ends that one, and its own values are not read.
    if (FInTransaction) CompleteTransaction();
    if (FIssues) FIssues->LoanTransaction(static_cast<int>(FTokenizer.TagLine()));
  }
}

void TOFXReader::CompleteTransaction() {
  FInTransaction = false;
  FLastTransactionEnd = FTokenizer.TagLine();
  FInTransferAccount = false;
  // An aggregate that holds no value (what a transaction deleted by hand leaves of its
  // lines: "<STMTTRN>" alone, or with its "</STMTTRN>") is no transaction.
  if (!HasFieldText()) {
    ClearFields();
    return;
  }
  CheckCurrency();
  // The transaction it corrects is shown too, and counted in the balances: reported.
  if (FCorrects && FIssues) FIssues->Correction(static_cast<int>(FTransactionStart));
  auto T = std::make_unique<TParsedTransaction>();
  FillTransaction(*T);
  // Enhanced while its texts are the newest in the arena: they grow where they lie.
  T->EnhanceMemo();
  T->SetRow(++FCounter);
  FCurrent->AddTransaction(T.get());
  T.release();  // listed in the account, which frees what the host does not take
  ClearFields();
}

// An amount in another currency than the account's is shown in the account's: reported.
void TOFXReader::CheckCurrency() {
  if (FTransactionCurrency.empty() || !FIssues) return;
  const std::u16string account = platform::Trim(FCurrent->Currency());
  if (!account.empty() && !platform::SameText(FTransactionCurrency, account))
    FIssues->ForeignCurrency(static_cast<int>(FTransactionStart), FTransactionCurrency, account);
}

bool TOFXReader::HasFieldText() const {
  for (int field = 0; field < kTransactionFieldCount; ++field)
    if (!Field(field).empty()) return true;
  return false;
}

// Completed by an end tag not its own; the values that still follow it are noted.
void TOFXReader::CompleteTransactionEarly() {
  CompleteTransaction();
  FEndedEarlyStart = FTransactionStart;
  FValueAfterEarlyEnd = false;
}

// A transaction's end tag with none open: after one completed early with values following,
// those values were its own, and lost.
void TOFXReader::TransactionEndWithoutTransaction() {
  if (FEndedEarlyStart != 0 && FValueAfterEarlyEnd && FIssues)
    FIssues->EndedEarly(static_cast<int>(FEndedEarlyStart));
  FEndedEarlyStart = 0;
  FValueAfterEarlyEnd = false;
}

void TOFXReader::Unreadable(size_t line, std::u16string_view text, TReplacement replacement) const {
  if (FIssues) FIssues->Unreadable(static_cast<int>(line), text, replacement);
}

// A captured date text; one that does not decode gives 0 and is reported. Statements
// repeat their dates, so the last text decoded is remembered.
TDate TOFXReader::FieldDate(int field) {
  const std::u16string_view text = Field(field);
  if (!platform::SameChars(text, FLastDateText)) {
    FLastDateRead = TOFXParser::TryOFXStrToDate(text, FLastDate);
    FLastDateText = text;
  }
  if (!FLastDateRead) Unreadable(FTransactionLines[field], text, TReplacement::NoDate);
  return FLastDate;
}

// A captured amount text; one that does not read gives 0 and is reported.
double TOFXReader::FieldAmount(int field) const {
  double value = 0;
  const std::u16string_view text = Field(field);
  if (ReadSmallPlainAmount(text, value)) return value;
  if (!TryConvertAmount(text, value, false)) Unreadable(FTransactionLines[field], text, TReplacement::Zero);
  return value;
}

void TOFXReader::FillTransaction(TParsedTransaction& T) {
  auto f = [this](int field) { return Field(field); };
  // Each date text is decoded once; the first of posted, user, settle and trade is the date.
  static constexpr int kDateFields[] = {kDtPosted, kDtUser, kDtSettle, kDtTrade};
  std::array<TDate, std::size(kDateFields)> dates{};  // by place in kDateFields
  TDate date = 0;
  bool dated = false;
  for (size_t k = 0; k < dates.size(); ++k) {
    if (f(kDateFields[k]).empty()) continue;
    dates[k] = FieldDate(kDateFields[k]);
    if (!dated) {
      date = dates[k];
      T.SetDate(date);
      dated = true;
    }
  }
  if (!dated && FIssues) FIssues->Undated(static_cast<int>(FTransactionStart));
  auto dateOr = [&](size_t k) { return f(kDateFields[k]).empty() ? date : dates[k]; };
  T.SetInitiatedDate(dateOr(1));  // kDtUser
  T.SetSettleDate(dateOr(2));      // kDtSettle
  T.SetTradeDate(dateOr(3));       // kDtTrade
  if (FFieldsSet & FieldBits({kOptSellType, kOptBuyType})) {
    if (!f(kOptSellType).empty()) T.SetOptionSellType(f(kOptSellType));
    if (!f(kOptBuyType).empty()) T.SetOptionBuyType(f(kOptBuyType));
  }
  if (!f(kAmount).empty()) {
    const double amount = FieldAmount(kAmount);
    if (amount > 0)
      T.SetAmountIn(amount);
    else
      T.SetAmountOut(amount == 0 ? 0.0 : -amount);
  }
  // Room for the usual texts at once, rather than a step per text.
  size_t characters = 0, texts = 0;
  for (int field : {kMemo, kName, kCheckNum, kFitId, kTrnType})
    if (!f(field).empty()) {
      characters += f(field).size();
      ++texts;
    }
  T.ReserveTexts(characters, texts);
  if (!f(kMemo).empty()) T.SetMemo(f(kMemo));
  if (!f(kName).empty()) T.SetPayee(f(kName));
  if (!f(kCheckNum).empty()) T.SetCheckNum(f(kCheckNum));
  if (!f(kFitId).empty()) T.SetReference(f(kFitId));
  if (!FInvestmentAction.empty()) T.SetInvestmentAction(FInvestmentAction);
  if (!f(kTrnType).empty()) T.SetTransType(f(kTrnType));
  // The investment fields, which bank and card statements lack.
  if ((FFieldsSet & FieldBits({kUniqueId, kUnitPrice, kCommission, kUnits, kFees, kMarkup})) == 0) return;
  if (!f(kUniqueId).empty()) {
    T.SetSecurityID(f(kUniqueId));
    T.SetSecurityType(f(kUniqueIdType));
  }
  if (!f(kUnitPrice).empty()) T.SetPrice(FieldAmount(kUnitPrice));
  if (!f(kCommission).empty()) T.SetCommission(FieldAmount(kCommission));
  if (!f(kUnits).empty()) T.SetQuantity(FieldAmount(kUnits));
  if (!f(kFees).empty()) T.SetFees(FieldAmount(kFees));
  if (!f(kMarkup).empty()) T.SetMarkup(FieldAmount(kMarkup));
}

void TOFXReader::SetFieldAgain(int field, std::u16string_view value) {
  FFieldGarbage += FFieldSpans[field].Size;
  FFieldSpans[field] = {FTokenizer.KeepValue(), value.size()};
  if (FFieldGarbage > kMaxFieldGarbage && FFieldGarbage > FTokenizer.KeptSize() / 2) CompactFields();
}

void TOFXReader::CompactFields() {
  std::u16string live;
  for (int field = 0; field < kTransactionFieldCount; ++field) {
    const std::u16string_view text = Field(field);
    FFieldSpans[field] = {live.size(), text.size()};
    live.append(text);
  }
  FTokenizer.ReleaseKept();
  const size_t start = FTokenizer.Keep(live);
  for (TFieldSpan& span : FFieldSpans) span.Start += start;
  FFieldGarbage = 0;
}

void TOFXReader::ClearFields() {
  FInCurrency = false;
  FTransactionCurrency.clear();
  FCorrects = false;
  FTokenizer.ReleaseKept();
  FFieldsSet = 0;
  FFieldGarbage = 0;
}

// Outside a statement an account that received no transaction is dropped.
void TOFXReader::DiscardCurrentIfEmpty() {
  if (!FCurrent || FCurrent->HasTransactions()) return;
  std::erase(FOpened, FCurrent);
  delete FCurrent;
  FCurrent = nullptr;
}

// Newest-first statements run their balances backwards, so that every transaction holds
// the balance after it and the newest the statement's ledger balance.
void TOFXReader::ApplyBalance(TParsedAccount* account) {
  const auto& list = account->Transactions();
  const bool backwards = list.size() > 1 && list.front()->Date() > list.back()->Date();
  account->ApplyBalance(backwards, backwards);
}

void TOFXReader::Deliver() {
  for (TParsedAccount* account : FOpened) DeliverAccount(account);
}

void TOFXReader::DeliverAccount(TParsedAccount* account) {
  ApplyBalance(account);
  account->PopulateSecurities();
  // The host may free a transaction it was given, which unlists it.
  int delivered = 0;
  account->VisitTransactions([this, &delivered](TParsedTransaction* T) {
    if (FViewCallback) FViewCallback(std::unique_ptr<TParsedTransaction>(T));
    return !FLoadCallback || FLoadCallback(1, delivered++);
  });
}

void TOFXReader::Finish() {
  if (FCurrent) {
    if (FCurrent->HasTransactions()) {
      ApplyBalance(FCurrent);
      FCurrent->PopulateSecurities();
    } else {
      DiscardCurrentIfEmpty();
    }
  }
  if (FLoadCallback) FLoadCallback(2, 0);
}

}  // namespace statement
