/*
 * Fills the account-mapping panel and keeps it in step with the accounts of the loaded
 * transactions. UpdateAccountMapping merges accounts that share a label, then AddAccountMapping
 * gives each remaining account a row with a label, a number edit and a type combo. Each row's edit
 * and combo carry the row's index as Tag, so the change handlers find the account through
 * RowAccount and store the value under that row's settings key. mappedAccounts and
 * accountMappingLayouts grow together and Clear empties both; the column rows are built apart by
 * CreateMappingControls.
 */
#include "app/account_mapping_panel.h"

#include <algorithm>
#include <string>

#include "app/settings_helper.h"
#include "platform/Text.h"

namespace app {

namespace {

// The default number of row 0; row n defaults to this plus n, so row 2 gets 10000003.
constexpr int kFirstAccountNumber = 10000001;

// Decimal digits of n as UTF-16, used both for settings keys and for default numbers.
std::u16string Number(int n) { return platform::Utf8ToUtf16(std::to_string(n)); }

}  // namespace

std::u16string TAccountMappingPanel::NumberKey(int row) { return u"DefaultAccountNumber" + Number(row); }

std::u16string TAccountMappingPanel::TypeKey(int row) { return u"DefaultAccountType" + Number(row); }

void TAccountMappingPanel::UpdateAccountMapping(const std::vector<std::unique_ptr<TParsedTransaction>>& transactions) {
  // A linear search over the labels seen so far is enough for the few accounts a statement holds.
  std::vector<std::pair<std::u16string, TParsedAccount*>> seen;  // label, first account
  for (const auto& T : transactions) {
    TParsedAccount* account = T->Account();
    if (!account) continue;
    const std::u16string label = account->AccountLabel();
    auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& e) { return e.first == label; });
    // The first account seen under a label keeps it. Later transactions whose account has the same
    // label but is another object are moved onto that first account.
    if (it == seen.end())
      seen.emplace_back(label, account);
    else if (it->second != account)
      T->SwitchAccount(it->second);
  }
  // Rows follow the order in which labels first appear.
  for (const auto& e : seen) AddAccountMapping(e.second);
}

void TAccountMappingPanel::CreateScrollBox() {
  // Built once, on the first row, and kept until the panel goes away.
  if (ScrollboxMap) return;
  ScrollboxMap = std::make_unique<TScrollBox>();
  ScrollboxMap->Parent = FRightPanel;
  ScrollboxMap->Align = TAlignLayout::Client;
  ScrollboxMap->ShowScrollBars = true;
  AccountMappingLabel = std::make_unique<TLabel>();
  AccountMappingLabel->TextAlign = TTextAlign::Center;
  AccountMappingLabel->Align = TAlignLayout::MostTop;
  AccountMappingLabel->Padding = {4, 4, 4, 0};
  AccountMappingLabel->Margins.Right = 4;
}

void TAccountMappingPanel::AddAccountMapping(TParsedAccount* A) {
  // A null account, or one already in mappedAccounts, gets no second row.
  if (!A || std::find(mappedAccounts.begin(), mappedAccounts.end(), A) != mappedAccounts.end()) return;
  // The index the new row will have, taken before the push; it becomes the Tag and the settings
  // key's suffix.
  const int n = static_cast<int>(mappedAccounts.size());
  mappedAccounts.push_back(A);
  CreateScrollBox();

  auto row = std::make_unique<TAccountRow>();
  row->Parent = ScrollboxMap.get();
  row->Align = TAlignLayout::Top;
  row->Padding = {6, 2, 2, 2};
  row->Label.AutoSize = true;
  row->Label.Text = A->AccountLabel();
  row->Label.Margins.Right = 4;
  row->Label.Align = TAlignLayout::Top;
  row->Edit.Align = TAlignLayout::Bottom;
  row->Combo.Align = TAlignLayout::MostBottom;
  // The three controls stacked, plus 2 for the padding around them.
  row->Height = row->Label.Height + row->Edit.Height + row->Combo.Height + 2;
  row->Edit.Tag = n;
  row->Combo.Tag = n;

  // Only an account without a number takes one: the stored number of row n, else the default, e.g.
  // "10000001" for row 0.
  if (A->AccountID().empty()) A->SetAccountID(Storage().ReadString(NumberKey(n), Number(n + kFirstAccountNumber)));
  row->Edit.Text = A->AccountID();

  TAccountRow* r = row.get();
  // The lambdas hold the raw row pointer; the row lives in accountMappingLayouts, so the handlers
  // work only as long as that vector keeps the row.
  r->Edit.OnChange = [this, r] { edQIFAccountMappingChange(r->Edit); };
  r->Combo.OnChange = [this, r] { AccountTypeMappingChange(r->Combo); };
  accountMappingLayouts.push_back(std::move(row));
}

TParsedAccount* TAccountMappingPanel::RowAccount(int row) const {
  // A Tag outside the rows gives nullptr, so a stale control's change does nothing.
  return row >= 0 && row < static_cast<int>(mappedAccounts.size()) ? mappedAccounts[row] : nullptr;
}

void TAccountMappingPanel::edQIFAccountMappingChange(const TEdit& Sender) {
  TParsedAccount* account = RowAccount(Sender.Tag);
  if (!account) return;
  const std::u16string number = platform::Trim(Sender.Text);
  // The trimmed number is set on the account and stored under the row's key.
  account->SetTargetAccountID(number);
  // The settings file cannot keep blanks at either end of a value.
  Storage().WriteString(NumberKey(Sender.Tag), number);
}

void TAccountMappingPanel::AccountTypeMappingChange(const TComboBox& Sender) {
  TParsedAccount* account = RowAccount(Sender.Tag);
  if (!account) return;
  account->SetTargetAccountRawType(platform::Trim(Sender.Selected()));
  // The type is stored only when an item is selected; the account still gets the trimmed selection
  // either way.
  if (Sender.HasSelection()) Storage().WriteString(TypeKey(Sender.Tag), Sender.Selected());
}

void TAccountMappingPanel::CreateMappingControls(const std::vector<std::u16string>& columnTitles) {
  // Each call replaces the column rows; the first title gets no row.
  columnMappingLayouts.clear();
  int widest = 0;
  // The labels are as wide as the widest title after the first, so all combos start at the same
  // place.
  for (size_t i = 1; i < columnTitles.size(); ++i) widest = std::max(widest, TextWidth(columnTitles[i]));
  for (size_t i = 1; i < columnTitles.size(); ++i) {
    auto row = std::make_unique<TColumnRow>();
    row->Parent = &ScrollBoxLeft;
    row->Align = TAlignLayout::Top;
    row->Padding = {2, 2, 2, 2};
    row->Combo.Align = TAlignLayout::Client;
    row->Combo.Items = {u"Do not use"};
    row->Combo.ItemIndex = 0;
    row->Combo.DropDownCount = 20;
    row->Combo.Tag = static_cast<int>(i);
    row->Height = row->Combo.Height + 2;
    row->Label.Text = columnTitles[i];
    row->Label.TextAlign = TTextAlign::Trailing;
    row->Label.VertCentered = true;
    row->Label.Align = TAlignLayout::Left;
    row->Label.Width = widest + 10;
    row->Label.Margins.Right = 4;
    columnMappingLayouts.push_back(std::move(row));
  }
}

// Only the account rows go; the scroll box, its label and the column rows stay.
void TAccountMappingPanel::Clear() {
  mappedAccounts.clear();
  accountMappingLayouts.clear();
}

}  // namespace app
