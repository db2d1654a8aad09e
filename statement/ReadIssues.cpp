#include "statement/ReadIssues.h"

#include "platform/Text.h"

namespace statement {

namespace {

// Values are reported with at most this many UTF-16 units, never half a character.
constexpr size_t kMaxShownText = 60;
// A server's message is shown whole up to the length OFX allows it.
constexpr size_t kMaxShownMessage = 255;

}  // namespace

void TReadIssues::Unreadable(int line, std::u16string_view text, TReplacement replacement) {
  ++FCount;
  if (FFirstLine != 0 && line >= FFirstLine) return;
  FFirstLine = line;
  FFirstText.assign(platform::LeftChars(text, kMaxShownText));
  FFirstReplacement = replacement;
}

void TReadIssues::ServerError(int line, std::u16string_view code, std::u16string_view message) {
  if (FServerErrorCount++ != 0) return;
  FServerErrorLine = line;
  FServerErrorCode.assign(platform::LeftChars(code, kMaxShownText));
  FServerErrorMessage.assign(platform::LeftChars(message, kMaxShownMessage));
}

void TReadIssues::ForeignCurrency(int line, std::u16string_view currency, std::u16string_view accountCurrency) {
  const std::u16string_view account = platform::LeftChars(accountCurrency, kMaxShownText);
  if (FForeignCurrencyCount++ != 0) {
    if (!platform::SameText(account, FForeignCurrencyAccount)) FForeignCurrencyAccountsDiffer = true;
    return;
  }
  FForeignCurrencyLine = line;
  FForeignCurrency.assign(platform::LeftChars(currency, kMaxShownText));
  FForeignCurrencyAccount.assign(account);
}

void TReadIssues::CutOff(int line, bool kept) {
  FCutOffLine = line;
  FCutOffKept = kept;
}

}  // namespace statement
