// Reader callbacks and the free routines the statement readers and writers share.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "statement/ParsedTransaction.h"

namespace statement {

// Progress: mode 0 once before reading (progress 0), mode 1 while reading, mode 2 once at
// the end (progress 0). Returning false in mode 1 stops reading; what was built so far is
// still delivered. The results of modes 0 and 2 are ignored.
using TLoadCallback = std::function<bool(int loadmode, int progress)>;
// One finished transaction; the host owns it from this call on.
using TImportItemCallback = std::function<void(std::unique_ptr<TParsedTransaction> T)>;
// One QIF category; the host owns it.
using TImportCategoryItemCallback = std::function<void(std::unique_ptr<TParsedCategory> C)>;
// One memorized QIF transaction; the host owns it. When empty, none are delivered.
using TImportMemorizedItemCallback = std::function<void(std::unique_ptr<TParsedTransaction> C)>;
// Asks the host to start over with the next QIF date order.
using TImportResetCallback = std::function<void()>;

// Remap codes: what a target field of RemapTransaction receives.
enum : uint8_t {
  kRemapKeep = 0,       // the field is left as it is
  kRemapCheckNum = 1,   // the check number held before the call
  kRemapMemo = 2,       // the memo held before the call
  kRemapPayee = 3,      // the payee held before the call
  kRemapCategory = 4,   // the category text held before the call
  kRemapEmpty = 5,      // an empty text
};

// Sets payee, memo, check number and category from the values they held before the call,
// as the four codes say. Codes 0 and unknown codes make no call.
void RemapTransaction(TParsedTransaction& T, uint8_t payee, uint8_t memo, uint8_t checkNum, uint8_t category);

// The memo reduced to a payee-like text: bank boiler-plate phrases, "^" and leading or
// trailing dates removed, "#" made a blank.
std::u16string CleanupMemoForPayee(std::u16string_view memo);

}  // namespace statement
