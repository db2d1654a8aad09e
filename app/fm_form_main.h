// The main window as a toolkit-free model: its controls, the settings it restores and
// saves, loading statements into the transaction grid, and the Convert command.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/account_mapping_panel.h"
#include "app/front_end.h"
#include "app/ui_controls.h"
#include "statement/ParsedTransaction.h"
#include "statement/ReadIssues.h"

namespace app {

using statement::TParsedAccount;
using statement::TParsedTransaction;
using statement::TReadIssues;

enum class TFormPosition { Designed, ScreenCenter };

// What the last Convert did.
enum class TSaveOutcome { None, Cancelled, Saved, Failed };

class TfmMain {
 public:
  // Installs `frontEnd` as the process's front end for the life of the window.
  explicit TfmMain(IFrontEnd& frontEnd);
  ~TfmMain();
  TfmMain(const TfmMain&) = delete;
  TfmMain& operator=(const TfmMain&) = delete;

  // Window events.
  void FormCreate();
  // Saves the settings; never refuses the close.
  bool FormCloseQuery();
  void FormDestroy();
  // The application's idle handler: the first call opens the file dialog.
  void AppIdle();

  // Commands.
  void btBrowseClick();
  void btSaveClick();
  void btChangeAmountSignClick();
  void cbEncodingChange();
  void MenuItem5Click() { btBrowseClick(); }  // File, Browse
  void MenuItem6Click() { btSaveClick(); }    // File, Save
  void MenuItem2Click();                      // Help, Online Help
  // File, Convert Excel with IIF layout to IIF format (hidden).
  void miExcelToIIFClick();

  // The account-mapping panel (hidden; nothing of the window fills it).
  void UpdateAccountMapping() { AccountMapping.UpdateAccountMapping(transactions); }
  void AddAccountMapping(TParsedAccount* A) { AccountMapping.AddAccountMapping(A); }
  void CreateMappingControls() { AccountMapping.CreateMappingControls(ColumnNames); }

  // Loading.
  void LoadFile(std::u16string_view aFileName);
  void LoadSelectedFile(std::u16string_view aFileName) { LoadFile(aFileName); }
  bool LoadingProgress(int mode, int progress);
  void AddTransactionCallback(std::unique_ptr<TParsedTransaction> T);
  void ChangeDateFormat();
  void PopulateMoreTransactionDetails();
  void ClearListView();

  // Grid.
  void PopulateColumnsAndMappings();
  void PopulateGridColumns();
  // The text of column N for T: the grid's formats when `AFormat` is empty, else that date
  // pattern with plain number formats.
  std::u16string GetTransactionValue(int N, const TParsedTransaction& T, std::u16string_view AFormat) const;
  void grTransactionsGetValue(int Col, int Row, std::u16string& Value) const;

  // "3.2.8", with "-" and the first line of origin.txt beside the executable when present.
  static std::u16string GetVersion();
  // The version text with the first line of `originFile` (when it exists and says something).
  static std::u16string VersionWithOrigin(std::u16string_view originFile);

  // The file Convert writes for the name chosen in the save dialog: the name with the
  // target's extension `ext`, kept as chosen when its extension differs only in case.
  static std::u16string OutputFileName(std::u16string_view chosen, std::u16string_view ext);
  // The warning for what a reader could not read in `file`.
  static std::u16string ReadIssuesText(std::u16string_view file, const TReadIssues& issues);

  // Outcomes a front end reports: files that could not be loaded, and the last Convert.
  int LoadFailures() const { return FLoadFailures; }
  // The reason the last file could not be loaded ("" when it was): the system's reason, or
  // for a missing file its path and the reason.
  const std::string& LastLoadError() const { return FLoadError; }
  // The files of the statements shown that were read but gave no transaction.
  const std::vector<std::u16string>& FilesWithoutTransactions() const { return FFilesWithoutTransactions; }
  // The reason behind a failure this window reported with `message`, for a front end to
  // show after it: that of the last load or the last save; "" for other messages.
  std::string FailureReason(std::u16string_view message) const;
  TSaveOutcome LastSave() const { return FLastSave; }

  // The window.
  std::u16string Caption;
  int ClientWidth = 812;
  int ClientHeight = 584;
  int Left = 0;
  int Top = 0;
  int Width = 812;
  int Height = 584;
  bool Maximized = false;
  TFormPosition Position = TFormPosition::Designed;

  // Visible controls.
  TEdit edFileName;
  TButton btBrowse{u"Browse"};
  TTabControl tcMain;
  TGrid grTransactions;
  TMemo meSource;
  TPanel paOUT{true, 222};
  TRadioGroup rgCSVTarget;
  TComboBox cbOutputCSVDateFormat;
  TCheckBox ckOpenAfterSave{u"Open after save", true};
  TComboBox cbOFXEncoding;
  TButton btChangeAmountSign{u"Change amount sign"};
  TButton btSave{u"Convert", true};
  TOpenDialog OpenDialog1;
  TSaveDialog SaveDialog1;
  TMenuItem miBrowse{u"Browse"};
  TMenuItem miSave{u"Save"};
  TMenuItem miExcelToIIF{u"Convert Excel with IIF layout to IIF format..."};
  TMenuItem miOnlineHelp{u"Online Help"};

  // Options this window keeps hidden; their settings are still restored and saved.
  TSpinBox edYear;
  TComboBox cbQIFDateFormat;
  TCheckBox ckProcessAsIs{u"Process as is"};
  TCheckBox ckSwitchPayeeMemo{u"Switch Payee and Memo"};

  // Every transaction loaded since the last clearing, in load order (owned).
  std::vector<std::unique_ptr<TParsedTransaction>> transactions;
  std::vector<std::u16string> ColumnNames;
  bool FirstTime = false;
  // Its account list does not own the accounts.
  TAccountMappingPanel AccountMapping{&paOUT};

 private:
  void RestoreSettings();
  void RestoreGeometry();
  void TellStorageError();
  void SetupControls();
  // Before a new load: the statements shown so far, their text, accounts and securities.
  void ForgetStatements();
  void LoadFailed(const std::u16string& file, const std::string& reason);
  // The Convert command once a target is chosen: the list of transactions, the dialog, the write.
  void SaveTransactions(int target);

  IFrontEnd& FFrontEnd;
  IFrontEnd* FPreviousFrontEnd = nullptr;
  int FLoadFailures = 0;
  std::string FLoadError;
  std::vector<std::u16string> FFilesWithoutTransactions;
  TSaveOutcome FLastSave = TSaveOutcome::None;
  bool FDestroyed = false;
};

// The address Help, Online Help opens.
extern const char16_t* const OnlineHelpURL;

}  // namespace app
