// Output positions of fill and padding characters, for callers that stretch a text to a width.
#pragma once
#include <string>
#include <vector>

namespace vv {

struct TCharAndPos {
  int Position = 0;
  std::u16string Chars;  // the padding character, or "0" for the width of a digit
  friend bool operator==(const TCharAndPos&, const TCharAndPos&) = default;
};

struct TAdaptativeFormats {
  int FillPosition = -1;
  std::vector<TCharAndPos> Padding;  // sorted by position, one entry per position

  void Clear() {
    FillPosition = -1;
    Padding.clear();
  }
  // Adds or replaces the entry at a position.
  void AddPadding(int position, std::u16string chars);
  // Characters were inserted at or removed from a position: entries there and after move.
  void InsertedPosition(int position, int count);
  void RemovedPosition(int position, int count);
  // Appends the other's entries shifted by offset; takes its fill position when none is set.
  void Mix(const TAdaptativeFormats& other, int offset);
};

}  // namespace vv
