// TRowFormatter's lines in the bytes of a TCSVBytes: each column's part is found first
// (texts as views of the transaction, repeated values as bytes prepared before), column
// kind by column kind, then the whole line is written into room taken once.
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

void TRowFormatter::AppendCSVLine(const TParsedTransaction& T, TCSVBytes& out) {
  if (out.Serial() != FSerial) StartBytes(out);
  if (!FBytesAccountKnown || T.Account() != FBytesAccount) PrepareAccount(T, out);
  const size_t columns = FCells.size();
  // The delimiters, the line's end, a short copy's excess and every column's part.
  const size_t room = columns + 1 + kPad + FAccountRoom + GatherTexts(T) + GatherDates(T, out) +
                      GatherNumbers(T, out) + GatherOthers(T);
  char* p = out.Room(room);
  const char delimiter = out.DelimiterByte();
  const TCell* const cells = FCells.data();
  // Each cell followed by the delimiter, the last one's then made the line's end.
  for (const TCell* cell = cells; cell != cells + columns; ++cell) {
    if (cell->size == 0) {  // an empty text stays empty, guarded or not
    } else if (cell->how != TCell::THow::Bytes) {
      const std::u16string_view text(static_cast<const char16_t*>(cell->data), cell->size);
      p = out.Put(p, text, cell->how == TCell::THow::Text && IsFormulaLike(text));
    } else if (cell->size <= kPad) {
      std::memcpy(p, cell->data, kPad);  // bytes cells are padded
      p += cell->size;
    } else {
      std::memcpy(p, cell->data, cell->size);
      p += cell->size;
    }
    *p++ = delimiter;
  }
  if (columns == 0) *p++ = '\n';
  p[-1] = '\n';
  out.Commit(p);
}

void TRowFormatter::StartBytes(const TCSVBytes& out) {
  static_assert(std::tuple_size_v<decltype(FStage)::value_type> >= 1 + platform::kFixedFastRoom &&
                    platform::kFixedFastRoom >= kPad,
                "a stage holds a number and is padded");
  FSerial = out.Serial();
  const size_t columns = FKinds.size();
  FCells.assign(columns, TCell{TCell::THow::Bytes, "", 0});  // the empty columns stay so
  FTextColumns.clear();
  FDateColumns.clear();
  FNumberColumns.clear();
  FRowNumberColumns.clear();
  FAccountColumns.clear();
  FGeneralColumns.clear();
  for (size_t N = 0; N < columns; ++N) PlanColumn(N, out.Guarded(N));
  FStage.resize(columns);
  FTexts.resize(columns);
  FDateBytes.assign(columns, TDateBytes());
  // Fixed-decimal numbers go straight to bytes when their text needs no quoting: the
  // separator is a plain ASCII character and no digit.
  const char16_t separator = platform::FormatSettings().DecimalSeparator;
  const bool plain = out.IsPlain(separator) && !(separator >= u'0' && separator <= u'9');
  FDecimalSeparator = plain ? static_cast<char>(separator) : 0;
  FAccountBytes.assign(columns, TPadded());
  FBytesAccountKnown = false;
}

void TRowFormatter::PlanColumn(size_t N, bool guarded) {
  using T = const TParsedTransaction&;
  const TKind kind = FKinds[N];
  if (guarded && !IsText(kind)) {
    FGeneralColumns.push_back(N);
    return;
  }
  const TCell::THow how = guarded ? TCell::THow::Text : TCell::THow::Value;
  switch (kind) {
    case TKind::Empty: return;
    case TKind::RowNumber: FRowNumberColumns.push_back(N); return;
    case TKind::AccountNumber:
    case TKind::AccountType:
    case TKind::Currency:
    case TKind::BankID: FAccountColumns.push_back(N); return;
    case TKind::Memo: FTextColumns.push_back({N, [](T t) { return t.Memo(); }, how}); return;
    case TKind::Name: FTextColumns.push_back({N, [](T t) { return t.MappedPayee(); }, how}); return;
    case TKind::DocNumber: FTextColumns.push_back({N, [](T t) { return t.CheckNum(); }, how}); return;
    case TKind::UniqueTransID: FTextColumns.push_back({N, [](T t) { return t.Reference(); }, how}); return;
    case TKind::DebitCredit: FTextColumns.push_back({N, [](T t) { return t.TransType(); }, how}); return;
    case TKind::InvestmentAction:
      FTextColumns.push_back({N, [](T t) { return t.InvestmentAction(); }, how});
      return;
    case TKind::SecurityID: FTextColumns.push_back({N, [](T t) { return t.SecurityID(); }, how}); return;
    case TKind::SecurityName: FTextColumns.push_back({N, [](T t) { return t.SecurityName(); }, how}); return;
    case TKind::Ticker: FTextColumns.push_back({N, [](T t) { return t.Ticker(); }, how}); return;
    case TKind::Date: FDateColumns.push_back({N, [](T t) { return t.Date(); }}); return;
    case TKind::Initiated: FDateColumns.push_back({N, [](T t) { return t.InitiatedDate(); }}); return;
    case TKind::Settle: FDateColumns.push_back({N, [](T t) { return t.SettleDate(); }}); return;
    case TKind::Trade: FDateColumns.push_back({N, [](T t) { return t.TradeDate(); }}); return;
    case TKind::Amount: FNumberColumns.push_back({N, [](T t) { return t.Amount(); }, &FAmount, false}); return;
    case TKind::Deposit: FNumberColumns.push_back({N, [](T t) { return t.AmountIn(); }, &FAmount, true}); return;
    case TKind::Withdrawal:
      FNumberColumns.push_back({N, [](T t) { return t.AmountOut(); }, &FAmount, true});
      return;
    case TKind::Price: FNumberColumns.push_back({N, [](T t) { return t.Price(); }, &FPrice, false}); return;
    case TKind::Quantity:
      FNumberColumns.push_back({N, [](T t) { return t.Quantity(); }, &FQuantity, false});
      return;
    case TKind::Commission:
      FNumberColumns.push_back({N, [](T t) { return t.Commission(); }, &FAmount, false});
      return;
    case TKind::Balance: FNumberColumns.push_back({N, [](T t) { return t.Balance(); }, &FAmount, false}); return;
  }
}

void TRowFormatter::PrepareAccount(const TParsedTransaction& T, TCSVBytes& out) {
  FAccountRoom = 0;
  for (const size_t N : FAccountColumns) {
    std::u16string_view text;
    Text(FKinds[N], T, text);
    FAccountBytes[N].Assign(out.Prepared(text, out.Guarded(N)));
    FAccountRoom += BytesCell(N, FAccountBytes[N]);
  }
  FBytesAccount = T.Account();
  FBytesAccountKnown = true;
}

size_t TRowFormatter::GatherTexts(const TParsedTransaction& T) {
  size_t room = 0;
  for (const TTextColumn& column : FTextColumns) room += TextCell(column.N, column.read(T), column.how);
  return room;
}

// Each date column keeps its own last date, and its cell views it while the date stays.
size_t TRowFormatter::GatherDates(const TParsedTransaction& T, TCSVBytes& out) {
  size_t room = 0;
  for (const TDateColumn& column : FDateColumns) {
    const double date = column.read(T);
    TDateBytes& last = FDateBytes[column.N];
    const uint64_t bits = std::bit_cast<uint64_t>(date);
    if (!last.known || last.bits != bits) {
      last.bytes = Prepared(DateText(date), out);
      last.bits = bits;
      last.known = true;
      BytesCell(column.N, last.bytes);
    }
    room += last.bytes.size;
  }
  return room;
}

size_t TRowFormatter::GatherNumbers(const TParsedTransaction& T, TCSVBytes& out) {
  size_t room = 0;
  FDigits = TDigits();  // shared within the row only: each column rewrites its own stage
  for (const TNumberColumn& column : FNumberColumns) {
    const double value = column.read(T);
    if (column.emptyWhenZero && value == 0)
      room += BytesCell(column.N, "", 0);
    else if (std::bit_cast<uint64_t>(value) == 0 && column.format->zero.serial == FSerial)  // +0.0, prepared
      room += BytesCell(column.N, column.format->zero.bytes);
    else
      room += NumberCell(column.N, value, *column.format, out);
  }
  return room;
}

size_t TRowFormatter::GatherOthers(const TParsedTransaction& T) {
  size_t room = 0;
  if (!FRowNumberColumns.empty()) {
    // At most 11 characters, not all digits when 11: never quoted.
    const TRowDigits& digits = RowDigits(T.Row());
    for (const size_t N : FRowNumberColumns) room += BytesCell(N, digits.text.data(), digits.size);
  }
  for (const size_t N : FGeneralColumns) {
    FTexts[N].clear();
    Append(FKinds[N], T, FTexts[N]);
    room += TextCell(N, FTexts[N], TCell::THow::Text);
  }
  return room;
}

const TRowFormatter::TRowDigits& TRowFormatter::RowDigits(int row) {
  TRowDigits& digits = FRowDigits;
  if (digits.size > 0 && digits.row >= 0 && int64_t{row} == int64_t{digits.row} + 1 &&
      digits.text[digits.size - 1] != '9') {
    ++digits.text[digits.size - 1];  // no carry
  } else {
    char* const text = digits.text.data();
    digits.size = static_cast<size_t>(std::to_chars(text, text + 16, row).ptr - text);
  }
  digits.row = row;
  return digits;
}

size_t TRowFormatter::TextCell(size_t N, std::u16string_view text, TCell::THow how) {
  FCells[N] = {how, text.data(), text.size()};
  return TCSVBytes::Bound(text);
}

const TRowFormatter::TPadded& TRowFormatter::Prepare(TPreparedText& text, TCSVBytes& out) {
  text.bytes.Assign(out.Prepared(text.text, false));
  text.serial = out.Serial();
  return text.bytes;
}

inline const TRowFormatter::TDigits* TRowFormatter::FixedDigits(size_t N, double value, const TNumberFormat& format) {
  if (!FDecimalSeparator || format.decimals <= 0) return nullptr;
  const uint64_t magnitude = std::bit_cast<uint64_t>(value) & ~(uint64_t{1} << 63);
  if (FDigits.format == &format && FDigits.magnitude == magnitude) return &FDigits;
  char* const minus = FStage[N].data();
  char* const text = minus + 1;
  const char* const end =
      platform::FormatFixedFast(text, std::bit_cast<double>(magnitude), format.decimals, FDecimalSeparator);
  if (!end) return nullptr;
  *minus = '-';
  // "0" and the separator, then the decimals: zero when all of them are.
  const size_t size = static_cast<size_t>(end - text);
  const auto decimals = static_cast<size_t>(format.decimals);
  const bool zero = size == 2 + decimals && text[0] == '0' && std::memcmp(text + 2, "000000", decimals) == 0;
  FDigits = {&format, magnitude, text, size, zero};
  return &FDigits;
}

size_t TRowFormatter::NumberCell(size_t N, double value, TNumberFormat& format, TCSVBytes& out) {
  if (std::bit_cast<uint64_t>(value) == 0) {  // +0.0
    if (!format.zero.known) {
      std::u16string ignored;
      AppendNumber(value, format, ignored);
    }
    return BytesCell(N, Prepared(format.zero, out));
  }
  if (const TDigits* digits = FixedDigits(N, value, format)) {
    const size_t minus = std::signbit(value) && !digits->zero ? 1 : 0;
    return BytesCell(N, digits->text - minus, digits->size + minus);
  }
  FTexts[N].clear();
  AppendNumber(value, format, FTexts[N]);
  return TextCell(N, FTexts[N], TCell::THow::Value);
}

}  // namespace app
