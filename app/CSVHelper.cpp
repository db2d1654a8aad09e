#include "app/CSVHelper.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>

#include "app/CSVBytes.h"
#include "app/ExcelOutput.h"
#include "app/ParsedTransactionView.h"
#include "app/RowFormatter.h"
#include "app/front_end.h"
#include "app/utils_csv.h"
#include "app/utils_fnc.h"
#include "platform/CodePage.h"
#include "platform/FormatSettings.h"
#include "platform/TextFile.h"

namespace app {

int TCSVHelper::RegularCSV = -1;
int TCSVHelper::XLSXExcel = -1;
int TCSVHelper::XLSExcel = -1;
int TCSVHelper::QuickbooksOnline = -1;
int TCSVHelper::Xero = -1;
int TCSVHelper::QuickenMint = -1;
int TCSVHelper::POSH = -1;
int TCSVHelper::Clipboard = -1;

namespace {

std::string& LastErrorText() {
  static std::string text;
  return text;
}

const std::vector<std::u16string>& Targets() {
  static const std::vector<std::u16string> targets = [] {
    std::vector<std::u16string> list;
    auto add = [&list](std::u16string_view text, int& index) {
      index = static_cast<int>(list.size());
      list.emplace_back(text);
    };
    add(u"Regular CSV", TCSVHelper::RegularCSV);
    add(u"XLSX Excel", TCSVHelper::XLSXExcel);
    add(u"XLS Excel", TCSVHelper::XLSExcel);
    add(u"CSV Quickbooks Online", TCSVHelper::QuickbooksOnline);
    add(u"CSV Xero", TCSVHelper::Xero);
    add(u"Quicken Mac (CSV Mint)", TCSVHelper::QuickenMint);
    add(u"POSH", TCSVHelper::POSH);
    add(u"Clipboard", TCSVHelper::Clipboard);
    return list;
  }();
  return targets;
}

// The bytes of lines gathered before they are written.
constexpr size_t kBlock = 1 << 17;

// Sets the process-wide decimal separator to "." and restores it on every way out.
class TDecimalPointScope {
 public:
  TDecimalPointScope() : FSaved(platform::FormatSettings().DecimalSeparator) {
    platform::FormatSettings().DecimalSeparator = u'.';
  }
  ~TDecimalPointScope() { platform::FormatSettings().DecimalSeparator = FSaved; }
  TDecimalPointScope(const TDecimalPointScope&) = delete;
  TDecimalPointScope& operator=(const TDecimalPointScope&) = delete;

 private:
  char16_t FSaved;
};

// Fills `row` with the values of one transaction and gives it.
using TLayoutRow = TStrings& (*)(const TParsedTransaction& T, TStrings& row);

TStrings& RegularRow(const TParsedTransaction& T, TStrings& row) { return TParsedTransactionView::Row(T, true, row); }
TStrings& MintRow(const TParsedTransaction& T, TStrings& row) { return row = TParsedTransactionView::MintRow(T); }
TStrings& QBRow(const TParsedTransaction& T, TStrings& row) { return row = TParsedTransactionView::QBRow(T); }
TStrings& XeroRow(const TParsedTransaction& T, TStrings& row) { return row = TParsedTransactionView::XeroRow(T); }
TStrings& POSHRow(const TParsedTransaction& T, TStrings& row) { return row = TParsedTransactionView::POSHRow(T); }

// The header and row builders of a CSV or clipboard target.
void Layout(int target, TStrings& header, TLayoutRow& row) {
  row = RegularRow;
  if (target == TCSVHelper::QuickenMint) {
    header = TParsedTransactionView::MintHeader();
    row = MintRow;
  } else if (target == TCSVHelper::QuickbooksOnline) {
    header = TParsedTransactionView::QBHeader();
    row = QBRow;
  } else if (target == TCSVHelper::Xero) {
    header = TParsedTransactionView::XeroHeader();
    row = XeroRow;
  } else if (target == TCSVHelper::POSH) {
    header = TParsedTransactionView::POSHHeader();
    row = POSHRow;
  } else {
    header = TParsedTransactionView::Header();
  }
}

// Appends the values, each prepared by the CSV value rule, separated by `delimiter` and
// followed by LF. Values whose flag in `textColumns` is set are guarded against being read
// as formulas.
void AppendLine(const TStrings& values, char16_t delimiter, std::u16string& out,
                const std::vector<bool>& textColumns = {}) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += delimiter;
    if (i < textColumns.size() && textColumns[i])
      AppendCSVText(values[i], delimiter, out);
    else
      AppendCSVValue(values[i], delimiter, out);
  }
  out += u'\n';
}

// The regular layout is opened in spreadsheets, which evaluate formulas: its text columns
// are guarded. The import layouts are read by importers that evaluate nothing.
std::vector<bool> GuardedColumns(int target) {
  std::vector<bool> columns;
  if (target != TCSVHelper::RegularCSV && target != TCSVHelper::Clipboard) return columns;
  for (int N = 0; N < TParsedTransactionView::ColumnCount(); ++N)
    columns.push_back(TParsedTransactionView::IsTextColumn(N));
  return columns;
}

// A target's header and rows as CSV lines, as text or straight in a code page's bytes.
class TTargetLines {
 public:
  TTargetLines(int target, bool anyRows)
      : FDelimiter(target == TCSVHelper::Clipboard ? u'\t' : u','), FGuarded(GuardedColumns(target)) {
    Layout(target, FHeader, FRow);
    if (FRow == RegularRow && anyRows) FRegular.emplace();
  }

  void Header(std::u16string& out) const { AppendLine(FHeader, FDelimiter, out); }
  void Row(const TParsedTransaction& T, std::u16string& out) {
    if (FRegular)
      FRegular->AppendCSVLine(T, FDelimiter, FGuarded, out);
    else
      AppendLine(FRow(T, FValues), FDelimiter, out, FGuarded);
  }
  void Header(TCSVBytes& out) const { out.Line(FHeader, false); }
  void Row(const TParsedTransaction& T, TCSVBytes& out) {
    if (FRegular)
      FRegular->AppendCSVLine(T, out);
    else
      out.Line(FRow(T, FValues), true);
  }
  char16_t Delimiter() const { return FDelimiter; }
  const std::vector<bool>& Guarded() const { return FGuarded; }

 private:
  char16_t FDelimiter;
  std::vector<bool> FGuarded;
  TStrings FHeader;
  TLayoutRow FRow = nullptr;
  TStrings FValues;  // reused for every transaction
  std::optional<TRowFormatter> FRegular;
};

// Transactions lie apart on the heap: each is asked for a few rows before its turn.
constexpr size_t kAhead = 4;
void Prefetch(const TParsedTransaction* T) {
#if defined(__GNUC__)
  const auto first = reinterpret_cast<uintptr_t>(T);
  for (uintptr_t line = first & ~uintptr_t{63}; line < first + sizeof(TParsedTransaction); line += 64)
    __builtin_prefetch(reinterpret_cast<const void*>(line));
#else
  (void)T;
#endif
}

// The clipboard text: lines built as Latin-1 bytes and widened a block at a time while they
// hold no character above U+00FF, then, from the first line that does (its values prepared
// as bytes may be kept for later rows), made as text.
std::u16string ClipboardText(TTargetLines& lines, TTransactionSpan tlist) {
  std::u16string text;
  TCSVBytes bytes(platform::TSingleByteEncoder::Latin1(), lines.Delimiter(), lines.Guarded());
  auto widen = [&] {
    const std::string_view block = bytes.Bytes();
    const size_t start = text.size();
    text.resize(start + block.size());
    char16_t* const out = text.data() + start;
    for (size_t k = 0; k < block.size(); ++k) out[k] = static_cast<unsigned char>(block[k]);
    bytes.Clear();
  };
  lines.Header(bytes);
  size_t i = 0;
  if (bytes.Lacked()) {
    bytes.Clear();
    lines.Header(text);
  } else {
    for (; i < tlist.size(); ++i) {
      if (i + kAhead < tlist.size()) Prefetch(tlist[i + kAhead]);
      const size_t start = bytes.Size();
      lines.Row(*tlist[i], bytes);
      if (bytes.Lacked()) {
        bytes.Truncate(start);
        break;
      }
      if (bytes.Size() >= kBlock) widen();
    }
    widen();
  }
  for (; i < tlist.size(); ++i) lines.Row(*tlist[i], text);
  return text;
}

bool CopyLines(TTargetLines& lines, TTransactionSpan tlist) {
  const std::u16string text = ClipboardText(lines, tlist);
  IFrontEnd* fe = FrontEnd();
  if (!fe || !fe->SetClipboardText(text)) {
    LastErrorText() = "the clipboard cannot take the text";
    return false;
  }
  return true;
}

// Lines built in the code page's bytes, written a block at a time.
bool WriteBytes(TTargetLines& lines, TTransactionSpan tlist, const platform::TSingleByteEncoder& encoder,
                platform::TAtomicFileWriter& writer) {
  TCSVBytes bytes(encoder, lines.Delimiter(), lines.Guarded());
  lines.Header(bytes);
  for (size_t i = 0; i < tlist.size(); ++i) {
    if (i + kAhead < tlist.size()) Prefetch(tlist[i + kAhead]);
    lines.Row(*tlist[i], bytes);
    if (bytes.Size() >= kBlock) {
      if (!writer.Write(bytes.Bytes())) return false;
      bytes.Clear();
    }
  }
  return writer.Write(bytes.Bytes());
}

// Lines encoded and written a few thousand characters at a time, from transaction `from` on.
bool WriteEncoded(TTargetLines& lines, TTransactionSpan tlist, int codePage,
                  platform::TAtomicFileWriter& writer, bool header = true, size_t from = 0) {
  constexpr size_t kChunk = 1 << 15;
  std::u16string line;
  std::string bytes;
  auto flush = [&] {
    bytes.clear();
    platform::AppendEncoded(codePage, line, bytes);
    line.clear();
    return writer.Write(bytes);
  };
  if (header) lines.Header(line);
  for (size_t i = from; i < tlist.size(); ++i) {
    lines.Row(*tlist[i], line);
    if (line.size() >= kChunk && !flush()) return false;
  }
  return flush();
}

// True when the code page keeps every ASCII character as the byte of its value.
bool KeepsAscii(int codePage) {
  std::u16string ascii(0x80, u'\0');
  for (char16_t c = 0; c < 0x80; ++c) ascii[c] = c;
  const std::string bytes = platform::EncodeCodePage(codePage, ascii);
  return bytes.size() == ascii.size() && std::equal(ascii.begin(), ascii.end(), bytes.begin());
}

// Lines of a multi-byte code page that keeps ASCII: built as bytes while they hold ASCII
// alone, then, from the first line that does not (its values prepared as bytes may be
// kept for later rows), encoded as text.
bool WriteAsciiFirst(TTargetLines& lines, TTransactionSpan tlist, int codePage,
                     platform::TAtomicFileWriter& writer) {
  TCSVBytes bytes(platform::TSingleByteEncoder::Ascii(), lines.Delimiter(), lines.Guarded());
  lines.Header(bytes);
  if (bytes.Lacked()) return WriteEncoded(lines, tlist, codePage, writer);
  for (size_t i = 0; i < tlist.size(); ++i) {
    if (i + kAhead < tlist.size()) Prefetch(tlist[i + kAhead]);
    const size_t start = bytes.Size();
    lines.Row(*tlist[i], bytes);
    if (bytes.Lacked()) {
      bytes.Truncate(start);
      return writer.Write(bytes.Bytes()) && WriteEncoded(lines, tlist, codePage, writer, false, i);
    }
    if (bytes.Size() >= kBlock) {
      if (!writer.Write(bytes.Bytes())) return false;
      bytes.Clear();
    }
  }
  return writer.Write(bytes.Bytes());
}

std::u16string SuccessMessage(int target) {
  if (target == TCSVHelper::QuickenMint)
    return u"Copy CSV file to your Mac, start Quicken 2015+ for Mac and select "
           u"File->Import->Mint.com Transactions (CSV file)...";
  if (target == TCSVHelper::QuickbooksOnline)
    return u"Open QB Online, Click Transactions, Import transactions, Import from other sources.";
  if (target == TCSVHelper::Xero) return u"Open Xero and import the CSV file.";
  if (target == TCSVHelper::Clipboard)
    return u"Switch to Excel or other spreadhseet software and click Paste or CTRL+V on PC or Command+V on Mac.";
  return std::u16string();
}

}  // namespace

void TCSVHelper::FillCSVTargets(std::vector<std::u16string>* list) {
  const auto& targets = Targets();
  if (list) *list = targets;
}

std::u16string TCSVHelper::TargetExtension(int CSVTarget) {
  FillCSVTargets(nullptr);
  if (CSVTarget == XLSExcel) return u".xls";
  if (CSVTarget == XLSXExcel) return u".xlsx";
  return u".CSV";
}

const std::string& TCSVHelper::LastError() { return LastErrorText(); }

bool TCSVHelper::SaveCSV(uint8_t CSVTarget, TTransactionSpan list, std::u16string_view aFileName,
                         bool OpenAfterSave) {
  FillCSVTargets(nullptr);
  bool ok = false;
  try {
    ok = CreateCSV(CSVTarget, list, aFileName, platform::AnsiCodePage());
  } catch (const std::bad_alloc&) {
    return OutOfMemory(CSVTarget);
  } catch (const std::exception& e) {
    LastErrorText() = e.what();
  }
  if (ok && OpenAfterSave && !TFNCUI::OpenFile(aFileName))
    TFNCUI::ShowMessage(u"Cannot open " + std::u16string(aFileName) + u" with the default application",
                        TMessageKind::Warning);
  if (ok) {
    const std::u16string message = SuccessMessage(CSVTarget);
    if (!message.empty()) TFNCUI::ShowMessage(message);
  } else {
    TFNCUI::ShowMessage(CSVTarget == Clipboard ? u"Cannot copy to clipboard" : u"Cannot save to this file",
                        TMessageKind::Error);
  }
  return ok;
}

bool TCSVHelper::OutOfMemory(uint8_t CSVTarget) {
  FillCSVTargets(nullptr);
  const bool clipboard = CSVTarget == Clipboard;
  LastErrorText() = clipboard ? "Not enough memory to copy the text" : "Not enough memory to save the file";
  TFNCUI::ShowMessage(clipboard ? u"Cannot copy to clipboard" : u"Cannot save to this file", TMessageKind::Error);
  return false;
}

bool TCSVHelper::CreateCSV(uint8_t CSVTarget, TTransactionSpan tlist, std::u16string_view filename,
                           int codePage) {
  FillCSVTargets(nullptr);
  LastErrorText().clear();
  if (CSVTarget == XLSExcel || CSVTarget == XLSXExcel) return CreateExcel(CSVTarget, tlist, filename);
  TDecimalPointScope decimalPoint;
  TTargetLines lines(CSVTarget, !tlist.empty());
  if (CSVTarget == Clipboard) return CopyLines(lines, tlist);
  platform::TAtomicFileWriter writer;
  bool ok = writer.Open(filename);
  if (ok && platform::TSingleByteEncoder::Handles(codePage))
    ok = WriteBytes(lines, tlist, platform::TSingleByteEncoder(codePage), writer);
  else if (ok && KeepsAscii(codePage))
    ok = WriteAsciiFirst(lines, tlist, codePage, writer);
  else if (ok)
    ok = WriteEncoded(lines, tlist, codePage, writer);
  ok = ok && writer.Commit();
  if (!ok) LastErrorText() = writer.Error();
  return ok;
}

bool TCSVHelper::CreateExcel(uint8_t /*CSVTarget*/, TTransactionSpan tlist, std::u16string_view filename) {
  TDecimalPointScope decimalPoint;
  return TExcelOutput::Write(tlist, filename, LastErrorText());
}

}  // namespace app
