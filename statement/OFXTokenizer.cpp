#include "statement/OFXTokenizer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/Text.h"

namespace statement {

namespace {

constexpr size_t npos = std::u16string::npos;
constexpr std::u16string_view kCDataOpen = u"<![CDATA[";
constexpr std::u16string_view kCDataClose = u"]]>";
// Text already cut is dropped from the buffer once this much of it has gathered.
constexpr size_t kCompactAt = 1 << 14;
// Longest entity body worth looking at: "#x10FFFF", "#1114111", "quot".
constexpr size_t kMaxEntityLength = 10;

bool IsBlank(char16_t c) { return c <= u' '; }

// The high bit of each 16-bit lane of `word` that equals `c`; lanes above a match may be
// marked too, so only the lowest mark is exact.
uint64_t LanesEqual(uint64_t word, char16_t c) {
  constexpr uint64_t kOnes = 0x0001000100010001u;
  constexpr uint64_t kHighs = 0x8000800080008000u;
  const uint64_t x = word ^ (kOnes * c);
  return (x - kOnes) & ~x & kHighs;
}

// The position of the first `a` or `b` in `s` from `from` on; s.size() when there is
// none. Reads four characters at a time where their order in a word allows it.
size_t FindEither(std::u16string_view s, size_t from, char16_t a, char16_t b) {
  size_t i = from;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 4 <= s.size(); i += 4) {
      uint64_t word;
      std::memcpy(&word, s.data() + i, sizeof word);
      const uint64_t found = LanesEqual(word, a) | LanesEqual(word, b);
      if (found) return i + static_cast<size_t>(std::countr_zero(found)) / 16;
    }
  }
  for (; i < s.size(); ++i)
    if (s[i] == a || s[i] == b) return i;
  return s.size();
}

std::u16string_view TrimView(std::u16string_view s) {
  size_t first = 0;
  size_t last = s.size();
  while (first < last && IsBlank(s[first])) ++first;
  while (last > first && IsBlank(s[last - 1])) --last;
  return s.substr(first, last - first);
}

void TrimInPlace(std::u16string& s) {
  const std::u16string_view trimmed = TrimView(s);
  const size_t first = static_cast<size_t>(trimmed.data() - s.data());
  s.erase(first + trimmed.size());
  s.erase(0, first);
}

char16_t UpperTagChar(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  return platform::UpCaseChar(c);
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The code point of a numeric reference body ("#65", "#x41"); -1 when malformed.
long NumericReference(std::u16string_view body) {
  if (body.size() < 2 || body[0] != u'#') return -1;
  const bool hex = body[1] == u'x' || body[1] == u'X';
  const std::u16string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty()) return -1;
  long value = 0;
  for (char16_t c : digits) {
    const int d = hex ? HexDigit(c) : (c >= u'0' && c <= u'9' ? c - u'0' : -1);
    if (d < 0) return -1;
    value = value * (hex ? 16 : 10) + d;
    if (value > 0x10FFFF) return -1;
  }
  return value;
}

void AppendCodePoint(long cp, std::u16string& out) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// Appends the character an entity body stands for; false when it is not an entity.
bool AppendEntity(std::u16string_view body, std::u16string& out) {
  static constexpr struct {
    std::u16string_view name;
    char16_t ch;
  } kNamed[] = {{u"lt", u'<'}, {u"gt", u'>'}, {u"amp", u'&'}, {u"quot", u'"'}, {u"apos", u'\''}};
  for (const auto& entity : kNamed) {
    if (platform::SameText(body, entity.name)) {
      out.push_back(entity.ch);
      return true;
    }
  }
  const long cp = NumericReference(body);
  if (cp <= 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  AppendCodePoint(cp, out);
  return true;
}

}  // namespace

TOFXTokenizer::TOFXTokenizer(const platform::TTextLines& lines) : FLines(lines) {}

void TOFXTokenizer::AppendDecoded(std::u16string_view s, std::u16string& out) {
  size_t i = 0;
  for (;;) {
    const size_t amp = s.find(u'&', i);
    if (amp == npos) {
      out.append(s.substr(i));
      return;
    }
    out.append(s.substr(i, amp - i));
    const std::u16string_view rest = s.substr(amp + 1, kMaxEntityLength + 1);
    const size_t semi = rest.find(u';');
    if (semi != npos && AppendEntity(rest.substr(0, semi), out)) {
      i = amp + semi + 2;
    } else {
      out.push_back(u'&');
      i = amp + 1;
    }
  }
}

void TOFXTokenizer::ClearPair() {
  FHasTag = false;
  FInValue = false;
  FTagView = {};
  FValueView = {};
}

// Drops the text already cut so that the buffer holds only what is still to be read.
void TOFXTokenizer::Compact() {
  if (FHead == 0) return;
  if (FHead >= FBuffer.size()) {
    FBuffer.clear();
  } else {
    FBuffer.erase(0, FHead);
  }
  auto shift = [this](size_t& scan) { scan = scan > FHead ? scan - FHead : 0; };
  shift(FScan);
  shift(FCDataScan);
  if (FTagOpenAt != npos) FTagOpenAt -= FHead;
  FDropped += FHead;
  FHead = 0;
  while (FLineStarts.size() > 1 && FLineStarts[1].first <= FDropped) FLineStarts.pop_front();
}

// The line holding buffer position `pos`, nearly always one of the last lines taken.
size_t TOFXTokenizer::LineAt(size_t pos) {
  if (FLineStarts.empty()) return FLine;
  const size_t at = FDropped + pos;
  for (auto it = FLineStarts.rbegin(); it != FLineStarts.rend(); ++it)
    if (it->first <= at) return it->second;
  return FLineStarts.front().second;
}

void TOFXTokenizer::TakeLine() {
  if (FHead >= kCompactAt) Compact();
  while (LinesRemain()) {
    const size_t i = FLine++;
    size_t from = 0;
    if (!FStarted) {
      const std::u16string_view line = FLines.Line(i, FLineScratch);
      size_t at = line.find(u"<OFX>");
      if (at == npos) at = line.find(u"<OFC>");
      if (at == npos) continue;
      FStarted = true;
      from = at + 5;
    }
    FLineStarts.emplace_back(FDropped + FBuffer.size(), FLine);
    FLines.AppendTrimmedLine(i, from, FBuffer);
    return;
  }
}

bool TOFXTokenizer::Step() {
  bool took = false;
  for (;;) {
    if (FNeedMore) {
      if (took) return false;
      FNeedMore = false;
      TakeLine();
      took = true;
    }
    if (FHead >= FBuffer.size()) {
      if (FHasTag && !LinesRemain()) return CutValue(FBuffer.size());
      FNeedMore = true;
      if (!LinesRemain()) return false;
      continue;
    }
    if (!FHasTag) {
      CutTag();
    } else if (const size_t lt = FindValueEnd(); lt != npos && CutValue(lt)) {
      return true;
    }
  }
}

// With a pending tag: the "<" that ends its value, or npos (and more text wanted) when
// none was taken yet. Notes on the way whether the value holds a "&".
size_t TOFXTokenizer::FindValueEnd() {
  const std::u16string_view text(FBuffer);
  size_t lt = FindEither(text, std::max(FHead, FScan), u'<', u'&');
  if (lt < text.size() && text[lt] == u'&') {
    FAmpSeen = true;
    lt = FindEither(text, lt + 1, u'<', u'<');
  }
  if (lt == text.size() && LinesRemain()) {
    FScan = lt;
    FNeedMore = true;
    return npos;
  }
  FScan = lt;
  return lt;
}

// With a pending tag: the value is the text before the "<" at `lt`.
bool TOFXTokenizer::CutValue(size_t lt) {
  const std::u16string_view rest = std::u16string_view(FBuffer).substr(lt);
  if (rest.substr(0, kCDataOpen.size()) == kCDataOpen) return CutCData(lt);
  if (!rest.empty() && rest.size() < kCDataOpen.size() && kCDataOpen.starts_with(rest) && LinesRemain()) {
    FNeedMore = true;  // may be the start of a CDATA section cut by the line end
    return false;
  }
  const std::u16string_view raw = std::u16string_view(FBuffer).substr(FHead, lt - FHead);
  if (FInValue) {
    AppendDecoded(raw, FValue);
    TrimInPlace(FValue);
    FValueView = FValue;
  } else {
    const std::u16string_view trimmed = TrimView(raw);
    FValueLine = LineAt(FHead + static_cast<size_t>(trimmed.data() - raw.data()));
    if (!FAmpSeen) {
      FValueView = trimmed;
    } else {
      FValue.clear();
      AppendDecoded(trimmed, FValue);
      FValueView = FValue;
    }
  }
  FInValue = false;
  FHead = lt;
  return true;
}

// A CDATA section inside a value: its text joins the value unchanged.
bool TOFXTokenizer::CutCData(size_t lt) {
  const size_t from = lt + kCDataOpen.size();
  size_t close = FBuffer.find(kCDataClose, std::max(from, FCDataScan));
  size_t next = close + kCDataClose.size();
  if (close == npos) {
    if (LinesRemain()) {
      FCDataScan = std::max(from, FBuffer.size() - std::min<size_t>(FBuffer.size(), kCDataClose.size() - 1));
      FNeedMore = true;
      return false;
    }
    close = next = FBuffer.size();
  }
  if (!FInValue) {
    FValue.clear();
    FInValue = true;
    FValueLine = LineAt(FHead);
  }
  AppendDecoded(std::u16string_view(FBuffer).substr(FHead, lt - FHead), FValue);
  FValue.append(FBuffer, from, close - from);
  FHead = next;
  FCDataScan = 0;
  return false;
}

// Without a pending tag: the tag runs from the first "<" to the next ">"; a ">" before
// that "<" drops the text up to it. Waits for more text while the tag is open.
void TOFXTokenizer::CutTag() {
  const std::u16string_view text(FBuffer);
  if (FTagOpenAt == npos) {
    const size_t at = FindEither(text, std::max(FHead, FScan), u'<', u'>');
    if (at == text.size()) {
      FScan = at;
      if (LinesRemain())
        FNeedMore = true;
      else
        FHead = at;
      return;
    }
    if (text[at] == u'>') {
      FHead = at + 1;
      return;
    }
    FTagOpenAt = at;
    FScan = at + 1;
  }
  const size_t gt = FindEither(text, std::max(FScan, FTagOpenAt + 1), u'>', u'>');
  if (gt == text.size() && LinesRemain()) {
    FScan = gt;
    FNeedMore = true;
    return;
  }
  const size_t lt = FTagOpenAt;
  const size_t end = std::min(gt + 1, text.size());
  FTagLine = LineAt(lt);
  // A copy: taking the lines of its value may move the buffer.
  FTag.resize(end - lt);
  std::transform(text.begin() + static_cast<std::ptrdiff_t>(lt), text.begin() + static_cast<std::ptrdiff_t>(end),
                 FTag.begin(), UpperTagChar);
  FTagView = FTag;
  FHasTag = true;
  FAmpSeen = false;
  FTagOpenAt = npos;
  FHead = FScan = end;
}

}  // namespace statement
