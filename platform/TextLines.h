// A text's lines held in one string: line i is the text between two recorded start
// positions. Far fewer and smaller allocations than one string per line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TTextLines {
 public:
  TTextLines() = default;
  explicit TTextLines(const std::vector<std::u16string>& lines);

  size_t size() const { return FStarts.size(); }
  bool empty() const { return FStarts.empty(); }
  std::u16string_view operator[](size_t i) const {
    const size_t end = i + 1 < FStarts.size() ? FStarts[i + 1] : FText.size();
    return std::u16string_view(FText).substr(FStarts[i], end - FStarts[i]);
  }
  // The lines glued without separators.
  std::u16string_view Text() const { return FText; }

  void push_back(std::u16string_view line) { NewLine().append(line); }
  // Starts an empty last line; appending to the returned text extends that line (nothing
  // else may change it).
  // A line starting beyond 4 Gi characters (8 GiB of text) throws std::bad_alloc.
  std::u16string& NewLine() {
    if (FText.size() > UINT32_MAX) throw std::bad_alloc();
    FStarts.push_back(static_cast<uint32_t>(FText.size()));
    return FText;
  }
  void clear();
  // Room for `lines` lines of `chars` characters in all.
  void reserve(size_t lines, size_t chars);
  std::vector<std::u16string> ToVector() const;

  friend bool operator==(const TTextLines& a, const TTextLines& b) {
    return a.FText == b.FText && a.FStarts == b.FStarts;
  }

 private:
  std::u16string FText;
  std::vector<uint32_t> FStarts;  // half the room of size_t: a statement has millions of lines
};

}  // namespace platform
