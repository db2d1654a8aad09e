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
};

class TRichString {
 public:
  TRichString() = default;
  TRichString(std::u16string text) : text_(std::move(text)) {}
  TRichString(std::u16string text, std::vector<TRTFRun> runs) : text_(std::move(text)), runs_(std::move(runs)) {}

  const std::u16string& Value() const { return text_; }
  std::int32_t Get_RTFRunCount() const { return std::int32_t(runs_.size()); }
  const std::vector<TRTFRun>& Runs() const { return runs_; }
  operator const std::u16string&() const { return text_; }
  friend bool operator==(const TRichString&, const TRichString&) = default;

 private:
  std::u16string text_;
  std::vector<TRTFRun> runs_;
};

}  // namespace vv
