// Statements read from arbitrary bytes and written in every CSV layout: each written line
// must read back, by the CSV rules, as exactly the values of its row.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/ParsedTransactionView.h"
#include "app/utils_csv.h"
#include "fuzz/FuzzStatement.h"
#include "statement/ParsedTransaction.h"

namespace {

using app::TParsedTransactionView;
using statement::TParsedTransaction;
using statement::TStrings;

// Splits one CSV line into its values; false when the quoting is malformed.
bool ReadCsvLine(std::u16string_view line, char16_t delimiter, TStrings& values) {
  values.assign(1, std::u16string());
  size_t i = 0;
  while (i <= line.size()) {
    std::u16string& v = values.back();
    if (i < line.size() && line[i] == u'"') {
      ++i;
      for (;;) {
        if (i >= line.size()) return false;
        if (line[i] == u'"') {
          if (i + 1 < line.size() && line[i + 1] == u'"') {
            v += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        v += line[i++];
      }
      if (i < line.size() && line[i] != delimiter) return false;
    } else {
      while (i < line.size() && line[i] != delimiter) {
        if (line[i] == u'"' || line[i] == u'\n' || line[i] == u'\r') return false;
        v += line[i++];
      }
    }
    if (i >= line.size()) break;
    ++i;  // the delimiter
    values.emplace_back();
  }
  return true;
}

void Check(const TStrings& row, char16_t delimiter) {
  std::u16string line;
  statement::join(std::u16string(1, delimiter), row,
                  delimiter == u',' ? app::PrepareCSVValueComma : app::PrepareCSVValueTab, line);
  TStrings back;
  if (!ReadCsvLine(line, delimiter, back) || back != row) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TFuzzStatement input(data, size);
  Check(TParsedTransactionView::Header(), u',');
  for (const auto& T : input.Kept) {
    for (char16_t delimiter : {u',', u'\t'}) Check(TParsedTransactionView::Row(*T, true), delimiter);
    Check(TParsedTransactionView::MintRow(*T), u',');
    Check(TParsedTransactionView::QBRow(*T), u',');
    Check(TParsedTransactionView::XeroRow(*T), u',');
    Check(TParsedTransactionView::POSHRow(*T), u',');
  }
  return 0;
}
