#include "app/ParsedTransactionView.h"

#include <cmath>

#include "platform/Format.h"
#include "platform/Text.h"
#include "statement/ParsedTransactionColumnNames.h"

namespace app {

using namespace statement;

namespace {

const TColumnFormats kViewFormats{u"YYYY\"-\"MMM\"-\"DD", u",0.00;-,0.00", u",0.000000;-,0.000000",
                                  u",0.000000;-,0.000000"};
const TColumnFormats kOutputFormats{u"MM\"/\"DD\"/\"YYYY", u"0.00;-0.00", u"0.000000;-0.000000",
                                    u"0.000000;-0.000000"};

struct TFormatState {
  TColumnFormats view = kViewFormats;
  TColumnFormats output = kOutputFormats;
  TColumnFormats current = kViewFormats;
};

TFormatState& Formats() {
  static TFormatState state;
  return state;
}

std::u16string Date(double d, std::u16string_view pattern) { return platform::FormatDateTime(pattern, d); }
std::u16string Number(double v, std::u16string_view pattern) { return platform::FormatFloat(pattern, v); }

// A position of the current layout; 255 ("not in the layout") never matches.
bool Is(int N, uint8_t position) { return position != kNoColumn && N == position; }

}  // namespace

void TParsedTransactionView::PopulateRegularColumns(TStrings& list) {
  TParsedColumnIndex& ix = ParsedColumnIndex();
  auto add = [&list](std::u16string_view title, uint8_t& position) {
    list.emplace_back(title);
    position = static_cast<uint8_t>(list.size() - 1);
  };
  add(colRowNumber, ix.RowNumber);
  add(colDate, ix.Date);
  add(colAmount, ix.Amount);
  add(colDeposit, ix.Deposit);
  add(colWithdrawal, ix.Withdrawal);
  add(colName, ix.Name);
  add(colMemo, ix.Memo);
  add(colDocNumber, ix.DocNumber);
  add(colCurrency, ix.Currency);
  add(colUniqueTransID, ix.UniqueTransID);
  add(colInvestmentAction, ix.InvestmentAction);
  add(colSecurityID, ix.SecurityID);
  add(colSecurityName, ix.SecurityName);
  add(colTicker, ix.Ticker);
  add(colPrice, ix.Price);
  add(colQuantity, ix.Quantity);
  add(colCommission, ix.Commission);
  add(colDebitCredit, ix.DebitCredit);
  add(colUniqueTransID, ix.UniqueTransID);  // listed twice; the second one holds the value
  add(colBankID, ix.BankID);
  add(colAccountNumber, ix.AccountNumber);
  add(colAccountType, ix.AccountType);
  add(colBalance, ix.Balance);
  add(colInitiated, ix.Initiated);
  add(colSettleDate, ix.SettleDate);
  add(colTradeDate, ix.TradeDate);
}

const TStrings& TParsedTransactionView::Header() {
  static const TStrings header = [] {
    TStrings list;
    PopulateRegularColumns(list);
    return list;
  }();
  return header;
}

int TParsedTransactionView::ColumnCount() { return static_cast<int>(Header().size()); }

TStrings& TParsedTransactionView::Row(const TParsedTransaction& T, bool output, TStrings& existingRow) {
  existingRow.clear();
  const int n = ColumnCount();
  SetFormats(output);
  for (int N = 0; N < n; ++N) existingRow.push_back(ColumnValue(T, N));
  return existingRow;
}

TStrings TParsedTransactionView::Row(const TParsedTransaction& T, bool output) {
  TStrings row;
  Row(T, output, row);
  return row;
}

std::u16string TParsedTransactionView::ColumnValue(const TParsedTransaction& T, int N) {
  return FormatColumn(T, N, Formats().current, true);
}

std::u16string TParsedTransactionView::FormatColumn(const TParsedTransaction& T, int N, const TColumnFormats& f,
                                                    bool mappedPayee) {
  const TParsedColumnIndex& ix = ParsedColumnIndex();
  if (Is(N, ix.RowNumber)) return platform::Utf8ToUtf16(std::to_string(T.Row()));
  if (Is(N, ix.Date)) return Date(T.Date(), f.Date);
  if (Is(N, ix.AccountNumber)) return T.AccountID();
  if (Is(N, ix.AccountType)) return T.AccountRawType();
  if (Is(N, ix.Amount)) return Number(T.Amount(), f.Amount);
  if (Is(N, ix.Withdrawal)) return T.AmountOut() == 0 ? std::u16string() : Number(T.AmountOut(), f.Amount);
  if (Is(N, ix.Deposit)) return T.AmountIn() == 0 ? std::u16string() : Number(T.AmountIn(), f.Amount);
  if (Is(N, ix.Memo)) return T.Memo();
  if (Is(N, ix.Name)) return mappedPayee ? T.MappedPayee() : T.Payee();
  if (Is(N, ix.DocNumber)) return T.CheckNum();
  if (Is(N, ix.UniqueTransID)) return T.Reference();
  if (Is(N, ix.Currency)) return T.Currency();
  if (Is(N, ix.BankID)) return T.BankID();
  if (Is(N, ix.DebitCredit)) return T.TransType();
  if (Is(N, ix.InvestmentAction)) return T.InvestmentAction();
  if (Is(N, ix.SecurityID)) return T.SecurityID();
  if (Is(N, ix.SecurityName)) return T.SecurityName();
  if (Is(N, ix.Ticker)) return T.Ticker();
  if (Is(N, ix.Price)) return Number(T.Price(), f.Price);
  if (Is(N, ix.Quantity)) return Number(T.Quantity(), f.Quantity);
  if (Is(N, ix.Commission)) return Number(T.Commission(), f.Amount);
  if (Is(N, ix.Balance)) return Number(T.Balance(), f.Amount);
  if (Is(N, ix.Initiated)) return Date(T.InitiatedDate(), f.Date);
  if (Is(N, ix.SettleDate)) return Date(T.SettleDate(), f.Date);
  if (Is(N, ix.TradeDate)) return Date(T.TradeDate(), f.Date);
  return std::u16string();
}

void TParsedTransactionView::SetFormats(bool output) {
  Formats().current = output ? Formats().output : Formats().view;
}

const TColumnFormats& TParsedTransactionView::CurrentFormats() { return Formats().current; }

void TParsedTransactionView::SetViewDateFormat(std::u16string_view s) { Formats().view.Date = s; }
void TParsedTransactionView::SetViewAmountFormat(std::u16string_view s) { Formats().view.Amount = s; }
void TParsedTransactionView::SetViewPriceFormat(std::u16string_view s) { Formats().view.Price = s; }
void TParsedTransactionView::SetViewQuantityFormat(std::u16string_view s) { Formats().view.Quantity = s; }
void TParsedTransactionView::SetOutputDateFormat(std::u16string_view s) { Formats().output.Date = s; }
void TParsedTransactionView::SetOutputAmountFormat(std::u16string_view s) { Formats().output.Amount = s; }
void TParsedTransactionView::SetOutputPriceFormat(std::u16string_view s) { Formats().output.Price = s; }
void TParsedTransactionView::SetOutputQuantityFormat(std::u16string_view s) { Formats().output.Quantity = s; }

void TParsedTransactionView::ResetFormats() { Formats() = TFormatState(); }

TStrings TParsedTransactionView::MintHeader() {
  return {u"Date",     u"Description",  u"Original Description", u"Amount", u"Transaction Type",
          u"Category", u"Account Name", u"Labels",               u"Notes"};
}

TStrings TParsedTransactionView::QBHeader() { return {u"Date", u"Description", u"Amount"}; }

TStrings TParsedTransactionView::XeroHeader() {
  return {u"Date", u"Amount", u"Payee", u"Description", u"Reference", u"Check Number"};
}

TStrings TParsedTransactionView::POSHHeader() { return {u"tran_date", u"tran_amount", u"description"}; }

std::u16string TParsedTransactionView::DisplayName(const TParsedTransaction& T) {
  std::u16string name = platform::Trim(T.MappedPayee());
  if (name.empty()) name = platform::Trim(T.Memo());
  if (name.empty() && !T.RawCategory().empty()) name = T.RawCategory();
  return name;
}

TStrings TParsedTransactionView::MintRow(const TParsedTransaction& T) {
  const std::u16string name = DisplayName(T);
  const double amount = T.Amount();
  return {Date(T.Date(), u"m/dd/yyyy"),
          name,
          name,
          Number(std::fabs(amount), Formats().output.Amount),
          amount > 0 ? u"credit" : u"debit",
          T.RawJustCategory(),
          T.AccountName(),
          T.RawClass(),
          T.Notes()};
}

TStrings TParsedTransactionView::QBRow(const TParsedTransaction& T) {
  const TColumnFormats& out = Formats().output;
  return {Date(T.Date(), out.Date), T.Notes(), Number(T.Amount(), out.Amount)};
}

TStrings TParsedTransactionView::XeroRow(const TParsedTransaction& T) {
  const TColumnFormats& out = Formats().output;
  return {Date(T.Date(), out.Date), Number(T.Amount(), out.Amount), T.MappedPayee(), T.Memo(), T.Reference2(),
          T.CheckNum()};
}

TStrings TParsedTransactionView::POSHRow(const TParsedTransaction& T) {
  return {Date(T.Date(), u"dd/mm/yyyy"), Number(T.Amount(), u"0.00;-0.00"), T.Notes()};
}

const TStrings& TParsedTransactionView::RightColumns() {
  static const TStrings columns{u"Row #",   u"Debit",   u"Credit",  u"Amount",  u"Price",   u"Quantity of Shares",
                                u"Commission", u"Withdrawal", u"Deposit", u"Balance", u"Split 1", u"Split 2",
                                u"Split 3", u"Split 4", u"Split 5", u"Split 6"};
  return columns;
}

}  // namespace app
