/*
 * Checks the statement model: transaction setters, the touched flag and derived texts, split
 * parents and parts, and accounts that own their listed transactions and track a date range. It
 * also covers balances, memo enhancement and the global security registry. ModelTest frees every
 * account and security before and after each test, so accounts made with new inside a test are
 * left for TearDown, and registry sizes and numbering start from nothing. Stack transactions go
 * out of scope before TearDown, leaving their accounts first. TCounted counts destructions to show
 * which owner frees a transaction.
 */
#include "statement/ParsedTransaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/FormatSettings.h"
#include "platform/Text.h"

using namespace statement;

namespace {

// Starts and ends every test with empty registries.
class ModelTest : public ::testing::Test {
 protected:
  // Empties both registries so counts such as AccountRegistry().size() and the numbering of
  // securities and list IDs start from nothing.
  void SetUp() override {
    FreeAllAccounts();
    FreeSecurities();
  }
  // Frees the accounts the tests made with new and left for the fixture, together with their
  // listed transactions.
  void TearDown() override {
    FreeAllAccounts();
    FreeSecurities();
  }
};

// A transaction that counts its destructions.
struct TCounted : TParsedTransaction {
  // Shared by every TCounted; each test that reads it sets it to 0 first.
  static inline int destroyed = 0;
  using TParsedTransaction::TParsedTransaction;
  // The override keyword shows the base destructor is virtual, so deleting through the account's
  // base pointer still reaches this count.
  ~TCounted() override { ++destroyed; }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Transaction fields

TEST_F(ModelTest, SetAmountSplitsTheSignIntoInAndOut) {
  // Positive amounts go in, negative ones go out as their size, and zero of either sign clears
  // both; 9 is set first to show that SetAmount overwrites both sides.
  struct Case { double v, in, out; } cases[] = {{5.25, 5.25, 0}, {-3, 0, 3}, {0, 0, 0}, {-0.0, 0, 0}};
  for (const Case& c : cases) {
    TParsedTransaction t;
    t.SetAmountIn(9);
    t.SetAmountOut(9);
    t.SetAmount(c.v);
    EXPECT_EQ(t.AmountIn(), c.in) << c.v;
    EXPECT_EQ(t.AmountOut(), c.out) << c.v;
    EXPECT_EQ(t.Amount(), c.in - c.out) << c.v;
    // Only zeros are checked for sign, since a -0.0 input must not come back as -0.
    if (c.in == c.out) {
      EXPECT_FALSE(std::signbit(t.Amount())) << "no negative zero for " << c.v;
      EXPECT_FALSE(std::signbit(t.AmountOut())) << "no negative zero for " << c.v;
    }
    // HasAmount reports that an amount was set, so it is true even for zero.
    EXPECT_TRUE(t.HasAmount());
  }
}

// Each listed setter marks the transaction touched, even with an empty or zero value. The raw
// investment action and raw tag setters leave it untouched, and SetNotTouched clears a touched
// mark.
TEST_F(ModelTest, SettersMarkTouchedExceptTheRawOnes) {
  using Setter = std::function<void(TParsedTransaction&)>;
  const std::pair<const char*, Setter> touching[] = {
      {"Row", [](auto& t) { t.SetRow(1); }},
      {"Date", [](auto& t) { t.SetDate(45000); }},
      {"AmountIn", [](auto& t) { t.SetAmountIn(0); }},
      {"Payee", [](auto& t) { t.SetPayee(u""); }},
      {"Memo", [](auto& t) { t.SetMemo(u"m"); }},
      {"RawCategory", [](auto& t) { t.SetRawCategory(u"c"); }},
      {"Balance", [](auto& t) { t.SetBalance(1); }},
      {"SplitAmount", [](auto& t) { t.SetSplitAmount(1); }},
      {"Ticker", [](auto& t) { t.SetTicker(u"X"); }},
  };
  for (const auto& [name, set] : touching) {
    TParsedTransaction t;
    set(t);
    EXPECT_TRUE(t.isTouched()) << name;
  }
  TParsedTransaction t;
  t.SetRawInvestmentAction(u"BUY");
  t.SetRawTag(u"tag");
  EXPECT_FALSE(t.isTouched());
  t.SetTouched();
  t.SetNotTouched();
  EXPECT_FALSE(t.isTouched());
}

TEST_F(ModelTest, FlagsAndLinkedFields) {
  TParsedTransaction t;
  EXPECT_FALSE(t.HasCategoryOrMemo());
  // An empty memo still counts as set.
  t.SetMemo(u"");
  EXPECT_TRUE(t.HasMemo());
  EXPECT_TRUE(t.HasCategoryOrMemo());
  EXPECT_FALSE(t.HasCategory());
  t.SetRawCategory(u"Food");
  EXPECT_EQ(t.RawJustCategory(), u"Food");
  // Setting the payee afterwards overwrites the mapped payee.
  t.SetMappedPayee(u"old");
  t.SetPayee(u"Shop");
  EXPECT_EQ(t.MappedPayee(), u"Shop");

  // The first date is copied to the initiated date; the later one is not.
  t.SetDate(45000);
  EXPECT_EQ(t.InitiatedDate(), 45000);
  t.SetDate(45010);
  EXPECT_EQ(t.InitiatedDate(), 45000) << "only an unset initiated date follows";
}

// The settle, trade and initiated dates set to the date keep that value when the date moves
// on; the sign of a zero is kept as set.
TEST_F(ModelTest, OtherDatesKeepTheirValuesWhenTheDateMoves) {
  TParsedTransaction t;
  t.SetDate(45000);
  t.SetSettleDate(45000);
  t.SetTradeDate(45002);
  t.SetDate(45010);
  EXPECT_EQ(t.SettleDate(), 45000);
  EXPECT_EQ(t.TradeDate(), 45002);
  EXPECT_EQ(t.InitiatedDate(), 45000);
  t.SetInitiatedDate(45010);
  t.SetTradeDate(45010);
  t.SetDate(45020);
  EXPECT_EQ(t.InitiatedDate(), 45010);
  EXPECT_EQ(t.TradeDate(), 45010);
  // Set to 0, the initiated date counts as unset and follows the next date again.
  t.SetInitiatedDate(0);
  t.SetDate(45030);
  EXPECT_EQ(t.InitiatedDate(), 45030) << "an initiated date of 0 follows";

  // -0.0 keeps its sign when copied into the initiated date and when set on the trade date, yet
  // counts as unset: the next date still replaces the initiated -0.
  TParsedTransaction z;
  z.SetDate(-0.0);
  EXPECT_TRUE(std::signbit(z.InitiatedDate()));
  z.SetSettleDate(0.0);
  z.SetTradeDate(-0.0);
  z.SetDate(45000);
  EXPECT_FALSE(std::signbit(z.SettleDate()));
  EXPECT_TRUE(std::signbit(z.TradeDate()));
  EXPECT_EQ(z.InitiatedDate(), 45000) << "-0 counts as unset";
}

// The rare text fields share one block that keeps only what was set: each must keep its own
// value, and clearing one must leave the others.
TEST_F(ModelTest, EveryTextFieldKeepsItsOwnValue) {
  using Setter = void (TParsedTransaction::*)(std::u16string_view);
  using Getter = std::function<std::u16string_view(const TParsedTransaction&)>;
  // Setters are member function pointers called through .*, and getters are std::function objects
  // built from member function pointers and called with the transaction.
  const struct Field {
    const char* name;
    Setter set;
    Getter get;
  } fields[] = {
      {"RawDate", &TParsedTransaction::SetRawDate, &TParsedTransaction::RawDate},
      {"RawCategory", &TParsedTransaction::SetRawCategory, &TParsedTransaction::RawCategory},
      {"RawClass", &TParsedTransaction::SetRawClass, &TParsedTransaction::RawClass},
      {"ParentClass", &TParsedTransaction::SetParentClass, &TParsedTransaction::ParentClass},
      {"IIFType", &TParsedTransaction::SetIIFType, &TParsedTransaction::IIFType},
      {"RawTag", &TParsedTransaction::SetRawTag, &TParsedTransaction::RawTag},
      {"InvItem", &TParsedTransaction::SetInvItem, &TParsedTransaction::InvItem},
      {"Payee", &TParsedTransaction::SetPayee, &TParsedTransaction::Payee},
      {"NameType", &TParsedTransaction::SetNameType, &TParsedTransaction::NameType},
      {"Memo", &TParsedTransaction::SetMemo, &TParsedTransaction::Memo},
      {"Reference", &TParsedTransaction::SetReference, &TParsedTransaction::Reference},
      {"Reference2", &TParsedTransaction::SetReference2, &TParsedTransaction::Reference2},
      {"CheckNum", &TParsedTransaction::SetCheckNum, &TParsedTransaction::CheckNum},
      {"TransType", &TParsedTransaction::SetTransType, &TParsedTransaction::TransType},
      {"OptionSellType", &TParsedTransaction::SetOptionSellType, &TParsedTransaction::OptionSellType},
      {"OptionBuyType", &TParsedTransaction::SetOptionBuyType, &TParsedTransaction::OptionBuyType},
      {"Entry", &TParsedTransaction::SetEntry, &TParsedTransaction::Entry},
      {"Address", &TParsedTransaction::SetAddress, &TParsedTransaction::Address},
      {"Cleared", &TParsedTransaction::SetCleared, &TParsedTransaction::Cleared},
      {"Reimbursed", &TParsedTransaction::SetReimbursed, &TParsedTransaction::Reimbursed},
      {"InvestmentAction", &TParsedTransaction::SetInvestmentAction, &TParsedTransaction::InvestmentAction},
      {"RawInvestmentAction", &TParsedTransaction::SetRawInvestmentAction,
       &TParsedTransaction::RawInvestmentAction},
      {"SecurityName", &TParsedTransaction::SetSecurityName, &TParsedTransaction::SecurityName},
      {"SecurityID", &TParsedTransaction::SetSecurityID, &TParsedTransaction::SecurityID},
      {"Ticker", &TParsedTransaction::SetTicker, &TParsedTransaction::Ticker},
      {"SecurityType", &TParsedTransaction::SetSecurityType, &TParsedTransaction::SecurityType},
  };
  // Each value starts with its field's name, so a value landing in the wrong field shows whose it
  // is.
  auto valueOf = [](const Field& f) { return platform::U(std::string(f.name) + " value, long enough for the heap"); };
  TParsedTransaction t;
  for (const Field& f : fields) (t.*f.set)(valueOf(f));
  for (const Field& f : fields) EXPECT_EQ(f.get(t), valueOf(f)) << f.name;
  // Cleared one by one, from the middle out, the others stay.
  for (size_t cleared = 0; cleared < std::size(fields); ++cleared) {
    // 7 and 26, the number of fields, share no factor, so cleared * 7 % 26 visits every index
    // once: 0, 7, 14, 21, 2, 9 and so on.
    const Field& gone = fields[(cleared * 7) % std::size(fields)];
    (t.*gone.set)(u"");
    EXPECT_EQ(gone.get(t), u"") << gone.name;
  }
  for (const Field& f : fields) EXPECT_EQ(f.get(t), u"") << f.name;
  // A field set from another field of the same transaction, or from a part of itself.
  for (const Field& f : fields) (t.*f.set)(valueOf(f));
  t.SetTicker(u"ACME");
  // These arguments view text held by the same transaction, so each setter must copy its argument
  // before it changes that storage. The RawDate line sets the field from its own first seven
  // characters, "RawDate".
  t.SetSecurityName(t.Ticker());
  t.SetSecurityID(t.SecurityName());
  t.SetRawDate(t.RawDate().substr(0, 7));
  EXPECT_EQ(t.SecurityID(), u"ACME");
  EXPECT_EQ(t.RawDate(), u"RawDate");
  // The aliasing sets leave SecurityType, the last field, with its own value.
  EXPECT_EQ(t.SecurityType(), valueOf(fields[std::size(fields) - 1]));
}

// Setting the payee sets the mapped payee. A mapped payee set afterwards, even an empty one, is
// kept apart without changing the payee.
TEST_F(ModelTest, MappedPayeeIsKeptApartFromThePayee) {
  TParsedTransaction t;
  t.SetPayee(u"Shop");
  EXPECT_EQ(t.MappedPayee(), u"Shop");
  t.SetMappedPayee(u"");
  EXPECT_EQ(t.MappedPayee(), u"") << "an empty mapped payee is a value of its own";
  EXPECT_EQ(t.Payee(), u"Shop");
  t.SetMappedPayee(u"Groceries");
  t.SetMemo(u"POS PURCHASE");
  // The argument views the mapped payee's text while the payee setter also rewrites that mapped
  // payee.
  t.SetPayee(t.MappedPayee());
  EXPECT_EQ(t.Payee(), u"Groceries");
  EXPECT_EQ(t.MappedPayee(), u"Groceries");
  t.SetMappedPayee(u"Mapped");
  t.SetPayee(u"Shop");
  EXPECT_EQ(t.MappedPayee(), u"Shop") << "setting the payee sets the mapped payee";
}

// Description is the payee, or the memo when there is no payee. NotesWithoutCategory joins payee
// and memo with ": ", and Notes joins memo and Reference2 with a blank. Empty parts and their
// separators are left out.
TEST_F(ModelTest, DerivedTexts) {
  struct Case {
    std::u16string payee, memo, ref2, description, notesWithoutCategory, notes;
  } cases[] = {
      {u"Shop", u"Card 12", u"R2", u"Shop", u"Shop: Card 12", u"Card 12 R2"},
      {u"", u"Card 12", u"", u"Card 12", u"Card 12", u"Card 12"},
      {u"Shop", u"", u"R2", u"Shop", u"Shop", u"R2"},
      {u"", u"", u"", u"", u"", u""},
  };
  for (const Case& c : cases) {
    TParsedTransaction t;
    t.SetPayee(c.payee);
    t.SetMemo(c.memo);
    t.SetReference2(c.ref2);
    EXPECT_EQ(t.Description(), c.description);
    EXPECT_EQ(t.DescriptionOriginal(), c.description);
    EXPECT_EQ(t.NotesWithoutCategory(), c.notesWithoutCategory);
    EXPECT_EQ(t.Notes(), c.notes);
  }
  TParsedTransaction t;
  t.SetRawTag(u"tag");
  EXPECT_EQ(t.ClassTag(), u"tag");
  // ClassTag is the tag until a class is set, then the class.
  t.SetRawClass(u"class");
  EXPECT_EQ(t.ClassTag(), u"class");
}

// The price is the amount's size less the commission's size for a purchase (negative amount), or
// plus it for a sale, divided by the quantity's size. The result is rounded to four decimals with
// ties to even. A stored price, a zero quantity or a zero amount gives the stored price.
TEST_F(ModelTest, GetPriceDerivesFromAmountCommissionAndQuantity) {
  struct Case { double price, quantity, amount, commission, expected; } cases[] = {
      {0, -10, -1005, 5, 100},      // (1005 - 5) / 10
      {0, 0, -1005, 5, 0},          // no quantity: stored price
      {0, 10, 0, 5, 0},             // no amount: stored price
      {12.5, 10, -1005, 5, 12.5},   // a stored price wins
      {0, 10, -1005, -5, 100},      // a commission counts by its size
      {0, -10, 995, 5, 100},        // a sale: (995 + 5) / 10, the commission came off the proceeds
      {0, -8, 1089.33, 7.95, 137.16},  // a sale of 8 at 137.16, less 7.95
      {0, 3, 100, 0, 33.3333},      // four decimals
      {0, 3, 200, 0, 66.6667},      // rounded, not cut
      {0, 20000, 5, 0, 0.0002},     // 2.5 ten-thousandths: ties go to even
      {0, 4000, 5, 0, 0.0012},      // 12.5 ten-thousandths
  };
  for (const Case& c : cases) {
    TParsedTransaction t;
    t.SetPrice(c.price);
    t.SetQuantity(c.quantity);
    t.SetAmount(c.amount);
    t.SetCommission(c.commission);
    // A 1e-12 margin means the result must equal the rounded four-decimal value, not just come
    // near it.
    EXPECT_NEAR(t.Price(), c.expected, 1e-12) << c.amount << " / " << c.quantity;
  }
}

TEST_F(ModelTest, AccountDerivedFieldsAreEmptyWithoutAccount) {
  TParsedTransaction t;
  EXPECT_EQ(t.AccountName(), u"");
  EXPECT_EQ(t.AccountID(), u"");
  EXPECT_EQ(t.FileName(), u"");
  EXPECT_EQ(t.AccountType(), 0);
  EXPECT_EQ(t.ParentAccountName(), u"");

  // The heap account joins the registry and is freed in TearDown; t leaves it at the end of the
  // body.
  auto* a = new TParsedAccount(u"bank.ofx");
  a->SetAccountName(u"Visa");
  a->SetAccountID(u"1");
  a->SetSubAccountID(u"2");
  a->SetAccountType(2);
  a->SetBalance(7.5);
  // AssignParentAccount creates the parent in the registry from a name and a file.
  auto* parent = a->AssignParentAccount(u"Main", u"bank.ofx");
  parent->SetAccountName(u"Main");
  parent->SetAccountRawType(u"Bank");
  t.SwitchAccount(a);
  EXPECT_EQ(t.AccountName(), u"Visa");
  EXPECT_EQ(t.AccountID(), u"1-2");
  EXPECT_EQ(t.FileName(), u"bank.ofx");
  EXPECT_EQ(t.AccountType(), 2);
  EXPECT_EQ(t.AccountBalance(), 7.5);
  EXPECT_EQ(t.ParentAccountName(), u"Main");
  EXPECT_EQ(t.ParentAccountType(), u"Bank");
}

// ---------------------------------------------------------------------------------------
// Splits

TEST_F(ModelTest, SplitParts) {
  // AddSplitTransaction returns the part's index, or -1 for nullptr. Once split, the parent's
  // SplitAmount becomes 0, and each part's amount and category are read by index. An index outside
  // the parts gives 0 and an empty category.
  TParsedTransaction parent;
  parent.SetAmount(-50);
  EXPECT_EQ(parent.AddSplitTransaction(nullptr), -1);
  EXPECT_EQ(parent.SplitAmount(), -50) << "not split yet";
  // a and b are declared after parent, so they are destroyed first and leave it.
  TParsedTransaction a, b;
  a.SetSplitAmount(-20);
  a.SetRawCategory(u"Food");
  b.SetSplitAmount(-30);
  EXPECT_EQ(parent.AddSplitTransaction(&a), 0);
  EXPECT_EQ(parent.AddSplitTransaction(&b), 1);
  EXPECT_TRUE(parent.SplitParent());
  EXPECT_TRUE(a.SplitPart());
  EXPECT_EQ(parent.SplitAmount(), 0);
  EXPECT_EQ(parent.GetSplitAmounts(0), -20);
  EXPECT_EQ(parent.GetSplitCategory(0), u"Food");
  EXPECT_EQ(parent.GetSplitAmounts(1), -30);
  for (int out : {-1, 2}) {
    EXPECT_EQ(parent.GetSplitAmounts(out), 0);
    EXPECT_EQ(parent.GetSplitCategory(out), u"");
  }
}

// A destroyed part drops out of its parent's list, and a destroyed parent is forgotten by its
// remaining parts.
TEST_F(ModelTest, SplitPartsAndParentMayBeDestroyedInEitherOrder) {
  auto parent = std::make_unique<TParsedTransaction>();
  auto part1 = std::make_unique<TParsedTransaction>();
  auto part2 = std::make_unique<TParsedTransaction>();
  parent->AddSplitTransaction(part1.get());
  parent->AddSplitTransaction(part2.get());
  part1.reset();
  ASSERT_EQ(parent->Split().size(), 1u);
  EXPECT_EQ(parent->Split()[0], part2.get());
  parent.reset();
  part2.reset();  // must not touch the destroyed parent
}

// A part belongs to one parent at a time; joining second removes it from first.
TEST_F(ModelTest, ASplitPartAddedToAnotherParentLeavesTheFirst) {
  TParsedTransaction first, second, part;
  part.SetSplitAmount(-20);
  first.AddSplitTransaction(&part);
  EXPECT_EQ(second.AddSplitTransaction(&part), 0);
  EXPECT_TRUE(first.Split().empty());
  EXPECT_EQ(first.GetSplitAmounts(0), 0);
  ASSERT_EQ(second.Split().size(), 1u);
  EXPECT_EQ(second.GetSplitAmounts(0), -20);
}

// ---------------------------------------------------------------------------------------
// Accounts

TEST_F(ModelTest, AccountIdentityTexts) {
  // ID and sub-ID are joined by "-" unless they are equal or one is empty.
  struct IdCase { std::u16string id, sub, expected; } ids[] = {
      {u"123", u"123", u"123"}, {u"123", u"456", u"123-456"}, {u"", u"456", u"456"}, {u"123", u"", u"123"}};
  for (const IdCase& c : ids) {
    TParsedAccount a(u"f");
    a.SetAccountID(c.id);
    a.SetSubAccountID(c.sub);
    EXPECT_EQ(a.GetAccountID(), c.expected);
  }
  // A label is name:id, or just the name or the ID, else the raw type, else "Default".
  struct LabelCase { std::u16string name, id, rawType, expected; } labels[] = {
      {u"", u"", u"", u"Default"},
      {u"Visa", u"", u"Credit Card", u"Visa"},
      {u"Visa", u"99", u"Credit Card", u"Visa:99"},
      {u"", u"99", u"Bank", u"99"},
      {u"", u"", u"Bank", u"Bank"},
  };
  for (const LabelCase& c : labels)
    EXPECT_EQ(TParsedAccount::GetAccountLabel(c.name, c.id, c.rawType), c.expected);

  // QBJAccountName upper-cases the name and appends "#" and the upper-cased ID when there is one.
  TParsedAccount a(u"f");
  a.SetAccountName(u"Visa");
  EXPECT_EQ(a.QBJAccountName(), u"VISA");
  a.SetAccountID(u"99x");
  EXPECT_EQ(a.QBJAccountName(), u"VISA#99X");
  a.SetAccountRawType(u"Bank");
  EXPECT_EQ(a.FinalAccountType(), u"Bank");
  // The target raw type, once set, replaces the source's.
  a.SetTargetAccountRawType(u"Credit Card");
  EXPECT_EQ(a.FinalAccountType(), u"Credit Card");
}

// Case is ignored, and groups are tried in a fixed order, so a text matching several gets the
// first group's code. "Credit Union Checking" and "Bank Savings" give 1, "DEBIT CARD" gives 1
// rather than 2, and only the joined "creditline" gives 7. Text matching no group gives 0.
TEST_F(ModelTest, GetAccountTypeSearchesGroupsInOrder) {
  struct Case { std::u16string text; int code; } cases[] = {
      {u"Credit Union Checking", 1}, {u"Line of credit", 0},  {u"CREDIT LINE", 0},
      {u"creditline", 7},            {u"DEBIT CARD", 1},      {u"CREDIT CARD", 2},
      {u"Cash", 3},                  {u"Savings", 8},         {u"Invst", 4},
      {u"MasterCard", 2},            {u"Bank Savings", 1},    {u"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TParsedAccount::GetAccountType(c.text), c.code) << platform::N(c.text);
}

// The range follows the listed transactions. A removal recomputes it from those remaining, but the
// last removal leaves the old range in place.
TEST_F(ModelTest, DateRangeFollowsTheListedTransactions) {
  auto* a = new TParsedAccount(u"f");
  auto t1 = std::make_unique<TParsedTransaction>(a);
  auto t2 = std::make_unique<TParsedTransaction>(a);
  t1->SetDate(45010);
  t2->SetDate(45000);
  EXPECT_EQ(a->MinDate(), 45000);
  EXPECT_EQ(a->MaxDate(), 45010);
  t2.reset();
  EXPECT_EQ(a->MinDate(), 45010) << "recomputed while transactions remain";
  EXPECT_EQ(a->MaxDate(), 45010);
  t1.reset();
  EXPECT_FALSE(a->HasTransactions());
  EXPECT_EQ(a->MinDate(), 45010) << "the last removal keeps the range";
}

// The range after a removal comes from the dates the remaining transactions have, even when
// the one that left had its date moved while listed (setting a date only widens the range).
TEST_F(ModelTest, ARemovalRecomputesTheRangeWhateverDateTheLeaverHasNow) {
  // Both the moved and the cleared leaver still count at 45020 until removed; afterwards only
  // kept's 45010 remains.
  struct Case { const char* name; TDate movedTo; } cases[] = {{"moved inside", 45015}, {"cleared", 0}};
  for (const Case& c : cases) {
    auto* a = new TParsedAccount(u"f");
    TParsedTransaction kept(a);
    kept.SetDate(45010);
    auto leaver = std::make_unique<TParsedTransaction>(a);
    leaver->SetDate(45020);
    leaver->SetDate(c.movedTo);
    EXPECT_EQ(a->MaxDate(), 45020) << c.name << ": not narrowed while listed";
    leaver.reset();
    EXPECT_EQ(a->MinDate(), 45010) << c.name;
    EXPECT_EQ(a->MaxDate(), 45010) << c.name;
    // Unlists kept, leaving the account empty; the account itself waits in the registry for
    // TearDown.
    a->RemoveTransaction(&kept);
  }
}

// Transactions leave their account's list in any order: the list keeps the order of the
// others and the date range follows them.
TEST_F(ModelTest, TransactionsLeaveTheListInAnyOrder) {
  // Even steps unlist a transaction with RemoveTransaction and keep it alive, while odd steps
  // destroy it, which unlists it too. The dates hold 45009 twice, so when one leaves, the maximum
  // stays 45009 through the other.
  struct Case {
    const char* name;
    std::vector<int> removals;  // indexes into the dates below
  } cases[] = {
      {"front first", {0, 1, 2, 3, 4, 5, 6, 7}},
      {"back first", {7, 6, 5, 4, 3, 2, 1, 0}},
      {"middle out", {3, 4, 2, 5, 1, 6, 0, 7}},
      {"edges first", {0, 7, 1, 6, 2, 5, 3, 4}},
  };
  const double dates[] = {45005, 45001, 45009, 45003, 45009, 45000, 45004, 45002};
  for (const Case& c : cases) {
    auto* a = new TParsedAccount(u"f");
    std::vector<std::unique_ptr<TParsedTransaction>> owned;
    for (double d : dates) {
      owned.push_back(std::make_unique<TParsedTransaction>(a));
      owned.back()->SetDate(d);
    }
    std::vector<TParsedTransaction*> expected;
    for (const auto& T : owned) expected.push_back(T.get());
    // Stopping one short keeps one transaction listed through the last check; it is handled after
    // the loop.
    for (size_t step = 0; step + 1 < c.removals.size(); ++step) {
      TParsedTransaction* T = owned[c.removals[step]].get();
      std::erase(expected, T);
      if (step % 2) {
        owned[c.removals[step]].reset();
      } else {
        a->RemoveTransaction(T);
        // Unlisting clears the transaction's account pointer, so the second RemoveTransaction
        // finds nothing.
        EXPECT_EQ(T->Account(), nullptr) << c.name;
        a->RemoveTransaction(T);  // no longer listed: nothing happens
      }
      EXPECT_EQ(a->Transactions(), expected) << c.name << " step " << step;
      double lo = 0, hi = 0;
      for (const TParsedTransaction* left : expected) {
        // lo starts at 0 as "none yet", which works because none of the dates is 0.
        lo = lo == 0 ? left->Date() : std::min(lo, left->Date());
        hi = std::max(hi, left->Date());
      }
      EXPECT_EQ(a->MinDate(), lo) << c.name << " step " << step;
      EXPECT_EQ(a->MaxDate(), hi) << c.name << " step " << step;
    }
    // The last one joins again at the end and goes with the account.
    TParsedTransaction* last = owned[c.removals.back()].release();
    a->RemoveTransaction(last);
    EXPECT_FALSE(a->HasTransactions());
    EXPECT_EQ(a->MinDate(), last->Date()) << "the last removal keeps the range";
    a->AddTransaction(last);
    EXPECT_EQ(a->Transactions(), std::vector<TParsedTransaction*>{last});
    // Every transaction still held by owned must be unlisted before delete a, since a listed one
    // would be freed by the account and again by its unique_ptr.
    for (auto& T : owned)
      if (T) a->RemoveTransaction(T.get());
    delete a;
  }
}

// A reader hands the listed transactions over one by one and the taker may free each: the
// list closes up meanwhile, yet each is visited once, in order.
TEST_F(ModelTest, VisitingSurvivesTheVisitedLeaving) {
  // The visitor frees some visited transactions and adds one on its first visit. The cases check
  // that the transactions listed when the visit starts are visited in order, each once, while the
  // one joined meanwhile is skipped, and that visiting ends when the visitor returns false.
  struct Case {
    const char* name;
    bool (*leaves)(int visited);  // whether the visited transaction is freed
    int stopAfter;                // the visitor returns false at this visit (-1: never)
  } cases[] = {
      {"all stay", [](int) { return false; }, -1},
      {"all leave", [](int) { return true; }, -1},
      {"every third leaves", [](int k) { return k % 3 == 0; }, -1},
      {"stops early", [](int) { return true; }, 4},
  };
  for (const Case& c : cases) {
    auto* a = new TParsedAccount(u"f");
    std::vector<TParsedTransaction*> listed;
    for (int k = 0; k < 40; ++k) listed.push_back(new TParsedTransaction(a));
    // Index 5 moves into the unique_ptr and is unlisted, leaving a gap where it stood; the test's
    // list drops it too.
    std::unique_ptr<TParsedTransaction> unlisted(listed[5]);
    a->RemoveTransaction(unlisted.get());  // a hole before the visit
    std::erase(listed, unlisted.get());
    std::vector<TParsedTransaction*> visited, kept;
    int k = 0;
    a->VisitTransactions([&](TParsedTransaction* T) {
      visited.push_back(T);
      if (k == 0) new TParsedTransaction(a);  // joins meanwhile: not visited
      if (c.leaves(k))
        delete T;
      else
        kept.push_back(T);
      // The post-increment compares the current visit's number: with stopAfter 4 the fifth visit
      // returns false, so five are visited, while -1 never matches.
      return k++ != c.stopAfter;
    });
    // The whole list of 39, or stopAfter + 1 visits when the visitor stops early.
    const size_t expected = c.stopAfter < 0 ? listed.size() : static_cast<size_t>(c.stopAfter) + 1;
    EXPECT_EQ(visited, std::vector<TParsedTransaction*>(listed.begin(), listed.begin() + expected)) << c.name;
    // Left in the account are the listed ones, less those freed (visited minus kept), plus the one
    // that joined on the first visit; for "stops early" that is 39 − 5 + 1 = 35.
    EXPECT_EQ(a->Transactions().size(), listed.size() - (expected - kept.size()) + 1) << c.name;
    // Frees the kept and joined transactions with the account.
    delete a;
  }
}

// t2 has date 0 when it joins, and an undated transaction joins later; neither pulls the minimum
// down to 0, even after RefreshMinMaxDate.
TEST_F(ModelTest, UndatedTransactionsDoNotNarrowTheRange) {
  // Readers let a transaction join its account first and set its date afterwards.
  auto* a = new TParsedAccount(u"f");
  TParsedTransaction t1(a);
  t1.SetDate(45003);
  TParsedTransaction t2(a);
  EXPECT_EQ(a->MinDate(), 45003);
  t2.SetDate(45004);
  TParsedTransaction undated(a);
  a->RefreshMinMaxDate();
  EXPECT_EQ(a->MinDate(), 45003);
  EXPECT_EQ(a->MaxDate(), 45004);
}

// The raw balance is 100, with t1 (+30) listed before t2 (−10). From the beginning, t1 gets 100
// and t2 gets 100 − 30 = 70 backwards or 100 + 30 = 130 forwards. From the end, t2 gets 100 and t1
// gets 100 + (−10) = 90 backwards or 100 − (−10) = 110 forwards. The account's balance stays 100.
TEST_F(ModelTest, ApplyBalanceWalksInEveryDirection) {
  struct Case { bool fromBeginning, backwards; double first, second; } cases[] = {
      {true, true, 100, 70}, {true, false, 100, 130}, {false, true, 90, 100}, {false, false, 110, 100}};
  for (const Case& c : cases) {
    auto* a = new TParsedAccount(u"f");
    a->SetRawBalance(u"100");
    TParsedTransaction t1(a), t2(a);
    t1.SetAmount(30);
    t2.SetAmount(-10);
    t1.SetNotTouched();
    a->ApplyBalance(c.fromBeginning, c.backwards);
    EXPECT_EQ(t1.Balance(), c.first) << c.fromBeginning << c.backwards;
    EXPECT_EQ(t2.Balance(), c.second) << c.fromBeginning << c.backwards;
    // Writing the balance marks t1 touched again after SetNotTouched.
    EXPECT_TRUE(t1.isTouched());
    EXPECT_EQ(a->Balance(), 100);
  }
}

// A raw balance that does not read leaves the earlier balance of 5 to be applied, while a decimal
// comma reads as 100.5 and replaces the account's balance.
TEST_F(ModelTest, ApplyBalanceReadsTheRawBalanceWithTheCulture) {
  platform::TFormatSettingsGuard guard;
  platform::SetCulture(u"de-DE");
  auto* a = new TParsedAccount(u"f");
  a->SetBalance(5);
  TParsedTransaction t(a);
  a->SetRawBalance(u"1.234");  // no thousand separators: "1.234" does not read in de-DE
  a->ApplyBalance(true, true);
  EXPECT_EQ(t.Balance(), 5);
  a->SetRawBalance(u"100,5");
  a->ApplyBalance(true, true);
  EXPECT_EQ(a->Balance(), 100.5);
  EXPECT_EQ(t.Balance(), 100.5);
}

// A transaction made from an account label and a file finds the account whose label matches
// exactly, whatever file that account came from, and marks itself touched. When nothing matches, a
// new account is created with that file.
TEST_F(ModelTest, AssignAccountFindsByExactLabelOrCreates) {
  auto* visa = new TParsedAccount(u"a.qif");
  visa->SetAccountName(u"Visa");
  TParsedTransaction t(u"Visa", u"b.qif");
  EXPECT_EQ(t.Account(), visa);
  EXPECT_TRUE(t.isTouched());

  TParsedTransaction u(u"visa", u"b.qif");  // labels compare with case
  ASSERT_NE(u.Account(), nullptr);
  EXPECT_NE(u.Account(), visa);
  EXPECT_EQ(u.FileName(), u"b.qif");
  // Two accounts: visa and the one created for "visa".
  EXPECT_EQ(AccountRegistry().size(), 2u);

  // Reassigning moves u to the found account, which then lists both transactions.
  EXPECT_EQ(u.AssignAccount(u"Visa", u"c.qif"), visa);
  EXPECT_EQ(visa->Transactions().size(), 2u);
  // A null account is refused: the call returns nullptr and u stays where it was.
  EXPECT_EQ(u.SwitchAccount(nullptr), nullptr);
  EXPECT_EQ(u.Account(), visa);
}

TEST_F(ModelTest, ListIdCountsTheRegisteredAccounts) {
  TParsedAccount a(u"f"), b(u"f");
  auto* c = new TParsedAccount(u"f");
  // List IDs start with "A" and the account's number in the emptied registry, then "-" and digits
  // only.
  for (const auto& [account, prefix] : {std::pair{&a, u"A1-"}, {&b, u"A2-"}, {c, u"A3-"}}) {
    const std::u16string& id = account->ListID();
    ASSERT_TRUE(id.starts_with(prefix)) << platform::N(id);
    ASSERT_GT(id.size(), 3u);
    for (size_t i = 3; i < id.size(); ++i) EXPECT_TRUE(id[i] >= u'0' && id[i] <= u'9');
  }
}

// ---------------------------------------------------------------------------------------
// Ownership and destruction order

TEST_F(ModelTest, DestroyingAnAccountDestroysItsListedTransactions) {
  // Deleting an account destroys both listed transactions. The account leaves the registry, then
  // calls the view notifications in the order they were added.
  TCounted::destroyed = 0;
  auto* a = new TParsedAccount(u"f");
  new TCounted(a);
  new TCounted(a);
  std::vector<int> notified;
  a->AddViewNotify([&](TParsedAccount* sender) {
    EXPECT_EQ(sender, a);
    EXPECT_TRUE(AccountRegistry().empty()) << "left the registry before notifying";
    notified.push_back(1);
  });
  a->AddViewNotify([&](TParsedAccount*) { notified.push_back(2); });
  delete a;
  EXPECT_EQ(TCounted::destroyed, 2);
  EXPECT_EQ(notified, (std::vector<int>{1, 2}));
}

// t1 unlists itself when deleted, so delete a frees only the second: two destructions in all.
TEST_F(ModelTest, ATransactionDestroyedFirstLeavesItsAccount) {
  TCounted::destroyed = 0;
  auto* a = new TParsedAccount(u"f");
  auto* t1 = new TCounted(a);
  new TCounted(a);
  delete t1;
  ASSERT_EQ(a->Transactions().size(), 1u);
  delete a;
  EXPECT_EQ(TCounted::destroyed, 2);
}

// kept counts one when reset, and FreeAllAccounts frees the two still listed, making three.
TEST_F(ModelTest, FreeAllAccountsDestroysAccountsAndTheirTransactions) {
  TCounted::destroyed = 0;
  auto* a = new TParsedAccount(u"f");
  auto* b = new TParsedAccount(u"f");
  new TCounted(a);
  new TCounted(b);
  auto kept = std::make_unique<TCounted>(a);
  kept.reset();  // the host frees its own first
  FreeAllAccounts();
  EXPECT_TRUE(AccountRegistry().empty());
  EXPECT_EQ(TCounted::destroyed, 3);
}

// t has one owner at a time. Moved to b, it survives delete a; switched to the new account, it
// survives delete b; FreeAllAccounts then frees it with that account.
TEST_F(ModelTest, MovingBetweenAccountsKeepsOneOwner) {
  TCounted::destroyed = 0;
  auto* a = new TParsedAccount(u"f");
  auto* b = new TParsedAccount(u"f");
  auto* t = new TCounted(a);
  b->AddTransaction(t);  // joins b and leaves a
  EXPECT_FALSE(a->HasTransactions());
  EXPECT_EQ(t->Account(), b);
  delete a;
  EXPECT_EQ(TCounted::destroyed, 0);
  t->SwitchAccount(new TParsedAccount(u"g"));
  EXPECT_FALSE(b->HasTransactions());
  delete b;
  EXPECT_EQ(TCounted::destroyed, 0);
  FreeAllAccounts();
  EXPECT_EQ(TCounted::destroyed, 1);
}

// AddTransaction ignores an already listed transaction, and a removed one no longer reads from the
// deleted account.
TEST_F(ModelTest, RemovedTransactionForgetsItsAccount) {
  auto* a = new TParsedAccount(u"f");
  a->SetAccountName(u"Gone");
  auto t = std::make_unique<TParsedTransaction>(a);
  a->AddTransaction(t.get());  // already listed: left alone
  EXPECT_EQ(a->Transactions().size(), 1u);
  a->RemoveTransaction(t.get());
  EXPECT_EQ(t->Account(), nullptr);
  delete a;
  EXPECT_EQ(t->AccountName(), u"");
}

// The same name and file give back the same parent; deleting the parent clears the child's link
// and t's derived parent name.
TEST_F(ModelTest, DestroyedParentAccountIsForgotten) {
  auto* child = new TParsedAccount(u"f");
  child->SetAccountName(u"Child");
  TParsedAccount* parent = child->AssignParentAccount(u"Parent", u"f");
  ASSERT_NE(parent, child);
  parent->SetAccountName(u"Parent");
  EXPECT_EQ(child->AssignParentAccount(u"Parent", u"f"), parent);
  EXPECT_EQ(AccountRegistry().size(), 2u);
  TParsedTransaction t(child);
  delete parent;
  EXPECT_EQ(child->ParentAccount(), nullptr);
  EXPECT_EQ(t.ParentAccountName(), u"");
}

// The window frees every account before it loads the next file: a QIF file of 100,000 accounts
// must go in linear work (each one used to search the whole registry, twice).
TEST_F(ModelTest, ManyAccountsAreFreedInLinearWork) {
  constexpr size_t kAccounts = 100000;
  for (size_t i = 0; i < kAccounts; ++i) new TParsedAccount(u"f");
  auto* child = new TParsedAccount(u"f");
  child->SetAccountName(u"Child");
  TParsedAccount* first = child->AssignParentAccount(u"First", u"f");
  first->SetAccountName(u"First");
  TParsedAccount* second = child->AssignParentAccount(u"Second", u"f");
  ASSERT_NE(first, second);
  // second replaced first as parent, so deleting first leaves the child's link alone; the registry
  // then holds the 100,000 plain accounts, child and second.
  delete first;  // no longer the parent
  EXPECT_EQ(child->ParentAccount(), second);
  EXPECT_EQ(AccountRegistry().size(), kAccounts + 2);
  FreeAllAccounts();
  EXPECT_TRUE(AccountRegistry().empty());
}

// ---------------------------------------------------------------------------------------
// Memo clean-up and sign hint

TEST_F(ModelTest, EnhanceMemoMovesBankPhrases) {
  // From the cases: a payee that is only a bank phrase is replaced by the memo, even an empty one.
  // A payee that starts with a phrase is replaced by a different, non-empty memo, which then ends
  // with the old payee. A memo that starts with a phrase gets the payee in front. Runs of blanks
  // shrink to one in both fields.
  struct Case {
    std::u16string payee, memo, newPayee, newMemo;
  } cases[] = {
      {u"POS PURCHASE", u"STARBUCKS  123", u"STARBUCKS 123", u"STARBUCKS 123"},
      {u"POS PURCHASE SHOP", u"SHOP   SEATTLE", u"SHOP SEATTLE", u"SHOP SEATTLE POS PURCHASE SHOP"},
      {u"POS PURCHASE SHOP", u"", u"POS PURCHASE SHOP", u""},
      {u"Joe", u"BILL PAYMENT 123", u"Joe", u"Joe BILL PAYMENT 123"},
      {u"Joe  Smith", u"Rent", u"Joe Smith", u"Rent"},
      {u"Joe", u"Rent", u"Joe", u"Rent"},
      // Double blanks found wherever they lie in a longer text.
      {u"Joe", u"Rent123  Main Street", u"Joe", u"Rent123 Main Street"},
      {u"Joe", u"Rent at 12345678  ", u"Joe", u"Rent at 12345678 "},
      // The blank that joins them is squeezed with those beside it.
      {u"Joe ", u" BILL PAYMENT 1", u"Joe ", u"Joe BILL PAYMENT 1"},
      // No payee (an OFX transaction with a MEMO and no NAME): the memo gains no blank.
      {u"", u"POS PURCHASE 9", u"", u"POS PURCHASE 9"},
      {u"", u"POS PURCHASE  9", u"", u"POS PURCHASE 9"},
      {u"debit purchase  ", u"Shop", u"Shop", u"Shop"},
      {u"DEBIT PURCHASE", u"", u"", u""},  // an empty memo replaces it too
      {u"POS PURCHASE X", u"POS PURCHASE X", u"POS PURCHASE X", u"POS PURCHASE X"},
      // Every bank phrase, in any case, alone or starting the payee.
      {u"DEBIT PIN PURCHASE", u"Gas", u"Gas", u"Gas"},
      {u"Mobile Purchase Sign Based", u"Cafe", u"Cafe", u"Cafe"},
      {u"ACH Electronic Credit", u"Payroll", u"Payroll", u"Payroll"},
      {u"OTHER DECREASE", u"Fee", u"Fee", u"Fee"},
      {u"INCOMING WIRE TRANSFER 42", u"Acme", u"Acme", u"Acme INCOMING WIRE TRANSFER 42"},
  };
  for (const Case& c : cases) {
    TParsedTransaction t;
    t.SetPayee(c.payee);
    t.SetMemo(c.memo);
    t.EnhanceMemo();
    EXPECT_EQ(t.Payee(), c.newPayee) << platform::N(c.payee);
    EXPECT_EQ(t.Memo(), c.newMemo) << platform::N(c.payee);
    // The mapped payee keeps the payee as it was first set.
    EXPECT_EQ(t.MappedPayee(), c.payee) << "mapped payee is not rewritten";
  }
}

// The payees that enhancement moves into the memo stay as they are when the memo is set
// again, beside a mapped payee set before (kept) or left over from an earlier payee.
TEST_F(ModelTest, EnhancedPayeesStayWhenTheMemoChanges) {
  // Each case runs with no mapped payee, one set after the payee, and one set before it; the payee
  // setter overwrites the earlier one, so only kOwn keeps "Mapped". Setting the memo again changes
  // neither payee, and the check number set first survives.
  struct Case {
    std::u16string payee, memo, newPayee, newMemo;
  } cases[] = {
      {u"DEBIT PURCHASE", u"Corner Grocery, ref 0", u"Corner Grocery, ref 0", u"Corner Grocery, ref 0"},
      {u"DEBIT CARD PURCHASE Main St", u"card 1", u"card 1", u"card 1 DEBIT CARD PURCHASE Main St"},
      {u"Cafe", u"POS PURCHASE 2", u"Cafe", u"Cafe POS PURCHASE 2"},
  };
  enum TMapped { kNone, kOwn, kLeftOver };
  for (const Case& c : cases) {
    for (TMapped mapped : {kNone, kOwn, kLeftOver}) {
      TParsedTransaction t;
      t.SetCheckNum(u"1001");
      if (mapped == kLeftOver) t.SetMappedPayee(u"Mapped");
      t.SetPayee(c.payee);
      if (mapped == kOwn) t.SetMappedPayee(u"Mapped");
      t.SetMemo(c.memo);
      t.EnhanceMemo();
      const std::u16string mappedPayee = mapped == kOwn ? u"Mapped" : c.payee;
      EXPECT_EQ(t.Payee(), c.newPayee) << platform::N(c.payee) << " " << mapped;
      EXPECT_EQ(t.Memo(), c.newMemo) << platform::N(c.payee) << " " << mapped;
      EXPECT_EQ(t.MappedPayee(), mappedPayee) << platform::N(c.payee) << " " << mapped;
      t.SetMemo(u"another memo");
      EXPECT_EQ(t.Payee(), c.newPayee) << platform::N(c.payee) << " " << mapped;
      EXPECT_EQ(t.MappedPayee(), mappedPayee) << platform::N(c.payee) << " " << mapped;
      EXPECT_EQ(t.CheckNum(), u"1001");
    }
  }
}

// From the cases: "Starbucks #12" returns the amount's sign for 5 and -5 but 0 for -200 and -500.
// "PAYMENT THANK YOU", in either case, returns the opposite of the amount's sign. A memo without a
// hint returns 0.
TEST_F(ModelTest, NeedReverseHints) {
  struct Case { std::u16string memo; double amount; int expected; } cases[] = {
      {u"Starbucks #12", -5, -1}, {u"Starbucks #12", 5, 1},  {u"Starbucks #12", -500, 0},
      {u"Starbucks #12", -200, 0},  // below 200 only
      {u"Groceries", -5, 0},      {u"PAYMENT THANK YOU", -100, 1}, {u"Payment thank you", 100, -1},
  };
  for (const Case& c : cases) {
    TParsedTransaction t;
    t.SetMemo(c.memo);
    t.SetAmount(c.amount);
    EXPECT_EQ(t.NeedReverse(), c.expected) << platform::N(c.memo) << " " << c.amount;
  }
}

// ---------------------------------------------------------------------------------------
// Securities

TEST_F(ModelTest, SecurityLookupsTreatAMissingRegistryAsEmpty) {
  // Lookups leave the transaction's fields alone and do not create the registry when no security
  // was registered.
  TParsedTransaction t;
  t.SetSecurityID(u"123");
  t.SetTicker(u"T");
  t.PopulateSecurityById();
  t.PopulateSecurityByName();
  EXPECT_EQ(t.SecurityID(), u"123");
  EXPECT_EQ(t.Ticker(), u"T");
  EXPECT_FALSE(SecuritiesExist());
}

// Keys are the upper-cased type, ":" and the ID, and an empty type is stored as INTERNAL.
// Registering the same key again updates the name but leaves the first TypeID as given, here
// "cusip".
TEST_F(ModelTest, SecuritiesById) {
  RegisterSecurityLookup(u"037833100", u"cusip", u"Apple", u"AAPL");
  RegisterSecurityLookup(u"X1", u"", u"Fund", u"FND");
  RegisterSecurityLookup(u"037833100", u"CUSIP", u"Apple Inc", u"AAPL");  // same key: updated
  ASSERT_EQ(Securities().Count(), 2);
  EXPECT_EQ(Securities().Key(0), u"CUSIP:037833100");
  EXPECT_EQ(Securities().Security(0).TypeID, u"cusip");
  EXPECT_EQ(Securities().Security(0).Name, u"Apple Inc");
  EXPECT_EQ(Securities().Key(1), u"INTERNAL:X1");
  EXPECT_EQ(Securities().Security(1).TypeID, u"INTERNAL");  // written as the list's UNIQUEIDTYPE

  auto* a = new TParsedAccount(u"f");
  TParsedTransaction t(a);
  t.SetSecurityType(u"CUSIP");
  t.SetSecurityID(u"037833100");
  t.SetNotTouched();
  // Fills each listed transaction's name and ticker from the registry without marking it touched.
  a->PopulateSecurities();
  EXPECT_EQ(t.SecurityName(), u"Apple Inc");
  EXPECT_EQ(t.Ticker(), u"AAPL");
  EXPECT_FALSE(t.isTouched());
}

// A list entry and a transaction that both leave out the identifier's type find each other.
TEST_F(ModelTest, SecuritiesByIdWithoutATypeFindTheirEntry) {
  RegisterSecurityLookup(u"X1", u"", u"Fund", u"FND");
  TParsedTransaction t;
  t.SetSecurityID(u"X1");
  t.PopulateSecurityById();
  EXPECT_EQ(t.SecurityName(), u"Fund");
  EXPECT_EQ(t.Ticker(), u"FND");
  // The transaction's type stays empty even though the entry's type is INTERNAL.
  EXPECT_EQ(t.SecurityType(), u"");
}

// Names are trimmed and compared without case, and the first entry gets ID "1". The second
// registration takes the new spelling and type but keeps the ticker, since the new one is empty.
TEST_F(ModelTest, SecuritiesByName) {
  RegisterSecurityLookup(u" Acme Corp ", u"ACM", u"STOCK");
  RegisterSecurityLookup(u"ACME CORP", u"", u"");  // found: keeps the ticker, replaces the type
  ASSERT_EQ(Securities().Count(), 1);
  const TSecurity& s = Securities().Security(0);
  EXPECT_EQ(s.ID, u"1");
  EXPECT_EQ(s.Name, u"ACME CORP");
  EXPECT_EQ(s.Ticker, u"ACM");
  EXPECT_EQ(s.TypeID, u"");

  TParsedTransaction t;
  t.SetSecurityName(u"acme corp");
  t.PopulateSecurityByName();
  EXPECT_EQ(t.SecurityID(), u"1");
  EXPECT_EQ(t.Ticker(), u"ACM");

  // Without a name nothing is looked up and the transaction's own identifier stays.
  TParsedTransaction unnamed;
  unnamed.SetSecurityID(u"9");
  unnamed.SetTicker(u"Z");
  unnamed.PopulateSecurityByName();
  EXPECT_EQ(unnamed.SecurityID(), u"9");
  EXPECT_EQ(unnamed.Ticker(), u"Z");
}

// A name listed by another file (a QIF numbers its securities by name) fills in the ticker
// of a statement's transaction, but the identifier and its type the statement gave stay.
TEST_F(ModelTest, SecuritiesByNameKeepTheStatementsOwnIdentifier) {
  RegisterSecurityLookup(u"Target 2050 Fund", u"VTTSX", u"Mutual Fund");
  TParsedTransaction t;
  t.SetSecurityName(u"Target 2050 Fund");
  t.SetSecurityType(u"CUSIP");
  t.SetSecurityID(u"92202V351");
  t.PopulateSecurityByName();
  EXPECT_EQ(t.SecurityID(), u"92202V351");
  EXPECT_EQ(t.SecurityType(), u"CUSIP");
  EXPECT_EQ(t.Ticker(), u"VTTSX");
}

// A transaction without a security name registers nothing. Named ones get IDs numbered from 1 in
// registration order and the INTERNAL type. A ticker given by a later transaction of the same name
// fills the entry, and a later transaction without one receives it.
TEST_F(ModelTest, RegisterSecurityByName) {
  TParsedTransaction empty;
  empty.RegisterSecurityByName();
  EXPECT_EQ(Securities().Count(), 0);

  TParsedTransaction first;
  first.SetSecurityName(u"Acme");
  first.RegisterSecurityByName();
  EXPECT_EQ(first.SecurityID(), u"1");
  EXPECT_EQ(first.SecurityType(), u"INTERNAL");

  TParsedTransaction withTicker;
  withTicker.SetSecurityName(u" ACME");
  withTicker.SetTicker(u"ACM");
  withTicker.RegisterSecurityByName();
  EXPECT_EQ(Securities().Count(), 1);
  EXPECT_EQ(Securities().Security(0).Ticker, u"ACM");

  TParsedTransaction noTicker;
  noTicker.SetSecurityName(u"acme");
  noTicker.RegisterSecurityByName();
  EXPECT_EQ(noTicker.Ticker(), u"ACM");
  EXPECT_EQ(noTicker.SecurityID(), u"1");

  TParsedTransaction second;
  second.SetSecurityName(u"Other");
  second.SetTicker(u"OTH");
  second.RegisterSecurityByName();
  EXPECT_EQ(second.SecurityID(), u"2");
  EXPECT_EQ(Securities().Security(1).Ticker, u"OTH");
}
