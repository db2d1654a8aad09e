// TRowFormatter's lines in the bytes of a TCSVBytes: each column's way is planned once for
// the buffer, then a line is written column by column into room taken once, repeated values
// as bytes prepared before; only a part longer than kPad bytes asks for more room.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "app/CSVBytes.h"
#include "app/RowFormatter.h"
#include "app/utils_csv.h"
#include "platform/Format.h"

namespace app {

using namespace statement;

// Replans the columns when the buffer's serial differs from the one they were planned for, and
// rebuilds the account's bytes when the transaction's account changes. It then takes FLineRoom
// bytes once and writes every part followed by the delimiter. The last delimiter becomes the line
// end before the bytes are committed.
void TRowFormatter::AppendCSVLine(const TParsedTransaction& T, TCSVBytes& out) {
  // StartBytes must run before the account check: it rebuilds FColumns and clears
  // FBytesAccountKnown, so a new buffer always gets its account bytes prepared again.
  if (out.Serial() != FSerial) StartBytes(out);
  if (!FBytesAccountKnown || T.Account() != FBytesAccount) PrepareAccount(T, out);
  // With the format cleared, the row's first fixed-decimal column always formats its value afresh.
  // Only later columns of the same row can reuse that text.
  FDigits.format = nullptr;  // shared within the row only: each column rewrites its own stage
  // The row number's digits are made once, before the loop, so that a RowNumber part only copies
  // FRowDigits.
  if (FHasRowNumber) RowDigits(T.Row());
  const char delimiter = out.DelimiterByte();
  // One reservation covers the whole line: kPad bytes plus a delimiter for each part, and one more
  // byte. The extra byte is the room for the lone '\n' of a line without columns.
  char* p = out.Room(FLineRoom);
  // Each column's part followed by the delimiter, the last one's then made the line's end.
  for (TColumn& column : FColumns) {
    // The way was chosen by PlanColumn when the buffer was first seen, so each row pays only this
    // branch and never the switch on the kind.
    const TWay way = column.way;
    // Every writer returns the position after its part, which may lie in new room when a long part
    // asked for more, so p must be taken from the call each time.
    if (way == TWay::Text)
      p = WriteText(column, T, out, p);
    else if (way == TWay::Number)
      p = WriteNumber(column, T, out, p);
    else if (way == TWay::Bytes)
      p = PutBytes(out, p, column.bytes, column.size, column.after);
    else if (way == TWay::Date)
      p = WriteDate(column, T, out, p);
    else if (way == TWay::RowNumber)  // at most 11 characters, not all digits when 11: never quoted
      p = PutBytes(out, p, FRowDigits.text.data(), FRowDigits.size, column.after);
    else
      p = WriteGeneral(column, T, out, p);
    *p++ = delimiter;
  }
  // Without columns the loop wrote nothing, so a byte is put here for the next line to overwrite;
  // p[-1] would otherwise lie before the line.
  if (FColumns.empty()) *p++ = '\n';
  // Turns the delimiter that followed the last part into the line end; for three parts "a,b,c,"
  // becomes "a,b,c\n".
  p[-1] = '\n';
  // Commits up to p, which may point into room taken after the first reservation; the unused
  // padded bytes beyond it are left uncommitted.
  out.Commit(p);
}

// Plans the columns for the buffer whose serial it records: each kind gets its way, adjacent
// account or empty columns merge into one part, and the room reserved after each part is fixed.
void TRowFormatter::StartBytes(const TCSVBytes& out) {
  // PutBytes copies a full kPad bytes from a stage, starting at its first or second byte. The
  // stage therefore needs the minus sign plus kFixedFastRoom bytes, and kFixedFastRoom must be at
  // least kPad.
  static_assert(std::tuple_size_v<decltype(TColumn::stage)> >= 1 + platform::kFixedFastRoom &&
                    platform::kFixedFastRoom >= kPad,
                "a stage holds a number and is padded");
  FSerial = out.Serial();
  FColumns.clear();
  FHasRowNumber = false;
  // N is the column's index into FKinds; a merged part keeps the N of its first column, and
  // PrepareAccount walks forward from it.
  for (size_t N = 0; N < FKinds.size(); ++N) {
    TColumn column;
    column.kind = FKinds[N];
    column.N = N;
    // Whether the buffer guards this column against formula-like text decides the way, so it is
    // asked per column and per buffer.
    PlanColumn(column, out.Guarded(N));
    if (column.way == TWay::RowNumber) FHasRowNumber = true;
    // Account and empty columns side by side are one part, with the delimiters between.
    if (column.way == TWay::Bytes && !FColumns.empty() && FColumns.back().way == TWay::Bytes)
      ++FColumns.back().span;
    else
      FColumns.push_back(std::move(column));
  }
  const size_t parts = FColumns.size();
  // after is what must stay reserved behind a part: the kPad+1 bytes of each later part, plus this
  // part's delimiter and the line's extra byte. With 3 parts the first gets 2*(kPad+1)+2 and the
  // last gets 2.
  for (size_t k = 0; k < parts; ++k) FColumns[k].after = (parts - k - 1) * (kPad + 1) + 2;
  // The same layout summed over all parts: with 3 parts this is 3*(kPad+1)+1 bytes.
  FLineRoom = parts * (kPad + 1) + 1;
  // Fixed-decimal numbers go straight to bytes when their text needs no quoting: the
  // separator is a plain ASCII character and no digit.
  const char16_t separator = platform::FormatSettings().DecimalSeparator;
  // A digit as separator is rejected because FixedDigits' zero test reads the decimals at a fixed
  // place after "0" and the separator.
  const bool plain = out.IsPlain(separator) && !(separator >= u'0' && separator <= u'9');
  // Zero means "no plain separator", and it switches the fixed path off for every column below.
  FDecimalSeparator = plain ? static_cast<char>(separator) : 0;
  for (TColumn& column : FColumns)
    column.fixed = column.way == TWay::Number && FDecimalSeparator && column.format->decimals > 0;
  // The columns were rebuilt, so any account bytes they held are gone; the next AppendCSVLine
  // prepares them again.
  FBytesAccountKnown = false;
}

// Sets the column's way and the reader it needs from its kind. Guarded columns of non-text kinds
// take the general way, where the formatted value is checked for looking like a formula.
void TRowFormatter::PlanColumn(TColumn& column, bool guarded) {
  using T = const TParsedTransaction&;
  if (guarded && !IsText(column.kind)) {
    column.way = TWay::General;
    return;
  }
  // Recorded only for the ways below; WriteText uses it to decide the leading apostrophe.
  column.guarded = guarded;
  auto text = [&](TTextReader read) {
    column.way = TWay::Text;
    column.text = read;
  };
  auto date = [&](TNumberReader read) {
    column.way = TWay::Date;
    column.number = read;
  };
  auto number = [&](TNumberReader read, TNumberFormat& format, bool emptyWhenZero) {
    column.way = TWay::Number;
    column.number = read;
    column.format = &format;
    column.emptyWhenZero = emptyWhenZero;
  };
  // Kinds that return without a way keep the way the column was built with; PrepareAccount fills
  // the bytes of every Bytes column.
  switch (column.kind) {
    case TKind::Empty: return;
    case TKind::RowNumber: column.way = TWay::RowNumber; return;
    case TKind::AccountNumber:
    case TKind::AccountType:
    case TKind::Currency:
    case TKind::BankID: return;  // bytes of the account
    case TKind::Memo: text([](T t) { return t.Memo(); }); return;
    case TKind::Name: text([](T t) { return t.MappedPayee(); }); return;
    case TKind::DocNumber: text([](T t) { return t.CheckNum(); }); return;
    case TKind::UniqueTransID: text([](T t) { return t.Reference(); }); return;
    case TKind::DebitCredit: text([](T t) { return t.TransType(); }); return;
    case TKind::InvestmentAction: text([](T t) { return t.InvestmentAction(); }); return;
    case TKind::SecurityID: text([](T t) { return t.SecurityID(); }); return;
    case TKind::SecurityName: text([](T t) { return t.SecurityName(); }); return;
    case TKind::Ticker: text([](T t) { return t.Ticker(); }); return;
    case TKind::Date: date([](T t) { return t.Date(); }); return;
    case TKind::Initiated: date([](T t) { return t.InitiatedDate(); }); return;
    case TKind::Settle: date([](T t) { return t.SettleDate(); }); return;
    case TKind::Trade: date([](T t) { return t.TradeDate(); }); return;
    // Deposit and Withdrawal leave their cell empty on zero, while Amount writes its zero text;
    // all three share FAmount, and so share the cached digits in FixedDigits.
    case TKind::Amount: number([](T t) { return t.Amount(); }, FAmount, false); return;
    case TKind::Deposit: number([](T t) { return t.AmountIn(); }, FAmount, true); return;
    case TKind::Withdrawal: number([](T t) { return t.AmountOut(); }, FAmount, true); return;
    case TKind::Price: number([](T t) { return t.Price(); }, FPrice, false); return;
    case TKind::Quantity: number([](T t) { return t.Quantity(); }, FQuantity, false); return;
    case TKind::Commission: number([](T t) { return t.Commission(); }, FAmount, false); return;
    case TKind::Balance: number([](T t) { return t.Balance(); }, FAmount, false); return;
  }
}

// Builds, for the current account, the bytes of each Bytes part. Each covered column's text is
// prepared with its own guard setting and the results are joined by the delimiter, so a part
// spanning two columns holds "x,y".
void TRowFormatter::PrepareAccount(const TParsedTransaction& T, TCSVBytes& out) {
  for (TColumn& column : FColumns) {
    if (column.way != TWay::Bytes) continue;
    std::string bytes;
    for (size_t N = column.N; N < column.N + column.span; ++N) {
      if (N > column.N) bytes += out.DelimiterByte();
      std::u16string_view text;
      Text(FKinds[N], T, text);
      // Prepared applies the buffer's quoting and guarding once here, so that each later line only
      // copies the result.
      bytes += out.Prepared(text, out.Guarded(N));
    }
    column.account.Assign(std::move(bytes));
    // bytes and size point into column.account, which stays put until the next PrepareAccount
    // assigns it again.
    column.bytes = column.account.data.data();
    column.size = column.account.size;
  }
  // The account pointer is the key: a different account object with the same contents still
  // prepares its bytes again.
  FBytesAccount = T.Account();
  FBytesAccountKnown = true;
}

// The writers below go into AppendCSVLine's loop: a call for each column's part would cost
// about as much as the part.
[[gnu::always_inline]] inline char* TRowFormatter::PutBytes(TCSVBytes& out, char* p, const char* data, size_t size,
                                                            size_t after) {
  // A short part is copied as a whole kPad block. The source must be padded to kPad, and p has
  // kPad bytes of its part's room; the bytes past size are overwritten by what follows.
  if (size <= kPad) {
    std::memcpy(p, data, kPad);  // padded, and within the column's room
  } else {
    // A longer part asks for its size plus everything reserved behind it. With size kPad+5 the
    // room grows so that the later parts still find their padded space, and p may move.
    p = out.Room(p, size + after);
    std::memcpy(p, data, size);
  }
  // Returns past the real bytes only, so the padding copied above is never kept.
  return p + size;
}

[[gnu::always_inline]] inline char* TRowFormatter::PutText(TCSVBytes& out, char* p, std::u16string_view text,
                                                           bool apostrophe, size_t after) {
  // Bound gives an upper bound on the encoded size, so Put never writes past the room asked for
  // here.
  p = out.Room(p, TCSVBytes::Bound(text) + after);
  return out.Put(p, text, apostrophe);
}

[[gnu::always_inline]] inline char* TRowFormatter::WriteText(TColumn& column, const TParsedTransaction& T,
                                                             TCSVBytes& out, char* p) {
  // The reader was fixed by PlanColumn from the kind, so no switch runs per row.
  const std::u16string_view text = column.text(T);
  // Returning p unchanged leaves the cell empty: the delimiter follows right away.
  if (text.empty()) return p;  // stays empty, guarded or not
  // The apostrophe is added only when the column is guarded and the text looks like a formula.
  return PutText(out, p, text, column.guarded && IsFormulaLike(text), column.after);
}

// Each date column keeps its own last date, written again while the date stays.
[[gnu::always_inline]] inline char* TRowFormatter::WriteDate(TColumn& column, const TParsedTransaction& T,
                                                             TCSVBytes& out, char* p) {
  // The date is compared by its bit pattern, so +0.0 and -0.0 count as different dates and NaN can
  // match itself.
  const double date = column.number(T);
  TDateBytes& last = column.date;
  const uint64_t bits = std::bit_cast<uint64_t>(date);
  if (!last.known || last.bits != bits) {
    // PreparedAt may commit the line so far and give p new room; the prepared bytes are kept until
    // the date changes or the buffer does.
    last.bytes = PreparedAt(DateText(date), out, p, column.after);
    last.bits = bits;
    last.known = true;
  }
  // An unchanged date costs only this copy of its prepared bytes.
  return PutBytes(out, p, last.bytes, column.after);
}

[[gnu::always_inline]] inline char* TRowFormatter::WriteNumber(TColumn& column, const TParsedTransaction& T,
                                                               TCSVBytes& out, char* p) {
  // The reader and format come from PlanColumn, and the format is shared by the columns that use
  // it.
  const double value = column.number(T);
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  // Shifting out the sign bit makes +0.0 and -0.0 both give 0, so either zero leaves Deposit or
  // Withdrawal empty.
  if (column.emptyWhenZero && (bits << 1) == 0) return p;  // either zero
  TNumberFormat& format = *column.format;
  // Only +0.0 is taken here; -0.0 goes on to the fixed or general path.
  if (bits == 0) {  // +0.0
    // The result is thrown away: the call is made only so that format.zero becomes known before it
    // is prepared.
    if (!format.zero.known) {
      std::u16string ignored;
      AppendNumber(value, format, ignored);
    }
    // Prepared once per buffer serial; PreparedAt may move p.
    const TPadded& zero = PreparedAt(format.zero, out, p, column.after);
    return PutBytes(out, p, zero, column.after);
  }
  // The fixed path formats the magnitude into the column's stage, with a '-' stored just before
  // it.
  if (const TDigits* digits = FixedDigits(column, value, format)) {
    // The sign is shown only when the digits are not all zero: with 2 decimals -3.5 gives "3.50"
    // plus the minus, "-3.50", while -0.001 gives "0.00" and no minus.
    const size_t minus = std::signbit(value) && !digits->zero ? 1 : 0;
    return PutBytes(out, p, digits->text - minus, digits->size + minus, column.after);
  }
  // Fallback for formats without a plain separator or a fixed form: the text is built in
  // column.made and never gets an apostrophe.
  column.made.clear();
  AppendNumber(value, format, column.made);
  return PutText(out, p, column.made, false, column.after);
}

// PlanColumn sends guarded columns of non-text kinds here. The value is formatted as general text
// and then checked, so only the guard and formula test decide the apostrophe.
char* TRowFormatter::WriteGeneral(TColumn& column, const TParsedTransaction& T, TCSVBytes& out, char* p) {
  column.made.clear();
  Append(column.kind, T, column.made);
  if (column.made.empty()) return p;
  return PutText(out, p, column.made, IsFormulaLike(column.made), column.after);
}

// Makes the row number's digits for AppendCSVLine. The next row after the one held only bumps the
// last digit, so 41 after 40 costs one increment.
inline const TRowFormatter::TRowDigits& TRowFormatter::RowDigits(int row) {
  TRowDigits& digits = FRowDigits;
  // The step applies only to a non-negative previous row whose last digit is not '9'. 49 to 50
  // would need a carry, and for -5 to -4 bumping '5' would give "-6", so both go to to_chars.
  if (digits.size > 0 && digits.row >= 0 && int64_t{row} == int64_t{digits.row} + 1 &&
      digits.text[digits.size - 1] != '9') {
    ++digits.text[digits.size - 1];  // no carry
  } else {
    char* const text = digits.text.data();
    // Any int fits in 11 characters, well inside the 16 given to to_chars.
    digits.size = static_cast<size_t>(std::to_chars(text, text + 16, row).ptr - text);
  }
  digits.row = row;
  return digits;
}

// Preparing takes the room after the bytes held: the line so far is committed first.
const TRowFormatter::TPadded& TRowFormatter::PreparedAt(TPreparedText& text, TCSVBytes& out, char*& p, size_t after) {
  // The serial ties the prepared bytes to one buffer: another buffer may quote or encode
  // differently.
  if (text.serial != FSerial) {
    out.Commit(p);
    Prepare(text, out);
    // Fresh room for this part and everything reserved after it; p is passed by reference so the
    // caller continues there.
    p = out.Room(kPad + after);
  }
  return text.bytes;
}

const TRowFormatter::TPadded& TRowFormatter::Prepare(TPreparedText& text, TCSVBytes& out) {
  // Prepared with no guard, since dates and zeros are the only texts made this way.
  text.bytes.Assign(out.Prepared(text.text, false));
  text.serial = out.Serial();
  return text.bytes;
}

inline const TRowFormatter::TDigits* TRowFormatter::FixedDigits(TColumn& column, double value,
                                                                const TNumberFormat& format) {
  // Columns planned without the fixed path fall back to AppendNumber.
  if (!column.fixed) return nullptr;
  // Clearing the sign bit makes -12.5 and 12.5 share one text; the caller adds the minus.
  const uint64_t magnitude = std::bit_cast<uint64_t>(value) & ~(uint64_t{1} << 63);
  // Within a row, a column with the same format and magnitude as the previous one reuses that
  // column's stage, sign byte included. An Amount of -12.5 and a Withdrawal of 12.5 format once.
  if (FDigits.format == &format && FDigits.magnitude == magnitude) return &FDigits;
  char* const minus = column.stage.data();
  char* const text = minus + 1;
  const char* const end =
      platform::FormatFixedFast(text, std::bit_cast<double>(magnitude), format.decimals, FDecimalSeparator);
  // A null end means FormatFixedFast would not form this value, so the caller uses AppendNumber
  // instead.
  if (!end) return nullptr;
  *minus = '-';
  // "0" and the separator, then the decimals: zero when all of them are.
  const size_t size = static_cast<size_t>(end - text);
  const auto decimals = static_cast<size_t>(format.decimals);
  // The text is zero when it is exactly "0", the separator and the decimals, all '0': with 2
  // decimals "0.00" has size 4 = 2 + 2.
  const bool zero = size == 2 + decimals && text[0] == '0' && std::memcmp(text + 2, "000000", decimals) == 0;
  FDigits = {&format, magnitude, text, size, zero};
  return &FDigits;
}

}  // namespace app
