/*
 * Tests that check the headers and rows TParsedTransactionView builds for the Mint, QuickBooks,
 * Xero and POSH import layouts and for the regular 26-column layout. Each test builds a
 * transaction, either through Layouts::Make or field by field with an account, and compares the
 * values by column index. The output date format, the culture and the value formats are static
 * settings of the view or the platform. Each test sets the ones it reads before it builds rows.
 */
#include "app/ParsedTransactionView.h"

#include "AppFixture.h"
#include "statement/DateHelper.h"

namespace apptest {
namespace {

using app::TParsedTransactionView;
using statement::TParsedTransaction;

class Layouts : public AppTest {
 protected:
  // A transaction of 5 March 2024 without account.
  static std::unique_ptr<TParsedTransaction> Make(double amount, std::u16string payee = u"Shop",
                                                  std::u16string memo = u"", std::u16string category = u"") {
    auto T = std::make_unique<TParsedTransaction>();
    platform::TDateTime d = 0;
    platform::TryEncodeDate(2024, 3, 5, d);
    // Adding 13.0 / 24 puts 13:00 on the day serial, so every expected date shows that the time of
    // day is dropped.
    T->SetDate(d + 13.0 / 24);
    T->SetAmount(amount);
    // Empty texts are left unset, so that a test can pass "" to check how each layout falls back
    // when the field is missing.
    if (!payee.empty()) T->SetPayee(payee);
    if (!memo.empty()) T->SetMemo(memo);
    if (!category.empty()) T->SetRawCategory(category);
    return T;
  }
};

TEST_F(Layouts, MintAmountIsUnsignedWithItsDirection) {
  const struct {
    double amount;
    std::u16string text, type;
  } cases[] = {{-12.5, u"12.50", u"debit"}, {12.5, u"12.50", u"credit"}, {0, u"0.00", u"debit"}};
  for (const auto& c : cases) {
    auto row = TParsedTransactionView::MintRow(*Make(c.amount));
    EXPECT_EQ(row[3], c.text) << c.amount;
    EXPECT_EQ(row[4], c.type) << c.amount;
  }
  EXPECT_EQ(TParsedTransactionView::POSHRow(*Make(0))[1], u"0.00");
  // -0.001 rounds to "0.00" with no minus sign.
  EXPECT_EQ(TParsedTransactionView::QBRow(*Make(-0.001))[2], u"0.00");
}

TEST_F(Layouts, FixedDatePatternsFollowTheSystemDateSeparator) {
  // The format set here reaches only QuickBooks and Xero. Mint and POSH use fixed patterns whose
  // separator follows the culture set in the loop.
  TParsedTransactionView::SetOutputDateFormat(statement::TDateHelper::NormalizeDateFormat(u"YYYY-MM-DD"));
  auto T = Make(-1);
  const struct {
    const char16_t* culture;
    std::u16string mint, posh;
  } cases[] = {{u"en-US", u"3/05/2024", u"05/03/2024"}, {u"de-DE", u"3.05.2024", u"05.03.2024"}};
  for (const auto& c : cases) {
    platform::SetCulture(c.culture);
    EXPECT_EQ(TParsedTransactionView::MintRow(*T)[0], c.mint);
    EXPECT_EQ(TParsedTransactionView::POSHRow(*T)[0], c.posh);
    EXPECT_EQ(TParsedTransactionView::QBRow(*T)[0], u"2024-03-05");  // quoted separators stay
    EXPECT_EQ(TParsedTransactionView::XeroRow(*T)[0], u"2024-03-05");
  }
}

TEST_F(Layouts, DescriptionsFallBackAsEachImporterExpects) {
  // With no payee and no memo, both Mint descriptions fall back to the category, while the
  // QuickBooks description stays empty.
  auto T = Make(-3, u"", u"", u"Groceries");
  const auto mint = TParsedTransactionView::MintRow(*T);
  EXPECT_EQ(mint[1], u"Groceries");
  EXPECT_EQ(mint[2], u"Groceries");
  EXPECT_EQ(TParsedTransactionView::QBRow(*T)[1], u"");
  // A payee of spaces counts as missing. Mint shows the memo trimmed, and QuickBooks joins the
  // memo and the second reference as "Memo text  R2".
  auto U = Make(-3, u"  ", u" Memo text ");
  U->SetReference2(u"R2");
  EXPECT_EQ(TParsedTransactionView::MintRow(*U)[1], u"Memo text");
  EXPECT_EQ(TParsedTransactionView::QBRow(*U)[1], u"Memo text  R2");
  EXPECT_EQ(TParsedTransactionView::XeroRow(*U)[4], u"R2");
  EXPECT_EQ(TParsedTransactionView::MintHeader().size(), 9u);
  EXPECT_EQ(TParsedTransactionView::XeroHeader().size(), 6u);
}

// A transaction whose texts all differ: each import layout takes its own fields.
TEST_F(Layouts, EachImportLayoutTakesItsOwnFields) {
  auto* account = new statement::TParsedAccount(u"a.ofx");  // the registry owns the accounts
  account->SetAccountName(u"Everyday");
  account->SetAccountID(u"ACC-1");
  TParsedTransaction T(account);
  platform::TDateTime d = 0;
  platform::TryEncodeDate(2024, 3, 5, d);
  T.SetDate(d + 13.0 / 24);
  T.SetAmount(-12.5);
  T.SetPayee(u"Payee");
  // The mapped payee differs from the payee, so the expectations show which layouts prefer it:
  // Mint and Xero do.
  T.SetMappedPayee(u"Mapped");
  T.SetMemo(u"Memo");
  T.SetReference(u"REF-1");
  T.SetReference2(u"R2");
  T.SetCheckNum(u"101");
  T.SetRawCategory(u"Food");
  T.SetRawClass(u"Home");
  T.SetRawTag(u"Tag");
  // Dashes are quoted here so that they are taken as literal separators.
  TParsedTransactionView::SetOutputDateFormat(u"YYYY\"-\"MM\"-\"DD");
  const struct {
    const char* layout;
    app::TStrings header, row;
  } cases[] = {
      {"Mint", TParsedTransactionView::MintHeader(), TParsedTransactionView::MintRow(T)},
      {"QuickBooks", TParsedTransactionView::QBHeader(), TParsedTransactionView::QBRow(T)},
      {"Xero", TParsedTransactionView::XeroHeader(), TParsedTransactionView::XeroRow(T)},
      {"POSH", TParsedTransactionView::POSHHeader(), TParsedTransactionView::POSHRow(T)},
  };
  // One list per entry of cases, in the same order, pairing each header title with the value
  // expected beneath it.
  const std::vector<std::vector<std::pair<std::u16string, std::u16string>>> expected = {
      {{u"Date", u"3/05/2024"},
       {u"Description", u"Mapped"},
       {u"Original Description", u"Mapped"},
       {u"Amount", u"12.50"},
       {u"Transaction Type", u"debit"},
       {u"Category", u"Food"},
       {u"Account Name", u"Everyday"},
       {u"Labels", u"Home"},
       {u"Notes", u"Memo R2"}},
      {{u"Date", u"2024-03-05"}, {u"Description", u"Memo R2"}, {u"Amount", u"-12.50"}},
      {{u"Date", u"2024-03-05"},
       {u"Amount", u"-12.50"},
       {u"Payee", u"Mapped"},
       {u"Description", u"Memo"},
       {u"Reference", u"R2"},
       {u"Check Number", u"101"}},
      {{u"tran_date", u"05/03/2024"}, {u"tran_amount", u"-12.50"}, {u"description", u"Memo R2"}},
  };
  for (size_t k = 0; k < std::size(cases); ++k) {
    const auto& c = cases[k];
    // Size assertions come first, so that the loop below never indexes past either vector.
    ASSERT_EQ(c.header.size(), expected[k].size()) << c.layout;
    ASSERT_EQ(c.row.size(), expected[k].size()) << c.layout;
    for (size_t i = 0; i < c.row.size(); ++i) {
      EXPECT_EQ(c.header[i], expected[k][i].first) << c.layout << " " << i;
      EXPECT_EQ(c.row[i], expected[k][i].second) << c.layout << " " << platform::N(expected[k][i].first);
    }
  }
  // The labels are the class alone, never the tag.
  T.SetRawClass(u"");
  // Column 7 is Labels; with the class cleared it is empty even though a tag is still set.
  EXPECT_EQ(TParsedTransactionView::MintRow(T)[7], u"");
}

TEST_F(Layouts, RegularRowHasTwentySixValuesWithTheReferenceInColumn18) {
  auto T = Make(-1234.5, u"Payee");
  T->SetReference(u"FIT-1");
  T->EnhanceMemo();
  ASSERT_EQ(TParsedTransactionView::Header().size(), 26u);
  // The title "Unique Trans. ID" appears twice. The reference lands only in column 18, and column
  // 9 stays empty.
  EXPECT_EQ(TParsedTransactionView::Header()[9], u"Unique Trans. ID");
  EXPECT_EQ(TParsedTransactionView::Header()[18], u"Unique Trans. ID");
  const auto row = TParsedTransactionView::Row(*T, true);
  ASSERT_EQ(row.size(), 26u);
  EXPECT_EQ(row[1], u"03/05/2024");
  EXPECT_EQ(row[2], u"-1234.50");
  EXPECT_EQ(row[9], u"");
  EXPECT_EQ(row[18], u"FIT-1");
  // The view formats group thousands and name the month.
  TParsedTransactionView::SetFormats(false);
  EXPECT_EQ(TParsedTransactionView::ColumnValue(*T, 1), u"2024-Mar-05");
  EXPECT_EQ(TParsedTransactionView::ColumnValue(*T, 2), u"-1,234.50");
  // Column 255 is past the 26 columns and gives an empty text, not an error.
  EXPECT_EQ(TParsedTransactionView::ColumnValue(*T, 255), u"");
}

// A transaction whose values all differ: each is written under its own title.
TEST_F(Layouts, EveryRegularValueStandsUnderItsTitle) {
  auto* account = new statement::TParsedAccount(u"a.ofx");  // the registry owns the accounts
  account->SetAccountID(u"ACC-1");
  account->SetAccountRawType(u"CHECKING");
  account->SetCurrency(u"EUR");
  account->SetBankID(u"BANK-1");
  TParsedTransaction T(account);
  auto day = [](int d) {
    platform::TDateTime serial = 0;
    platform::TryEncodeDate(2024, 3, d, serial);
    return serial + 13.0 / 24;
  };
  // Every field gets a distinct value, and the four dates fall on distinct days, so any two
  // columns swapped would show up as a mismatch.
  T.SetRow(7);
  T.SetDate(day(5));
  T.SetInitiatedDate(day(2));
  T.SetSettleDate(day(3));
  T.SetTradeDate(day(4));
  T.SetAmount(-12.5);
  T.SetPayee(u"Payee");
  T.SetMemo(u"Memo");
  T.SetCheckNum(u"101");
  T.SetReference(u"FIT-1");
  T.SetTransType(u"DEBIT");
  T.SetInvestmentAction(u"BUYSTOCK");
  T.SetSecurityID(u"SEC-1");
  T.SetSecurityName(u"ACME CORP");
  T.SetTicker(u"ACM");
  T.SetPrice(1.5);
  T.SetQuantity(2);
  T.SetCommission(0.25);
  T.SetBalance(99);
  // Price and quantity are written with six decimals; amounts, commission and balance with two.
  const std::pair<const char16_t*, const char16_t*> expected[] = {
      {u"Row #", u"7"},
      {u"Date", u"03/05/2024"},
      {u"Amount", u"-12.50"},
      {u"Deposit", u""},
      {u"Withdrawal", u"12.50"},
      {u"Name", u"Payee"},
      {u"Memo", u"Memo"},
      {u"Doc #", u"101"},
      {u"Currency", u"EUR"},
      {u"Unique Trans. ID", u""},
      {u"Investment Action", u"BUYSTOCK"},
      {u"Security ID", u"SEC-1"},
      {u"Security Name", u"ACME CORP"},
      {u"Ticker", u"ACM"},
      {u"Price", u"1.500000"},
      {u"Quantity of Shares", u"2.000000"},
      {u"Commission", u"0.25"},
      {u"DEBIT/CREDIT", u"DEBIT"},
      {u"Unique Trans. ID", u"FIT-1"},
      {u"Bank ID", u"BANK-1"},
      {u"Account #", u"ACC-1"},
      {u"Account Type", u"CHECKING"},
      {u"Balance", u"99.00"},
      {u"Initiated", u"03/02/2024"},
      {u"Settle Date", u"03/03/2024"},
      {u"Trade Date", u"03/04/2024"},
  };
  const auto& header = TParsedTransactionView::Header();
  const auto row = TParsedTransactionView::Row(T, true);
  // Both sizes are asserted against the table before the loop walks the row by index.
  ASSERT_EQ(header.size(), std::size(expected));
  ASSERT_EQ(row.size(), std::size(expected));
  for (size_t N = 0; N < row.size(); ++N) {
    EXPECT_EQ(header[N], expected[N].first) << N;
    EXPECT_EQ(row[N], expected[N].second) << platform::N(expected[N].first);
  }
}

TEST_F(Layouts, AMissingDateIsWrittenAsThirtiethDecember1899) {
  auto T = Make(1);
  // Make sets only the transaction date, so the settle and trade dates keep the serial 0 that the
  // expectations below show as 12/30/1899.
  const auto row = TParsedTransactionView::Row(*T, true);
  EXPECT_EQ(row[24], u"12/30/1899");  // Settle Date
  EXPECT_EQ(row[25], u"12/30/1899");  // Trade Date
}

}  // namespace
}  // namespace apptest
