// The regular layout's rows for one output run, formatted once per repeated value.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/ParsedTransactionView.h"

namespace app {

// Gives what TParsedTransactionView::Row(T, true, row) gives, but formats a date equal to
// the last one, and a zero, only once: a statement repeats them on every row. The output
// formats and the culture settings must stay as they are for the formatter's life.
class TRowFormatter {
 public:
  // Makes the output formats current, as Row does.
  TRowFormatter();
  TStrings& Fill(const TParsedTransaction& T, TStrings& row);

 private:
  enum class TKind : uint8_t { Text, Date, Initiated, Settle, Trade, Amount, Deposit, Withdrawal, Price, Quantity,
                               Commission, Balance };
  struct TZeroText {
    bool known = false;
    std::u16string text;
  };

  void AppendDate(double date, std::u16string& out);
  void AppendNumber(double value, const std::u16string& pattern, TZeroText& zero, std::u16string& out);

  TColumnFormats FFormats;
  std::vector<TKind> FKinds;  // by column
  uint64_t FDateBits = 0;
  bool FDateKnown = false;
  std::u16string FDateText;
  TZeroText FZeroAmount, FZeroPrice, FZeroQuantity;
};

}  // namespace app
