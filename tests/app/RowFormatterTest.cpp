#include "app/RowFormatter.h"

#include <cmath>
#include <limits>

#include "AppFixture.h"
#include "statement/DateHelper.h"

namespace apptest {
namespace {

using app::TParsedTransactionView;
using app::TRowFormatter;
using app::TStrings;
using statement::TParsedTransaction;

double Day(int year, int month, int day) {
  platform::TDateTime d = 0;
  platform::TryEncodeDate(year, month, day, d);
  return d + 13.0 / 24;
}

// Rows in sequence, so that remembered dates and zeros meet values that differ from them.
TEST_F(AppTest, RowFormatterGivesTheRowsOfTheView) {
  const double march5 = Day(2024, 3, 5), march6 = Day(2024, 3, 6);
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
  };
  for (const char16_t* dateFormat : {u"MM\"/\"DD\"/\"YYYY", u"YYYY-MM-DD"}) {
    TParsedTransactionView::SetOutputDateFormat(dateFormat);
    TRowFormatter formatter;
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
    }
  }
}

}  // namespace
}  // namespace apptest
