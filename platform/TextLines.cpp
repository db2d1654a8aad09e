#include "platform/TextLines.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform {

namespace {

bool FitsNarrow(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x100; });
}

void AppendWidened(std::string_view narrow, std::u16string& out) {
  const size_t start = out.size();
  out.resize(start + narrow.size());
  for (size_t i = 0; i < narrow.size(); ++i) out[start + i] = static_cast<unsigned char>(narrow[i]);
}

// Position of the first CR or LF in p[from, n); n when there is none.
size_t LineBreak(const char* p, size_t from, size_t n) {
  const void* lf = std::memchr(p + from, '\n', n - from);
  const size_t lfAt = lf ? static_cast<size_t>(static_cast<const char*>(lf) - p) : n;
  const void* cr = std::memchr(p + from, '\r', lfAt - from);
  return cr ? static_cast<size_t>(static_cast<const char*>(cr) - p) : lfAt;
}

}  // namespace

TTextLines::TTextLines(const std::vector<std::u16string>& lines) {
  size_t chars = 0;
  for (const auto& line : lines) chars += line.size();
  reserve(lines.size(), chars);
  for (const auto& line : lines) push_back(line);
}

std::u16string_view TTextLines::Line(size_t i, std::u16string& scratch) const {
  const size_t start = FStarts[i], end = LineEnd(i);
  if (FWide) return std::u16string_view(FText).substr(start, end - start);
  scratch.clear();
  AppendWidened(std::string_view(FNarrow).substr(start, end - start), scratch);
  return scratch;
}

void TTextLines::AppendTrimmedLine(size_t i, size_t from, std::u16string& out) const {
  size_t start = FStarts[i] + from, end = LineEnd(i);
  auto blank = [this](size_t at) { return (FWide ? FText[at] : static_cast<unsigned char>(FNarrow[at])) <= u' '; };
  while (start < end && blank(start)) ++start;
  while (end > start && blank(end - 1)) --end;
  if (FWide)
    out.append(FText, start, end - start);
  else
    AppendWidened(std::string_view(FNarrow).substr(start, end - start), out);
}

std::u16string TTextLines::LineText(size_t i) const {
  std::u16string scratch;
  return std::u16string(Line(i, scratch));
}

std::u16string TTextLines::Text() const {
  if (FWide) return FText;
  std::u16string text;
  AppendWidened(FNarrow, text);
  return text;
}

uint32_t TTextLines::NextStart() const {
  const size_t at = CharCount();
  if (at > UINT32_MAX) throw std::bad_alloc();
  return static_cast<uint32_t>(at);
}

void TTextLines::push_back(std::u16string_view line) {
  if (!FWide && !FitsNarrow(line)) Widen();
  FStarts.push_back(NextStart());
  if (FWide) {
    FText.append(line);
    return;
  }
  const size_t start = FNarrow.size();
  FNarrow.resize(start + line.size());
  for (size_t i = 0; i < line.size(); ++i) FNarrow[start + i] = static_cast<char>(line[i]);
}

std::u16string& TTextLines::NewLine() {
  Widen();
  FStarts.push_back(NextStart());
  return FText;
}

void TTextLines::AssignLatin1(std::string&& text, size_t from) {
  clear();
  FNarrow = std::move(text);
  char* const p = FNarrow.data();
  const size_t n = FNarrow.size();
  FStarts.reserve(static_cast<size_t>(std::count(p + std::min(from, n), p + n, '\n')) + 1);
  size_t out = 0;
  for (size_t i = from; i < n;) {
    if (out > UINT32_MAX) throw std::bad_alloc();
    FStarts.push_back(static_cast<uint32_t>(out));
    const size_t end = LineBreak(p, i, n);
    std::memmove(p + out, p + i, end - i);
    out += end - i;
    if (end == n) break;
    i = end + (p[end] == '\r' && end + 1 < n && p[end + 1] == '\n' ? 2 : 1);
  }
  FNarrow.resize(out);
}

void TTextLines::Narrow() {
  if (!FWide || !FitsNarrow(FText)) return;
  FNarrow.resize(FText.size());
  for (size_t i = 0; i < FText.size(); ++i) FNarrow[i] = static_cast<char>(FText[i]);
  std::u16string().swap(FText);
  FWide = false;
}

void TTextLines::Widen() {
  if (FWide) return;
  FText.reserve(FNarrow.capacity());  // keeps a reserve made while still narrow
  AppendWidened(FNarrow, FText);
  std::string().swap(FNarrow);
  FWide = true;
}

void TTextLines::clear() {
  FNarrow.clear();
  FText.clear();
  FStarts.clear();
  FWide = false;
}

void TTextLines::reserve(size_t lines, size_t chars) {
  FStarts.reserve(lines);
  if (FWide)
    FText.reserve(chars);
  else
    FNarrow.reserve(chars);
}

std::vector<std::u16string> TTextLines::ToVector() const {
  std::vector<std::u16string> lines;
  lines.reserve(size());
  std::u16string scratch;
  for (size_t i = 0; i < size(); ++i) lines.emplace_back(Line(i, scratch));
  return lines;
}

bool operator==(const TTextLines& a, const TTextLines& b) {
  if (a.FStarts != b.FStarts) return false;
  if (a.FWide == b.FWide) return a.FWide ? a.FText == b.FText : a.FNarrow == b.FNarrow;
  return a.Text() == b.Text();
}

}  // namespace platform
