/*
 * Turns parsed accounts, transactions and securities into the lines of an OFX file in its SGML
 * form, appending to a TStrings list. Every setting lives in one process-wide TOptions reached
 * through Options(); the setters change it and every writer call reads it. The chosen target
 * program is an index into the list that FillOFXVersions or FillQFXVersions built, and IsOFXTarget
 * and IsQFXTarget compare that index to alter dates, names, tags and limits. Because the output
 * nests, callers write AddOFXHeader, then per account AddAccountTypeHeader and AddAccountHeader,
 * its transactions, AddAccountFooter and AddAccountTypeFooter, and finally AddOFXFooter.
 */
#include "statement/OFXWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "statement/ParserCommons.h"
#include "statement/utils_cmd.h"

namespace statement {

namespace {

using platform::Trim;
using platform::UpperCase;

constexpr std::u16string_view kDefaultDateFormat = u"yyyyMMDDHHNNSS\".000\"";
constexpr std::u16string_view kAmountFormat = u"0.00;-0.00";
constexpr std::u16string_view kUnitsFormat = u"0.0000;-0.0000";
constexpr std::u16string_view kInitialAccountID = u"10000001";
constexpr std::u16string_view kInitialBankID = u"122000661";

enum TOFXTarget {
  kRegularOFX, kQBOnline, kYNAB, kIBank, kAriett, kMSMoney99, kGoDaddy, kPeachTree, kDominio, kXero,
  kSimplyAccounting, kOFXTargetCount
};
constexpr const char16_t* kOFXTargetNames[kOFXTargetCount] = {
    u"Regular OFX", u"QB Online", u"YNAB", u"iBank", u"Ariett", u"MS Money 99", u"GoDaddy Outright",
    u"PeachTree", u"Dom\u00EDnio Cont\u00E1bil", u"Xero", u"Simply Accounting"};

enum TQFXTarget { kQuicken2018, kQuicken2017, kQuicken2016, kQuicken2015, kQFXYNAB, kAsRegularQFX, kQFXTargetCount };
constexpr const char16_t* kQFXTargetNames[kQFXTargetCount] = {
    u"Quicken 2018", u"Quicken 2017", u"Quicken 2016", u"Quicken 2015", u"YNAB", u"As regular QFX"};

// No list position is negative, so a target keeps this value and never matches until a Fill call
// has given it a position.
constexpr int kUnknownTarget = -2;

struct TOptions {
  int OFXVersion = 0;
  // -3 matches no position, so no QFX target applies until SetQFXVersion chooses one.
  int QFXVersion = -3;
  std::u16string Encoding = u"Western";
  std::u16string DefaultAccountType = u"CHECKING";
  std::u16string DefaultAccountID{kInitialAccountID};
  std::u16string DefaultBankID{kInitialBankID};
  std::u16string DefaultCurrency = u"USD";
  bool ForceCurrency = false;
  std::u16string BranchID;
  bool KeepAsInSource = false;
  bool CloseAllTags = false;
  bool NonNumericChecks = true;
  bool SwitchPayeeDescription = false;
  bool AddDescriptionToPayee = false;
  bool PayeeMemoDuplicate = true;
  int MemoLimit = 255;
  bool GenerateUniqueReference = false;
  bool DeterministicReference = false;
  bool SplitSeparate = true;
  // Position of each target in the list FillOFXVersions built; kUnknownTarget until then.
  int OFXIndex[kOFXTargetCount];
  int QFXIndex[kQFXTargetCount];
  // Numbers generated references; only ResetOptions sets it back to 0.
  int RowCounter = 0;

  TOptions() {
    std::fill(std::begin(OFXIndex), std::end(OFXIndex), kUnknownTarget);
    std::fill(std::begin(QFXIndex), std::end(QFXIndex), kUnknownTarget);
  }
};

// A function-local static, created on first use and shared by every writer call, so settings last
// until changed or reset.
TOptions& Options() {
  static TOptions options;
  return options;
}

// Example: after FillOFXVersions on any list, kYNAB is at position 2, so SetOFXVersion(2) makes
// this true for kYNAB alone.
bool IsOFXTarget(TOFXTarget target) {
  const int index = Options().OFXIndex[target];
  return index != kUnknownTarget && Options().OFXVersion == index;
}

bool IsQFXTarget(TQFXTarget target) {
  const int index = Options().QFXIndex[target];
  return index != kUnknownTarget && Options().QFXVersion == index;
}

bool IsWestern() { return platform::SameText(Options().Encoding, u"Western"); }

// A negative count is clamped to 0 and gives an empty string.
std::u16string Left(std::u16string_view s, int count) {
  return std::u16string(platform::LeftChars(s, static_cast<size_t>(std::max(count, 0))));
}

std::u16string Amount(double value) { return platform::FormatFloat(kAmountFormat, value); }
std::u16string Units(double value) { return platform::FormatFloat(kUnitsFormat, value); }

// Whole hours local time is ahead of UTC, within -12..12; 0 when unknown.
int LocalOffsetHours() {
  int minutes = 0;
  if (!platform::TryLocalOffsetFromUtc(minutes)) return 0;
  // Integer division truncates toward zero, so -330 minutes gives -5 and 345 gives 5.
  return std::clamp(minutes / 60, -12, 12);
}

// The counter rises on every call, so two references made within the same stamp still differ,
// ending in R1, R2 and so on.
std::u16string GeneratedReference(std::u16string_view stampFormat) {
  return platform::FormatDateTime(stampFormat, platform::Now()) + u"R" +
         platform::U(std::to_string(++Options().RowCounter));
}

// Removes every "<br>" (any case), "<" and ">".
std::u16string WithoutMarkup(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // The extra 3 plus the loop's own step skip all four characters, so "a<BR>b" becomes "ab" and
    // "<b>" becomes "b".
    if (s[i] == u'<' && i + 4 <= s.size() && platform::SameText(s.substr(i, 4), u"<br>")) {
      i += 3;
      continue;
    }
    if (s[i] != u'<' && s[i] != u'>') out.push_back(s[i]);
  }
  return out;
}

// Statement aggregates of a kind.
struct TAggregates {
  const char16_t* MessageSet;
  const char16_t* Response;
  const char16_t* Statement;
  const char16_t* Account;
  const char16_t* TransactionList;
};

const TAggregates& AggregatesOf(uint8_t kind) {
  static const TAggregates card{u"CREDITCARDMSGSRSV1", u"CCSTMTTRNRS", u"CCSTMTRS", u"CCACCTFROM", u"BANKTRANLIST"};
  static const TAggregates investment{u"INVSTMTMSGSRSV1", u"INVSTMTTRNRS", u"INVSTMTRS", u"INVACCTFROM",
                                      u"INVTRANLIST"};
  static const TAggregates bank{u"BANKMSGSRSV1", u"STMTTRNRS", u"STMTRS", u"BANKACCTFROM", u"BANKTRANLIST"};
  // Kind 2 takes the card names and 4 the investment names; any other kind falls back to bank.
  // Cards still use BANKTRANLIST.
  return kind == 2 ? card : kind == 4 ? investment : bank;
}

std::u16string Open(const char16_t* name) { return u"<" + std::u16string(name) + u">"; }
std::u16string Close(const char16_t* name) { return u"</" + std::u16string(name) + u">"; }

uint8_t KindOfType(uint8_t accountType) {
  // Type 0 means unknown, so the default account type text decides; every type other than 2 or 4
  // counts as bank kind 1.
  const uint8_t type = accountType != 0 ? accountType : TParsedAccount::GetAccountType(Options().DefaultAccountType);
  return type == 2 || type == 4 ? type : 1;
}

void AddStatus(TStrings& OFXLines) {
  OFXLines.push_back(u"<STATUS>");
  TOFXWriter::AddOFXTag(OFXLines, u"<CODE>", u"0");
  TOFXWriter::AddOFXTag(OFXLines, u"<SEVERITY>", u"INFO");
  // Dominio gets no MESSAGE element.
  if (!IsOFXTarget(kDominio)) TOFXWriter::AddOFXTag(OFXLines, u"<MESSAGE>", u"OK");
  OFXLines.push_back(u"</STATUS>");
}

double WrittenAmount(const TParsedTransaction& T) { return T.SplitPart() ? T.SplitAmount() : T.Amount(); }

// A split part takes its parent's date, its category before the parent's payee and, when
// it has none, a memo from the parent.
void PreparePart(const TParsedTransaction& parent, TParsedTransaction& part) {
  part.SetDate(parent.Date());
  // Changes the part itself; with category "Food" and parent payee "Shop" the payee becomes "Food-
  // Shop".
  part.SetMappedPayee(std::u16string(part.RawCategory()) + u"- " + std::u16string(parent.MappedPayee()));
  if (part.Memo().empty())
    part.SetMemo(part.RawCategory().empty() ? std::u16string(parent.Memo())
                                            : std::u16string(part.RawCategory()) + u" - " + std::u16string(parent.Memo()));
}

bool CheckFlag(const TParsedTransaction& T, std::u16string_view checkNum) {
  // Card accounts never flag checks. With NonNumericChecks any text counts; otherwise it must
  // parse as a non-zero integer, so "0012" flags, while "0" and "A12" do not.
  if (checkNum.empty()) return false;
  const uint8_t kind = T.Account() ? TOFXWriter::AccountKind(*T.Account()) : KindOfType(0);
  if (kind == 2) return false;
  if (Options().NonNumericChecks) return true;
  int number = 0;
  return platform::TryStrToInt(checkNum, number) && number != 0;
}

// Name and memo as written: options applied, cut, reduced and with Reference2.
void PrepareNameAndMemo(const TParsedTransaction& T, std::u16string_view checkNum, bool checkFlag,
                        std::u16string& name, std::u16string& memo) {
  const TOptions& o = Options();
  name = WithoutMarkup(T.MappedPayee());
  memo = WithoutMarkup(T.Memo());
  // For Western encoding the texts are cut to 255 and reduced before the options apply, so a swap
  // or join works on reduced text.
  if (IsWestern()) {
    name = TOFXWriter::NormalizeASCII(Left(Trim(name), 255));
    memo = TOFXWriter::NormalizeASCII(Left(Trim(memo), 255));
  }
  if (o.SwitchPayeeDescription) std::swap(name, memo);
  // An empty memo leaves a trailing space that the later Trim removes.
  if (o.AddDescriptionToPayee) name = name + u" " + memo;
  if (o.PayeeMemoDuplicate) {
    // Both empty gives "CHECK n" for a check, else "No Payee". One empty copies the other across,
    // unless a check is flagged.
    if (name.empty() && memo.empty())
      name = checkFlag ? u"CHECK " + std::u16string(checkNum) : u"No Payee";
    else if (memo.empty() && !checkFlag)
      memo = name;
    else if (name.empty() && !checkFlag)
      name = CleanupMemoForPayee(memo);
  }
  // Names are cut to 32 characters except for the YNAB targets, which allow 255.
  const int nameLimit = IsOFXTarget(kYNAB) || IsQFXTarget(kQFXYNAB) ? 255 : 32;
  name = TOFXWriter::NormalizeASCII(Left(Trim(name), nameLimit));
  memo = TOFXWriter::NormalizeASCII(Left(Trim(memo), o.MemoLimit));
  // AddOFXTag writes values unescaped, so each "&" becomes a space.
  std::replace(name.begin(), name.end(), u'&', u' ');
  std::replace(memo.begin(), memo.end(), u'&', u' ');
  // Reference2 is appended after the memo was cut, so the written memo can run longer than
  // MemoLimit.
  memo = Trim(memo + u" " + std::u16string(T.Reference2()));
}

std::u16string Reference(const TParsedTransaction& T, std::u16string_view name) {
  const TOptions& o = Options();
  // The source reference wins unless unique references are forced.
  if (!T.Reference().empty() && !o.GenerateUniqueReference) return std::u16string(T.Reference());
  if (o.DeterministicReference)
    return u"R" + FNV1aHash(TOFXWriter::OFXDateToStr(T.Date()) + Amount(WrittenAmount(T)) + UpperCase(Left(name, 30)));
  return GeneratedReference(u"YYYYMMDDHHNNSSZZZ");
}

void WriteStatementTransaction(TStrings& OFXLines, TParsedTransaction& T) {
  const double amount = WrittenAmount(T);
  // Stores the check number back in T without markup, so later readers of T see it cleaned.
  T.SetCheckNum(WithoutMarkup(T.CheckNum()));
  const std::u16string checkNum(T.CheckNum());
  const bool checkFlag = CheckFlag(T, checkNum);
  OFXLines.push_back(u"<STMTTRN>");
  // A positive amount is a credit. Zero or negative is a CHECK when a check is flagged and the
  // target is not Xero, else a DEBIT.
  const char16_t* type = amount > 0 ? u"CREDIT" : checkFlag && !IsOFXTarget(kXero) ? u"CHECK" : u"DEBIT";
  TOFXWriter::TransactionItemToOFX(OFXLines, u"<TRNTYPE>", type);
  TOFXWriter::TransactionItemToOFX(OFXLines, u"<DTPOSTED>", TOFXWriter::OFXDateToStr(T.Date()));
  TOFXWriter::TransactionItemToOFX(OFXLines, u"<TRNAMT>", Amount(amount));
  std::u16string name, memo;
  PrepareNameAndMemo(T, checkNum, checkFlag, name, memo);
  // Takes the final name, after every option and cut, for a deterministic reference.
  TOFXWriter::TransactionItemToOFX(OFXLines, u"<FITID>", Reference(T, name));
  if (IsOFXTarget(kDominio))
    TOFXWriter::TransactionItemToOFX(
        OFXLines, u"<CHECKNUM>", platform::FormatDateTime(u"yyyyMMDD", T.Date()) + platform::U(std::to_string(T.Row())));
  else if (checkFlag)
    TOFXWriter::TransactionItemToOFX(OFXLines, u"<CHECKNUM>", Left(checkNum, 12));
  // Dominio leaves out NAME when the memo already begins with it.
  if (!(IsOFXTarget(kDominio) && memo.starts_with(name))) TOFXWriter::TransactionItemToOFX(OFXLines, u"<NAME>", name);
  TOFXWriter::TransactionItemToOFX(OFXLines, u"<MEMO>", memo);
  OFXLines.push_back(u"</STMTTRN>");
}

// The transactions T is written as: its non-zero split parts, prepared, when it is a split
// parent and split parts are written separately (parts hold no parts); otherwise T itself.
std::vector<TParsedTransaction*> WrittenItems(TParsedTransaction& T) {
  // A part's own list is not walked, so parts are written one level deep.
  if (!T.SplitParent() || !Options().SplitSeparate) return {&T};
  std::vector<TParsedTransaction*> items;
  // Walks a copy of the part list while PreparePart changes each part.
  for (TParsedTransaction* part : std::vector<TParsedTransaction*>(T.Split())) {
    PreparePart(T, *part);
    // Parts with a zero amount are dropped, so a parent whose parts are all zero writes nothing.
    if (part->SplitAmount() != 0) items.push_back(part);
  }
  return items;
}

}  // namespace

void TOFXWriter::SetOFXVersion(int index) { Options().OFXVersion = index; }
void TOFXWriter::SetQFXVersion(int index) { Options().QFXVersion = index; }
void TOFXWriter::SetEncoding(std::u16string_view encoding) { Options().Encoding = encoding; }
void TOFXWriter::SetDefaultAccountType(std::u16string_view s) { Options().DefaultAccountType = s; }
void TOFXWriter::SetDefaultAccountID(std::u16string_view s) {
  // An empty ID restores the initial default rather than leaving the element empty.
  Options().DefaultAccountID = s.empty() ? kInitialAccountID : s;
}
void TOFXWriter::SetDefaultBankID(std::u16string_view s) { Options().DefaultBankID = s.empty() ? kInitialBankID : s; }
void TOFXWriter::SetDefaultCurrency(std::u16string_view s) { Options().DefaultCurrency = s; }
// The currency is stored even when force is false, so it also becomes the default.
void TOFXWriter::SetForceCurrency(bool force, std::u16string_view currency) {
  Options().ForceCurrency = force;
  Options().DefaultCurrency = currency;
}
// An empty branch makes AddOFXTag leave out BRANCHID.
void TOFXWriter::SetBranchID(std::u16string_view s) { Options().BranchID = Trim(s); }
void TOFXWriter::SetKeepAsInSource(bool keep) { Options().KeepAsInSource = keep; }
void TOFXWriter::SetCloseAllTags(bool close) { Options().CloseAllTags = close; }
void TOFXWriter::SetNonNumericChecks(bool allow) { Options().NonNumericChecks = allow; }
void TOFXWriter::SetSwitchPayeeDescription(bool value) { Options().SwitchPayeeDescription = value; }
void TOFXWriter::SetAddDescriptionToPayee(bool value) { Options().AddDescriptionToPayee = value; }
void TOFXWriter::SetPayeeMemoDuplicate(bool value) { Options().PayeeMemoDuplicate = value; }
// The flag is ignored, so the limit always applies; a negative limit empties every memo.
void TOFXWriter::SetLimitMemo(bool /*value*/, int limit) { Options().MemoLimit = limit; }
void TOFXWriter::SetGenerateUniqueReference(bool value) { Options().GenerateUniqueReference = value; }
void TOFXWriter::SetDeterministicReference(bool value) { Options().DeterministicReference = value; }
void TOFXWriter::MakeSplitTransactionsSeparate(bool value) { Options().SplitSeparate = value; }
std::u16string TOFXWriter::GetDefaultCurrency() { return Options().DefaultCurrency; }
std::u16string TOFXWriter::GetDefaultBankID() { return Options().DefaultBankID; }
std::u16string TOFXWriter::GetDefaultAccountID() { return Options().DefaultAccountID; }
std::u16string TOFXWriter::GetDefaultAccountType() { return Options().DefaultAccountType; }
// Also returns every target to kUnknownTarget, so the version lists must be filled again before
// targets match.
void TOFXWriter::ResetOptions() { Options() = TOptions(); }

void TOFXWriter::FillOFXVersions(TStrings& list) {
  list.clear();
  // Clears first, so the positions run 0 to 10 in enum order.
  for (int i = 0; i < kOFXTargetCount; ++i) {
    Options().OFXIndex[i] = static_cast<int>(list.size());
    list.emplace_back(kOFXTargetNames[i]);
  }
}

void TOFXWriter::FillQFXVersions(TStrings& list) {
  // Does not clear, so positions follow existing entries: with three entries already there,
  // Quicken 2018 gets 3.
  for (int i = 0; i < kQFXTargetCount; ++i) {
    Options().QFXIndex[i] = static_cast<int>(list.size());
    list.emplace_back(kQFXTargetNames[i]);
  }
}

void TOFXWriter::FillOFXEncoding(TStrings& list) {
  list.clear();
  for (const char16_t* name : {u"Western", u"UTF8", u"Polish", u"Hebrew", u"Japanese"}) list.emplace_back(name);
}

void TOFXWriter::FillCurrencies(TStrings& list) {
  static constexpr std::u16string_view kCodes =
      u"USD,GBP,EUR,AUD,CAD,NZD,BRL,AED,AFN,ALL,AMD,ANG,AOA,ARS,AUD,AWG,AZN,BAM,BBD,BDT,BGN,BHD,BIF,BMD,BND,BOB,"
      u"BRL,BSD,BTN,BWP,BYR,BZD,CAD,CDF,CHF,CLP,CNY,COP,CRC,CUC,CUP,CVE,CZK,DJF,DKK,DOP,DZD,EGP,ERN,ETB,EUR,FJD,"
      u"FKP,GBP,GEL,GGP,GHS,GIP,GMD,GNF,GTQ,GYD,HKD,HNL,HRK,HTG,HUF,IDR,ILS,IMP,INR,IQD,IRR,ISK,JAD,JEP,JMD,JOD,"
      u"JPY,KES,KGS,KHR,KMF,KPW,KRW,KWD,KYD,KZT,LAK,LBP,LKR,LRD,LSL,LTL,LVL,LYD,MAD,MDL,MGA,MKD,MMK,MNT,MOP,MRO,"
      u"MUR,MVR,MWK,MXN,MXP,MYR,MZN,NAD,NGN,NIO,NOK,NPR,NZD,OMR,PAB,PEN,PGK,PHP,PKR,PLN,PLZ,PYG,QAR,RON,RSD,RUB,"
      u"RWF,SAR,SBD,SCR,SDG,SEK,SGD,SHP,SLL,SOS,SPL,SRD,STD,SVC,SYP,SZL,THB,TJS,TMT,TND,TOP,TRY,TTD,TVD,TWD,TZS,"
      u"UAH,UGX,USD,UYU,UZS,VEF,VND,VUV,WST,XAF,XCD,XDR,XOF,XPF,YER,ZAR,ZMK,ZWD";
  list.clear();
  // Every code is three characters plus a comma, so a step of 4 lands on each; the last has no
  // comma but still fits the substring.
  for (size_t start = 0; start < kCodes.size(); start += 4) list.emplace_back(kCodes.substr(start, 3));
}

void TOFXWriter::AddOFXTag(TStrings& OFXLines, std::u16string_view OFXTag, std::u16string_view value,
                           bool closeThisTag) {
  const std::u16string trimmed = Trim(value);
  // A blank value writes no line at all, not even the tag.
  if (trimmed.empty()) return;
  std::u16string line = std::u16string(OFXTag) + trimmed;
  if (Options().CloseAllTags || closeThisTag) {
    line += u"</";
    // The closing tag drops the opening "<", so "<CODE>" with "0" gives "<CODE>0</CODE>".
    line += OFXTag.starts_with(u'<') ? OFXTag.substr(1) : OFXTag;
  }
  OFXLines.push_back(std::move(line));
}

void TOFXWriter::TransactionItemToOFX(TStrings& OFXLines, std::u16string_view OFXType, std::u16string_view OFXValue) {
  std::u16string value;
  value.reserve(OFXValue.size());
  for (char16_t c : Trim(OFXValue)) {
    // Line breaks become spaces and angle brackets are removed, so the element fits one line;
    // AddOFXTag trims again afterwards.
    if (c == u'\r' || c == u'\n')
      value.push_back(u' ');  // one element, one line
    else if (c != u'<' && c != u'>')
      value.push_back(c);
  }
  AddOFXTag(OFXLines, OFXType, value);
}

std::u16string TOFXWriter::EscapeOFXString(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (char16_t c : s) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::u16string TOFXWriter::NormalizeASCII(std::u16string_view s) {
  // Other encodings are passed through unchanged.
  if (!IsWestern()) return std::u16string(s);
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    // Control characters become spaces and anything beyond ASCII a "?", so "é" becomes "?".
    if (c < 0x20)
      out.push_back(u' ');
    else if (c < 0x80)
      out.push_back(c);
    else {
      out.push_back(u'?');
      // A surrogate pair is one character.
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) ++i;
    }
  }
  return out;
}

std::u16string TOFXWriter::OFXDateToStr(TDate d, std::u16string_view format) {
  std::u16string pattern(format.empty() ? kDefaultDateFormat : format);
  // These targets replace any given format, OFXDateToStrShort's included.
  if (IsOFXTarget(kPeachTree))
    pattern = u"yyyyMMDD";
  else if (IsOFXTarget(kMSMoney99) || IsOFXTarget(kDominio))
    pattern = u"YYYYMMDDHHNNSS";
  std::u16string zone;
  // Only with a zone does a zero date become now; for PeachTree and MS Money 99 a zero date is
  // formatted as it is, with no zone.
  if (!IsOFXTarget(kPeachTree) && !IsOFXTarget(kMSMoney99)) {
    if (d == 0) d = platform::Now();
    // The bracketed suffix holds the whole-hour offset, such as "[-5]".
    zone = u"[" + platform::U(std::to_string(LocalOffsetHours())) + u"]";
  }
  std::u16string text = platform::FormatDateTime(pattern, d);
  // An empty formatting result falls back to the current time in the default format.
  if (text.empty()) text = platform::FormatDateTime(kDefaultDateFormat, platform::Now());
  return text + zone;
}

std::u16string TOFXWriter::OFXDateToStrShort(TDate d) { return OFXDateToStr(d, u"YYYYMMDD"); }

std::u16string TOFXWriter::GetInvestmentAction(std::u16string_view RawAction) {
  const std::u16string action = UpperCase(Trim(RawAction));
  // Matches by prefix, so "BUY SHARES" gives "BUY"; any other text comes back trimmed and
  // upper-cased.
  if (action.starts_with(u"BUY")) return u"BUY";
  if (action.starts_with(u"SELL")) return u"SELL";
  return action;
}

void TOFXWriter::AddOFXHeader(TStrings& OFXLines, std::u16string_view /*INTUBID*/) {
  for (const char16_t* line : {u"OFXHEADER:100", u"DATA:OFXSGML", u"VERSION:102", u"SECURITY:NONE"})
    OFXLines.emplace_back(line);
  const std::u16string& encoding = Options().Encoding;
  // "Unicode" also selects UTF-8 though FillOFXEncoding does not offer it; anything unmatched gets
  // code page 1252.
  if (platform::SameText(encoding, u"Japanese")) {
    OFXLines.insert(OFXLines.end(), {u"ENCODING:USASCII", u"CHARSET:932"});
  } else if (platform::SameText(encoding, u"Hebrew")) {
    OFXLines.insert(OFXLines.end(), {u"ENCODING:USASCII", u"CHARSET:1255"});
  } else if (platform::SameText(encoding, u"Unicode") || platform::SameText(encoding, u"UTF8")) {
    OFXLines.insert(OFXLines.end(), {u"ENCODING:UTF-8", u"CHARSET:CSUNICODE"});
  } else {
    OFXLines.insert(OFXLines.end(), {u"ENCODING:USASCII", u"CHARSET:1252"});
  }
  // The empty line ends the header; the <OFX> opened here is closed only by AddOFXFooter.
  for (const char16_t* line : {u"COMPRESSION:NONE", u"OLDFILEUID:NONE", u"NEWFILEUID:NONE", u"", u"<OFX>",
                               u"<SIGNONMSGSRSV1>", u"<SONRS>"})
    OFXLines.emplace_back(line);
  AddStatus(OFXLines);
  AddOFXTag(OFXLines, u"<DTSERVER>", OFXDateToStr(platform::Now()));
  AddOFXTag(OFXLines, u"<LANGUAGE>", IsOFXTarget(kDominio) ? u"POR" : u"ENG");
  OFXLines.emplace_back(u"</SONRS>");
  OFXLines.emplace_back(u"</SIGNONMSGSRSV1>");
}

void TOFXWriter::AddOFXFooter(TStrings& OFXLines) { OFXLines.emplace_back(u"</OFX>"); }

uint8_t TOFXWriter::AccountKind(const TParsedAccount& A) { return KindOfType(A.AccountType()); }

void TOFXWriter::AddAccountTypeHeader(TStrings& OFXLines, const TParsedAccount& A) {
  OFXLines.push_back(Open(AggregatesOf(AccountKind(A)).MessageSet));
}

void TOFXWriter::AddAccountTypeFooter(TStrings& OFXLines, const TParsedAccount& A) {
  OFXLines.push_back(Close(AggregatesOf(AccountKind(A)).MessageSet));
}

void TOFXWriter::AddAccountHeader(TStrings& OFXLines, const TParsedAccount& A) {
  const TOptions& o = Options();
  const uint8_t kind = AccountKind(A);
  const TAggregates& names = AggregatesOf(kind);
  // Leaves the response, statement and transaction list open; AddAccountFooter must close them in
  // reverse order.
  OFXLines.push_back(Open(names.Response));
  AddOFXTag(OFXLines, u"<TRNUID>", u"0");
  AddStatus(OFXLines);
  OFXLines.push_back(Open(names.Statement));
  if (kind == 4) AddOFXTag(OFXLines, u"<DTASOF>", OFXDateToStr(A.MaxDate()));
  AddOFXTag(OFXLines, u"<CURDEF>",
            UpperCase(!A.Currency().empty() && !o.ForceCurrency ? A.Currency() : o.DefaultCurrency));
  OFXLines.push_back(Open(names.Account));
  if (kind == 1) {
    // The source bank ID is used only with KeepAsInSource; otherwise the trimmed default.
    AddOFXTag(OFXLines, u"<BANKID>", !A.BankID().empty() && o.KeepAsInSource ? A.BankID() : Trim(o.DefaultBankID));
    AddOFXTag(OFXLines, u"<BRANCHID>", o.BranchID);
  } else if (kind == 4) {
    AddOFXTag(OFXLines, u"<BROKERID>", u"1");
  }
  std::u16string id = Trim(A.TargetAccountID());
  // Target ID first, then the source ID, then the default; dashes are removed, so "12-345" is
  // written as "12345".
  if (id.empty()) id = !A.AccountID().empty() ? A.AccountID() : o.DefaultAccountID;
  std::erase(id, u'-');
  AddOFXTag(OFXLines, u"<ACCTID>", id);
  if (kind == 1) {
    const uint8_t type = A.AccountType();
    // Type 0 writes the default type text, 7 CREDITLINE, 8 SAVINGS and every other type CHECKING;
    // card and investment accounts get no ACCTTYPE.
    AddOFXTag(OFXLines, u"<ACCTTYPE>",
              type == 0 ? o.DefaultAccountType : type == 7 ? u"CREDITLINE" : type == 8 ? u"SAVINGS" : u"CHECKING");
  }
  OFXLines.push_back(Close(names.Account));
  OFXLines.push_back(Open(names.TransactionList));
  AddOFXTag(OFXLines, u"<DTSTART>", OFXDateToStr(A.MinDate()));
  AddOFXTag(OFXLines, u"<DTEND>", OFXDateToStr(A.MaxDate()));
}

void TOFXWriter::AddAccountFooter(TStrings& OFXLines, const TParsedAccount& A) {
  const uint8_t kind = AccountKind(A);
  const TAggregates& names = AggregatesOf(kind);
  OFXLines.push_back(Close(names.TransactionList));
  // Investment statements get no ledger balance.
  if (kind != 4) {
    OFXLines.emplace_back(u"<LEDGERBAL>");
    AddOFXTag(OFXLines, u"<BALAMT>", Amount(A.Balance()));
    AddOFXTag(OFXLines, u"<DTASOF>", OFXDateToStr(A.MaxDate()));
    OFXLines.emplace_back(u"</LEDGERBAL>");
  }
  OFXLines.push_back(Close(names.Statement));
  OFXLines.push_back(Close(names.Response));
}

void TOFXWriter::AddTransaction(TStrings& OFXLines, TParsedTransaction& T) {
  for (TParsedTransaction* item : WrittenItems(T)) WriteStatementTransaction(OFXLines, *item);
}

void TOFXWriter::AddInvestmentTransaction(TStrings& OFXLines, const TParsedTransaction& T) {
  std::u16string action = GetInvestmentAction(T.InvestmentAction());
  // An unknown action takes its side from the quantity's sign; a zero quantity writes nothing.
  if (action != u"BUY" && action != u"SELL") {
    if (T.Quantity() == 0) return;
    action = T.Quantity() > 0 ? u"BUY" : u"SELL";
  }
  const bool buy = action == u"BUY";
  OFXLines.emplace_back(buy ? u"<BUYMF>" : u"<SELLMF>");
  OFXLines.emplace_back(buy ? u"<INVBUY>" : u"<INVSELL>");
  OFXLines.emplace_back(u"<INVTRAN>");
  const bool ownReference = !T.Reference().empty() && !Options().GenerateUniqueReference;
  TransactionItemToOFX(OFXLines, u"<FITID>", ownReference ? T.Reference() : GeneratedReference(u"YYYYMMDDHHNNSS"));
  TransactionItemToOFX(OFXLines, u"<DTTRADE>", OFXDateToStr(T.Date()));
  TransactionItemToOFX(OFXLines, u"<DTSETTLE>", OFXDateToStr(T.Date()));
  OFXLines.emplace_back(u"</INVTRAN>");
  OFXLines.emplace_back(u"<SECID>");
  TransactionItemToOFX(OFXLines, u"<UNIQUEID>", T.SecurityID());
  TransactionItemToOFX(OFXLines, u"<UNIQUEIDTYPE>", T.SecurityType());
  OFXLines.emplace_back(u"</SECID>");
  const double quantity = std::fabs(T.Quantity());
  const double amount = std::fabs(T.Amount());
  // Units are positive for a buy and negative for a sell, the total the opposite: selling 10 for
  // 500 writes UNITS -10.0000 and TOTAL 500.00.
  TransactionItemToOFX(OFXLines, u"<UNITS>", Units(buy ? quantity : -quantity));
  TransactionItemToOFX(OFXLines, u"<UNITPRICE>", Units(std::fabs(T.Price())));
  TransactionItemToOFX(OFXLines, u"<COMMISSION>", Amount(std::fabs(T.Commission())));
  TransactionItemToOFX(OFXLines, u"<TOTAL>", Amount(buy ? -amount : amount));
  AddOFXTag(OFXLines, u"<SUBACCTSEC>", u"CASH");
  AddOFXTag(OFXLines, u"<SUBACCTFUND>", u"CASH");
  if (buy)
    OFXLines.insert(OFXLines.end(), {u"</INVBUY>", u"<BUYTYPE>BUY</BUYTYPE>", u"</BUYMF>"});
  else
    OFXLines.insert(OFXLines.end(), {u"</INVSELL>", u"<SELLTYPE>SELL</SELLTYPE>", u"</SELLMF>"});
}

void TOFXWriter::AddInvestmentBankTransaction(TStrings& OFXLines, TParsedTransaction& T) {
  // Only the parent's amount is checked; zero parts are dropped later by WrittenItems.
  if (T.Amount() == 0) return;
  // An INVBANKTRAN holds exactly one STMTTRN, so each written split part gets its own.
  for (TParsedTransaction* item : WrittenItems(T)) {
    OFXLines.emplace_back(u"<INVBANKTRAN>");
    WriteStatementTransaction(OFXLines, *item);
    OFXLines.emplace_back(u"<SUBACCTFUND>CASH</SUBACCTFUND>");
    OFXLines.emplace_back(u"</INVBANKTRAN>");
  }
}

void TOFXWriter::OFXSecurities(TStrings& OFXLines, const TSecurityList& LSecurities) {
  OFXLines.emplace_back(u"<SECLISTMSGSRSV1>");
  OFXLines.emplace_back(u"<SECLIST>");
  // Each security becomes one MFINFO with MFTYPE OTHER; empty ID, type or ticker elements are left
  // out.
  for (int i = 0; i < LSecurities.Count(); ++i) {
    const TSecurity& security = LSecurities.Security(i);
    OFXLines.insert(OFXLines.end(), {u"<MFINFO>", u"<SECINFO>", u"<SECID>"});
    AddOFXTag(OFXLines, u"<UNIQUEID>", security.ID);
    AddOFXTag(OFXLines, u"<UNIQUEIDTYPE>", security.TypeID);
    OFXLines.emplace_back(u"</SECID>");
    // Escaped and reduced like the other texts, so the name keeps the header's encoding.
    AddOFXTag(OFXLines, u"<SECNAME>", NormalizeASCII(EscapeOFXString(Left(security.Name, 255))));
    AddOFXTag(OFXLines, u"<TICKER>", security.Ticker);
    OFXLines.emplace_back(u"</SECINFO>");
    AddOFXTag(OFXLines, u"<MFTYPE>", u"OTHER");
    OFXLines.emplace_back(u"</MFINFO>");
  }
  OFXLines.emplace_back(u"</SECLIST>");
  OFXLines.emplace_back(u"</SECLISTMSGSRSV1>");
}

}  // namespace statement
