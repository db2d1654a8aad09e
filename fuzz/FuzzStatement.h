// A statement read from a fuzz input as the window's Browse reads a file: QIF for inputs of odd
// length, OFX otherwise. The transactions and accounts go when it does.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/TextFile.h"
#include "statement/ParsedTransaction.h"
#include "statement/ParserHelper.h"
#include "statement/utils_cmd.h"

class TFuzzStatement {
 public:
  TFuzzStatement(const std::uint8_t* data, std::size_t size) {
    statement::TStrings lines;
    platform::DecodeLines(std::string_view(reinterpret_cast<const char*>(data), size), lines);
    statement::TParserHelper::GetImportTransactions(
        lines, size % 2 ? u"/fuzz/input.qif" : u"/fuzz/input.ofx", u"M/D/Y", [](int, int) { return true; },
        [this](std::unique_ptr<statement::TParsedTransaction> T) { Kept.push_back(std::move(T)); }, nullptr, nullptr,
        nullptr, u"");
  }
  ~TFuzzStatement() {
    Kept.clear();
    statement::FreeAllAccounts();
  }
  TFuzzStatement(const TFuzzStatement&) = delete;
  TFuzzStatement& operator=(const TFuzzStatement&) = delete;

  std::vector<std::unique_ptr<statement::TParsedTransaction>> Kept;
};
