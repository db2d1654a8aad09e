// Small text functions shared by the statement side and the converter.
#pragma once
#include <string>
#include <string_view>

#include "statement/ParsedTransaction.h"

namespace statement {

// A text-to-text function applied to every value before the values of a line are joined.
using TPrepareFunction = std::u16string (*)(std::u16string_view);

// `a` when `condition` holds, else `b`.
std::u16string iif(bool condition, std::u16string_view a, std::u16string_view b);
// The larger of the two; the first when they are equal.
int mymaxint(int a, int b);
// The texts of `list`, each passed through `prepare` when given, with `delimiter` between
// consecutive texts; `result` is replaced.
void join(std::u16string_view delimiter, const TStrings& list, TPrepareFunction prepare, std::u16string& result);
// 32-bit FNV-1a over the UTF-8 bytes of `s`, as unsigned decimal text.
std::u16string FNV1aHash(std::u16string_view s);

}  // namespace statement
