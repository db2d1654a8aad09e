// The OFX-family reader through the reader dispatch on arbitrary bytes: must never crash,
// hang or leak, whatever the lines hold.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/TextFile.h"
#include "platform/TextLines.h"
#include "statement/ParsedTransaction.h"
#include "statement/ParserHelper.h"

namespace {

// The reader over `lines` (a line list or the lines as the program holds them, narrow
// where the text allows, which takes the tokenizer's fast path).
template <class Lines>
void Read(Lines& lines, size_t lineCount) {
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
  if (issues.UnreadableCount() > 0 && (issues.FirstLine() < 1 || issues.FirstLine() > static_cast<int>(lineCount)))
    __builtin_trap();
  while (!delivered.empty()) delivered.pop_back();  // newest first: cheap to unlist
  statement::FreeAllAccounts();
  statement::FreeSecurities();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  statement::TStrings lines;
  platform::DecodeLines(bytes, lines);
  Read(lines, lines.size());
  platform::TTextLines held;
  platform::DecodeLines(bytes, held);
  Read(held, held.size());
  return 0;
}
