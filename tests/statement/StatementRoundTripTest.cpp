// Statements from the test data and the shared corpus, written as OFX and as QIF by our
// writers and read again by our readers. What the writers change by design is listed in
// one table per format; everything else must come back as it was read. Every written OFX
// file is also read by python3-ofxparse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShellQuote.h"
#include "platform/DateTime.h"
#include "platform/Format.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "statement/DateHelper.h"
#include "statement/OFXWriter.h"
#include "statement/ParserCommons.h"
#include "statement/ParserHelper.h"
#include "statement/QIFWriter.h"

namespace statement {
namespace {

using platform::N;
using platform::U;
using TItems = std::vector<std::unique_ptr<TParsedTransaction>>;

// 15 June 2025, 10:00: the time undated transactions are written with.
platform::TDateTime RoundTripNow() {
  // The value starts at zero before TryEncodeDate fills it; 10.0 / 24 is ten hours as a fraction
  // of a day, which gives the 10:00 time.
  platform::TDateTime d = 0;
  platform::TryEncodeDate(2025, 6, 15, d);
  return d + 10.0 / 24;
}

// What the comparison looks at, with amounts in cents, units in ten-thousandths and dates
// in seconds: the writers round amounts to 2 decimals and units to 4.
struct Row {
  // All text fields hold UTF-8 made with N, so a difference shows up as readable text; category,
  // action and split stay empty for OFX rows and are filled only by QIFActual.
  std::string account, bankId, currency, trnType, payee, memo, check, category, action, split;
  int type = 0;
  // For example, 0.5 days becomes 43200 seconds, 1.25 becomes 125 cents, and 1.23456 units becomes
  // 12346 ten-thousandths.
  long long date = 0, cents = 0, units = 0;
  // The defaulted equality compares every field, so one changed field makes the whole vector
  // comparison in a test fail.
  bool operator==(const Row&) const = default;
};

// GoogleTest finds this overload by name and uses it in failure messages. Every field is printed,
// so the field that differs can be read from the output.
void PrintTo(const Row& r, std::ostream* os) {
  *os << "{" << r.account << " type " << r.type << " bank " << r.bankId << " " << r.currency << " date "
      << r.date << " cents " << r.cents << " units " << r.units << " " << r.trnType << " payee '" << r.payee
      << "' memo '" << r.memo << "' check '" << r.check << "' cat '" << r.category << "' action '" << r.action
      << "' split '" << r.split << "'}";
}

// TDate counts days, and the fraction is the time of day. Rounding to whole seconds hides floating
// noise between two reads of the same timestamp.
long long Seconds(TDate d) { return std::llround(d * 86400); }
// llround rounds half away from zero, so 0.125 becomes 12.5 and then 13 cents, and -0.125 becomes
// -13.
long long Cents(double v) { return std::llround(v * 100); }
long long Units(double v) { return std::llround(v * 10000); }

// ---------------------------------------------------------------------------------------
// Reading

TItems ReadStatement(TStrings lines, std::u16string_view fileName, std::u16string_view dateFormat) {
  TItems items;
  // The callback moves each parsed transaction into items, so items owns them in delivery order.
  // ByAccount and the row comparisons both depend on that order.
  TParserHelper::GetImportTransactions(
      lines, fileName, dateFormat, nullptr, [&](std::unique_ptr<TParsedTransaction> T) { items.push_back(std::move(T)); },
      nullptr, nullptr, nullptr, u"USD");
  return items;
}

TItems ReadFile(const std::string& path) {
  TStrings lines;
  // This is EXPECT rather than ASSERT, so a failed load is reported and the test goes on with
  // whatever lines were loaded. The empty date format is passed unchanged to the reader.
  EXPECT_EQ(platform::LoadTextLines(U(path), lines), platform::TTextReadStatus::Ok) << path;
  return ReadStatement(std::move(lines), U(path), u"");
}

// The delivered transactions by account, accounts in order of their first transaction.
std::vector<std::pair<TParsedAccount*, std::vector<TParsedTransaction*>>> ByAccount(const TItems& items) {
  // Groups are matched by account pointer, not by ID. For transactions of accounts A, B, A, the
  // result is A:[1,3] and B:[2].
  std::vector<std::pair<TParsedAccount*, std::vector<TParsedTransaction*>>> groups;
  for (const auto& T : items) {
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == T->Account(); });
    // A new account is appended at the end, which keeps accounts in the order of their first
    // transaction.
    if (it == groups.end()) it = groups.insert(groups.end(), {T->Account(), {}});
    it->second.push_back(T.get());
  }
  return groups;
}

// ---------------------------------------------------------------------------------------
// Writing, the blocks in the order a caller combines them

bool IsSecurityTrade(const TParsedTransaction& T) { return !T.SecurityID().empty() || !T.SecurityName().empty(); }

TStrings WriteOFX(const TItems& items) {
  TStrings lines;
  // The blocks nest: OFX header, then for each account a type header, an account header, its
  // transactions and the two footers in reverse order; then the securities list once, and last the
  // OFX footer.
  TOFXWriter::AddOFXHeader(lines);
  for (const auto& [account, transactions] : ByAccount(items)) {
    TOFXWriter::AddAccountTypeHeader(lines, *account);
    TOFXWriter::AddAccountHeader(lines, *account);
    for (TParsedTransaction* T : transactions) {
      // Accounts of kind 4 take the investment writers, and their transactions are split into
      // trades and cash lines by IsSecurityTrade.
      if (TOFXWriter::AccountKind(*account) != 4)
        TOFXWriter::AddTransaction(lines, *T);
      else if (IsSecurityTrade(*T))
        TOFXWriter::AddInvestmentTransaction(lines, *T);
      else
        TOFXWriter::AddInvestmentBankTransaction(lines, *T);
    }
    TOFXWriter::AddAccountFooter(lines, *account);
    TOFXWriter::AddAccountTypeFooter(lines, *account);
  }
  // The securities list is written only when the global list exists and is not empty.
  if (SecuritiesExist() && Securities().Count() > 0) TOFXWriter::OFXSecurities(lines, Securities());
  TOFXWriter::AddOFXFooter(lines);
  return lines;
}

TStrings WriteQIF(const TItems& items) {
  TStrings file, header, record;
  for (const auto& [account, transactions] : ByAccount(items)) {
    TStrings accountBlock;
    // header and accountBlock are refilled for each account. The account block goes out before the
    // header, and each transaction's record follows.
    TQIFWriter::QIFAccountInfo(*account, header, accountBlock, u"Bank", u"Account", kQIFQuicken2017);
    file.insert(file.end(), accountBlock.begin(), accountBlock.end());
    file.insert(file.end(), header.begin(), header.end());
    for (TParsedTransaction* T : transactions) {
      TQIFWriter::TransactionToQIF(*T, record, false, 2, 4, false, kQIFQuicken2017);
      file.insert(file.end(), record.begin(), record.end());
    }
  }
  return file;
}

// ---------------------------------------------------------------------------------------
// The OFX round trip: one row per STMTTRN or investment aggregate

// Account type as ACCTTYPE and the statement aggregates carry it.
int OFXAccountType(const TParsedAccount& A) {
  // Types 2, 4, 7 and 8 pass through unchanged; any other type, such as 3, becomes 1. The BANKID
  // and CHECK rules depend on this reduced value.
  switch (A.AccountType()) {
    case 2:
    case 4:
    case 7:
    case 8: return A.AccountType();
    default: return 1;
  }
}

// Row of a transaction as read from a file.
Row Actual(const TParsedTransaction& T) {
  // Only fields that both formats read again are filled. The payee is the mapped payee, not the
  // raw one.
  Row r;
  const TParsedAccount& A = *T.Account();
  r.account = N(A.GetAccountID());
  r.bankId = N(A.BankID());
  r.currency = N(A.Currency());
  r.type = A.AccountType();
  r.date = Seconds(T.Date());
  r.cents = Cents(T.Amount());
  r.units = Units(T.Quantity());
  r.trnType = N(T.TransType());
  r.payee = N(T.MappedPayee());
  r.memo = N(T.Memo());
  r.check = N(T.CheckNum());
  return r;
}

// The source values a written transaction starts from: a split part carries its parent's
// date and payee.
struct Written {
  // T is a reference into the parsed items, so a Written value must not outlive them. parent is
  // null for a transaction that is not a split part.
  const TParsedTransaction& T;
  const TParsedTransaction* parent;
  // name, memo and amount are the values the writer starts from, which for a split part differ
  // from the part's own fields.
  std::u16string name, memo;
  double amount;
};

using Difference = std::function<void(const Written&, Row&)>;

// One "?" per character outside ASCII (a surrogate pair is one), control characters as blanks.
std::string Ascii(std::string_view utf8) {
  std::string out;
  // The text is converted to UTF-16 and walked one code unit at a time. For example, "é" gives "?"
  // and a tab gives " ".
  const std::u16string s = U(utf8);
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    out += c < 0x80 ? (c < 0x20 ? ' ' : static_cast<char>(c)) : '?';
    // A high surrogate skips the following low surrogate, so a character outside the BMP yields a
    // single "?".
    if (c >= 0xD800 && c < 0xDC00) ++i;
  }
  return out;
}

// A check number counts only in accounts whose reduced type is not 2. In a type 2 account, a check
// with a negative amount is written as DEBIT.
bool CheckFlag(const Written& w) { return !w.T.CheckNum().empty() && OFXAccountType(*w.T.Account()) != 2; }

std::string WithoutBrackets(std::string s) {
  std::erase_if(s, [](char c) { return c == '<' || c == '>'; });
  return s;
}

std::string TrimmedCut(std::string s, size_t limit) {
  // Trimming before the cut keeps leading blanks from using up the limit. Trimming again removes a
  // blank left at the cut. For example, "  abc def" with a limit of 4 becomes "abc".
  s = N(platform::Trim(U(s)));
  return N(platform::Trim(U(s).substr(0, limit)));
}

// Every way the OFX writer changes a transaction, in the order it applies them.
const std::pair<const char*, Difference> kOFXDifferences[] = {
    {"ACCTID without dashes and without its CCACCTTO sub-account; 10000001 when empty",
     [](const Written& w, Row& r) {
       // AccountID is read here, while Actual reads GetAccountID. Dashes are dropped, so "12-34"
       // becomes "1234".
       std::u16string id = w.T.Account()->AccountID();
       std::erase(id, u'-');
       r.account = id.empty() ? "10000001" : N(id);
     }},
    {"ACCTTYPE reduced to CHECKING, SAVINGS or CREDITLINE",
     [](const Written& w, Row& r) { r.type = OFXAccountType(*w.T.Account()); }},
    {"BANKID 122000661 for bank statements, none for cards and investments",
     [](const Written& w, Row& r) { r.bankId = OFXAccountType(*w.T.Account()) == 2 || r.type == 4 ? "" : "122000661"; }},
    {"CURDEF upper-cased, USD when missing",
     [](const Written&, Row& r) { r.currency = r.currency.empty() ? "USD" : N(platform::UpperCase(U(r.currency))); }},
    {"an undated transaction is dated when written",
     [](const Written&, Row& r) { r.date = r.date == 0 ? Seconds(RoundTripNow()) : r.date; }},
    {"TRNTYPE reduced to CREDIT, DEBIT or CHECK",
     [](const Written& w, Row& r) {
       const bool check = CheckFlag(w);
       // The amount is the written one, so a split part's sign decides. For example, -50 with
       // check "101" in a type 1 account gives CHECK and keeps "101"; any positive amount gives
       // CREDIT.
       r.trnType = w.amount > 0 ? "CREDIT" : check ? "CHECK" : "DEBIT";
       // The check number is cleared only when the check flag is off, so a CREDIT with a check
       // number keeps it.
       if (!check) r.check.clear();
     }},
    {"split parts written as transactions of their own, their category before the payee",
     [](const Written& w, Row& r) {
       // The written texts and amount replace the values read, and a split part takes its parent's
       // date.
       r.payee = N(w.name);
       r.memo = N(w.memo);
       r.cents = Cents(w.amount);
       r.units = 0;  // a STMTTRN has no units
       if (w.parent) r.date = Seconds(w.parent->Date());
     }},
    {"\"<\" and \">\" removed from texts",
     [](const Written&, Row& r) {
       r.payee = WithoutBrackets(r.payee);
       r.memo = WithoutBrackets(r.memo);
     }},
    {"text reduced to ASCII in the Western encoding",
     [](const Written&, Row& r) {
       // ASCII reduction comes first, so the 255 limit counts the "?" replacements, and the result
       // is trimmed at both ends.
       r.payee = TrimmedCut(Ascii(r.payee), 255);
       r.memo = TrimmedCut(Ascii(r.memo), 255);
     }},
    {"an empty name or memo filled from the other, or No Payee",
     [](const Written& w, Row& r) {
       const bool check = CheckFlag(w);
       // The cases are tried in order. If both texts are empty, a check gives "CHECK " plus its
       // number, such as "CHECK 101", and anything else gives "No Payee". Otherwise, a missing
       // memo copies the payee, and a missing payee is derived from the memo, but never for
       // checks.
       if (r.payee.empty() && r.memo.empty())
         r.payee = check ? "CHECK " + r.check : "No Payee";
       else if (r.memo.empty() && !check)
         r.memo = r.payee;
       else if (r.payee.empty() && !check)
         r.payee = N(CleanupMemoForPayee(U(r.memo)));
     }},
    {"NAME cut to 32 characters, \"&\" as a blank",
     [](const Written&, Row& r) {
       // The cut comes before "&" is replaced, so a name ending in "A &" becomes "A " and is then
       // trimmed to "A".
       r.payee = TrimmedCut(r.payee, 32);
       std::replace(r.payee.begin(), r.payee.end(), '&', ' ');
       r.payee = N(platform::Trim(U(r.payee)));
     }},
    {"MEMO with \"&\" as a blank and Reference2 appended",
     [](const Written& w, Row& r) {
       std::replace(r.memo.begin(), r.memo.end(), '&', ' ');
       // Reference2 is joined with a blank and the result trimmed, so an empty Reference2 leaves
       // only the trimmed memo. The memo is not cut to 32 characters.
       r.memo = N(platform::Trim(platform::Trim(U(r.memo)) + u" " + std::u16string(w.T.Reference2())));
     }},
    {"reading again runs the reader's memo enhancement once more (a payee with a bank phrase joins the memo)",
     [](const Written&, Row& r) {
       // A throwaway transaction runs EnhanceMemo on the expected texts, so the expectation
       // follows the reader's own rule instead of restating it.
       TParsedTransaction T;
       T.SetPayee(U(r.payee));
       T.SetMemo(U(r.memo));
       T.EnhanceMemo();
       r.memo = N(T.Memo());
     }},
};

// Investment aggregates keep the trade, not the texts.
const std::pair<const char*, Difference> kOFXInvestmentDifferences[] = {
    {"only BUYMF and SELLMF: TOTAL negative for a buy, UNITS by the action",
     [](const Written& w, Row& r) {
       // A trade counts as a buy when its action maps to BUY, or when the action is neither BUY
       // nor SELL and the quantity is positive.
       const bool buy = TOFXWriter::GetInvestmentAction(w.T.InvestmentAction()) == u"BUY" ||
                        (TOFXWriter::GetInvestmentAction(w.T.InvestmentAction()) != u"SELL" && w.T.Quantity() > 0);
       // For example, an unmapped action with quantity 10 and amount 500 expects cents -50000 and
       // units 100000; a SELL of -5 units expects units -50000.
       r.cents = buy ? -std::llabs(r.cents) : std::llabs(r.cents);
       const long long units = std::llabs(Units(w.T.Quantity()));
       r.units = buy ? units : -units;
       // The expected row of a trade keeps no payee, memo, check number or transaction type.
       r.payee.clear();
       r.memo.clear();
       r.check.clear();
       r.trnType.clear();
     }},
};

// Transactions the OFX writer leaves out of an investment statement.
const std::pair<const char*, bool (*)(const TParsedTransaction&)> kOFXLeftOut[] = {
    {"a security action other than buy and sell with a zero quantity",
     [](const TParsedTransaction& T) {
       // The action is mapped before the comparison, so the rule looks at the writer's action text
       // and not the raw one.
       const std::u16string action = TOFXWriter::GetInvestmentAction(T.InvestmentAction());
       return IsSecurityTrade(T) && action != u"BUY" && action != u"SELL" && T.Quantity() == 0;
     }},
    {"a cash transaction without an amount",
     [](const TParsedTransaction& T) { return !IsSecurityTrade(T) && T.Amount() == 0; }},
};

// What the writer writes of each transaction: split parents give their non-zero parts.
std::vector<Written> WrittenTransactions(const std::vector<TParsedTransaction*>& transactions, bool investment) {
  std::vector<Written> out;
  for (const TParsedTransaction* T : transactions) {
    // These rules apply only in investment accounts; a bank statement writes every transaction.
    if (investment &&
        std::any_of(std::begin(kOFXLeftOut), std::end(kOFXLeftOut), [&](const auto& rule) { return rule.second(*T); }))
      continue;
    // A split parent is never written itself; only its non-zero parts are, each dated and named
    // from the parent.
    if (T->SplitParent()) {
      for (const TParsedTransaction* part : T->Split()) {
        if (part->SplitAmount() == 0) continue;
        std::u16string memo(part->Memo());
        // The memo falls back in order: the part's memo, then its category plus " - " plus the
        // parent memo, then just the parent memo when the part has no category.
        if (memo.empty()) memo = part->RawCategory().empty() ? std::u16string(T->Memo())
                                            : std::u16string(part->RawCategory()) + u" - " + std::u16string(T->Memo());
        // The written name is the category, "- " and the parent's payee, so category "Food" and
        // payee "Shop" give "Food- Shop".
        out.push_back({*part, T, std::u16string(part->RawCategory()) + u"- " + std::u16string(T->MappedPayee()), memo,
                       part->SplitAmount()});
      }
      continue;
    }
    out.push_back({*T, nullptr, std::u16string(T->MappedPayee()), std::u16string(T->Memo()), T->Amount()});
  }
  return out;
}

std::vector<Row> ExpectedOFX(const TItems& source) {
  std::vector<Row> rows;
  for (const auto& [account, transactions] : ByAccount(source)) {
    // Accounts of kind 4 decide both the left-out rules and whether trade rules apply.
    const bool investment = TOFXWriter::AccountKind(*account) == 4;
    for (const Written& w : WrittenTransactions(transactions, investment)) {
      Row r = Actual(w.T);
      const bool trade = investment && IsSecurityTrade(w.T);
      // Each difference sees the row left by the one before it, so table order matters. The trade
      // rules run last and override the texts and amount set above.
      for (const auto& [what, apply] : kOFXDifferences) apply(w, r);
      if (trade)
        for (const auto& [what, apply] : kOFXInvestmentDifferences) apply(w, r);
      // Rows come out grouped by account, while ActualRows keeps read order, so the comparison
      // assumes the reread file delivers accounts in their written order.
      rows.push_back(r);
    }
  }
  return rows;
}

std::vector<Row> ActualRows(const TItems& items) {
  std::vector<Row> rows;
  for (const auto& T : items) rows.push_back(Actual(*T));
  return rows;
}

// ---------------------------------------------------------------------------------------
// The QIF round trip: one row per record, split parts inside their parent's row

bool HasSecurity(const TParsedTransaction& T) { return !platform::Trim(T.SecurityName()).empty(); }
// Unlike HasSecurity, this does not trim the security name, and it also requires a non-zero
// quantity.
bool Traded(const TParsedTransaction& T) { return !T.SecurityName().empty() && T.Quantity() != 0; }

std::string SplitText(const TParsedTransaction& T) {
  std::string out;
  // Every part is listed, zero-amount parts included, as "category:memo:cents;", for example
  // "Food:lunch:-1250;".
  for (const TParsedTransaction* part : T.Split())
    out += N(part->RawCategory()) + ":" + N(part->Memo()) + ":" + std::to_string(Cents(part->SplitAmount())) + ";";
  return out;
}

Row QIFActual(const TParsedTransaction& T) {
  Row r = Actual(T);
  // QIF carries no account number, so the account name takes the place of the ID.
  r.account = N(T.Account()->AccountName());
  r.category = N(T.RawCategory());
  r.action = N(T.InvestmentAction());
  r.split = SplitText(T);
  return r;
}

std::string QIFText(std::u16string_view s, size_t limit) {
  // Cleanup runs before the cut, and only the right end is trimmed, so leading blanks survive.
  return N(platform::TrimRight(TQIFWriter::Cleanup(s).substr(0, limit)));
}


std::string QIFAction(const TParsedTransaction& T) {
  const std::u16string action = TQIFWriter::GetInvestmentAction(T.InvestmentAction());
  // A BUY whose memo reads "CHANGE IN MARKET VALUE" in any case is expected back as "ReinvDiv";
  // interest income becomes "INTINC"; any other action keeps its mapped text.
  if (action == u"BUY" && platform::UpperCase(T.Memo()) == u"CHANGE IN MARKET VALUE") return "ReinvDiv";
  return action == u"INTEREST INCOME" ? "INTINC" : N(action);
}

using QIFDifference = std::function<void(const TParsedTransaction&, Row&)>;

// Every way the QIF writer (and reading QIF again) changes a transaction.
const std::pair<const char*, QIFDifference> kQIFDifferences[] = {
    {"no account number, bank, currency or transaction type; the account keeps its name and QIF type",
     [](const TParsedTransaction& T, Row& r) {
       const TParsedAccount& A = *T.Account();
       // The name falls back from the target name to the account name to "Account".
       r.account = N(!A.TargetAccountName().empty() ? A.TargetAccountName()
                     : !A.AccountName().empty()     ? A.AccountName()
                                                    : u"Account");
       // The QIF type text is read back as an account type. When that gives 0, "Oth A" is expected
       // as 5 and any other text as 6.
       r.type = TParsedAccount::GetAccountType(TQIFWriter::QIFAccountType(A.FinalAccountType(), u"Bank"));
       if (r.type == 0) r.type = TQIFWriter::QIFAccountType(A.FinalAccountType(), u"Bank") == u"Oth A" ? 5 : 6;
       r.bankId.clear();
       // QIF has no currency, so the reread takes "USD", the code passed to the reader in
       // ReadStatement.
       r.currency = "USD";
       r.trnType.clear();
     }},
    {"the date keeps its day and is read at 13:00; an undated one is written as 12/30'1899, read as today",
     [](const TParsedTransaction& T, Row& r) {
       // For example, a date of 45823.75 is expected as 45823 plus 13/24, which is 13:00 on the
       // same day.
       r.date = T.Date() == 0 ? Seconds(platform::Today()) : Seconds(std::floor(T.Date()) + 13.0 / 24);
     }},
    {"a bought security's amount is written without its sign",
     [](const TParsedTransaction& T, Row& r) {
       // Only BUY trades lose their sign; sells and other actions keep theirs.
       if (Traded(T) && TQIFWriter::GetInvestmentAction(T.InvestmentAction()) == u"BUY") r.cents = std::llabs(r.cents);
     }},
    {"units only for securities",
     [](const TParsedTransaction& T, Row& r) { r.units = HasSecurity(T) ? r.units : 0; }},
    {"payee and memo through Cleanup (\"*\" as \"-\", \"!\" as \".\", \"'\" as a blank); a trade's memo only when it differs",
     [](const TParsedTransaction& T, Row& r) {
       r.payee = QIFText(T.MappedPayee(), 255);
       r.memo = QIFText(T.Memo(), 255);
       // A trade's memo is expected empty when it matches its payee after Cleanup.
       if (HasSecurity(T) && r.memo == r.payee) r.memo.clear();
     }},
    {"N lines: the check number (not for trades), then the action; an Invst account reads N as the action",
     [](const TParsedTransaction& T, Row& r) {
       // The last N line wins. A trade never writes its check number, a security's action replaces
       // any check number, and a REMINDER action does so even without a security.
       std::string lastN = Traded(T) ? "" : N(T.CheckNum());
       if (HasSecurity(T))
         lastN = QIFAction(T);
       else if (QIFAction(T) == "REMINDER")
         lastN = "REMINDER";
       // A type 4 account reads the N value as the action; any other account reads it as the check
       // number.
       r.action = r.type == 4 ? lastN : "";
       r.check = r.type == 4 ? "" : lastN;
     }},
    {"category without \",\" and \".\"; a Transfer category names the account in the payee",
     [](const TParsedTransaction& T, Row& r) {
       // A Transfer category is expected back as the account named in the payee. For example,
       // "Transfer to Savings" gives "Savings"; the offsets 14 and 12 are the lengths of the two
       // phrases.
       if (platform::UpperCase(T.RawCategory()) == u"TRANSFER") {
         const std::u16string payee = U(r.payee), upper = platform::UpperCase(payee);
         const size_t from = upper.find(u"TRANSFER FROM "), to = upper.find(u"TRANSFER TO ");
         r.category = from != std::u16string::npos ? N(payee.substr(from + 14))
                      : to != std::u16string::npos ? N(payee.substr(to + 12))
                                                   : "";
         return;
       }
       // Only ASCII commas and periods are removed from other categories.
       std::erase_if(r.category, [](char c) { return c == ',' || c == '.'; });
     }},
    {"split lines only for two or more non-zero parts; part memos cut to 64, categories to 40",
     [](const TParsedTransaction& T, Row& r) {
       r.split.clear();
       const auto& parts = T.Split();
       // With fewer than two non-zero parts the split text stays empty. Otherwise every part is
       // listed, zero parts included, with the category cut to 40 and the memo to 64.
       if (std::count_if(parts.begin(), parts.end(), [](auto* p) { return p->SplitAmount() != 0; }) < 2) return;
       for (const TParsedTransaction* part : parts)
         r.split += QIFText(part->RawCategory(), 40) + ":" + QIFText(part->Memo(), 64) + ":" +
                    std::to_string(Cents(part->SplitAmount())) + ";";
     }},
};

std::vector<Row> ExpectedQIF(const TItems& source) {
  std::vector<Row> rows;
  // One row per source transaction: QIF has no left-out rules, and split parts stay inside their
  // parent's row.
  for (const auto& T : source) {
    Row r = QIFActual(*T);
    for (const auto& [what, apply] : kQIFDifferences) apply(*T, r);
    rows.push_back(r);
  }
  return rows;
}

// ---------------------------------------------------------------------------------------
// python3-ofxparse as a second reader

// One line per account, as tests/data/ofx_writer/ofxparse_summary.py prints it.
std::string Summary(const TItems& items) {
  std::string out;
  for (const auto& [account, transactions] : ByAccount(items)) {
    std::vector<std::string> entries;
    for (const TParsedTransaction* T : transactions) {
      char amount[64];
      // Each entry is the amount with two decimals, "@" and the timestamp, for example
      // "-12.50@20250615100000".
      std::snprintf(amount, sizeof amount, "%.2f@", T->Amount());
      entries.push_back(amount + N(platform::FormatDateTime(u"yyyymmddhhnnss", T->Date())));
    }
    // Sorting makes the comparison independent of the order in which either reader lists
    // transactions.
    std::sort(entries.begin(), entries.end());
    // The account ID is taken unchanged, so the script has to print the same dash-free ID the
    // reread gives.
    out += N(account->AccountID()) + "|";
    for (size_t i = 0; i < entries.size(); ++i) out += (i ? " " : "") + entries[i];
    out += "\n";
  }
  return out;
}

std::string OfxparseSummary(const TStrings& lines, const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(BM_BINARY_DIR) / "statement_roundtrip";
  std::filesystem::create_directories(folder);
  // The file is named after the test parameter, so each source writes its own file under the build
  // directory.
  const std::filesystem::path path = folder / (name + ".ofx");
  {
    std::ofstream out(path, std::ios::binary);
    // Lines are written as UTF-8 with CRLF endings; binary mode keeps the stream from translating
    // them.
    for (const std::u16string& line : lines) out << N(line) << "\r\n";
  }
  const std::string command =
      "/usr/bin/python3 " + ShellQuote(std::string(BM_TEST_DATA) + "/ofx_writer/ofxparse_summary.py") + " " +
      ShellQuote(path.string()) + " 2>&1";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // A non-zero exit status is reported, but the output is still returned and compared.
    EXPECT_EQ(pclose(pipe), 0) << output;
  } else {
    ADD_FAILURE() << "cannot run " << command;
  }
  return output;
}

// ---------------------------------------------------------------------------------------
// Test cases

struct SourceFile {
  // For example, "fixtures/ofxparse/x.ofx" resolves under BM_FIXTURES as "ofxparse/x.ofx", and
  // "ofx/entities.ofx" resolves under BM_TEST_DATA.
  const char* path;  // under tests/data or (with "fixtures/") the shared corpus
  // A zero means the reread OFX must hold no transaction at all, even though the source was not
  // empty.
  size_t written;    // transactions in the written OFX file
};

std::string FullPath(const std::string& path) {
  const std::string prefix = "fixtures/";
  return path.starts_with(prefix) ? std::string(BM_FIXTURES) + "/" + path.substr(prefix.size())
                                  : std::string(BM_TEST_DATA) + "/" + path;
}

std::string TestName(const ::testing::TestParamInfo<SourceFile>& info) {
  std::string name = info.param.path;
  // Every character that is not alphanumeric becomes "_", so "ofx/card_transfer.qfx" becomes
  // "ofx_card_transfer_qfx", which is usable both as a test name and as a file name.
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class StatementRoundTrip : public ::testing::TestWithParam<SourceFile> {
 protected:
  void SetUp() override {
    // The clock is fixed to RoundTripNow, so undated transactions are written with the time
    // kOFXDifferences expects. The reset calls keep one parameter's state out of the next.
    platform::SetClock(&RoundTripNow);
    platform::SetCulture(u"en-US");
    TDateHelper::ResetUnitState();
    TOFXWriter::ResetOptions();
    TQIFWriter::ResetOptions();
    FreeAllAccounts();
    FreeSecurities();
  }
  void TearDown() override {
    // Transactions are cleared before the accounts and securities are freed, and the clock is
    // restored for other tests.
    FItems.clear();
    FreeAllAccounts();
    FreeSecurities();
    platform::SetClock(nullptr);
    TDateHelper::ResetUnitState();
  }
  // The guard restores the format settings when the fixture is destroyed.
  platform::TFormatSettingsGuard FGuard;
  std::vector<TItems> FItems;  // freed before the accounts
};

const SourceFile kSources[] = {
    {"ofx/card_transfer.qfx", 4},
    {"ofx/entities.ofx", 2},
    {"ofx/newest_first.ofx", 3},
    {"ofx/no_end_tags.ofx", 3},
    {"ofx/unlisted_security.ofx", 3},
    {"qif/two_accounts.qif", 4},
    {"fixtures/ofxparse/anzcc.ofx", 1},
    {"fixtures/ofxparse/bank_medium.ofx", 3},
    {"fixtures/ofxparse/checking.ofx", 3},
    {"fixtures/ofxparse/suncorp.ofx", 1},
    {"fixtures/ofxparse/ofx-v102-empty-tags.ofx", 1},
    {"fixtures/ofxparse/fidelity-savings.ofx", 4},
    {"fixtures/ofxparse/fidelity.ofx", 13},
    {"fixtures/ofxparse/investment_401k.ofx", 3},
    {"fixtures/ofxparse/investment_medium.ofx", 3},
    {"fixtures/ofxparse/tiaacref.ofx", 0},
    {"fixtures/ofxparse/vanguard.ofx", 1},
    {"fixtures/ofxparse/vanguard401k.ofx", 5},
    {"fixtures/ofxparse/fail_nice/date_missing.ofx", 3},
    {"fixtures/ofxparse/fail_nice/decimal_error.ofx", 1},
    {"fixtures/ofxparse/fail_nice/empty_balance.ofx", 1},
    {"fixtures/quiffen/test.qif", 12},
    {"fixtures/quiffen/test_split.qif", 2},
    {"fixtures/quiffen/test_oth_a.qif", 12},
    {"fixtures/quiffen/test_category_override.qif", 4},
    {"fixtures/quiffen/test_unknown_account_type.qif", 0},
    {"fixtures/quiffen/test_transaction_before_account_definition_1.qif", 2},
};

TEST_P(StatementRoundTrip, OFXGivesBackWhatWasRead) {
  const SourceFile& file = GetParam();
  // Every TItems goes into FItems, so both reads live until TearDown frees them in the right
  // order.
  FItems.push_back(ReadFile(FullPath(file.path)));
  const TItems& source = FItems.back();
  ASSERT_FALSE(source.empty());
  // The expectation is built from the source before writing, and it uses the same account grouping
  // the writer uses.
  const std::vector<Row> expected = ExpectedOFX(source);
  const TStrings written = WriteOFX(source);
  FItems.push_back(ReadStatement(written, u"roundtrip.ofx", u""));
  EXPECT_EQ(ActualRows(FItems.back()), expected);
  // The row comparison alone would not catch a wrong count if both sides lost the same
  // transactions, so the count is checked against the table.
  EXPECT_EQ(FItems.back().size(), file.written);
  // TestName is called with a built parameter info so the written file takes the same name as the
  // test.
  EXPECT_EQ(OfxparseSummary(written, TestName({file, 0})), Summary(FItems.back()));
}

TEST_P(StatementRoundTrip, QIFGivesBackWhatWasRead) {
  FItems.push_back(ReadFile(FullPath(GetParam().path)));
  const TItems& source = FItems.back();
  ASSERT_FALSE(source.empty());
  const std::vector<Row> expected = ExpectedQIF(source);
  const TStrings written = WriteQIF(source);
  // The reread uses the "M/D/Y" date format, while the OFX reread passes an empty format.
  FItems.push_back(ReadStatement(written, u"roundtrip.qif", u"M/D/Y"));
  std::vector<Row> actual;
  // QIF rows are compared with QIFActual, so category, action and split text are checked as well.
  for (const auto& T : FItems.back()) actual.push_back(QIFActual(*T));
  EXPECT_EQ(actual, expected);
}

// Each entry of kSources runs both tests, named by TestName.
INSTANTIATE_TEST_SUITE_P(Corpus, StatementRoundTrip, ::testing::ValuesIn(kSources), TestName);

}  // namespace
}  // namespace statement
