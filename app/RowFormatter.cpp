/*
 * Builds the regular layout's row for each transaction without AppendColumn's chain of tests. The
 * constructor copies the output formats and works out once which kind each column holds; Fill and
 * AppendCSVLine then switch on that kind. Text columns are read as views of the transaction's or
 * account's strings. Dates go through a four-slot cache keyed on their bits, and +0.0 through one
 * cached text per number format, so repeated values are formatted once.
 */
#include "app/RowFormatter.h"

#include <bit>
#include <charconv>
#include <utility>

#include "app/utils_csv.h"
#include "platform/Format.h"
#include "statement/ParsedTransactionColumnNames.h"

namespace app {

using namespace statement;

TRowFormatter::TRowFormatter() {
  // Leaves the output set current for all callers, as Row does. FFormats is a copy, so later
  // format changes never reach this formatter.
  TParsedTransactionView::SetFormats(true);
  FFormats = TParsedTransactionView::CurrentFormats();
  for (auto [format, pattern] : {std::pair{&FAmount, &FFormats.Amount}, std::pair{&FPrice, &FFormats.Price},
                                 std::pair{&FQuantity, &FFormats.Quantity}}) {
    format->pattern = *pattern;
    format->decimals = platform::FixedDecimals(*pattern);
  }
  FKinds.assign(TParsedTransactionView::ColumnCount(), TKind::Empty);  // records the positions first
  const TParsedColumnIndex& ix = ParsedColumnIndex();
  // Every kind AppendColumn knows, in the order it tries them: a column is the first kind
  // at its position, and a column no kind names stays empty.
  const std::pair<uint8_t, TKind> chain[] = {
      {ix.RowNumber, TKind::RowNumber},   {ix.Date, TKind::Date},
      {ix.AccountNumber, TKind::AccountNumber}, {ix.AccountType, TKind::AccountType},
      {ix.Amount, TKind::Amount},         {ix.Withdrawal, TKind::Withdrawal},
      {ix.Deposit, TKind::Deposit},       {ix.Memo, TKind::Memo},
      {ix.Name, TKind::Name},             {ix.DocNumber, TKind::DocNumber},
      {ix.UniqueTransID, TKind::UniqueTransID}, {ix.Currency, TKind::Currency},
      {ix.BankID, TKind::BankID},         {ix.DebitCredit, TKind::DebitCredit},
      {ix.InvestmentAction, TKind::InvestmentAction}, {ix.SecurityID, TKind::SecurityID},
      {ix.SecurityName, TKind::SecurityName}, {ix.Ticker, TKind::Ticker},
      {ix.Price, TKind::Price},           {ix.Quantity, TKind::Quantity},
      {ix.Commission, TKind::Commission}, {ix.Balance, TKind::Balance},
      {ix.Initiated, TKind::Initiated},   {ix.SettleDate, TKind::Settle},
      {ix.TradeDate, TKind::Trade}};
  // The first matching pair wins, as in AppendColumn. Since UniqueTransID holds its second
  // position, the first UniqueTransID column stays Empty.
  for (size_t N = 0; N < FKinds.size(); ++N)
    for (const auto& [position, kind] : chain)
      if (position != kNoColumn && position == N) {
        FKinds[N] = kind;
        break;
      }
}

// Relies on the enum order: every kind before Date except RowNumber, Empty included, counts as
// text.
bool TRowFormatter::IsText(TKind kind) { return kind != TKind::RowNumber && kind < TKind::Date; }

bool TRowFormatter::Text(TKind kind, const TParsedTransaction& T, std::u16string_view& text) {
  const TParsedAccount* A = T.Account();
  switch (kind) {
    case TKind::Empty: text = {}; return true;
    case TKind::AccountNumber:
      // The account number is re-read whenever the account pointer changes, and always when there
      // is no account. With one account throughout, it is copied once.
      if (A != FAccount || !A) {
        FAccountNumber = T.AccountID();
        FAccount = A;
      }
      text = FAccountNumber;
      return true;
    // These are views into the account's and the transaction's strings, so they stay valid only
    // while those objects live.
    case TKind::AccountType: text = A ? std::u16string_view(A->AccountRawType()) : std::u16string_view(); return true;
    case TKind::Currency: text = A ? std::u16string_view(A->Currency()) : std::u16string_view(); return true;
    case TKind::BankID: text = A ? std::u16string_view(A->BankID()) : std::u16string_view(); return true;
    case TKind::Memo: text = T.Memo(); return true;
    case TKind::Name: text = T.MappedPayee(); return true;
    case TKind::DocNumber: text = T.CheckNum(); return true;
    case TKind::UniqueTransID: text = T.Reference(); return true;
    case TKind::DebitCredit: text = T.TransType(); return true;
    case TKind::InvestmentAction: text = T.InvestmentAction(); return true;
    case TKind::SecurityID: text = T.SecurityID(); return true;
    case TKind::SecurityName: text = T.SecurityName(); return true;
    case TKind::Ticker: text = T.Ticker(); return true;
    default: return false;
  }
}

void TRowFormatter::Append(TKind kind, const TParsedTransaction& T, std::u16string& out) {
  std::u16string_view text;
  // Text kinds, Empty included, end here; the switch below handles RowNumber, dates and numbers.
  if (Text(kind, T, text)) {
    out += text;
    return;
  }
  switch (kind) {
    case TKind::RowNumber: {
      char digits[16];
      const auto result = std::to_chars(digits, digits + sizeof digits, T.Row());
      out.append(digits, result.ptr);
      break;
    }
    case TKind::Date: AppendDate(T.Date(), out); break;
    case TKind::Initiated: AppendDate(T.InitiatedDate(), out); break;
    case TKind::Settle: AppendDate(T.SettleDate(), out); break;
    case TKind::Trade: AppendDate(T.TradeDate(), out); break;
    case TKind::Amount: AppendNumber(T.Amount(), FAmount, out); break;
    case TKind::Withdrawal:
      if (T.AmountOut() != 0) AppendNumber(T.AmountOut(), FAmount, out);
      break;
    case TKind::Deposit:
      if (T.AmountIn() != 0) AppendNumber(T.AmountIn(), FAmount, out);
      break;
    case TKind::Price: AppendNumber(T.Price(), FPrice, out); break;
    case TKind::Quantity: AppendNumber(T.Quantity(), FQuantity, out); break;
    case TKind::Commission: AppendNumber(T.Commission(), FAmount, out); break;
    case TKind::Balance: AppendNumber(T.Balance(), FAmount, out); break;
    default: break;
  }
}

TRowFormatter::TDateText& TRowFormatter::DateText(double date) {
  // Dates match by bit pattern, so 0.0 and -0.0 count as different dates.
  const uint64_t bits = std::bit_cast<uint64_t>(date);
  for (TDateText& known : FDates)
    if (known.known && known.bits == bits) return known;
  // A miss overwrites the slots in turn, 0,1,2,3,0, whichever slot was last hit. Five dates
  // cycling on every row would therefore never hit.
  TDateText& slot = FDates[FNextDate];
  FNextDate = (FNextDate + 1) % FDates.size();
  slot.text.clear();
  platform::AppendDateTime(slot.text, FFormats.Date, date, platform::FormatSettings());
  slot.bits = bits;
  slot.known = true;
  // The new text has no prepared bytes yet, whatever TCSVBytes the slot's previous text was
  // prepared for.
  slot.serial = 0;
  return slot;
}

void TRowFormatter::AppendDate(double date, std::u16string& out) { out += DateText(date).text; }

void TRowFormatter::AppendNumber(double value, TNumberFormat& format, std::u16string& out) {
  // Only +0.0 has every bit zero, so -0.0 is formatted each time.
  if (std::bit_cast<uint64_t>(value) != 0) {  // not +0.0
    platform::AppendFloat(out, format.pattern, value, platform::FormatSettings());
    return;
  }
  TPreparedText& zero = format.zero;
  if (!zero.known) {
    platform::AppendFloat(zero.text, format.pattern, value, platform::FormatSettings());
    zero.known = true;
  }
  out += zero.text;
}

TStrings& TRowFormatter::Fill(const TParsedTransaction& T, TStrings& row) {
  row.resize(FKinds.size());
  for (size_t N = 0; N < FKinds.size(); ++N) {
    row[N].clear();
    Append(FKinds[N], T, row[N]);
  }
  return row;
}

void TRowFormatter::AppendCSVLine(const TParsedTransaction& T, char16_t delimiter, const std::vector<bool>& guarded,
                                  std::u16string& line) {
  // Appends to `line` without clearing it. Number and date texts go through FScratch, which is
  // read before the next column reuses it. A `guarded` vector shorter than the row leaves the
  // remaining columns unguarded.
  for (size_t N = 0; N < FKinds.size(); ++N) {
    if (N > 0) line += delimiter;
    std::u16string_view value;
    if (!Text(FKinds[N], T, value)) {
      FScratch.clear();
      Append(FKinds[N], T, FScratch);
      value = FScratch;
    }
    if (N < guarded.size() && guarded[N])
      AppendCSVText(value, delimiter, line);
    else
      AppendCSVValue(value, delimiter, line);
  }
  line += u'\n';
}

}  // namespace app
