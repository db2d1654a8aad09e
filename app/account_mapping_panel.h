// The account-mapping and column-mapping panels of the main window. The window keeps them
// hidden and no command of its own fills them; only their clearing runs with the window.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui_controls.h"
#include "statement/ParsedTransaction.h"

namespace app {

using statement::TParsedAccount;
using statement::TParsedTransaction;

class TAccountMappingPanel {
 public:
  // One account: its label, the target account number and the target account type. The
  // edit and the combo carry the row's index into mappedAccounts as their Tag.
  struct TAccountRow : TLayout {
    TLabel Label;
    TEdit Edit;
    TComboBox Combo;
  };
  // One grid column: a combo of what the column maps to, and the column's title.
  struct TColumnRow : TLayout {
    TComboBox Combo;
    TLabel Label;
  };

  // The account rows go into a scroll box that fills `rightPanel`.
  explicit TAccountMappingPanel(const void* rightPanel) : FRightPanel(rightPanel) { ScrollBoxLeft.Visible = false; }
  TAccountMappingPanel(const TAccountMappingPanel&) = delete;
  TAccountMappingPanel& operator=(const TAccountMappingPanel&) = delete;

  // Merges the accounts of `transactions` that share a label into the first seen, then
  // adds a row per account in the order first seen.
  void UpdateAccountMapping(const std::vector<std::unique_ptr<TParsedTransaction>>& transactions);
  // A row for `A` unless it has one. An account without number takes the number stored for
  // the row, else 10000001 + the row's index.
  void AddAccountMapping(TParsedAccount* A);
  // The user changed the number or chose a type in a row.
  void edQIFAccountMappingChange(const TEdit& Sender);
  void AccountTypeMappingChange(const TComboBox& Sender);
  // A row per column title after the first (Row #), each offering "Do not use".
  void CreateMappingControls(const std::vector<std::u16string>& columnTitles);
  // Forgets the accounts and removes their rows.
  void Clear();

  // Rows' settings keys: "DefaultAccountNumber" and "DefaultAccountType" + the row index.
  static std::u16string NumberKey(int row);
  static std::u16string TypeKey(int row);

  std::vector<TParsedAccount*> mappedAccounts;  // not owned
  std::vector<std::unique_ptr<TAccountRow>> accountMappingLayouts;
  std::unique_ptr<TScrollBox> ScrollboxMap;  // created with the first row
  std::unique_ptr<TLabel> AccountMappingLabel;
  TScrollBox ScrollBoxLeft;  // the column rows; hidden
  std::vector<std::unique_ptr<TColumnRow>> columnMappingLayouts;
  // The width of a title in the column labels' font; a front end that can measure text
  // replaces the estimate.
  std::function<int(std::u16string_view)> TextWidth = [](std::u16string_view s) {
    return 7 * static_cast<int>(s.size());
  };

 private:
  void CreateScrollBox();
  TParsedAccount* RowAccount(int row) const;

  const void* FRightPanel;
};

}  // namespace app
