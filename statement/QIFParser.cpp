#include "statement/QIFParser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/DateTime.h"
#include "platform/KeptHeaders.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "statement/AmountHelper.h"
#include "statement/CellPadding.h"
#include "statement/DateHelper.h"

namespace statement {

namespace {

uint8_t gRemapPayee = kRemapKeep;
uint8_t gRemapMemo = kRemapKeep;
uint8_t gRemapCheck = kRemapKeep;
uint8_t gRemapCategory = kRemapKeep;

// The most room reserved for a record's texts before they come.
constexpr size_t kMaxReservedUnits = 512;

// No written date comes near this length; longer D texts are not read at all.
constexpr size_t kMaxDateText = 64;

const char16_t* const kMemorizedAccount = u"Memorized(Internal)";

enum class TSection { None, Option, Account, Categories, Classes, Memorized, Prices, Ignored, Securities, Transactions };

// Spaces beyond ASCII count as blanks: text copied from a web page has them, and files joined
// into one keep the byte-order marks of the later ones.
inline bool IsBlank(char16_t c) { return platform::IsTrimBlank(c); }

// The blanks a date is read without: the space and the wide ones.
inline bool IsDateBlank(char16_t c) { return c == u' ' || platform::IsWideBlank(c); }

std::u16string_view TrimView(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return {s.data() + b, e - b};
}

// A trimmed line without the double quotes getQIFValue drops.
std::u16string_view Unquote(std::u16string_view line) {
  if (line.empty() || line.front() != u'"') return line;
  line.remove_prefix(1);
  if (!line.empty() && line.back() == u'"') line.remove_suffix(1);
  return line;
}

// A trimmed line without the double quotes a spreadsheet puts around a cell holding a comma
// or a quote, with the quotes it doubled inside made single again (in `room`, when there are).
std::u16string_view WithoutCellQuotes(std::u16string_view line, std::u16string& room) {
  if (line.size() < 2 || line.front() != u'"' || line.back() != u'"') return line;
  const std::u16string_view inner = line.substr(1, line.size() - 2);
  if (inner.find(u"\"\"") == std::u16string_view::npos) return line;
  room.clear();
  for (size_t i = 0; i < inner.size(); ++i) {
    room += inner[i];
    if (inner[i] == u'"' && i + 1 < inner.size() && inner[i + 1] == u'"') ++i;
  }
  return room;
}

// The field code getQIFValue gives a raw line, without copying the line.
std::u16string_view FieldCode(std::u16string_view line) {
  line = Unquote(TrimView(line));
  if (line.empty()) return {};
  return line.substr(0, line.front() == u'K' ? 2 : 1);
}

// Account kinds of the type texts QIF headers and account blocks use.
std::optional<uint8_t> AccountKind(std::u16string_view type) {
  const std::u16string t = platform::UpperCase(type);
  if (t == u"BANK") return 1;
  if (t == u"CCARD") return 2;
  if (t == u"CASH") return 3;
  if (t == u"INVST") return 4;
  if (t == u"OTH A") return 5;
  if (t == u"OTH L") return 6;
  return std::nullopt;
}

const char16_t* TransTypeText(std::u16string_view tag) {
  if (tag == u"KC") return u"Check transaction";
  if (tag == u"KD") return u"Deposit transaction";
  if (tag == u"KP") return u"Payment transaction";
  if (tag == u"KI") return u"Investment transaction";
  if (tag == u"KE") return u"Electronic payee transaction";
  return nullptr;
}

// getQIFValue's split of a line without blanks at its ends. `splitMemo`: an "M" line is
// split at a ":" as a "!" line is; the reader itself reads only headers' SubTag and puts M
// lines whole into the memo.
inline TagValue SplitTrimmedLine(std::u16string_view line, bool splitMemo) {
  line = Unquote(line);
  if (line.empty()) return {};
  const size_t codeLength = line.front() == u'K' ? std::min<size_t>(2, line.size()) : 1;
  const std::u16string_view full = line.substr(codeLength);
  const char16_t code = codeLength == 1 ? line.front() : u'\0';
  if (code == u'!' || (splitMemo && code == u'M')) {
    const size_t colon = full.find(u':');
    if (colon != std::u16string_view::npos)
      return {line.substr(0, codeLength), TrimView(full.substr(0, colon)), TrimView(full.substr(colon + 1)), full};
  }
  // Built from the parts at once: a copy of one member to another would go through memory.
  return {line.substr(0, codeLength), {}, full, full};
}

inline TagValue SplitLine(std::u16string_view line, bool splitMemo) {
  return SplitTrimmedLine(TrimView(line), splitMemo);
}

// The one-character field code of a line read by SplitLine, or 0 ("KC" and the like, or none).
char16_t Code(const TagValue& tv) { return tv.Tag.size() == 1 ? tv.Tag[0] : u'\0'; }

bool IsHeader(const TagValue& tv) {
  if (tv.Tag != u"!") return false;
  const std::u16string sub = platform::UpperCase(tv.SubTag);
  const std::u16string value = platform::UpperCase(tv.Value);
  if (sub == u"TYPE") return true;
  if (sub == u"OPTION" || sub == u"CLEAR") return value == u"AUTOSWITCH";
  return sub.empty() && value == u"ACCOUNT";
}

// Reads held lines. A narrow text is widened a run of lines at a time (they lie one after
// the other), into two buffers taken in turn by run, so that a line and the next one stay
// readable together; a run too long for that has its lines widened one by one, into two
// buffers taken in turn by line. The buffers only grow.
class TLineCursor {
 public:
  explicit TLineCursor(const platform::TTextLines& lines) : FLines(lines) {}
  size_t size() const { return FLines.size(); }
  std::u16string_view operator[](size_t i) const {
    if (!FLines.IsNarrow()) return FLines.Line(i, FLong[0].scratch);  // a view of the text itself
    const size_t first = i / kRunLines * kRunLines;
    TRun& run = FRuns[i / kRunLines & 1];
    if (run.first != first) [[unlikely]]
      WidenRun(run, first);
    const std::string_view narrow = FLines.NarrowLine(i);
    if (!run.base) [[unlikely]]
      return LongRunLine(i, narrow);
    return {run.wide.data() + (narrow.data() - run.base), narrow.size()};
  }

 private:
  static constexpr size_t kRunLines = 64;
  static constexpr size_t kMaxRunChars = size_t{1} << 14;

  struct TRun {
    size_t first = SIZE_MAX;      // the run's first line
    const char* base = nullptr;   // where its widened characters start; null for a long run
    std::u16string wide;
  };
  struct TLine {
    size_t line = SIZE_MAX;
    std::u16string scratch;
    std::u16string_view view;
  };

  [[gnu::noinline]] void WidenRun(TRun& run, size_t first) const {
    const size_t last = std::min(first + kRunLines, FLines.size()) - 1;
    const std::string_view lastLine = FLines.NarrowLine(last);
    const char* const begin = FLines.NarrowLine(first).data();
    const size_t chars = lastLine.data() + lastLine.size() - begin;
    run.first = first;
    run.base = chars <= kMaxRunChars ? begin : nullptr;
    if (run.base) Widen(std::string_view(begin, chars), run.wide);
  }

  std::u16string_view LongRunLine(size_t i, std::string_view narrow) const {
    TLine& b = FLong[i & 1];
    if (b.line != i) {
      b.view = Widen(narrow, b.scratch);
      b.line = i;
    }
    return b.view;
  }

  static std::u16string_view Widen(std::string_view narrow, std::u16string& scratch) {
    if (scratch.size() < narrow.size()) scratch.resize(std::max(narrow.size(), 2 * scratch.size()));
    platform::WidenLatin1(narrow.data(), narrow.size(), scratch.data());
    return {scratch.data(), narrow.size()};
  }

  const platform::TTextLines& FLines;
  mutable TRun FRuns[2];
  mutable TLine FLong[2];
};

// A statement names a QIF section somewhere or ends a record with "^"; other text
// (CSV, OFX, prose, binary data) is not read as one.
template <class TList>
bool LooksLikeQif(const TList& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    const std::u16string_view line = Unquote(TrimView(list[i]));
    if (line.empty()) continue;
    if (line.front() == u'^') return true;
    if (line.front() == u'!' && IsHeader(SplitLine(line, false))) return true;
  }
  return false;
}

// The blank line that ends the block of mail headers starting at `i` (a mail part saved with
// its headers: one of them "Content-..." or "MIME-Version"), when the part's text follows it,
// a QIF header or, in a file without headers, its first record; 0 otherwise. A header folded
// onto lines that start with a blank is one header.
template <class TList>
size_t EndOfMailHeaders(const TList& list, size_t i) {
  bool mime = false;
  for (; i < list.size() && !TrimView(list[i]).empty(); ++i) {
    if (IsBlank(list[i].front())) continue;
    const std::u16string_view line = TrimView(list[i]);
    if (!platform::IsMailHeaderLine(line)) return 0;
    mime = mime || platform::IsMimeHeaderName(line.substr(0, line.find(u':')));
  }
  size_t next = i;
  while (next < list.size() && TrimView(list[next]).empty()) ++next;
  return mime && next < list.size() ? i : 0;
}

// The first line after the headers kept in front of the statement: those of the response a
// download saved (`curl -i`, `wget --save-headers`), each block a status line and the lines
// up to a blank one, one block for each redirect followed; or those of a mail's part. 0 when
// the text does not start so.
template <class TList>
size_t FirstStatementLine(const TList& list) {
  size_t first = 0;
  for (size_t i = 0;;) {
    while (i < list.size() && TrimView(list[i]).empty()) ++i;
    if (i == list.size()) return first;
    if (platform::IsHttpStatusLine(TrimView(list[i]))) {
      while (i < list.size() && !TrimView(list[i]).empty()) ++i;
    } else {
      // A mail saved from a mailbox ("From - Sat Jun 01 ..." as Thunderbird saves it) has the
      // mailbox's "From " line above its headers.
      const size_t headers = TrimView(list[i]).starts_with(u"From ") && i + 1 < list.size() ? i + 1 : i;
      if (!platform::IsMailHeaderLine(TrimView(list[headers]))) return first;
      i = EndOfMailHeaders(list, headers);
      if (i == 0) return first;
    }
    first = i;
  }
}

// The padding a spreadsheet added after lines (see TCellPadding): the run of one separator
// after the "^" of the first end of record, quoted or not; none when there is none.
template <class TList>
TCellPadding CellPadding(const TList& list) {
  TCellPadding padding;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::u16string_view line = TrimView(list[i]);
    const bool quoted = line.starts_with(u"\"^\"");
    if (!quoted && (line.empty() || line.front() != u'^')) continue;
    padding.Take(line.substr(quoted ? 3 : 1));
    break;
  }
  return padding;
}

// `s` without its blanks, in `room` when they fit (the view is then of `room`); an empty
// view with `fits` false when they do not.
template <size_t N>
std::u16string_view WithoutBlanks(std::u16string_view s, std::array<char16_t, N>& room, bool& fits) {
  size_t n = 0;
  for (char16_t c : s) {
    if (IsDateBlank(c)) continue;
    if (n == N) {
      fits = false;
      return {};
    }
    room[n++] = c;
  }
  fits = true;
  return {room.data(), n};
}

std::u16string FileNameOnly(std::u16string_view path) {
  const size_t slash = path.find_last_of(u'/');
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

// A D text read in the date order `order` tries first.
bool ReadDate(std::u16string_view text, std::u16string_view order, TDateHelper::TDate& date) {
  // Dates are read without their blanks; most hold none and are read as they are.
  std::array<char16_t, kMaxDateText> room;
  bool fits = text.size() <= kMaxDateText;
  if (std::none_of(text.begin(), text.end(), IsDateBlank))
    return fits && TDateHelper::ConvertDate(text, date, order, 0);
  const std::u16string_view compact = WithoutBlanks(text, room, fits);
  if (fits && TDateHelper::ConvertDate(compact, date, order, 0)) return true;
  // Blanks that part words and numbers ("Jan 15 2025", "2025-01-15 10:30") are kept.
  return text.size() <= kMaxDateText && TDateHelper::ConvertDate(text, date, order, 0);
}

// The section a "!Type:" header of `value` (upper case) begins.
TSection TypeSection(std::u16string_view value) {
  if (value == u"CAT") return TSection::Categories;
  if (value == u"MEMORIZED") return TSection::Memorized;
  if (value == u"SECURITY") return TSection::Securities;
  // Ignored, as the lists below. Tags took the place of classes, with the same fields.
  if (value == u"CLASS" || value == u"TAG") return TSection::Classes;
  if (value == u"PRICES") return TSection::Prices;
  if (value == u"BUDGET" || value == u"INVITEM" || value == u"TEMPLATE" || value == u"PAYEE")
    return TSection::Ignored;
  return TSection::Transactions;
}

// Whether a section header begins a list of records (transactions or memorized ones).
bool BeginsRecords(const TagValue& header) {
  if (platform::UpperCase(header.SubTag) != u"TYPE") return false;
  const TSection section = TypeSection(platform::UpperCase(header.Value));
  return section == TSection::Transactions || section == TSection::Memorized;
}

// The state of one ParseStrings call.
class TQIFReader {
 public:
  TQIFReader(std::u16string_view filename, const TLoadCallback& load, const TImportItemCallback& view,
             const TImportCategoryItemCallback& viewCategory, const TImportMemorizedItemCallback& viewMemorized,
             std::u16string_view dateFormat, std::u16string_view currency, TReadIssues* issues)
      : FFileName(FileNameOnly(filename)),
        FLoad(load),
        FView(view),
        FViewCategory(viewCategory),
        FViewMemorized(viewMemorized),
        FDateFormat(dateFormat),
        FCurrency(currency),
        FIssues(issues) {}

  int Run(TStrings& list);
  int Run(const platform::TTextLines& list);

 private:
  bool Progress();
  // Reads every line: from a TStrings list, which takes the split lines, or from
  // TTextLines, which stay as they are.
  template <class TList>
  void ReadLines(TList& list);
  void EmitPiece(TStrings& list, std::u16string_view piece);
  void RestoreList(TStrings& list);
  template <class TList>
  bool EndsRecordBeforeC(const TList& list) const;
  template <class TList>
  bool RecordFieldFollows(const TList& list) const;
  // Inlined: it takes every line.
  [[gnu::always_inline]] inline void ProcessLine(std::u16string_view line);
  bool DownloadHeaderLine(std::u16string_view line);
  bool HandleHeader(const TagValue& tv);
  void StartAccountBlock();
  void StartTypeSection(const TagValue& tv);
  void AccountBlockLine(const TagValue& tv);
  void CategoryLine(const TagValue& tv, bool blank);
  void SecurityLine(const TagValue& tv);
  void FinishSecurity();
  void NoteLineOutsideList(const TagValue& tv, bool blank, std::u16string_view entryCodes);
  // Out of line, apart from the usual lines' short path.
  [[gnu::noinline]] void ProcessOtherLine(std::u16string_view line);
  void RecordLine(char16_t code, std::u16string_view value);
  void OpenRecord();
  [[gnu::noinline]] void OpenNewRecord();
  [[gnu::noinline]] void RecordField(char16_t code, std::u16string_view v);
  [[gnu::noinline]] void OtherField(char16_t code, std::u16string_view v);
  TParsedTransaction* SplitPartFor(bool (TParsedTransaction::*taken)() const);
  double Amount(std::u16string_view text);
  [[gnu::noinline]] void SetAmountFromText(std::u16string_view text);
  [[gnu::noinline]] void SetDateFromText(TParsedTransaction& T, std::u16string_view text);
  template <class TList>
  void ChooseDateOrder(const TList& list);
  void DeliverPendingCategory();
  void CloseOpenTransaction();
  void FinishTransaction();
  void DropZeroSplit(TParsedTransaction& T);
  void Deliver(std::unique_ptr<TParsedTransaction> T, bool memorized);
  // A new account, in the registry, becomes the current one.
  void UseNewAccount(std::u16string_view fileName);
  void DropAccountIfEmpty(TParsedAccount*& account);
  void EndOfInput();

  const std::u16string FFileName;
  const TLoadCallback& FLoad;
  const TImportItemCallback& FView;
  const TImportCategoryItemCallback& FViewCategory;
  const TImportMemorizedItemCallback& FViewMemorized;
  std::u16string FDateFormat;
  const std::u16string FCurrency;
  TReadIssues* const FIssues;

  TSection FSection = TSection::Transactions;
  TParsedAccount* FAccount = nullptr;            // in the account registry
  TParsedAccount* FMemorizedAccount = nullptr;   // made for memorized records before any account
  bool FAccountNamedByType = false;              // FAccount's name came from a type header
  uint8_t FListKind = 0;                         // the kind of FAccount's first list; 0 before one, or unknown
  std::unique_ptr<TParsedTransaction> FTransaction;
  bool FTransactionMemorized = false;
  int FTransactionLine = 0;                      // where the open record began
  bool FTransactionDated = false;                // the open record has had its D line
  bool FDateOpensRecord = false;                 // the D line being read begins the next record
  TParsedTransaction* FPart = nullptr;           // listed in the account and the split list
  std::u16string FAddress;                       // A lines of the open record, joined
  std::unique_ptr<TParsedCategory> FCategory;
  int FCategoryCount = 0;
  int FOutsideEntryLine = 0;  // where the entry under way outside a list of records began; 0 before one
  bool FInDownloadHeaders = false;  // between a joined download's status line and the blank line after it
  std::u16string FSecurityName, FSecuritySymbol, FSecurityType;
  uint8_t FSecurityLines = 0;  // the lines the entry under way has had, of these:
  static constexpr uint8_t kSecurityName = 1, kSecuritySymbol = 2, kSecurityType = 4;
  int FCount = 0;
  size_t FTextUnits = 0;  // the room the texts of recent records took

  // The last D text and what reading it gave.
  struct {
    bool valid = false;
    std::u16string text;
    bool read = false;
    TDateHelper::TDate date = 0;
  } FDateMemo;

  // Line walk: the index, the unread rest of that line, and the rebuilt list once a
  // "^text" line has been split.
  size_t FLine = 0;
  // Of the two lines before FLine, bit 0: the last is blank; bit 1: the one before it is.
  uint8_t FBlankLines = 0;
  static constexpr uint8_t kBlankBeforeLast = 2;  // a blank line, then a line with text
  std::u16string_view FRest;
  bool FLineDone = false;
  std::unique_ptr<TStrings> FOut;
  std::u16string FCellText;  // a quoted line's text with its doubled quotes made single
  TCellPadding FPadding;     // separators a spreadsheet added after lines

  // A trimmed line without the padding.
  std::u16string_view WithoutPadding(std::u16string_view line) const { return FPadding.Cut(line, TrimView); }
};

int TQIFReader::Run(TStrings& list) {
  const TDateHelper::TClockYearScope clockYear;
  if (FLoad) FLoad(0, 0);
  try {
    if (LooksLikeQif(list)) {
      FPadding = CellPadding(list);
      ChooseDateOrder(list);
      ReadLines(list);
    }
    RestoreList(list);
    EndOfInput();
  } catch (...) {
    RestoreList(list);
    EndOfInput();
    if (FLoad) FLoad(2, 0);
    throw;
  }
  if (FLoad) FLoad(2, 0);
  return FCount;
}

int TQIFReader::Run(const platform::TTextLines& list) {
  const TDateHelper::TClockYearScope clockYear;
  if (FLoad) FLoad(0, 0);
  try {
    TLineCursor lines(list);
    if (LooksLikeQif(lines)) {
      FPadding = CellPadding(lines);
      ChooseDateOrder(lines);
      ReadLines(lines);
    }
    EndOfInput();
  } catch (...) {
    EndOfInput();
    if (FLoad) FLoad(2, 0);
    throw;
  }
  if (FLoad) FLoad(2, 0);
  return FCount;
}

bool TQIFReader::Progress() { return !FLoad || FLoad(1, FCount); }

// A file writes all its dates in one order. A record's date whose day is 13 or more proves
// the order that read it (the date helper's confirmed order). When the file's dates prove
// day first and none proves month first, or the other way round, the whole file is read in
// the proven order: "05/01/2024" beside "31/01/2024" is 5 January, not 1 May. Otherwise, and
// for year first, the order asked for stays.
template <class TList>
void TQIFReader::ChooseDateOrder(const TList& list) {
  const int asked = TDateHelper::GetDateFormatIndex(FDateFormat);
  if (asked > 1) return;
  const std::u16string orders[2] = {TDateHelper::GetDateFormatByIndex(0), TDateHelper::GetDateFormatByIndex(1)};
  const std::u16string& chosen = orders[asked < 0 ? 0 : asked];
  const std::u16string& other = orders[asked == 1 ? 0 : 1];
  // Reading here only to learn the order leaves the date helper's confirmed order as it was.
  struct TKeepConfirmed {
    const std::u16string order = TDateHelper::ConfirmedDateFormat();
    ~TKeepConfirmed() { TDateHelper::SetConfirmedDateFormat(order); }
  } const keepConfirmed;
  bool records = true;  // before any header, lines are records
  bool provesOther = false;
  std::u16string last;
  for (size_t i = FirstStatementLine(list); i < list.size(); ++i) {
    std::u16string_view line = WithoutPadding(TrimView(list[i]));
    while (line.size() > 1 && line.front() == u'^') line = TrimView(line.substr(1));
    line = Unquote(line);
    if (line.empty()) continue;
    if (line.front() == u'!') {
      const TagValue tv = SplitTrimmedLine(line, false);
      if (IsHeader(tv)) records = BeginsRecords(tv);
      continue;
    }
    if (!records || line.front() != u'D') continue;
    const std::u16string_view text = line.substr(1);
    if (text == last) continue;
    last.assign(text);
    TDateHelper::SetConfirmedDateFormat(u"");
    TDateHelper::TDate date = 0;
    if (!ReadDate(text, chosen, date)) continue;
    const std::u16string proven = TDateHelper::ConfirmedDateFormat();
    if (proven == chosen) return;
    provesOther = provesOther || proven == other;
  }
  if (provesOther) FDateFormat = other;
}

template <class TList>
void TQIFReader::ReadLines(TList& list) {
  constexpr bool kEditable = std::is_same_v<TList, TStrings>;
  for (FLine = FirstStatementLine(list); FLine < list.size(); ++FLine) {
    // Looked at before the line is taken: reading lines ahead may reuse the room of its text.
    FDateOpensRecord = FPart && FieldCode(list[FLine]) == u"D" && RecordFieldFollows(list);
    FRest = list[FLine];
    FLineDone = false;
    for (;;) {
      if (!Progress()) return;
      const std::u16string_view line = WithoutPadding(TrimView(FRest));
      if (line.size() > 1 && line.front() == u'^') {
        // "^text": the line becomes "^" and the text the next line.
        if constexpr (kEditable) EmitPiece(list, u"^");
        FRest = line.substr(1);
        ProcessLine(u"^");
        continue;
      }
      ProcessLine(line.empty() && EndsRecordBeforeC(list) ? u"^" : line);
      FBlankLines = static_cast<uint8_t>((FBlankLines << 1 | (line.empty() ? 1 : 0)) & 3);
      if constexpr (kEditable) {
        if (FOut) {
          if (FRest.size() == list[FLine].size())
            FOut->push_back(std::move(list[FLine]));
          else
            FOut->emplace_back(FRest);
        }
      }
      FLineDone = true;
      break;
    }
  }
}

void TQIFReader::EmitPiece(TStrings& list, std::u16string_view piece) {
  if (!FOut) {
    FOut = std::make_unique<TStrings>();
    FOut->reserve(list.size() + 16);
    for (size_t i = 0; i < FLine; ++i) FOut->push_back(std::move(list[i]));
  }
  FOut->emplace_back(piece);
}

// Puts the split lines back into the caller's list, with any lines left unread.
void TQIFReader::RestoreList(TStrings& list) {
  if (!FOut) return;
  size_t from = FLine;
  if (FLine < list.size()) {
    if (!FLineDone) FOut->emplace_back(FRest);
    from = FLine + 1;
  }
  for (size_t i = from; i < list.size(); ++i) FOut->push_back(std::move(list[i]));
  list.swap(*FOut);
  FOut.reset();
}

// A blank line right before a C line closes a record that lacks its "^". Not in a text
// whose every other line is blank (line ends doubled, as CR CR LF gives): there the blank
// lines say nothing, and the C line is the record's cleared flag.
template <class TList>
bool TQIFReader::EndsRecordBeforeC(const TList& list) const {
  const bool doubleSpaced = FBlankLines == kBlankBeforeLast;
  return FTransaction && FTransaction->isTouched() && !doubleSpaced && FLine + 1 < list.size() &&
         FieldCode(list[FLine + 1]) == u"C";
}

// Whether a line of a record's own field (an amount, payee, memo, category, check number,
// cleared flag or address) follows the current one before the next split line, date, "^" or
// header: a D line among split lines followed by one begins the next record, whose "^" before
// it is missing (a record may have no amount); a split part has no such line, and a part's
// date followed by the next record's is the part's own. Records are a few lines long.
template <class TList>
bool TQIFReader::RecordFieldFollows(const TList& list) const {
  constexpr size_t kMaxRecordLines = 64;
  constexpr std::u16string_view kRecordCodes = u"TUPMLNCA";
  for (size_t i = FLine + 1; i < list.size() && i <= FLine + kMaxRecordLines; ++i) {
    const std::u16string_view code = FieldCode(list[i]);
    if (code.size() == 1 && kRecordCodes.find(code[0]) != std::u16string_view::npos) return true;
    if (code == u"S" || code == u"E" || code == u"$" || code == u"D" || code == u"^" || code == u"!") return false;
  }
  return false;
}

// `line` comes trimmed.
inline void TQIFReader::ProcessLine(std::u16string_view line) {
  if ((FInDownloadHeaders || (line.starts_with(u'H') && platform::IsHttpStatusLine(line))) &&
      DownloadHeaderLine(line)) [[unlikely]]
    return;
  // Most lines are a record's fields: a one-letter code, then the value.
  if ((FSection == TSection::Transactions || FSection == TSection::Memorized) && !FCategory && !line.empty()) {
    const char16_t code = line.front();
    if (code != u'!' && code != u'"' && code != u'K') return RecordLine(code, line.substr(1));
  }
  ProcessOtherLine(line);
}

// The headers of a second download joined after the first (`curl -i`): a status line and the
// lines up to a blank one, skipped as those in front of the file are. A line that is no
// header ("!Type:Bank") ends them too, where the blank line was lost, and is read. A record
// left open before them was cut off there, and is read as far as it goes, as at the end of
// the input. Whether `line` was one of them.
bool TQIFReader::DownloadHeaderLine(std::u16string_view line) {
  if (!FInDownloadHeaders) {
    if (FTransaction && FTransaction->isTouched() && !FTransactionMemorized && FIssues)
      FIssues->CutByJoin(FTransactionLine, true);
    CloseOpenTransaction();
    FInDownloadHeaders = true;
    return true;
  }
  FInDownloadHeaders = platform::IsMailHeaderLine(line);
  return FInDownloadHeaders || line.empty();
}

void TQIFReader::ProcessOtherLine(std::u16string_view line) {
  line = WithoutCellQuotes(line, FCellText);
  const TagValue tv = SplitTrimmedLine(line, false);
  if (Code(tv) == u'!' && HandleHeader(tv)) return;
  if (FCategory && FSection != TSection::Categories) DeliverPendingCategory();
  switch (FSection) {
    case TSection::Account:
      // A block left without its "^" and "!Type:" line takes the records after it as its own.
      NoteLineOutsideList(tv, line.empty(), u"NTDL$/B");
      AccountBlockLine(tv);
      break;
    case TSection::Categories:
      NoteLineOutsideList(tv, line.empty(), u"NDIEBTR");
      CategoryLine(tv, line.empty());
      break;
    case TSection::Securities:
      NoteLineOutsideList(tv, line.empty(), u"NSTGD");
      SecurityLine(tv);
      break;
    case TSection::Transactions:
    case TSection::Memorized:
      // A blank line opens no record: the record begins, for the report of one cut off, at
      // its first field.
      if (line.empty()) break;
      if (tv.Tag.size() == 2) {
        OpenRecord();
        if (const char16_t* type = TransTypeText(tv.Tag)) FTransaction->SetTransType(type);
      } else {
        RecordLine(Code(tv), tv.Value);
      }
      break;
    case TSection::None:
    case TSection::Option: NoteLineOutsideList(tv, line.empty(), u"NTDL$/B"); break;
    case TSection::Classes: NoteLineOutsideList(tv, line.empty(), u"ND"); break;
    case TSection::Prices:
      // A price, "ACME",12.50,"1/5'24", is told from a record's field by its commas.
      NoteLineOutsideList(tv, line.empty() || line.find(u',') != std::u16string_view::npos, u"");
      break;
    case TSection::Ignored: break;
  }
}

// Lines after an account block's "^" or "!Clear:AutoSwitch" belong to no list until the next
// header, and are skipped: further account entries in Quicken's lists. Lines after
// "!Option:AutoSwitch" and before its account list belong to none either. Entries of a
// category, class or security list are no transactions. A field such entries lack but a transaction
// record has (a payee, a memo, a cleared flag) shows a record there, its list's "!Type:" line
// deleted or never written, which is reported at the record's first line. `entryCodes`: the
// fields of the entries the lines stand among.
void TQIFReader::NoteLineOutsideList(const TagValue& tv, bool blank, std::u16string_view entryCodes) {
  static constexpr std::u16string_view kRecordCodes = u"PMUCASEFYIQO";
  const char16_t code = Code(tv);
  if (code == u'^') {
    FOutsideEntryLine = 0;
    return;
  }
  if (blank) return;
  if (FOutsideEntryLine == 0) FOutsideEntryLine = static_cast<int>(FLine) + 1;
  if (FIssues && code != 0 && kRecordCodes.find(code) != std::u16string_view::npos &&
      entryCodes.find(code) == std::u16string_view::npos)
    FIssues->OutsideList(FOutsideEntryLine);
}

// Section headers; false for other "!" lines, which are read like any other line.
bool TQIFReader::HandleHeader(const TagValue& tv) {
  if (!IsHeader(tv)) return false;
  // A security entry left without its "^" ends with its list, as a record does.
  if (FSection == TSection::Securities) FinishSecurity();
  FOutsideEntryLine = 0;
  const std::u16string sub = platform::UpperCase(tv.SubTag);
  const std::u16string value = platform::UpperCase(tv.Value);
  if ((sub == u"OPTION" || sub == u"CLEAR") && value == u"AUTOSWITCH") {
    FSection = sub == u"OPTION" ? TSection::Option : TSection::None;
    return true;
  }
  if (sub.empty() && value == u"ACCOUNT") {
    StartAccountBlock();
    DeliverPendingCategory();
    return true;
  }
  if (sub != u"TYPE") return false;
  // A new list ends a record left without its "^": the next record's lines are not its own.
  CloseOpenTransaction();
  FSection = TypeSection(value);
  if (FSection == TSection::Transactions) StartTypeSection(tv);
  return true;
}

// A new account: a record left open belongs to the previous one and ends here, and every
// account keeps the running balances its own records gave it.
void TQIFReader::StartAccountBlock() {
  CloseOpenTransaction();
  DropAccountIfEmpty(FAccount);
  UseNewAccount(FFileName);
  FSection = TSection::Account;
}

void TQIFReader::StartTypeSection(const TagValue& tv) {
  FSection = TSection::Transactions;
  if (FAccount && FAccount == FMemorizedAccount) {
    // Memorized records are no account's: the statement's own records get a fresh one.
    CloseOpenTransaction();
    DropAccountIfEmpty(FAccount);
    FAccount = nullptr;
  }
  // A list of another kind than the account's first one comes from an account whose block was
  // never written (files joined, one without blocks), after or without a block of its own: it
  // is that account's, and its N lines mean what its kind makes them.
  const auto kind = AccountKind(tv.Value);
  if (FAccount && kind && FListKind != 0 && *kind != FListKind) {
    CloseOpenTransaction();
    DropAccountIfEmpty(FAccount);
    FAccount = nullptr;
  }
  if (!FAccount) UseNewAccount(FFileName);
  bool retyped = false;
  if (FAccount->AccountType() == 0) {
    // An account block's type not known here ("TPort", "T401(k)/403(b)") gives way to this one.
    FAccount->SetAccountRawType(tv.Value);
    if (kind) FAccount->SetAccountType(*kind);
    retyped = true;
  }
  // A list of a kind not known here is of its block's kind.
  if (FListKind == 0) FListKind = kind ? *kind : FAccount->AccountType();
  // An account without a name, from no block or one without an N line, is named by its type,
  // and so again when the type it was named by gives way.
  if (FAccount->AccountName().empty() || (retyped && FAccountNamedByType)) {
    FAccount->SetAccountName(FAccount->AccountRawType());
    FAccountNamedByType = true;
  }
}

void TQIFReader::AccountBlockLine(const TagValue& tv) {
  switch (Code(tv)) {
    case u'N':
      FAccount->SetAccountName(tv.Value);
      FAccountNamedByType = false;
      break;
    case u'T':
      FAccount->SetAccountRawType(tv.Value);
      if (const auto kind = AccountKind(tv.Value)) FAccount->SetAccountType(*kind);
      break;
    case u'^': FSection = TSection::None; break;
    default: break;
  }
}

void TQIFReader::CategoryLine(const TagValue& tv, bool blank) {
  const char16_t code = Code(tv);
  if (code == u'^') {
    DeliverPendingCategory();
    return;
  }
  if (blank) return;  // blank lines between records are no category
  if (!FCategory) {
    FCategory = std::make_unique<TParsedCategory>();
    FCategory->SetRow(++FCategoryCount);
  }
  switch (code) {
    case u'N': FCategory->SetName(tv.Value); break;
    case u'D': FCategory->SetDescription(tv.Value); break;
    case u'I': FCategory->SetCategoryType(u"I"); break;
    case u'E': FCategory->SetCategoryType(u"E"); break;
    case u'B': FCategory->SetBudget(Amount(tv.Value)); break;
    case u'T': FCategory->SetTax(true); break;
    case u'R': FCategory->SetTaxSchedule(tv.Value); break;
    default: break;
  }
}

void TQIFReader::SecurityLine(const TagValue& tv) {
  // An entry has one name, symbol and type: a second begins the next entry, whose "^" before
  // it is missing; otherwise one entry would take the other's symbol, whichever line comes first.
  auto set = [this, &tv](std::u16string& field, uint8_t line) {
    if (FSecurityLines & line) FinishSecurity();
    field = tv.Value;
    FSecurityLines |= line;
  };
  switch (Code(tv)) {
    case u'N': set(FSecurityName, kSecurityName); break;
    case u'S': set(FSecuritySymbol, kSecuritySymbol); break;
    case u'T': set(FSecurityType, kSecurityType); break;
    case u'^': FinishSecurity(); break;
    default: break;
  }
}

void TQIFReader::FinishSecurity() {
  if (!FSecurityName.empty() && !FSecuritySymbol.empty())
    RegisterSecurityLookup(FSecurityName, FSecuritySymbol, FSecurityType);
  FSecurityName.clear();
  FSecuritySymbol.clear();
  FSecurityType.clear();
  FSecurityLines = 0;
}

// A record line with the one-character field code `code` (0 for a blank line or a longer
// code) and its value.
void TQIFReader::RecordLine(char16_t code, std::u16string_view value) {
  if (code == u'^') {
    // The record ends: a touched one is finished, an untouched one dropped.
    CloseOpenTransaction();
    return;
  }
  OpenRecord();
  RecordField(code, value);
}

// Inlined for the usual line, that of a record already open.
inline void TQIFReader::OpenRecord() {
  if (!FAccount || !FTransaction) [[unlikely]]
    OpenNewRecord();
}

void TQIFReader::OpenNewRecord() {
  const bool memorized = FSection == TSection::Memorized;
  if (!FAccount) {
    UseNewAccount(memorized ? kMemorizedAccount : std::u16string_view(FFileName));
    if (memorized) FMemorizedAccount = FAccount;
  }
  if (!FTransaction) {
    FTransaction = std::make_unique<TParsedTransaction>(FAccount);
    // Records are much alike: room for texts like recent ones' spares growing the block
    // text by text. What is left goes back when the record ends.
    if (FTextUnits > 0) FTransaction->ReserveTexts(FTextUnits, 0);
    FTransactionMemorized = memorized;
    FTransactionLine = static_cast<int>(FLine) + 1;
    FTransactionDated = false;
    FPart = nullptr;
    FAddress.clear();
  }
}

// The usual fields each go to one call, which ends this one: no frame.
void TQIFReader::RecordField(char16_t code, std::u16string_view v) {
  switch (code) {
    case u'D':
      // A record has one date, apart from its split parts': a second begins the next
      // record, whose "^" before it is missing; otherwise the next record's fields would
      // replace this one's. Among the split lines it is the current part's own date, unless
      // a field of a record's own follows it.
      if (FTransactionDated) [[unlikely]] {
        if (FPart && !FDateOpensRecord) return SetDateFromText(*FPart, v);
        CloseOpenTransaction();
        OpenRecord();
      }
      FTransactionDated = true;
      // Memorized records are undated: a dated one is a transaction whose own "!Type:" line
      // is missing.
      if (FTransactionMemorized && FIssues) [[unlikely]]
        FIssues->OutsideList(FTransactionLine);
      return SetDateFromText(*FTransaction, v);
    case u'M': return FTransaction->SetMemo(v);
    case u'P': return FTransaction->SetPayee(v);
    case u'T': return SetAmountFromText(v);
    case u'L': return FTransaction->SetRawCategory(v);
    default: return OtherField(code, v);
  }
}

void TQIFReader::OtherField(char16_t code, std::u16string_view v) {
  TParsedTransaction& T = *FTransaction;
  switch (code) {
    case u'N':
      if (T.AccountType() == 4) {
        T.SetInvestmentAction(v);
        T.SetRawInvestmentAction(v);
      } else {
        T.SetCheckNum(v);
      }
      break;
    case u'U':
      if (T.Amount() == 0) SetAmountFromText(v);
      break;
    case u'A':
      // Address lines are joined without a separator; stored when the record ends.
      FAddress += v;
      T.SetTouched();
      break;
    case u'C': T.SetCleared(v); break;
    case u'F': T.SetReimbursed(v); break;
    case u'Y': T.SetSecurityName(v); break;
    case u'I': T.SetPrice(Amount(v)); break;
    case u'Q': T.SetQuantity(Amount(v)); break;
    case u'O': T.SetCommission(Amount(v)); break;
    case u'S':
      SplitPartFor(&TParsedTransaction::HasCategory)->SetRawCategory(v);
      T.SetTouched();
      break;
    case u'E':
      SplitPartFor(&TParsedTransaction::HasMemo)->SetMemo(v);
      T.SetTouched();
      break;
    case u'$': {
      const double amount = Amount(v);
      if (FPart)
        FPart->SetSplitAmount(amount);
      else if (T.Amount() == 0)
        T.SetAmount(amount);
      else
        T.SetAmountTransferred(amount);
      break;
    }
    default: break;
  }
}

// The current split part, or a new one when there is none or the current one already has
// what the line sets (`taken`).
TParsedTransaction* TQIFReader::SplitPartFor(bool (TParsedTransaction::*taken)() const) {
  if (FPart && !(FPart->*taken)()) return FPart;
  TParsedTransaction& T = *FTransaction;
  auto* part = new TParsedTransaction(T.Account());  // listed in (and freed with) the account
  part->SetDate(T.Date());
  part->TakeTextsOf(T);
  part->SetSplitPart(true);
  T.AddSplitTransaction(part);
  FPart = part;
  return part;
}

// An amount text; one that does not read gives 0 and is reported.
double TQIFReader::Amount(std::u16string_view text) {
  double value = 0;
  if (!TryConvertAmount(text, value, false) && FIssues)
    FIssues->Unreadable(static_cast<int>(FLine) + 1, text, TReplacement::Zero);
  return value;
}

void TQIFReader::SetAmountFromText(std::u16string_view text) {
  TParsedTransaction& T = *FTransaction;
  const double amount = Amount(text);
  if (amount > 0) {
    T.SetAmountIn(amount);
    T.SetAmountOut(0);
  } else {
    T.SetAmountOut(-amount + 0.0);  // + 0.0: no negative zero
    T.SetAmountIn(0);
  }
}

void TQIFReader::SetDateFromText(TParsedTransaction& T, std::u16string_view text) {
  T.SetRawDate(text);
  // Records repeat their dates: a text like the last one gives what that gave, as the date
  // helper would give it again while the reader holds the clock's year.
  if (!FDateMemo.valid || !platform::SameChars(FDateMemo.text, text)) {
    FDateMemo.read = ReadDate(text, FDateFormat, FDateMemo.date);
    FDateMemo.text.assign(text);
    FDateMemo.valid = true;
  }
  TDateHelper::TDate date = FDateMemo.date;
  if (!FDateMemo.read) {
    date = platform::Today();
    if (FIssues) FIssues->Unreadable(static_cast<int>(FLine) + 1, text, TReplacement::Today);
  }
  T.SetDate(date);
}


void TQIFReader::DeliverPendingCategory() {
  if (!FCategory) return;
  std::unique_ptr<TParsedCategory> category = std::move(FCategory);
  if (FViewCategory) FViewCategory(std::move(category));
}

void TQIFReader::CloseOpenTransaction() {
  if (!FTransaction) return;
  if (FTransaction->isTouched())
    FinishTransaction();
  else
    FTransaction.reset();
  FPart = nullptr;
  FAddress.clear();
}

void TQIFReader::FinishTransaction() {
  std::unique_ptr<TParsedTransaction> T = std::move(FTransaction);
  const bool memorized = FTransactionMemorized;
  FPart = nullptr;
  if (!FAddress.empty()) T->SetAddress(FAddress);
  FAddress.clear();
  // About the most that recent records took, within bounds: one that takes less gives back
  // the rest.
  FTextUnits = std::min(std::max(T->TextUnits(), FTextUnits - FTextUnits / 32), kMaxReservedUnits);
  T->FitTexts();
  T->SetRow(++FCount);
  if (T->SplitParent()) DropZeroSplit(*T);
  // Memorized records are undated templates; split parts take their parent's date.
  if (!memorized && !FTransactionDated && FIssues) FIssues->Undated(FTransactionLine);
  // Memorized records are templates: they move no account's running balance.
  if (!T->SplitPart() && !memorized) {
    if (TParsedAccount* account = T->Account()) {
      account->SetBalance(account->Balance() + T->AmountIn() - T->AmountOut());
      T->SetBalance(account->Balance());
    }
  }
  T->PopulateSecurityByName();
  RemapTransaction(*T, gRemapPayee, gRemapMemo, gRemapCheck, gRemapCategory);
  Deliver(std::move(T), memorized);
}

// A split whose parts all carry 0 is no split: the parts are dropped.
void TQIFReader::DropZeroSplit(TParsedTransaction& T) {
  for (const TParsedTransaction* part : T.Split())
    if (part->SplitAmount() != 0) return;
  const std::vector<TParsedTransaction*> parts = T.Split();
  T.SetSplitParent(false);
  T.ClearSplit();
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) delete *it;
}

void TQIFReader::Deliver(std::unique_ptr<TParsedTransaction> T, bool memorized) {
  if (memorized) {
    if (FViewMemorized) FViewMemorized(std::move(T));
  } else if (FView) {
    FView(std::move(T));
  }
}

void TQIFReader::UseNewAccount(std::u16string_view fileName) {
  FAccount = new TParsedAccount(fileName);
  FAccount->SetCurrency(FCurrency);
  FAccountNamedByType = false;
  FListKind = 0;
}

void TQIFReader::DropAccountIfEmpty(TParsedAccount*& account) {
  if (!account || account->HasTransactions()) return;
  if (account == FMemorizedAccount) FMemorizedAccount = nullptr;
  delete account;
  account = nullptr;
}

void TQIFReader::EndOfInput() {
  DeliverPendingCategory();
  if (FSection == TSection::Securities) FinishSecurity();
  // A record without its "^" is still delivered; the input may have been cut off. A memorized
  // record is a template that no output shows: cut off, it loses no transaction, as a list
  // entry cut off does not.
  if (FTransaction && FTransaction->isTouched() && !FTransactionMemorized && FIssues)
    FIssues->CutOff(FTransactionLine, true);
  CloseOpenTransaction();
  DropAccountIfEmpty(FAccount);
  if (FMemorizedAccount) DropAccountIfEmpty(FMemorizedAccount);
  FAccount = nullptr;
}

}  // namespace

TagValue getQIFValue(std::u16string_view line) { return SplitLine(line, true); }

int TQIFParser::ParseStrings(TStrings& list, std::u16string_view filename, const TLoadCallback& LoadCallback,
                             const TImportItemCallback& ViewCallback,
                             const TImportCategoryItemCallback& ViewCategoryCallback,
                             const TImportMemorizedItemCallback& ViewMemorizedCallback,
                             const TImportResetCallback& /*ResetCallback*/, std::u16string_view aDateFormat,
                             std::u16string_view aCurrency, TReadIssues* issues) {
  TQIFReader reader(filename, LoadCallback, ViewCallback, ViewCategoryCallback, ViewMemorizedCallback,
                    aDateFormat, aCurrency, issues);
  return reader.Run(list);
}

int TQIFParser::ParseStrings(const platform::TTextLines& list, std::u16string_view filename,
                             const TLoadCallback& LoadCallback, const TImportItemCallback& ViewCallback,
                             const TImportCategoryItemCallback& ViewCategoryCallback,
                             const TImportMemorizedItemCallback& ViewMemorizedCallback,
                             std::u16string_view aDateFormat, std::u16string_view aCurrency, TReadIssues* issues) {
  TQIFReader reader(filename, LoadCallback, ViewCallback, ViewCategoryCallback, ViewMemorizedCallback,
                    aDateFormat, aCurrency, issues);
  return reader.Run(list);
}

int TQIFParser::ParseFile(std::u16string_view filename, const TLoadCallback& LoadCallback,
                          const TImportItemCallback& ViewCallback,
                          const TImportCategoryItemCallback& ViewCategoryCallback,
                          const TImportMemorizedItemCallback& ViewMemorizedCallback,
                          const TImportResetCallback& ResetCallback, std::u16string_view aDateFormat,
                          std::u16string_view aCurrency) {
  try {
    TStrings lines;
    if (platform::LoadTextLines(filename, lines) != platform::TTextReadStatus::Ok) return 0;
    return ParseStrings(lines, filename, LoadCallback, ViewCallback, ViewCategoryCallback, ViewMemorizedCallback,
                        ResetCallback, aDateFormat, aCurrency);
  } catch (...) {
    return 0;
  }
}

void TQIFParser::SetRemap(uint8_t PayeeAs, uint8_t MemoAs, uint8_t CheckAs, uint8_t CategoryAs) {
  gRemapPayee = PayeeAs;
  gRemapMemo = MemoAs;
  gRemapCheck = CheckAs;
  gRemapCategory = CategoryAs;
}

}  // namespace statement
