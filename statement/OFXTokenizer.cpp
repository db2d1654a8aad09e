#include "statement/OFXTokenizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/CodePage.h"
#include "platform/Text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace statement {

namespace {

constexpr size_t npos = std::u16string::npos;
// Text already cut is dropped from the buffer once this much of it has gathered.
constexpr size_t kCompactAt = 1 << 14;
// Lines a step takes at most before it hands control back.
constexpr int kLinesPerStep = 16;
// Longest entity body worth looking at: "#x10FFFF", "#1114111", "quot".
constexpr size_t kMaxEntityLength = 10;

// The marks the cutting looks for, in each form of the text.
template <class Char>
struct TMarks;
template <>
struct TMarks<char> {
  static constexpr std::string_view CDataOpen = "<![CDATA[", CDataClose = "]]>", CommentOpen = "<!--",
                                    CommentClose = "-->";
};
template <>
struct TMarks<char16_t> {
  static constexpr std::u16string_view CDataOpen = u"<![CDATA[", CDataClose = u"]]>", CommentOpen = u"<!--",
                                       CommentClose = u"-->";
};

template <class Char>
char16_t Wide(Char c) {
  return static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(c));
}

// ASCII blanks and controls, and the no-break space, which text copied from a web page or
// typed as Option-Space has for its blanks.
template <class Char>
bool IsBlank(Char c) {
  const char16_t w = Wide(c);
  return w <= u' ' || w == u'\u00A0';
}

// Lines and values also lose the spaces beyond ASCII at their ends ("USD\u00A0"). Of those,
// a Latin-1 text can hold only the no-break space, which is a blank.
template <class Char>
bool IsTrimmed(Char c) {
  if constexpr (sizeof(Char) == 1)
    return IsBlank(c);
  else
    return platform::IsTrimBlank(Wide(c));
}

template <class Char>
std::basic_string_view<Char> TrimView(std::basic_string_view<Char> s) {
  const Char* first = s.data();
  const Char* last = first + s.size();
  while (first < last && IsTrimmed(*first)) ++first;
  while (last > first && IsTrimmed(last[-1])) --last;
  return {first, static_cast<size_t>(last - first)};
}

void AppendWide(std::u16string_view s, std::u16string& out) { out.append(s); }

void AppendWide(std::string_view s, std::u16string& out) {
  const size_t start = out.size();
  out.resize(start + s.size());
  platform::WidenLatin1(s.data(), s.size(), out.data() + start);
}

// The high bit of each lane of `word` (one character each) that equals `c`; lanes above
// a match may be marked too, so only the lowest mark is exact.
template <class Char>
uint64_t LanesEqual(uint64_t word, Char c) {
  constexpr int kLaneBits = 8 * sizeof(Char);
  constexpr uint64_t kOnes = ~uint64_t{0} / ((uint64_t{1} << kLaneBits) - 1);
  constexpr uint64_t kHighs = kOnes << (kLaneBits - 1);
  const uint64_t x = word ^ (kOnes * static_cast<std::make_unsigned_t<Char>>(c));
  return (x - kOnes) & ~x & kHighs;
}

// The position of the first `a` or `b` in `s` from `from` on; s.size() when there is
// none. Reads a word of characters at a time where their order in a word allows it, so
// `s` must be followed in memory by TOFXTokenizer::kPad characters that are neither.
template <class Char>
size_t FindEither(std::basic_string_view<Char> s, size_t from, Char a, Char b) {
  constexpr size_t kPerWord = sizeof(uint64_t) / sizeof(Char);
  static_assert(kPerWord <= TOFXTokenizer::kPad);
  size_t i = from;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i < s.size(); i += kPerWord) {
      uint64_t word;
      std::memcpy(&word, s.data() + i, sizeof word);
      const uint64_t found = LanesEqual(word, a) | LanesEqual(word, b);
      if (found) return i + static_cast<size_t>(std::countr_zero(found)) / (8 * sizeof(Char));
    }
    return s.size();
  }
  for (; i < s.size(); ++i)
    if (s[i] == a || s[i] == b) return i;
  return s.size();
}

template <class Char>
size_t Find(std::basic_string_view<Char> s, size_t from, Char c) {
  return FindEither(s, from, c, c);
}

// The end of the processing instruction at `lt` inside a value: the ">" of its "?>" when one
// comes before the next "<", so that a ">" of its own text (`<?pi a="1>7"?>`) adds no rest
// of it to the value; else its first ">", or the "<" met before any.
template <class Char>
size_t InstructionEnd(std::basic_string_view<Char> text, size_t lt) {
  const size_t gt = FindEither(text, lt + 2, Char('<'), Char('>'));
  if (gt == text.size() || text[gt] == Char('<') || text[gt - 1] == Char('?')) return gt;
  const size_t next = Find(text, gt, Char('<'));
  for (size_t close = Find(text, gt + 1, Char('>')); close < next; close = Find(text, close + 1, Char('>')))
    if (text[close - 1] == Char('?')) return close;
  return gt;
}

// Whether a "<" followed by `c` starts markup: a tag's name (a letter of any script), an end
// tag, "<!" or "<?". Any other "<" ("Price < 5", "<3", "Tea <£5", "<😀") is text of the
// value, as SGML reads it.
template <class Char>
bool StartsMarkup(Char c) {
  const char16_t w = Wide(c);
  if (w >= 0x80) return platform::IsLetterChar(w);  // ASCII here: the call is on every tag
  return (w >= u'A' && w <= u'Z') || (w >= u'a' && w <= u'z') || w == u'/' || w == u'!' || w == u'?';
}

// Whether a tag's name, without its "<", is the root element's: "OFX" or "OFC", also with a
// namespace prefix ("ofx:OFX"), as a schema-valid OFX 2 file writes it.
template <class Char>
bool IsRootName(std::basic_string_view<Char> name) {
  const size_t colon = name.find(Char(':'));
  if (colon != npos) {
    if (colon == 0) return false;
    name.remove_prefix(colon + 1);
  }
  return name.size() == 3 && name[0] == Char('O') && name[1] == Char('F') &&
         (name[2] == Char('X') || name[2] == Char('C'));
}

// Where the text after the root's start tag begins in `line`, or npos when the line holds
// none. The tag may carry attributes ("<OFX xmlns=...>"); a tag whose ">" is on a later
// line leaves them as text before the next tag, which is dropped.
template <class Char>
size_t AfterRootTag(std::basic_string_view<Char> line) {
  for (size_t lt = line.find(Char('<')); lt != npos; lt = line.find(Char('<'), lt + 1)) {
    size_t end = lt + 1;
    while (end < line.size() && line[end] != Char('>') && line[end] != Char('<') && !IsBlank(line[end])) ++end;
    if (!IsRootName(line.substr(lt + 1, end - lt - 1))) continue;
    const size_t gt = line.find(Char('>'), end);
    return gt == npos ? end : gt + 1;
  }
  return npos;
}

// A trimmed line that opens a tag other than "<!..." and "<?...", closed on the line before
// any other "<".
bool OpensTag(std::string_view trimmed) {
  if (trimmed.size() < 2 || trimmed[0] != '<' || !StartsMarkup(trimmed[1]) || trimmed[1] == '!' ||
      trimmed[1] == '?')
    return false;
  size_t i = 1;
#if defined(__SSE2__)
  // Most tags end within the eight bytes after the "<".
  if (trimmed.size() >= 9) {
    const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(trimmed.data() + 1));
    const int marks = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('>')),
                                                     _mm_cmpeq_epi8(v, _mm_set1_epi8('<')))) & 0xFF;
    if (marks != 0) return trimmed[1 + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(marks)))] == '>';
    i = 9;
  }
#endif
  for (; i < trimmed.size(); ++i)
    if (trimmed[i] == '<' || trimmed[i] == '>') return trimmed[i] == '>';
  return false;
}

// "<![CD", "<!-" and the like: a strict start of a CDATA or comment opening.
template <class Char>
bool StartsSection(std::basic_string_view<Char> rest) {
  const auto cdata = TMarks<Char>::CDataOpen, comment = TMarks<Char>::CommentOpen;
  return !rest.empty() && ((rest.size() < cdata.size() && cdata.starts_with(rest)) ||
                           (rest.size() < comment.size() && comment.starts_with(rest)));
}

void TrimInPlace(std::u16string& s) {
  const std::u16string_view trimmed = TrimView(std::u16string_view(s));
  const size_t first = static_cast<size_t>(trimmed.data() - s.data());
  s.erase(first + trimmed.size());
  s.erase(0, first);
}

char16_t UpperTagChar(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  return platform::UpCaseChar(c);
}

// A byte beyond ASCII, rare in a tag, takes the system's case tables, which are then loaded:
// a statement without one never loads them.
char16_t UpperTagChar(char c) { return UpperTagChar(static_cast<char16_t>(static_cast<unsigned char>(c))); }

// The bytes a plain value of the fast path may not hold: "<" and "&".
constexpr std::array<bool, 256> kEndsPlainValue = [] {
  std::array<bool, 256> table{};
  table['<'] = table['&'] = true;
  return table;
}();

// Widens `size` bytes at `from` into `to`; false when they hold "<" or "&", found soon
// after the first of them, so a long line of tags is not widened whole at each of its tags.
// Where SSE2 allows, a value of eight to sixteen is read as its first and last eight, a
// longer one sixteen at a time, the last sixteen overlapping those before.
bool WidenPlain(const char* from, size_t size, char16_t* to) {
  size_t i = 0;
  bool plain = true;
#if defined(__SSE2__)
  if (size >= 8) {
    const __m128i lt = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&'), zero = _mm_setzero_si128();
    int hits = 0;
    auto step = [&](size_t at) {
      const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + at));
      hits |= _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, amp)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), _mm_unpacklo_epi8(v, zero));
    };
    if (size <= 16) {  // the usual value: no loop
      step(0);
      step(size - 8);
      return hits == 0;
    }
    auto step16 = [&](size_t at) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
      hits |= _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, amp)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), _mm_unpacklo_epi8(v, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at + 8), _mm_unpackhi_epi8(v, zero));
    };
    for (; i + 16 <= size && hits == 0; i += 16) step16(i);
    if (i < size && hits == 0) step16(size - 16);
    return hits == 0;
  }
#endif
  for (; i < size && plain; ++i) {
    const auto c = static_cast<unsigned char>(from[i]);
    to[i] = c;
    plain = !kEndsPlainValue[c];
  }
  return plain;
}

// Upper-cases a tag's name from `line[at]` on into `tag[at]` on, up to the first ">" or "<"
// before `limit` (at most 63): returns its position, or `limit` when there is none. ASCII is
// done eight bytes at a time where SSE2 allows.
size_t UpperTagName(std::string_view line, size_t at, size_t limit, std::array<char16_t, 64>& tag) {
#if defined(__SSE2__)
  // ASCII bytes moved by `shift` put "a" to "z" first, each below `lowerEnd` as signed bytes.
  const __m128i gt = _mm_set1_epi8('>'), lt = _mm_set1_epi8('<'), zero = _mm_setzero_si128();
  const __m128i shift = _mm_set1_epi8(static_cast<char>(0x80 - 'a')), lowerEnd = _mm_set1_epi8(-0x80 + 26);
  const __m128i caseBit = _mm_set1_epi8(0x20);
  while (at + 8 <= limit) {
    const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line.data() + at));
    if ((_mm_movemask_epi8(v) & 0xFF) != 0) break;  // beyond ASCII: the table below
    const __m128i lower = _mm_cmplt_epi8(_mm_add_epi8(v, shift), lowerEnd);
    const __m128i upper = _mm_sub_epi8(v, _mm_and_si128(lower, caseBit));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(tag.data() + at), _mm_unpacklo_epi8(upper, zero));
    const int close = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, gt), _mm_cmpeq_epi8(v, lt))) & 0xFF;
    if (close != 0) return at + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(close)));
    at += 8;
  }
#endif
  for (; at < limit && line[at] != '>' && line[at] != '<'; ++at) tag[at] = UpperTagChar(line[at]);
  return at;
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

// The character a reference to 128-159 stands for: the Windows-1252 one, as a statement
// declaring CHARSET:1252 and HTML read it, where Unicode has only control characters.
long Windows1252Reference(long cp) {
  if (cp < 0x80 || cp > 0x9F) return cp;
  const char byte = static_cast<char>(cp);
  const std::u16string decoded = platform::DecodeCodePage(1252, std::string_view(&byte, 1));
  return decoded.size() == 1 ? decoded[0] : cp;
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
  AppendCodePoint(Windows1252Reference(cp), out);
  return true;
}

}  // namespace

TOFXTokenizer::TOFXTokenizer(const platform::TTextLines& lines)
    : FLines(lines), FLineCount(lines.size()), FNarrow(lines.IsNarrow()), FNarrowBuffer(kPad, '\0'), FBuffer(kPad, u'\0') {}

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

// KeepValue() for a value that lies elsewhere: a copy, which Value() then refers to.
size_t TOFXTokenizer::KeepCopy() {
  const size_t start = Keep(FValueView);
  FValueView = Kept(start, FKeptEnd - start);
  return start;
}

size_t TOFXTokenizer::Keep(std::u16string_view text) {
  const size_t start = FKeptEnd;
  std::copy(text.begin(), text.end(), ValueRoom(text.size()));
  FKeptEnd += text.size();
  return start;
}

void TOFXTokenizer::GrowValueRoom(size_t size) {
  FLineValue.resize(std::max(size, 2 * FLineValue.size()));
}

// Drops the text already cut so that the buffer holds only what is still to be read.
template <class Char>
void TOFXTokenizer::Compact(TBuffer<Char>& buffer) {
  if (FHead == 0) return;
  buffer.erase(0, FHead);
  auto shift = [this](size_t& scan) { scan = scan > FHead ? scan - FHead : 0; };
  shift(FScan);
  shift(FCDataScan);
  shift(FTagEndScan);
  if (FTagOpenAt != npos) FTagOpenAt -= FHead;
  FDropped += FHead;
  FHead = 0;
  size_t gone = 0;
  while (gone + 1 < FLineStarts.size() && FLineStarts[gone + 1] <= FDropped) ++gone;
  FLineStarts.erase(FLineStarts.begin(), FLineStarts.begin() + static_cast<std::ptrdiff_t>(gone));
  FFirstBufferedLine += gone;
}

// The line holding buffer position `pos`, nearly always one of the last lines taken.
size_t TOFXTokenizer::LineAt(size_t pos) {
  if (FLineStarts.empty()) return FLine;
  const size_t at = FDropped + pos;
  for (size_t i = FLineStarts.size(); i-- > 0;)
    if (FLineStarts[i] <= at) return FFirstBufferedLine + i;
  return FFirstBufferedLine;
}

template <class Char>
TOFXTokenizer::TView<Char> TOFXTokenizer::WithoutPadding(TView<Char> trimmed) const {
  return FPadding.Cut(trimmed, [](TView<Char> v) { return TrimView(v); });
}

// Line i of a narrow text, trimmed, kept at hand: the line the fast path looks ahead at is
// the one it takes next. Inlined: the fast path calls it for every line.
[[gnu::always_inline]] inline std::string_view TOFXTokenizer::TrimNarrowLine(size_t i) {
  FTrimmed = WithoutPadding(TrimView(FLines.NarrowLine(i)));
  FTrimmedAt = i;
  return FTrimmed;
}

// TrimNarrowLine(), of the line at hand when it is that one.
[[gnu::always_inline]] inline std::string_view TOFXTokenizer::TrimmedNarrowLine(size_t i) {
  return i == FTrimmedAt ? FTrimmed : TrimNarrowLine(i);
}

template <>
std::string_view TOFXTokenizer::LineOf<char>(size_t i) {
  return FLines.NarrowLine(i);
}

template <>
std::u16string_view TOFXTokenizer::LineOf<char16_t>(size_t i) {
  return FLines.Line(i, FLineScratch);
}

template <class Char>
void TOFXTokenizer::TakeLine(TBuffer<Char>& buffer) {
  if (FHead >= kCompactAt) Compact(buffer);
  while (LinesRemain()) {
    const size_t i = FLine++;
    TView<Char> line = LineOf<Char>(i);
    if (!FStarted) {
      const size_t after = AfterRootTag(line);
      if (after == npos) continue;
      FStarted = true;
      line.remove_prefix(after);
      FPadding.Take(TrimView(line));
    }
    if (FLineStarts.empty()) FFirstBufferedLine = FLine;
    FLineStarts.push_back(FDropped + buffer.size() - kPad);
    buffer.insert(buffer.size() - kPad, WithoutPadding(TrimView(line)));
    return;
  }
}

bool TOFXTokenizer::StepAny() {
  FFastLine = npos;
  if (!FNarrow) return StepIn(FBuffer, 0);
  // Plain lines first, while nothing is buffered or pending; they count against the lines
  // a step may take as buffered ones do.
  int took = 0;
  if (FStarted && !FHasTag && FHead == BufferSize()) {
    for (; took < kLinesPerStep && LinesRemain(); ++took) {
      const std::string_view line = TrimmedNarrowLine(FLine);
      const bool cut = !line.empty();
      if (cut && !CutWholeLine(line, FLine + 1)) break;
      ++FLine;
      if (!FLineStarts.empty()) DropBuffered();
      if (cut) return true;
    }
  }
  return StepIn(FNarrowBuffer, took);
}

// Cuts as Step() does, `took` lines having been taken in this step already.
template <class Char>
bool TOFXTokenizer::StepIn(TBuffer<Char>& buffer, int took) {
  for (;;) {
    if (FNeedMore) {
      if (took == kLinesPerStep) return false;
      FNeedMore = false;
      TakeLine(buffer);
      ++took;
    }
    const TView<Char> text(buffer.data(), buffer.size() - kPad);
    if (FHead >= text.size()) {
      if (FHasTag && !LinesRemain()) return CutValue(text, text.size());
      FNeedMore = true;
      if (!LinesRemain()) return false;
      continue;
    }
    if (!FHasTag) {
      if constexpr (std::is_same_v<Char, char>) {
        if (CutBufferedLine(text)) return true;
      }
      CutTag(text);
    } else if (const size_t lt = FindValueEnd(text); lt != npos && CutValue(text, lt)) {
      return true;
    }
  }
}

// Without a pending tag: the fast path for a tag opening the rest of the last line taken.
bool TOFXTokenizer::CutBufferedLine(std::string_view text) {
  if (text[FHead] != '<' || FLineStarts.empty() || FDropped + FHead < FLineStarts.back()) return false;
  if (!CutWholeLine(text.substr(FHead), FLine)) return false;
  // All of the buffer is cut: dropped, for the usual step that follows.
  FHead = text.size();
  FTagOpenAt = npos;
  DropBuffered();
  return true;
}

// The fast path. `line` is what remains to be cut of line `lineNumber` (counted from 1,
// trimmed, the lines after it not taken yet) and nothing else is pending. When it is a
// tag closed on the line followed by a value without "<" or "&", and the next line that
// is not blank opens a tag other than "<!...", the value ends with the line: the pair is
// cut as the general path would cut it. False otherwise, with only scratch room changed.
bool TOFXTokenizer::CutWholeLine(std::string_view line, size_t lineNumber) {
  // "<!...": a comment may hold tags and run over lines.
  if (line.size() < 2 || line[0] != '<' || line[1] == '!') return false;
  // The tag is upper-cased as it is searched; a long one is left to the general path.
  std::array<char16_t, 64>& tag = FShortTag;  // its "<" is in place
  const size_t limit = std::min(line.size(), tag.size() - 1);
  const size_t gt = UpperTagName(line, 1, limit, tag);
  if (gt == limit || line[gt] != '>') return false;  // no ">", or a "<" before it
  tag[gt] = u'>';
  size_t next = lineNumber;  // the index of the line after it
  std::string_view after;
  while (next < FLineCount && (after = TrimNarrowLine(next)).empty()) ++next;
  if (!OpensTag(after)) return false;

  // The value is widened and checked in one pass, into room kept from line to line.
  size_t first = gt + 1;
  while (first < line.size() && IsTrimmed(line[first])) ++first;
  const size_t size = line.size() - first;
  char16_t* value = ValueRoom(size);
  if (!WidenPlain(line.data() + first, size, value)) return false;
  FTagView = std::u16string_view(tag.data(), gt + 1);
  FValueView = std::u16string_view(value, size);
  FTagLine = lineNumber;
  FValueLine = size == 0 ? next + 1 : lineNumber;
  FHasTag = true;
  // Every caller takes the line on; the next one is then at hand unless blank lines were
  // skipped.
  FFastLine = next;
  return true;
}

// Forgets the buffered text, all of it cut, before lines are taken past the buffer.
void TOFXTokenizer::DropBuffered() {
  FNarrowBuffer.erase(0, FHead);
  FDropped += FHead;
  FHead = FScan = FTagEndScan = 0;
  FLineStarts.clear();
}

// Without a pending tag: the tag runs from the first "<" to the next ">", a comment to its
// "-->"; text before it, a stray ">" included, is dropped. Waits for more text while the tag is open.
template <class Char>
void TOFXTokenizer::CutTag(TView<Char> text) {
  if (FTagOpenAt == npos) {
    const size_t at = Find(text, std::max(FHead, FScan), Char('<'));
    FScan = at;
    if (at == text.size()) {
      if (LinesRemain())
        FNeedMore = true;
      else
        FHead = at;
      return;
    }
    FTagOpenAt = at;
  }
  size_t gt = 0;
  if (!FindTagEnd(text, gt)) {
    FNeedMore = true;
    return;
  }
  const size_t lt = FTagOpenAt;
  const size_t end = std::min(gt + 1, text.size());
  FTagLine = LineAt(lt);
  // A copy: taking the lines of its value may move the buffer.
  FTag.resize(end - lt);
  std::transform(text.begin() + static_cast<std::ptrdiff_t>(lt), text.begin() + static_cast<std::ptrdiff_t>(end),
                 FTag.begin(), [](Char c) { return UpperTagChar(c); });
  FTagView = FTag;
  FHasTag = true;
  FAmpSeen = false;
  FTagOpenAt = npos;
  FHead = FScan = end;
}

// The ">" that ends the tag opened at FTagOpenAt, text.size() when the input ends first:
// the first one, or for a comment the one of its "-->", so that the tags a comment holds
// (transactions left out of a statement) are no part of it. False, with the place to
// search from noted, while the lines still to be taken may hold it.
template <class Char>
bool TOFXTokenizer::FindTagEnd(TView<Char> text, size_t& gt) {
  const TView<Char> rest = text.substr(FTagOpenAt);
  const auto open = TMarks<Char>::CommentOpen;
  if (rest.size() < open.size() && open.starts_with(rest) && LinesRemain()) return false;
  if (rest.starts_with(open)) {
    const auto close = TMarks<Char>::CommentClose;
    const size_t at = text.find(close, std::max(FScan, FTagOpenAt + open.size()));
    if (at != npos) {
      gt = at + close.size() - 1;
      return true;
    }
    // A "-->" cut by the line end is found from the last characters on.
    FScan = std::max(FTagOpenAt + open.size(), text.size() - std::min(text.size(), close.size() - 1));
    gt = text.size();
    return !LinesRemain();
  }
  // A tag ends before a "<" met ahead of its ">" ("</MEMO" on the line before "</STMTTRN>",
  // a line of "<STMTTRN" alone), as an unclosed tag of SGML, so that it does not swallow
  // that tag.
  const size_t from = std::max(FScan, FTagOpenAt + 1);
  gt = FindEither(text, from, Char('<'), Char('>'));
  if (gt < text.size() && text[gt] == Char('<')) {
    --gt;
    return true;
  }
  if (gt < text.size() || !LinesRemain()) return true;
  FScan = gt;
  return false;
}

// With a pending tag: the "<" that ends its value, or npos (and more text wanted) when
// none was taken yet or what follows the last "<" is not. Notes on the way whether the
// value holds a "&".
template <class Char>
size_t TOFXTokenizer::FindValueEnd(TView<Char> text) {
  size_t lt = std::max(FHead, FScan);
  for (;; ++lt) {
    lt = FAmpSeen ? Find(text, lt, Char('<')) : FindEither(text, lt, Char('<'), Char('&'));
    if (lt < text.size() && text[lt] == Char('&')) {
      FAmpSeen = true;
      continue;
    }
    if (lt + 1 >= text.size()) break;
    if (!StartsMarkup(text[lt + 1])) continue;
    // A start tag or "<?...>" ends at its ">"; one that meets another "<" first is text
    // ("Shop <Main St" on the line before the next tag), so that it does not swallow that
    // tag. An end tag ends at that "<" (see FindTagEnd).
    if (text[lt + 1] == Char('!')) break;
    if (text[lt + 1] == Char('/') && lt + 2 < text.size() && platform::IsLetterChar(Wide(text[lt + 2]))) break;
    const size_t from = lt == FScan ? std::max(lt + 1, FTagEndScan) : lt + 1;
    const size_t end = FindEither(text, from, Char('<'), Char('>'));
    if (end == text.size() && LinesRemain()) {
      FScan = lt;
      FTagEndScan = end;
      FNeedMore = true;
      return npos;
    }
    FTagEndScan = 0;
    if (end == text.size() || text[end] == Char('>') || IsUnclosedTagLine(text, lt, end)) break;
  }
  FScan = lt;
  if (lt + 1 >= text.size() && LinesRemain()) {
    FNeedMore = true;
    return npos;
  }
  return lt;
}

// Whether the "<" at `lt`, which meets the "<" at `next` before any ">", opens a start tag
// missing its ">": it starts a line, and a name without blanks runs up to `next` ("<STMTTRN"
// on a line of its own, "<STMTTRN<TRNTYPE>"). Text such as "Shop <Main St" or a line "<b c"
// stays text of the value.
template <class Char>
bool TOFXTokenizer::IsUnclosedTagLine(TView<Char> text, size_t lt, size_t next) const {
  if (!IsLineStart(lt)) return false;
  return std::none_of(text.begin() + static_cast<std::ptrdiff_t>(lt + 1),
                      text.begin() + static_cast<std::ptrdiff_t>(next), [](Char c) { return IsBlank(c); });
}

bool TOFXTokenizer::IsLineStart(size_t pos) const {
  return std::binary_search(FLineStarts.begin(), FLineStarts.end(), FDropped + pos);
}

// Appends `s` to the value, widened and, when `decode`, with its entities decoded.
template <class Char>
void TOFXTokenizer::AppendValue(TView<Char> s, bool decode) {
  if (!decode) {
    AppendWide(s, FValue);
  } else if constexpr (std::is_same_v<Char, char16_t>) {
    AppendDecoded(s, FValue);
  } else {
    FWidened.clear();
    AppendWide(s, FWidened);
    AppendDecoded(FWidened, FValue);
  }
}

// With a pending tag: the value is the text before the "<" at `lt`.
template <class Char>
bool TOFXTokenizer::CutValue(TView<Char> text, size_t lt) {
  const TView<Char> rest = text.substr(lt);
  if (rest.size() < 2 || rest[1] == Char('!')) {
    if (rest.starts_with(TMarks<Char>::CDataOpen)) return CutSection(text, lt, false);
    if (rest.starts_with(TMarks<Char>::CommentOpen)) return CutSection(text, lt, true);
    if (StartsSection(rest) && LinesRemain()) {
      FNeedMore = true;  // may be the start of a CDATA section or comment cut by the line end
      return false;
    }
    if (rest.size() > 2 && rest[2] == Char('>')) {  // "<!>", an empty comment
      GoOnAfter(text, lt, lt + 3);
      return false;
    }
  }
  // A processing instruction ("12<?x?>.50") adds nothing either. One that meets a "<" before
  // its ">" (a line "<?x" before "<MEMO>") ends the value there and is a tag, so that it does
  // not swallow the next one.
  if (rest.size() > 2 && rest[1] == Char('?')) {
    const size_t gt = InstructionEnd(text, lt);
    if (gt < text.size() && text[gt] == Char('>')) {
      GoOnAfter(text, lt, gt + 1);
      return false;
    }
  }
  const TView<Char> raw = text.substr(FHead, lt - FHead);
  if (FInValue) {
    AppendValue(raw, true);
    TrimInPlace(FValue);
    FValueView = FValue;
  } else {
    const TView<Char> trimmed = TrimView(raw);
    FValueLine = LineAt(FHead + static_cast<size_t>(trimmed.data() - raw.data()));
    if constexpr (std::is_same_v<Char, char16_t>) {
      if (!FAmpSeen) {
        FValueView = trimmed;
        EndValue(text, lt);
        return true;
      }
    }
    FValue.clear();
    AppendValue(trimmed, FAmpSeen);
    FValueView = FValue;
  }
  FInValue = false;
  EndValue(text, lt);
  return true;
}

// The "<" at `lt` that ended a value opens the next tag.
template <class Char>
void TOFXTokenizer::EndValue(TView<Char> text, size_t lt) {
  FHead = lt;
  if (lt < text.size()) {
    FTagOpenAt = lt;
    FScan = lt + 1;
  }
}

// A CDATA section inside a value: its text joins the value unchanged. A comment inside one
// ("-12<!-- c -->.50") adds nothing, and the value goes on after it.
template <class Char>
bool TOFXTokenizer::CutSection(TView<Char> text, size_t lt, bool comment) {
  const size_t from = lt + (comment ? TMarks<Char>::CommentOpen : TMarks<Char>::CDataOpen).size();
  const auto closeMark = comment ? TMarks<Char>::CommentClose : TMarks<Char>::CDataClose;
  const size_t closeSize = closeMark.size();
  size_t close = text.find(closeMark, std::max(from, FCDataScan));
  size_t next = close + closeSize;
  if (close == npos) {
    if (LinesRemain()) {
      FCDataScan = std::max(from, text.size() - std::min(text.size(), closeSize - 1));
      FNeedMore = true;
      return false;
    }
    close = next = text.size();
  }
  GoOnAfter(text, lt, next);
  if (!comment) AppendValue(text.substr(from, close - from), false);
  FCDataScan = 0;
  return false;
}

// Markup inside a value, from the "<" at `lt` to `next`: the text before it joins the value,
// which goes on after it.
template <class Char>
void TOFXTokenizer::GoOnAfter(TView<Char> text, size_t lt, size_t next) {
  if (!FInValue) {
    FValue.clear();
    FInValue = true;
    FValueLine = LineAt(FHead);
  }
  AppendValue(text.substr(FHead, lt - FHead), true);
  FHead = next;
}

}  // namespace statement
