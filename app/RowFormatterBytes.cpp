// TRowFormatter's lines in the bytes of a TCSVBytes: each column's part is found first
// (texts as views of the transaction, repeated values as bytes prepared before), then the
// whole line is written into room taken once.
#include <bit>
#include <charconv>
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
  const size_t columns = FPlan.size();
  size_t room = columns + 1 + kPad;  // the delimiters, the line's end, a short copy's excess
  for (size_t N = 0; N < columns; ++N) room += Gather(N, T, out);
  char* p = out.Room(room);
  const char delimiter = out.DelimiterByte();
  const TCell* const cells = FCells.data();
  for (size_t N = 0; N < columns; ++N) {
    if (N > 0) *p++ = delimiter;
    const TCell& cell = cells[N];
    if (cell.size == 0) continue;  // an empty text stays empty, guarded or not
    if (cell.how != TCell::THow::Bytes) {
      const std::u16string_view text(static_cast<const char16_t*>(cell.data), cell.size);
      p = out.Put(p, text, cell.how == TCell::THow::Text && IsFormulaLike(text));
    } else if (cell.size <= kPad) {
      std::memcpy(p, cell.data, kPad);  // bytes cells are padded
      p += cell.size;
    } else {
      std::memcpy(p, cell.data, cell.size);
      p += cell.size;
    }
  }
  *p++ = '\n';
  out.Commit(p);
}

void TRowFormatter::StartBytes(const TCSVBytes& out) {
  static_assert(std::tuple_size_v<decltype(FStage)::value_type> >= platform::kFixedFastRoom &&
                    platform::kFixedFastRoom >= kPad,
                "a stage holds a number and is padded");
  FSerial = out.Serial();
  const size_t columns = FKinds.size();
  FPlan.assign(columns, TColumnPlan());
  for (size_t N = 0; N < columns; ++N) {
    FPlan[N].kind = FKinds[N];
    FPlan[N].guarded = out.Guarded(N);
    FPlan[N].general = out.Guarded(N) && !IsText(FKinds[N]);
  }
  FCells.assign(columns, TCell());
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

void TRowFormatter::PrepareAccount(const TParsedTransaction& T, TCSVBytes& out) {
  for (size_t N = 0; N < FPlan.size(); ++N) {
    const TKind kind = FPlan[N].kind;
    if (kind != TKind::AccountNumber && kind != TKind::AccountType && kind != TKind::Currency &&
        kind != TKind::BankID)
      continue;
    std::u16string_view text;
    Text(kind, T, text);
    FAccountBytes[N].Assign(out.Prepared(text, FPlan[N].guarded));
  }
  FBytesAccount = T.Account();
  FBytesAccountKnown = true;
}

size_t TRowFormatter::Gather(size_t N, const TParsedTransaction& T, TCSVBytes& out) {
  const TColumnPlan& plan = FPlan[N];
  if (plan.general) {
    FTexts[N].clear();
    Append(plan.kind, T, FTexts[N]);
    return TextCell(N, FTexts[N], true);
  }
  switch (plan.kind) {
    case TKind::Empty: return BytesCell(N, "", 0);
    case TKind::AccountNumber:
    case TKind::AccountType:
    case TKind::Currency:
    case TKind::BankID: return BytesCell(N, FAccountBytes[N]);
    case TKind::RowNumber: {
      // At most 11 characters, not all digits when 11: never quoted.
      char* digits = FStage[N].data();
      const char* end = std::to_chars(digits, digits + FStage[N].size(), T.Row()).ptr;
      return BytesCell(N, digits, static_cast<size_t>(end - digits));
    }
    case TKind::Date: return DateCell(N, T.Date(), out);
    case TKind::Initiated: return DateCell(N, T.InitiatedDate(), out);
    case TKind::Settle: return DateCell(N, T.SettleDate(), out);
    case TKind::Trade: return DateCell(N, T.TradeDate(), out);
    case TKind::Amount: return NumberCell(N, T.Amount(), FAmount, out);
    case TKind::Withdrawal:
      return T.AmountOut() != 0 ? NumberCell(N, T.AmountOut(), FAmount, out) : BytesCell(N, "", 0);
    case TKind::Deposit:
      return T.AmountIn() != 0 ? NumberCell(N, T.AmountIn(), FAmount, out) : BytesCell(N, "", 0);
    case TKind::Price: return NumberCell(N, T.Price(), FPrice, out);
    case TKind::Quantity: return NumberCell(N, T.Quantity(), FQuantity, out);
    case TKind::Commission: return NumberCell(N, T.Commission(), FAmount, out);
    case TKind::Balance: return NumberCell(N, T.Balance(), FAmount, out);
    default: {
      std::u16string_view text;
      Text(plan.kind, T, text);
      return TextCell(N, text, plan.guarded);
    }
  }
}

size_t TRowFormatter::TextCell(size_t N, std::u16string_view text, bool guarded) {
  FCells[N] = {guarded ? TCell::THow::Text : TCell::THow::Value, text.data(), text.size()};
  return TCSVBytes::Bound(text);
}

size_t TRowFormatter::BytesCell(size_t N, const char* data, size_t size) {
  FCells[N] = {TCell::THow::Bytes, data, size};
  return size;
}

const TRowFormatter::TPadded& TRowFormatter::Prepared(TPreparedText& text, TCSVBytes& out) {
  if (text.serial != out.Serial()) {
    text.bytes.Assign(out.Prepared(text.text, false));
    text.serial = out.Serial();
  }
  return text.bytes;
}

// Each date column keeps its own last date: the cell views it until the line is written.
size_t TRowFormatter::DateCell(size_t N, double date, TCSVBytes& out) {
  TDateBytes& last = FDateBytes[N];
  const uint64_t bits = std::bit_cast<uint64_t>(date);
  if (!last.known || last.bits != bits) {
    last.bytes = Prepared(DateText(date), out);
    last.bits = bits;
    last.known = true;
  }
  return BytesCell(N, last.bytes);
}

size_t TRowFormatter::NumberCell(size_t N, double value, TNumberFormat& format, TCSVBytes& out) {
  if (std::bit_cast<uint64_t>(value) == 0) {  // +0.0
    if (!format.zero.known) {
      std::u16string ignored;
      AppendNumber(value, format, ignored);
    }
    return BytesCell(N, Prepared(format.zero, out));
  }
  if (FDecimalSeparator && format.decimals > 0) {
    char* text = FStage[N].data();
    if (const char* end = platform::FormatFixedFast(text, value, format.decimals, FDecimalSeparator))
      return BytesCell(N, text, static_cast<size_t>(end - text));
  }
  FTexts[N].clear();
  AppendNumber(value, format, FTexts[N]);
  return TextCell(N, FTexts[N], false);
}

}  // namespace app
