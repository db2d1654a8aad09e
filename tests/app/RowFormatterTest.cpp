#include "app/RowFormatter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "AppFixture.h"
#include "app/CSVBytes.h"
#include "app/CSVHelper.h"
#include "app/utils_csv.h"
#include "platform/CodePage.h"
#include "statement/DateHelper.h"

namespace apptest {
namespace {

using app::TCSVBytes;
using app::TParsedTransactionView;
using app::TRowFormatter;
using app::TStrings;
using statement::TParsedAccount;
using statement::TParsedTransaction;

// The regular layout's text columns, the ones guarded against formulas.
std::vector<bool> TextColumns() {
  std::vector<bool> columns;
  for (int N = 0; N < TParsedTransactionView::ColumnCount(); ++N)
    columns.push_back(TParsedTransactionView::IsTextColumn(N));
  return columns;
}

double Day(int year, int month, int day) {
  platform::TDateTime d = 0;
  platform::TryEncodeDate(year, month, day, d);
  return d + 13.0 / 24;
}

// The values prepared one by one, as the CSV writer joins a row of texts.
std::u16string CSVLine(const TStrings& values, char16_t delimiter, const std::vector<bool>& guarded) {
  std::u16string line;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) line += delimiter;
    if (i < guarded.size() && guarded[i])
      app::AppendCSVText(values[i], delimiter, line);
    else
      app::AppendCSVValue(values[i], delimiter, line);
  }
  return line + u'\n';
}

// The bytes AppendCSVLine gives into a fresh TCSVBytes.
std::string CSVBytesLine(TRowFormatter& formatter, const TParsedTransaction& T, TCSVBytes& bytes) {
  bytes.Clear();
  formatter.AppendCSVLine(T, bytes);
  return std::string(bytes.Bytes());
}

// Rows in sequence, so that remembered dates and zeros meet values that differ from them.
TEST_F(AppTest, RowFormatterGivesTheRowsOfTheView) {
  const double march5 = Day(2024, 3, 5), march6 = Day(2024, 3, 6), march7 = Day(2024, 3, 7);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double date, initiated, settle, trade;
    double amount, price, quantity, commission, balance;
  };
  const Case cases[] = {
      {march5, march5, march5, march5, -12.5, 0, 0, 0, 100},
      {march5, march5, march6, march5, 0, 0, 0, 0, 0},           // zero amount, one date differs
      {march6, march6, march6, march6, -0.001, 1.5, 2, -0.0, -0.004},  // rounds to zero, negative zero
      {march6, 0, march5, march6, 1234567.125, -0.0000001, 1e18, 0.005, 2.5},  // ties, huge, no date
      {nan, march6, march6, march6, 0.125, 0, 0, 0, -1e-300},
      {march6, march6, march6, march6, -7, 0, 0, 0, 0},
      {march7, 0, march5, nan, 3, 0, 0, 0, 1},  // a fifth date pushes out a remembered one
      {march5, march6, 0, march7, 4, 0, 0, 0, 2},
  };
  for (const char16_t* dateFormat : {u"MM\"/\"DD\"/\"YYYY", u"YYYY-MM-DD"}) {
    TParsedTransactionView::SetOutputDateFormat(dateFormat);
    TRowFormatter formatter;
    TCSVBytes bytes(platform::TSingleByteEncoder(1252), u',');
    for (const Case& c : cases) {
      TParsedTransaction T;
      T.SetDate(c.date);
      T.SetInitiatedDate(c.initiated);
      T.SetSettleDate(c.settle);
      T.SetTradeDate(c.trade);
      T.SetAmount(c.amount);
      T.SetPrice(c.price);
      T.SetQuantity(c.quantity);
      T.SetCommission(c.commission);
      T.SetBalance(c.balance);
      T.SetPayee(u"Shop");
      T.SetMemo(u"=1+1");
      TStrings fast;
      const TStrings expected = TParsedTransactionView::Row(T, true);
      EXPECT_EQ(formatter.Fill(T, fast), expected) << c.amount << " " << c.balance;
      std::u16string line;
      formatter.AppendCSVLine(T, u',', {}, line);
      EXPECT_EQ(line, CSVLine(expected, u',', {})) << c.amount << " " << c.balance;
      EXPECT_EQ(CSVBytesLine(formatter, T, bytes), platform::EncodeCodePage(1252, line)) << c.amount;
    }
  }
}

// Text columns straight from the transaction and its account, quoted and guarded as the
// joined values of the view's row; transactions of different accounts and of none alternate.
TEST_F(AppTest, RowFormatterCSVLineIsTheViewRowPrepared) {
  app::TCSVHelper::FillCSVTargets(nullptr);
  const std::vector<bool> guarded = TextColumns();
  auto* plain = new TParsedAccount(u"a.ofx");  // the registry owns the accounts
  plain->SetAccountID(u"123456789012345");
  plain->SetCurrency(u"USD");
  plain->SetAccountRawType(u"CHECKING");
  auto* card = new TParsedAccount(u"b.ofx");
  card->SetAccountID(u"4111");
  card->SetSubAccountID(u"=9");
  card->SetBankID(u"say \"hi\", bank");
  const struct {
    TParsedAccount* account;
    const char16_t *payee, *mapped, *memo, *reference, *type;
  } cases[] = {
      {plain, u"Shop, Inc.", nullptr, u"say \"hi\"", u"000123456789012", u"DEBIT"},
      {card, u"=SUM(A1)", u"Mapped, \"name\"", u"+1\r\nnext line", u"-12", u"@CREDIT"},
      {nullptr, u"\tTabbed", nullptr, u"Caf\u00e9 \u20ac", u"12345678901", u""},
      {plain, u"", nullptr, u"-", u"1234567890123", u"XFER"},
  };
  for (const char16_t delimiter : {u',', u'\t'}) {
    TRowFormatter formatter;
    TCSVBytes bytes(platform::TSingleByteEncoder(1252), delimiter, guarded);
    for (const auto& c : cases) {
      TParsedTransaction T(c.account);
      T.SetRow(7);
      T.SetAmount(-3.25);
      T.SetPayee(c.payee);
      if (c.mapped) T.SetMappedPayee(c.mapped);
      T.SetMemo(c.memo);
      T.SetReference(c.reference);
      T.SetTransType(c.type);
      T.SetCheckNum(u"1001");
      T.SetInvestmentAction(u"BUYSTOCK");
      T.SetSecurityName(u"Acme, \"A\"");
      std::u16string line = u"kept|";
      formatter.AppendCSVLine(T, delimiter, guarded, line);
      EXPECT_EQ(line, u"kept|" + CSVLine(TParsedTransactionView::Row(T, true), delimiter, guarded))
          << platform::N(c.payee);
      EXPECT_EQ(CSVBytesLine(formatter, T, bytes), platform::EncodeCodePage(1252, line.substr(5)))
          << platform::N(c.payee);
    }
  }
  statement::FreeAllAccounts();
}

// One formatter writing into buffers of other delimiters, code pages and guarded columns
// in turn prepares its repeated values again for each; numbers and dates guarded, and
// numbers whose decimal separator is the delimiter, take the general way.
TEST_F(AppTest, RowFormatterBytesFollowEachBuffer) {
  const std::vector<bool> guarded = TextColumns(), all(guarded.size(), true);
  auto* account = new TParsedAccount(u"a.ofx");  // the registry owns the accounts
  account->SetAccountID(u"\u0141\u00f3d\u017a, 12");
  account->SetCurrency(u"=EUR");
  const char16_t savedSeparator = platform::FormatSettings().DecimalSeparator;
  for (const char16_t separator : {u'.', u','}) {
    platform::FormatSettings().DecimalSeparator = separator;
    TRowFormatter formatter;
    TCSVBytes comma(platform::TSingleByteEncoder(1252), u',', guarded);
    TCSVBytes tab(platform::TSingleByteEncoder(1250), u'\t', all);
    TCSVBytes plain(platform::TSingleByteEncoder(1252), u',');
    for (int row = 0; row < 6; ++row) {
      TParsedTransaction T(row % 3 == 2 ? nullptr : account);
      T.SetRow(-row);
      T.SetDate(Day(2024, 3, 5 + row / 2));
      T.SetAmount(row % 2 ? -1234.5 : 0.125);  // a tie: the general way
      T.SetBalance(row * -0.5);
      T.SetQuantity(row % 2 ? 0.0 : 3);
      T.SetPayee(u"-Shop");
      T.SetMemo(u"Caf\u00e9 \u0141");
      TCSVBytes* const buffers[] = {&comma, &tab, &plain};
      for (TCSVBytes* bytes : buffers) {
        const int codePage = bytes == &tab ? 1250 : 1252;
        std::u16string line;
        formatter.AppendCSVLine(T, bytes->Delimiter(), bytes == &tab ? all : bytes == &comma ? guarded : std::vector<bool>(),
                                line);
        EXPECT_EQ(CSVBytesLine(formatter, T, *bytes), platform::EncodeCodePage(codePage, line))
            << row << " " << static_cast<int>(separator) << " " << static_cast<int>(bytes->Delimiter());
      }
    }
  }
  platform::FormatSettings().DecimalSeparator = savedSeparator;
  statement::FreeAllAccounts();
}

// Lines longer than the room a line first takes, one after another in one buffer: a long
// text, the account's bytes and a long date ask for more room within the line, and the
// buffer grows there, keeping the line so far; dates and numbers met first are prepared
// in mid-line.
TEST_F(AppTest, RowFormatterBytesGrowWithinALine) {
  auto* account = new TParsedAccount(u"a.ofx");  // the registry owns the accounts
  account->SetAccountID(std::u16string(40, u'7') + u"x");
  TParsedTransactionView::SetOutputDateFormat(u"dddd, mmmm d, yyyy");
  TRowFormatter formatter;
  TCSVBytes bytes(platform::TSingleByteEncoder(1252), u',', TextColumns());
  std::string expected;
  for (int row = 0; row < 12; ++row) {
    TParsedTransaction T(account);
    T.SetRow(row + 1);
    T.SetDate(Day(2024, 3, 1 + row));
    T.SetAmount(row % 2 ? 0.125 : -2.5);  // a tie: the general way
    T.SetBalance(row % 3 ? 0.0 : 12.5);
    T.SetPayee(u"=Shop");
    T.SetMemo(std::u16string(5000 * static_cast<size_t>(row + 1), u'm') + u",");
    std::u16string line;
    formatter.AppendCSVLine(T, u',', TextColumns(), line);
    expected += platform::EncodeCodePage(1252, line);
    formatter.AppendCSVLine(T, bytes);
  }
  EXPECT_EQ(bytes.Bytes(), expected);
  statement::FreeAllAccounts();
}

// Row numbers that follow the last one, carry, repeat, jump back or cross zero.
TEST_F(AppTest, RowFormatterBytesNumberEachRow) {
  TRowFormatter formatter;
  TCSVBytes bytes(platform::TSingleByteEncoder(1252), u',', TextColumns());
  const int rows[] = {8, 9, 10, 11, 11, 99, 100, 101, 1999, 2000, 7, -2, -1, 0, 1,
                      std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max(), 3};
  for (const int row : rows) {
    TParsedTransaction T(nullptr);
    T.SetRow(row);
    std::u16string line;
    formatter.AppendCSVLine(T, u',', TextColumns(), line);
    EXPECT_EQ(CSVBytesLine(formatter, T, bytes), platform::EncodeCodePage(1252, line)) << row;
  }
}

// The clipboard text is the view's rows joined, tab-separated and guarded, whether a line
// is built as Latin-1 or, from the first line with a character above U+00FF (first, late,
// in a surrogate pair or in the account's texts, kept for the rows after it), as UTF-16.
TEST_F(AppTest, ClipboardTextKeepsEveryCharacter) {
  app::TCSVHelper::FillCSVTargets(nullptr);
  const std::vector<bool> guarded = TextColumns();
  auto* latinAccount = new TParsedAccount(u"a.ofx");  // the registry owns the accounts
  latinAccount->SetAccountID(u"M\u00fcller 1");
  auto* wideAccount = new TParsedAccount(u"b.ofx");
  wideAccount->SetAccountID(u"\u0141\u00f3d\u017a 2");
  const std::vector<std::u16string> latin1 = {u"Caf\u00e9 \u00bd", u"=1+1", u"a\tb", u"\u00ff\"q\"", u"x\u0080"};
  const std::vector<std::u16string> wider[] = {
      {},  // Latin-1 only
      {u"\u20ac 5"},
      {u"\U0001F600"},
      {u"Price \u0141\u00f3d\u017a"},
  };
  TFakeFrontEnd frontEnd;
  app::IFrontEnd* previous = app::SetFrontEnd(&frontEnd);
  for (const auto& extra : wider)
    for (const bool extraFirst : {false, true})
      for (TParsedAccount* later : {latinAccount, wideAccount}) {
        std::vector<std::u16string> payees = latin1;
        payees.insert(extraFirst ? payees.begin() : payees.end(), extra.begin(), extra.end());
        std::vector<std::unique_ptr<TParsedTransaction>> owned;
        app::TTransactionList list;
        for (size_t i = 0; i < payees.size(); ++i) {
          owned.push_back(std::make_unique<TParsedTransaction>(i < 2 ? latinAccount : later));
          owned.back()->SetRow(static_cast<int>(i + 1));
          owned.back()->SetAmount(-1.5 * static_cast<double>(i));
          owned.back()->SetPayee(payees[i]);
          list.push_back(owned.back().get());
        }
        frontEnd.clipboard.reset();
        ASSERT_TRUE(app::TCSVHelper::CreateCSV(static_cast<uint8_t>(app::TCSVHelper::Clipboard), list, u"", 1252));
        std::u16string expected = CSVLine(TParsedTransactionView::Header(), u'\t', {});
        for (const TParsedTransaction* T : list)
          expected += CSVLine(TParsedTransactionView::Row(*T, true), u'\t', guarded);
        ASSERT_TRUE(frontEnd.clipboard);
        EXPECT_EQ(*frontEnd.clipboard, expected) << payees.size() << " " << extraFirst << " " << (later == wideAccount);
      }
  app::SetFrontEnd(previous);
  statement::FreeAllAccounts();
}

// A multi-byte code page's file is the view's rows joined and encoded, whether a line is
// built as ASCII bytes or, from the first line with another character (in a text of the
// transaction or of its account, kept for the rows after it), as text. An import layout's
// lines made as text are its own rows, with no formula guard.
TEST_F(AppTest, MultiByteFileKeepsEveryCharacter) {
  app::TCSVHelper::FillCSVTargets(nullptr);
  const std::vector<bool> guarded = TextColumns();
  auto* ascii = new TParsedAccount(u"a.ofx");  // the registry owns the accounts
  ascii->SetAccountID(u"1234");
  auto* wide = new TParsedAccount(u"b.ofx");
  wide->SetAccountID(u"\u53e3\u5ea7 7");
  const int regular = app::TCSVHelper::RegularCSV, xero = app::TCSVHelper::Xero, mint = app::TCSVHelper::QuickenMint;
  const struct {
    int target;
    int codePage;
    std::vector<std::pair<TParsedAccount*, std::u16string>> rows;
  } cases[] = {
      {regular, 932, {{ascii, u"Shop"}, {ascii, u"=1+1"}}},
      {regular, 932, {{ascii, u"Shop"}, {ascii, u"\u6771\u4eac, \"x\""}, {ascii, u"Shop"}, {ascii, u"\u20ac"}}},
      {regular, 936, {{ascii, u"Shop"}, {wide, u"Shop"}, {wide, u"Shop"}, {ascii, u"Shop"}}},
      {regular, 949, {{wide, u"Shop"}, {ascii, u"Caf\u00e9"}}},
      {xero, 932, {{ascii, u"Shop"}, {ascii, u"\u6771\u4eac, \"x\""}, {ascii, u"=1+1"}}},
      {mint, 936, {{ascii, u"\u5317\u4eac"}, {ascii, u"=1+1"}}},
  };
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<TParsedTransaction>> owned;
    app::TTransactionList list;
    auto header = [&] {
      if (c.target == xero) return TParsedTransactionView::XeroHeader();
      return c.target == mint ? TParsedTransactionView::MintHeader() : TParsedTransactionView::Header();
    };
    auto row = [&](const TParsedTransaction& T) {
      if (c.target == xero) return CSVLine(TParsedTransactionView::XeroRow(T), u',', {});
      if (c.target == mint) return CSVLine(TParsedTransactionView::MintRow(T), u',', {});
      return CSVLine(TParsedTransactionView::Row(T, true), u',', guarded);
    };
    std::u16string expected = CSVLine(header(), u',', {});
    for (const auto& [account, payee] : c.rows) {
      owned.push_back(std::make_unique<TParsedTransaction>(account));
      owned.back()->SetRow(static_cast<int>(owned.size()));
      owned.back()->SetAmount(2.5);
      owned.back()->SetPayee(payee);
      owned.back()->SetMemo(payee);
      list.push_back(owned.back().get());
      expected += row(*owned.back());
    }
    const std::string file = Work("out.csv");
    ASSERT_TRUE(app::TCSVHelper::CreateCSV(static_cast<uint8_t>(c.target), list, platform::U(file), c.codePage));
    EXPECT_EQ(Slurp(file), platform::EncodeCodePage(c.codePage, expected))
        << c.target << " " << c.codePage << " " << c.rows.size();
  }
  statement::FreeAllAccounts();
}

// A Vietnamese payee keeps its tone marks in a file of code page 1258, which writes most
// Vietnamese letters as a base letter and a mark: they are not lost as "?".
TEST_F(AppTest, VietnameseFileKeepsToneMarks) {
  app::TCSVHelper::FillCSVTargets(nullptr);
  auto* account = new TParsedAccount(u"a.ofx");  // the registry owns the accounts
  account->SetAccountID(u"1234");
  std::vector<std::unique_ptr<TParsedTransaction>> owned;
  app::TTransactionList list;
  for (const std::u16string payee : {u"Shop", u"Th\u1EBF Gi\u1EDBi \u0110\u1ED9ng"}) {
    owned.push_back(std::make_unique<TParsedTransaction>(account));
    owned.back()->SetRow(static_cast<int>(owned.size()));
    owned.back()->SetAmount(2.5);
    owned.back()->SetPayee(payee);
    list.push_back(owned.back().get());
  }
  const std::string file = Work("out.csv");
  ASSERT_TRUE(app::TCSVHelper::CreateCSV(static_cast<uint8_t>(app::TCSVHelper::Xero), list, platform::U(file), 1258));
  const std::string bytes = Slurp(file);
  EXPECT_NE(bytes.find(",2.50,Th\xEA\xEC Gi\xF5\xECi \xD0\xF4\xF2ng,"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find('?'), std::string::npos) << bytes;
  owned.clear();  // before their account
  statement::FreeAllAccounts();
}

// A statement whose lines fill several of the writer's blocks is written whole, with the
// values repeated from row to row still right after a block went out, and in a multi-byte
// code page also when the first line that is not ASCII comes after the first block. The
// clipboard text, built as Latin-1 a block at a time, is whole too, also when its first
// character above U+00FF comes after blocks were already widened.
TEST_F(AppTest, LargeFileIsWrittenWhole) {
  app::TCSVHelper::FillCSVTargets(nullptr);
  const std::vector<bool> guarded = TextColumns();
  auto* account = new TParsedAccount(u"a.ofx");  // the registry owns the accounts
  account->SetAccountID(u"1234");
  const double march5 = Day(2024, 3, 5);
  const size_t kRows = 3000;  // some 450 KiB of lines
  const int file = app::TCSVHelper::RegularCSV, clipboard = app::TCSVHelper::Clipboard;
  const struct {
    int target;
    int codePage;
    size_t wideRow;  // the row whose payee is not ASCII; kRows for none
  } cases[] = {{file, 1252, 2000}, {file, 932, kRows}, {file, 932, 2000}, {clipboard, 1252, kRows},
               {clipboard, 1252, 2000}};
  TFakeFrontEnd frontEnd;
  app::IFrontEnd* previous = app::SetFrontEnd(&frontEnd);
  for (const auto& c : cases) {
    const char16_t delimiter = c.target == clipboard ? u'\t' : u',';
    std::vector<std::unique_ptr<TParsedTransaction>> owned;
    app::TTransactionList list;
    std::u16string expected = CSVLine(TParsedTransactionView::Header(), delimiter, {});
    for (size_t i = 0; i < kRows; ++i) {
      owned.push_back(std::make_unique<TParsedTransaction>(account));
      TParsedTransaction& T = *owned.back();
      T.SetRow(static_cast<int>(i + 1));
      T.SetDate(march5 + static_cast<double>(i % 3));
      T.SetAmount(i % 2 ? 0.0 : -12.5 * static_cast<double>(i));
      T.SetPayee(i == c.wideRow ? u"\u6771\u4eac \u00e9" : i % 5 ? u"Shop, \"Main\"" : u"=1+1");
      T.SetMemo(u"Memo " + platform::U(std::to_string(i)));
      list.push_back(&T);
      expected += CSVLine(TParsedTransactionView::Row(T, true), delimiter, guarded);
    }
    if (c.target == clipboard) {
      frontEnd.clipboard.reset();
      ASSERT_TRUE(app::TCSVHelper::CreateCSV(static_cast<uint8_t>(clipboard), list, u"", c.codePage));
      ASSERT_TRUE(frontEnd.clipboard);
      const std::u16string& copied = *frontEnd.clipboard;
      const size_t differs = static_cast<size_t>(
          std::mismatch(copied.begin(), copied.end(), expected.begin(), expected.end()).first - copied.begin());
      EXPECT_TRUE(copied == expected) << "clipboard " << c.wideRow << ": " << copied.size() << " characters for "
                                      << expected.size() << ", first difference at " << differs;
      continue;
    }
    const std::string path = Work("large.csv");
    ASSERT_TRUE(app::TCSVHelper::CreateCSV(static_cast<uint8_t>(file), list, platform::U(path), c.codePage));
    // Compared apart from the message: a failure would otherwise print the whole files.
    const std::string written = Slurp(path), wanted = platform::EncodeCodePage(c.codePage, expected);
    const size_t differs = static_cast<size_t>(
        std::mismatch(written.begin(), written.end(), wanted.begin(), wanted.end()).first - written.begin());
    EXPECT_TRUE(written == wanted) << c.codePage << " " << c.wideRow << ": " << written.size() << " bytes for "
                                   << wanted.size() << ", first difference at " << differs;
  }
  app::SetFrontEnd(previous);
  statement::FreeAllAccounts();
}

}  // namespace
}  // namespace apptest
