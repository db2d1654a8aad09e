// The regular layout's rows for one output run, formatted once per repeated value.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/ParsedTransactionView.h"

namespace app {

class TCSVBytes;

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
  // The same line in the bytes of `out`, with its delimiter and guarded columns. Values
  // that rows repeat are prepared once for each TCSVBytes met.
  void AppendCSVLine(const TParsedTransaction& T, TCSVBytes& out);

 private:
  // The text kinds first (but RowNumber), then the dates and numbers from Date on.
  enum class TKind : uint8_t {
    Empty, RowNumber, AccountNumber, AccountType, Memo, Name, DocNumber, UniqueTransID, Currency, BankID,
    DebitCredit, InvestmentAction, SecurityID, SecurityName, Ticker,
    Date, Initiated, Settle, Trade, Amount, Deposit, Withdrawal, Price, Quantity, Commission, Balance
  };
  // A text with its bytes as prepared for the TCSVBytes of the serial.
  struct TPreparedText {
    bool known = false;
    std::u16string text;
    uint64_t serial = 0;  // 0: not prepared
    std::string bytes;
  };
  struct TNumberFormat {
    std::u16string pattern;
    int decimals = -1;  // a fixed pattern's
    TPreparedText zero;
  };
  struct TDateText : TPreparedText {
    uint64_t bits = 0;
  };

  static bool IsText(TKind kind);
  // The text of a text column; false for the other kinds.
  bool Text(TKind kind, const TParsedTransaction& T, std::u16string_view& text);
  // The value of column N appended to `out`.
  void Append(TKind kind, const TParsedTransaction& T, std::u16string& out);
  void AppendDate(double date, std::u16string& out);
  void AppendNumber(double value, TNumberFormat& format, std::u16string& out);
  // The date's text, formatted once for the last few dates met.
  TDateText& DateText(double date);
  // The value of column N in bytes; the first for each TCSVBytes prepares the column plan.
  void StartBytes(const TCSVBytes& out);
  void AppendBytes(size_t N, const TParsedTransaction& T, TCSVBytes& out);
  void AppendDateBytes(double date, TCSVBytes& out);
  void AppendNumberBytes(double value, TNumberFormat& format, TCSVBytes& out);
  void AppendAccountBytes(size_t N, const TParsedTransaction& T, TCSVBytes& out);
  // The prepared bytes of `text`, unguarded, made for `out` once.
  const std::string& Prepared(TPreparedText& text, TCSVBytes& out);

  TColumnFormats FFormats;
  std::vector<TKind> FKinds;  // by column
  // The dates formatted last: a row's dates differ (an unset settle date is 0), the rows
  // repeat them.
  std::array<TDateText, 4> FDates;
  size_t FNextDate = 0;
  TNumberFormat FAmount, FPrice, FQuantity;
  const statement::TParsedAccount* FAccount = nullptr;  // whose account number is held
  std::u16string FAccountNumber;
  std::u16string FScratch;

  // For AppendCSVLine in bytes: the TCSVBytes the plan below was made for.
  uint64_t FSerial = 0;
  std::vector<bool> FGeneral;  // by column: a guarded number or date, prepared the general way
  char FDecimalSeparator = 0;  // 0 when numbers take the general way
  // The account columns' bytes, of the account held.
  std::vector<std::string> FAccountBytes;
  const statement::TParsedAccount* FBytesAccount = nullptr;
  bool FBytesAccountKnown = false;
};

}  // namespace app
