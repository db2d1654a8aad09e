#include "app/CSVHelper.h"

#include <exception>
#include <optional>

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

// Fills `row` with the values of one transaction.
using TLayoutRow = void (*)(const TParsedTransaction& T, TStrings& row);

void RegularRow(const TParsedTransaction& T, TStrings& row) { TParsedTransactionView::Row(T, true, row); }
void MintRow(const TParsedTransaction& T, TStrings& row) { row = TParsedTransactionView::MintRow(T); }
void QBRow(const TParsedTransaction& T, TStrings& row) { row = TParsedTransactionView::QBRow(T); }
void XeroRow(const TParsedTransaction& T, TStrings& row) { row = TParsedTransactionView::XeroRow(T); }
void POSHRow(const TParsedTransaction& T, TStrings& row) { row = TParsedTransactionView::POSHRow(T); }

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

bool TCSVHelper::SaveCSV(uint8_t CSVTarget, const TTransactionList& list, std::u16string_view aFileName,
                         bool OpenAfterSave) {
  FillCSVTargets(nullptr);
  bool ok = false;
  try {
    ok = CreateCSV(CSVTarget, list, aFileName, platform::AnsiCodePage());
  } catch (const std::exception& e) {
    LastErrorText() = e.what();
  }
  if (ok && OpenAfterSave) TFNCUI::OpenFile(aFileName);
  if (ok) {
    const std::u16string message = SuccessMessage(CSVTarget);
    if (!message.empty()) TFNCUI::ShowMessage(message);
  } else {
    TFNCUI::ShowMessage(CSVTarget == Clipboard ? u"Cannot copy to clipboard" : u"Cannot save to this file",
                        TMessageKind::Error);
  }
  return ok;
}

bool TCSVHelper::CreateCSV(uint8_t CSVTarget, const TTransactionList& tlist, std::u16string_view filename,
                           int codePage) {
  FillCSVTargets(nullptr);
  LastErrorText().clear();
  if (CSVTarget == XLSExcel || CSVTarget == XLSXExcel) return CreateExcel(CSVTarget, tlist, filename);
  const bool clipboard = CSVTarget == Clipboard;
  const char16_t delimiter = clipboard ? u'\t' : u',';
  TDecimalPointScope decimalPoint;

  TStrings header;
  TLayoutRow row = nullptr;
  Layout(CSVTarget, header, row);
  const std::vector<bool> guarded = GuardedColumns(CSVTarget);
  std::u16string line;
  TStrings values;  // reused for every transaction
  std::optional<TRowFormatter> regular;
  if (row == RegularRow && !tlist.empty()) regular.emplace();
  auto appendRow = [&](const TParsedTransaction& T, std::u16string& out) {
    if (regular) {
      regular->AppendCSVLine(T, delimiter, guarded, out);
      return;
    }
    row(T, values);
    AppendLine(values, delimiter, out, guarded);
  };
  if (clipboard) {
    std::u16string text;
    AppendLine(header, delimiter, text);
    for (const TParsedTransaction* T : tlist) appendRow(*T, text);
    IFrontEnd* fe = FrontEnd();
    if (!fe || !fe->SetClipboardText(text)) {
      LastErrorText() = "the clipboard cannot take the text";
      return false;
    }
    return true;
  }

  // Lines are encoded and written a few thousand characters at a time.
  constexpr size_t kChunk = 1 << 15;
  platform::TAtomicFileWriter writer;
  bool ok = writer.Open(filename);
  std::string bytes;
  auto flush = [&] {
    bytes.clear();
    platform::AppendEncoded(codePage, line, bytes);
    line.clear();
    return writer.Write(bytes);
  };
  AppendLine(header, delimiter, line);
  for (size_t i = 0; ok && i < tlist.size(); ++i) {
    appendRow(*tlist[i], line);
    if (line.size() >= kChunk) ok = flush();
  }
  ok = ok && flush();
  ok = ok && writer.Commit();
  if (!ok) LastErrorText() = writer.Error();
  return ok;
}

bool TCSVHelper::CreateExcel(uint8_t /*CSVTarget*/, const TTransactionList& tlist, std::u16string_view filename) {
  TDecimalPointScope decimalPoint;
  return TExcelOutput::Write(tlist, filename, LastErrorText());
}

}  // namespace app
