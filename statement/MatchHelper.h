// Keyword matching in free texts (memos, payees, date words) that ignores
// punctuation, blanks and letter case.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace statement {

// A comma-separated keyword list prepared once, for texts normalised by
// `TMatchHelper::NormalizeText`.
class TMatchKeywords {
 public:
  // The keywords of `MatchesAsString` (a keyword in double quotes may hold a comma), and
  // `ExtraValue` upper-cased when not empty and not already among them.
  explicit TMatchKeywords(std::u16string_view MatchesAsString, std::u16string_view ExtraValue = u"");

  // True when a keyword equals `normalized` (`exact`), or else occurs in it, first at its
  // start when `atStart`. An empty keyword only ever equals an empty text.
  bool Hits(std::u16string_view normalized, bool exact, bool atStart) const;

  struct TStartHits {
    bool exact = false;    // Hits(normalized, true, ...)
    bool atStart = false;  // Hits(normalized, false, true)
  };
  // Both start tests of `text` as normalised by `TMatchHelper::NormalizeText`, normalising
  // only as far as a keyword can still match.
  TStartHits StartHits(std::u16string_view text) const;
  // The keywords in order, duplicates kept.
  const std::vector<std::u16string>& Keywords() const { return FKeywords; }

 private:
  // A keyword as written in the list, blanks kept, for texts that spell it out plainly.
  struct TPhrase {
    std::u16string text;       // empty: the keyword has no plain spelling
    bool startsLonger = false;  // the keyword starts a longer one
  };
  // Where a text spells out a keyword starting with its first character, the start tests
  // without normalising; false when they need the general path.
  bool PlainStartHits(std::u16string_view text, TStartHits& hits) const;
  // StartHits of any text, character by character as normalised.
  [[gnu::noinline]] TStartHits NormalizedStartHits(std::u16string_view text) const;

  std::vector<std::u16string> FKeywords;
  std::vector<TPhrase> FPhrases;  // by keyword
  // For each ASCII first character, the range of FKeywords that start with it.
  std::array<std::pair<uint32_t, uint32_t>, 128> FFirst{};
};

class TMatchHelper {
 public:
  // True when the normalised `s` holds one of the comma-separated keywords of
  // `MatchesAsString` (a keyword in double quotes may hold a comma), or
  // `ExtraValue` when not empty. `HasToBeExact`: the whole text must equal the
  // keyword; `HastoStartWith`: the keyword's first occurrence must be at the start.
  static bool Match(std::u16string_view s, std::u16string_view MatchesAsString, bool HasToBeExact,
                    bool HastoStartWith, std::u16string_view ExtraValue);

  // Index of the longest candidate of `list` that matches (the first of equally
  // long ones), or -1. Candidates held by `ExcludeList` (case-insensitive) or
  // matching `NegativeMatch` are skipped. Unless `dry`, the chosen text is added
  // to `ExcludeList` (when given) so that the next call picks another one.
  static int MatchList(const std::vector<std::u16string>& list, std::u16string_view MatchesAsString,
                       bool HasToBeExact, bool HastoStartWith, std::u16string_view ExtraValue,
                       std::vector<std::u16string>* ExcludeList, std::u16string_view NegativeMatch,
                       bool NegativeMatchStart, bool dry);

  // The text as `Match` compares it: punctuation and blanks removed, upper-cased, every
  // "PAYMENT S" joined to "PAYMENT_S".
  static std::u16string NormalizeText(std::u16string_view s);
  // NormalizeText into `out`, whose buffer is reused.
  static void NormalizeText(std::u16string_view s, std::u16string& out);
};

}  // namespace statement
