#include "statement/ReadIssues.h"

#include "platform/Text.h"

namespace statement {

namespace {

// Values are reported with at most this many UTF-16 units, never half a character.
constexpr size_t kMaxShownText = 60;

}  // namespace

void TReadIssues::Unreadable(int line, std::u16string_view text, TReplacement replacement) {
  ++FCount;
  if (FFirstLine != 0 && line >= FFirstLine) return;
  FFirstLine = line;
  FFirstText.assign(platform::LeftChars(text, kMaxShownText));
  FFirstReplacement = replacement;
}

void TReadIssues::CutOff(int line, bool kept) {
  FCutOffLine = line;
  FCutOffKept = kept;
}

}  // namespace statement
