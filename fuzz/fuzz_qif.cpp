// The QIF reader on arbitrary bytes: no crash, no leak, no hang; the result counts what
// was delivered and the line list never grows beyond the text it was given.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/TextFile.h"
#include "platform/TextLines.h"
#include "statement/ParsedTransaction.h"
#include "statement/QIFParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace statement;
  TStrings lines;
  platform::DecodeLines(std::string_view(reinterpret_cast<const char*>(data), size), lines);
  size_t before = 0;
  for (const auto& line : lines) before += line.size();

  static const char16_t* const kOrders[] = {u"M/D/Y", u"D/M/Y", u"Y/M/D"};
  const char16_t* order = kOrders[size % 3];
  {
    // Held like the host holds them, and freed before their accounts.
    std::vector<std::unique_ptr<TParsedTransaction>> kept;
    std::vector<std::unique_ptr<TParsedCategory>> categories;
    auto keep = [&kept](std::unique_ptr<TParsedTransaction> T) { kept.push_back(std::move(T)); };
    TReadIssues issues;
    const int count = TQIFParser::ParseStrings(
        lines, u"/fuzz/input.qif", [](int, int) { return true; }, keep,
        [&categories](std::unique_ptr<TParsedCategory> C) { categories.push_back(std::move(C)); }, keep,
        nullptr, order, u"USD", &issues);
    if (count != static_cast<int>(kept.size())) __builtin_trap();
    if (issues.UnreadableCount() > 0 && (issues.FirstLine() < 1 || issues.FirstLine() > static_cast<int>(lines.size())))
      __builtin_trap();
    for (const auto& T : kept)
      if (!T->Account() || T->Row() < 1 || T->Row() > count) __builtin_trap();
  }
  size_t after = 0;
  for (const auto& line : lines) after += line.size();
  if (after > before) __builtin_trap();
  FreeAllAccounts();
  FreeSecurities();
  {
    // The lines as the program holds them (narrow where the text allows), read in place.
    platform::TTextLines held;
    platform::DecodeLines(std::string_view(reinterpret_cast<const char*>(data), size), held);
    std::vector<std::unique_ptr<TParsedTransaction>> kept;
    std::vector<std::unique_ptr<TParsedCategory>> categories;
    auto keep = [&kept](std::unique_ptr<TParsedTransaction> T) { kept.push_back(std::move(T)); };
    TReadIssues issues;
    const int count = TQIFParser::ParseStrings(
        held, u"/fuzz/input.qif", [](int, int) { return true; }, keep,
        [&categories](std::unique_ptr<TParsedCategory> C) { categories.push_back(std::move(C)); }, keep, order,
        u"USD", &issues);
    if (count != static_cast<int>(kept.size())) __builtin_trap();
    if (issues.UnreadableCount() > 0 && (issues.FirstLine() < 1 || issues.FirstLine() > static_cast<int>(held.size())))
      __builtin_trap();
  }
  FreeAllAccounts();
  FreeSecurities();
  return 0;
}
