#include "statement/MatchHelper.h"

#include <algorithm>
#include <array>

#include "platform/Text.h"

namespace statement {

namespace {

constexpr std::u16string_view kIgnoredChars =
    u"():/$\u20AC\u00A3\u00A5\u00C2\u2122\u00AE*&\\|.=#";

// For ASCII: 0 when ignored, else the upper-case character.
constexpr std::array<char16_t, 128> kAsciiMatchChars = [] {
  std::array<char16_t, 128> table{};
  for (char16_t c = 0; c < 128; ++c) table[c] = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
  for (char16_t c : kIgnoredChars)
    if (c < 128) table[c] = 0;
  return table;
}();

// `c` as compared, or 0 when ignored. NUL itself is never ignored but cannot be told
// apart, so it is handled by the caller.
char16_t MatchChar(char16_t c) {
  if (c < 128) return kAsciiMatchChars[c];
  return kIgnoredChars.find(c) == std::u16string_view::npos ? platform::UpCaseChar(c) : 0;
}

// Every "PAYMENT S" becomes "PAYMENT_S", scanning from the left without overlaps.
void JoinPaymentS(std::u16string& s) {
  constexpr std::u16string_view kFrom = u"PAYMENT S";
  for (size_t i = s.find(kFrom); i != std::u16string::npos; i = s.find(kFrom, i + kFrom.size()))
    s[i + 7] = u'_';
}

std::u16string RemoveChars(std::u16string_view s, std::u16string_view chars) {
  std::u16string out;
  out.reserve(s.size());
  for (char16_t c : s)
    if (chars.find(c) == std::u16string_view::npos) out += c;
  return out;
}

}  // namespace

TMatchKeywords::TMatchKeywords(std::u16string_view MatchesAsString, std::u16string_view ExtraValue)
    : FKeywords(TMatchHelper::SplitKeywords(MatchesAsString)) {
  if (ExtraValue.empty()) return;
  std::u16string extra = platform::UpperCase(ExtraValue);
  if (std::find(FKeywords.begin(), FKeywords.end(), extra) == FKeywords.end()) FKeywords.push_back(std::move(extra));
}

bool TMatchKeywords::Hits(std::u16string_view text, bool exact, bool atStart) const {
  for (const std::u16string& keyword : FKeywords) {
    if (exact) {
      if (text == keyword) return true;
    } else if (!keyword.empty()) {
      // The first occurrence is at the start exactly when the text starts with it.
      if (atStart ? text.starts_with(keyword) : text.find(keyword) != std::u16string_view::npos) return true;
    }
  }
  return false;
}

void TMatchHelper::NormalizeText(std::u16string_view s, std::u16string& out) {
  // Upper-casing first changes nothing: the join compares upper-cased text and the
  // result is upper-cased.
  out.clear();
  out.reserve(s.size());
  for (char16_t c : s) {
    const char16_t m = MatchChar(c);
    if (m != 0 || c == 0) out += m;
  }
  JoinPaymentS(out);
  std::erase(out, u' ');
}

std::u16string TMatchHelper::NormalizeText(std::u16string_view s) {
  std::u16string out;
  NormalizeText(s, out);
  return out;
}

std::vector<std::u16string> TMatchHelper::SplitKeywords(std::u16string_view MatchesAsString) {
  const std::u16string list = RemoveChars(platform::UpperCase(MatchesAsString), u" .");
  std::vector<std::u16string> keywords;
  if (list.empty()) return keywords;
  std::u16string current;
  bool quoted = false;
  for (size_t i = 0; i < list.size(); ++i) {
    const char16_t c = list[i];
    if (c == u'"') {
      if (quoted && i + 1 < list.size() && list[i + 1] == u'"') {
        current += u'"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == u',' && !quoted) {
      keywords.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  keywords.push_back(current);
  return keywords;
}

bool TMatchHelper::Match(std::u16string_view s, std::u16string_view MatchesAsString, bool HasToBeExact,
                         bool HastoStartWith, std::u16string_view ExtraValue) {
  return TMatchKeywords(MatchesAsString, ExtraValue).Hits(NormalizeText(s), HasToBeExact, HastoStartWith);
}

int TMatchHelper::MatchList(const std::vector<std::u16string>& list, std::u16string_view MatchesAsString,
                            bool HasToBeExact, bool HastoStartWith, std::u16string_view ExtraValue,
                            std::vector<std::u16string>* ExcludeList, std::u16string_view NegativeMatch,
                            bool NegativeMatchStart, bool dry) {
  auto excluded = [ExcludeList](const std::u16string& text) {
    if (!ExcludeList) return false;
    return std::any_of(ExcludeList->begin(), ExcludeList->end(),
                       [&text](const std::u16string& e) { return platform::SameText(e, text); });
  };
  const TMatchKeywords keywords(MatchesAsString, ExtraValue);
  const TMatchKeywords negative(NegativeMatch);
  int chosen = -1;
  std::u16string chosenText;
  std::u16string normalized;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::u16string text = platform::UpperCase(list[i]);
    if (excluded(text)) continue;
    if (!NegativeMatch.empty()) {
      NormalizeText(text, normalized);
      if (negative.Hits(normalized, false, NegativeMatchStart)) continue;
    }
    if (chosen >= 0 && text.size() <= chosenText.size()) continue;
    NormalizeText(text, normalized);
    if (keywords.Hits(normalized, HasToBeExact, HastoStartWith)) {
      chosen = static_cast<int>(i);
      chosenText = text;
    }
  }
  if (chosen >= 0 && ExcludeList && !dry) ExcludeList->push_back(chosenText);
  return chosen;
}

}  // namespace statement
