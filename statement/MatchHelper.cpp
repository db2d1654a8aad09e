#include "statement/MatchHelper.h"

#include <algorithm>
#include <tuple>
#include <array>
#include <optional>

#include "platform/Text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

bool Kept(char16_t raw, char16_t m) { return m != 0 || raw == 0; }

// Whether the blank at `blank` in `s` joins "PAYMENT S": the characters kept before it
// end with "PAYMENT" and the next one kept is an 'S'.
bool JoinsPaymentS(std::u16string_view s, size_t blank) {
  constexpr std::u16string_view kPayment = u"PAYMENT";
  size_t matched = 0;
  for (size_t i = blank; i > 0 && matched < kPayment.size();) {
    const char16_t m = MatchChar(s[--i]);
    if (!Kept(s[i], m)) continue;
    if (m != kPayment[kPayment.size() - 1 - matched]) return false;
    ++matched;
  }
  if (matched < kPayment.size()) return false;
  for (size_t i = blank + 1; i < s.size(); ++i) {
    const char16_t m = MatchChar(s[i]);
    if (Kept(s[i], m)) return m == u'S';
  }
  return false;
}

// MatchChar of an ASCII character that is neither ignored, nor a blank, nor a control;
// else 0.
char16_t PlainMatchChar(char16_t c) {
  return c < kAsciiMatchChars.size() && kAsciiMatchChars[c] > u' ' ? kAsciiMatchChars[c] : 0;
}

// The character that NormalizeText makes of `s[at]` when it is not ASCII kept as it is
// or upper-cased: none for an ignored character or a blank, except the '_' of a blank
// joining "PAYMENT S". Out of line, so that the loop of the common characters keeps its
// registers.
[[gnu::noinline]] std::optional<char16_t> RareNormalized(std::u16string_view s, size_t at) {
  const char16_t m = MatchChar(s[at]);
  if (!Kept(s[at], m)) return std::nullopt;
  if (m != u' ') return m;
  if (JoinsPaymentS(s, at)) return u'_';
  return std::nullopt;
}

// The characters of a text as NormalizeText gives them, one at a time, so that a caller
// can stop early.
class TNormalizedReader {
 public:
  explicit TNormalizedReader(std::u16string_view s) : FText(s) {}

  // The next character into `c`; false at the end of the text.
  bool Next(char16_t& c) {
    while (FAt < FText.size()) {
      const char16_t raw = FText[FAt++];
      if (const char16_t m = PlainMatchChar(raw)) {
        c = m;
        return true;
      }
      // Most blanks follow a letter kept as it is, which must be a 'T' for a join.
      if (raw == u' ' && FAt >= 2) {
        const char16_t before = PlainMatchChar(FText[FAt - 2]);
        if (before != 0 && before != u'T') continue;
      }
      if (const std::optional<char16_t> m = RareNormalized(FText, FAt - 1)) {
        c = *m;
        return true;
      }
    }
    return false;
  }

 private:
  std::u16string_view FText;
  size_t FAt = 0;  // characters of FText read
};

// The start tests against the one keyword that the `n` characters `reader` has read
// match.
TMatchKeywords::TStartHits StartHitsOfRest(std::u16string_view keyword, TNormalizedReader& reader, size_t n) {
  for (char16_t c; reader.Next(c); ++n) {
    if (n == keyword.size()) return {false, n > 0};  // the text is longer
    if (keyword[n] != c) return {};
  }
  const bool exact = n == keyword.size();
  return {exact, exact && n > 0};
}

std::u16string RemoveChars(std::u16string_view s, std::u16string_view chars) {
  std::u16string out;
  out.reserve(s.size());
  for (char16_t c : s)
    if (chars.find(c) == std::u16string_view::npos) out += c;
  return out;
}

// The comma-separated items of `list`; a double quote starts and ends an item that may
// hold commas, and two of them in one stand for one.
std::vector<std::u16string> SplitQuoted(const std::u16string& list) {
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

// Whether `phrase` spells `keyword` with blanks between its characters that normalising a
// text drops: single ones, none that could join "PAYMENT S"; the characters are ASCII ones
// kept as they are.
bool PlainSpelling(std::u16string_view phrase, std::u16string_view keyword) {
  if (phrase.empty() || phrase.front() == u' ' || phrase.back() == u' ') return false;
  std::u16string joined;
  for (size_t i = 0; i < phrase.size(); ++i) {
    const char16_t c = phrase[i];
    if (c == u' ') {
      if (phrase[i - 1] == u' ' || (phrase[i - 1] == u'T' && phrase[i + 1] == u'S')) return false;
      continue;
    }
    if (c <= u' ' || c >= kAsciiMatchChars.size() || kAsciiMatchChars[c] != c) return false;
    joined += c;
  }
  return joined == keyword;
}

// Whether `text`, whose first character is plain and the first of `keyword`, neither equals
// nor starts with `keyword` once normalised, as its plain characters show (those that
// normalising keeps as they are, or upper-cases); false when that takes others.
bool RulesOut(std::u16string_view text, std::u16string_view keyword) {
  for (size_t j = 1; j < keyword.size(); ++j) {
    if (j == text.size()) return true;  // the text ends inside the keyword
    const char16_t c = PlainMatchChar(text[j]);
    if (c == 0) return false;  // one that normalising may drop or join
    if (c != keyword[j]) return true;
  }
  return false;  // the keyword starts the text
}

// Whether `text` starts with `phrase` (a plain spelling), letters in either case. Only
// ASCII letters change case: the phrase holds no other character that a text's would match.
bool SpellsOut(std::u16string_view text, std::u16string_view phrase) {
  if (text.size() < phrase.size()) return false;
  size_t i = 0;
#if defined(__SSE2__)
  // Eight units at a time: the lower-case letters lose 32, the others stay (units from
  // 0x8000 compare as negative, below 'a').
  const __m128i beforeA = _mm_set1_epi16(u'a' - 1), afterZ = _mm_set1_epi16(u'z' + 1), caseBit = _mm_set1_epi16(32);
  auto same8 = [&](size_t at) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i lower = _mm_and_si128(_mm_cmpgt_epi16(t, beforeA), _mm_cmplt_epi16(t, afterZ));
    const __m128i upper = _mm_sub_epi16(t, _mm_and_si128(lower, caseBit));
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(phrase.data() + at));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(upper, p)) == 0xFFFF;
  };
  if (phrase.size() >= 8) {
    for (; i + 8 <= phrase.size(); i += 8)
      if (!same8(i)) return false;
    return i == phrase.size() || same8(phrase.size() - 8);  // the last eight overlap those before
  }
#endif
  for (; i < phrase.size(); ++i) {
    const char16_t t = text[i];
    if ((static_cast<unsigned>(t - u'a') < 26 ? t - 32 : t) != phrase[i]) return false;
  }
  return true;
}

}  // namespace

TMatchKeywords::TMatchKeywords(std::u16string_view MatchesAsString, std::u16string_view ExtraValue) {
  const std::u16string list = platform::UpperCase(MatchesAsString);
  std::vector<std::u16string> keywords = SplitQuoted(RemoveChars(list, u" ."));
  std::vector<std::u16string> written = SplitQuoted(RemoveChars(list, u"."));
  if (written.size() != keywords.size()) written.assign(keywords.size(), {});  // a list of blanks
  if (!ExtraValue.empty()) {
    std::u16string extra = platform::UpperCase(ExtraValue);
    if (std::find(keywords.begin(), keywords.end(), extra) == keywords.end()) {
      written.push_back(extra);
      keywords.push_back(std::move(extra));
    }
  }
  // Sorted for StartHits, each keyword with the way it was written.
  std::vector<std::pair<std::u16string, std::u16string>> pairs;
  for (size_t i = 0; i < keywords.size(); ++i) pairs.emplace_back(std::move(keywords[i]), std::move(written[i]));
  std::sort(pairs.begin(), pairs.end());
  for (auto& [keyword, phrase] : pairs) {
    FPhrases.push_back({PlainSpelling(phrase, keyword) ? std::move(phrase) : std::u16string()});
    FKeywords.push_back(std::move(keyword));
  }
  // The keywords that a keyword starts follow it in sorted order.
  for (size_t i = 0, j = 0; i < FKeywords.size(); ++i) {
    j = std::max(j, i + 1);
    while (j < FKeywords.size() && FKeywords[j] == FKeywords[i]) ++j;
    FPhrases[i].startsLonger = j < FKeywords.size() && FKeywords[j].starts_with(FKeywords[i]);
  }
  for (char16_t c = 0; c < FFirst.size(); ++c) {
    auto first = [c](const std::u16string& keyword) { return keyword.empty() ? -1 : int{keyword[0]} - int{c}; };
    const auto from = std::partition_point(FKeywords.begin(), FKeywords.end(), [&](const auto& k) { return first(k) < 0; });
    const auto to = std::partition_point(from, FKeywords.end(), [&](const auto& k) { return first(k) == 0; });
    FFirst[c] = {static_cast<uint32_t>(from - FKeywords.begin()), static_cast<uint32_t>(to - FKeywords.begin())};
  }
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

inline bool TMatchKeywords::PlainStartHits(std::u16string_view text, TStartHits& hits) const {
  const char16_t first = text.empty() ? 0 : PlainMatchChar(text[0]);
  if (first == 0) return false;
  const auto [from, to] = FFirst[first];
  for (uint32_t k = from; k < to; ++k) {
    const TPhrase& phrase = FPhrases[k];
    if (phrase.text.empty() || !SpellsOut(text, phrase.text)) continue;
    char16_t c;
    const bool longer = TNormalizedReader(text.substr(phrase.text.size())).Next(c);
    if (longer && phrase.startsLonger) return false;  // a longer keyword may equal the text
    hits = {!longer, true};
    return true;
  }
  // Most texts start with no keyword, which their first characters show.
  for (uint32_t k = from; k < to; ++k)
    if (!RulesOut(text, FKeywords[k])) return false;
  hits = {};
  return true;
}

TMatchKeywords::TStartHits TMatchKeywords::StartHits(std::u16string_view text) const {
  TStartHits hits;
  if (PlainStartHits(text, hits)) return hits;
  return NormalizedStartHits(text);
}

TMatchKeywords::TStartHits TMatchKeywords::NormalizedStartHits(std::u16string_view text) const {
  TStartHits hits;
  // The keywords that the characters read so far start, a range of the sorted ones: they
  // share these characters, so those of them longer than what was read hold the next
  // characters in order. The range narrows character by character, and reading stops
  // when it is empty.
  size_t lo = 0, hi = FKeywords.size();
  TNormalizedReader reader(text);
  size_t n = 0;  // characters read
  for (char16_t c; lo < hi; ++n) {
    if (hi - lo == 1) {
      const TStartHits rest = StartHitsOfRest(FKeywords[lo], reader, n);
      return {rest.exact, hits.atStart || rest.atStart};
    }
    if (!reader.Next(c)) break;
    // The text is longer than these keywords and starts with them.
    for (; lo < hi && FKeywords[lo].size() == n; ++lo) hits.atStart = hits.atStart || n > 0;
    if (n == 0 && c < FFirst.size()) {
      std::tie(lo, hi) = FFirst[c];
      continue;
    }
    while (lo < hi && FKeywords[lo][n] < c) ++lo;
    while (lo < hi && FKeywords[hi - 1][n] > c) --hi;
  }
  // At the end of the text: the keywords as long as it equal it.
  for (; lo < hi && FKeywords[lo].size() == n; ++lo) {
    hits.exact = true;
    hits.atStart = hits.atStart || n > 0;
  }
  return hits;
}

void TMatchHelper::NormalizeText(std::u16string_view s, std::u16string& out) {
  out.resize(s.size());  // a character of `s` gives one at most
  TNormalizedReader reader(s);
  size_t n = 0;
  for (char16_t c; reader.Next(c);) out[n++] = c;
  out.resize(n);
}

std::u16string TMatchHelper::NormalizeText(std::u16string_view s) {
  std::u16string out;
  NormalizeText(s, out);
  return out;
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
