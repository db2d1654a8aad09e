#include "statement/OFXTokenizer.h"

#include <algorithm>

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
  FTag.clear();
  FValue.clear();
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
  shift(FLtScan);
  shift(FGtScan);
  shift(FCDataScan);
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
  if (FNeedMore) {
    FNeedMore = false;
    TakeLine();
  }
  if (FHead >= FBuffer.size()) {
    if (FHasTag && !LinesRemain()) return CutValue(FBuffer.size());
    FNeedMore = true;
    return false;
  }
  size_t lt = FBuffer.find(u'<', std::max(FHead, FLtScan));
  if (lt == npos) {
    if (LinesRemain()) {
      FLtScan = FBuffer.size();
      FNeedMore = true;
      return false;
    }
    lt = FBuffer.size();
  }
  FLtScan = lt;
  if (FHasTag) return CutValue(lt);
  CutTag(lt);
  return false;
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
  if (!FInValue) {
    size_t lead = 0;
    while (lead < raw.size() && IsBlank(raw[lead])) ++lead;
    FValueLine = LineAt(FHead + lead);
  }
  if (FInValue) {
    AppendDecoded(raw, FValue);
    TrimInPlace(FValue);
  } else {
    FValue.clear();
    AppendDecoded(TrimView(raw), FValue);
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

// Without a pending tag: the tag runs from the "<" at `lt` to the first ">"; a ">" before
// the "<" drops the text up to it.
void TOFXTokenizer::CutTag(size_t lt) {
  size_t gt = FBuffer.find(u'>', std::max(FHead, FGtScan));
  if (gt == npos) {
    if (LinesRemain()) {
      FGtScan = FBuffer.size();
      FNeedMore = true;
      return;
    }
    gt = FBuffer.size();
  }
  const size_t end = std::min(gt + 1, FBuffer.size());
  if (gt > lt) {
    FTagLine = LineAt(lt);
    FTag.resize(end - lt);
    std::transform(FBuffer.begin() + static_cast<std::ptrdiff_t>(lt),
                   FBuffer.begin() + static_cast<std::ptrdiff_t>(end), FTag.begin(), UpperTagChar);
    FHasTag = true;
  }
  FHead = end;
}

}  // namespace statement
