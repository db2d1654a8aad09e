/*
 * Splits a number-format text into at most four sections at semicolons that are not quoted or
 * escaped, and picks the section that formats a given value. The constructor parses once.
 * ParseSections cuts the text and records where each section's condition bracket starts.
 * MakeAtSectionLast then moves a section containing "@" into the fourth slot, the text slot.
 * GetSection asks GetTargetedSection, which first tries each section's condition through
 * EvalCondition and otherwise chooses by the value's sign and the section count; defined_ tells
 * which slots came from the text.
 */
#include "Source/Core/Formats/FormatSections.h"

#include "Source/Core/Formats/NumberFormat.h"

namespace vv {

TFormatSections::TFormatSections(std::u16string_view formatText) : text_(formatText) {
  if (!text_.empty()) ParseSections();
}

void TFormatSections::StoreSection(int s, int start, int end) {
  if (end > int(text_.size())) end = int(text_.size());
  if (end > start) sections_[s].Text = text_.substr(start, end - start);
}

void TFormatSections::ParseSections() {
  const int n = int(text_.size());
  bool quoted = false;
  int s = 0, start = 0, i = 0;
  while (i < n) {
    char16_t c = text_[i];
    if (c == u'"') {
      quoted = !quoted;
      ++i;
    } else if (quoted) {
      ++i;
    } else if (c == u'*' || c == u'_' || c == u'\\') {
      // The escaped or padding character is skipped with its marker, so an escaped ";" or quote
      // neither splits a section nor toggles quoting.
      i += 2;
    } else if (c == u'[') {
      bool holds, chosen, second;
      // Evaluated with value 0 only to learn whether the bracket is a condition; colours and
      // locale prefixes fail to parse and are not recorded. A later condition in the same section
      // replaces an earlier one.
      if (EvalCondition(i + 1, 0, holds, chosen, second)) sections_[s].ConditionPosition = i + 1;
      std::size_t close = text_.find(u']', i);
      i = close == std::u16string::npos ? n : int(close) + 1;
    } else if (c == u';') {
      StoreSection(s, start, i);
      count_ = ++s;
      // The fourth separator ends parsing: "0;-0;0;@;x" keeps four sections and drops "x".
      if (s == 4) {
        MakeAtSectionLast();
        return;
      }
      start = i + 1;
      ++i;
    } else {
      ++i;
    }
  }
  StoreSection(s, start, n);
  count_ = s + 1;
  MakeAtSectionLast();
}

void TFormatSections::MakeAtSectionLast() {
  for (int k = 0; k < 3 && k < count_; ++k) {
    if (!sections_[k].Text.empty() && sections_[k].Text.find(u'@') != std::u16string::npos) {
      sections_[3] = sections_[k];
      defined_[3] = true;
      // The moved section and every later one among the first three are cleared: "0;@" leaves
      // section 0 defined, sections 1 and 2 empty and undefined, and "@" in slot 3.
      for (int j = k; j < 3; ++j) {
        sections_[j] = TFormatSection::Create();
        defined_[j] = false;
      }
      count_ = 4;
      return;
    }
    defined_[k] = true;
  }
}

bool TFormatSections::EvalCondition(int p, double value, bool& holds, bool& chosenSign,
                                    bool& secondSectionSign) const {
  const int n = int(text_.size());
  if (n <= p + 2) return false;
  enum { Lt, Le, Ne, Eq, Gt, Ge } op;
  int len = 1;
  char16_t c = text_[p], next = text_[p + 1];
  if (c == u'<') {
    op = next == u'=' ? Le : next == u'>' ? Ne : Lt;
    len = op == Lt ? 1 : 2;
  } else if (c == u'=') {
    op = Eq;
  } else if (c == u'>') {
    op = next == u'=' ? Ge : Gt;
    len = op == Ge ? 2 : 1;
  } else {
    return false;
  }
  // The limit is the text between the operator and "]": "[>=100]" gives Ge with limit 100.
  std::size_t close = text_.find(u']', p + len);
  if (close == std::u16string::npos) return false;
  double limit;
  // Limits are read in the invariant culture, and "50%" becomes 0.5.
  if (!ConvertToNumber(std::u16string_view(text_).substr(p + len, close - (p + len)), false, limit)) return false;
  switch (op) {
    case Lt: holds = value < limit; chosenSign = limit <= 0; secondSectionSign = true; break;
    case Le: holds = value <= limit; chosenSign = limit <= 0; secondSectionSign = true; break;
    case Ne: holds = value != limit; chosenSign = false; secondSectionSign = true; break;
    case Eq: holds = value == limit; chosenSign = true; secondSectionSign = false; break;
    case Gt: holds = value > limit; chosenSign = false; secondSectionSign = limit <= 0; break;
    case Ge: holds = value >= limit; chosenSign = false; secondSectionSign = limit <= 0; break;
  }
  return true;
}

int TFormatSections::GetTargetedSection(double v, bool& dropSign) const {
  std::array<TResultCondition, 4> results;
  for (int i = 0; i < count_; ++i) {
    if (sections_[i].ConditionPosition == 0) continue;
    bool holds = false, chosen = false, second = false;
    if (!EvalCondition(sections_[i].ConditionPosition, v, holds, chosen, second)) continue;
    results[i] = TResultCondition{chosen, second, !holds, u"N"};
    if (holds) {
      dropSign = chosen;
      return i;
    }
  }
  const int c = count_;
  int target;
  dropSign = false;
  // No condition held. Section 0 takes positive values, every value when it is the only section,
  // and zero when there are at most two sections.
  if (results[0].IsNull() && (v > 0 || c <= 1 || (v == 0 && c <= 2))) {
    target = 0;
  } else if (results[1].IsNull() && defined_[1] && (v < 0 || c <= 2)) {
    target = 1;
    // With "[>100]0;0" and -5, section 0's condition fails and section 1 is chosen. dropSign is
    // that condition's SecondSectionSign, false because 100 > 0, so the minus shows. For "0;-0"
    // dropSign is true, because that picture writes its own minus.
    dropSign = c == 2 && results[0].HasValue() ? results[0].SecondSectionSign : true;
  } else {
    target = results[2].IsNull() ? 2 : 3;
    if (!defined_[target]) target = 0;
  }
  // The fallback section has a condition that failed, so no section serves the value.
  if (results[target].HasValue()) return -1;
  return target;
}

bool TFormatSections::GetSection(double value, bool& dropSign, bool& useGeneral, std::u16string& sectionText) const {
  dropSign = false;
  useGeneral = false;
  sectionText.clear();
  int i = GetTargetedSection(value, dropSign);
  if (i < 0 || i >= count_) return false;
  sectionText = sections_[i].Text;
  useGeneral = !defined_[i];
  return true;
}

bool TFormatSections::ConvertRichToString() const {
  // Only a text section that is exactly "@" renders the text unchanged.
  if (count_ >= 4) return sections_[3].Text != u"@";
  if (count_ == 1) {
    const auto& t = sections_[0].Text;
    return !t.empty() && t != u"@" && t.find(u'@') != std::u16string::npos;
  }
  return false;
}

}  // namespace vv
