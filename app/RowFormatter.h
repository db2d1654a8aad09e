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
  static constexpr char kNoBytes[kPad] = {};  // no bytes, padded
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

  // For AppendCSVLine in bytes (RowFormatterBytes.cpp): each column's way, planned for a
  // TCSVBytes, the line then written column by column. The row's text, date or number is
  // read through the column's reader; account and empty columns change with the account
  // only; guarded numbers and dates take the general way, prepared from their text.
  enum class TWay : uint8_t { Bytes, Text, Date, Number, RowNumber, General };
  using TTextReader = std::u16string_view (*)(const TParsedTransaction& T);
  using TNumberReader = double (*)(const TParsedTransaction& T);
  struct TDateBytes {
    bool known = false;
    uint64_t bits = 0;
    TPadded bytes;
  };
  // A column's part of the line; a Bytes part may span several columns.
  struct TColumn {
    TWay way = TWay::Bytes;
    TKind kind = TKind::Empty;
    size_t N = 0;     // the first column
    size_t span = 1;  // the columns taken
    bool guarded = false;        // a text guarded against formulas
    bool emptyWhenZero = false;  // a number
    bool fixed = false;          // a number with fixed decimals, of bytes made straight
    // The room the delimiter and the columns after this one may take: each column's part
    // of at most kPad bytes needs no more.
    size_t after = 0;
    TTextReader text = nullptr;
    TNumberReader number = nullptr;  // also a date's
    TNumberFormat* format = nullptr;
    const char* bytes = kNoBytes;    // Bytes: padded
    size_t size = 0;
    TPadded account;                 // the bytes of account and empty columns
    TDateBytes date;                 // the date met last
    // A number's bytes (padded); a fixed-decimal number's digits start after a byte for its
    // minus sign.
    std::array<char, 40> stage{};
    std::u16string made;             // a text made for the row
  };
  // Plans the columns for `out`, the first time it is met.
  void StartBytes(const TCSVBytes& out);
  void PlanColumn(TColumn& column, bool guarded);
  // The bytes of the account and empty columns for the row's account.
  void PrepareAccount(const TParsedTransaction& T, TCSVBytes& out);
  // Each writes the column's part of the row at `p`, which has the column's room, and gives
  // the end.
  char* WriteText(TColumn& column, const TParsedTransaction& T, TCSVBytes& out, char* p);
  char* WriteDate(TColumn& column, const TParsedTransaction& T, TCSVBytes& out, char* p);
  char* WriteNumber(TColumn& column, const TParsedTransaction& T, TCSVBytes& out, char* p);
  char* WriteGeneral(TColumn& column, const TParsedTransaction& T, TCSVBytes& out, char* p);
  static char* PutBytes(TCSVBytes& out, char* p, const char* data, size_t size, size_t after);
  static char* PutBytes(TCSVBytes& out, char* p, const TPadded& bytes, size_t after) {
    return PutBytes(out, p, bytes.data.data(), bytes.size, after);
  }
  static char* PutText(TCSVBytes& out, char* p, std::u16string_view text, bool apostrophe, size_t after);
  // Prepares the bytes of `text`, unguarded, for `out`.
  const TPadded& Prepare(TPreparedText& text, TCSVBytes& out);
  // Those bytes, prepared once for `out`, while a line is being written at `p`, which then
  // has kPad + `after` bytes of room again.
  const TPadded& PreparedAt(TPreparedText& text, TCSVBytes& out, char*& p, size_t after);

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
  std::vector<TColumn> FColumns;
  size_t FLineRoom = 0;  // the room a line takes when each column's part needs no more
  bool FHasRowNumber = false;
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
  // The fixed-decimal digits of |value|, formatted into the column's stage or shared; null
  // when only the general way formats it.
  const TDigits* FixedDigits(TColumn& column, double value, const TNumberFormat& format);
  // The row number's digits (padded): the next number, when only its last digit moves, is
  // made in place.
  struct TRowDigits {
    int row = 0;
    size_t size = 0;  // 0: none written
    std::array<char, 16 + kPad> text{};
  };
  TRowDigits FRowDigits;
  const TRowDigits& RowDigits(int row);
  char FDecimalSeparator = 0;  // 0 when numbers take the general way
  const statement::TParsedAccount* FBytesAccount = nullptr;  // whose bytes the account columns hold
  bool FBytesAccountKnown = false;
};

}  // namespace app
