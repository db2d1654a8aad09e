/*
 * Tests how TQIFWriter turns parsed transactions and accounts into QIF lines: text cleanup, action
 * and account-type mapping, date format per target, culture-independent numbers, category and tag
 * lines, bank, investment and split records, account blocks and lists, and the target list. The
 * writer's options are static, so the fixture resets them and frees every registered account both
 * before and after each test. A test sets options, builds transactions with Make, which attach to
 * the fixture's account and are freed with it, and reads the lines back through Write. The helpers
 * then compare those lines as UTF-8.
 */
#include "statement/QIFWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"

namespace statement::qif_writer_test {
namespace {

using platform::N;
using platform::U;

// Converts each UTF-16 line with N so that whole outputs compare against plain std::string
// vectors.
std::vector<std::string> Utf8(const TStrings& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) out.push_back(N(line));
  return out;
}

// The lines starting with `code`.
std::vector<std::string> Lines(const TStrings& lines, char code) {
  std::vector<std::string> out;
  // Skips empty lines so line[0] is always valid; the field code is widened to char16_t for the
  // comparison.
  for (const auto& line : lines)
    if (!line.empty() && line[0] == static_cast<char16_t>(code)) out.push_back(N(line));
  return out;
}

class QIFWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts from en-US so that the process decimal separator is '.', which
    // DecimalCommaLeavesTheProcessSeparator checks.
    platform::SetCulture(u"en-US");
    // Options such as SetLimitCategory or SetPassTransactionID persist across tests unless they
    // are reset here and in TearDown.
    TQIFWriter::ResetOptions();
    FreeAllAccounts();
    account = new TParsedAccount(u"test.qif");  // in the registry; frees its transactions
    account->SetAccountType(1);
  }
  void TearDown() override {
    TQIFWriter::ResetOptions();
    FreeAllAccounts();
  }

  TParsedTransaction& Make(double amount, const char* payee = "", const char* memo = "") {
    auto* T = new TParsedTransaction(account);
    platform::TDateTime d = 0;
    platform::TryEncodeDate(2024, 3, 5, d);
    // 13/24 of a day adds 13:00 to 5 March 2024; the D lines show only the date, for example
    // "D03/05'2024".
    T->SetDate(d + 13.0 / 24);
    T->SetAmount(amount);
    T->SetPayee(U(payee));
    T->SetMemo(U(memo));
    return *T;
  }
  TStrings Write(TParsedTransaction& T, uint8_t target = kQIFQuicken2018, bool comma = false, int decimals = 2,
                 bool cleared = false) {
    // A seed line that the writer must drop: DateByTarget expects element 0 to be the D line.
    TStrings lines = {u"left over"};
    // The 4 matches the four decimals of the I, Q and O lines in InvestmentRecord, for example
    // "I100.0000".
    TQIFWriter::TransactionToQIF(T, lines, comma, decimals, 4, cleared, target);
    return lines;
  }

  platform::TFormatSettingsGuard guard;
  TParsedAccount* account = nullptr;
};

TEST_F(QIFWriterTest, TextFunctions) {
  // '*' becomes '-', '!' becomes '.', and an apostrophe becomes a space.
  EXPECT_EQ(N(TQIFWriter::Cleanup(u"*Rent!'s")), "-Rent. s");
  struct Action {
    const char* raw;
    const char* action;
  } actions[] = {{" buyx ", "BUYX"}, {"Buy Shares", "BUY"}, {"SELLX", "SELLX"}, {"sell", "SELL"}, {" Div ", "DIV"}};
  // Actions are trimmed and upper-cased, "Buy Shares" reduces to BUY, and a trailing X is kept.
  for (const Action& a : actions) EXPECT_EQ(N(TQIFWriter::GetInvestmentAction(U(a.raw))), a.action) << a.raw;
  struct Type {
    const char* raw;
    const char* qif;
  } types[] = {{"", "CCard"}, {"Checking", "Bank"}, {"Visa", "CCard"}, {"Cash", "Cash"},
               {"Invst", "Invst"}, {"Savings", "Bank"}, {"Other", "Bank"}};
  // An empty raw type falls back to the default passed ("Credit Card" gives CCard); an unknown
  // type such as "Other" gives Bank.
  for (const Type& t : types) EXPECT_EQ(N(TQIFWriter::QIFAccountType(U(t.raw), u"Credit Card")), t.qif) << t.raw;
}

TEST_F(QIFWriterTest, DateByTarget) {
  // The chosen format shows only for YNAB and MS Money; the Quicken, MYOB and NetSuite targets
  // keep their own layouts.
  TQIFWriter::SetDateFormat(u"YYYY-MM-DD");
  struct Case {
    uint8_t target;
    const char* line;
  } cases[] = {
      {kQIFQuicken2018, "D03/05'2024"}, {kQIFQuickenFrenchBefore2015_16, "D03/05'2024"},
      {kQIFMYOB, "D05/03/24"},          {kQIFNetSuite, "D05/03/2024"},
      {kQIFYNAB, "D2024-03-05"},        {kQIFMSMoney, "D2024-03-05"},
  };
  for (const Case& c : cases) EXPECT_EQ(N(Write(Make(-1), c.target)[0]), c.line) << int(c.target);
}

TEST_F(QIFWriterTest, OutputIsTheSameUnderEveryCulture) {
  // The split parts, -1000.25 and -234.25, add up to the total of -1234.5.
  TParsedTransaction& T = Make(-1234.5, "Shop", "weekly");
  T.SetCheckNum(u"101");
  T.SetRawCategory(u"Food");
  auto* a = new TParsedTransaction(account);
  a->SetRawCategory(u"Food");
  a->SetSplitAmount(-1000.25);
  auto* b = new TParsedTransaction(account);
  b->SetRawCategory(u"Home");
  b->SetSplitAmount(-234.25);
  T.AddSplitTransaction(a);
  T.AddSplitTransaction(b);
  TParsedTransaction& trade = Make(-2000, "Broker");
  trade.SetSecurityName(u"Fund");
  trade.SetInvestmentAction(u"Buy");
  trade.SetQuantity(12.3456);
  trade.SetPrice(162.0021);

  auto write = [&](const char16_t* culture, bool comma) {
    platform::SetCulture(culture);
    TStrings all;
    // Four targets times two transactions give the eight T lines expected below.
    for (uint8_t target : {kQIFQuicken2018, kQIFMYOB, kQIFNetSuite, kQIFYNAB})
      for (TParsedTransaction* t : {&T, &trade}) {
        const TStrings lines = Write(*t, target, comma);
        all.insert(all.end(), lines.begin(), lines.end());
      }
    return all;
  };
  const TStrings us = write(u"en-US", false);
  // The buy of -2000 is written as T2000.00: a plain Buy flips the sign, as InvestmentRecord also
  // shows.
  EXPECT_EQ(Lines(us, 'T'), (std::vector<std::string>{"T-1234.50", "T2000.00", "T-1234.50", "T2000.00",
                                                       "T-1234.50", "T2000.00", "T-1234.50", "T2000.00"}));
  EXPECT_EQ(us, write(u"de-DE", false));  // "," decimals, "." dates
  const TStrings comma = write(u"en-US", true);
  // With the comma flag the quantity 12.3456, at four decimals, uses ',' in the Q line.
  EXPECT_EQ(Lines(comma, 'Q')[0], "Q12,3456");
  EXPECT_EQ(comma, write(u"de-DE", true));
  EXPECT_EQ(platform::FormatSettings().DecimalSeparator, u',');  // the culture's own, left as it was
}

TEST_F(QIFWriterTest, DecimalCommaLeavesTheProcessSeparator) {
  // The comma flag changes only the text written; the process separator checked next stays '.'.
  EXPECT_EQ(Lines(Write(Make(-12.5), kQIFQuicken2018, true), 'T'), std::vector<std::string>{"T-12,50"});
  EXPECT_EQ(platform::FormatSettings().DecimalSeparator, u'.');
  // With zero decimals, -12.5 is written as -13, rounding away from zero.
  EXPECT_EQ(Lines(Write(Make(-12.5), kQIFQuicken2018, false, 0), 'T'), std::vector<std::string>{"T-13"});
}

TEST_F(QIFWriterTest, CategoryLine) {
  struct Case {
    const char* payee;
    const char* category;
    const char* tag;
    std::vector<std::string> line;
  } cases[] = {
      {"Transfer to Savings", "Transfer", "", {"LSavings"}},
      {"Bank transfer from Current", "TRANSFER", "", {"LCurrent"}},
      {"Savings", "Transfer", "", {}},
      {"Shop", "Food", "a, b", {"LFood /a /b"}},
      {"Shop", "Food", " /x,y ", {"LFood /x /y"}},
      {"Shop", "Bills.Phone, Inc", "", {"LBillsPhone Inc"}},
      {"Shop", "", "", {}},
  };
  // A Transfer category in any case takes the account after "to" or "from" in the payee; without
  // one there is no L line. Tags split on commas and slashes, each becoming " /tag". A '.' is
  // dropped and ", " becomes a space.
  for (const Case& c : cases) {
    TParsedTransaction& T = Make(-1, c.payee);
    T.SetRawCategory(U(c.category));
    T.SetRawTag(U(c.tag));
    EXPECT_EQ(Lines(Write(T), 'L'), c.line) << c.payee << " " << c.category;
  }
  // With the limit on, the 40-character category is cut to 32.
  TQIFWriter::SetLimitCategory(true);
  TParsedTransaction& T = Make(-1, "Shop");
  T.SetRawCategory(U(std::string(40, 'c')));
  EXPECT_EQ(Lines(Write(T), 'L'), std::vector<std::string>{"L" + std::string(32, 'c')});
}

TEST_F(QIFWriterTest, BankRecord) {
  TParsedTransaction& T = Make(-20, "Joe's *Diner*!", "lunch\r\nwith team");
  T.SetCheckNum(u"42");
  T.SetAddress(u"Main St");
  T.SetCleared(u"X");
  T.SetReimbursed(u"1");
  T.SetReference(u"+A+1");
  // Lines come in the order D, N, T, A, C, F, M, P, ^; the CR and LF in the memo become two
  // spaces, and the payee is cleaned up.
  EXPECT_EQ(Utf8(Write(T)), (std::vector<std::string>{"D03/05'2024", "N42", "T-20.00", "AMain St", "CX", "F1",
                                                     "Mlunch  with team", "PJoe s -Diner-.", "^"}));
  // Writing strips the '+' signs from the transaction's own reference as well.
  EXPECT_EQ(N(T.Reference()), "A1");
  // The cleared flag writes "C*" for Quicken 2018, but the four targets below get no C line at
  // all.
  EXPECT_EQ(Lines(Write(T, kQIFQuicken2018, false, 2, true), 'C'), std::vector<std::string>{"C*"});
  for (uint8_t target : {kQIFNetSuite, kQIFMYOB, kQIFAccountEdge, kQIFOldMSMoneyNonUS})
    EXPECT_TRUE(Lines(Write(T, target, false, 2, true), 'C').empty()) << int(target);

  TParsedTransaction& U2 = Make(-1, "Shop");
  U2.SetReference(u"REF+7");
  U2.SetInvestmentAction(u"Reminder");
  EXPECT_EQ(Lines(Write(U2), 'N'), std::vector<std::string>{"NREMINDER"});
  // With transaction IDs passed, the reference ("REF+7" giving "REF7") is written as an N line
  // before the action.
  TQIFWriter::SetPassTransactionID(true);
  EXPECT_EQ(Lines(Write(U2), 'N'), (std::vector<std::string>{"NREF7", "NREMINDER"}));

  // LimitMemo cuts both the payee and the memo to 64 characters: 70 becomes 64.
  TQIFWriter::SetLimitMemo(true);
  TParsedTransaction& L = Make(-1, std::string(70, 'p').c_str(), std::string(70, 'm').c_str());
  EXPECT_EQ(Lines(Write(L), 'P'), std::vector<std::string>{"P" + std::string(64, 'p')});
  EXPECT_EQ(Lines(Write(L), 'M'), std::vector<std::string>{"M" + std::string(64, 'm')});
  // A cut that would split a character outside the BMP leaves the whole character out.
  TParsedTransaction& E = Make(-1, (std::string(63, 'p') + "\U0001F600").c_str());
  // A cut at 64 code units would fall inside the surrogate pair, so only the 63 'p' characters
  // remain.
  EXPECT_EQ(Lines(Write(E), 'P'), std::vector<std::string>{"P" + std::string(63, 'p')});
}

TEST_F(QIFWriterTest, InvestmentRecord) {
  TParsedTransaction& T = Make(-1005, "Broker", "Broker");
  T.SetSecurityName(u" Fund A ");
  T.SetInvestmentAction(u"BuyX");
  T.SetQuantity(10);
  T.SetPrice(100);
  T.SetCommission(5);
  T.SetCheckNum(u"9");
  // The security name is trimmed, the check number is left out for BUYX, and the memo equal to the
  // payee gives no M line.
  EXPECT_EQ(Utf8(Write(T)), (std::vector<std::string>{"D03/05'2024", "T-1005.00", "YFund A", "NBUYX",
                                                     "I100.0000", "Q10.0000", "O5.0000", "PBroker", "^"}));
  struct Case {
    const char* action;
    const char* memo;
    double quantity;
    std::vector<std::string> n;
    const char* t;
  } cases[] = {
      {"Buy", "", 10, {"NBUY"}, "T1005.00"},
      {"Buy", "Change in market value", 10, {"NReinvDiv"}, "T1005.00"},
      {"Interest Income", "", 0, {"N9", "NINTINC"}, "T-1005.00"},
      {"Sell", "", -10, {"NSELL"}, "T-1005.00"},
  };
  // A plain Buy makes the amount positive; the market-value memo turns the action into ReinvDiv;
  // INTINC with zero quantity writes the check number first; Sell keeps the negative total.
  for (const Case& c : cases) {
    T.SetInvestmentAction(U(c.action));
    T.SetMemo(U(c.memo));
    T.SetQuantity(c.quantity);
    const TStrings lines = Write(T);
    EXPECT_EQ(Lines(lines, 'N'), c.n) << c.action;
    EXPECT_EQ(Lines(lines, 'T'), std::vector<std::string>{c.t}) << c.action;
  }
  T.SetCommission(0);
  // A zero commission writes no O line.
  EXPECT_TRUE(Lines(Write(T), 'O').empty());
}

TEST_F(QIFWriterTest, SplitLinesForTwoOrMoreNonZeroParts) {
  TParsedTransaction& T = Make(-30, "Market");
  auto part = [&](const char* category, const char* memo, double amount) {
    auto* p = new TParsedTransaction(account);
    p->SetRawCategory(U(category));
    p->SetMemo(U(memo));
    p->SetSplitAmount(amount);
    T.AddSplitTransaction(p);
  };
  part("Food", "", -30);
  part("Misc", "none", 0);
  // Only one part is non-zero here, so no S lines are written; once a second non-zero part is
  // added, all three parts are written, including the zero one.
  EXPECT_TRUE(Lines(Write(T), 'S').empty());
  part("Home*!", std::string(70, 'e').c_str(), -5);
  const TStrings lines = Write(T);
  EXPECT_EQ(Lines(lines, 'S'), (std::vector<std::string>{"SFood", "SMisc", "SHome-."}));
  // An empty split memo writes no E line; the 70-character memo is cut to 64 even though LimitMemo
  // is off.
  EXPECT_EQ(Lines(lines, 'E'), (std::vector<std::string>{"Enone", "E" + std::string(64, 'e')}));
  EXPECT_EQ(Lines(lines, '$'), (std::vector<std::string>{"$-30.00", "$0.00", "$-5.00"}));
  EXPECT_EQ(N(lines.back()), "^");
}

TEST_F(QIFWriterTest, AccountBlocks) {
  account->SetAccountName(u"Everyday");
  account->SetAccountRawType(u"Checking");
  struct Case {
    uint8_t target;
    const char* rawType;
    bool block;
  } cases[] = {
      {kQIFMSMoney, "Checking", false},      {kQIFQuicken2017, "Checking", true},
      {kQIFQuicken2014, "Checking", true},   {kQIFQuicken2007Mac, "Checking", true},
      {kQIFQuickenFrenchBefore2015_16, "Checking", true},
      {kQIFQuicken2018, "Checking", false},  {kQIFQuicken2018, "Investment", true},
      {kQIFQuicken2015_16, "Invst", true},   {kQIFQuickenFrench2015_16, "Invst", true},
      {kQIFYNAB, "Invst", false},
  };
  // The account block appears for the older Quicken targets with any type, for Quicken 2018 only
  // with investment types, and never for MS Money or YNAB.
  for (const Case& c : cases) {
    account->SetAccountRawType(U(c.rawType));
    // The header is replaced by its single "!Type:" line, while blocks keeps "kept" and is
    // appended to.
    TStrings header = {u"left over"}, blocks = {u"kept"};
    TQIFWriter::QIFAccountInfo(*account, header, blocks, u"Bank", u"Default", c.target);
    const std::string type = N(TQIFWriter::QIFAccountType(U(c.rawType), u"Bank"));
    EXPECT_EQ(Utf8(header), std::vector<std::string>{"!Type:" + type});
    std::vector<std::string> expected = {"kept"};
    if (c.block) expected.insert(expected.end(), {"!ACCOUNT", "NEveryday", "T" + type, "^"});
    EXPECT_EQ(Utf8(blocks), expected) << int(c.target) << " " << c.rawType;
  }
  account->SetTargetAccountName(u"Mapped");
  TStrings header, blocks;
  TQIFWriter::QIFAccountInfo(*account, header, blocks, u"Bank", u"Default", kQIFQuicken2017);
  // A target account name takes the place of the account's own name in the N line.
  EXPECT_EQ(N(blocks[1]), "NMapped");
}

TEST_F(QIFWriterTest, AccountList) {
  auto* unnamed = new TParsedAccount(u"b.qif");
  auto* mapped = new TParsedAccount(u"c.qif");
  account->SetAccountName(u"Everyday");
  account->SetAccountRawType(u"Savings");
  mapped->SetAccountName(u"Card");
  mapped->SetTargetAccountName(u"Visa Gold");
  mapped->SetTargetAccountRawType(u"Visa");
  TStrings lines = {u"!Type:Bank"};
  // The nullptr entry is skipped; an unnamed account takes the "Unnamed" and "Cash" defaults; a
  // mapped account uses its target name and type (Visa gives CCard). The existing lines move below
  // the AUTOSWITCH wrapper.
  TQIFWriter::QIFAccountListInfo({account, nullptr, unnamed, mapped}, lines, u"Cash", u"Unnamed");
  EXPECT_EQ(Utf8(lines), (std::vector<std::string>{"!OPTION:AUTOSWITCH", "NEveryday", "TBank", "^", "NUnnamed",
                                                    "TCash", "^", "NVisa Gold", "TCCard", "^", "!CLEAR:AUTOSWITCH",
                                                    "!OPTION:AUTOSWITCH", "!Type:Bank"}));
}

TEST_F(QIFWriterTest, Targets) {
  TStrings list = {u"replaced"};
  const TStrings& targets = TQIFWriter::AddQIFTargets(&list);
  EXPECT_EQ(list, targets);
  // There are 14 targets, indexed by the kQIF constants.
  ASSERT_EQ(targets.size(), 14u);
  EXPECT_EQ(N(targets[kQIFMYOB]), "MYOB");
  EXPECT_EQ(N(targets[kQIFQuickenFrenchBefore2015_16]), "Quicken French before 2015-16");
  // Each call returns the same list, and passing a list only overwrites its contents with that
  // list.
  EXPECT_EQ(&TQIFWriter::AddQIFTargets(), &targets);
}

}  // namespace
}  // namespace statement::qif_writer_test
