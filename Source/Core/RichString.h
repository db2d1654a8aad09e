// Text with formatting runs, the form in which cell texts enter the engine.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Source/Core/BitConverter.h"

namespace vv {

// A formatting run: from the first character on, the font with the given index.
struct TRTFRun {
  std::int32_t FirstChar = 0;
  std::int32_t FontIndex = 0;
  friend bool operator==(const TRTFRun&, const TRTFRun&) = default;

  // The BIFF8 form of runs: ordered by first character (of runs starting at the same character
  // the last one stays), 4 bytes a run, little-endian: the first character in the low 16 bits,
  // the font index in the high 16 bits.
  static TBytes ToRawByteArray(std::span<const TRTFRun> runs);
  // The runs of a BIFF8 form; a trailing remainder under 4 bytes is ignored.
  static std::vector<TRTFRun> ToRTFRunArray(std::span<const std::uint8_t> rawRuns);
};

class TRichString {
 public:
  TRichString() = default;
  TRichString(std::u16string text) : text_(std::move(text)) {}
  TRichString(const char16_t* text) : text_(text) {}
  TRichString(std::u16string text, std::vector<TRTFRun> runs) : text_(std::move(text)), runs_(std::move(runs)) {}
  // The piece of source that starts at start and holds text, with the runs that format it:
  // the run in effect at start (moved to 0) and the runs starting inside the piece.
  TRichString(std::u16string text, const TRichString& source, std::int32_t start);

  const std::u16string& Value() const { return text_; }
  std::int32_t Get_Length() const { return static_cast<std::int32_t>(text_.size()); }
  std::int32_t Get_RTFRunCount() const { return std::int32_t(runs_.size()); }
  const std::vector<TRTFRun>& Runs() const { return runs_; }
  // Run i; "Index out of bounds" outside the runs.
  TRTFRun RTFRun(std::int32_t index) const;
  operator const std::u16string&() const { return text_; }
  void Clear() { *this = TRichString(); }
  friend bool operator==(const TRichString&, const TRichString&) = default;

  // b's runs follow a's, moved past a's text.
  friend TRichString operator+(const TRichString& a, const TRichString& b);
  // Every occurrence of oldText replaced: a run starting at an occurrence starts at the new
  // text, runs starting inside one are dropped. An empty oldText changes nothing.
  TRichString Replace(std::u16string_view oldText, std::u16string_view newText, bool ignoreCase = false) const;

 private:
  std::u16string text_;
  std::vector<TRTFRun> runs_;
};

}  // namespace vv
