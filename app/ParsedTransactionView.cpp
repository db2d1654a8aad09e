/*
 * Turns a parsed transaction into rows of text. PopulateRegularColumns, reached once through
 * Header, records each regular column's position in the shared ParsedColumnIndex. AppendColumn
 * then maps a column number back to its field by comparing it with those positions. Two format
 * sets, view and output, live in one process-wide state. SetFormats copies one of them into the
 * current set that Row and ColumnValue read, so a Set*Format call reaches the current set only at
 * the next SetFormats. The Mint, QB, Xero and POSH rows skip the current set and read the output
 * set or fixed patterns.
 */
#include "app/ParsedTransactionView.h"

#include <charconv>
#include <cmath>

#include "platform/Format.h"
#include "platform/Text.h"
#include "statement/ParsedTransactionColumnNames.h"

namespace app {

using namespace statement;

namespace {

// The view set, current from the start. Its number patterns match the output set's but each begins
// with ','.
const TColumnFormats kViewFormats{u"YYYY\"-\"MMM\"-\"DD", u",0.00;-,0.00", u",0.000000;-,0.000000",
                                  u",0.000000;-,0.000000"};
// The output set: the date has quoted slashes, amounts keep 2 decimals, prices and quantities keep
// 6, and each pattern has a '-' section for negatives.
const TColumnFormats kOutputFormats{u"MM\"/\"DD\"/\"YYYY", u"0.00;-0.00", u"0.000000;-0.000000",
                                    u"0.000000;-0.000000"};

// `current` holds a copy of `view` or `output`, not a reference to either.
struct TFormatState {
  TColumnFormats view = kViewFormats;
  TColumnFormats output = kOutputFormats;
  TColumnFormats current = kViewFormats;
};

// A function-local static, so it exists on first use and ResetFormats can replace it whole.
TFormatState& Formats() {
  static TFormatState state;
  return state;
}

// Whole-text helpers for the fixed layouts. The Append forms below add to an existing buffer and
// pass platform::FormatSettings() explicitly.
std::u16string Date(double d, std::u16string_view pattern) { return platform::FormatDateTime(pattern, d); }
std::u16string Number(double v, std::u16string_view pattern) { return platform::FormatFloat(pattern, v); }
void AppendDate(double d, std::u16string_view pattern, std::u16string& out) {
  platform::AppendDateTime(out, pattern, d, platform::FormatSettings());
}
void AppendNumber(double v, std::u16string_view pattern, std::u16string& out) {
  platform::AppendFloat(out, pattern, v, platform::FormatSettings());
}
// Zero stays an empty text.
void AppendNonZero(double v, std::u16string_view pattern, std::u16string& out) {
  // +0.0 and -0.0 both compare equal to 0, so either one leaves a Deposit or Withdrawal cell
  // blank.
  if (v != 0) AppendNumber(v, pattern, out);
}

void AppendInteger(int v, std::u16string& out) {
  // 16 chars hold any 32-bit int, whose longest text, -2147483648, takes 11. Only the span up to
  // result.ptr is appended.
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, v);
  out.append(digits, result.ptr);
}

// A position of the current layout; 255 ("not in the layout") never matches.
bool Is(int N, uint8_t position) { return position != kNoColumn && N == position; }

}  // namespace

// Each title's index is taken from the end of `list`, so the positions are right only when `list`
// starts empty, as in Header. The index is shared, so a further call moves the positions for every
// reader.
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
  // Column 9 keeps its title but no Is test matches it, so it is always empty; the UniqueTransID
  // value sits in column 18.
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
  // A static initializer runs this once, even with several threads. ColumnCount and Row reach it
  // before reading positions, so the positions are recorded by then.
  static const TStrings header = [] {
    TStrings list;
    PopulateRegularColumns(list);
    return list;
  }();
  return header;
}

int TParsedTransactionView::ColumnCount() { return static_cast<int>(Header().size()); }

// SetFormats leaves the chosen set current after the call, so a later ColumnValue uses it too. The
// Name column is the mapped payee.
TStrings& TParsedTransactionView::Row(const TParsedTransaction& T, bool output, TStrings& existingRow) {
  const int n = ColumnCount();
  SetFormats(output);
  existingRow.resize(n);  // the texts keep their buffers from row to row
  for (int N = 0; N < n; ++N) {
    existingRow[N].clear();
    AppendColumn(T, N, Formats().current, true, existingRow[N]);
  }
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
  std::u16string value;
  AppendColumn(T, N, f, mappedPayee, value);
  return value;
}

void TParsedTransactionView::AppendColumn(const TParsedTransaction& T, int N, const TColumnFormats& f,
                                          bool mappedPayee, std::u16string& out) {
  const TParsedColumnIndex& ix = ParsedColumnIndex();
  const TParsedAccount* A = T.Account();
  // With no account, the account columns stay empty. AccountNumber does not go through this: it
  // comes from the transaction itself.
  auto ofAccount = [&](const std::u16string& (TParsedAccount::*field)() const) {
    if (A) out += (A->*field)();
  };
  // A column number that matches no position, such as 9 or 26, leaves `out` unchanged.
  if (Is(N, ix.RowNumber)) AppendInteger(T.Row(), out);
  else if (Is(N, ix.Date)) AppendDate(T.Date(), f.Date, out);
  else if (Is(N, ix.AccountNumber)) out += T.AccountID();
  else if (Is(N, ix.AccountType)) ofAccount(&TParsedAccount::AccountRawType);
  else if (Is(N, ix.Amount)) AppendNumber(T.Amount(), f.Amount, out);
  else if (Is(N, ix.Withdrawal)) AppendNonZero(T.AmountOut(), f.Amount, out);
  else if (Is(N, ix.Deposit)) AppendNonZero(T.AmountIn(), f.Amount, out);
  else if (Is(N, ix.Memo)) out += T.Memo();
  else if (Is(N, ix.Name)) out += mappedPayee ? T.MappedPayee() : T.Payee();
  else if (Is(N, ix.DocNumber)) out += T.CheckNum();
  else if (Is(N, ix.UniqueTransID)) out += T.Reference();
  else if (Is(N, ix.Currency)) ofAccount(&TParsedAccount::Currency);
  else if (Is(N, ix.BankID)) ofAccount(&TParsedAccount::BankID);
  else if (Is(N, ix.DebitCredit)) out += T.TransType();
  else if (Is(N, ix.InvestmentAction)) out += T.InvestmentAction();
  else if (Is(N, ix.SecurityID)) out += T.SecurityID();
  else if (Is(N, ix.SecurityName)) out += T.SecurityName();
  else if (Is(N, ix.Ticker)) out += T.Ticker();
  else if (Is(N, ix.Price)) AppendNumber(T.Price(), f.Price, out);
  else if (Is(N, ix.Quantity)) AppendNumber(T.Quantity(), f.Quantity, out);
  else if (Is(N, ix.Commission)) AppendNumber(T.Commission(), f.Amount, out);
  else if (Is(N, ix.Balance)) AppendNumber(T.Balance(), f.Amount, out);
  else if (Is(N, ix.Initiated)) AppendDate(T.InitiatedDate(), f.Date, out);
  else if (Is(N, ix.SettleDate)) AppendDate(T.SettleDate(), f.Date, out);
  else if (Is(N, ix.TradeDate)) AppendDate(T.TradeDate(), f.Date, out);
}

// Only the twelve number and date positions give false. Any other number, even one past the last
// column, counts as text.
bool TParsedTransactionView::IsTextColumn(int N) {
  const TParsedColumnIndex& ix = ParsedColumnIndex();
  for (uint8_t position : {ix.RowNumber, ix.Date, ix.Amount, ix.Deposit, ix.Withdrawal, ix.Price, ix.Quantity,
                           ix.Commission, ix.Balance, ix.Initiated, ix.SettleDate, ix.TradeDate})
    if (Is(N, position)) return false;
  return true;
}

void TParsedTransactionView::SetFormats(bool output) {
  // The whole set is copied, so later Set*Format calls leave `current` unchanged until SetFormats
  // runs again.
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

// Resets view, output and current to their defaults; the column positions stay as they are.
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

// Emptiness is tested after trimming, so a payee of blanks gives way to the memo. The category is
// taken untrimmed, and an empty one gives an empty name.
std::u16string TParsedTransactionView::DisplayName(const TParsedTransaction& T) {
  std::u16string name = platform::Trim(T.MappedPayee());
  if (name.empty()) name = platform::Trim(T.Memo());
  if (name.empty() && !T.RawCategory().empty()) name = T.RawCategory();
  return name;
}

// The date pattern is fixed whatever the output date format is. The amount is |amount| in the
// output pattern, and its sign goes to the type column: 12.5 gives credit, while -12.5 and 0 give
// debit.
TStrings TParsedTransactionView::MintRow(const TParsedTransaction& T) {
  const std::u16string name = DisplayName(T);
  const double amount = T.Amount();
  return {Date(T.Date(), u"m/dd/yyyy"),
          name,
          name,
          Number(std::fabs(amount), Formats().output.Amount),
          amount > 0 ? u"credit" : u"debit",
          std::u16string(T.RawJustCategory()),
          T.AccountName(),
          std::u16string(T.RawClass()),
          T.Notes()};
}

// Reads the output set rather than the current one, so SetFormats has no effect here; the notes
// become the description.
TStrings TParsedTransactionView::QBRow(const TParsedTransaction& T) {
  const TColumnFormats& out = Formats().output;
  return {Date(T.Date(), out.Date), T.Notes(), Number(T.Amount(), out.Amount)};
}

// The reference column takes Reference2, not the Reference shown in the regular layout.
TStrings TParsedTransactionView::XeroRow(const TParsedTransaction& T) {
  const TColumnFormats& out = Formats().output;
  return {Date(T.Date(), out.Date), Number(T.Amount(), out.Amount), std::u16string(T.MappedPayee()), std::u16string(T.Memo()),
          std::u16string(T.Reference2()), std::u16string(T.CheckNum())};
}

// Uses fixed patterns only, so neither format set changes this row.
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
