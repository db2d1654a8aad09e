#include "app/RowFormatter.h"

#include <bit>
#include <utility>

#include "platform/Format.h"
#include "statement/ParsedTransactionColumnNames.h"

namespace app {

using namespace statement;

TRowFormatter::TRowFormatter() {
  TParsedTransactionView::SetFormats(true);
  FFormats = TParsedTransactionView::CurrentFormats();
  const TParsedColumnIndex& ix = ParsedColumnIndex();
  // Every kind AppendColumn knows, in the order it tries them: a column is the first kind
  // at its position.
  constexpr TKind T = TKind::Text;
  const std::pair<uint8_t, TKind> chain[] = {
      {ix.RowNumber, T},        {ix.Date, TKind::Date},         {ix.AccountNumber, T},
      {ix.AccountType, T},      {ix.Amount, TKind::Amount},     {ix.Withdrawal, TKind::Withdrawal},
      {ix.Deposit, TKind::Deposit}, {ix.Memo, T},               {ix.Name, T},
      {ix.DocNumber, T},        {ix.UniqueTransID, T},          {ix.Currency, T},
      {ix.BankID, T},           {ix.DebitCredit, T},            {ix.InvestmentAction, T},
      {ix.SecurityID, T},       {ix.SecurityName, T},           {ix.Ticker, T},
      {ix.Price, TKind::Price}, {ix.Quantity, TKind::Quantity}, {ix.Commission, TKind::Commission},
      {ix.Balance, TKind::Balance}, {ix.Initiated, TKind::Initiated}, {ix.SettleDate, TKind::Settle},
      {ix.TradeDate, TKind::Trade}};
  FKinds.assign(TParsedTransactionView::ColumnCount(), T);
  for (size_t N = 0; N < FKinds.size(); ++N)
    for (const auto& [position, kind] : chain)
      if (position != kNoColumn && position == N) {
        FKinds[N] = kind;
        break;
      }
}

void TRowFormatter::AppendDate(double date, std::u16string& out) {
  const uint64_t bits = std::bit_cast<uint64_t>(date);
  if (!FDateKnown || bits != FDateBits) {
    FDateText.clear();
    platform::AppendDateTime(FDateText, FFormats.Date, date, platform::FormatSettings());
    FDateBits = bits;
    FDateKnown = true;
  }
  out += FDateText;
}

void TRowFormatter::AppendNumber(double value, const std::u16string& pattern, TZeroText& zero, std::u16string& out) {
  if (std::bit_cast<uint64_t>(value) != 0) {  // not +0.0
    platform::AppendFloat(out, pattern, value, platform::FormatSettings());
    return;
  }
  if (!zero.known) {
    platform::AppendFloat(zero.text, pattern, value, platform::FormatSettings());
    zero.known = true;
  }
  out += zero.text;
}

TStrings& TRowFormatter::Fill(const TParsedTransaction& T, TStrings& row) {
  row.resize(FKinds.size());
  for (size_t N = 0; N < FKinds.size(); ++N) {
    std::u16string& out = row[N];
    out.clear();
    switch (FKinds[N]) {
      case TKind::Text:
        TParsedTransactionView::AppendColumn(T, static_cast<int>(N), FFormats, true, out);
        break;
      case TKind::Date: AppendDate(T.Date(), out); break;
      case TKind::Initiated: AppendDate(T.InitiatedDate(), out); break;
      case TKind::Settle: AppendDate(T.SettleDate(), out); break;
      case TKind::Trade: AppendDate(T.TradeDate(), out); break;
      case TKind::Amount: AppendNumber(T.Amount(), FFormats.Amount, FZeroAmount, out); break;
      case TKind::Withdrawal:
        if (T.AmountOut() != 0) AppendNumber(T.AmountOut(), FFormats.Amount, FZeroAmount, out);
        break;
      case TKind::Deposit:
        if (T.AmountIn() != 0) AppendNumber(T.AmountIn(), FFormats.Amount, FZeroAmount, out);
        break;
      case TKind::Price: AppendNumber(T.Price(), FFormats.Price, FZeroPrice, out); break;
      case TKind::Quantity: AppendNumber(T.Quantity(), FFormats.Quantity, FZeroQuantity, out); break;
      case TKind::Commission: AppendNumber(T.Commission(), FFormats.Amount, FZeroAmount, out); break;
      case TKind::Balance: AppendNumber(T.Balance(), FFormats.Amount, FZeroAmount, out); break;
    }
  }
  return row;
}

}  // namespace app
