#include "statement/QIFParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "statement/DateHelper.h"
#include "statement/ParsedTransaction.h"

namespace statement::qif_parser_test {
namespace {

using platform::U;

// 15 June 2025, 10:00.
platform::TDateTime FixedNow() {
  platform::TDateTime d = 0;
  platform::TryEncodeDate(2025, 6, 15, d);
  return d + 10.0 / 24;
}

// A date as the reader stores a D line: the day at 13:00.
double Day(int y, int m, int d) {
  platform::TDateTime v = 0;
  platform::TryEncodeDate(y, m, d, v);
  return v + 13.0 / 24;
}

TStrings Lines(const char* text) {
  TStrings lines;
  platform::SplitLines(U(text), lines);
  return lines;
}

class QIFReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClock(&FixedNow);
    platform::SetCulture(u"en-US");
    TDateHelper::ResetUnitState();
    FreeAllAccounts();
    FreeSecurities();
  }

  void TearDown() override {
    // The host's transactions go first: accounts destroy only what is still listed in them.
    transactions.clear();
    memorized.clear();
    categories.clear();
    FreeAllAccounts();
    FreeSecurities();
    TQIFParser::SetRemap(0, 0, 0, 0);
    platform::SetClock(nullptr);
    TDateHelper::ResetUnitState();
  }

  int Parse(TStrings& lines, std::u16string_view dateFormat = u"M/D/Y", bool withMemorized = true) {
    TImportMemorizedItemCallback onMemorized;
    if (withMemorized)
      onMemorized = [this](std::unique_ptr<TParsedTransaction> T) { memorized.push_back(std::move(T)); };
    return TQIFParser::ParseStrings(
        lines, u"/home/user/Downloads/test.qif", load,
        [this](std::unique_ptr<TParsedTransaction> T) { transactions.push_back(std::move(T)); },
        [this](std::unique_ptr<TParsedCategory> C) { categories.push_back(std::move(C)); }, onMemorized,
        [] { ADD_FAILURE() << "the reset callback is never called"; }, dateFormat, u"USD");
  }

  int Parse(const char* text, std::u16string_view dateFormat = u"M/D/Y", bool withMemorized = true) {
    TStrings lines = Lines(text);
    return Parse(lines, dateFormat, withMemorized);
  }

  int ParseCorpus(const char* name, std::u16string_view dateFormat) {
    TStrings lines;
    const std::string path = std::string(BM_FIXTURES) + "/quiffen/" + name;
    EXPECT_EQ(platform::LoadTextLines(U(path), lines), platform::TTextReadStatus::Ok) << path;
    return Parse(lines, dateFormat);
  }

  using TList = std::vector<std::unique_ptr<TParsedTransaction>>;
  // The transactions of `text` read from the editable list of its lines.
  static TList ReadEditable(const std::string& text) {
    TStrings editable = Lines(text.c_str());
    TList read;
    TQIFParser::ParseStrings(
        editable, u"a.qif", nullptr, [&](std::unique_ptr<TParsedTransaction> T) { read.push_back(std::move(T)); },
        nullptr, nullptr, nullptr, u"M/D/Y", u"USD");
    return read;
  }
  // The transactions of `lines` read in place.
  static TList ReadInPlace(const platform::TTextLines& lines) {
    TList read;
    TQIFParser::ParseStrings(
        lines, u"a.qif", nullptr, [&](std::unique_ptr<TParsedTransaction> T) { read.push_back(std::move(T)); },
        nullptr, nullptr, u"M/D/Y", u"USD");
    return read;
  }
  static void ExpectSameFields(const TList& inPlace, const TList& fromEditable) {
    ASSERT_EQ(inPlace.size(), fromEditable.size());
    for (size_t i = 0; i < inPlace.size(); ++i) {
      const TParsedTransaction& a = *inPlace[i];
      const TParsedTransaction& b = *fromEditable[i];
      EXPECT_EQ(a.Payee(), b.Payee()) << i;
      EXPECT_EQ(a.Memo(), b.Memo()) << i;
      EXPECT_EQ(a.RawDate(), b.RawDate()) << i;
      EXPECT_EQ(a.RawCategory(), b.RawCategory()) << i;
      EXPECT_EQ(a.CheckNum(), b.CheckNum()) << i;
      EXPECT_EQ(a.Cleared(), b.Cleared()) << i;
      EXPECT_DOUBLE_EQ(a.Date(), b.Date()) << i;
      EXPECT_DOUBLE_EQ(a.Amount(), b.Amount()) << i;
    }
  }

  TLoadCallback load;
  std::vector<std::unique_ptr<TParsedTransaction>> transactions;
  std::vector<std::unique_ptr<TParsedTransaction>> memorized;
  std::vector<std::unique_ptr<TParsedCategory>> categories;
  platform::TFormatSettingsGuard settingsGuard;
};

// ---------------------------------------------------------------------------------------
// Corpus: every file loads; counts and a few values checked against the files themselves.

struct CorpusCase {
  const char* file;
  const char16_t* dateOrder;
  size_t accounts;
  int transactions;
  size_t categories;
  // First transaction and the last one's running balance.
  int year, month, day;
  double firstAmount;
  const char* firstPayee;
  double lastBalance;
};

const CorpusCase kCorpus[] = {
    {"empty.qif", u"M/D/Y", 0, 0, 0, 0, 0, 0, 0, "", 0},
    {"test.qif", u"M/D/Y", 2, 7, 2, 2020, 2, 10, 0, "Opening Balance", 100},
    {"test_oth_a.qif", u"M/D/Y", 2, 7, 2, 2020, 2, 10, 0, "Opening Balance", 100},
    {"test_category_inherit.qif", u"M/D/Y", 0, 0, 2, 0, 0, 0, 0, "", 0},
    {"test_category_override.qif", u"D/M/Y", 1, 4, 0, 2017, 12, 22, 1000, "Income For January", 2077.44},
    {"test_circular_reference.qif", u"M/D/Y", 1, 2, 0, 2021, 8, 27, -9, "ANDREAS APOTHEKE", -14.59},
    {"test_clear_autoswitch.qif", u"M/D/Y", 0, 0, 0, 0, 0, 0, 0, "", 0},
    {"test_nosymbol.qif", u"M/D/Y", 0, 0, 0, 0, 0, 0, 0, "", 0},
    {"test_option_autoswitch.qif", u"M/D/Y", 0, 0, 0, 0, 0, 0, 0, "", 0},
    {"test_split.qif", u"M/D/Y", 1, 1, 0, 2000, 1, 1, -10, "A Payee", -10},
    {"test_transaction_before_account_definition_1.qif", u"M/D/Y", 1, 2, 0, 2022, 9, 23, -184.8,
     "FIRST TRANSACTION", -197.96},
    {"test_transaction_before_account_definition_2.qif", u"M/D/Y", 1, 2, 0, 2022, 9, 23, -184.8,
     "FIRST TRANSACTION", -197.96},
    {"test_unknown_account_type.qif", u"M/D/Y", 1, 1, 0, 2001, 1, 1, 0, "", 0},
};

TEST_F(QIFReadTest, CorpusFilesLoadWithTheirCountsAndValues) {
  for (const CorpusCase& c : kCorpus) {
    SCOPED_TRACE(c.file);
    TearDown();
    SetUp();
    EXPECT_EQ(ParseCorpus(c.file, c.dateOrder), c.transactions);
    EXPECT_EQ(AccountRegistry().size(), c.accounts);
    ASSERT_EQ(transactions.size(), static_cast<size_t>(c.transactions));
    EXPECT_EQ(categories.size(), c.categories);
    EXPECT_TRUE(memorized.empty());
    if (transactions.empty()) continue;
    const TParsedTransaction& first = *transactions.front();
    EXPECT_DOUBLE_EQ(first.Date(), Day(c.year, c.month, c.day));
    EXPECT_DOUBLE_EQ(first.Amount(), c.firstAmount);
    EXPECT_EQ(first.Payee(), U(c.firstPayee));
    EXPECT_NEAR(transactions.back()->Balance(), c.lastBalance, 1e-9);
    for (size_t i = 0; i < transactions.size(); ++i) EXPECT_EQ(transactions[i]->Row(), static_cast<int>(i) + 1);
  }
}

TEST_F(QIFReadTest, CorpusBankFileWithCategoriesSplitsInvestmentAndSecurities) {
  ASSERT_EQ(ParseCorpus("test.qif", u"M/D/Y"), 7);
  ASSERT_EQ(AccountRegistry().size(), 2u);  // the bank list and the investment list
  const TParsedAccount& account = *AccountRegistry().front();
  EXPECT_EQ(account.AccountName(), u"Bank");
  EXPECT_EQ(account.AccountRawType(), u"Bank");
  EXPECT_EQ(account.AccountType(), 1);
  EXPECT_EQ(account.FileName(), u"test.qif");
  EXPECT_EQ(account.Currency(), u"USD");

  ASSERT_EQ(categories.size(), 2u);
  EXPECT_EQ(categories[0]->Row(), 1);
  EXPECT_EQ(categories[0]->Name(), u"Investments:Stocks");
  EXPECT_EQ(categories[0]->Description(), u"This is just a category I added here for test purposes");
  EXPECT_EQ(categories[0]->CategoryType(), u"I");
  EXPECT_TRUE(categories[0]->Tax());
  EXPECT_DOUBLE_EQ(categories[0]->Budget(), 1000);
  EXPECT_EQ(categories[0]->TaxSchedule(), u"Tax schedule here");
  EXPECT_EQ(categories[1]->Row(), 2);
  EXPECT_EQ(categories[1]->Name(), u"Investments:Bonds");
  EXPECT_TRUE(categories[1]->Tax());  // any T line marks the category as tax-related
  EXPECT_DOUBLE_EQ(categories[1]->Budget(), 500);

  const TParsedTransaction& mobile = *transactions[1];
  EXPECT_EQ(mobile.Payee(), u"T-Mobile");
  EXPECT_DOUBLE_EQ(mobile.AmountIn(), 67.5);
  EXPECT_EQ(mobile.RawCategory(), u"Bills:Cell Phone/Test class");
  ASSERT_TRUE(mobile.SplitParent());
  ASSERT_EQ(mobile.Split().size(), 2u);
  EXPECT_DOUBLE_EQ(mobile.GetSplitAmounts(0), -15);
  EXPECT_DOUBLE_EQ(mobile.GetSplitAmounts(1), 82.5);
  EXPECT_EQ(mobile.Split()[0]->Memo(), u"sign up credit");
  EXPECT_EQ(mobile.Split()[1]->Memo(), u"new account");
  EXPECT_EQ(mobile.GetSplitCategory(1), u"Bills:Cell Phone/Test class");
  EXPECT_EQ(mobile.Split()[1]->Payee(), u"T-Mobile");
  EXPECT_TRUE(mobile.Split()[1]->SplitPart());

  const TParsedTransaction& walmart = *transactions[4];
  EXPECT_EQ(walmart.CheckNum(), u"123");
  EXPECT_EQ(walmart.Cleared(), u"X");
  EXPECT_EQ(walmart.Memo(), u"non split transaction");
  EXPECT_DOUBLE_EQ(walmart.AmountOut(), 25);

  // A D line among the split lines dates its part; the record keeps its own date.
  const TParsedTransaction& amazon = *transactions[5];
  EXPECT_DOUBLE_EQ(amazon.Date(), Day(2020, 2, 10));
  EXPECT_EQ(amazon.RawDate(), u"2/10'2020");
  ASSERT_EQ(amazon.Split().size(), 4u);
  EXPECT_DOUBLE_EQ(amazon.Split()[0]->Date(), Day(2020, 1, 10));
  EXPECT_EQ(amazon.Split()[0]->RawDate(), u"1/10'2020");
  EXPECT_DOUBLE_EQ(amazon.Split()[1]->Date(), Day(2020, 2, 10));
  EXPECT_EQ(amazon.GetSplitCategory(3), u"Healthcare:Prescriptions");
  EXPECT_DOUBLE_EQ(amazon.GetSplitAmounts(3), -15);

  // The !Type:Invst list is an account of its own, so its N line is the action.
  const TParsedTransaction& invest = *transactions[6];
  EXPECT_EQ(invest.CheckNum(), u"");
  EXPECT_EQ(invest.InvestmentAction(), u"Buy");
  EXPECT_EQ(invest.Account(), AccountRegistry()[1]);
  EXPECT_EQ(invest.AccountType(), 4);
  EXPECT_DOUBLE_EQ(invest.Balance(), 100);
  EXPECT_EQ(invest.SecurityName(), u"$AAPL");
  EXPECT_DOUBLE_EQ(invest.Price(), 32);
  EXPECT_DOUBLE_EQ(invest.Quantity(), 376);
  EXPECT_DOUBLE_EQ(invest.Commission(), 10);
  EXPECT_DOUBLE_EQ(invest.AmountIn(), 100);
  EXPECT_EQ(invest.Payee(), u"Test investment");

  // Only the security entry with both a name and a symbol is registered.
  ASSERT_EQ(Securities().Count(), 1);
  const TSecurity* bitcoin = Securities().Find(u"BITCOIN - USD");
  ASSERT_NE(bitcoin, nullptr);
  EXPECT_EQ(bitcoin->Ticker, u"^BTCUSD");
  EXPECT_EQ(bitcoin->TypeID, u"Stock");
}

TEST_F(QIFReadTest, CorpusValuesOfOtherFiles) {
  ASSERT_EQ(ParseCorpus("test_circular_reference.qif", u"M/D/Y"), 2);
  // The memo keeps its colons.
  EXPECT_EQ(transactions[0]->Memo(), u"Andreas Apotheke 26.08.2021 um 13:26:43 Uhr");
  EXPECT_EQ(transactions[1]->RawCategory(), u"Eigene Kategorien:Einkauf");
  TearDown();
  SetUp();

  ASSERT_EQ(ParseCorpus("test_split.qif", u"M/D/Y"), 1);
  EXPECT_EQ(transactions[0]->RawDate(), u"1/ 1'00");
  ASSERT_EQ(transactions[0]->Split().size(), 2u);
  EXPECT_EQ(transactions[0]->GetSplitCategory(0), u"[An Account]");
  EXPECT_DOUBLE_EQ(transactions[0]->GetSplitAmounts(0), -9);
  EXPECT_DOUBLE_EQ(transactions[0]->GetSplitAmounts(1), -1);
  TearDown();
  SetUp();

  ASSERT_EQ(ParseCorpus("test_oth_a.qif", u"M/D/Y"), 7);
  EXPECT_EQ(AccountRegistry().front()->AccountType(), 5);
  EXPECT_EQ(AccountRegistry().front()->AccountName(), u"Oth A");
  TearDown();
  SetUp();

  ASSERT_EQ(ParseCorpus("test_category_override.qif", u"D/M/Y"), 4);
  EXPECT_DOUBLE_EQ(transactions[2]->Date(), Day(2018, 1, 2));
  EXPECT_EQ(transactions[2]->Cleared(), u"c");
  EXPECT_EQ(transactions[3]->Payee(), u"GOUSTO.CO.UK - A LONDON  W3 VIS");
  TearDown();
  SetUp();

  // The comment lines before the first header open no record that could swallow the
  // investment account's transaction.
  ASSERT_EQ(ParseCorpus("test_unknown_account_type.qif", u"M/D/Y"), 1);
  const TParsedAccount& portfolio = *AccountRegistry().front();
  EXPECT_EQ(portfolio.AccountName(), u"Portfolio Account");
  EXPECT_EQ(portfolio.AccountType(), 4);
  EXPECT_EQ(transactions[0]->Account(), &portfolio);
  EXPECT_EQ(transactions[0]->InvestmentAction(), u"Cash");
  EXPECT_EQ(transactions[0]->RawInvestmentAction(), u"Cash");
  EXPECT_EQ(transactions[0]->CheckNum(), u"");
  EXPECT_EQ(transactions[0]->RawCategory(), u"[Portfolio Account]");
}

// An account block of a type not known here takes its kind from the type header, and keeps
// its name, which the outputs label its transactions with.
TEST_F(QIFReadTest, AccountBlockOfUnknownTypeKeepsItsName) {
  ASSERT_EQ(Parse("!Account\nNMy 401k\nT401(k)/403(b)\n^\n!Type:Invst\nD01/02/2024\nNBuy\nT200\n^\n"
                  "!Account\nNBrokerage\nTPort\n^\n!Type:Invst\nD01/03/2024\nNDiv\nT5\n^\n"
                  "!Account\nTPort\n^\n!Type:Invst\nD01/04/2024\nNDiv\nT6\n^\n"),
            3);
  const char16_t* names[] = {u"My 401k", u"Brokerage", u"Invst"};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(transactions[i]->AccountName(), names[i]);
    EXPECT_EQ(transactions[i]->AccountType(), 4);
    EXPECT_EQ(transactions[i]->AccountRawType(), u"Invst");
  }
  EXPECT_EQ(transactions[1]->InvestmentAction(), u"Div");
}

// An account block without an N line names its account by its type, as the type header
// does when no block comes first; the outputs label the account's transactions with it.
TEST_F(QIFReadTest, AccountBlockWithoutANameIsNamedByItsType) {
  ASSERT_EQ(Parse("!Account\nTBank\n^\n!Type:Bank\nD01/02/2024\nT-1\n^\n"
                  "!Account\nTCCard\n^\n!Type:Bank\nD01/03/2024\nT-2\n^\n"
                  "!Account\nNVisa\nTCCard\n^\n!Type:CCard\nD01/04/2024\nT-3\n^\n"),
            3);
  const char16_t* names[] = {u"Bank", u"CCard", u"Visa"};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(transactions[i]->AccountName(), names[i]) << i;
  EXPECT_EQ(transactions[1]->AccountRawType(), u"CCard");
}

// An account that only a type header named takes the name of the known type a later header
// gives it, as it takes that type; the outputs label all its transactions with the name.
TEST_F(QIFReadTest, AccountNamedByAnUnknownTypeTakesTheKnownTypeThatFollows) {
  ASSERT_EQ(Parse("!Type:Port\nD01/02/2024\nT1\n^\n!Type:Invst\nD01/03/2024\nNDiv\nT5\n^\n"
                  "!Type:invst\nD01/04/2024\nT2\n^\n"),
            3);
  const TParsedAccount& account = *transactions[0]->Account();
  EXPECT_EQ(transactions[2]->Account(), &account);
  EXPECT_EQ(account.AccountName(), u"Invst");
  EXPECT_EQ(account.AccountRawType(), u"Invst");  // a known type stays
  EXPECT_EQ(account.AccountType(), 4);
  EXPECT_EQ(transactions[1]->InvestmentAction(), u"Div");
}

// ---------------------------------------------------------------------------------------
// Line parsing

TEST(QIFValueTest, SplitsCodeSubTagAndValue) {
  struct Case {
    const char* line;
    const char* tag;
    const char* subTag;
    const char* value;
    const char* fullValue;
  } cases[] = {
      {"!Type:Bank", "!", "Type", "Bank", "Type:Bank"},
      {"  !Type : Oth A  ", "!", "Type", "Oth A", "Type : Oth A"},
      {"!Account", "!", "", "Account", "Account"},
      {"MNote: paid", "M", "Note", "paid", "Note: paid"},
      {"PA:B", "P", "", "A:B", "A:B"},
      {"KC", "KC", "", "", ""},
      {"KDextra", "KD", "", "extra", "extra"},
      {"K", "K", "", "", ""},
      {"\"PQuoted\"", "P", "", "Quoted", "Quoted"},
      {"PNot quoted\"", "P", "", "Not quoted\"", "Not quoted\""},
      {"T-12.50", "T", "", "-12.50", "-12.50"},
      {"", "", "", "", ""},
      {"   ", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::u16string line = U(c.line);  // the parts are views of it
    const TagValue tv = getQIFValue(line);
    EXPECT_EQ(tv.Tag, U(c.tag));
    EXPECT_EQ(tv.SubTag, U(c.subTag));
    EXPECT_EQ(tv.Value, U(c.value));
    EXPECT_EQ(tv.FullValue, U(c.fullValue));
  }
}

TEST_F(QIFReadTest, CaretWithTextIsSplitInTheLineList) {
  TStrings lines = Lines("!Type:Bank\nD01/15/2024\nT1\n  ^D01/16/2024\nT2\n^^\nD01/17/2024\nT3\n^\n");
  EXPECT_EQ(Parse(lines), 3);
  const TStrings expected = Lines("!Type:Bank\nD01/15/2024\nT1\n^\nD01/16/2024\nT2\n^\n^\nD01/17/2024\nT3\n^\n");
  EXPECT_EQ(lines, expected);
  ASSERT_EQ(transactions.size(), 3u);
  EXPECT_DOUBLE_EQ(transactions[1]->Date(), Day(2024, 1, 16));
  EXPECT_DOUBLE_EQ(transactions[1]->AmountIn(), 2);
}

TEST_F(QIFReadTest, LinesReadInPlaceGiveWhatTheEditableListGives) {
  const char* text = "!Type:Bank\nD01/15/2024\nT1\n  ^D01/16/2024\nTabc\n^^\nD01/17/2024\nT3\n^\n";
  TStrings editable = Lines(text);
  TReadIssues editableIssues;
  std::vector<std::unique_ptr<TParsedTransaction>> fromEditable;
  auto keep = [](std::vector<std::unique_ptr<TParsedTransaction>>& into) {
    return [&into](std::unique_ptr<TParsedTransaction> T) { into.push_back(std::move(T)); };
  };
  ASSERT_EQ(TQIFParser::ParseStrings(editable, u"a.qif", nullptr, keep(fromEditable), nullptr, nullptr, nullptr,
                                     u"M/D/Y", u"USD", &editableIssues),
            3);

  const platform::TTextLines lines(Lines(text));
  const platform::TTextLines before = lines;
  TReadIssues issues;
  ASSERT_EQ(TQIFParser::ParseStrings(lines, u"a.qif", nullptr, keep(transactions), nullptr, nullptr, u"M/D/Y",
                                     u"USD", &issues),
            3);
  EXPECT_EQ(lines, before);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(transactions[i]->Date(), fromEditable[i]->Date()) << i;
    EXPECT_DOUBLE_EQ(transactions[i]->Amount(), fromEditable[i]->Amount()) << i;
  }
  EXPECT_DOUBLE_EQ(transactions[1]->Date(), Day(2024, 1, 16));
  // Line numbers count the file's lines, not the split ones.
  EXPECT_EQ(issues.FirstLine(), 5);
  EXPECT_EQ(issues.FirstLine(), editableIssues.FirstLine());
}

// The in-place reader widens a narrow text's lines into two buffers that grow: lines longer
// and shorter than the ones before, next to each other, and a wide text read as held must
// give every field the editable list gives.
TEST_F(QIFReadTest, LinesReadInPlaceKeepEveryTextWhateverTheirLengths) {
  const std::string longPayee(300, 'p');
  const std::string longerMemo(5000, 'm');
  const std::string records = "!Type:Bank\nD1/2/24\nT-1.5\nP" + longPayee + "\nMshort\nLFood\n^\nD3/4'24\nM" +
                              longerMemo + "\nPx\nN12\n^\nDx\nT2\nP" + longPayee + "q\n\nCX\n";
  const std::string texts[] = {records, records + "PWide \xC5\x81\n^\n"};  // U+0141 holds the text wide
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    TList fromEditable = ReadEditable(text);
    TList inPlace = ReadInPlace(platform::TTextLines(Lines(text.c_str())));
    ASSERT_GE(inPlace.size(), 3u);
    ExpectSameFields(inPlace, fromEditable);
    EXPECT_EQ(inPlace[0]->Payee(), U(longPayee));
    EXPECT_EQ(inPlace[1]->Memo(), U(longerMemo));
    EXPECT_EQ(inPlace[2]->Payee(), U(longPayee + "q"));
    EXPECT_TRUE(inPlace[2]->Cleared().empty());  // the blank line before the C line ended the record
    inPlace.clear();
    fromEditable.clear();
    FreeAllAccounts();
  }
}

// A narrow text is widened a run of lines at a time, a run of long lines a line at a time:
// records across runs, with a blank line that looks at the next one on any line of a run,
// read as the editable list reads them.
TEST_F(QIFReadTest, LinesReadInPlaceAcrossRunsOfLines) {
  std::string text = "!Type:Bank\n";
  for (int k = 0; k < 150; ++k) {
    const std::string memo = k == 30 ? std::string(20000, 'm') : "memo " + std::to_string(k);
    text += "D1/2/24\nT-" + std::to_string(k) + "\nP" + std::string(k % 40, 'p') + "\nM" + memo + "\n";
    text += k % 3 == 0 ? "\nCX\n" : "^\n";  // the blank line ends the record before the C line
  }
  const platform::TTextLines lines(Lines(text.c_str()));
  ASSERT_TRUE(lines.IsNarrow());
  transactions = ReadInPlace(lines);
  ASSERT_GE(transactions.size(), 150u);
  ExpectSameFields(transactions, ReadEditable(text));
  EXPECT_EQ(transactions[1]->Memo(), u"memo 1");
}

// Narrow lines are widened in blocks, the last block overlapping the one before: every
// length around the block sizes keeps each character in its place.
TEST_F(QIFReadTest, LinesReadInPlaceOfEveryShortLength) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string text = "!Type:Bank\n";
  for (size_t n = 0; n <= letters.size(); ++n) text.append("P").append(letters, 0, n).append("\nT1\n^\n");
  const platform::TTextLines lines(Lines(text.c_str()));
  ASSERT_TRUE(lines.IsNarrow());
  TQIFParser::ParseStrings(
      lines, u"a.qif", nullptr, [this](std::unique_ptr<TParsedTransaction> T) { transactions.push_back(std::move(T)); },
      nullptr, nullptr, u"M/D/Y", u"USD");
  ASSERT_EQ(transactions.size(), letters.size() + 1);
  for (size_t n = 0; n <= letters.size(); ++n) EXPECT_EQ(transactions[n]->Payee(), U(letters.substr(0, n))) << n;
}

TEST_F(QIFReadTest, LongCaretRunsAndManyAddressLines) {
  TStrings lines = {u"!Type:Bank", u"T1", std::u16string(20000, u'^')};
  EXPECT_EQ(Parse(lines), 1);
  EXPECT_EQ(lines.size(), 2u + 20000u);
  EXPECT_EQ(lines.back(), u"^");

  TearDown();
  SetUp();
  TStrings address = {u"!Type:Bank", u"T1"};
  for (int i = 0; i < 20000; ++i) address.push_back(u"Aab");
  address.push_back(u"D" + std::u16string(100000, u'1'));
  address.push_back(u"^");
  EXPECT_EQ(Parse(address), 1);
  ASSERT_EQ(transactions.size(), 1u);
  EXPECT_EQ(transactions[0]->Address().size(), 40000u);
  EXPECT_DOUBLE_EQ(transactions[0]->Date(), platform::Today());  // far too long for a date
}

// ---------------------------------------------------------------------------------------
// Transaction fields

TEST_F(QIFReadTest, AmountLines) {
  struct Case {
    const char* lines;
    double amountIn, amountOut, transferred;
  } cases[] = {
      {"T-12.50", 0, 12.5, 0},
      {"T1,234.56", 1234.56, 0, 0},
      {"T100\nU200", 100, 0, 0},
      {"U200", 200, 0, 0},
      {"U200\nT-5", 0, 5, 0},
      {"T0\nU-7", 0, 7, 0},
      {"$40", 40, 0, 0},
      {"T10\n$40", 10, 0, 40},
      {"Tabc", 0, 0, 0},
      {"T-0", 0, 0, 0},
      {"T-5\nT10", 10, 0, 0},  // a later T line replaces the amount
      {"TCHF 12.50", 12.5, 0, 0},  // text around the number is dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    TearDown();
    SetUp();
    ASSERT_EQ(Parse(("!Type:Bank\n" + std::string(c.lines) + "\n^\n").c_str()), 1);
    const TParsedTransaction& T = *transactions[0];
    EXPECT_DOUBLE_EQ(T.AmountIn(), c.amountIn);
    EXPECT_DOUBLE_EQ(T.AmountOut(), c.amountOut);
    EXPECT_DOUBLE_EQ(T.AmountTransferred(), c.transferred);
    EXPECT_FALSE(std::signbit(T.AmountIn()));
    EXPECT_FALSE(std::signbit(T.AmountOut()));
    EXPECT_DOUBLE_EQ(T.Balance(), c.amountIn - c.amountOut);
  }
}

TEST_F(QIFReadTest, TextFieldsTypesAndDates) {
  ASSERT_EQ(Parse("!Type:Bank\n"
                  "D01/15/2024\n"
                  "PACME\n"
                  "MRef: 42: paid\n"
                  "N1001\n"
                  "A1 Main St\n"
                  "ASpringfield\n"
                  "LUtilities:Power\n"
                  "CR\n"
                  "Fyes\n"
                  "KE\n"
                  "Xunknown code\n"
                  "T-12.50\n"
                  "^\n"
                  "DXX/YY/ZZZZ\n"
                  "T1\n"
                  "^\n"),
            2);
  const TParsedTransaction& T = *transactions[0];
  EXPECT_DOUBLE_EQ(T.Date(), Day(2024, 1, 15));
  EXPECT_EQ(T.Payee(), u"ACME");
  EXPECT_EQ(T.MappedPayee(), u"ACME");
  EXPECT_EQ(T.Memo(), u"Ref: 42: paid");
  EXPECT_EQ(T.CheckNum(), u"1001");
  EXPECT_EQ(T.Address(), u"1 Main StSpringfield");
  EXPECT_EQ(T.RawCategory(), u"Utilities:Power");
  EXPECT_EQ(T.Cleared(), u"R");
  EXPECT_EQ(T.Reimbursed(), u"yes");
  EXPECT_EQ(T.TransType(), u"Electronic payee transaction");
  EXPECT_EQ(T.Row(), 1);
  EXPECT_DOUBLE_EQ(T.Balance(), -12.5);

  // A date that does not read gives today, and the text stays.
  EXPECT_DOUBLE_EQ(transactions[1]->Date(), platform::Today());
  EXPECT_EQ(transactions[1]->RawDate(), u"XX/YY/ZZZZ");
  EXPECT_DOUBLE_EQ(transactions[1]->Balance(), -11.5);
}

// Dates are read without their blanks, and only up to 64 characters so read; one that does
// not read so is read with its blanks, which part month names, numbers and times.
TEST_F(QIFReadTest, DatesWithBlanksAndTheirLongestLength) {
  const std::string zeros55(55, '0');
  struct {
    std::string date;
    bool reads;
    int day = 0;  // of January 2024, when checked
  } const cases[] = {{" 1/ 5'24", true, 5},
                     {"12/31' 24", true},
                     {zeros55 + "1/15/2024", true},
                     {zeros55 + "01/15/2024", false},
                     {zeros55 + "01 / 15 / 2024", false},
                     {zeros55 + "1 / 1 5 / 2 0 2 4", true},
                     {"Jan 15 2024", true, 15},
                     {"2024-01-16 10:30:00", true, 16},
                     {"01/17/2024 12:00 AM", true, 17}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    TearDown();
    SetUp();
    ASSERT_EQ(Parse(("!Type:Bank\nD" + c.date + "\nT1\n^\n").c_str()), 1);
    EXPECT_EQ(transactions[0]->Date() != platform::Today(), c.reads);
    if (c.day) {
      EXPECT_DOUBLE_EQ(transactions[0]->Date(), Day(2024, 1, c.day));
    }
  }
}

// A file writes its dates in one order: a date that reads only day first (day 13 or more)
// makes the file's other dates day first too, unless another date reads only month first.
// Description lines of the category list are no dates.
TEST_F(QIFReadTest, DatesOfAFileAreReadInTheOrderItsDatesProve) {
  struct {
    const char* name;
    const char* text;
    std::u16string_view asked;
    int month, day;  // of the record whose payee is "Ambiguous", in 2024
  } const cases[] = {
      {"day first proven before", "D31/01/2024\nT1\n^\nD05/01/2024\nPAmbiguous\nT2\n^\n", u"M/D/Y", 1, 5},
      {"day first proven after", "D05/01/2024\nPAmbiguous\nT2\n^\nD13/02/2024\nT1\n^\n", u"M/D/Y", 1, 5},
      {"month first proven too", "D01/31/2024\nT1\n^\nD05/01/2024\nPAmbiguous\nT2\n^\nD13/01/2024\nT3\n^\n",
       u"M/D/Y", 5, 1},
      {"nothing proven", "D05/01/2024\nPAmbiguous\nT2\n^\nD05/01/2024\nT1\n^\n", u"M/D/Y", 5, 1},
      {"month first proven, day first asked", "D01/31/2024\nT1\n^\nD05/01/2024\nPAmbiguous\nT2\n^\n", u"D/M/Y",
       5, 1},
      {"split caret line", "D31/01/2024\nT1\n^D05/01/2024\nPAmbiguous\nT2\n^\n", u"M/D/Y", 1, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const std::string text = std::string("!Type:Bank\n") + c.text;
    ASSERT_GE(Parse(text.c_str(), c.asked), 2);
    const auto it = std::find_if(transactions.begin(), transactions.end(),
                                 [](const auto& T) { return T->Payee() == u"Ambiguous"; });
    ASSERT_NE(it, transactions.end());
    EXPECT_DOUBLE_EQ((*it)->Date(), Day(2024, c.month, c.day));
  }

  TearDown();
  SetUp();
  ASSERT_EQ(Parse("!Type:Cat\nNFood\nD31/01/2024\n^\n!Type:Bank\nD05/01/2024\nT2\n^\n"), 1);
  EXPECT_DOUBLE_EQ(transactions[0]->Date(), Day(2024, 5, 1));

  // A statement written day first, read with the order asked by default.
  TearDown();
  SetUp();
  ASSERT_EQ(ParseCorpus("test_category_override.qif", u"M/D/Y"), 4);
  EXPECT_DOUBLE_EQ(transactions[0]->Date(), Day(2017, 12, 22));
  EXPECT_DOUBLE_EQ(transactions[2]->Date(), Day(2018, 1, 2));
}

// A date text that repeats the one before is not read again: it must give what reading it
// gives, also after a text of the same length, and an unreadable one is reported each time.
TEST_F(QIFReadTest, RepeatedDatesGiveWhatTheyGaveAndUnreadableOnesAreEachReported) {
  const char* text =
      "!Type:Bank\n"
      "D01/15/2024\nT1\n^\nD01/15/2024\nT1\n^\nD01/16/2024\nT1\n^\nD1/16/2024\nT1\n^\n"
      "DXX/YY/ZZZZ\nT1\n^\nDXX/YY/ZZZZ\nT1\n^\nD01/16/2024\nT1\n^\nD\nT1\n^\nD\nT1\n^\n";
  const platform::TTextLines lines(Lines(text));
  TReadIssues issues;
  ASSERT_EQ(TQIFParser::ParseStrings(
                lines, u"a.qif", nullptr,
                [this](std::unique_ptr<TParsedTransaction> T) { transactions.push_back(std::move(T)); }, nullptr,
                nullptr, u"M/D/Y", u"USD", &issues),
            9);
  const double today = platform::Today();
  const double expected[] = {Day(2024, 1, 15), Day(2024, 1, 15), Day(2024, 1, 16), Day(2024, 1, 16), today,
                             today,            Day(2024, 1, 16), today,            today};
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_DOUBLE_EQ(transactions[i]->Date(), expected[i]) << i;
  EXPECT_EQ(issues.UnreadableCount(), 4);
  EXPECT_EQ(issues.FirstLine(), 14);
}

// Lines a spreadsheet saved put in quotes when they hold a comma or a quote, and double the
// quotes inside; the fields hold the texts as written in the cells.
TEST_F(QIFReadTest, LinesQuotedByASpreadsheet) {
  ASSERT_EQ(Parse("\"!Type:Bank\"\n\"D01/15/2024\"\n\"T-1,234.50\"\n"
                  "\"PJoe \"\"The Plumber\"\" Smith, Inc\"\n\"MSaid \"\"hi\"\"\"\n\"L\"\"\"\n\"^\"\n"),
            1);
  const TParsedTransaction& T = *transactions[0];
  EXPECT_DOUBLE_EQ(T.Date(), Day(2024, 1, 15));
  EXPECT_DOUBLE_EQ(T.Amount(), -1234.5);
  EXPECT_EQ(T.Payee(), u"Joe \"The Plumber\" Smith, Inc");
  EXPECT_EQ(T.Memo(), u"Said \"hi\"");
  EXPECT_EQ(T.RawCategory(), u"\"");
  EXPECT_EQ(T.AccountRawType(), u"Bank");
}

// A spreadsheet that saves a QIF file as CSV fills every row to the width of its widest
// (one where a comma split the line into cells) with separators: "T100.00," read as 10000.
TEST_F(QIFReadTest, SeparatorsASpreadsheetAddedAfterTheLinesAreLeftOut) {
  const struct {
    const char* text;
    const char16_t* payee;
  } cases[] = {
      // As LibreOffice writes it: "PSmith, John" had two cells, the other lines one.
      {"!Type:Bank,\nD01/15/2024,\nT100.00,\nPSmith, John\n\"MSaid \"\"hi\"\"\",\n^,\n!Account,\nNSavings,\nTBank,\n^,\n"
       "!Type:Bank,\nD01/16/2024,\nT-12.50,\nPShop,\n^,\n",
       u"Smith, John"},
      {"!Type:Bank;;\nD01/15/2024;;\nT100.00;;\nPSmith; John;\nMSaid \"hi\";;\n^;;\n!Account;;\nNSavings;;\nTBank;;\n^;;\n"
       "!Type:Bank;;\nD01/16/2024;;\nT-12.50;;\nPShop;;\n^;;\n",
       u"Smith; John"},
      // With every text cell quoted, as LibreOffice may be asked to.
      {"\"!Type:Bank\",\n\"D01/15/2024\",\n\"T100.00\",\n\"PSmith\",\" John\"\n\"MSaid \"\"hi\"\"\",\n\"^\",\n\"!Account\",\n"
       "\"NSavings\",\n\"TBank\",\n\"^\",\n\"!Type:Bank\",\n\"D01/16/2024\",\n\"T-12.50\",\n\"PShop\",\n\"^\",\n",
       u"Smith\",\" John"},
  };
  for (const auto& c : cases) {
    transactions.clear();
    TReadIssues issues;
    TStrings lines = Lines(c.text);
    ASSERT_EQ(TQIFParser::ParseStrings(lines, u"a.qif", nullptr,
                                       [this](std::unique_ptr<TParsedTransaction> T) { transactions.push_back(std::move(T)); },
                                       nullptr, nullptr, nullptr, u"M/D/Y", u"USD", &issues),
              2)
        << c.text;
    EXPECT_TRUE(issues.Empty()) << c.text;
    const TParsedTransaction& first = *transactions[0];
    EXPECT_DOUBLE_EQ(first.Date(), Day(2024, 1, 15));
    EXPECT_DOUBLE_EQ(first.Amount(), 100);
    EXPECT_EQ(first.Payee(), c.payee);
    EXPECT_EQ(first.Memo(), u"Said \"hi\"");
    EXPECT_EQ(first.AccountRawType(), u"Bank");
    const TParsedTransaction& second = *transactions[1];
    EXPECT_DOUBLE_EQ(second.Date(), Day(2024, 1, 16));
    EXPECT_DOUBLE_EQ(second.Amount(), -12.5);
    EXPECT_EQ(second.Payee(), u"Shop");
    EXPECT_EQ(second.Account()->AccountName(), u"Savings");
    ExpectSameFields(ReadInPlace(platform::TTextLines(Lines(c.text))), ReadEditable(c.text));
  }
  // Without such an end of record a line's own comma stays.
  ASSERT_EQ(Parse("!Type:Bank\nD01/15/2024\nT5\nPSmith,\n^\n"), 1);
  EXPECT_EQ(transactions.back()->Payee(), u"Smith,");
}

TEST_F(QIFReadTest, TransactionTypeCodes) {
  const char* const codes[] = {"KC", "KD", "KP", "KI", "KE"};
  const char16_t* const texts[] = {u"Check transaction", u"Deposit transaction", u"Payment transaction",
                                   u"Investment transaction", u"Electronic payee transaction"};
  std::string text = "!Type:Bank\n";
  for (const char* code : codes) text += std::string(code) + "\nT1\n^\n";
  ASSERT_EQ(Parse(text.c_str()), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(transactions[i]->TransType(), texts[i]);
}

TEST_F(QIFReadTest, BlankLineBeforeClearedLineEndsTheRecord) {
  ASSERT_EQ(Parse("!Type:Bank\nD01/01/2024\nT5\n\nCX\nT7\n^\nD01/02/2024\nT1\n\nPStill open\n^\n"), 3);
  EXPECT_DOUBLE_EQ(transactions[0]->AmountIn(), 5);
  EXPECT_EQ(transactions[1]->Cleared(), u"X");
  EXPECT_DOUBLE_EQ(transactions[1]->AmountIn(), 7);
  EXPECT_EQ(transactions[2]->Payee(), u"Still open");
}

// CR CR LF line ends put a blank line after every line; the C lines stay in their records.
TEST_F(QIFReadTest, DoubledLineEndsKeepClearedLinesInTheirRecords) {
  const std::string text =
      "!Type:Bank\r\r\nD1/5/20\r\r\nT-25.00\r\r\nC*\r\r\nN1001\r\r\nPGrocer\r\r\n^\r\r\n"
      "D1/6/20\r\r\nT100\r\r\nCX\r\r\nPSalary\r\r\n^\r\r\n";
  ASSERT_EQ(Parse(text.c_str()), 2);
  EXPECT_DOUBLE_EQ(transactions[0]->Amount(), -25);
  EXPECT_EQ(transactions[0]->Cleared(), u"*");
  EXPECT_EQ(transactions[0]->CheckNum(), u"1001");
  EXPECT_EQ(transactions[0]->Payee(), u"Grocer");
  EXPECT_DOUBLE_EQ(transactions[1]->Date(), Day(2020, 1, 6));
  EXPECT_EQ(transactions[1]->Cleared(), u"X");
  EXPECT_EQ(transactions[1]->Payee(), u"Salary");
  ExpectSameFields(ReadInPlace(platform::TTextLines(Lines(text.c_str()))), ReadEditable(text));
}

TEST_F(QIFReadTest, SplitParts) {
  ASSERT_EQ(Parse("!Type:Bank\n"
                  "D03/01/2024\nT-100\nPStore\n"
                  "EFirst memo\nSFood\n$-60\n"  // E before S fills the same part
                  "SHome\n$-40\nELate memo\n"
                  "^\n"
                  "D03/02/2024\nT-5\nSFood\n$0\nSHome\n$0\n^\n"),
            2);
  const TParsedTransaction& split = *transactions[0];
  ASSERT_TRUE(split.SplitParent());
  ASSERT_EQ(split.Split().size(), 2u);
  const TParsedTransaction& first = *split.Split()[0];
  EXPECT_EQ(first.Memo(), u"First memo");
  EXPECT_EQ(first.RawCategory(), u"Food");
  EXPECT_DOUBLE_EQ(first.SplitAmount(), -60);
  EXPECT_DOUBLE_EQ(first.Date(), Day(2024, 3, 1));
  EXPECT_EQ(first.RawDate(), u"03/01/2024");
  EXPECT_EQ(first.Payee(), u"Store");
  const TParsedTransaction& second = *split.Split()[1];
  EXPECT_EQ(second.Memo(), u"Late memo");
  EXPECT_DOUBLE_EQ(second.SplitAmount(), -40);
  // Parts move no balance; the parent does.
  EXPECT_DOUBLE_EQ(split.Balance(), -100);
  EXPECT_DOUBLE_EQ(first.Balance(), 0);

  // All parts at 0: delivered as a plain transaction, its parts gone from the account too.
  const TParsedTransaction& zero = *transactions[1];
  EXPECT_FALSE(zero.SplitParent());
  EXPECT_TRUE(zero.Split().empty());
  EXPECT_DOUBLE_EQ(zero.Balance(), -105);
  EXPECT_EQ(zero.Account()->Transactions().size(), 4u);  // two transactions, two parts
}

// A long payee and date text are held once for a record's parts, not copied into each: a
// file of a few hundred kilobytes would otherwise take gigabytes. A P line after the parts
// changes the record's payee only, as a copy would.
TEST_F(QIFReadTest, SplitPartsHoldTheRecordsLongTextsOnce) {
  const std::string payee(100000, 'p'), date = "03/01/2024" + std::string(600, 'x');
  std::string text = "!Type:Bank\nD" + date + "\nT-3\nP" + payee + "\n";
  for (int i = 0; i < 3; ++i) text += "SFood\n$-1\n";
  text += "PLater\n^\n";
  ASSERT_EQ(Parse(text.c_str()), 1);
  const TParsedTransaction& record = *transactions[0];
  ASSERT_EQ(record.Split().size(), 3u);
  EXPECT_EQ(record.Payee(), u"Later");
  const std::u16string_view first = record.Split()[0]->Payee(), firstDate = record.Split()[0]->RawDate();
  EXPECT_EQ(first, U(payee));
  EXPECT_EQ(firstDate, U(date));
  for (const TParsedTransaction* part : record.Split()) {
    EXPECT_EQ(part->Payee().data(), first.data());
    EXPECT_EQ(part->RawDate().data(), firstDate.data());
    EXPECT_EQ(part->MappedPayee(), U(payee));
  }
}

// Address lines alone make a record.
TEST_F(QIFReadTest, RecordOfOnlyAddressLinesIsKept) {
  ASSERT_EQ(Parse("!Type:Bank\nA1 Main St\nASpringfield\n^\n"), 1);
  EXPECT_EQ(transactions[0]->Address(), u"1 Main StSpringfield");
}

// ---------------------------------------------------------------------------------------
// Accounts and running balances

TEST_F(QIFReadTest, AccountKindsFromTypeHeaders) {
  struct Case {
    const char* type;
    uint8_t kind;
  } cases[] = {{"Bank", 1}, {"bank", 1}, {"CCard", 2}, {"Cash", 3}, {"Invst", 4},
               {"Oth A", 5}, {"Oth L", 6}, {"Port", 0}, {"Checking", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TearDown();
    SetUp();
    ASSERT_EQ(Parse(("!Type:" + std::string(c.type) + "\nT1\nN7\n^\n").c_str()), 1);
    const TParsedAccount& account = *transactions[0]->Account();
    EXPECT_EQ(account.AccountType(), c.kind);
    EXPECT_EQ(account.AccountRawType(), U(c.type));
    EXPECT_EQ(account.AccountName(), U(c.type));
    EXPECT_EQ(account.Currency(), u"USD");
    // N is the investment action in an investment account, else the check number.
    EXPECT_EQ(transactions[0]->InvestmentAction(), c.kind == 4 ? u"7" : u"");
    EXPECT_EQ(transactions[0]->CheckNum(), c.kind == 4 ? u"" : u"7");
  }
}

// Two exports joined without their account blocks: a list of another kind is another account,
// whose N lines mean what its kind makes them; lists of one kind stay one account.
TEST_F(QIFReadTest, TypeHeaderOfAnotherKindBeginsAnotherAccount) {
  struct Case {
    const char* text;
    std::vector<uint8_t> kinds;  // of each transaction's account, in order
    size_t accounts;
  } cases[] = {
      {"!Type:Invst\nD01/16/2024\nNBuy\nT20\n^\n!Type:Bank\nD01/15/2024\nN101\nT-10\n^\n", {4, 1}, 2},
      {"!Type:Bank\nD01/15/2024\nN101\nT-10\n^\n!Type:Invst\nD01/16/2024\nNBuy\nT20\n^\n", {1, 4}, 2},
      {"!Type:Bank\nN101\nT-10\n!Type:CCard\nN102\nT-5\n^\n", {1, 2}, 2},  // open record ends
      {"!Type:Bank\nN101\nT-10\n^\n!Type:Cat\nNFood\n^\n!Type:bank\nN102\nT-5\n^\n", {1, 1}, 1},
      {"!Type:Bank\n!Type:Invst\nNBuy\nT20\n^\n", {4}, 1},  // the empty list leaves no account
      // After the list of an account block, another file's list without a block.
      {"!Account\nNChecking\nTBank\n^\n!Type:Bank\nN101\nT-10\n^\n!Type:Invst\nNBuy\nT20\n^\n", {1, 4}, 2},
      {"!Account\nNBroker\nTInvst\n^\n!Type:Invst\nNBuy\nT20\n^\n!Type:Cat\nNFood\n^\n!Type:Bank\nN102\nT-7\n^\n",
       {4, 1}, 2},
      {"!Option:AutoSwitch\n!Account\nNChecking\nTBank\n^\nNVisa\nTCCard\n^\n!Clear:AutoSwitch\n"
       "!Type:Bank\nN101\nT-10\n^\n!Type:CCard\nN102\nT-5\n^\n",
       {1, 2}, 2},
      {"!Account\nNChecking\nTBank\n^\n!Type:Bank\nN101\nT-10\n^\n!Type:BANK\nN102\nT-5\n^\n", {1, 1}, 1},
      // A block whose list is of another kind than its own type keeps its lists together.
      {"!Account\nNChecking\nTBank\n^\n!Type:CCard\nN101\nT-10\n^\n!Type:CCard\nN102\nT-5\n^\n", {1, 1}, 1},
      {"!Account\nNBroker\nTInvst\n^\n!Type:Port\nNBuy\nT20\n^\n!Type:Bank\nN102\nT-7\n^\n", {4, 1}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TearDown();
    SetUp();
    ASSERT_EQ(Parse(c.text), static_cast<int>(c.kinds.size()));
    EXPECT_EQ(AccountRegistry().size(), c.accounts);
    for (size_t i = 0; i < c.kinds.size(); ++i) {
      const TParsedTransaction& t = *transactions[i];
      EXPECT_EQ(t.AccountType(), c.kinds[i]) << i;
      EXPECT_EQ(t.CheckNum().empty(), c.kinds[i] == 4) << i;
      EXPECT_EQ(t.InvestmentAction().empty(), c.kinds[i] != 4) << i;
    }
    EXPECT_EQ(transactions.front()->Account() == transactions.back()->Account(), c.accounts == 1);
    const TParsedTransaction& last = *transactions.back();
    if (c.accounts == 2) {
      EXPECT_DOUBLE_EQ(last.Balance(), last.AmountIn() - last.AmountOut());  // its own amount alone
    }
  }
}

TEST_F(QIFReadTest, EachAccountKeepsItsOwnRunningBalances) {
  ASSERT_EQ(TQIFParser::ParseFile(U(BM_TEST_DATA "/qif/two_accounts.qif"), nullptr,
                                  [this](std::unique_ptr<TParsedTransaction> T) {
                                    transactions.push_back(std::move(T));
                                  },
                                  nullptr, nullptr, nullptr, u"M/D/Y", u"EUR"),
            4);
  ASSERT_EQ(AccountRegistry().size(), 2u);
  const TParsedAccount& checking = *AccountRegistry()[0];
  const TParsedAccount& visa = *AccountRegistry()[1];
  EXPECT_EQ(checking.AccountName(), u"Checking");
  EXPECT_EQ(checking.AccountType(), 1);
  EXPECT_EQ(checking.FileName(), u"two_accounts.qif");
  EXPECT_EQ(visa.AccountName(), u"Visa");
  EXPECT_EQ(visa.AccountType(), 2);
  EXPECT_EQ(visa.Currency(), u"EUR");

  const double expected[] = {100, 70, -20, -25};
  const TParsedAccount* accounts[] = {&checking, &checking, &visa, &visa};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(transactions[i]->Account(), accounts[i]);
    EXPECT_DOUBLE_EQ(transactions[i]->Balance(), expected[i]);
    EXPECT_EQ(transactions[i]->Row(), i + 1);
  }
  EXPECT_DOUBLE_EQ(checking.Balance(), 70);
  EXPECT_DOUBLE_EQ(visa.Balance(), -25);
  EXPECT_DOUBLE_EQ(visa.MinDate(), Day(2024, 1, 3));

  EXPECT_EQ(TQIFParser::ParseFile(u"/nonexistent/none.qif", nullptr, nullptr, nullptr, nullptr, nullptr, u"", u""),
            0);
}

TEST_F(QIFReadTest, RecordWithoutEndStopsAtTheNextAccount) {
  ASSERT_EQ(Parse("!Account\nNFirst\nTBank\n^\n!Type:Bank\nT10\nPOpen record\n"
                  "!Account\nNSecond\nTCash\n^\n!Type:Cash\nT-3\nPNext\n^\n"),
            2);
  EXPECT_EQ(transactions[0]->Payee(), u"Open record");
  EXPECT_EQ(transactions[0]->AccountName(), u"First");
  EXPECT_EQ(transactions[1]->Payee(), u"Next");
  EXPECT_EQ(transactions[1]->AccountName(), u"Second");
  EXPECT_DOUBLE_EQ(transactions[1]->Balance(), -3);
}

// A record has one date: a second D line begins the next record, with its own line number
// for a report of one cut off; an empty D line counts as the record's date. A D line of a
// split part stays in its record and dates only that part.
TEST_F(QIFReadTest, RecordWithoutEndStopsAtTheNextDate) {
  const platform::TTextLines lines(
      Lines("!Type:Bank\nD01/15/2024\nT-10\nPFirst\nLFood\nD01/16/2024\nT-20\nPSecond\n^\n"
            "D\nT-1\nPUndated\nD01/18/2024\nT-5\nPLast\n"));
  TReadIssues issues;
  ASSERT_EQ(TQIFParser::ParseStrings(
                lines, u"a.qif", nullptr,
                [this](std::unique_ptr<TParsedTransaction> T) { transactions.push_back(std::move(T)); }, nullptr,
                nullptr, u"M/D/Y", u"USD", &issues),
            4);
  EXPECT_EQ(transactions[0]->Payee(), u"First");
  EXPECT_EQ(transactions[0]->RawCategory(), u"Food");
  EXPECT_DOUBLE_EQ(transactions[0]->Date(), Day(2024, 1, 15));
  EXPECT_DOUBLE_EQ(transactions[0]->Amount(), -10);
  EXPECT_EQ(transactions[1]->Payee(), u"Second");
  EXPECT_EQ(transactions[1]->RawCategory(), u"");
  EXPECT_DOUBLE_EQ(transactions[1]->Date(), Day(2024, 1, 16));
  EXPECT_DOUBLE_EQ(transactions[1]->Balance(), -30);
  EXPECT_EQ(transactions[2]->Payee(), u"Undated");
  EXPECT_EQ(transactions[3]->Payee(), u"Last");
  EXPECT_DOUBLE_EQ(transactions[3]->Balance(), -36);
  EXPECT_EQ(issues.CutOffLine(), 13);

  TearDown();
  SetUp();
  ASSERT_EQ(Parse("!Type:Bank\nD01/15/2024\nT-10\nSFood\nD01/10/2024\n$-10\n^\n"), 1);
  ASSERT_EQ(transactions[0]->Split().size(), 1u);
  EXPECT_DOUBLE_EQ(transactions[0]->Date(), Day(2024, 1, 15));
  EXPECT_DOUBLE_EQ(transactions[0]->Split()[0]->Date(), Day(2024, 1, 10));

  // After split lines, a D line followed by an amount of its own begins the next record.
  TearDown();
  SetUp();
  ASSERT_EQ(Parse("!Type:Bank\nD01/15/2024\nT-10\nPFirst\nSFood\n$-10\nD01/16/2024\nPSecond\nT-20\n^\n"), 2);
  ASSERT_EQ(transactions[0]->Split().size(), 1u);
  EXPECT_EQ(transactions[0]->Payee(), u"First");
  EXPECT_DOUBLE_EQ(transactions[0]->Amount(), -10);
  EXPECT_DOUBLE_EQ(transactions[0]->Split()[0]->Date(), Day(2024, 1, 15));
  EXPECT_EQ(transactions[1]->Payee(), u"Second");
  EXPECT_DOUBLE_EQ(transactions[1]->Date(), Day(2024, 1, 16));
  EXPECT_DOUBLE_EQ(transactions[1]->Balance(), -30);

  // A part's date after its amount, then the next record's date and amount: the part keeps
  // its date, and no record of that date alone comes between.
  TearDown();
  SetUp();
  ASSERT_EQ(Parse("!Type:Bank\nD01/15/2024\nT-30\nPFirst\nSFood\n$-10\nD01/10/2024\nSGas\n$-20\n"
                  "D01/11/2024\nD01/16/2024\nT-5\nPSecond\n^\n"),
            2);
  ASSERT_EQ(transactions[0]->Split().size(), 2u);
  EXPECT_DOUBLE_EQ(transactions[0]->Split()[1]->Date(), Day(2024, 1, 11));
  EXPECT_EQ(transactions[1]->Payee(), u"Second");
  EXPECT_DOUBLE_EQ(transactions[1]->Date(), Day(2024, 1, 16));
  EXPECT_DOUBLE_EQ(transactions[1]->Balance(), -35);
}

// After split lines, a D line followed by a field of a record's own begins the next record,
// also one without an amount; followed by the part's lines or the "^" it dates the part.
TEST_F(QIFReadTest, DateAfterSplitLinesBeginsTheNextRecordWhenARecordsFieldFollows) {
  struct {
    const char* after;  // the lines after a split part's amount
    int count;
  } const cases[] = {
      {"D01/16/2024\nT-20\nPSecond\n^\n", 2},
      {"D01/16/2024\nPSecond\nLRent\n^\n", 2},
      {"D01/16/2024\nLRent\n^\n", 2},
      {"D01/16/2024\nMNote\nPSecond\n^\n", 2},
      {"D01/16/2024\nN101\nPSecond\n^\n", 2},
      {"D01/16/2024\nSHome\n$-5\n^\n", 1},
      {"D01/16/2024\n^\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after);
    TearDown();
    SetUp();
    const std::string text =
        std::string("!Type:Bank\nD01/15/2024\nT-10\nPFirst\nLFood\nSFood\n$-10\n") + c.after;
    ASSERT_EQ(Parse(text.c_str()), c.count);
    const TParsedTransaction& first = *transactions[0];
    EXPECT_EQ(first.Payee(), u"First");
    EXPECT_EQ(first.RawCategory(), u"Food");
    EXPECT_EQ(first.CheckNum(), u"");
    EXPECT_EQ(first.Memo(), u"");
    EXPECT_DOUBLE_EQ(first.Date(), Day(2024, 1, 15));
    if (c.count == 2) {
      EXPECT_DOUBLE_EQ(transactions[1]->Date(), Day(2024, 1, 16));
    }
  }
}

TEST_F(QIFReadTest, RecordWithoutEndStopsAtTheNextList) {
  ASSERT_EQ(Parse("!Type:Bank\nD1/1/2020\nT-1\nPFirst\n!Type:Bank\nD1/2/2020\nT-2\nPSecond\n^\n"), 2);
  EXPECT_EQ(transactions[0]->Payee(), u"First");
  EXPECT_DOUBLE_EQ(transactions[0]->Date(), Day(2020, 1, 1));
  EXPECT_DOUBLE_EQ(transactions[0]->Amount(), -1);
  EXPECT_EQ(transactions[1]->Payee(), u"Second");
  EXPECT_DOUBLE_EQ(transactions[1]->Balance(), -3);
  TearDown();
  SetUp();
  // Nor do a memorized list's lines fill it.
  ASSERT_EQ(Parse("!Type:Bank\nD1/1/2020\nT-1\nPFirst\n!Type:Memorized\nKP\nPRent\nT-900\n^\n"), 2);
  ASSERT_EQ(transactions.size(), 1u);
  EXPECT_EQ(transactions[0]->Payee(), u"First");
  EXPECT_DOUBLE_EQ(transactions[0]->Amount(), -1);
  ASSERT_EQ(memorized.size(), 1u);
  EXPECT_EQ(memorized[0]->Payee(), u"Rent");
}

// Downloads joined into one file ("copy /b a.qif+b.qif", cat) keep the byte-order mark
// or the DOS end-of-file mark that began or ended each one, before the next one's header.
TEST_F(QIFReadTest, StatementsJoinedWithTheMarksOfTheirFiles) {
  const char* const joints[] = {"\xEF\xBB\xBF", "\x1A", "\x1A\xEF\xBB\xBF"};
  for (const char* joint : joints) {
    SCOPED_TRACE(::testing::PrintToString(std::string(joint)));
    TearDown();
    SetUp();
    const std::string text = std::string("!Account\nNChecking\nTBank\n^\n!Type:Bank\nD1/2/2024\nT-1\nPA\n^\n") +
                             joint + "!Account\nNVisa\nTCCard\n^\n!Type:CCard\nD1/3/2024\nT-2\nPB\n^\n";
    const platform::TTextLines lines(Lines(text.c_str()));
    TReadIssues issues;
    ASSERT_EQ(TQIFParser::ParseStrings(
                  lines, u"a.qif", nullptr,
                  [this](std::unique_ptr<TParsedTransaction> T) { transactions.push_back(std::move(T)); },
                  nullptr, nullptr, u"M/D/Y", u"USD", &issues),
              2);
    EXPECT_EQ(issues.UnreadableCount(), 0);
    const char16_t* const names[] = {u"Checking", u"Visa"};
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(transactions[i]->AccountName(), names[i]) << i;
      EXPECT_EQ(transactions[i]->AccountType(), i + 1) << i;
      EXPECT_DOUBLE_EQ(transactions[i]->Date(), Day(2024, 1, 2 + i)) << i;
      EXPECT_DOUBLE_EQ(transactions[i]->Balance(), -1 - i) << i;
    }
    ExpectSameFields(transactions, ReadEditable(text));
  }
}

// The mark is the zero-width no-break space some programs write after a name or a date:
// at the end of a line it is a blank too.
TEST_F(QIFReadTest, ZeroWidthNoBreakSpaceEndingALineIsABlank) {
  ASSERT_EQ(Parse("!Type:Bank\nD01/15/2024\xEF\xBB\xBF\nPACME\xEF\xBB\xBF\nT-12.50\n^\n"), 1);
  EXPECT_DOUBLE_EQ(transactions[0]->Date(), Day(2024, 1, 15));
  EXPECT_EQ(transactions[0]->Payee(), u"ACME");
}

// Text copied from a web page has no-break, thin, em or zero-width spaces for its blanks,
// and an input method types the ideographic space: around a line, and inside a date as
// Quicken writes it (" 1/ 5'24"), they are blanks, so no field code, header, record end or
// date is lost to them.
TEST_F(QIFReadTest, WideSpacesAroundALineAreBlanks) {
  for (const std::string blank : {"\xC2\xA0", "\xE2\x80\x89", "\xE2\x80\x83", "\xE2\x80\xAF", "\xE3\x80\x80",
                                  "\xE2\x80\x8B"}) {
    SCOPED_TRACE(blank);
    std::string text = "!Type:Invst" + blank + "\n";
    text.append(blank).append("D01/15/2024\nNBuy").append(blank).append("\n").append(blank).append("T50.00\nPACME");
    text.append(blank).append("\n").append(blank).append(blank).append("^\n");
    text.append("D").append(blank).append("1/").append(blank).append("6'24\nT-1.00\nPNext\n^").append(blank).append("\n");
    transactions.clear();
    FreeAllAccounts();
    ASSERT_EQ(Parse(text.c_str()), 2);
    EXPECT_EQ(AccountRegistry().front()->AccountType(), 4);
    EXPECT_EQ(AccountRegistry().front()->AccountRawType(), u"Invst");
    EXPECT_DOUBLE_EQ(transactions[0]->Date(), Day(2024, 1, 15));
    EXPECT_EQ(transactions[0]->InvestmentAction(), u"Buy");
    EXPECT_DOUBLE_EQ(transactions[0]->Amount(), 50);
    EXPECT_EQ(transactions[0]->Payee(), u"ACME");
    EXPECT_DOUBLE_EQ(transactions[1]->Date(), Day(2024, 1, 6));
    EXPECT_EQ(transactions[1]->Payee(), u"Next");
    EXPECT_DOUBLE_EQ(transactions[1]->Balance(), 49);
  }
}

// A zero-width joiner or non-joiner ending a line is no blank: it shapes the letter before it
// (a Malayalam name whose chillu is written as RA, virama and joiner).
TEST_F(QIFReadTest, JoinersEndingALineStay) {
  const std::string name = "\xE0\xB4\x95\xE0\xB5\x81\xE0\xB4\xAE\xE0\xB4\xBE\xE0\xB4\xB0\xE0\xB5\x8D\xE2\x80\x8D";
  const std::string memo = "\xE0\xB4\x85\xE0\xB4\xB5\xE0\xB4\xA8\xE0\xB5\x8D\xE2\x80\x8C";
  ASSERT_EQ(Parse(("!Type:Bank\nD01/15/2024\nT-1.00\nP" + name + "\nM" + memo + "\n^\n").c_str()), 1);
  EXPECT_EQ(platform::N(transactions[0]->Payee()), name);
  EXPECT_EQ(platform::N(transactions[0]->Memo()), memo);
}

TEST_F(QIFReadTest, AccountBlockTakesOneAccountAndEmptyAccountsAreDropped) {
  ASSERT_EQ(Parse("!Option:AutoSwitch\n!Account\nNUnused\nTBank\n^\n!Clear:AutoSwitch\n"
                  "!Account\nNSavings\nTOth A\n^\nNIgnored\nTCCard\n"
                  "!Type:Bank\nT1\n^\n"),
            1);
  ASSERT_EQ(AccountRegistry().size(), 1u);
  EXPECT_EQ(transactions[0]->AccountName(), u"Savings");
  EXPECT_EQ(transactions[0]->AccountRawType(), u"Oth A");  // the type header does not override it
  EXPECT_EQ(transactions[0]->AccountType(), 5);

  // Quicken repeats "!Option:AutoSwitch" before the block of the account whose records follow;
  // that block names their account as one after "!Clear:AutoSwitch" does.
  TearDown();
  SetUp();
  ASSERT_EQ(Parse("!Option:AutoSwitch\n!Account\nNChecking\nTBank\n^\nNVisa\nTCCard\n^\n!Clear:AutoSwitch\n"
                  "!Option:AutoSwitch\n!Account\nNVisa\nTCCard\n^\n!Type:CCard\nD01/05/2024\nT-20\n^\n"),
            1);
  ASSERT_EQ(AccountRegistry().size(), 1u);
  EXPECT_EQ(transactions[0]->AccountName(), u"Visa");
  EXPECT_EQ(transactions[0]->AccountType(), 2);
}

// Lines under the AutoSwitch headers and in the lists of other kinds are no transactions.
TEST_F(QIFReadTest, AutoSwitchBlocksAndOtherListsAreSkipped) {
  const char* const skipped[] = {
      "!Option:AutoSwitch\nNChecking\nTBank\n^\n!Clear:AutoSwitch\nNSavings\nT9\n^\n",
      "!Type:Class\nNHome\nDHouse costs\n^\n",
      "!Type:Tag\nNTrip\nDTravel\n^\n",
      "!Type:Prices\n\"ACM\",12.50,\"1/2/24\"\n^\n",
      "!Type:Budget\nNFood\nB100\n^\n",
      "!Type:Invitem\nNAcme\nTStock\n^\n",
      "!Type:Template\nPRent\nT-900\n^\n",
      "!Type:Payee\nPACME\nA1 Main St\n^\n",
  };
  for (const char* list : skipped) {
    SCOPED_TRACE(list);
    TearDown();
    SetUp();
    ASSERT_EQ(Parse((std::string(list) + "!Type:Bank\nD01/03/2024\nT7\n^\n").c_str()), 1);
    EXPECT_DOUBLE_EQ(transactions[0]->AmountIn(), 7);
  }
}

// ---------------------------------------------------------------------------------------
// Categories, securities, memorized transactions

TEST_F(QIFReadTest, CategoriesAreDeliveredWhenTheirRecordEnds) {
  ASSERT_EQ(Parse("!Type:Cat\nNFood\nE\n^\n\nNSalary\nI\nB1,200.00\nRLine 7\n^\n"
                  "!Type:Cat\nNPending\n"
                  "!Type:Bank\nT1\n^\n"),
            1);
  ASSERT_EQ(categories.size(), 3u);
  EXPECT_EQ(categories[0]->Name(), u"Food");
  EXPECT_EQ(categories[0]->CategoryType(), u"E");
  EXPECT_FALSE(categories[0]->Tax());
  EXPECT_EQ(categories[1]->Row(), 2);
  EXPECT_EQ(categories[1]->Name(), u"Salary");
  EXPECT_EQ(categories[1]->CategoryType(), u"I");
  EXPECT_DOUBLE_EQ(categories[1]->Budget(), 1200);
  EXPECT_EQ(categories[1]->TaxSchedule(), u"Line 7");
  // A record without "^" is handed over at the next line outside the section.
  EXPECT_EQ(categories[2]->Name(), u"Pending");
  EXPECT_EQ(categories[2]->Row(), 3);

  TearDown();
  SetUp();
  // A blank line after the list's last record is no category.
  ASSERT_EQ(Parse("!Type:Cat\nNFood\n^\n\n!Type:Bank\nT1\n^\n"), 1);
  EXPECT_EQ(categories.size(), 1u);

  TearDown();
  SetUp();
  // Without a category callback the reader frees them.
  TStrings lines = Lines("!Type:Cat\nNFood\n^\nNOpen\n");
  EXPECT_EQ(TQIFParser::ParseStrings(lines, u"x.qif", nullptr, nullptr, nullptr, nullptr, nullptr, u"", u""), 0);
}

TEST_F(QIFReadTest, SecuritiesNameInvestmentTransactions) {
  // Each entry needs its own name and symbol: the second has no symbol, the third no name.
  ASSERT_EQ(Parse("!Type:Security\nNACME CORP\nSACM\nTStock\n^\nNOTHER FUND\nTMutual Fund\n^\nSXYZ\n^\n"
                  "!Account\nNBroker\nTInvst\n^\n!Type:Invst\n"
                  "D02/01/2024\nNBuy\nYAcme Corp\nI12.5\nQ10\nO1\nT-126\n^\n"
                  "D02/02/2024\nNDiv\nYOther Fund\nT3\n^\n"),
            2);
  ASSERT_EQ(Securities().Count(), 1);
  const TParsedTransaction& buy = *transactions[0];
  EXPECT_EQ(buy.InvestmentAction(), u"Buy");
  EXPECT_EQ(buy.SecurityName(), u"Acme Corp");
  EXPECT_EQ(buy.Ticker(), u"ACM");
  EXPECT_EQ(buy.SecurityID(), u"1");
  EXPECT_EQ(buy.SecurityType(), u"Stock");
  EXPECT_DOUBLE_EQ(buy.Price(), 12.5);
  EXPECT_DOUBLE_EQ(buy.Quantity(), 10);
  EXPECT_DOUBLE_EQ(buy.Commission(), 1);
  EXPECT_EQ(transactions[1]->Ticker(), u"");
  EXPECT_EQ(transactions[1]->SecurityID(), u"");
}

// A long symbol is held once for the trades that take it from the list, not copied into each.
TEST_F(QIFReadTest, TradesHoldALongSymbolOnce) {
  const std::string symbol(5000, 'S');
  std::string text = "!Type:Security\nNAcme\nS" + symbol + "\nTStock\n^\n!Type:Invst\n";
  for (int i = 0; i < 3; ++i) text += "D02/01/2024\nNBuy\nYAcme\nT-1\n^\n";
  ASSERT_EQ(Parse(text.c_str()), 3);
  for (const auto& trade : transactions) {
    EXPECT_EQ(trade->Ticker(), U(symbol));
    EXPECT_EQ(trade->Ticker().data(), transactions[0]->Ticker().data());
  }
}

// Trades of two securities in turn share each security's long symbol too.
TEST_F(QIFReadTest, TradesOfSecuritiesInTurnHoldTheirSymbolsOnce) {
  const std::string one(5000, 'O'), two(5000, 'T');
  std::string text = "!Type:Security\nNOne\nS" + one + "\n^\nNTwo\nS" + two + "\n^\n!Type:Invst\n";
  for (int i = 0; i < 4; ++i) text += std::string("D02/01/2024\nNBuy\nY") + (i % 2 ? "Two" : "One") + "\nT-1\n^\n";
  ASSERT_EQ(Parse(text.c_str()), 4);
  for (size_t i = 0; i < transactions.size(); ++i) {
    EXPECT_EQ(transactions[i]->Ticker(), U(i % 2 ? two : one));
    EXPECT_EQ(transactions[i]->Ticker().data(), transactions[i % 2]->Ticker().data());
  }
}

// A security entry left without its "^" is registered when its list ends, at the next
// header or at the end of the file.
TEST_F(QIFReadTest, SecurityEntryWithoutEndIsStillRegistered) {
  ASSERT_EQ(Parse("!Type:Security\nNAcme Corp\nSACM\nTStock\n"
                  "!Type:Invst\nD02/01/2024\nNBuy\nYAcme Corp\nT-10\n^\n"
                  "!Type:Security\nNOther Fund\nSOTH\n"),
            1);
  EXPECT_EQ(transactions[0]->Ticker(), u"ACM");
  EXPECT_EQ(transactions[0]->SecurityID(), u"1");
  ASSERT_EQ(Securities().Count(), 2);
  EXPECT_EQ(Securities().Security(1).Ticker, u"OTH");
}

// A security entry whose "^" is missing ends at the next entry's first line that it already
// holds, whichever order the lines come in: neither entry drops the other or takes its symbol.
TEST_F(QIFReadTest, SecurityEntryWithoutEndStopsAtTheNextEntry) {
  const struct {
    const char* list;
    const char* otherTicker;
  } cases[] = {
      {"NAcme Corp\nSACM\nTStock\nNOther Fund\nTMutual Fund\n^\n", ""},
      {"SACM\nNAcme Corp\nTStock\nSOTH\nNOther Fund\nTMutual Fund\n^\n", "OTH"},
      {"TStock\nSACM\nNAcme Corp\nTMutual Fund\nSOTH\nNOther Fund\n^\n", "OTH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    TearDown();
    SetUp();
    ASSERT_EQ(Parse((std::string("!Type:Security\n") + c.list +
                    "!Type:Invst\nD02/01/2024\nNBuy\nYAcme Corp\nT-10\n^\n"
                    "D02/02/2024\nNBuy\nYOther Fund\nT-20\n^\n")
                        .c_str()),
              2);
    EXPECT_EQ(transactions[0]->Ticker(), u"ACM");
    EXPECT_EQ(transactions[0]->SecurityType(), u"Stock");
    EXPECT_EQ(transactions[1]->Ticker(), U(c.otherTicker));
  }
}

// An entry whose "^" is missing ends where a name or symbol of the next entry comes, in
// either order of the two lines; each keeps its own symbol and type.
TEST_F(QIFReadTest, SecurityEntriesWithoutEndsKeepTheirOwnSymbols) {
  struct {
    const char* list;
    int registered;
  } const cases[] = {
      {"NAcme Corp\nSACM\nTStock\nNOther Fund\nSOTH\nTMutual Fund\n^\n", 2},
      {"SACM\nNAcme Corp\nTStock\nSOTH\nNOther Fund\nTMutual Fund\n^\n", 2},
      {"NAcme Corp\nSACM\nTStock\nNOther Fund\nSOTH\nTMutual Fund\nNBig Bank\nSBBK\n^\n", 3},
      {"N\nSUSD0000\nTStock\nNAcme Corp\nSACM\nTStock\n^\nNOther Fund\nSOTH\nTMutual Fund\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    TearDown();
    SetUp();
    const std::string text =
        std::string("!Type:Security\n") + c.list + "!Type:Invst\nD02/01/2024\nNBuy\nYAcme Corp\nT-10\n^\n";
    ASSERT_EQ(Parse(text.c_str()), 1);
    EXPECT_EQ(Securities().Count(), c.registered);
    EXPECT_EQ(transactions[0]->Ticker(), u"ACM");
    EXPECT_EQ(transactions[0]->SecurityType(), u"Stock");
    const TSecurity* other = Securities().Find(u"OTHER FUND");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Ticker, u"OTH");
    EXPECT_EQ(other->TypeID, u"Mutual Fund");
  }
}

TEST_F(QIFReadTest, MemorizedTransactions) {
  const char* text =
      "!Type:Memorized\nKP\nPRent\nT-900\n^\nKD\nPPay\nT2000\n^\n"
      "!Type:Bank\nD04/01/2024\nT50\nPDeposit\n^\n";
  ASSERT_EQ(Parse(text), 3);
  ASSERT_EQ(memorized.size(), 2u);
  ASSERT_EQ(transactions.size(), 1u);
  EXPECT_EQ(memorized[0]->Payee(), u"Rent");
  EXPECT_EQ(memorized[0]->TransType(), u"Payment transaction");
  EXPECT_EQ(memorized[0]->Row(), 1);
  EXPECT_EQ(memorized[0]->FileName(), u"Memorized(Internal)");
  EXPECT_EQ(transactions[0]->Row(), 3);
  // Templates move no balance, and the bank records get an account of their own.
  EXPECT_DOUBLE_EQ(memorized[1]->Balance(), 0);
  EXPECT_DOUBLE_EQ(transactions[0]->Balance(), 50);
  EXPECT_EQ(transactions[0]->FileName(), u"test.qif");
  EXPECT_EQ(transactions[0]->AccountName(), u"Bank");
  EXPECT_EQ(AccountRegistry().size(), 2u);

  TearDown();
  SetUp();
  // Without the memorized callback they are counted, not delivered, and their account goes.
  ASSERT_EQ(Parse(text, u"M/D/Y", false), 3);
  EXPECT_TRUE(memorized.empty());
  ASSERT_EQ(transactions.size(), 1u);
  EXPECT_EQ(AccountRegistry().size(), 1u);

  TearDown();
  SetUp();
  // A second bank list goes on in the account the first one had.
  ASSERT_EQ(Parse("!Type:Memorized\nKP\nPRent\nT-900\n^\n!Type:Bank\nT50\n^\n!Type:Bank\nT1\n^\n", u"M/D/Y", false),
            3);
  ASSERT_EQ(transactions.size(), 2u);
  EXPECT_EQ(transactions[1]->Account(), transactions[0]->Account());
  EXPECT_DOUBLE_EQ(transactions[1]->Balance(), 51);
}

// ---------------------------------------------------------------------------------------
// Callbacks, remapping and what is not a statement

TEST_F(QIFReadTest, ProgressCallbackAndStopping) {
  std::vector<std::pair<int, int>> calls;
  load = [&calls](int mode, int progress) {
    calls.emplace_back(mode, progress);
    return true;
  };
  ASSERT_EQ(Parse("!Type:Bank\nT1\n^\nT2\n^\n"), 2);
  const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 1},
                                                     {1, 1}, {2, 0}};
  EXPECT_EQ(calls, expected);

  TearDown();
  SetUp();
  // Stopping after the second line: the open record is still finished and delivered.
  int lines = 0;
  load = [&lines](int mode, int) { return mode != 1 || ++lines <= 2; };
  EXPECT_EQ(Parse("!Type:Bank\nT1\nPNever read\n^\nT2\n^\n"), 1);
  ASSERT_EQ(transactions.size(), 1u);
  EXPECT_EQ(transactions[0]->Payee(), u"");
  EXPECT_EQ(lines, 3);  // not asked again after the stop
}

TEST_F(QIFReadTest, ExceptionFromTheHostPassesAfterTheEndSteps) {
  int endCalls = 0;
  TLoadCallback onLoad = [&endCalls](int mode, int) {
    if (mode == 2) ++endCalls;
    return true;
  };
  // The list holds the split line and every line after it, also when the split line is the last.
  const struct {
    const char* text;
    const char* after;
  } cases[] = {{"!Type:Bank\nT1\n^D01/02/2024\nT2\n^\n", "!Type:Bank\nT1\n^\nD01/02/2024\nT2\n^\n"},
               {"!Type:Bank\nT1\n^D01/02/2024", "!Type:Bank\nT1\n^\nD01/02/2024"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    endCalls = 0;
    TStrings lines = Lines(c.text);
    EXPECT_THROW(TQIFParser::ParseStrings(
                     lines, u"x.qif", onLoad,
                     [](std::unique_ptr<TParsedTransaction>) { throw std::runtime_error("host failed"); }, nullptr,
                     nullptr, nullptr, u"M/D/Y", u""),
                 std::runtime_error);
    EXPECT_EQ(endCalls, 1);
    EXPECT_EQ(lines, Lines(c.after));
  }
}

TEST_F(QIFReadTest, RemapCodesMoveFields) {
  TQIFParser::SetRemap(2, 3, 0, 5);  // payee <- memo, memo <- payee, category emptied
  ASSERT_EQ(Parse("!Type:Bank\nPShop\nMGroceries\nLFood\nT-3\n^\n"), 1);
  EXPECT_EQ(transactions[0]->Payee(), u"Groceries");
  EXPECT_EQ(transactions[0]->Memo(), u"Shop");
  EXPECT_EQ(transactions[0]->RawCategory(), u"");
}

// A download saved with its response headers (`curl -i`, one block for each redirect
// followed), or a mail's part saved with its own: the header lines are no record, before a
// QIF header or a file's first record alike.
TEST_F(QIFReadTest, ResponseHeadersOfADownloadAreNoRecord) {
  const char* const heads[] = {
      "HTTP/1.1 200 OK\r\nDate: Mon, 15 Jan 2024 10:00:00 GMT\r\nContent-Type: application/qif\r\n"
      "Content-Length: 52\r\n\r\n",
      "HTTP/1.1 302 Found\r\nLocation: /x.qif\r\n\r\nHTTP/2 200\r\ncontent-type: text/plain\r\n\r\n",
      "Content-Type: application/qif;\r\n name=\"x.qif\"\r\nContent-Disposition: attachment; filename=\"x.qif\"\r\n"
      "Content-Transfer-Encoding: 8bit\r\n\r\n",
      "MIME-Version: 1.0\nDate: Mon, 15 Jan 2024 10:00:00 +0000\nSubject:\n\n\n",
      "Content-Type:text/plain\r\nContent-Transfer-Encoding:7bit\r\n\r\n",  // no blank after the colons
      "X_Mailer: Bank\r\nX.Original-To: a@b\r\nMIME-Version: 1.0\r\nContent-Type: text/plain\r\n\r\n",
      // A mail saved from a mailbox, its "From " line above the headers.
      "From - Mon Jan 15 10:00:00 2024\r\nX-Mozilla-Status: 0001\r\nFrom: bank@example.com\r\n"
      "MIME-Version: 1.0\r\nContent-Type: text/plain\r\n\r\n",
  };
  for (const char* head : heads) {
    for (const char* type : {"!Type:Bank\r\n", ""}) {
      SCOPED_TRACE(std::string(head) + type);
      TearDown();
      SetUp();
      const std::string text = std::string(head) + type + "D01/15/2024\r\nT-12.50\r\nPACME\r\n^\r\n";
      ASSERT_EQ(Parse(text.c_str()), 1);
      EXPECT_EQ(transactions[0]->Payee(), u"ACME");
      EXPECT_EQ(transactions[0]->Memo(), u"");
      EXPECT_EQ(transactions[0]->Cleared(), u"");
      EXPECT_DOUBLE_EQ(transactions[0]->Balance(), -12.5);
      EXPECT_EQ(AccountRegistry().front()->AccountType(), *type ? 1 : 0);
      ExpectSameFields(ReadInPlace(platform::TTextLines(Lines(text.c_str()))), transactions);
    }
  }
}

// Two downloads joined (`cat`), the second saved with its response headers: they are no
// record, and a record the first download left cut before them ends there, reported.
TEST_F(QIFReadTest, ResponseHeadersOfAJoinedDownloadAreNoRecord) {
  const std::string heads[] = {
      "HTTP/1.1 200 OK\r\nDate: Mon, 15 Jan 2024 10:00:00 GMT\r\nContent-Type: application/qif\r\n\r\n",
      "HTTP/1.1 302 Found\r\nLocation: /x.qif\r\n\r\nHTTP/2 200\r\ncontent-type: text/plain\r\n\r\n",
      "HTTP/1.1 200 OK\r\nContent-Type: application/qif\r\n",  // the blank line after them lost
  };
  const struct {
    std::string first;
    int cutOffLine;
  } firsts[] = {
      {"!Type:Bank\r\nD01/15/2024\r\nT-12.50\r\nPACME\r\n^\r\n", 0},
      {"!Type:Bank\r\nD01/15/2024\r\nT-12.50\r\nPACME\r\n", 2},  // cut before its "^"
  };
  for (const std::string& head : heads) {
    for (const auto& first : firsts) {
      SCOPED_TRACE(first.first + head);
      TearDown();
      SetUp();
      const std::string text = first.first + head + "!Type:Bank\r\nD01/16/2024\r\nT-3\r\nPSecond\r\n^\r\n";
      const platform::TTextLines lines(Lines(text.c_str()));
      TReadIssues issues;
      TList read;
      ASSERT_EQ(TQIFParser::ParseStrings(
                    lines, u"a.qif", nullptr,
                    [&read](std::unique_ptr<TParsedTransaction> T) { read.push_back(std::move(T)); }, nullptr,
                    nullptr, u"M/D/Y", u"USD", &issues),
                2);
      EXPECT_EQ(read[0]->Payee(), u"ACME");
      EXPECT_EQ(read[0]->Cleared(), u"");
      EXPECT_EQ(read[1]->Payee(), u"Second");
      EXPECT_DOUBLE_EQ(read[1]->Balance(), -15.5);
      EXPECT_EQ(issues.CutByJoinLine(), first.cutOffLine);
      EXPECT_EQ(issues.CutOffLine(), 0);
      EXPECT_EQ(issues.UndatedCount(), 0);
      ASSERT_EQ(Parse(text.c_str()), 2);
      ExpectSameFields(read, transactions);
    }
  }
}

TEST_F(QIFReadTest, TextThatIsNotAStatementLoadsNothing) {
  const char* const texts[] = {
      "",
      "Date,Description,Amount\n01/02/2024,Coffee,-3.50\n01/03/2024,Pay,1000\n",
      "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\n<OFX>\n<STMTTRN>\n<TRNAMT>-5.00\n</OFX>\n",
      "Totals for March\nPaid: 12.00\nDue: 01/04/2024\n",
      "!Budget\nTnot a header we know\n",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Parse(text), 0);
    EXPECT_TRUE(transactions.empty());
    EXPECT_TRUE(categories.empty());
    EXPECT_TRUE(AccountRegistry().empty());
  }
  // A file without headers whose records end with "^" is one transactions section.
  ASSERT_EQ(Parse("D01/02/2024\nT-3.50\nPCoffee\n^\n"), 1);
  EXPECT_EQ(transactions[0]->AccountName(), u"");
  EXPECT_EQ(transactions[0]->FileName(), u"test.qif");
  // Its first record is no mail header, though its lines read "Name: text".
  TearDown();
  SetUp();
  ASSERT_EQ(Parse("PContent-Type: x\nMMIME-Version: 1\n\n!Type:Bank\nD01/02/2024\nT1\n^\n"), 2);
  EXPECT_EQ(transactions[0]->Payee(), u"Content-Type: x");
}

}  // namespace
}  // namespace statement::qif_parser_test
