// The OFX-family reader through the reader dispatch on arbitrary bytes: must never crash,
// hang or leak, whatever the lines hold.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/TextFile.h"
#include "statement/ParsedTransaction.h"
#include "statement/ParserHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  statement::TStrings lines;
  platform::DecodeLines(std::string_view(reinterpret_cast<const char*>(data), size), lines);
  std::vector<std::unique_ptr<statement::TParsedTransaction>> delivered;
  int progressCalls = 0;
  statement::TReadIssues issues;
  statement::TParserHelper::GetImportTransactions(
      lines, u"fuzz.ofx", u"",
      // Stop reading now and then to exercise the partial delivery.
      [&](int mode, int) { return mode != 1 || ++progressCalls % 997 != 0; },
      [&](std::unique_ptr<statement::TParsedTransaction> T) {
        T->Description();
        delivered.push_back(std::move(T));
      },
      nullptr, nullptr, nullptr, u"", &issues);
  if (issues.UnreadableCount() > 0 && (issues.FirstLine() < 1 || issues.FirstLine() > static_cast<int>(lines.size())))
    __builtin_trap();
  while (!delivered.empty()) delivered.pop_back();  // newest first: cheap to unlist
  statement::FreeAllAccounts();
  statement::FreeSecurities();
  return 0;
}
