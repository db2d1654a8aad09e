/*
 * Checks the OFX writer's static line builders. Each test sets writer options through static
 * setters, writes one piece of a statement into a TStrings, and reads the result back by tag
 * prefix with Field or by whole line with Count. The fixture pins the clock to FixedNow, the time
 * zone to UTC and the culture to en-US, so generated references, "now" dates and the [0] offsets
 * come out the same on every run. Options and accounts are static or registry-wide, so SetUp and
 * TearDown both reset the options and free every account. Transactions made on the fixture account
 * belong to it and are freed with it.
 */
#include "statement/OFXWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"

namespace statement::ofx_writer_test {
namespace {

using platform::N;
using platform::U;

// 15 June 2025, 10:00:00.250.
platform::TDateTime FixedNow() {
  // The encoded parts are added, so the result carries the date as its whole part and the time of
  // day as its fraction; the literals are valid, so the success flags are not checked.
  platform::TDateTime d = 0, t = 0;
  platform::TryEncodeDate(2025, 6, 15, d);
  platform::TryEncodeTime(10, 0, 0, 250, t);
  return d + t;
}

TDate Day(int y, int m, int d, int h = 0, int mi = 0) {
  platform::TDateTime date = 0, time = 0;
  platform::TryEncodeDate(y, m, d, date);
  platform::TryEncodeTime(h, mi, 0, 0, time);
  return date + time;
}

// Converted to UTF-8 strings so whole outputs compare against narrow literals and gtest prints
// both sides on a mismatch.
std::vector<std::string> Utf8(const TStrings& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) out.push_back(N(line));
  return out;
}

// The value of the first line starting with `tag`, or "(none)".
std::string Field(const TStrings& lines, const char* tag) {
  // Only the first matching line counts, and the rest of that line is returned whole, so a closed
  // element such as "<NAME>Shop</NAME>" yields "Shop</NAME>".
  for (const auto& line : lines)
    if (line.starts_with(U(tag))) return N(line.substr(std::char_traits<char>::length(tag)));
  // The sentinel tells a missing element apart from one written with an empty value.
  return "(none)";
}

// Compares whole lines, so the searched text must include any value, as in "<TICKER>SOC".
int Count(const TStrings& lines, const char* line) {
  int n = 0;
  // The comparison's bool adds 0 or 1.
  for (const auto& l : lines) n += l == U(line);
  return n;
}

class OFXWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With UTC every offset the writer appends is [0]; tzset makes the C library reread TZ after
    // setenv.
    setenv("TZ", "UTC", 1);
    tzset();
    // Every "now" the writer reads becomes 2025-06-15 10:00:00.250, which shows up as
    // 20250615100000250 in generated FITIDs and as the DTSERVER and fallback dates.
    platform::SetClock(&FixedNow);
    platform::SetCulture(u"en-US");
    // The options are static, so values left by an earlier test are cleared before this one
    // starts, and again in TearDown.
    TOFXWriter::ResetOptions();
    // Empties the registry so the fixture account is the only one and no transactions remain from
    // before.
    FreeAllAccounts();
    account = new TParsedAccount(u"test.ofx");  // in the registry; frees its transactions
    // Type 1 is written as a bank statement with ACCTTYPE CHECKING and allows check numbers, as
    // TransactionTypeAndCheckNumber shows.
    account->SetAccountType(1);
  }
  void TearDown() override {
    TOFXWriter::ResetOptions();
    FreeAllAccounts();
    platform::SetClock(nullptr);
  }

  // The new transaction is listed in the fixture account, which owns it and frees it in TearDown,
  // so the caller only gets a reference; every call adds one more transaction, dated 2024-03-05
  // 14:30.
  TParsedTransaction& Make(double amount, const char* payee = "", const char* memo = "") {
    auto* T = new TParsedTransaction(account);
    T->SetDate(Day(2024, 3, 5, 14, 30));
    T->SetAmount(amount);
    T->SetPayee(U(payee));
    T->SetMemo(U(memo));
    return *T;
  }
  // Writes only the lines of one transaction, with no header or account blocks, into a fresh list.
  TStrings Write(TParsedTransaction& T) {
    TStrings lines;
    TOFXWriter::AddTransaction(lines, T);
    return lines;
  }

  // As a member it lives through SetUp, the test body and TearDown, around the culture set in
  // SetUp.
  platform::TFormatSettingsGuard guard;
  TParsedAccount* account = nullptr;
};

// A value that is empty or only blanks writes no line even when closing is asked for. Otherwise
// the value is trimmed, and the closing tag is added when either the per-call flag or the global
// close-all option is on.
TEST_F(OFXWriterTest, AddOFXTagSkipsBlankValuesAndClosesOnRequest) {
  struct Case {
    const char* value;
    bool closeAll, closeThis;
    std::vector<std::string> lines;
  } cases[] = {
      {"", false, false, {}},
      {"   ", true, true, {}},
      {" Shop ", false, false, {"<NAME>Shop"}},
      {"Shop", false, true, {"<NAME>Shop</NAME>"}},
      {"Shop", true, false, {"<NAME>Shop</NAME>"}},
  };
  // The close-all option is static, so each case sets it instead of inheriting the previous one.
  for (const Case& c : cases) {
    TOFXWriter::SetCloseAllTags(c.closeAll);
    TStrings lines;
    TOFXWriter::AddOFXTag(lines, u"<NAME>", U(c.value), c.closeThis);
    EXPECT_EQ(Utf8(lines), c.lines) << "'" << c.value << "'";
  }
}

// From the cases: CHECK needs a debit on account type 1 and a check number that is numeric and not
// "0", or any non-empty text when non-numeric checks are on. A credit stays CREDIT yet keeps its
// number. The second target keeps the number but writes DEBIT. Numbers are cut to their first 12
// characters and lose markup, so "<br>77" gives 77.
TEST_F(OFXWriterTest, TransactionTypeAndCheckNumber) {
  TStrings versions;
  TOFXWriter::FillOFXVersions(versions);
  struct Case {
    double amount;
    const char* check;
    bool nonNumeric;
    uint8_t accountType;
    const char* target;
    const char* trnType;
    const char* checkNum;
  } cases[] = {
      {-5, "abc", true, 1, "Regular OFX", "CHECK", "abc"},
      {-5, "abc", false, 1, "Regular OFX", "DEBIT", "(none)"},
      {-5, "0", false, 1, "Regular OFX", "DEBIT", "(none)"},
      {-5, "12", false, 1, "Regular OFX", "CHECK", "12"},
      {-5, "", true, 1, "Regular OFX", "DEBIT", "(none)"},
      {5, "12", true, 1, "Regular OFX", "CREDIT", "12"},
      {-5, "12", true, 2, "Regular OFX", "DEBIT", "(none)"},  // cards have no checks
      {-5, "12", true, 1, "Xero", "DEBIT", "12"},
      {-5, "1234567890123456", true, 1, "Regular OFX", "CHECK", "123456789012"},
      {-5, "<br>77", true, 1, "Regular OFX", "CHECK", "77"},
  };
  for (const Case& c : cases) {
    TOFXWriter::SetNonNumericChecks(c.nonNumeric);
    // The option takes the target's index in the list FillOFXVersions returns, found here by name.
    TOFXWriter::SetOFXVersion(static_cast<int>(std::find(versions.begin(), versions.end(), U(c.target)) - versions.begin()));
    account->SetAccountType(c.accountType);
    // Each case adds another transaction to the fixture account; they pile up until TearDown.
    TParsedTransaction& T = Make(c.amount, "Shop");
    T.SetCheckNum(U(c.check));
    const TStrings lines = Write(T);
    EXPECT_EQ(Field(lines, "<TRNTYPE>"), c.trnType) << c.check << " " << c.target;
    EXPECT_EQ(Field(lines, "<CHECKNUM>"), c.checkNum) << c.check << " " << c.target;
  }
}

// From the cases: an empty payee becomes "No Payee", becomes "CHECK n" when there is a check
// number, or is taken from a memo after its "CARD PAYMENT TO " lead-in. The memo repeats the payee
// only when the memo is empty and there is no check. Names are cut to 31 characters, so the
// 38-character payee keeps "A Very Long Payee Name Of Forty". Characters outside the encoding
// become one '?' each, even a surrogate pair. Reference2 is appended to the memo after a blank.
TEST_F(OFXWriterTest, NameAndMemo) {
  struct Case {
    const char* payee;
    const char* memo;
    const char* check;
    const char* reference2;
    const char* name;
    const char* writtenMemo;
  } cases[] = {
      {"", "", "", "", "No Payee", "(none)"},
      {"", "", "7", "", "CHECK 7", "(none)"},
      {"Shop", "", "", "", "Shop", "Shop"},
      {"Shop", "", "7", "", "Shop", "(none)"},
      {"", "CARD PAYMENT TO Corner Shop #12", "", "", "Corner Shop  12", "CARD PAYMENT TO Corner Shop #12"},
      {"A Very Long Payee Name Of Forty Chars.", "m", "", "", "A Very Long Payee Name Of Forty", "m"},
      {"Smith & Sons", "Tom&Jerry", "", "", "Smith   Sons", "Tom Jerry"},
      {"Shop", "Memo", "", "REF-9", "Shop", "Memo REF-9"},
      {"Caf\u00e9 \U0001F600", "line\none", "", "", "Caf? ?", "line one"},
      {"<b>Bold</b>", "a<br>b", "", "", "bBold/b", "ab"},
      {"Tab\tEsc\x1B" "End", "a\x0C" "b", "", "", "Tab Esc End", "a b"},  // controls become blanks
  };
  for (const Case& c : cases) {
    TParsedTransaction& T = Make(-5, c.payee, c.memo);
    T.SetCheckNum(U(c.check));
    T.SetReference2(U(c.reference2));
    const TStrings lines = Write(T);
    EXPECT_EQ(Field(lines, "<NAME>"), c.name) << c.payee;
    EXPECT_EQ(Field(lines, "<MEMO>"), c.writtenMemo) << c.payee;
  }
}

// Each option is tried alone. The switch puts the memo in NAME, and adding the description joins
// payee and memo with a blank. With duplication off, an empty memo stays unwritten instead of
// copying the payee. The memo limit cuts to the given length.
TEST_F(OFXWriterTest, NameAndMemoOptions) {
  TStrings versions;
  TOFXWriter::FillQFXVersions(versions);
  TOFXWriter::SetSwitchPayeeDescription(true);
  EXPECT_EQ(Field(Write(Make(-1, "Shop", "Memo")), "<NAME>"), "Memo");
  TOFXWriter::SetSwitchPayeeDescription(false);
  TOFXWriter::SetAddDescriptionToPayee(true);
  EXPECT_EQ(Field(Write(Make(-1, "Shop", "Memo")), "<NAME>"), "Shop Memo");
  TOFXWriter::SetAddDescriptionToPayee(false);
  TOFXWriter::SetPayeeMemoDuplicate(false);
  EXPECT_EQ(Field(Write(Make(-1, "Shop", "")), "<MEMO>"), "(none)");
  TOFXWriter::SetLimitMemo(true, 5);
  EXPECT_EQ(Field(Write(Make(-1, "Shop", "Memorandum")), "<MEMO>"), "Memor");
  TOFXWriter::SetLimitMemo(false, 6);  // the limit holds whatever the flag
  EXPECT_EQ(Field(Write(Make(-1, "Shop", "Memorandum")), "<MEMO>"), "Memora");
  const std::string forty(40, 'x');
  TOFXWriter::SetQFXVersion(4);  // YNAB takes long names
  // At QFX version 4 the 40-character name is written whole, where NameAndMemo shows a cut to 31.
  EXPECT_EQ(Field(Write(Make(-1, forty.c_str(), "m")), "<NAME>"), forty);
  // With UTF8 the é is written as itself rather than '?', and the limit is raised to 255 so the
  // memo below is not cut.
  TOFXWriter::SetEncoding(u"UTF8");
  TOFXWriter::SetLimitMemo(true, 255);
  const TStrings lines = Write(Make(-1, "Caf\u00e9", "two\r\nlines"));
  EXPECT_EQ(Field(lines, "<NAME>"), "Caf\u00e9");
  EXPECT_EQ(Field(lines, "<MEMO>"), "two  lines");  // an element stays on its line
  // A cut that would split a character outside the BMP leaves the whole character out.
  TOFXWriter::SetQFXVersion(0);
  TOFXWriter::SetLimitMemo(true, 4);
  // With the memo limit at 4, "abc" followed by a character that takes two UTF-16 units would be
  // cut between those units, so only "abc" is written; UTF8 is still selected, so the character
  // would otherwise survive.
  const TStrings cut = Write(Make(-1, (std::string(31, 'x') + "\U0001F600y").c_str(), "abc\U0001F600"));
  EXPECT_EQ(Field(cut, "<NAME>"), std::string(31, 'x'));
  EXPECT_EQ(Field(cut, "<MEMO>"), "abc");
}

// Version 8 drops NAME when the memo starts with the payee ("Shop 12" starts with "Shop"). It
// writes CHECKNUM as the posting date followed by the row, so 20240305 and row 3 give 202403053; a
// memo such as "Rent" keeps the name.
TEST_F(OFXWriterTest, DominioWritesNoNameThatStartsTheMemo) {
  TStrings versions;
  TOFXWriter::FillOFXVersions(versions);
  TOFXWriter::SetOFXVersion(8);  // Domínio Contábil
  TParsedTransaction& T = Make(-1, "Shop", "Shop 12");
  T.SetRow(3);
  const TStrings lines = Write(T);
  EXPECT_EQ(Field(lines, "<NAME>"), "(none)");
  EXPECT_EQ(Field(lines, "<CHECKNUM>"), "202403053");
  EXPECT_EQ(Field(Write(Make(-1, "Shop", "Rent")), "<NAME>"), "Shop");
}

// An own Reference becomes the FITID. Without one, the id is the clock time with milliseconds,
// then "R" and a counter: the same transaction written twice gives R1 then R2. The earlier write
// of own used no number.
TEST_F(OFXWriterTest, References) {
  TParsedTransaction& own = Make(-5, "Shop");
  own.SetReference(u"FIT-1");
  EXPECT_EQ(Field(Write(own), "<FITID>"), "FIT-1");

  TParsedTransaction& T = Make(-5, "Shop");
  EXPECT_EQ(Field(Write(T), "<FITID>"), "20250615100000250R1");
  EXPECT_EQ(Field(Write(T), "<FITID>"), "20250615100000250R2");

  // In deterministic mode the id depends on the transaction, not on the counter: the same
  // transaction repeats its id, one with another amount gets another, and such an id starts with
  // 'R'.
  TOFXWriter::SetDeterministicReference(true);
  const std::string first = Field(Write(T), "<FITID>");
  EXPECT_EQ(Field(Write(T), "<FITID>"), first);
  EXPECT_NE(Field(Write(Make(-6, "Shop")), "<FITID>"), first);
  EXPECT_EQ(first[0], 'R');

  // Unique generation replaces even a transaction's own reference.
  TOFXWriter::SetGenerateUniqueReference(true);
  EXPECT_NE(Field(Write(own), "<FITID>"), "FIT-1");
}

// With parts written separately, each part with a non-zero amount becomes its own STMTTRN, so the
// zero "Misc" part writes nothing. A part's name is its category, "- " and the parent's payee. Its
// memo is the category, " - " and the parent's memo, and its date is the parent's.
TEST_F(OFXWriterTest, SplitPartsAreWrittenSeparately) {
  // Deterministic ids let the second Write below produce identical lines, FITIDs included; with
  // the counter they would differ.
  TOFXWriter::SetDeterministicReference(true);
  TParsedTransaction& parent = Make(-10, "Market", "weekly");
  // Parts made on the fixture account belong to it and are freed with it.
  auto* food = new TParsedTransaction(account);
  food->SetRawCategory(u"Food");
  food->SetSplitAmount(-10);
  auto* empty = new TParsedTransaction(account);
  empty->SetRawCategory(u"Misc");
  empty->SetSplitAmount(0);
  parent.AddSplitTransaction(food);
  parent.AddSplitTransaction(empty);

  const TStrings lines = Write(parent);
  EXPECT_EQ(Count(lines, "<STMTTRN>"), 1);
  EXPECT_EQ(Field(lines, "<NAME>"), "Food- Market");
  EXPECT_EQ(Field(lines, "<MEMO>"), "Food - weekly");
  EXPECT_EQ(Field(lines, "<TRNAMT>"), "-10.00");
  EXPECT_EQ(Field(lines, "<DTPOSTED>"), "20240305143000.000[0]");
  // The parts keep what they were given, and writing again gives the same lines.
  EXPECT_EQ(N(food->MappedPayee()), "Food- Market");
  EXPECT_EQ(food->Date(), parent.Date());
  EXPECT_EQ(Write(parent), lines);

  // Written whole, the parent keeps its own payee as NAME.
  TOFXWriter::MakeSplitTransactionsSeparate(false);
  EXPECT_EQ(Field(Write(parent), "<NAME>"), "Market");
}

// From the cases: the full form is date, time with milliseconds, and the offset in brackets. A
// given format replaces date and time but keeps the offset. A zero date, or one outside the
// calendar, is replaced by the fixed now. Version 7 drops time and offset, version 5 drops
// milliseconds and offset, and version 8 drops only milliseconds.
TEST_F(OFXWriterTest, DatesByTarget) {
  TStrings versions;
  TOFXWriter::FillOFXVersions(versions);
  struct Case {
    int version;
    TDate date;
    const char* format;
    const char* text;
  } cases[] = {
      {0, Day(2024, 3, 5, 14, 30), "", "20240305143000.000[0]"},
      {0, Day(2024, 3, 5, 14, 30), "YYYYMMDD", "20240305[0]"},
      {0, 0, "", "20250615100000.000[0]"},  // no date: now
      {7, Day(2024, 3, 5, 14, 30), "", "20240305"},          // PeachTree
      {5, Day(2024, 3, 5, 14, 30), "", "20240305143000"},    // MS Money 99
      {8, Day(2024, 3, 5, 14, 30), "", "20240305143000[0]"}, // Domínio Contábil
      {0, -1e9, "", "20250615100000.000[0]"},                // beyond the calendar: now
  };
  for (const Case& c : cases) {
    TOFXWriter::SetOFXVersion(c.version);
    // The failure message names the selected version.
    EXPECT_EQ(N(TOFXWriter::OFXDateToStr(c.date, U(c.format))), c.text) << N(versions[c.version]);
  }
  // Five hours behind UTC is written as [-5]; tzset is needed for the new TZ to take effect.
  setenv("TZ", "EST5", 1);
  tzset();
  TOFXWriter::SetOFXVersion(0);
  // The short form writes the date and offset with no time of day.
  EXPECT_EQ(N(TOFXWriter::OFXDateToStrShort(Day(2024, 3, 5))), "20240305[-5]");
  setenv("TZ", "<+14>-14", 1);  // 14 hours ahead: at most 12 are written
  tzset();
  EXPECT_EQ(N(TOFXWriter::OFXDateToStrShort(Day(2024, 3, 5))), "20240305[12]");
  // Back to UTC before the test ends; SetUp sets it again for every test in any case.
  setenv("TZ", "UTC", 1);
  tzset();
}

// Western and Polish both declare 1252, and UTF8 declares CSUNICODE. The header lines are followed
// by one empty line before <OFX> and the sign-on block, whose DTSERVER is the fixed now. Version 8
// leaves MESSAGE out and declares POR.
TEST_F(OFXWriterTest, HeaderEncodingAndSignon) {
  struct Case {
    const char* encoding;
    const char* charset;
  } cases[] = {{"Western", "1252"}, {"Polish", "1252"}, {"UTF8", "CSUNICODE"}, {"Hebrew", "1255"}, {"Japanese", "932"}};
  for (const Case& c : cases) {
    TOFXWriter::SetEncoding(U(c.encoding));
    TStrings lines;
    TOFXWriter::AddOFXHeader(lines);
    EXPECT_EQ(Field(lines, "CHARSET:"), c.charset) << c.encoding;
  }
  TOFXWriter::SetEncoding(u"Western");
  TStrings lines;
  TOFXWriter::AddOFXHeader(lines);
  const std::vector<std::string> expected = {
      "OFXHEADER:100", "DATA:OFXSGML", "VERSION:102", "SECURITY:NONE", "ENCODING:USASCII", "CHARSET:1252",
      "COMPRESSION:NONE", "OLDFILEUID:NONE", "NEWFILEUID:NONE", "", "<OFX>", "<SIGNONMSGSRSV1>", "<SONRS>",
      "<STATUS>", "<CODE>0", "<SEVERITY>INFO", "<MESSAGE>OK", "</STATUS>", "<DTSERVER>20250615100000.000[0]",
      "<LANGUAGE>ENG", "</SONRS>", "</SIGNONMSGSRSV1>"};
  EXPECT_EQ(Utf8(lines), expected);

  TStrings versions;
  TOFXWriter::FillOFXVersions(versions);
  TOFXWriter::SetOFXVersion(8);
  lines.clear();
  TOFXWriter::AddOFXHeader(lines);
  EXPECT_EQ(Field(lines, "<MESSAGE>"), "(none)");
  EXPECT_EQ(Field(lines, "<LANGUAGE>"), "POR");
}

// By default the bank ID is replaced with the default 122000661, the account ID loses its dashes,
// the currency is upper-cased and BALAMT gets two decimals. DTSTART, DTEND and DTASOF all come
// from the one transaction's date.
TEST_F(OFXWriterTest, BankStatementBlocks) {
  account->SetAccountID(u"12-34-56");
  account->SetBankID(u"999");
  account->SetCurrency(u"eur");
  account->SetBalance(1234.5);
  // The account needs a listed transaction to have the date range these blocks write.
  Make(-5, "Shop");
  TStrings lines;
  TOFXWriter::AddAccountTypeHeader(lines, *account);
  TOFXWriter::AddAccountHeader(lines, *account);
  TOFXWriter::AddAccountFooter(lines, *account);
  TOFXWriter::AddAccountTypeFooter(lines, *account);
  const std::vector<std::string> expected = {
      "<BANKMSGSRSV1>", "<STMTTRNRS>", "<TRNUID>0", "<STATUS>", "<CODE>0", "<SEVERITY>INFO", "<MESSAGE>OK",
      "</STATUS>", "<STMTRS>", "<CURDEF>EUR", "<BANKACCTFROM>", "<BANKID>122000661", "<ACCTID>123456",
      "<ACCTTYPE>CHECKING", "</BANKACCTFROM>", "<BANKTRANLIST>", "<DTSTART>20240305143000.000[0]",
      "<DTEND>20240305143000.000[0]", "</BANKTRANLIST>", "<LEDGERBAL>", "<BALAMT>1234.50",
      "<DTASOF>20240305143000.000[0]", "</LEDGERBAL>", "</STMTRS>", "</STMTTRNRS>", "</BANKMSGSRSV1>"};
  EXPECT_EQ(Utf8(lines), expected);

  // Keeping source values writes the account's own bank ID. The branch and target account IDs are
  // trimmed, and the target ID also loses its dash. The forced currency wins over the account's
  // and is upper-cased.
  TOFXWriter::SetKeepAsInSource(true);
  TOFXWriter::SetBranchID(u" 42 ");
  TOFXWriter::SetForceCurrency(true, u"cad");
  account->SetTargetAccountID(u" 77-1 ");
  lines.clear();
  TOFXWriter::AddAccountHeader(lines, *account);
  EXPECT_EQ(Field(lines, "<BANKID>"), "999");
  EXPECT_EQ(Field(lines, "<BRANCHID>"), "42");
  EXPECT_EQ(Field(lines, "<CURDEF>"), "CAD");
  EXPECT_EQ(Field(lines, "<ACCTID>"), "771");
}

// From the cases: types 1, 8 and 7 choose their own ACCTTYPE, and type 0 takes the default. A
// credit-card default, type 2 and type 4 switch to the card or investment aggregate, which carry
// no ACCTTYPE and no BANKID.
TEST_F(OFXWriterTest, AccountTypesAndDefaults) {
  struct Case {
    uint8_t type;
    const char* defaultType;
    const char* acctType;
    const char* aggregate;
  } cases[] = {
      {1, "CHECKING", "CHECKING", "<BANKACCTFROM>"}, {8, "CHECKING", "SAVINGS", "<BANKACCTFROM>"},
      {7, "CHECKING", "CREDITLINE", "<BANKACCTFROM>"}, {3, "CHECKING", "CHECKING", "<BANKACCTFROM>"},
      {0, "MONEYMRKT", "MONEYMRKT", "<BANKACCTFROM>"}, {0, "CREDITCARD", "(none)", "<CCACCTFROM>"},
      {2, "CHECKING", "(none)", "<CCACCTFROM>"},    {4, "CHECKING", "(none)", "<INVACCTFROM>"},
  };
  for (const Case& c : cases) {
    account->SetAccountType(c.type);
    TOFXWriter::SetDefaultAccountType(U(c.defaultType));
    TStrings lines;
    TOFXWriter::AddAccountHeader(lines, *account);
    EXPECT_EQ(Field(lines, "<ACCTTYPE>"), c.acctType) << int(c.type) << " " << c.defaultType;
    EXPECT_EQ(Count(lines, c.aggregate), 1) << int(c.type) << " " << c.defaultType;
    // The fixture account has no ID, so the default account ID is written in every aggregate.
    EXPECT_EQ(Field(lines, "<ACCTID>"), "10000001");
    EXPECT_EQ(Field(lines, "<BANKID>"), c.aggregate == std::string("<BANKACCTFROM>") ? "122000661" : "(none)");
  }
  // An investment account writes BROKERID 1 and no ledger balance in its footer.
  account->SetAccountType(4);
  TStrings lines;
  TOFXWriter::AddAccountHeader(lines, *account);
  TOFXWriter::AddAccountFooter(lines, *account);
  EXPECT_EQ(Field(lines, "<BROKERID>"), "1");
  EXPECT_EQ(Count(lines, "<LEDGERBAL>"), 0);

  // Empty defaults fall back to the built-in values rather than staying empty.
  TOFXWriter::SetDefaultBankID(u"");
  TOFXWriter::SetDefaultAccountID(u"");
  EXPECT_EQ(N(TOFXWriter::GetDefaultBankID()), "122000661");
  EXPECT_EQ(N(TOFXWriter::GetDefaultAccountID()), "10000001");
}

// The buy is written as BUYMF with UNITS and UNITPRICE rounded to four decimals (10.123456 gives
// 10.1235). The commission appears as a positive 4.95 from -4.95, and TOTAL as the signed amount
// with two decimals. Both dates come from the transaction date.
TEST_F(OFXWriterTest, InvestmentTransactions) {
  account->SetAccountType(4);
  TParsedTransaction& buy = Make(-1000.5, "Fund");
  buy.SetInvestmentAction(u"BUYSTOCK");
  buy.SetReference(u"T1");
  buy.SetSecurityID(u"123456789");
  buy.SetSecurityType(u"CUSIP");
  buy.SetQuantity(10.123456);
  buy.SetPrice(98.5);
  buy.SetCommission(-4.95);
  TStrings lines;
  TOFXWriter::AddInvestmentTransaction(lines, buy);
  const std::vector<std::string> expected = {
      "<BUYMF>", "<INVBUY>", "<INVTRAN>", "<FITID>T1", "<DTTRADE>20240305143000.000[0]",
      "<DTSETTLE>20240305143000.000[0]", "</INVTRAN>", "<SECID>", "<UNIQUEID>123456789", "<UNIQUEIDTYPE>CUSIP",
      "</SECID>", "<UNITS>10.1235", "<UNITPRICE>98.5000", "<COMMISSION>4.95", "<TOTAL>-1000.50",
      "<SUBACCTSEC>CASH", "<SUBACCTFUND>CASH", "</INVBUY>", "<BUYTYPE>BUY</BUYTYPE>", "</BUYMF>"};
  EXPECT_EQ(Utf8(lines), expected);

  // For an amount of 20: a sale writes negative units and a positive total, and a reinvestment
  // writes positive units with the total negated. A transfer of -3 is written as a SELLMF. INCOME
  // writes nothing through this function.
  struct Case {
    const char* action;
    double quantity;
    const char* first;  // "(none)" when nothing is written
    const char* units;
    const char* total;
  } cases[] = {
      {"SELLSTOCK", 5, "<SELLMF>", "-5.0000", "20.00"},
      {"REINVEST", 2, "<BUYMF>", "2.0000", "-20.00"},
      {"TRANSFER", -3, "<SELLMF>", "-3.0000", "20.00"},
      {"INCOME", 0, "(none)", "", ""},
  };
  for (const Case& c : cases) {
    TParsedTransaction& T = Make(20, "Fund");
    T.SetInvestmentAction(U(c.action));
    T.SetQuantity(c.quantity);
    lines.clear();
    TOFXWriter::AddInvestmentTransaction(lines, T);
    if (std::string(c.first) == "(none)") {
      EXPECT_TRUE(lines.empty()) << c.action;
      continue;
    }
    ASSERT_FALSE(lines.empty()) << c.action;
    EXPECT_EQ(N(lines[0]), c.first) << c.action;
    EXPECT_EQ(Field(lines, "<UNITS>"), c.units) << c.action;
    EXPECT_EQ(Field(lines, "<TOTAL>"), c.total) << c.action;
    // Generated investment ids carry no milliseconds. The counter runs 1, 2, 3 over the three
    // written cases, because the buy used its own reference T1 and INCOME is the last case and
    // continues before this check.
    EXPECT_EQ(Field(lines, "<FITID>"), "20250615100000R" + std::to_string(&c - cases + 1)) << c.action;
  }

  lines.clear();
  // A zero amount writes no INVBANKTRAN at all.
  TOFXWriter::AddInvestmentBankTransaction(lines, Make(0, "Nothing"));
  EXPECT_TRUE(lines.empty());
  TOFXWriter::AddInvestmentBankTransaction(lines, Make(3, "Interest"));
  // A non-zero amount wraps its STMTTRN in an INVBANKTRAN.
  EXPECT_EQ(N(lines.front()), "<INVBANKTRAN>");
  EXPECT_EQ(N(lines[1]), "<STMTTRN>");
  EXPECT_EQ(N(lines.back()), "</INVBANKTRAN>");
}

// An INVBANKTRAN holds one STMTTRN: strict readers drop all but the last of several.
TEST_F(OFXWriterTest, InvestmentSplitPartsEachGetTheirOwnBankTransaction) {
  account->SetAccountType(4);
  TOFXWriter::SetDeterministicReference(true);
  // Parts of 60, 0 and 40 under a parent of 100; the zero part is expected to write nothing.
  TParsedTransaction& parent = Make(100, "Deposit");
  for (auto [category, amount] : {std::pair{u"A", 60.0}, {u"Zero", 0.0}, {u"B", 40.0}}) {
    auto* part = new TParsedTransaction(account);
    part->SetRawCategory(category);
    part->SetSplitAmount(amount);
    parent.AddSplitTransaction(part);
  }
  TStrings lines;
  TOFXWriter::AddInvestmentBankTransaction(lines, parent);
  // Keeps the lines whose first '>' ends them, which are the aggregate tags, plus TRNAMT and
  // SUBACCTFUND; SUBACCTFUND needs its own test because its first '>' comes before the value.
  std::vector<std::string> shape;  // aggregate lines and amounts
  for (const std::string& line : Utf8(lines))
    if (!line.starts_with("<") || line.find('>') == line.size() - 1 || line.starts_with("<TRNAMT>") ||
        line.starts_with("<SUBACCTFUND>"))
      shape.push_back(line);
  const std::vector<std::string> expected = {
      "<INVBANKTRAN>", "<STMTTRN>", "<TRNAMT>60.00", "</STMTTRN>", "<SUBACCTFUND>CASH</SUBACCTFUND>", "</INVBANKTRAN>",
      "<INVBANKTRAN>", "<STMTTRN>", "<TRNAMT>40.00", "</STMTTRN>", "<SUBACCTFUND>CASH</SUBACCTFUND>", "</INVBANKTRAN>"};
  EXPECT_EQ(shape, expected);

  // Parts that are all zero write nothing rather than an INVBANKTRAN without a STMTTRN.
  TParsedTransaction& empty = Make(5, "Nothing split");
  auto* zero = new TParsedTransaction(account);
  zero->SetSplitAmount(0);
  empty.AddSplitTransaction(zero);
  lines.clear();
  TOFXWriter::AddInvestmentBankTransaction(lines, empty);
  EXPECT_TRUE(lines.empty());

  // Written whole, the parent is one INVBANKTRAN.
  TOFXWriter::MakeSplitTransactionsSeparate(false);
  lines.clear();
  TOFXWriter::AddInvestmentBankTransaction(lines, parent);
  // With separate writing off there is one INVBANKTRAN carrying the parent's total of 100.00.
  EXPECT_EQ(Count(lines, "<INVBANKTRAN>"), 1);
  EXPECT_EQ(Field(lines, "<TRNAMT>"), "100.00");
}

// Names are escaped for &, < and >. In the default encoding é becomes '?', while in UTF8 it stays.
// A ticker line appears only for the security that has one, each security is an MFINFO, and the
// list closes with its message-set tag.
TEST_F(OFXWriterTest, SecurityListKeepsNamesInTheDeclaredEncoding) {
  TSecurityList list;
  list.Add(u"CUSIP:1", std::make_unique<TSecurity>(TSecurity{u"1", u"CUSIP", u"Soci\u00e9t\u00e9 <A&B>", u"SOC"}));
  list.Add(u"CUSIP:2", std::make_unique<TSecurity>(TSecurity{u"2", u"CUSIP", u"Plain", u""}));
  TStrings lines;
  TOFXWriter::OFXSecurities(lines, list);
  EXPECT_EQ(Field(lines, "<SECNAME>"), "Soci?t? &lt;A&amp;B&gt;");
  EXPECT_EQ(Count(lines, "<TICKER>SOC"), 1);
  EXPECT_EQ(Count(lines, "<MFINFO>"), 2);
  EXPECT_EQ(N(lines.back()), "</SECLISTMSGSRSV1>");

  TOFXWriter::SetEncoding(u"UTF8");
  lines.clear();
  TOFXWriter::OFXSecurities(lines, list);
  EXPECT_EQ(Field(lines, "<SECNAME>"), "Soci\u00e9t\u00e9 &lt;A&amp;B&gt;");
}

// The Fill calls replace the list's contents: the leftover entry is gone, since index 8 holds the
// same target that SetOFXVersion(8) selects in the tests above. Currencies run from USD to ZWD,
// and encodings come in the order shown.
TEST_F(OFXWriterTest, ChoiceLists) {
  TStrings list = {u"left over"};
  TOFXWriter::FillOFXVersions(list);
  ASSERT_EQ(list.size(), 11u);
  EXPECT_EQ(N(list[8]), "Dom\u00ednio Cont\u00e1bil");
  TOFXWriter::FillCurrencies(list);
  ASSERT_EQ(list.size(), 174u);
  EXPECT_EQ(N(list.front()), "USD");
  EXPECT_EQ(N(list.back()), "ZWD");
  TOFXWriter::FillOFXEncoding(list);
  EXPECT_EQ(Utf8(list), (std::vector<std::string>{"Western", "UTF8", "Polish", "Hebrew", "Japanese"}));
}

}  // namespace
}  // namespace statement::ofx_writer_test
