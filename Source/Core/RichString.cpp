/*
 * Handles texts that carry formatting runs, each run naming a font from its first character on. It
 * converts runs to and from the 4-byte BIFF8 form. It cuts pieces, joins texts and replaces
 * substrings while moving the runs with the characters they format. Replace walks the occurrences
 * in order, and CopyRunsUpToPos carries the runs across the gaps between them using the shift
 * built up so far.
 */
#include "Source/Core/RichString.h"

#include <algorithm>

#include "Source/Core/uList.h"
#include "Source/Core/VvStrings.h"

namespace vv {

TBytes TRTFRun::ToRawByteArray(std::span<const TRTFRun> runs) {
  std::vector<TRTFRun> sorted(runs.begin(), runs.end());
  // A stable sort, so runs with the same first character keep their input order, and the skip
  // below keeps the last of them.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TRTFRun& a, const TRTFRun& b) { return a.FirstChar < b.FirstChar; });
  TBytes bytes;
  bytes.reserve(4 * sorted.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (i + 1 < sorted.size() && sorted[i + 1].FirstChar == sorted[i].FirstChar) continue;
    for (std::int32_t v : {sorted[i].FirstChar, sorted[i].FontIndex}) {
      // Writes only the low 16 bits, low byte first: run {5, 3} becomes 05 00 03 00.
      bytes.push_back(static_cast<std::uint8_t>(v));
      bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
  }
  return bytes;
}

std::vector<TRTFRun> TRTFRun::ToRTFRunArray(std::span<const std::uint8_t> rawRuns) {
  std::vector<TRTFRun> runs;
  for (std::size_t i = 0; i + 4 <= rawRuns.size(); i += 4)
    runs.push_back({rawRuns[i] | rawRuns[i + 1] << 8, rawRuns[i + 2] | rawRuns[i + 3] << 8});
  return runs;
}

TRichString::TRichString(std::u16string text, const TRichString& source, std::int32_t start)
    : text_(std::move(text)) {
  // end is one past the piece; for example, start 5 with a 3-character text covers source
  // characters 5..7.
  const std::int32_t end = start + Get_Length();
  const TRTFRun* inEffect = nullptr;
  std::vector<TRTFRun> inside;
  for (const TRTFRun& run : source.runs_) {
    // inEffect ends as the run with the largest start at or before start; runs starting exactly at
    // start also land in inside at 0.
    if (run.FirstChar <= start && (inEffect == nullptr || run.FirstChar >= inEffect->FirstChar)) inEffect = &run;
    if (run.FirstChar >= start && run.FirstChar < end) inside.push_back({run.FirstChar - start, run.FontIndex});
  }
  // Adds the run in effect only when it began before the piece. Example: source runs
  // {0,1},{4,2},{9,3} with start 5 and length 3 give just {0,2}.
  if (inEffect != nullptr && inEffect->FirstChar < start) runs_.push_back({0, inEffect->FontIndex});
  runs_.insert(runs_.end(), inside.begin(), inside.end());
}

TRTFRun TRichString::RTFRun(std::int32_t index) const {
  // RaiseArgEx is called for any index outside 0..run count-1.
  if (index < 0 || index >= Get_RTFRunCount()) RaiseArgEx();
  return runs_[static_cast<std::size_t>(index)];
}

TRichString operator+(const TRichString& a, const TRichString& b) {
  // An empty side returns the other operand unchanged, runs and all.
  if (a.text_.empty()) return b;
  if (b.text_.empty()) return a;
  TRichString result(a.text_ + b.text_, a.runs_);
  // Shifts b's runs by a's length: "ab"{0,1} + "cd"{0,2} gives "abcd"{0,1},{2,2}.
  for (const TRTFRun& run : b.runs_) result.runs_.push_back({run.FirstChar + a.Get_Length(), run.FontIndex});
  return result;
}

namespace {

// Takes the runs from nextRun on while they start at or before toPos: runs starting before
// fromPos (inside a replaced occurrence) are dropped, the others move by shift and replace a
// collected run at the same character. Returns the first run not taken.
std::size_t CopyRunsUpToPos(const std::vector<TRTFRun>& source, std::vector<TRTFRun>& collected,
                            std::int32_t fromPos, std::int32_t shift, std::size_t nextRun, std::int32_t toPos) {
  for (; nextRun < source.size() && source[nextRun].FirstChar <= toPos; ++nextRun) {
    if (source[nextRun].FirstChar < fromPos) continue;
    const TRTFRun moved{source[nextRun].FirstChar + shift, source[nextRun].FontIndex};
    // A run landing on the same character as the last collected run replaces it; one landing
    // before it is skipped, so collected stays in increasing order.
    if (!collected.empty() && collected.back().FirstChar == moved.FirstChar) collected.back() = moved;
    else if (collected.empty() || moved.FirstChar > collected.back().FirstChar) collected.push_back(moved);
  }
  return nextRun;
}

std::u16string Upper(std::u16string_view s) {
  std::u16string result(s);
  // Maps one UTF-16 unit to one unit, so positions in the uppercased copy match positions in the
  // original text.
  for (char16_t& c : result) c = Char_ToUpper(c);
  return result;
}

}  // namespace

TRichString TRichString::Replace(std::u16string_view oldText, std::u16string_view newText, bool ignoreCase) const {
  if (oldText.empty()) return *this;
  if (text_.empty()) return TRichString();
  // Searches the uppercased copies but copies characters from text_, so unreplaced text keeps its
  // case.
  const std::u16string search = ignoreCase ? Upper(text_) : text_;
  const std::u16string pattern = ignoreCase ? Upper(oldText) : std::u16string(oldText);
  std::u16string text;
  std::vector<TRTFRun> runs;
  std::size_t pos = 0, nextRun = 0;
  std::int32_t shift = 0;
  for (std::size_t found; (found = search.find(pattern, pos)) != std::u16string::npos;) {
    text.append(text_, pos, found - pos);
    text.append(newText);
    // Takes runs from the end of the previous occurrence up to and including this occurrence's
    // start, using the shift before this replacement, so a run at the occurrence moves to the new
    // text.
    nextRun = CopyRunsUpToPos(runs_, runs, static_cast<std::int32_t>(pos), shift, nextRun, static_cast<std::int32_t>(found));
    // Example: "aXb" with runs {0,1},{1,2},{2,3}, with X replaced by "YY", gives "aYYb" with runs
    // {0,1},{1,2},{3,3}.
    shift += static_cast<std::int32_t>(newText.size()) - static_cast<std::int32_t>(oldText.size());
    pos = found + oldText.size();
  }
  text.append(text_, pos);
  // Using the original length as the limit takes every remaining run after the last occurrence.
  CopyRunsUpToPos(runs_, runs, static_cast<std::int32_t>(pos), shift, nextRun, Get_Length());
  return TRichString(std::move(text), std::move(runs));
}

}  // namespace vv
