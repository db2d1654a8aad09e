/*
 * Turns parsed accounts and transactions into QIF text lines, one field per line with its
 * one-letter code in front. Writer options sit in one function-local static that the setters
 * change and TransactionToQIF reads on each call, so a setting applies to every later call until
 * ResetOptions. QIFAccountInfo writes the "!Type:" header and may add an "!ACCOUNT" block to a
 * separate list; QIFAccountListInfo puts an AUTOSWITCH account list in front of the lines.
 * TransactionToQIF clears its output and writes the date, number, amount, address, category,
 * cleared, payee or trade lines and split lines, ending with "^". It also strips "+" from the
 * transaction's reference.
 */
#include "statement/QIFWriter.h"

#include <algorithm>
#include <cmath>

#include "platform/Format.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"
#include "statement/AmountHelper.h"

namespace statement {

namespace {

using platform::Trim;
using platform::UpperCase;

// ResetOptions brings back these defaults; DateFormat is used only for targets that
// OutputDateFormatForTarget gives no pattern for.
struct TOptions {
  std::u16string DateFormat = u"MM/DD'YYYY";
  bool LimitMemo = false;
  bool LimitCategory = false;
  bool PassTransactionID = false;
  bool BuyChangeToReinvDiv = false;
  bool DuplicatePayeeMemo = false;
  bool UseMemoForPayee = false;
};

// One instance shared by every caller in the process, built on first use.
TOptions& Options() {
  static TOptions options;
  return options;
}

bool IsOneOf(uint8_t target, std::initializer_list<uint8_t> targets) {
  return std::find(targets.begin(), targets.end(), target) != targets.end();
}

// These four targets get no C (cleared) line.
bool WritesCleared(uint8_t target) {
  return !IsOneOf(target, {kQIFNetSuite, kQIFMYOB, kQIFAccountEdge, kQIFOldMSMoneyNonUS});
}

std::u16string Left(std::u16string_view s, size_t count) { return std::u16string(platform::LeftChars(s, count)); }

// A date pattern whose separators are written as they are, whatever the culture says.
std::u16string LiteralSeparators(std::u16string_view format) {
  std::u16string out;
  for (char16_t c : format) {
    // Quotes already in the pattern are dropped so they are not doubled; "MM/DD'YYYY" becomes
    // MM"/"DD"'"YYYY.
    if (c == u'"') continue;
    if (c == u'-' || c == u'.' || c == u'/' || c == u'\'') {
      out += u'"';
      out += c;
      out += u'"';
    } else {
      out += c;
    }
  }
  return out;
}

std::u16string NumberFormat(int decimals) {
  std::u16string format;
  // The decimal count is held to 0..13 first, so 20 asks for 13 and -1 for 0.
  PrepareAmountFormat(static_cast<uint8_t>(std::clamp(decimals, 0, 13)), format);
  return format;
}

// "/a, b" -> " /a /b": every tag marked with "/" as the L line carries it after the category.
std::u16string TagText(std::u16string_view rawTag) {
  // An empty tag adds nothing to the L line. Trace of "x,y": it gains a leading "/" to give
  // "/x,y", the "," becomes " /" to give "/x /y", and the result is " /x /y".
  if (rawTag.empty()) return {};
  std::u16string tag = Trim(rawTag);
  if (!tag.starts_with(u'/')) tag.insert(tag.begin(), u'/');
  tag = platform::ReplaceAll(platform::ReplaceAll(tag, u", ", u" /"), u",", u" /");
  return u" " + tag;
}

// The account of a "Transfer" category: the payee after "TRANSFER FROM " or "TRANSFER TO ".
bool TransferAccount(std::u16string_view payee, std::u16string& account) {
  // The search runs on an uppercase copy, and FROM is tried before TO. "Transfer to Savings" gives
  // "Savings"; a payee with neither phrase gives false.
  const std::u16string upper = UpperCase(payee);
  for (std::u16string_view phrase : {std::u16string_view(u"TRANSFER FROM "), std::u16string_view(u"TRANSFER TO ")}) {
    const size_t at = upper.find(phrase);
    if (at != std::u16string::npos) {
      account = payee.substr(at + phrase.size());
      return true;
    }
  }
  return false;
}

void AddCategory(const TParsedTransaction& T, std::u16string_view payee, TStrings& QIFLines) {
  // A "Transfer" category (any case) writes L with the account only when the payee names one;
  // otherwise no L line is written, and tags are never added.
  if (UpperCase(T.RawCategory()) == u"TRANSFER") {
    std::u16string account;
    if (TransferAccount(payee, account)) TQIFWriter::TransactionItemToQIF(QIFLines, u"L", account);
    return;
  }
  // The category is cut to 32 or 255 characters before commas and periods are removed, so the
  // result can be shorter; the tag text adds up to 32 more.
  std::u16string category = Left(T.RawJustCategory(), Options().LimitCategory ? 32 : 255);
  std::erase_if(category, [](char16_t c) { return c == u',' || c == u'.'; });
  TQIFWriter::TransactionItemToQIF(QIFLines, u"L", category + Left(TagText(T.RawTag()), 32));
}

std::u16string InvestmentAction(const TParsedTransaction& T, std::u16string_view action) {
  // A BUY counts as ReinvDiv only when its memo is exactly "change in market value" in any case.
  if (action == u"BUY" && UpperCase(T.Memo()) == u"CHANGE IN MARKET VALUE") return u"ReinvDiv";
  if (action == u"INTEREST INCOME") return u"INTINC";
  return std::u16string(action);
}

}  // namespace

void TQIFWriter::SetDateFormat(std::u16string_view s) { Options().DateFormat = s; }
void TQIFWriter::SetLimitMemo(bool value) { Options().LimitMemo = value; }
void TQIFWriter::SetLimitCategory(bool value) { Options().LimitCategory = value; }
void TQIFWriter::SetPassTransactionID(bool value) { Options().PassTransactionID = value; }
void TQIFWriter::SetBuyChangeToReinvDiv(bool value) { Options().BuyChangeToReinvDiv = value; }
void TQIFWriter::SetDuplicatePayeeMemo(bool value) { Options().DuplicatePayeeMemo = value; }
void TQIFWriter::SetUseMemoForPayee(bool value) { Options().UseMemoForPayee = value; }
void TQIFWriter::ResetOptions() { Options() = TOptions(); }

const TStrings& TQIFWriter::AddQIFTargets(TStrings* list) {
  // Built once; when `list` is given, the names are also copied into it.
  static const TStrings targets = {
      u"Quicken 2018 for PC", u"Quicken 2017 for PC", u"Quicken 2015-16 for PC", u"Quicken 2014 or earlier",
      u"MS Money or other",   u"NetSuite",            u"MYOB",                   u"Reckon",
      u"YNAB",                u"Quicken 2007 for Mac", u"AccountEdge",           u"old MS Money non US",
      u"Quicken French 2015-16", u"Quicken French before 2015-16"};
  if (list) *list = targets;
  return targets;
}

std::u16string TQIFWriter::OutputDateFormatForTarget(uint8_t QIFTarget) {
  if (IsOneOf(QIFTarget, {kQIFQuicken2018, kQIFQuicken2017, kQIFQuicken2015_16, kQIFQuicken2014, kQIFQuicken2007Mac,
                          kQIFQuickenFrench2015_16, kQIFQuickenFrenchBefore2015_16}))
    return u"MM/DD'YYYY";
  if (IsOneOf(QIFTarget, {kQIFNetSuite, kQIFReckon, kQIFAccountEdge, kQIFOldMSMoneyNonUS})) return u"DD/MM/YYYY";
  if (QIFTarget == kQIFMYOB) return u"DD/MM/YY";
  // An empty pattern makes TransactionToQIF fall back to the DateFormat option.
  return {};
}

std::u16string TQIFWriter::GetInvestmentAction(std::u16string_view RawAction) {
  const std::u16string action = UpperCase(Trim(RawAction));
  // "buy shares" gives "BUY", while "BUYX" and "SELLX" are kept as they are, trimmed and
  // uppercased.
  if (action.starts_with(u"BUY") && action != u"BUYX") return u"BUY";
  if (action.starts_with(u"SELL") && action != u"SELLX") return u"SELL";
  return action;
}

std::u16string TQIFWriter::Cleanup(std::u16string_view s) {
  // Characters are swapped one for one, so the length stays the same: "Bob's *sale!" becomes "Bob
  // s -sale.".
  std::u16string out(s);
  for (char16_t& c : out) {
    if (c == u'*')
      c = u'-';
    else if (c == u'!')
      c = u'.';
    else if (c == u'\'')
      c = u' ';
  }
  return out;
}

std::u16string TQIFWriter::QIFAccountType(std::u16string_view RawAccountType, std::u16string_view DefaultAccountType) {
  // An empty raw type falls back to the default; codes other than 2 to 6 all give "Bank".
  switch (TParsedAccount::GetAccountType(RawAccountType.empty() ? DefaultAccountType : RawAccountType)) {
    case 2: return u"CCard";
    case 3: return u"Cash";
    case 4: return u"Invst";
    case 5: return u"Oth A";
    case 6: return u"Oth L";
    default: return u"Bank";
  }
}

void TQIFWriter::TransactionItemToQIF(TStrings& QIFLines, std::u16string_view QIFType, std::u16string_view QIFValue) {
  // An empty value writes no line at all, not even the field code, so optional fields simply drop
  // out.
  if (QIFValue.empty()) return;
  std::u16string line = std::u16string(QIFType) + std::u16string(QIFValue);
  // A value holds one line: a break would start a field of its own.
  std::replace_if(line.begin(), line.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');
  QIFLines.push_back(std::move(line));
}

TStrings& TQIFWriter::QIFAccountInfo(const TParsedAccount& A, TStrings& QIFLines, TStrings& AccountLines,
                                     std::u16string_view DefaultAccountType, std::u16string_view DefaultAccountLabel,
                                     uint8_t QIFTarget) {
  // QIFLines is cleared and gets only the "!Type:" header, while AccountLines is added to without
  // clearing, so blocks from several calls pile up there. A target account name wins over the
  // account name, which wins over the default label.
  QIFLines.clear();
  std::u16string name(DefaultAccountLabel);
  if (!A.AccountName().empty()) name = A.AccountName();
  if (!A.TargetAccountName().empty()) name = A.TargetAccountName();
  const std::u16string type = QIFAccountType(A.FinalAccountType(), DefaultAccountType);
  // Some targets always get an "!ACCOUNT" block; the 2018, 2015-16 and French 2015-16 targets get
  // one only for investment accounts.
  const bool block =
      IsOneOf(QIFTarget, {kQIFQuicken2017, kQIFQuicken2014, kQIFQuicken2007Mac, kQIFQuickenFrenchBefore2015_16}) ||
      (type == u"Invst" && IsOneOf(QIFTarget, {kQIFQuicken2018, kQIFQuicken2015_16, kQIFQuickenFrench2015_16}));
  if (block) AccountLines.insert(AccountLines.end(), {u"!ACCOUNT", u"N" + name, u"T" + type, u"^"});
  QIFLines.push_back(u"!Type:" + type);
  return QIFLines;
}

TStrings& TQIFWriter::QIFAccountListInfo(const std::vector<TParsedAccount*>& AccList, TStrings& QIFLines,
                                         std::u16string_view DefaultAccountType,
                                         std::u16string_view DefaultAccountLabel) {
  // Null accounts are skipped. The header is inserted before the lines already in QIFLines, which
  // are kept after it.
  TStrings head = {u"!OPTION:AUTOSWITCH"};
  for (const TParsedAccount* A : AccList) {
    if (!A) continue;
    std::u16string name = A->TargetAccountName();
    if (name.empty()) name = A->AccountName();
    if (name.empty()) name = DefaultAccountLabel;
    name.insert(0, 1, u'N');
    std::u16string type = u"T";
    type += QIFAccountType(A->FinalAccountType(), DefaultAccountType);
    head.push_back(std::move(name));
    head.push_back(std::move(type));
    head.push_back(u"^");
  }
  head.insert(head.end(), {u"!CLEAR:AUTOSWITCH", u"!OPTION:AUTOSWITCH"});
  QIFLines.insert(QIFLines.begin(), head.begin(), head.end());
  return QIFLines;
}

namespace {

// Amounts and share figures as the QIF lines write them: fixed decimals and the chosen decimal
// separator, with the culture's other settings; the process-wide ones stay as they are.
class TQIFNumbers {
 public:
  // fs_ is a copy of the process-wide settings with only its decimal separator changed.
  TQIFNumbers(bool decimalComma, int amountDecimals, int sharesDecimals)
      : fs_(platform::FormatSettings()),
        amountFormat_(NumberFormat(amountDecimals)),
        sharesFormat_(NumberFormat(sharesDecimals)) {
    fs_.DecimalSeparator = decimalComma ? u',' : u'.';
  }

  const platform::TFormatSettings& Settings() const { return fs_; }
  std::u16string Amount(double v) const { return platform::FormatFloat(amountFormat_, v, fs_); }
  std::u16string Shares(double v) const { return platform::FormatFloat(sharesFormat_, v, fs_); }

 private:
  platform::TFormatSettings fs_;
  std::u16string amountFormat_, sharesFormat_;
};

// The check number; without one and with PassTransactionID, the reference. The reference loses
// its "+" signs in the transaction too.
std::u16string CheckNumberFor(TParsedTransaction& T, const TOptions& o) {
  // The reference loses its "+" signs even when it is not used. For example, with no check number,
  // reference "12+34" and PassTransactionID set, the number is "1234".
  std::u16string checkNum(T.CheckNum());
  std::u16string reference(T.Reference());
  std::erase(reference, u'+');
  T.SetReference(reference);
  if (checkNum.empty() && o.PassTransactionID && !reference.empty()) checkNum = reference;
  return checkNum;
}

// A trade's security, action, price, quantity and commission with its memo and payee, or a
// plain transaction's memo and payee.
void PayeeLinesToQIF(const TParsedTransaction& T, const std::u16string& action, const std::u16string& payee,
                     const std::u16string& memo, const TQIFNumbers& numbers, TStrings& QIFLines) {
  // Price, quantity and commission all use the shares format. Price and quantity are written even
  // when zero, because the formatted text is never empty; commission is written only when
  // non-zero. M is left out when the memo equals the payee.
  const std::u16string security = Trim(T.SecurityName());
  if (!security.empty()) {
    TQIFWriter::TransactionItemToQIF(QIFLines, u"Y", security);
    TQIFWriter::TransactionItemToQIF(QIFLines, u"N", InvestmentAction(T, action));
    TQIFWriter::TransactionItemToQIF(QIFLines, u"I", numbers.Shares(T.Price()));
    TQIFWriter::TransactionItemToQIF(QIFLines, u"Q", numbers.Shares(T.Quantity()));
    if (T.Commission() != 0) TQIFWriter::TransactionItemToQIF(QIFLines, u"O", numbers.Shares(T.Commission()));
    if (memo != payee) TQIFWriter::TransactionItemToQIF(QIFLines, u"M", memo);
    TQIFWriter::TransactionItemToQIF(QIFLines, u"P", payee);
  } else {
    if (action == u"REMINDER") TQIFWriter::TransactionItemToQIF(QIFLines, u"N", action);
    TQIFWriter::TransactionItemToQIF(QIFLines, u"M", memo);
    TQIFWriter::TransactionItemToQIF(QIFLines, u"P", payee);
  }
}

// The E, S and $ lines of each part, when more than one part has an amount.
void SplitLinesToQIF(const TParsedTransaction& T, const TQIFNumbers& numbers, TStrings& QIFLines) {
  // Only when at least two parts have non-zero amounts are parts written, and then every part is
  // written, zero ones included.
  const auto& split = T.Split();
  const auto nonZeroParts =
      std::count_if(split.begin(), split.end(), [](const TParsedTransaction* p) { return p->SplitAmount() != 0; });
  if (nonZeroParts <= 1) return;
  for (const TParsedTransaction* part : split) {
    TQIFWriter::TransactionItemToQIF(QIFLines, u"E", Left(TQIFWriter::Cleanup(part->Memo()), 64));
    TQIFWriter::TransactionItemToQIF(QIFLines, u"S", Left(TQIFWriter::Cleanup(part->RawCategory()), 40));
    TQIFWriter::TransactionItemToQIF(QIFLines, u"$", numbers.Amount(part->SplitAmount()));
  }
}

}  // namespace

TStrings& TQIFWriter::TransactionToQIF(TParsedTransaction& T, TStrings& QIFLines, bool QIFDecimalComma,
                                       int AmountDecimals, int SharesDecimals, bool AlwaysMarkCleared,
                                       uint8_t QIFTarget) {
  const TOptions& o = Options();
  const TQIFNumbers numbers(QIFDecimalComma, AmountDecimals, SharesDecimals);
  QIFLines.clear();

  // A pattern fixed by the target wins over the DateFormat option.
  std::u16string dateFormat = OutputDateFormatForTarget(QIFTarget);
  if (dateFormat.empty()) dateFormat = o.DateFormat;
  TransactionItemToQIF(QIFLines, u"D",
                       platform::FormatDateTime(LiteralSeparators(dateFormat), T.Date(), numbers.Settings()));

  const std::u16string action = UpperCase(GetInvestmentAction(T.InvestmentAction()));
  const std::u16string checkNum = CheckNumberFor(T, o);
  // A trade needs a security and a non-zero quantity, and it gets no check-number N line because
  // its N line carries the action. For a BUY the amount is written without sign, so -150.5 with 2
  // decimals gives "150.50".
  const bool traded = !T.SecurityName().empty() && T.Quantity() != 0;
  if (!traded) TransactionItemToQIF(QIFLines, u"N", checkNum);
  TransactionItemToQIF(QIFLines, u"T",
                       numbers.Amount(traded && action == u"BUY" ? std::fabs(T.Amount()) : T.Amount()));
  TransactionItemToQIF(QIFLines, u"A", T.Address());

  // Payee and memo are cleaned and then cut to 64 characters with LimitMemo, or to 255 without it.
  const size_t textLimit = o.LimitMemo ? 64 : 255;
  const std::u16string payee = Left(Cleanup(T.MappedPayee()), textLimit);
  const std::u16string memo = Left(Cleanup(T.Memo()), textLimit);
  AddCategory(T, payee, QIFLines);
  // With AlwaysMarkCleared the line is "C*"; otherwise an empty Cleared value writes no C line.
  if (WritesCleared(QIFTarget)) TransactionItemToQIF(QIFLines, u"C", AlwaysMarkCleared ? u"*" : T.Cleared());
  TransactionItemToQIF(QIFLines, u"F", T.Reimbursed());
  PayeeLinesToQIF(T, action, payee, memo, numbers, QIFLines);
  SplitLinesToQIF(T, numbers, QIFLines);
  // Every record ends with "^", even when no other field was written.
  QIFLines.emplace_back(u"^");
  return QIFLines;
}

}  // namespace statement
