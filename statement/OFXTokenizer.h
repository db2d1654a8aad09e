// Cuts the lines of an OFX-family file into tag and value pairs. The SGML form (values
// without closing tags) and the XML form read alike: after the root tag "<OFX>" or "<OFC>"
// (which may carry attributes or a namespace prefix), lines are trimmed and glued without
// a separator; a tag is the upper-cased text from "<" to ">" (a comment's to its "-->"),
// brackets included, and its value the trimmed text up to the next "<", with character
// entities decoded, CDATA sections taken literally and comments and processing
// instructions inside it left out.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextLines.h"
#include "statement/CellPadding.h"

namespace statement {

class TOFXTokenizer {
 public:
  explicit TOFXTokenizer(const platform::TTextLines& lines);

  // True while lines remain to be taken, buffered text remains to be cut, or a tag read
  // last still waits for its value.
  bool HasInput() const { return FLine < FLineCount || FHead < BufferSize() || FHasTag; }
  // Cuts until a tag and its value are complete (true) or a few more lines were taken
  // (false), so a caller looping while HasInput() always ends. A tag that ends the input
  // gets an empty value.
  bool Step() {
    // The usual step, inlined: the line after one the fast path cut, trimmed by its look
    // ahead, is a pair the fast path cuts too (see StepAny).
    if (FLine == FFastLine && !FHasTag && CutWholeLine(FTrimmed, FLine + 1)) {
      ++FLine;
      return true;
    }
    return StepAny();
  }
  // The complete pair, valid from a Step() that returned true until ClearPair(). The value
  // is a view of the buffered text where it needs no decoding or widening, or of room the
  // fast path keeps.
  std::u16string_view Tag() const { return FTagView; }
  std::u16string_view Value() const { return FValueView; }
  void ClearPair() {
    FHasTag = false;
    FInValue = false;
    FValueView = {};
  }
  // Keeps the value, or `text`, in room that lasts until ReleaseKept() and returns where it
  // lies for Kept(). A value of the fast path is kept where it was widened, without a copy.
  size_t KeepValue() {
    const size_t start = FKeptEnd;
    if (FValueView.data() != FLineValue.data() + start) return KeepCopy();
    FKeptEnd += FValueView.size();
    return start;
  }
  size_t Keep(std::u16string_view text);
  std::u16string_view Kept(size_t start, size_t size) const { return {FLineValue.data() + start, size}; }
  void ReleaseKept() { FKeptEnd = 0; }
  // Characters kept since ReleaseKept().
  size_t KeptSize() const { return FKeptEnd; }
  // True once the line holding the root tag was taken.
  bool Started() const { return FStarted; }
  // The lines (from 1) of the last tag's "<" and of the first character of the value.
  size_t TagLine() const { return FTagLine; }
  size_t ValueLine() const { return FValueLine; }

  // Appends `s` to `out` with the character entities &lt; &gt; &quot; &apos; &amp;
  // (any letter case), &#NN; and &#xHH; decoded (128 to 159 as the Windows-1252 characters);
  // anything else is copied unchanged.
  static void AppendDecoded(std::u16string_view s, std::u16string& out);

  // NUL characters kept after the buffered text, so that it can be searched a word at a time.
  static constexpr size_t kPad = 8;

 private:
  // The cutting works on the glued text as the lines hold it: one byte per character
  // (Char = char) or UTF-16 (Char = char16_t).
  template <class Char>
  using TBuffer = std::basic_string<Char>;
  template <class Char>
  using TView = std::basic_string_view<Char>;

  bool LinesRemain() const { return FLine < FLineCount; }
  // Step() where the usual step does not apply: the first plain line, one after blank
  // lines, and everything the general path cuts.
  bool StepAny();
  size_t BufferSize() const { return (FNarrow ? FNarrowBuffer.size() : FBuffer.size()) - kPad; }
  template <class Char>
  bool StepIn(TBuffer<Char>& buffer, int took);
  bool CutBufferedLine(std::string_view text);
  bool CutWholeLine(std::string_view line, size_t lineNumber);
  std::string_view TrimNarrowLine(size_t i);
  std::string_view TrimmedNarrowLine(size_t i);
  void DropBuffered();
  template <class Char>
  TView<Char> LineOf(size_t i);
  template <class Char>
  TView<Char> WithoutPadding(TView<Char> trimmed) const;
  template <class Char>
  void TakeLine(TBuffer<Char>& buffer);
  template <class Char>
  void Compact(TBuffer<Char>& buffer);
  template <class Char>
  void CutTag(TView<Char> text);
  template <class Char>
  bool FindTagEnd(TView<Char> text, size_t& gt);
  template <class Char>
  size_t FindValueEnd(TView<Char> text);
  template <class Char>
  bool IsUnclosedTagLine(TView<Char> text, size_t lt, size_t next) const;
  bool IsLineStart(size_t pos) const;
  template <class Char>
  bool CutValue(TView<Char> text, size_t lt);
  template <class Char>
  void EndValue(TView<Char> text, size_t lt);
  template <class Char>
  bool CutSection(TView<Char> text, size_t lt, bool comment);
  template <class Char>
  void GoOnAfter(TView<Char> text, size_t lt, size_t next);
  template <class Char>
  void AppendValue(TView<Char> s, bool decode);
  size_t LineAt(size_t pos);
  // Room for `size` characters after the kept values.
  char16_t* ValueRoom(size_t size) {
    if (FLineValue.size() < FKeptEnd + size) GrowValueRoom(FKeptEnd + size);
    return FLineValue.data() + FKeptEnd;
  }
  void GrowValueRoom(size_t size);
  size_t KeepCopy();

  const platform::TTextLines& FLines;
  const size_t FLineCount;  // of FLines, which do not change while they are cut
  const bool FNarrow;
  size_t FLine = 0;
  bool FStarted = false;
  // Separators a spreadsheet added after every line: the run of one after the root's start
  // tag ("<OFX>,"). At most as many are left out at the end of each line.
  TCellPadding FPadding;
  bool FNeedMore = true;
  std::u16string FLineScratch;  // a narrow line widened
  std::string FNarrowBuffer;    // the glued text of narrow lines, then kPad NULs
  std::u16string FBuffer;       // the glued text of wide lines, then kPad NULs
  std::u16string FWidened;      // narrow text on its way to decoding
  size_t FHead = 0;       // start of the text still to be cut
  size_t FScan = 0;       // the text from FHead to here holds nothing the current state looks for
  size_t FTagOpenAt = std::u16string::npos;  // the "<" of a tag whose ">" was not taken yet
  size_t FCDataScan = 0;  // no "]]>" or "-->" before this position inside an open section
  // No "<" or ">" between the "<" at FScan and this position, while a value waits for the
  // lines that tell whether that "<" opens a tag; 0 otherwise.
  size_t FTagEndScan = 0;
  bool FHasTag = false;
  bool FInValue = false;  // a value is being collected across CDATA sections or comments
  bool FAmpSeen = false;  // the pending value holds a "&"
  std::u16string FTag;    // upper-cased
  std::array<char16_t, 64> FShortTag{u'<'};  // a tag of the fast path, upper-cased
  std::u16string_view FTagView;
  std::u16string FValue;  // a value widened, decoded or collected across sections
  // Kept values, then room for the value of the fast path, longer than they are.
  std::u16string FLineValue;
  size_t FKeptEnd = 0;
  std::u16string_view FValueView;
  // Where the buffered lines start, counted from the first text ever buffered; only lines
  // still in the buffer are kept, the first of them being line FFirstBufferedLine.
  std::vector<size_t> FLineStarts;
  size_t FFirstBufferedLine = 0;
  size_t FDropped = 0;  // characters compacted away before the buffer's start
  size_t FTagLine = 0;
  size_t FValueLine = 0;
  size_t FTrimmedAt = std::u16string::npos;  // the line FTrimmed holds, trimmed
  std::string_view FTrimmed;
  // The line after the last one the fast path cut, when it is the line FTrimmed holds: not
  // blank, nothing buffered (the buffer dropped) or pending before it. Only the general
  // path unsets it.
  size_t FFastLine = std::u16string::npos;
};

}  // namespace statement
