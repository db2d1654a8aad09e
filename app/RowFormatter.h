// The regular layout's rows for one output run, formatted once per repeated value.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/ParsedTransactionView.h"

namespace app {

// Gives what TParsedTransactionView::Row(T, true, row) gives, but finds each column's value
// without trying every column kind, and formats a date equal to one of the last few, and a
// zero, only once: a statement repeats them on every row. The output formats, the culture
// settings and the transactions' accounts must stay as they are for the formatter's life.
class TRowFormatter {
 public:
  // Makes the output formats current, as Row does.
  TRowFormatter();
  TStrings& Fill(const TParsedTransaction& T, TStrings& row);
  // Appends the CSV line of the row: each value prepared by the CSV value rule (those
  // whose flag in `guarded` is set as text guarded against formulas), separated by
  // `delimiter` and followed by LF. The same text as preparing the values Fill gives.
  void AppendCSVLine(const TParsedTransaction& T, char16_t delimiter, const std::vector<bool>& guarded,
                     std::u16string& line);

 private:
  enum class TKind : uint8_t {
    Empty, RowNumber, AccountNumber, AccountType, Memo, Name, DocNumber, UniqueTransID, Currency, BankID,
    DebitCredit, InvestmentAction, SecurityID, SecurityName, Ticker,
    Date, Initiated, Settle, Trade, Amount, Deposit, Withdrawal, Price, Quantity, Commission, Balance
  };
  struct TZeroText {
    bool known = false;
    std::u16string text;
  };
  struct TDateText {
    bool known = false;
    uint64_t bits = 0;
    std::u16string text;
  };

  // The text of a text column; false for the other kinds.
  bool Text(TKind kind, const TParsedTransaction& T, std::u16string_view& text);
  // The value of column N appended to `out`.
  void Append(TKind kind, const TParsedTransaction& T, std::u16string& out);
  void AppendDate(double date, std::u16string& out);
  void AppendNumber(double value, const std::u16string& pattern, TZeroText& zero, std::u16string& out);

  TColumnFormats FFormats;
  std::vector<TKind> FKinds;  // by column
  // The dates formatted last: a row's dates differ (an unset settle date is 0), the rows
  // repeat them.
  std::array<TDateText, 4> FDates;
  size_t FNextDate = 0;
  TZeroText FZeroAmount, FZeroPrice, FZeroQuantity;
  const statement::TParsedAccount* FAccount = nullptr;  // whose account number is held
  std::u16string FAccountNumber;
  std::u16string FScratch;
};

}  // namespace app
