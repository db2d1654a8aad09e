// What the readers report they could not read, and where.
#include "statement/ReadIssues.h"

#include "OFXReadFixture.h"
#include "statement/ParserHelper.h"

namespace ofxtest {
namespace {

using statement::TReadIssues;
using statement::TReplacement;

class ReadIssuesTest : public OFXReadTest {
 protected:
  // Reads `text` as the file `name`; the transactions delivered.
  int ReadAs(const char* name, std::string_view text, TReadIssues& issues) {
    TStrings lines = Lines(text);
    int delivered = 0;
    statement::TParserHelper::GetImportTransactions(
        lines, platform::U(name), u"M/D/Y", nullptr,
        [&delivered](std::unique_ptr<TParsedTransaction>) { ++delivered; }, nullptr, nullptr, nullptr, u"",
        &issues);
    return delivered;
  }
};

TEST_F(ReadIssuesTest, TheFirstUnreadableValueInTheFileIsNamedWithTheCount) {
  const struct {
    const char* name;
    std::string text;
    int count, line;
    std::u16string first;
    TReplacement replacement;
  } cases[] = {
      {"a.ofx",
       "<OFX><STMTRS>\n<STMTTRN>\n<DTPOSTED>20240105\n<TRNAMT>NaN\n<NAME>A\n</STMTTRN>\n"
       "<STMTTRN><DTPOSTED>20231332<TRNAMT>0x10</STMTTRN>\n</STMTRS></OFX>",
       3, 4, u"NaN", TReplacement::Zero},
      // The date comes after the amount in the text but stands on an earlier line.
      {"b.ofx", "<OFX><STMTRS><STMTTRN>\n<DTUSER>00000000\n<TRNAMT>1.234.567\n</STMTTRN></STMTRS></OFX>", 2, 2,
       u"00000000", TReplacement::NoDate},
      {"c.ofx",
       "<OFX><INVSTMTRS><LEDGERBAL><BALAMT>1e308</LEDGERBAL>\n<BUYSTOCK><DTTRADE>20230229<UNITS>ten"
       "<TOTAL>-5</BUYSTOCK></INVSTMTRS></OFX>",
       3, 1, u"1e308", TReplacement::Zero},
      // An empty balance is no unreadable one.
      {"f.ofx", "<OFX><STMTRS><LEDGERBAL><BALAMT></LEDGERBAL>\n<STMTTRN><TRNAMT>x</STMTTRN></STMTRS></OFX>", 1, 2,
       u"x", TReplacement::Zero},
      {"d.qif", "!Type:Bank\nD13/32/2023\nT1e308\n^\nD01/02/2024\nT--5\nQx\n^", 3, 2, u"13/32/2023",
       TReplacement::Today},
      {"e.qif", "!Type:Bank\nD01/02/2024\nS\n$abc\n^", 1, 4, u"abc", TReplacement::Zero},
  };
  for (const auto& c : cases) {
    TReadIssues issues;
    ReadAs(c.name, c.text, issues);
    EXPECT_EQ(issues.UnreadableCount(), c.count) << c.name;
    EXPECT_EQ(issues.FirstLine(), c.line) << c.name;
    EXPECT_EQ(issues.FirstText(), c.first) << c.name;
    EXPECT_EQ(issues.FirstReplacement(), c.replacement) << c.name;
    EXPECT_EQ(issues.CutOffLine(), 0) << c.name;
  }
}

TEST_F(ReadIssuesTest, InputEndingInsideATransactionIsReported) {
  const struct {
    const char* name;
    std::string text;
    int delivered, cutOffLine;
    bool kept;
    int endsEarlyLine = 0;
  } cases[] = {
      {"cut.ofx", "<OFX><STMTRS>\n<STMTTRN><TRNAMT>1</STMTTRN>\n<STMTTRN>\n<TRNAMT>-2", 1, 3, false},
      {"cut.qif", "!Type:Bank\nT1\n^\nD01/02/2024\nT-2", 2, 4, true},
      // Blank lines between records are not where the cut-off one begins.
      {"blank.qif", "!Type:Bank\nT1\n^\n\n\nD01/02/2024\nT-2\n\n", 2, 6, true},
      // A record begins at its first field, not at the header before it; a blank line before
      // a C line ends no record that is still untouched.
      {"first.qif", "!Type:Bank\nD01/02/2024\nT-2", 1, 2, true},
      {"note.qif", "!Type:Bank\nXnote\n\nCX\nT-2", 1, 2, true},
      // Complete statements, also SGML without end tags, are not cut off.
      {"whole.ofx", "<OFX><STMTRS><STMTTRN><TRNAMT>1<STMTTRN><TRNAMT>2</STMTRS></OFX>", 2, 0, false},
      {"whole.qif", "!Type:Bank\nT1\n^\n\n", 1, 0, false},
      // Cut off after a statement or between two: the last line is named. A root closed
      // with a prefix and blanks is closed; one opened again is not.
      {"after.ofx", "<OFX><STMTRS>\n<STMTTRN><TRNAMT>1</STMTTRN>\n<STMTTRN><TRNAMT>2</STMTTRN></STMTRS>", 2, 0, false, 3},
      {"account.ofx", "<OFX><STMTRS><STMTTRN><TRNAMT>1</STMTTRN></STMTRS>\n<STMTRS><BANKACCTFROM><ACCTID>2", 1, 0,
       false, 2},
      {"prefixed.ofx", "<ofx:OFX><STMTRS><STMTTRN><TRNAMT>1</STMTTRN></STMTRS>\n</ofx:OFX >", 1, 0, false, 0},
      {"again.ofx", "<OFC></OFC>\n<OFC><STMTRS><STMTTRN><TRNAMT>1</STMTTRN></STMTRS>", 1, 0, false, 2},
      {"reopened.ofc", "<OFC><STMTRS><STMTTRN><TRNAMT>1</STMTTRN></STMTRS></OFC>\n<OFC>", 1, 0, false, 2},
      // Whole: an OFC file, comments and instructions after the root, a file with no root.
      {"closed.ofc", "<OFC><ACCTSTMT><STMTRS><STMTTRN><TRNAMT>1</STMTTRN></STMTRS></ACCTSTMT>\n</OFC>", 1, 0, false, 0},
      {"signed.ofx", "<OFX><STMTRS><STMTTRN><TRNAMT>1</STMTTRN></STMTRS></OFX>\n<!-- signed -->\n<?sig x?>", 1, 0,
       false, 0},
      {"header.ofx", "OFXHEADER:100\nDATA:OFXSGML\n", 0, 0, false, 0},
      // Cut inside a tag whose name begins with a transaction's: neither opens nor ends one.
      {"start_tag.ofx", "<OFX><INVSTMTRS><INVTRANLIST>\n<INCOME><INVTRAN><FITID>1</INVTRAN>\n<INCOMET", 0, 2, false},
      {"end_tag.ofx", "<OFX><INVSTMTRS><INVTRANLIST>\n<INCOME><INVTRAN><FITID>1</INVTRAN>\n<INCOMETYPE>DIV</INCOMET", 0,
       2, false},
      // A last line with an unknown code opens no record to report.
      {"trailing.qif", "!Type:Bank\nT1\n^\nXnote\n", 1, 0, false},
      // A memorized record is no transaction: none was read as far as it goes.
      {"memorized.qif", "!Type:Bank\nT1\n^\n!Type:Memorized\nKC\nT-5\nPGYM", 1, 0, false},
  };
  for (const auto& c : cases) {
    TReadIssues issues;
    EXPECT_EQ(ReadAs(c.name, c.text, issues), c.delivered) << c.name;
    EXPECT_EQ(issues.CutOffLine(), c.cutOffLine) << c.name;
    if (c.cutOffLine) {
      EXPECT_EQ(issues.CutOffKept(), c.kept) << c.name;
    }
    EXPECT_EQ(issues.EndsEarlyLine(), c.endsEarlyLine) << c.name;
    EXPECT_EQ(issues.UnreadableCount(), 0) << c.name;
  }
}

// A download cut between two transactions loses those after the cut; its list never closes.
TEST_F(ReadIssuesTest, InputEndingBetweenTheTransactionsOfAListIsReported) {
  const std::string head = "<OFX><STMTRS><BANKTRANLIST>\n<STMTTRN><TRNAMT>1</STMTTRN>\n<STMTTRN><TRNAMT>2\n</STMTTRN>\n";
  const struct {
    const char* name;
    std::string text;
    int delivered, listCutOffLine, cutOffLine, endsEarlyLine;
  } cases[] = {
      {"between.ofx", head, 2, 4, 0, 0},
      {"tag.ofx", head + "<STMTT", 2, 4, 0, 0},
      {"investment_between.ofx", "<OFX><INVSTMTRS><INVTRANLIST>\n<BUYSTOCK><INVBUY><TOTAL>-5</INVBUY></BUYSTOCK>\n",
       1, 2, 0, 0},
      // The list or the statement closed: every transaction is there, though what followed,
      // such as the balance, may be lost.
      {"list_end.ofx", head + "</BANKTRANLIST>\n<LEDGERBAL><BALAMT>5", 2, 0, 0, 6},
      {"no_balance.ofx", head + "</BANKTRANLIST>\n<LEDGERBAL>", 2, 0, 0, 6},
      {"statement_end.ofx", head + "</STMTRS>", 2, 0, 0, 5},
      {"next_statement.ofx", head + "</STMTRS>\n<STMTRS><BANKACCTFROM><ACCTID>2", 2, 0, 0, 6},
      {"positions.ofx", "<OFX><INVSTMTRS><INVTRANLIST>\n<BUYSTOCK><TOTAL>-5</BUYSTOCK>\n<INVPOSLIST>", 1, 0, 0, 3},
      {"seclist.ofx", head + "<SECLIST><STOCKINFO><SECINFO><SECID><UNIQUEID>1", 2, 0, 0, 5},
      // Only a list that holds a transaction can lose one.
      {"empty.ofx", "<OFX><STMTRS><BANKTRANLIST>\n<DTSTART>20240101", 0, 0, 0, 2},
      {"whole.ofx", head + "</BANKTRANLIST></STMTRS></OFX>", 2, 0, 0, 0},
      {"whole.ofc", "<OFC><ACCTSTMT><STMTRS>\n<STMTTRN><TRNAMT>1</STMTTRN>\n</STMTRS></ACCTSTMT>\n</OFC >", 1, 0, 0, 0},
      // A second document in the file, cut after its transactions.
      {"second_document.ofx",
       head + "</BANKTRANLIST></STMTRS></OFX>\n<OFX><STMTRS><BANKTRANLIST>\n<STMTTRN><TRNAMT>3</STMTTRN>\n</BANKTRANLIST>",
       3, 0, 0, 8},
      {"root_end.ofx", head + "</OFX>", 2, 0, 0, 0},  // the list and statement left open
      // A transaction left open too: the root's end completes it.
      {"open_at_root_end.ofx", head + "<STMTTRN><TRNAMT>3\n<LEDGERBAL><BALAMT>9</LEDGERBAL>\n</STMTTRNRS></OFX>", 3, 0, 0, 0},
      {"investment_open_at_root_end.ofx", "<OFX><INVSTMTRS><INVTRANLIST>\n<BUYSTOCK><TOTAL>-5\n</OFX>", 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TReadIssues issues;
    EXPECT_EQ(ReadAs(c.name, c.text, issues), c.delivered) << c.name;
    EXPECT_EQ(issues.ListCutOffLine(), c.listCutOffLine) << c.name;
    EXPECT_EQ(issues.CutOffLine(), c.cutOffLine) << c.name;
    EXPECT_EQ(issues.EndsEarlyLine(), c.endsEarlyLine) << c.name;
    // The short transactions here are undated, which is reported too.
    EXPECT_EQ(issues.Empty(),
              c.listCutOffLine == 0 && c.cutOffLine == 0 && c.endsEarlyLine == 0 && issues.UndatedCount() == 0)
        << c.name;
  }
}

// Files joined after a download cut short: the second file's root start tag ends what the
// first left open. A transaction cut there is left out and reported as cut where a joined
// file begins, each one counted, and takes neither the header text nor the values after it;
// a whole first file loses nothing.
TEST_F(ReadIssuesTest, AFileCutBeforeAJoinedFileIsReported) {
  const std::string second =
      "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX><STMTRS><BANKTRANLIST>\n<STMTTRN><TRNAMT>3<NAME>Third\n"
      "</STMTTRN></BANKTRANLIST></STMTRS></OFX>";
  const std::string head = "<OFX><STMTRS><BANKTRANLIST>\n<STMTTRN><TRNAMT>1<NAME>First</STMTTRN>\n";
  const struct {
    const char* name;
    std::string text;
    std::vector<std::u16string> payees;
    int listCutLine, cutLine, cuts;
  } cases[] = {
      {"in_value.ofx", head + "<STMTTRN><TRNAMT>2<NAME>Sec\n" + second, {u"First", u"Third"}, 0, 3, 1},
      {"prolog.ofx", head + "<STMTTRN><TRNAMT>2<NAME>Second\n<?xml version=\"1.0\"?>\n" + second,
       {u"First", u"Third"}, 0, 3, 1},
      // Two downloads cut, each before the next: both cuts count, and the first line is kept.
      {"twice.ofx", head + "<STMTTRN><TRNAMT>2<NAME>Sec\n<OFX><STMTRS><BANKTRANLIST>\n<STMTTRN><TRNAMT>4\n" + second,
       {u"First", u"Third"}, 0, 3, 2},
      {"between.ofx", head + second, {u"First", u"Third"}, 2, 0, 0},
      {"in_seclist.ofx", head + "</BANKTRANLIST></STMTRS><SECLIST><SECINFO><SECID><UNIQUEID>1\n" + second,
       {u"First", u"Third"}, 0, 0, 0},
      // Whole, though its transaction and list were left open (SGML): all of it is read.
      {"whole.ofx", head + "<STMTTRN><TRNAMT>2<NAME>Second\n</OFX>\n" + second, {u"First", u"Second", u"Third"}, 0, 0,
       0},
      {"whole.ofc", "<OFC><ACCTSTMT><STMTRS>\n<STMTTRN><TRNAMT>1<NAME>First\n</OFC>\n<OFC><ACCTSTMT><STMTRS>\n"
       "<STMTTRN><TRNAMT>3<NAME>Third\n</OFC>", {u"First", u"Third"}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TReadIssues issues;
    TStrings lines = Lines(c.text);
    std::vector<std::u16string> payees;
    statement::TParserHelper::GetImportTransactions(
        lines, platform::U(c.name), u"M/D/Y", nullptr,
        [&payees](std::unique_ptr<TParsedTransaction> T) { payees.emplace_back(T->Payee()); }, nullptr, nullptr,
        nullptr, u"", &issues);
    EXPECT_EQ(payees, c.payees) << c.name;
    EXPECT_EQ(issues.ListCutByJoinLine(), c.listCutLine) << c.name;
    EXPECT_EQ(issues.CutByJoinLine(), c.cutLine) << c.name;
    EXPECT_EQ(issues.CutByJoinCount(), c.cuts) << c.name;
    // The file goes on after the cut: it does not end there.
    EXPECT_EQ(issues.ListCutOffLine(), 0) << c.name;
    EXPECT_EQ(issues.CutOffLine(), 0) << c.name;
  }
}

// A stray end tag of a statement or its list loses transactions, and says so: those after it,
// when it stands between transactions, stand outside any statement; the values after it,
// when it stands inside one before its own end tag, are lost to it. Without such values, or
// without the own end tag (SGML), all is read.
TEST_F(ReadIssuesTest, TransactionsLostToAStrayEndTagAreReported) {
  const std::string open = "<OFX><STMTRS><BANKTRANLIST>\n";
  const std::string close = "</BANKTRANLIST></STMTRS></OFX>";
  const std::string one = "<STMTTRN><TRNAMT>1</STMTTRN>\n";
  const std::string two = "<STMTTRN><TRNAMT>2</STMTTRN>\n";
  const struct {
    const char* name;
    std::string text;
    int delivered, outsideCount, outsideLine, endedEarlyCount, endedEarlyLine;
  } cases[] = {
      {"early_end.ofx", open + one + "</STMTTRNRS>\n" + one + one + close, 1, 2, 4, 0, 0},
      {"investment_early_end.ofx",
       "<OFX><INVSTMTRS><INVTRANLIST>\n<INCOME><TOTAL>5</INCOME>\n</BANKMSGSRSV1>\n<BUYSTOCK><TOTAL>-5</BUYSTOCK>\n"
       "</INVTRANLIST></INVSTMTRS></OFX>",
       1, 1, 4, 0, 0},
      {"whole.ofx", open + one + one + close, 2, 0, 0, 0, 0},
      {"list_end.ofx", open + "<STMTTRN><NAME>A\n</BANKTRANLIST>\n<TRNAMT>-12.50</STMTTRN>\n" + two + close, 2, 0, 0,
       1, 2},
      {"response_end.ofx", open + two + "<STMTTRN><NAME>A\n</STMTTRNRS>\n<TRNAMT>-12.50</STMTTRN>\n" + close, 2, 0,
       0, 1, 3},
      {"investment_list_end.ofx",
       "<OFX><INVSTMTRS><INVTRANLIST>\n<BUYSTOCK><INVBUY><UNITS>5\n</INVTRANLIST>\n<TOTAL>-5</INVBUY></BUYSTOCK>\n"
       "<INCOME><TOTAL>1</INCOME>\n</INVTRANLIST></INVSTMTRS></OFX>",
       2, 0, 0, 1, 2},
      {"two_lost.ofx",
       open + "<STMTTRN><NAME>A\n</BANKTRANLIST><TRNAMT>1</STMTTRN>\n<STMTTRN><NAME>B\n</BANKTRANLIST><TRNAMT>2"
              "</STMTTRN>\n" + close,
       2, 0, 0, 2, 2},
      {"nothing_after.ofx", open + "<STMTTRN><TRNAMT>1\n</BANKTRANLIST>\n</STMTTRN>\n" + close, 1, 0, 0, 0, 0},
      {"sgml_without_end_tags.ofx", open + "<STMTTRN><TRNAMT>1\n<STMTTRN><TRNAMT>2\n" + close + "\n", 2, 0, 0, 0, 0},
      {"end_tag_doubled.ofx", open + "<STMTTRN><TRNAMT>1</STMTTRN></STMTTRN>\n" + close, 1, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TReadIssues issues;
    EXPECT_EQ(ReadAs(c.name, c.text, issues), c.delivered) << c.name;
    EXPECT_EQ(issues.OutsideStatementCount(), c.outsideCount) << c.name;
    EXPECT_EQ(issues.OutsideStatementLine(), c.outsideLine) << c.name;
    EXPECT_EQ(issues.EndedEarlyCount(), c.endedEarlyCount) << c.name;
    EXPECT_EQ(issues.EndedEarlyLine(), c.endedEarlyLine) << c.name;
    EXPECT_EQ(issues.Empty(), c.outsideCount == 0 && c.endedEarlyCount == 0 && issues.UndatedCount() == 0) << c.name;
  }
}

// A QIF record after an account block, "!Option:AutoSwitch", "!Clear:AutoSwitch" or a
// category, class, tag, price, security or memorized list and before any "!Type:" line of its
// own (the line deleted, or the block put in below it) is in no list of records and skipped:
// reported at its first line once a field only a transaction has shows it (a date, after
// memorized records). Quicken's account, category, class, tag, price, security and memorized
// lists are not.
TEST_F(ReadIssuesTest, QifTransactionsOutsideAnyListAreReported) {
  const struct {
    const char* name;
    std::string text;
    int delivered, outsideListLine;
  } cases[] = {
      {"no_type.qif", "!Account\nNChecking\nTBank\n^\nD01/02/2024\nT100.00\nPSalary\n^\n", 0, 5},
      {"block_without_end.qif", "!Type:Bank\nD01/01/2024\nT-1\n^\n!Account\nNSavings\nTBank\nDMain\nD01/02/2024\nT100.00\n"
       "PSalary\n^\n",
       1, 6},
      {"type_above.qif", "!Type:Bank\n!Account\nNChecking\nTBank\n^\n\nD01/02/2024\nT1\nCX\n^\nD01/03/2024\nT2\n^\n", 0,
       7},
      {"after_clear.qif", "!Option:AutoSwitch\n!Account\nNA\nTBank\n^\n!Clear:AutoSwitch\nT-5\nMRent\n^\n", 0, 7},
      {"second_entry.qif", "!Account\nNA\nTBank\n^\nNB\nTBank\n^\nD01/02/2024\nPShop\n^\n!Type:Bank\nT1\n^\n", 1, 8},
      {"account_list.qif",
       "!Option:AutoSwitch\n!Account\nNChecking\nTBank\nDMain account\n^\nNVisa\nTCCard\nL5000\n$-20\n^\n"
       "!Clear:AutoSwitch\n!Account\nNVisa\nTCCard\n^\n!Type:CCard\nD01/05/2024\nT-20\nPCafe\n^\n",
       1, 0},
      {"listed.qif", "!Account\nNChecking\nTBank\n^\n!Type:Bank\nD01/02/2024\nT1\nPShop\n^\n", 1, 0},
      // After a category or security list, whose entries they are not.
      {"after_categories.qif",
       "!Type:Bank\nD01/01/2024\nT-1\nPFirst\n^\n!Type:Cat\nNFood\nE\nDGroceries\n^\nD01/05/2024\nT-12.50\nPShop\n^\n",
       1, 11},
      {"after_securities.qif", "!Type:Security\nNAcme\nSACM\nTStock\nGGrowth\n^\nD01/05/2024\nT-3\nMLunch\n^\n", 0, 7},
      {"after_classes.qif", "!Type:Class\nNBiz\nDBusiness\n^\n\nD01/05/2024\nPShop\nT-3\n^\n", 0, 6},
      {"after_tags.qif", "!Type:Bank\nD01/04/2024\nT-1\n^\n!Type:Tag\nNTrip\nDFamily trips\n^\nD01/05/2024\nPShop\nT-3\n^\n",
       1, 9},
      // A price's symbol may begin with a record's field code.
      {"after_prices.qif",
       "!Type:Bank\nD01/04/2024\nT-1\n^\n!Type:Prices\n\"PCG\",12.50,\" 1/ 5'24\"\n^\nMSFT,401.25,1/5/24\n^\n"
       "D01/05/2024\nT-3\nPShop\n^\n",
       1, 10},
      // After a memorized list, whose records have no date.
      {"after_memorized.qif", "!Type:Memorized\nKP\nPRent\nT-900\n^\nD01/05/2024\nT-3\nPShop\n^\n", 0, 6},
      {"memorized.qif",
       "!Type:Memorized\nKP\nPRent\nT-900\nLHousing\n^\nKD\nPPay\nT2000\n^\n!Type:Bank\nD01/02/2024\nT1\n^\n", 1, 0},
      {"after_option.qif", "!Type:Bank\nD01/04/2024\nT-1\n^\n!Option:AutoSwitch\nD01/05/2024\nT-3\nCX\n^\n", 1, 6},
      {"lists.qif",
       "!Type:Cat\nNFood\nDGroceries\nE\nB100\nT\nRSchedule A\n^\nNSalary\nI\n^\n!Type:Class\nNBiz\nDBusiness\n^\n"
       "!Type:Security\nNAcme\nSACM\nTStock\nGGrowth\n^\n!Type:Tag\nNTrip\nDFamily trips\n^\n"
       "!Type:Prices\n\"ACM\",12.50,\" 1/ 5'24\"\n^\n\"PCG\",8 1/4,\" 1/ 5'24\"\n^\n!Type:Bank\nD01/02/2024\nT1\n^\n",
       1, 0},
  };
  for (const auto& c : cases) {
    TReadIssues issues;
    EXPECT_EQ(ReadAs(c.name, c.text, issues), c.delivered) << c.name;
    EXPECT_EQ(issues.OutsideListLine(), c.outsideListLine) << c.name;
    EXPECT_EQ(issues.Empty(), c.outsideListLine == 0) << c.name;
  }
}

// A transaction with no date at all (a QIF record without its D line, an OFX one without any
// date element, or with empty ones) keeps date 0, and is reported at its first line. Split
// parts take their record's date; memorized records are undated templates.
TEST_F(ReadIssuesTest, TransactionsWithoutADateAreReported) {
  const struct {
    const char* name;
    std::string text;
    int delivered, undatedCount, undatedLine;
  } cases[] = {
      {"no_d.qif", "!Type:Bank\nD01/02/2024\nT1\n^\nT-12.50\nPShop\n^\nT-3\n^\n", 3, 2, 5},
      // A blank line before a C line ends the record; the C line opens one of its own.
      {"blank_before_c.qif", "!Type:Bank\nD01/02/2024\nT-12.50\nPShop\n\nCX\n^\n", 2, 1, 6},
      {"dated.qif", "!Type:Bank\nD01/02/2024\nT-12.50\nSFood\n$-10\nSFuel\n$-2.50\n^\n", 1, 0, 0},
      {"memorized.qif", "!Type:Memorized\nKP\nT-12.50\nPShop\n^\n!Type:Bank\nD01/02/2024\nT1\n^\n", 1, 0, 0},
      {"no_dtposted.ofx",
       "<OFX><STMTRS><BANKTRANLIST>\n<STMTTRN><DTPOSTED>20240105<TRNAMT>1</STMTTRN>\n"
       "<STMTTRN>\n<DTPOSTED>\n<TRNAMT>-2\n</STMTTRN>\n</BANKTRANLIST></STMTRS></OFX>",
       2, 1, 3},
      {"user_date.ofx", "<OFX><STMTRS><STMTTRN><DTUSER>20240105<TRNAMT>1</STMTTRN></STMTRS></OFX>", 1, 0, 0},
      {"investment.ofx",
       "<OFX><INVSTMTRS><INVTRANLIST>\n<INCOME><INVTRAN><DTTRADE>20240105</INVTRAN><TOTAL>5</INCOME>\n"
       "<BUYSTOCK><INVBUY><UNITS>1<TOTAL>-5</INVBUY></BUYSTOCK>\n</INVTRANLIST></INVSTMTRS></OFX>",
       2, 1, 3},
  };
  for (const auto& c : cases) {
    TReadIssues issues;
    EXPECT_EQ(ReadAs(c.name, c.text, issues), c.delivered) << c.name;
    EXPECT_EQ(issues.UndatedCount(), c.undatedCount) << c.name;
    EXPECT_EQ(issues.UndatedLine(), c.undatedLine) << c.name;
    EXPECT_EQ(issues.Empty(), c.undatedCount == 0) << c.name;
  }
}

// An answer of the bank's server with an error status (a refused sign-on, a statement
// request that failed) is reported with its code and message, in SGML and in XML, also when
// a statement follows it; information and warnings are not.
TEST_F(ReadIssuesTest, ErrorAnswersOfTheServerAreReported) {
  const std::string signon = "<OFX>\n<SIGNONMSGSRSV1><SONRS>\n<STATUS>\n<CODE>15500\n<SEVERITY>ERROR\n"
                             "<MESSAGE>Invalid user ID or password\n</STATUS>\n<DTSERVER>20240301\n</SONRS>"
                             "</SIGNONMSGSRSV1>\n";
  const std::string signonOk = "<OFX>\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS></SONRS>"
                               "</SIGNONMSGSRSV1>\n";
  const std::string statement = "<STMTRS><BANKACCTFROM><ACCTID>1</BANKACCTFROM><BANKTRANLIST>\n"
                                "<STMTTRN><DTPOSTED>20240105<TRNAMT>-1</STMTTRN>\n</BANKTRANLIST></STMTRS>";
  auto response = [](const std::string& status, const std::string& inner) {
    return "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1\n<STATUS>" + status + "</STATUS>\n" + inner +
           "</STMTTRNRS></BANKMSGSRSV1>\n";
  };
  const struct {
    const char* name;
    std::string text;
    int delivered, count, line;
    std::u16string code, message;
  } cases[] = {
      {"signon.ofx", signon + "</OFX>", 0, 1, 3, u"15500", u"Invalid user ID or password"},
      {"signon_xml.ofx",
       "<?xml version=\"1.0\"?>\n<OFX><SIGNONMSGSRSV1><SONRS>\n<STATUS><CODE>2000</CODE>"
       "<SEVERITY>Error</SEVERITY><MESSAGE>A &amp; B</MESSAGE></STATUS></SONRS></SIGNONMSGSRSV1></OFX>",
       0, 1, 3, u"2000", u"A & B"},
      {"statement_refused.ofx", signonOk + response("<CODE>2003<SEVERITY>ERROR", "") + "</OFX>", 0, 1, 4, u"2003",
       u""},
      {"error_and_statement.ofx",
       signonOk + response("<CODE>2000<SEVERITY>ERROR<MESSAGE>Partial", statement) + "</OFX>", 1, 1, 4, u"2000",
       u"Partial"},
      {"one_of_two_refused.ofx",
       signonOk + response("<CODE>0<SEVERITY>INFO", statement) + response("<CODE>2003<SEVERITY>ERROR", "") +
           response("<CODE>2000<SEVERITY>ERROR", "") + "</OFX>",
       1, 2, 9, u"2003", u""},
      {"information.ofx",
       signonOk + response("<CODE>0<SEVERITY>INFO<MESSAGE>Older items are not shown", statement) + "</OFX>", 1, 0, 0,
       u"", u""},
      {"warning.ofx", signonOk + response("<CODE>2004<SEVERITY>WARN<MESSAGE>Range cut", statement) + "</OFX>", 1, 0,
       0, u"", u""},
      // A status left without its end tag ends at the next one, or with the file.
      {"unclosed_then_another.ofx",
       "<OFX>\n<SIGNONMSGSRSV1><SONRS>\n<STATUS><CODE>15500<SEVERITY>ERROR<MESSAGE>Refused\n</SONRS>"
       "</SIGNONMSGSRSV1>\n" + response("<CODE>0<SEVERITY>INFO", statement) + "</OFX>",
       1, 1, 3, u"15500", u"Refused"},
      {"unclosed_two.ofx", signonOk + response("<CODE>2003<SEVERITY>ERROR<STATUS><CODE>2000<SEVERITY>ERROR", "") +
       "</OFX>", 0, 2, 4, u"2003", u""},
      {"unclosed_at_end.ofx", "<OFX>\n<SIGNONMSGSRSV1><SONRS>\n<STATUS><CODE>15500<SEVERITY>ERROR\n</SONRS>", 0, 1, 3,
       u"15500", u""},
  };
  for (const auto& c : cases) {
    TReadIssues issues;
    EXPECT_EQ(ReadAs(c.name, c.text, issues), c.delivered) << c.name;
    EXPECT_EQ(issues.ServerErrorCount(), c.count) << c.name;
    EXPECT_EQ(issues.ServerErrorLine(), c.line) << c.name;
    EXPECT_EQ(Utf8(issues.ServerErrorCode()), Utf8(c.code)) << c.name;
    EXPECT_EQ(Utf8(issues.ServerErrorMessage()), Utf8(c.message)) << c.name;
    EXPECT_EQ(issues.Empty(), c.count == 0) << c.name;
  }
}

// The transactions of a loan statement, which is not read, are reported as left out, before
// or after a bank statement that is read, in SGML and in XML.
TEST_F(ReadIssuesTest, TransactionsOfALoanStatementAreReported) {
  const std::string bank = "<BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKACCTFROM><ACCTID>1</BANKACCTFROM><BANKTRANLIST>\n"
                           "<STMTTRN><DTPOSTED>20240105<TRNAMT>-1</STMTTRN>\n"
                           "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1>\n";
  const std::string loan = "<LOANMSGSRSV1><LOANSTMTTRNRS><LOANSTMTRS><LOANACCTFROM><LOANACCTID>9</LOANACCTFROM>\n"
                           "<LOANTRANLIST>\n"
                           "<LOANSTMTTRN><DTPOSTED>20240110<TRNAMT>-500<NAME>PAYMENT</LOANSTMTTRN>\n"
                           "<LOANSTMTTRN><DTPOSTED>20240210<TRNAMT>-500<NAME>PAYMENT</LOANSTMTTRN>\n"
                           "</LOANTRANLIST></LOANSTMTRS></LOANSTMTTRNRS></LOANMSGSRSV1>\n";
  const std::string loanXml = "<LOANMSGSRSV1><LOANSTMTTRNRS><LOANSTMTRS><LOANTRANLIST>\n"
                              "<LOANSTMTTRN><DTPOSTED>20240110</DTPOSTED><TRNAMT>-500</TRNAMT></LOANSTMTTRN>\n"
                              "</LOANTRANLIST></LOANSTMTRS></LOANSTMTTRNRS></LOANMSGSRSV1>\n";
  const struct {
    const char* name;
    std::string text;
    int delivered, count, line;
  } cases[] = {
      {"bank_then_loan.ofx", "<OFX>\n" + bank + loan + "</OFX>", 1, 2, 7},
      {"loan_then_bank.ofx", "<OFX>\n" + loan + bank + "</OFX>", 1, 2, 4},
      {"loan_xml.ofx", "<?xml version=\"1.0\"?>\n<OFX>\n" + loanXml + "</OFX>", 0, 1, 4},
      {"bank_only.ofx", "<OFX>\n" + bank + "</OFX>", 1, 0, 0},
      // Inside a bank statement, its end tags lost or the loan's put in its list by hand.
      {"bank_open_then_loan.ofx", "<OFX>\n" + bank.substr(0, bank.find("</STMTTRN>")) + "\n" + loan + "</OFX>", 1, 2, 6},
      {"loan_in_bank_list.ofx",
       "<OFX>\n" + bank.substr(0, bank.find("</BANKTRANLIST>")) +
           "<LOANSTMTTRN><DTPOSTED>20240110<TRNAMT>-500</LOANSTMTTRN>\n" + bank.substr(bank.find("</BANKTRANLIST>")) +
           "</OFX>",
       1, 1, 4},
  };
  for (const auto& c : cases) {
    TReadIssues issues;
    EXPECT_EQ(ReadAs(c.name, c.text, issues), c.delivered) << c.name;
    EXPECT_EQ(issues.LoanCount(), c.count) << c.name;
    EXPECT_EQ(issues.LoanLine(), c.line) << c.name;
    EXPECT_EQ(issues.Empty(), c.count == 0) << c.name;
    // The bank's transaction keeps its own values.
    if (c.delivered == 1) {
      FItems.clear();
      ASSERT_EQ(Read(c.text), 1) << c.name;
      EXPECT_EQ(FItems[0]->Amount(), -1) << c.name;
    }
  }
}

// A transaction whose CURRENCY aggregate names another currency than its statement's gives
// its amount in that currency, which no output shows: reported. ORIGCURRENCY names the
// currency the amount was converted from, and a CURRENCY equal to the statement's, the
// aggregates of positions, balances and securities, or a statement without a currency of its
// own are nothing to report.
TEST_F(ReadIssuesTest, AmountsInAnotherCurrencyThanTheAccountsAreReported) {
  const auto bank = [](const std::string& curdef, const std::string& transactions) {
    return "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS>" + curdef + "<BANKACCTFROM><ACCTID>1</BANKACCTFROM>\n"
           "<BANKTRANLIST>\n" + transactions + "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>";
  };
  const std::string eur = "<STMTTRN><DTPOSTED>20240105<TRNAMT>-10<CURRENCY><CURRATE>1.1<CURSYM>EUR</CURRENCY></STMTTRN>\n";
  const std::string usd = "<STMTTRN><DTPOSTED>20240106<TRNAMT>-5<CURRENCY><CURRATE>1.00<CURSYM>usd  </CURRENCY></STMTTRN>\n";
  const std::string orig = "<STMTTRN><DTPOSTED>20240107<TRNAMT>-11<ORIGCURRENCY><CURRATE>1.1<CURSYM>EUR</ORIGCURRENCY>"
                           "</STMTTRN>\n";
  const std::string investment =
      "<OFX><INVSTMTMSGSRSV1><INVSTMTTRNRS><INVSTMTRS><CURDEF>CAD<INVACCTFROM><ACCTID>1</INVACCTFROM>\n"
      "<INVTRANLIST>\n"
      "<INVBANKTRAN><STMTTRN><DTPOSTED>20240105<TRNAMT>-3.65\n<CURRENCY><CURRATE>1.06<CURSYM>USD</CURRENCY>"
      "</STMTTRN></INVBANKTRAN>\n"
      "<BUYSTOCK><INVBUY><INVTRAN><DTTRADE>20240106</INVTRAN><UNITS>1<TOTAL>-10<CURRENCY><CURRATE>1<CURSYM>CAD"
      "</CURRENCY></INVBUY></BUYSTOCK>\n"
      "</INVTRANLIST><INVPOSLIST><POSSTOCK><INVPOS><UNITS>1<CURRENCY><CURRATE>1.06<CURSYM>USD</CURRENCY></INVPOS>"
      "</POSSTOCK></INVPOSLIST></INVSTMTRS></INVSTMTTRNRS></INVSTMTMSGSRSV1>\n"
      "<SECLISTMSGSRSV1><SECLIST><STOCKINFO><SECINFO><SECID><UNIQUEID>1<UNIQUEIDTYPE>X</SECID><SECNAME>A"
      "<CURRENCY><CURRATE>1<CURSYM>JPY</CURRENCY></SECINFO></STOCKINFO></SECLIST></SECLISTMSGSRSV1></OFX>";
  const std::string xml =
      "<?xml version=\"1.0\"?>\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD</CURDEF>\n<BANKTRANLIST>\n"
      "<STMTTRN><DTPOSTED>20240105</DTPOSTED><TRNAMT>-10</TRNAMT>\n<CURRENCY><CURRATE>1.1</CURRATE>"
      "<CURSYM>EUR</CURSYM></CURRENCY></STMTTRN>\n</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>";
  const struct {
    const char* name;
    std::string text;
    int delivered, count, line;
    std::u16string currency, account;
  } cases[] = {
      {"foreign.ofx", bank("<CURDEF>USD", usd + eur + eur), 3, 2, 4, u"EUR", u"USD"},
      {"investment.ofx", investment, 2, 1, 3, u"USD", u"CAD"},
      {"xml.ofx", xml, 1, 1, 4, u"EUR", u"USD"},
      {"same_and_original.ofx", bank("<CURDEF>USD", usd + orig), 2, 0, 0, u"", u""},
      {"no_curdef.ofx", bank("", eur), 1, 0, 0, u"", u""},
  };
  for (const auto& c : cases) {
    TReadIssues issues;
    EXPECT_EQ(ReadAs(c.name, c.text, issues), c.delivered) << c.name;
    EXPECT_EQ(issues.ForeignCurrencyCount(), c.count) << c.name;
    EXPECT_EQ(issues.ForeignCurrencyLine(), c.line) << c.name;
    EXPECT_EQ(Utf8(issues.ForeignCurrency()), Utf8(c.currency)) << c.name;
    EXPECT_EQ(Utf8(issues.ForeignCurrencyAccount()), Utf8(c.account)) << c.name;
    EXPECT_EQ(issues.Empty(), c.count == 0) << c.name;
  }
}

// A transaction whose CORRECTACTION replaces or deletes an earlier one is kept as a transaction
// of its own, the correction not made: reported, in SGML and XML. Another action, or none, is nothing.
TEST_F(ReadIssuesTest, CorrectionsOfEarlierTransactionsAreReported) {
  const auto bank = [](const std::string& transactions) {
    return "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD<BANKACCTFROM><ACCTID>1</BANKACCTFROM>\n"
           "<BANKTRANLIST>\n" + transactions + "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>";
  };
  const std::string plain = "<STMTTRN><DTPOSTED>20240105<TRNAMT>-40<FITID>A1</STMTTRN>\n";
  const auto correcting = [](const std::string& action) {
    return "<STMTTRN><DTPOSTED>20240105<TRNAMT>-45<FITID>A2<CORRECTFITID>A1<CORRECTACTION>" + action +
           "</STMTTRN>\n";
  };
  const std::string xml =
      "<STMTTRN><DTPOSTED>20240106</DTPOSTED><TRNAMT>-5</TRNAMT><FITID>A3</FITID><CORRECTFITID>A1</CORRECTFITID>"
      "<CORRECTACTION>DELETE</CORRECTACTION></STMTTRN>\n";
  const struct {
    const char* name;
    std::string text;
    int delivered, count, line;
  } cases[] = {
      {"replace.ofx", bank(plain + correcting("REPLACE") + correcting("delete ")), 3, 2, 4},
      {"xml.ofx", bank(plain + xml), 2, 1, 4},
      {"other_action.ofx", bank(plain + correcting("KEEP") + plain), 3, 0, 0},
  };
  for (const auto& c : cases) {
    TReadIssues issues;
    EXPECT_EQ(ReadAs(c.name, c.text, issues), c.delivered) << c.name;
    EXPECT_EQ(issues.CorrectionCount(), c.count) << c.name;
    EXPECT_EQ(issues.CorrectionLine(), c.line) << c.name;
    EXPECT_EQ(issues.Empty(), c.count == 0) << c.name;
  }
}

// A long value is named by its first 60 characters, without half of a character outside the BMP.
TEST(ReadIssues, ALongValueIsCutBeforeACharacterItWouldSplit) {
  const std::u16string digits(59, u'1');
  const struct {
    std::u16string text, shown;
  } cases[] = {
      {digits + u"22", digits + u"2"},
      {digits + u"\U0001F600" + u"2", digits},
      {u"\U0001F600" + digits, u"\U0001F600" + digits.substr(0, 58)},
  };
  for (const auto& c : cases) {
    TReadIssues issues;
    issues.Unreadable(3, c.text, TReplacement::Zero);
    EXPECT_EQ(issues.FirstText(), c.shown) << c.text.size();
  }
}

}  // namespace
}  // namespace ofxtest
