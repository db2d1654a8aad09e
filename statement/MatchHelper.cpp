#include "statement/MatchHelper.h"

#include <algorithm>

#include "platform/Text.h"

namespace statement {

namespace {

constexpr std::u16string_view kIgnoredChars =
    u"():/$\u20AC\u00A3\u00A5\u00C2\u2122\u00AE*&\\|.=#";

bool IsIgnored(char16_t c) { return kIgnoredChars.find(c) != std::u16string_view::npos; }

// Every "payment s" (any case) becomes "payment_s", keeping the letters' case.
std::u16string JoinPaymentS(const std::u16string& s) {
  constexpr std::u16string_view kFrom = u"PAYMENT S";
  const std::u16string upper = platform::UpperCase(s);
  std::u16string out;
  size_t i = 0;
  while (i < s.size()) {
    if (upper.compare(i, kFrom.size(), kFrom) == 0) {
      out.append(s, i, 7);
      out += u'_';
      out += s[i + 8];
      i += kFrom.size();
    } else {
      out += s[i++];
    }
  }
  return out;
}

std::u16string RemoveChars(std::u16string_view s, std::u16string_view chars) {
  std::u16string out;
  out.reserve(s.size());
  for (char16_t c : s)
    if (chars.find(c) == std::u16string_view::npos) out += c;
  return out;
}

bool Hits(const std::u16string& text, const std::u16string& keyword, bool exact, bool atStart) {
  if (exact) return text == keyword;
  if (keyword.empty()) return false;
  const size_t pos = text.find(keyword);
  if (pos == std::u16string::npos) return false;
  return !atStart || pos == 0;
}

}  // namespace

std::u16string TMatchHelper::NormalizeText(std::u16string_view s) {
  std::u16string kept;
  kept.reserve(s.size());
  for (char16_t c : s)
    if (!IsIgnored(c)) kept += c;
  return platform::UpperCase(RemoveChars(JoinPaymentS(kept), u" "));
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
  const std::u16string text = NormalizeText(s);
  std::vector<std::u16string> keywords = SplitKeywords(MatchesAsString);
  if (!ExtraValue.empty()) {
    std::u16string extra = platform::UpperCase(ExtraValue);
    if (std::find(keywords.begin(), keywords.end(), extra) == keywords.end())
      keywords.push_back(std::move(extra));
  }
  for (const std::u16string& keyword : keywords)
    if (Hits(text, keyword, HasToBeExact, HastoStartWith)) return true;
  return false;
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
  int chosen = -1;
  std::u16string chosenText;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::u16string text = platform::UpperCase(list[i]);
    if (excluded(text)) continue;
    if (!NegativeMatch.empty() && Match(text, NegativeMatch, false, NegativeMatchStart, u"")) continue;
    if (chosen >= 0 && text.size() <= chosenText.size()) continue;
    if (Match(text, MatchesAsString, HasToBeExact, HastoStartWith, ExtraValue)) {
      chosen = static_cast<int>(i);
      chosenText = text;
    }
  }
  if (chosen >= 0 && ExcludeList && !dry) ExcludeList->push_back(chosenText);
  return chosen;
}

}  // namespace statement
