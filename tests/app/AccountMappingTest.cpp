// The hidden account-mapping and column-mapping panels, driven through the window model.
#include "app/account_mapping_panel.h"

#include "AppFixture.h"
#include "app/fm_form_main.h"

namespace apptest {
namespace {

using app::TfmMain;
using statement::TParsedAccount;
using statement::TParsedTransaction;

class AccountMapping : public AppTest {
 protected:
  std::unique_ptr<TfmMain> Create() {
    auto fm = std::make_unique<TfmMain>(fe);
    fm->FormCreate();
    return fm;
  }
  // A registered account of its own, whatever its label, with `count` transactions.
  TParsedAccount* AddAccount(TfmMain& fm, std::u16string_view name, std::u16string_view id, int count = 1) {
    auto* account = new TParsedAccount(u"statement.qif");  // lives in the account registry
    account->SetAccountName(name);
    account->SetAccountID(id);
    for (int i = 0; i < count; ++i) fm.AddTransactionCallback(std::make_unique<TParsedTransaction>(account));
    return account;
  }
  std::string Settings() const { return Slurp(SettingsFile()); }
  TFakeFrontEnd fe;
};

TEST_F(AccountMapping, AccountsWithEqualLabelsMergeIntoTheFirstSeen) {
  // The reader gives each statement an account of its own, so the same statement loaded
  // twice gives two accounts labelled alike.
  const std::string first = CopyData("checking.ofx", "march.ofx");
  const std::string second = CopyData("checking.ofx", "april.ofx");
  auto fm = Create();
  fe.openAnswers.push_back(std::vector<std::u16string>{platform::U(first), platform::U(second)});
  fm->AppIdle();
  ASSERT_GT(fm->transactions.size(), 2u);
  TParsedAccount* march = fm->transactions.front()->Account();
  TParsedAccount* april = fm->transactions.back()->Account();
  ASSERT_NE(march, april);
  ASSERT_EQ(march->AccountLabel(), april->AccountLabel());
  TParsedAccount* other = AddAccount(*fm, u"Savings", u"", 2);

  fm->UpdateAccountMapping();
  const auto& panel = fm->AccountMapping;
  ASSERT_EQ(panel.mappedAccounts, (std::vector<TParsedAccount*>{march, other}));
  EXPECT_EQ(march->Transactions().size(), fm->transactions.size() - 2);
  EXPECT_FALSE(april->HasTransactions());
  for (size_t i = 0; i + 2 < fm->transactions.size(); ++i) EXPECT_EQ(fm->transactions[i]->Account(), march);
  ASSERT_EQ(panel.accountMappingLayouts.size(), 2u);
  EXPECT_EQ(panel.accountMappingLayouts[0]->Label.Text, march->AccountLabel());
  EXPECT_EQ(panel.accountMappingLayouts[0]->Edit.Text, u"55501234");
  EXPECT_EQ(panel.accountMappingLayouts[1]->Label.Text, u"Savings");
  // Both rows sit in the one scroll box made for the first.
  for (const auto& row : panel.accountMappingLayouts) EXPECT_EQ(row->Parent, panel.ScrollboxMap.get());
  EXPECT_EQ(panel.ScrollboxMap->Parent, &fm->paOUT);

  // Running it again adds nothing; loading again clears the rows.
  fm->UpdateAccountMapping();
  EXPECT_EQ(panel.accountMappingLayouts.size(), 2u);
  fe.openAnswers.push_back(std::vector<std::u16string>{platform::U(first)});
  fm->btBrowseClick();
  EXPECT_TRUE(panel.mappedAccounts.empty());
  EXPECT_TRUE(panel.accountMappingLayouts.empty());
}

TEST_F(AccountMapping, AnAccountWithoutNumberTakesTheStoredOneOrACountedOne) {
  std::filesystem::create_directories(Home() + "/.config/Corvanta");
  Spit(SettingsFile(), "[main]\nDefaultAccountNumber1=4242\nDefaultAccountNumber3=999\n");
  auto fm = Create();
  struct Case {
    std::u16string id;        // the account's own number
    std::u16string expected;  // the number the row shows and the account takes
  };
  const std::vector<Case> cases = {
      {u"", u"10000001"},  // row 0: nothing stored
      {u"", u"4242"},      // row 1: stored
      {u"", u"10000003"},  // row 2: nothing stored
      {u"777", u"777"},    // row 3: an own number wins over the stored one
  };
  std::vector<TParsedAccount*> accounts;
  for (size_t i = 0; i < cases.size(); ++i)
    accounts.push_back(AddAccount(*fm, u"Account " + platform::U(std::to_string(i)), cases[i].id));
  for (TParsedAccount* a : accounts) fm->AddAccountMapping(a);
  fm->AddAccountMapping(accounts[0]);  // already shown

  const auto& rows = fm->AccountMapping.accountMappingLayouts;
  ASSERT_EQ(rows.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(accounts[i]->AccountID(), cases[i].expected);
    EXPECT_EQ(rows[i]->Edit.Text, cases[i].expected);
    EXPECT_EQ(rows[i]->Edit.Tag, static_cast<int>(i));
    EXPECT_EQ(rows[i]->Combo.Tag, static_cast<int>(i));
    EXPECT_TRUE(accounts[i]->TargetAccountID().empty());
  }
  // Showing numbers writes nothing.
  EXPECT_EQ(Settings(), "[main]\nDefaultAccountNumber1=4242\nDefaultAccountNumber3=999\n");
}

TEST_F(AccountMapping, ANumberEnteredInARowIsStoredForThatRowAndReadBack) {
  {
    auto fm = Create();
    TParsedAccount* first = AddAccount(*fm, u"Checking", u"");
    TParsedAccount* second = AddAccount(*fm, u"Card", u"");
    fm->UpdateAccountMapping();
    auto& row = *fm->AccountMapping.accountMappingLayouts[1];
    row.Edit.Edit(u" 5550-77 ");
    EXPECT_EQ(second->TargetAccountID(), u"5550-77");
    EXPECT_TRUE(first->TargetAccountID().empty());
    // Blanks at the ends cannot be kept in the file: the trimmed number is stored.
    EXPECT_NE(Settings().find("DefaultAccountNumber1=5550-77\n"), std::string::npos);
    EXPECT_EQ(Settings().find("DefaultAccountNumber0"), std::string::npos);
  }
  statement::FreeAllAccounts();
  auto fm = Create();
  AddAccount(*fm, u"Checking", u"");
  TParsedAccount* card = AddAccount(*fm, u"Card", u"");
  fm->UpdateAccountMapping();
  EXPECT_EQ(card->AccountID(), u"5550-77");
}

TEST_F(AccountMapping, TheAccountTypeComboHasNoItemsSoNoTypeIsStoredOrRead) {
  std::filesystem::create_directories(Home() + "/.config/Corvanta");
  Spit(SettingsFile(), "[main]\nDefaultAccountType0=SAVINGS\n");
  auto fm = Create();
  TParsedAccount* account = AddAccount(*fm, u"Checking", u"1");
  account->SetTargetAccountRawType(u"CHECKING");
  fm->UpdateAccountMapping();
  auto& combo = fm->AccountMapping.accountMappingLayouts[0]->Combo;
  EXPECT_TRUE(combo.Items.empty());
  EXPECT_EQ(account->TargetAccountRawType(), u"CHECKING");  // the stored type is not read

  combo.ItemIndex = 0;  // a selection the combo cannot hold
  fm->AccountMapping.AccountTypeMappingChange(combo);
  EXPECT_EQ(account->TargetAccountRawType(), u"");
  EXPECT_EQ(Settings(), "[main]\nDefaultAccountType0=SAVINGS\n");

  // A combo given items stores the chosen type for its row.
  combo.Items = {u"Bank", u"Credit Card "};
  combo.Select(1);
  EXPECT_EQ(account->TargetAccountRawType(), u"Credit Card");
  combo.Select(0);
  EXPECT_EQ(account->TargetAccountRawType(), u"Bank");
  EXPECT_EQ(Settings(), "[main]\nDefaultAccountType0=Bank\n");
}

TEST_F(AccountMapping, ColumnMappingOffersOneComboPerColumnAfterRowNumber) {
  auto fm = Create();
  fm->CreateMappingControls();
  fm->CreateMappingControls();  // builds the rows again rather than adding a second set
  const auto& panel = fm->AccountMapping;
  ASSERT_EQ(panel.columnMappingLayouts.size(), fm->ColumnNames.size() - 1);
  EXPECT_FALSE(panel.ScrollBoxLeft.Visible);
  int widest = 0;
  for (size_t i = 1; i < fm->ColumnNames.size(); ++i) widest = std::max(widest, panel.TextWidth(fm->ColumnNames[i]));
  for (size_t i = 0; i < panel.columnMappingLayouts.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& row = *panel.columnMappingLayouts[i];
    EXPECT_EQ(row.Label.Text, fm->ColumnNames[i + 1]);
    EXPECT_EQ(row.Combo.Tag, static_cast<int>(i + 1));
    EXPECT_EQ(row.Combo.Selected(), u"Do not use");
    EXPECT_EQ(row.Combo.Items.size(), 1u);
    EXPECT_EQ(row.Label.Width, widest + 10);
  }
}

}  // namespace
}  // namespace apptest
