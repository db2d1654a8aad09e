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
// The line in bytes (RowFormatterBytes.cpp) goes straight into a TCSVBytes, each text
// column read once from the transaction and the repeated values kept as prepared bytes.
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
  // Bytes followed by kPad more that may be read, so that a short text is copied in one
  // move of kPad bytes.
  static constexpr size_t kPad = 16;
  struct TPadded {
    std::string data;
    size_t size = 0;
    void Assign(std::string bytes) {
      size = bytes.size();
      data = std::move(bytes);
      data.append(kPad, '\0');
    }
  };
  // A text with its bytes as prepared for the TCSVBytes of the serial.
  struct TPreparedText {
    bool known = false;
    std::u16string text;
    uint64_t serial = 0;  // 0: not prepared
    TPadded bytes;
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

  // For AppendCSVLine in bytes (RowFormatterBytes.cpp).
  // A column's part of a line: bytes ready to copy, or a text the value rule prepares.
  struct TCell {
    enum class THow : uint8_t { Bytes, Value, Text } how = THow::Bytes;
    const void* data = nullptr;  // char for Bytes, else char16_t
    size_t size = 0;
  };
  // The columns by what a row does for them: the row's text, date or number is read
  // through the column's reader; account and empty columns change with the account only.
  using TTextReader = std::u16string_view (*)(const TParsedTransaction& T);
  using TNumberReader = double (*)(const TParsedTransaction& T);
  struct TTextColumn {
    size_t N;
    TTextReader read;
    TCell::THow how;
  };
  struct TDateColumn {
    size_t N;
    TNumberReader read;
  };
  struct TNumberColumn {
    size_t N;
    TNumberReader read;
    TNumberFormat* format;
    bool emptyWhenZero;
  };
  struct TDateBytes {
    bool known = false;
    uint64_t bits = 0;
    TPadded bytes;
  };
  // Plans the columns for `out`, the first time it is met.
  void StartBytes(const TCSVBytes& out);
  void PlanColumn(size_t N, bool guarded);
  // The account columns' bytes for the row's account; the room they take.
  void PrepareAccount(const TParsedTransaction& T, TCSVBytes& out);
  // Fill the cells of the row; the room they take.
  size_t GatherTexts(const TParsedTransaction& T);
  size_t GatherDates(const TParsedTransaction& T, TCSVBytes& out);
  size_t GatherNumbers(const TParsedTransaction& T, TCSVBytes& out);
  size_t GatherOthers(const TParsedTransaction& T);
  size_t BytesCell(size_t N, const char* data, size_t size) {
    FCells[N] = {TCell::THow::Bytes, data, size};
    return size;
  }
  size_t BytesCell(size_t N, const TPadded& bytes) { return BytesCell(N, bytes.data.data(), bytes.size); }
  size_t TextCell(size_t N, std::u16string_view text, TCell::THow how);
  size_t NumberCell(size_t N, double value, TNumberFormat& format, TCSVBytes& out);
  // The prepared bytes of `text`, unguarded, made for `out` once.
  const TPadded& Prepared(TPreparedText& text, TCSVBytes& out) {
    return text.serial == FSerial ? text.bytes : Prepare(text, out);
  }
  const TPadded& Prepare(TPreparedText& text, TCSVBytes& out);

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
  std::vector<TCell> FCells;  // by column, of the row being written
  std::vector<TTextColumn> FTextColumns;
  std::vector<TDateColumn> FDateColumns;
  std::vector<TNumberColumn> FNumberColumns;
  std::vector<size_t> FRowNumberColumns, FAccountColumns;
  std::vector<size_t> FGeneralColumns;       // guarded numbers and dates: prepared from their text
  // By column: a number's bytes (padded); a fixed-decimal number's digits start after a
  // byte for its minus sign.
  std::vector<std::array<char, 40>> FStage;
  // The digits of the magnitude formatted last in the row: Amount and Deposit or
  // Withdrawal share them.
  struct TDigits {
    const TNumberFormat* format = nullptr;
    uint64_t magnitude = 0;
    const char* text = nullptr;
    size_t size = 0;
    bool zero = false;  // the magnitude rounds to zero: no minus sign
  };
  TDigits FDigits;
  // The fixed-decimal digits of |value|, formatted or shared; null when only the general
  // way formats it.
  const TDigits* FixedDigits(size_t N, double value, const TNumberFormat& format);
  // The row number's digits (padded), written last: the next number, when only its last
  // digit moves, is made in place.
  struct TRowDigits {
    int row = 0;
    size_t size = 0;  // 0: none written
    std::array<char, 16 + kPad> text{};
  };
  TRowDigits FRowDigits;
  const TRowDigits& RowDigits(int row);
  std::vector<std::u16string> FTexts;        // by column: a text made for the row
  std::vector<TDateBytes> FDateBytes;        // by column: the date met last
  char FDecimalSeparator = 0;  // 0 when numbers take the general way
  // The account columns' bytes, of the account held.
  std::vector<TPadded> FAccountBytes;
  const statement::TParsedAccount* FBytesAccount = nullptr;
  bool FBytesAccountKnown = false;
  size_t FAccountRoom = 0;
};

}  // namespace app
