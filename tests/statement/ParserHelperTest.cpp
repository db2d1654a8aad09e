/*
 * Tests how statements are dispatched to a reader and two shared helpers. The reader is picked
 * from the file name, case by case. GetImportTransactions then runs over a QIF sample and an OFX
 * sample, first as an editable list and then as one held text, to check that only the reader the
 * extension picks delivers transactions. TDispatchRun collects those transactions and frees them
 * before the accounts the readers registered. The last tests check how RemapTransaction moves
 * fields and how CleanupMemoForPayee strips phrases and dates.
 */
#include "statement/ParserHelper.h"

#include <gtest/gtest.h>

#include "platform/Text.h"
#include "statement/ParserCommons.h"

using namespace statement;

TEST(ParserHelper, PicksTheReaderByExtension) {
  // The table shows that case does not matter ("Statement.OFX", "x.Qbo"), and that only the last
  // extension counts ("x.ofx.bak" gives None). A dot in a directory name is no extension
  // ("/dir.qif/noext"). A name without an extension, or ending in a dot, still picks OFX.
  struct Case { std::u16string file; TStatementReader reader; } cases[] = {
      {u"Statement.OFX", TStatementReader::OFX},   {u"statement.qfx", TStatementReader::OFX},
      {u"x.Qbo", TStatementReader::OFX},           {u"x.ofc", TStatementReader::OFX},
      {u"x.aso", TStatementReader::OFX},           {u"/dir.qif/noext", TStatementReader::OFX},
      {u"x.fx", TStatementReader::OFX},            {u"x.o", TStatementReader::OFX},
      {u"x.", TStatementReader::OFX},              {u"x.qif", TStatementReader::QIF},
      {u"/a/b/x.QMTF", TStatementReader::QIF},     {u"x.csv", TStatementReader::None},
      {u"x.txt", TStatementReader::None},          {u"x.ofx.bak", TStatementReader::None},
      {u"x.qi", TStatementReader::None},           {u"x.ofxx", TStatementReader::None},
  };
  // On failure, the file name is printed, narrowed by platform::N.
  for (const Case& c : cases)
    EXPECT_EQ(TParserHelper::ReaderForFile(c.file), c.reader) << platform::N(c.file);
}

TEST(ParserHelper, UnknownExtensionLoadsNothingAndCallsNothing) {
  TStrings lines = {u"!Type:Bank", u"D01/02/2024", u"T-5.00", u"PShop", u"^"};
  int calls = 0;
  // The ".csv" name picks no reader, so none of the five callbacks runs, the count stays 0 and the
  // list keeps its five lines.
  const int n = TParserHelper::GetImportTransactions(
      lines, u"/tmp/statement.csv", u"M/D/Y", [&](int, int) { return ++calls, true; },
      [&](std::unique_ptr<TParsedTransaction>) { ++calls; }, [&](std::unique_ptr<TParsedCategory>) { ++calls; },
      [&](std::unique_ptr<TParsedTransaction>) { ++calls; }, [&] { ++calls; }, u"USD");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(lines.size(), 5u);
}

namespace {

// Runs the dispatch over `lines`, as a list or held in one text, and keeps what it delivers.
struct TDispatchRun {
  std::vector<std::unique_ptr<TParsedTransaction>> delivered;
  int result = 0;
  // With oneText set, the lines are wrapped in platform::TTextLines, so the overload that reads
  // them in place runs instead of the one taking the editable list.
  TDispatchRun(TStrings lines, std::u16string_view fileName, bool oneText) {
    const TImportItemCallback keep = [this](std::unique_ptr<TParsedTransaction> T) {
      delivered.push_back(std::move(T));
    };
    result = oneText ? TParserHelper::GetImportTransactions(platform::TTextLines(lines), fileName, u"M/D/Y", nullptr,
                                                            keep, nullptr, nullptr, nullptr, u"USD")
                     : TParserHelper::GetImportTransactions(lines, fileName, u"M/D/Y", nullptr, keep, nullptr,
                                                            nullptr, nullptr, u"USD");
  }
  // Runs at the end of each loop pass, so every case starts with no registered accounts.
  ~TDispatchRun() {
    delivered.clear();  // the host frees its transactions before the accounts go
    FreeAllAccounts();
  }
};

// One bank record with an amount of -5.00.
const TStrings kQif = {u"!Type:Bank", u"D01/02/2024", u"T-5.00", u"PShop", u"^"};
// One SGML statement with a single debit of -5.00, so both samples give the same amount.
const TStrings kOfx = {u"OFXHEADER:100", u"DATA:OFXSGML", u"", u"<OFX>", u"<BANKMSGSRSV1>", u"<STMTTRNRS>",
                       u"<STMTRS>", u"<CURDEF>USD", u"<BANKACCTFROM>", u"<BANKID>1", u"<ACCTID>2",
                       u"<ACCTTYPE>CHECKING", u"</BANKACCTFROM>", u"<BANKTRANLIST>", u"<STMTTRN>",
                       u"<TRNTYPE>DEBIT", u"<DTPOSTED>20240105", u"<TRNAMT>-5.00", u"<FITID>1", u"<NAME>Shop",
                       u"</STMTTRN>", u"</BANKTRANLIST>", u"</STMTRS>", u"</STMTTRNRS>", u"</BANKMSGSRSV1>",
                       u"</OFX>"};

}  // namespace

TEST(ParserHelper, HandsTheLinesToTheChosenReader) {
  // A count of 1 is expected only where the extension matches the content: QIF lines under ".qif"
  // or ".QMTF", OFX lines under ".qbo". The other format's lines under the wrong reader deliver
  // nothing.
  struct Case { const TStrings* lines; std::u16string_view file; int expected; } cases[] = {
      {&kQif, u"/a/x.QMTF", 1}, {&kQif, u"x.qif", 1}, {&kQif, u"x.ofx", 0}, {&kQif, u"x.csv", 0},
      {&kOfx, u"x.qbo", 1},     {&kOfx, u"x.qif", 0}, {&kOfx, u"x.txt", 0},
  };
  for (const Case& c : cases)
    for (const bool oneText : {false, true}) {
      // Each case runs twice, once per input form, and both forms must give the same count and
      // amounts.
      TDispatchRun run(*c.lines, c.file, oneText);
      const std::string name = platform::N(c.file) + (oneText ? " one text" : "");
      EXPECT_EQ(run.result, c.expected) << name;
      ASSERT_EQ(run.delivered.size(), static_cast<size_t>(c.expected)) << name;
      for (const auto& T : run.delivered) EXPECT_EQ(T->Amount(), -5) << name;
    }
}

// Judging by the cases, the codes are: 0 keeps the field, 1 takes the old check number, 2 the old
// memo, 3 the old payee, 4 the old category, and 5 empties the field. For example, {2, 3, 0, 0}
// swaps payee and memo, because each code reads the values from before the call.
TEST(ParserCommons, RemapTransactionMovesFromTheOldValues) {
  struct Case {
    uint8_t payee, memo, checkNum, category;
    std::u16string newPayee, newMemo, newCheckNum, newCategory;
  } cases[] = {
      {2, 3, 0, 0, u"memo", u"payee", u"101", u"cat"},   // swap payee and memo
      {0, 1, 0, 0, u"payee", u"101", u"101", u"cat"},    // the payee kept, the memo changed
      {1, 4, 5, 3, u"101", u"cat", u"", u"payee"},
      {6, 255, 0, 0, u"payee", u"memo", u"101", u"cat"},  // unknown codes keep the field
  };
  for (const Case& c : cases) {
    TParsedTransaction t;
    t.SetPayee(u"payee");
    t.SetMemo(u"memo");
    t.SetCheckNum(u"101");
    t.SetRawCategory(u"cat");
    RemapTransaction(t, c.payee, c.memo, c.checkNum, c.category);
    EXPECT_EQ(t.Payee(), c.newPayee);
    // The mapped payee follows the payee written by the remap.
    EXPECT_EQ(t.MappedPayee(), c.newPayee);
    EXPECT_EQ(t.Memo(), c.newMemo);
    EXPECT_EQ(t.CheckNum(), c.newCheckNum);
    EXPECT_EQ(t.RawCategory(), c.newCategory);
  }
  // All-zero codes on a transaction with no fields set must leave it untouched and with no memo.
  TParsedTransaction untouched;
  RemapTransaction(untouched, 0, 0, 0, 0);
  EXPECT_FALSE(untouched.isTouched());
  EXPECT_FALSE(untouched.HasMemo());
}

TEST(ParserCommons, CleanupMemoForPayee) {
  // Judging by the cases, phrases are matched regardless of case and cut together with the blanks
  // around them. A "^" is dropped and a "#" becomes a blank. A date is cut only at the start, or
  // at the end after a blank; a long run of digits is kept.
  struct Case { std::u16string memo, payee; } cases[] = {
      {u"  BILL PAYMENT TO  ", u""},
      {u"bill payment to ACME LTD", u"ACME LTD"},
      {u"BILL PAYMENT VIA FASTER PAYMENT TO Bob", u"Bob"},
      {u"CARD PAYMENT TO Credit Payment to Ann", u"Ann"},
      {u"On-line Banking bill payment to ACME", u"ACME"},  // the long phrase goes before the short one inside it
      {u"Debit Card Purchase, Shop^Ref#12", u"ShopRef 12"},
      {u"12/01/2023 COFFEE HOUSE", u"COFFEE HOUSE"},
      {u"1/2/2024 COFFEE", u"COFFEE"},  // a leading date of eight characters, the shortest removed
      {u"1/2/23 COFFEE", u"1/2/23 COFFEE"},  // first blank not beyond position 8
      {u"12/1/23 COFFEE", u"12/1/23 COFFEE"},  // first blank at position 8
      {u"BILL PAYMENT TO 12/01/2023 ACME", u"ACME"},  // trimmed before the leading date is looked for
      {u"COFFEE HOUSE 12/01/2023", u"COFFEE HOUSE"},
      {u"X 12/01/2023", u"X"},
      {u"COFFEE HOUSE12/01/2023", u"COFFEE HOUSE12/01/2023"},  // no blank before the trailing date
      {u"12/01/2023   COFFEE  HOUSE  12/01/2023", u"COFFEE  HOUSE"},  // the blanks left by the cuts go
      {u"COFFEE HOUSE 1234567890", u"COFFEE HOUSE 1234567890"},
      {u"Rent", u"Rent"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanupMemoForPayee(c.memo), c.payee) << platform::N(c.memo);
}
