#include "platform/TextLines.h"

namespace platform {

TTextLines::TTextLines(const std::vector<std::u16string>& lines) {
  size_t chars = 0;
  for (const auto& line : lines) chars += line.size();
  reserve(lines.size(), chars);
  for (const auto& line : lines) push_back(line);
}

void TTextLines::clear() {
  FText.clear();
  FStarts.clear();
}

void TTextLines::reserve(size_t lines, size_t chars) {
  FStarts.reserve(lines);
  FText.reserve(chars);
}

std::vector<std::u16string> TTextLines::ToVector() const {
  std::vector<std::u16string> lines;
  lines.reserve(size());
  for (size_t i = 0; i < size(); ++i) lines.emplace_back((*this)[i]);
  return lines;
}

}  // namespace platform
