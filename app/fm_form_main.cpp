/*
 * Runs the main window. It loads statement files into the transaction list and its grid, reports
 * what could not be read, and restores and saves the window's settings and place. It also flips
 * amount signs and saves the list through TCSVHelper. The constructor installs the front end for
 * the rest of the program, and the destructor puts the previous one back. FormCreate fills the
 * controls and reads settings, AppIdle opens the file dialog once, and btBrowseClick forgets
 * earlier statements before LoadFile reads each chosen file. FLoadError and FLoadFailures keep the
 * last load failure for FailureReason, and FLastSave keeps each save's outcome.
 */
#include "app/fm_form_main.h"

#include <exception>
#include <new>
#include <string>

#include "app/CSVHelper.h"
#include "app/excel_to_iif.h"
#include "app/ParsedTransactionView.h"
#include "app/settings_helper.h"
#include "app/u_browse_url.h"
#include "app/utils_fm.h"
#include "app/utils_fnc.h"
#include "platform/DateTime.h"
#include "platform/Pages.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "statement/DateHelper.h"
#include "statement/ParsedTransactionColumnNames.h"
#include "statement/ParserHelper.h"

namespace app {

using namespace statement;

// The page MenuItem2Click opens for help.
const char16_t* const OnlineHelpURL = u"https://www.corvanta.com/brindlemark/help/";

namespace {

constexpr std::u16string_view kAppId = u"Brindlemark";
constexpr std::u16string_view kVersion = u"3.2.8";
// Also used as the failure reason when memory runs out while loading or saving.
constexpr const char* kOutOfMemory = "Not enough memory to load the file";

// The grid's date format, then its three number formats, used when GetTransactionValue is given no
// format.
const TColumnFormats kGridFormats{u"YYYY\"-\"MMM\"-\"DD", u",0.00;-,0.00", u",0.000000;-,0.000000",
                                  u",0.000000;-,0.000000"};

// A dialog's file name as a full path: a bare name stands in its initial folder.
std::u16string DialogPath(const std::u16string& initialDir, const std::u16string& fileName) {
  // Only a bare name is joined to the folder: "a.qbo" in "/data" becomes "/data/a.qbo". A name
  // with a separator, or an empty folder, is returned as it is.
  if (fileName.empty() || fileName.find(platform::PathDelim) != std::u16string::npos || initialDir.empty())
    return fileName;
  return platform::CombinePath(initialDir, fileName);
}

// The file's lines; a file too large for memory counts as one that cannot be read. Only a
// name that leads to nothing is missing: one in a folder the user may not enter, in a loop of
// links or too long for the system is refused with that reason.
platform::TTextReadStatus ReadStatementLines(const std::u16string& file, platform::TTextLines& lines,
                                             std::string& reason) {
  // LoadTextLines can run out of memory on a large file. That case is folded into Unreadable with
  // its own reason, so callers handle a single set of statuses.
  try {
    return platform::LoadTextLines(file, lines, nullptr, &reason);
  } catch (const std::bad_alloc&) {
    lines.clear();
    reason = kOutOfMemory;
    return platform::TTextReadStatus::Unreadable;
  }
}

}  // namespace

TfmMain::TfmMain(IFrontEnd& frontEnd) : FFrontEnd(frontEnd) {
  // SetFrontEnd returns the front end it replaces; the destructor puts that one back, so windows
  // can nest.
  FPreviousFrontEnd = SetFrontEnd(&frontEnd);
  SetupControls();
}

TfmMain::~TfmMain() {
  // FormDestroy ends at once when FDestroyed is set, so calling it here after an earlier call
  // frees nothing twice.
  FormDestroy();
  SetFrontEnd(FPreviousFrontEnd);
}

void TfmMain::SetupControls() {
  // The Issues tab is index 2, which FormCreate hides.
  tcMain.Tabs = {{u"Transactions", true}, {u"Source", true}, {u"Issues", true}};
  meSource.FontFamily = u"Courier New";
  meSource.WordWrap = true;
  cbOutputCSVDateFormat.Items = {u"YYYY-MM-DD", u"MM/DD/YYYY", u"DD/MM/YYYY", u"YYYY/MM/DD"};
  cbOutputCSVDateFormat.ItemIndex = 0;
  cbOFXEncoding.Items = {u"Western (ANSI)", u"UTF8", u"Polish", u"Hebrew", u"Japanese"};
  cbOFXEncoding.ItemIndex = 0;
  // Changing the encoding reloads the current file.
  cbOFXEncoding.OnChange = [this] { cbEncodingChange(); };
  cbQIFDateFormat.Items = {u"M/D/Y", u"D/M/Y", u"Y/M/D"};
  cbQIFDateFormat.ItemIndex = 0;
  cbQIFDateFormat.Visible = false;
  ckProcessAsIs.Visible = false;
  ckSwitchPayeeMemo.Visible = false;
  OpenDialog1.Title = u"Please select a bank file to convert";
  OpenDialog1.AllowMultiSelect = true;
  SaveDialog1.Title = u"Please select folder and filename to save";
  SaveDialog1.OverwritePrompt = true;
  // The grid asks for each cell's text when it paints, so no text is stored per cell.
  grTransactions.OnGetValue = [this](int col, int row) {
    std::u16string value;
    grTransactionsGetValue(col, row, value);
    return value;
  };
}

void TfmMain::FormCreate() {
  const int year = platform::CurrentYear();
  // The handler is removed while Max, Min and Value change, and put back as a no-op at the end of
  // FormCreate.
  edYear.OnChange = nullptr;
  edYear.Max = year;
  edYear.Min = year - 20;
  edYear.Value = year;
  TDateHelper::SetDefaultYearToUse(year);

  ColumnNames.clear();
  // The column names must exist before the grid columns are built from them.
  PopulateColumnsAndMappings();
  PopulateGridColumns();

  // Storage must be set up before RestoreSettings and RestoreGeometry read from it; an error from
  // setting it up is shown right away.
  InitStorage(kAppId);
  TellStorageError();
  Caption = u"Brindlemark (" + GetVersion() + u")";

  tcMain.Tabs[2].Visible = false;
  miExcelToIIF.Visible = false;

  TCSVHelper::FillCSVTargets(&rgCSVTarget.Items);
  // 20 per item plus 10: four targets give a height of 90.
  rgCSVTarget.Height = 20 * static_cast<int>(rgCSVTarget.Items.size()) + 10;
  transactions.clear();
  AccountMapping.Clear();
  grTransactions.RowCount = 0;
  OpenDialog1.Filter = u"(QBO files)|*.qbo|(All Files) *.*|*.*";
  OpenDialog1.FilterIndex = 0;
  // Runs after FillCSVTargets, since restoring the target looks its stored name up among the
  // items.
  RestoreSettings();
  RestoreGeometry();
  // Makes AppIdle open the file dialog once, after the window is shown.
  FirstTime = true;
  edYear.OnChange = [] {};
}

void TfmMain::RestoreSettings() {
  TStorage& st = Storage();
  // A stored name no longer among the items, or none at all, selects the first item.
  const int target = rgCSVTarget.IndexOf(st.ReadString(u"csvtarget", u""));
  rgCSVTarget.ItemIndex = target >= 0 ? target : 0;
  const int dateFormat = cbOutputCSVDateFormat.IndexOf(st.ReadString(u"csvoutpudateformat", u""));
  cbOutputCSVDateFormat.ItemIndex = dateFormat >= 0 ? dateFormat : 0;

  const std::u16string loadPath = st.ReadString(u"loadpath", u"");
  // Without a stored path the dialog starts in the downloads folder.
  if (loadPath.empty()) {
    OpenDialog1.InitialDir = GetDownloadsFolder();
  } else {
    OpenDialog1.InitialDir = platform::ExtractFilePath(loadPath);
    OpenDialog1.FileName = platform::ExtractFileName(loadPath);
  }
  const std::u16string savePath = st.ReadString(u"savepath", u"");
  SaveDialog1.InitialDir = platform::ExtractFilePath(savePath);
  SaveDialog1.FileName = platform::ExtractFileName(savePath);

  ckOpenAfterSave.IsChecked = st.ReadBoolean(u"OpenAfterSave", ckOpenAfterSave.IsChecked);
  ckProcessAsIs.IsChecked = st.ReadBoolean(u"nobodydetection", ckProcessAsIs.IsChecked);
  ckSwitchPayeeMemo.IsChecked = st.ReadBoolean(u"switchpayeedescription", ckSwitchPayeeMemo.IsChecked);
}

void TfmMain::RestoreGeometry() {
  TStorage& st = Storage();
  const int width = st.ReadInteger(u"formwidth", 0);
  // A width of 0 means no place was ever saved: the window opens centred and nothing else is read.
  if (width == 0) {
    Position = TFormPosition::ScreenCenter;
    return;
  }
  Width = width;
  Height = st.ReadInteger(u"formheight", Height);
  Left = st.ReadInteger(u"formleft", Left);
  Top = st.ReadInteger(u"formtop", Top);
  // A stored false leaves Maximized as it is; only true is applied.
  if (st.ReadBoolean(u"Maximized", Maximized)) Maximized = true;
}

void TfmMain::TellStorageError() {
  const std::u16string error = Storage().TakeWriteError();
  // The storage keeps its last write error until taken here, so each error is shown once.
  if (!error.empty()) TFNCUI::ShowMessage(error, TMessageKind::Warning);
}

bool TfmMain::FormCloseQuery() {
  TStorage& st = Storage();
  // The dialogs' folder and name are stored as one path, which RestoreSettings splits again.
  st.WriteString(u"loadpath", DialogPath(OpenDialog1.InitialDir, OpenDialog1.FileName));
  st.WriteString(u"savepath", DialogPath(SaveDialog1.InitialDir, SaveDialog1.FileName));
  // A window that never had a place (a run without one) keeps none, so that it still opens centred.
  if (Position == TFormPosition::Designed) {
    st.WriteInteger(u"formleft", Left);
    st.WriteInteger(u"formtop", Top);
    st.WriteInteger(u"formwidth", Width);
    st.WriteInteger(u"formheight", Height);
    st.WriteBoolean(u"Maximized", Maximized);
  }
  st.WriteBoolean(u"OpenAfterSave", ckOpenAfterSave.IsChecked);
  st.WriteBoolean(u"switchpayeedescription", ckSwitchPayeeMemo.IsChecked);
  st.WriteBoolean(u"nobodydetection", ckProcessAsIs.IsChecked);
  if (rgCSVTarget.HasSelection()) st.WriteString(u"csvtarget", rgCSVTarget.Selected());
  if (cbOutputCSVDateFormat.HasSelection()) st.WriteString(u"csvoutpudateformat", cbOutputCSVDateFormat.Selected());
  // Flushing can fail too, so the error check follows it.
  st.Flush();
  TellStorageError();
  // Closing is never refused, even when the settings could not be written.
  return true;
}

void TfmMain::FormDestroy() {
  if (FDestroyed) return;
  FDestroyed = true;
  transactions.clear();
  AccountMapping.Clear();
  grTransactions.RowCount = 0;
  ColumnNames.clear();
}

void TfmMain::AppIdle() {
  // FirstTime is set by FormCreate, so the file dialog opens on the first idle call only.
  if (!FirstTime) return;
  FirstTime = false;
  btBrowseClick();
}

void TfmMain::MenuItem2Click() {
  // Without a browser to start, the address is still there for the user to open.
  if (!BrowseURL(OnlineHelpURL))
    TFNCUI::ShowMessage(u"Cannot open " + std::u16string(OnlineHelpURL) + u" in the browser", TMessageKind::Warning);
}

// The command starts beside the file named in edFileName.
void TfmMain::miExcelToIIFClick() { TExcelToIIF::Run(OpenDialog1, edFileName.Text, FFrontEnd); }

// The version alone, or joined by "-" to the first line of the origin file trimmed to at most 50
// characters. A missing, unreadable or blank file leaves the version alone.
std::u16string TfmMain::VersionWithOrigin(std::u16string_view originFile) {
  std::u16string version(kVersion);
  std::vector<std::u16string> lines;
  if (platform::LoadTextLines(originFile, lines) != platform::TTextReadStatus::Ok || lines.empty()) return version;
  const std::u16string line = platform::Trim(std::u16string_view(lines[0]).substr(0, 50));
  return line.empty() ? version : version + u"-" + line;
}

std::u16string TfmMain::GetVersion() {
  // Static, so the origin file is read once per process.
  static const std::u16string version =
      VersionWithOrigin(platform::ExecutableFolder() + u"../Resources/origin.txt");
  return version;
}

// Loading ----------------------------------------------------------------------------------

void TfmMain::btBrowseClick() {
  // Files is cleared first so that a cancelled dialog leaves no earlier choice in it.
  OpenDialog1.Files.clear();
  if (!FFrontEnd.ExecuteOpenDialog(OpenDialog1)) return;
  // Earlier statements are forgotten only once the user has chosen files; cancelling keeps what is
  // loaded.
  ForgetStatements();
  const std::vector<std::u16string> files = OpenDialog1.Files;
  for (const auto& file : files) {
    // Loads the chosen files one after another into the same list, and edFileName ends up naming
    // the last.
    edFileName.Text = file;
    LoadFile(file);
  }
}

void TfmMain::LoadFile(std::u16string_view aFileName) {
  const std::u16string file(aFileName);
  // Cleared per file so FailureReason and the count of files without transactions reflect only
  // this file.
  FLoadError.clear();
  platform::TTextLines lines;
  std::string reason;
  const platform::TTextReadStatus status = ReadStatementLines(file, lines, reason);
  // A missing file counts as a failure but still clears the source text, so no earlier text stays
  // shown.
  if (status == platform::TTextReadStatus::NotFound) {
    // A missing file: the message, then an empty text that loads nothing.
    ++FLoadFailures;
    // A name given as bytes that are not UTF-8 reaches here with U+FFFD in their place.
    const bool undecodable = file.find(u'\uFFFD') != std::u16string::npos;
    // FLoadError keeps the specific reason; the message shown to the user is separate.
    FLoadError = platform::N(file) + (undecodable ? ": the name holds bytes that are not UTF-8 text"
                                                  : ": No such file or directory");
    TFNCUI::ShowMessage(u"Please rename the file, so it does not have accented characters.", TMessageKind::Error);
    meSource.Lines.clear();
    // The version bump tells the source view that its lines changed.
    ++meSource.LinesVersion;
    return;
  }
  if (status != platform::TTextReadStatus::Ok) {
    LoadFailed(file, reason);
    return;
  }
  // The parser reads the lines from meSource, so they are moved there first.
  meSource.Lines = std::move(lines);
  ++meSource.LinesVersion;
  // The count before parsing shows whether this file added any transactions.
  const size_t before = transactions.size();
  int result = 0;
  TReadIssues issues;
  try {
    // Transactions arrive one by one through AddTransactionCallback. The parser may call
    // ChangeDateFormat, which advances the QIF date format and clears the list.
    result = TParserHelper::GetImportTransactions(
        meSource.Lines, aFileName, TDateHelper::GetDateFormatByIndex(cbQIFDateFormat.ItemIndex),
        [this](int mode, int progress) { return LoadingProgress(mode, progress); },
        [this](std::unique_ptr<TParsedTransaction> T) { AddTransactionCallback(std::move(T)); }, nullptr, nullptr,
        [this] { ChangeDateFormat(); }, u"", &issues);
  } catch (const std::bad_alloc&) {
    // What was delivered before the failure stays loaded and shown.
    grTransactions.RowCount = static_cast<int>(transactions.size());
    LoadFailed(file, kOutOfMemory);
  } catch (const std::exception& e) {
    grTransactions.RowCount = static_cast<int>(transactions.size());
    LoadFailed(file, e.what());
  }
  // Runs even after a failure, on whatever was loaded.
  PopulateMoreTransactionDetails();
  // A successful parse that delivered transactions updates the grid; the failure branches set the
  // count themselves.
  if (result > 0) grTransactions.RowCount = static_cast<int>(transactions.size());
  // A file that loaded without error but added nothing is kept for reporting; a failed file is
  // not.
  if (transactions.size() == before && FLoadError.empty()) FFilesWithoutTransactions.push_back(file);
  if (!issues.Empty()) TFNCUI::ShowMessage(ReadIssuesText(file, issues), TMessageKind::Warning);
}

// Counts the failure, keeps the reason for FailureReason, and shows only the file's name.
void TfmMain::LoadFailed(const std::u16string& file, const std::string& reason) {
  ++FLoadFailures;
  FLoadError = reason;
  TFNCUI::ShowMessage(u"Could not load file " + file, TMessageKind::Error);
}

std::u16string TfmMain::ReadIssuesText(std::u16string_view file, const TReadIssues& issues) {
  auto number = [](int n) { return platform::U(std::to_string(n)); };
  std::u16string text;
  const int count = issues.UnreadableCount();
  if (count > 0) {
    text = count == 1 ? u"1 value in " + std::u16string(file) + u" could not be read: \""
                      : number(count) + u" values in " + std::u16string(file) +
                            u" could not be read; the first is \"";
    text += issues.FirstText() + u"\" on line " + number(issues.FirstLine()) + u", read as ";
    switch (issues.FirstReplacement()) {
      case TReplacement::Zero: text += u"0.00."; break;
      case TReplacement::NoDate: text += u"no date (30 December 1899)."; break;
      case TReplacement::Today: text += u"today's date."; break;
    }
  }
  // Separates sentences by one blank; the first gets none.
  const auto sentence = [&text](const std::u16string& s) {
    if (!text.empty()) text += u' ';
    text += s;
  };
  // Where the input ended early: a sentence about the file.
  const auto ends = [&sentence, file](const std::u16string& rest) {
    sentence(std::u16string(file) + u" ends " + rest);
  };
  // "1 transaction in FILE", "2 transactions in FILE".
  const auto transactionsIn = [&number, file](int n) {
    return (n == 1 ? u"1 transaction in " : number(n) + u" transactions in ") + std::u16string(file);
  };
  // Transactions left out: "1 transaction in FILE was ...", "2 transactions in FILE were ...".
  const auto leftOut = [&sentence, &number, &transactionsIn](int n, std::u16string_view one, std::u16string_view many,
                                                             int line) {
    sentence(transactionsIn(n) + std::u16string(n == 1 ? one : many) + u" left out; the first begins on line " +
             number(line) + u".");
  };
  // Cut where a joined file begins: the file goes on after the cut.
  if (const int n = issues.CutByJoinCount(); n > 0)
    sentence(transactionsIn(n) +
             (n == 1 ? u" was cut off where a file joined after it begins, and " +
                           std::u16string(issues.CutByJoinKept() ? u"read as far as it goes" : u"left out")
                     : u" were cut off where files joined after them begin, and " +
                           std::u16string(issues.CutByJoinKept() ? u"read as far as they go" : u"left out")) +
             u"; the first begins on line " + number(issues.CutByJoinLine()) + u".");
  if (const int n = issues.ListCutByJoinCount(); n > 0)
    sentence(std::u16string(file) +
             (n == 1 ? u" has a list of transactions cut off where a file joined after it begins"
                     : u" has " + number(n) + u" lists of transactions cut off where files joined after them begin") +
             u", the first after the transaction that ends on line " + number(issues.ListCutByJoinLine()) +
             u"; any transactions after such a cut are missing.");
  if (issues.CutOffLine() > 0)
    ends(u"inside the transaction that begins on line " + number(issues.CutOffLine()) +
         (issues.CutOffKept() ? u"; it was read as far as it goes." : u"; that transaction was left out."));
  if (issues.ListCutOffLine() > 0)
    ends(u"inside its list of transactions, after the transaction that ends on line " +
         number(issues.ListCutOffLine()) + u"; any transactions after it are missing.");
  if (issues.EndsEarlyLine() > 0)
    ends(u"on line " + number(issues.EndsEarlyLine()) +
         u" before its closing tag, as a file cut off does; transactions after that line may be missing.");
  if (issues.OutsideStatementCount() > 0)
    leftOut(issues.OutsideStatementCount(), u" stood outside any statement and was",
            u" stood outside any statement and were", issues.OutsideStatementLine());
  if (issues.OutsideListLine() > 0)
    sentence(std::u16string(file) + u" has transactions under no \"!Type:\" line, from line " +
             number(issues.OutsideListLine()) + u" on; they were left out. A line such as \"!Type:Bank\" before " +
             u"them lets them be read.");
  if (issues.EndedEarlyCount() > 0)
    leftOut(issues.EndedEarlyCount(), u" was ended by an end tag not its own, and its values after that tag were",
            u" were ended by end tags not their own, and their values after those tags were", issues.EndedEarlyLine());
  if (issues.LoanCount() > 0)
    leftOut(issues.LoanCount(), u" belongs to a loan statement, which is not read, and was",
            u" belong to a loan statement, which is not read, and were", issues.LoanLine());
  if (issues.ForeignCurrencyCount() > 0) {
    const int n = issues.ForeignCurrencyCount();
    const std::u16string& account = issues.ForeignCurrencyAccount();
    const std::u16string line = number(issues.ForeignCurrencyLine());
    if (n == 1)
      sentence(transactionsIn(n) + u" gives its amount in " + issues.ForeignCurrency() + u", not in the account's " +
               account + u", and shows it as " + account + u"; it begins on line " + line + u".");
    else if (!issues.ForeignCurrencyAccountsDiffer())
      sentence(transactionsIn(n) + u" give their amounts in another currency than the account's " + account +
               u", and show them as " + account + u"; the first, in " + issues.ForeignCurrency() +
               u", begins on line " + line + u".");
    else  // accounts of several currencies: each shows its own
      sentence(transactionsIn(n) + u" give their amounts in another currency than their account's, and show them " +
               u"in their account's; the first, in " + issues.ForeignCurrency() + u", not in its account's " +
               account + u", begins on line " + line + u".");
  }
  if (issues.CorrectionCount() > 0)
    sentence(transactionsIn(issues.CorrectionCount()) +
             (issues.CorrectionCount() == 1
                  ? u" replaces or deletes an earlier transaction and is shown as one of its own (the correction is "
                    u"not made); it begins on line "
                  : u" replace or delete earlier transactions and are shown as transactions of their own (the "
                    u"corrections are not made); the first begins on line ") +
             number(issues.CorrectionLine()) + u".");
  if (issues.UndatedCount() > 0)
    sentence(transactionsIn(issues.UndatedCount()) +
             (issues.UndatedCount() == 1 ? u" has no date and shows" : u" have no date and show") +
             u" as 30 December 1899; the first begins on line " + number(issues.UndatedLine()) + u".");
  if (issues.ServerErrorCount() > 0) {
    const int n = issues.ServerErrorCount();
    std::u16string error = n == 1 ? std::u16string(file) + u" holds an error answer from the bank's server on line "
                                  : std::u16string(file) + u" holds " + number(n) +
                                        u" error answers from the bank's server; the first, on line ";
    error += number(issues.ServerErrorLine());
    if (!issues.ServerErrorCode().empty()) error += u": code " + issues.ServerErrorCode();
    if (!issues.ServerErrorMessage().empty())
      error += (issues.ServerErrorCode().empty() ? u": \"" : u", \"") + issues.ServerErrorMessage() + u"\"";
    sentence(error + u".");
  }
  return text;
}

// Always true: loading is never stopped from here.
bool TfmMain::LoadingProgress(int /*mode*/, int /*progress*/) { return true; }

void TfmMain::AddTransactionCallback(std::unique_ptr<TParsedTransaction> T) {
  if (!T) return;
  platform::PopulateBeforeAppend(transactions);
  // Appended in the order the parser delivers them, which is the grid's row order.
  transactions.push_back(std::move(T));
}

void TfmMain::ChangeDateFormat() {
  // Steps to the next format and wraps: with three items index 2 goes to 0. The list is cleared
  // because rows read under the old format are no longer valid.
  cbQIFDateFormat.ItemIndex = (cbQIFDateFormat.ItemIndex + 1) % static_cast<int>(cbQIFDateFormat.Items.size());
  ClearListView();
}

void TfmMain::PopulateMoreTransactionDetails() {
  // Only transactions with a security name or ID but no ticker are looked up.
  for (const auto& T : transactions)
    if ((!T->SecurityName().empty() || !T->SecurityID().empty()) && T->Ticker().empty()) T->PopulateSecurityByName();
}

void TfmMain::ClearListView() {
  transactions.clear();
  grTransactions.RowCount = 0;
  AccountMapping.Clear();
}

std::string TfmMain::FailureReason(std::u16string_view message) const {
  // The prefixes must match the messages LoadFile and LoadFailed show, so that the reason is found
  // for them.
  if (message.starts_with(u"Could not load file ") || message.starts_with(u"Please rename the file"))
    return LastLoadError();
  if (message == u"Cannot save to this file" || message == u"Cannot copy to clipboard") return TCSVHelper::LastError();
  return std::string();
}

void TfmMain::ForgetStatements() {
  // Clears the rows before the accounts and securities they refer to are freed.
  ClearListView();
  meSource.Lines.clear();  // a file that fails to load shows no text of another
  ++meSource.LinesVersion;
  FFilesWithoutTransactions.clear();
  // The accounts own the split parts, and the securities would lend an earlier file's
  // tickers and numbering to the next one's rows.
  FreeAllAccounts();
  FreeSecurities();
}

void TfmMain::cbEncodingChange() {
  // With no file named there is nothing to reload.
  if (edFileName.Text.empty()) return;
  ForgetStatements();
  LoadSelectedFile(edFileName.Text);
}

// Grid --------------------------------------------------------------------------------------

void TfmMain::PopulateColumnsAndMappings() { TParsedTransactionView::PopulateRegularColumns(ColumnNames); }

void TfmMain::PopulateGridColumns() {
  grTransactions.Columns.clear();
  TParsedColumnAttributes attributes;
  for (const auto& title : ColumnNames) {
    GetParsedColumnAttributes(title, attributes);  // a title without a row keeps the previous one
    TGridColumn column;
    column.Header = title;
    column.HorzAlign = attributes.RightAligned ? TTextAlign::Trailing : TTextAlign::Leading;
    // Widths are kept in units of 13 pixels.
    column.Width = attributes.Width * 13;
    grTransactions.Columns.push_back(column);
  }
}

std::u16string TfmMain::GetTransactionValue(int N, const TParsedTransaction& T, std::u16string_view AFormat) const {
  // An empty format selects the grid's formats, with thousands separators.
  if (AFormat.empty()) return TParsedTransactionView::FormatColumn(T, N, kGridFormats, false);
  const TColumnFormats formats{std::u16string(AFormat), u"0.00;-0.00", u"0.000000;-0.000000", u"0.000000;-0.000000"};
  return TParsedTransactionView::FormatColumn(T, N, formats, false);
}

void TfmMain::grTransactionsGetValue(int Col, int Row, std::u16string& Value) const {
  // Rows past the list give empty text, as the grid may ask for rows before its count is updated.
  if (Row < 0 || Row >= static_cast<int>(transactions.size())) {
    Value.clear();
    return;
  }
  Value = GetTransactionValue(Col, *transactions[Row], u"");
}

void TfmMain::btChangeAmountSignClick() {
  // One update for the whole loop, so the grid repaints once.
  grTransactions.BeginUpdate();
  for (const auto& T : transactions) {
    const double in = T->AmountIn();
    const double out = T->AmountOut();
    // In and out are swapped, so a deposit becomes a withdrawal of the same size.
    T->SetAmountIn(out);
    T->SetAmountOut(in);
    // The running balance follows its amounts; 0.0 - keeps a zero balance from becoming -0.
    T->SetBalance(0.0 - T->Balance());
    // Split parts change sign with their transaction, so they still add up to it.
    for (TParsedTransaction* part : T->Split()) part->SetSplitAmount(-part->SplitAmount());
  }
  grTransactions.EndUpdate();
}

// Converting --------------------------------------------------------------------------------

std::u16string TfmMain::OutputFileName(std::u16string_view chosen, std::u16string_view ext) {
  // Forcing "out.csv" to "out.CSV" would name another file where case matters.
  if (platform::SameText(platform::ExtractFileExt(chosen), ext)) return std::u16string(chosen);
  // Any other extension, or none, is replaced: "out.txt" with ".CSV" becomes "out.CSV".
  return platform::ChangeFileExt(chosen, ext);
}

void TfmMain::btSaveClick() {
  // The date format is set before the target check, so it takes effect even when no target is
  // selected.
  if (cbOutputCSVDateFormat.HasSelection())
    TParsedTransactionView::SetOutputDateFormat(TDateHelper::NormalizeDateFormat(cbOutputCSVDateFormat.Selected()));
  if (!rgCSVTarget.HasSelection()) return;
  const int target = rgCSVTarget.ItemIndex;
  // Memory running out anywhere in the command is a failed save too.
  try {
    // Running out of memory anywhere in saving is reported as a failed save for the chosen target.
    SaveTransactions(target);
  } catch (const std::bad_alloc&) {
    TCSVHelper::OutOfMemory(static_cast<uint8_t>(target));
    FLastSave = TSaveOutcome::Failed;
  }
}

void TfmMain::SaveTransactions(int target) {
  const TTransactionSpan list(transactions);
  TCSVHelper::FillCSVTargets(nullptr);
  // The clipboard needs no dialog and no file name.
  if (target == TCSVHelper::Clipboard) {
    FLastSave = TCSVHelper::SaveCSV(static_cast<uint8_t>(target), list, u"", false) ? TSaveOutcome::Saved
                                                                                      : TSaveOutcome::Failed;
    return;
  }
  const std::u16string ext = TCSVHelper::TargetExtension(target);
  const std::u16string& input = edFileName.Text;
  SaveDialog1.InitialDir = platform::ExtractFilePath(input);
  const std::u16string base = platform::ChangeFileExt(platform::ExtractFileName(input), u"");
  // An input that already has the target's extension gets "-new" added: "bank.csv" to a ".csv"
  // target proposes "bank-new.csv", not the input itself.
  const bool sameExt = platform::UpperCase(platform::ExtractFileExt(input)) == platform::UpperCase(ext);
  SaveDialog1.FileName = base + (sameExt ? u"-new" : u"") + ext;
  SaveDialog1.Filter = u"(*" + ext + u")|*" + ext;
  // A cancelled dialog is recorded as such, not as a failure.
  if (!FFrontEnd.ExecuteSaveDialog(SaveDialog1)) {
    FLastSave = TSaveOutcome::Cancelled;
    return;
  }
  // The name the user typed keeps its own extension when it matches the target's in any case.
  const std::u16string file = OutputFileName(SaveDialog1.FileName, ext);
  FLastSave = TCSVHelper::SaveCSV(static_cast<uint8_t>(target), list, file, ckOpenAfterSave.IsChecked)
                  ? TSaveOutcome::Saved
                  : TSaveOutcome::Failed;
}

}  // namespace app
