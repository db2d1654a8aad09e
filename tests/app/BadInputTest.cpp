// The headless program given bad, broken or hostile input: what it writes, what it refuses,
// and what it says.
#include <sys/stat.h>

#include <sstream>

#include "AppFixture.h"
#include "app/headless_run.h"

namespace apptest {
namespace {

// An OFX statement with one bank transaction per entry of `transactions` (the texts between
// <STMTTRN> and </STMTTRN>).
std::string Ofx(const std::vector<std::string>& transactions) {
  std::string text = "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX>\n<BANKMSGSRSV1><STMTTRNRS><STMTRS>\n<CURDEF>USD\n"
                     "<BANKACCTFROM><BANKID>1<ACCTID>42<ACCTTYPE>CHECKING</BANKACCTFROM>\n<BANKTRANLIST>\n";
  for (const auto& t : transactions) text += "<STMTTRN>\n" + t + "\n</STMTTRN>\n";
  return text + "</BANKTRANLIST>\n</STMTRS></STMTTRNRS></BANKMSGSRSV1>\n</OFX>\n";
}

// Lines of a file.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class BadInput : public AppTest {
 protected:
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return app::RunHeadless(args, out, err);
  }
  // Converts `files` to `target` into Work("out") and gives the written file's text.
  std::string Convert(const std::string& target, const std::vector<std::string>& files) {
    std::vector<std::string> args{"--headless", "--target", target, "--date-format", "YYYY-MM-DD",
                                  "--output", Work("out.txt")};
    args.insert(args.end(), files.begin(), files.end());
    EXPECT_EQ(Run(args), 0) << err.str();
    return Slurp(Work("out.CSV"));
  }
  std::ostringstream out, err;
};

// Any input that cannot be loaded stops the run before anything is written: an existing
// output keeps its contents, no file appears beside the input, the settings stay as they were.
TEST_F(BadInput, AnInputThatCannotBeLoadedWritesNothing) {
  const std::string good = CopyData("checking.ofx");
  const std::string fifo = Work("pipe.ofx");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directories(Work("folder.ofx"));
  // An existing file whose name is not UTF-8: the window cannot name it.
  const std::string latin1 = Work("caf\xe9.ofx");
  std::filesystem::copy_file(good, latin1);
  // A name that exists but leads nowhere readable is not a missing file.
  const std::string loop = Work("loop.ofx");
  std::filesystem::create_symlink("loop.ofx", loop);
  const struct {
    std::string input, message, reason;
  } cases[] = {
      {Work("missing.ofx"), "Please rename the file, so it does not have accented characters.",
       Work("missing.ofx") + ": No such file or directory"},
      {latin1, "Please rename the file, so it does not have accented characters.",
       Work("caf\xEF\xBF\xBD.ofx") + ": the name holds bytes that are not UTF-8 text"},
      {Work("folder.ofx"), "Could not load file " + Work("folder.ofx"), "Is a directory"},
      {"/dev/zero", "Could not load file /dev/zero", "Not a regular file"},
      {fifo, "Could not load file " + fifo, "Not a regular file"},
      {loop, "Could not load file " + loop, "Too many levels of symbolic links"},
      // A statement downloaded compressed, or a zip renamed as the statement it holds.
      {CopyData("checking.ofx.gz"), "Could not load file " + Work("checking.ofx.gz"),
       "the file is packed (gzip); unpack the statement from it first"},
      {CopyData("zipped.ofx"), "Could not load file " + Work("zipped.ofx"),
       "the file is packed (zip); unpack the statement from it first"},
  };
  for (const auto& c : cases) {
    Spit(Work("result.CSV"), "keep me");
    ASSERT_EQ(Run({"--headless", "--target", "POSH", good}), 0);  // remembers the target
    const std::string settings = Slurp(SettingsFile());
    EXPECT_EQ(Run({"--headless", "--target", "Regular CSV", "--output", Work("result.CSV"), good, c.input}), 1)
        << c.input;
    EXPECT_EQ(err.str(), "brindlemark: " + c.message + "\nbrindlemark: " + c.reason + "\n") << c.input;
    EXPECT_EQ(Slurp(Work("result.CSV")), "keep me") << c.input;
    EXPECT_EQ(Slurp(SettingsFile()), settings) << c.input;
    // Without --output the proposed file beside the input is not created either.
    EXPECT_EQ(Run({"--headless", c.input}), 1) << c.input;
    EXPECT_FALSE(std::filesystem::exists(Work("missing.CSV")));
    EXPECT_FALSE(std::filesystem::exists(Work("folder.CSV")));
    EXPECT_FALSE(std::filesystem::exists(Work("pipe.CSV")));
    EXPECT_FALSE(std::filesystem::exists(Work("loop.CSV")));
    EXPECT_FALSE(std::filesystem::exists(Work("caf\xEF\xBF\xBD.CSV")));
    EXPECT_FALSE(std::filesystem::exists(Work("checking.ofx.CSV")));
    EXPECT_FALSE(std::filesystem::exists(Work("zipped.CSV")));
  }
}

TEST_F(BadInput, OutputIsNeverAnInputOrAFolder) {
  const std::string input = CopyData("checking.ofx", "stmt.CSV");
  const std::string original = Slurp(input);
  std::filesystem::create_directories(Work("sub"));
  // Another spelling of the same file: compared as files, not as names.
  std::filesystem::create_hard_link(input, Work("hard.CSV"));
  std::filesystem::create_symlink("stmt.CSV", Work("soft.CSV"));
  for (const char* other : {"sub/../stmt.CSV", "hard.CSV", "soft.CSV"}) {
    EXPECT_EQ(Run({"--headless", "--target", "Regular CSV", "--output", Work(other), input}), 2) << other;
    EXPECT_NE(err.str().find("is the input file"), std::string::npos) << other << ": " << err.str();
  }
  EXPECT_EQ(Run({"--headless", "--target", "Regular CSV", "--output", Work("stmt.csv"), Work("./stmt.CSV")}), 0)
      << err.str();  // stmt.csv is another file on Linux
  EXPECT_EQ(Slurp(input), original);
  EXPECT_EQ(Slurp(Work("stmt.csv")).substr(0, 6), "Row #,");

  EXPECT_EQ(Run({"--headless", "--target", "Regular CSV", "--output", Work("sub"), CopyData("checking.ofx")}), 2);
  EXPECT_EQ(err.str(), "brindlemark: --output names a folder: " + Work("sub") + "\n");
  EXPECT_FALSE(std::filesystem::exists(Work("sub.CSV")));
}

// The target's extension replaces another one, but a name whose extension differs only in
// case is kept as given.
TEST_F(BadInput, OutputExtensionDifferingOnlyInCaseIsKept) {
  const std::string input = CopyData("checking.ofx");
  const struct {
    std::string target, given, written;
  } cases[] = {{"Regular CSV", "a.csv", "a.csv"}, {"POSH", "b.Csv", "b.Csv"}, {"CSV Xero", "c.txt", "c.CSV"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Run({"--headless", "--target", c.target, "--output", Work(c.given), input}), 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(Work(c.written))) << c.given;
  }
  EXPECT_FALSE(std::filesystem::exists(Work("a.CSV")));
}

// Text a spreadsheet would evaluate gets a leading apostrophe in the two targets users open
// in one; numbers keep their sign; the import layouts are written as they were.
TEST_F(BadInput, FormulaLikeTextIsDefusedInTheSpreadsheetTargetsOnly) {
  const std::string input = Work("evil.ofx");
  Spit(input, Ofx({"<TRNTYPE>DEBIT<DTPOSTED>20240301<TRNAMT>-2.00<FITID>=1+1<NAME>=HYPERLINK(\"http://x\"&A1,\"x\")"
                   "<MEMO>+cmd|' /C calc'!A0",
                   "<TRNTYPE>@SUM(A1)<DTPOSTED>20240302<TRNAMT>3<FITID>F2<NAME>-2+3<MEMO>plain, text"}));
  const std::vector<std::string> regular = LinesOf(Convert("Regular CSV", {input}));
  ASSERT_EQ(regular.size(), 3u);
  EXPECT_EQ(regular[1],
            "1,2024-03-01,-2.00,,2.00,\"'=HYPERLINK(\"\"http://x\"\"&A1,\"\"x\"\")\",'+cmd|' /C calc'!A0,,USD,,,,,,"
            "0.000000,0.000000,0.00,DEBIT,'=1+1,1,42,CHECKING,-3.00,2024-03-01,2024-03-01,2024-03-01");
  EXPECT_EQ(regular[2],
            "2,2024-03-02,3.00,3.00,,'-2+3,\"plain, text\",,USD,,,,,,0.000000,0.000000,0.00,'@SUM(A1),F2,1,42,"
            "CHECKING,0.00,2024-03-02,2024-03-02,2024-03-02");

  ASSERT_EQ(Run({"--headless", "--target", "Clipboard", "--date-format", "YYYY-MM-DD", input}), 0);
  const std::vector<std::string> clipboard = LinesOf(out.str());
  ASSERT_EQ(clipboard.size(), 3u);
  EXPECT_EQ(clipboard[2].substr(0, 36), "2\t2024-03-02\t3.00\t3.00\t\t'-2+3\tplain,");

  EXPECT_EQ(Convert("CSV Xero", {input}),
            "Date,Amount,Payee,Description,Reference,Check Number\n"
            "2024-03-01,-2.00,\"=HYPERLINK(\"\"http://x\"\"&A1,\"\"x\"\")\",+cmd|' /C calc'!A0,,\n"
            "2024-03-02,3.00,-2+3,\"plain, text\",,\n");
  EXPECT_EQ(Convert("POSH", {input}),
            "tran_date,tran_amount,description\n"
            "01/03/2024,-2.00,+cmd|' /C calc'!A0\n"
            "02/03/2024,3.00,\"plain, text\"\n");
}

// Statements that real banks and other programs write, which once lost or invented data.
TEST_F(BadInput, StatementsOfOtherProgramsLoseAndInventNothing) {
  // A security missing from the security list keeps its identifier.
  const std::string investment = Work("invest.ofx");
  Spit(investment, Slurp(std::string(BM_TEST_DATA) + "/ofx/unlisted_security.ofx"));
  const std::vector<std::string> rows = LinesOf(Convert("Regular CSV", {investment}));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_NE(rows[1].find(",BUYSTOCK,LISTED01,Listed & Co,LST,"), std::string::npos) << rows[1];
  EXPECT_NE(rows[2].find(",SELLSTOCK,UNLISTED99,,,"), std::string::npos) << rows[2];

  // An unescaped "<" in a value ends the value and adds no transaction.
  const std::string sgml = Work("shop.ofx");
  Spit(sgml, Ofx({"<TRNTYPE>DEBIT<DTPOSTED>20240301<TRNAMT>-4.00<FITID>A<NAME>SHOP <ST> CORNER<MEMO>M"}));
  EXPECT_EQ(Convert("POSH", {sgml}), "tran_date,tran_amount,description\n01/03/2024,-4.00,M\n");

  // A payee list is no transactions section; UTF-16 without a byte-order mark is read as such.
  const std::string payees = Work("payees.qif");
  Spit(payees, "!Type:Payee\nPACME\n^\nPOther\n^\n!Type:Bank\nD03/05/2024\nT-1.50\nPShop\n^\n");
  const std::string qif = "!Type:Bank\nD03/06/2024\nT2.00\nPWide\n^\n";
  std::string le, be;
  for (char c : qif) {
    le += std::string{c, '\0'};
    be += std::string{'\0', c};
  }
  Spit(Work("le.qif"), le);
  Spit(Work("be.qif"), be);
  EXPECT_EQ(Convert("CSV Xero", {payees, Work("le.qif"), Work("be.qif")}),
            "Date,Amount,Payee,Description,Reference,Check Number\n2024-03-05,-1.50,Shop,,,\n"
            "2024-03-06,2.00,Wide,,,\n2024-03-06,2.00,Wide,,,\n");
  EXPECT_EQ(err.str(), "");
}

// Values that cannot be read keep their defaults, and one warning per file says how many
// there were and where the first stands; a statement cut off, inside a transaction or after
// one, says so.
TEST_F(BadInput, UnreadableValuesAreReportedOncePerFile) {
  const std::string ofx = Work("bad.ofx");
  Spit(ofx, Ofx({"<DTPOSTED>20240301<TRNAMT>1e308<NAME>A", "<DTPOSTED>20230229<TRNAMT>-1.00<NAME>B"}));
  const std::string qif = Work("bad.qif");
  Spit(qif, "!Type:Bank\nD03/05/2024\nT-1.00\nPOk\n^\nD13/32/2023\nT5\nPLate\n^\nD03/07/2024\nTabc\n");
  EXPECT_EQ(Convert("CSV Xero", {ofx, qif}),
            "Date,Amount,Payee,Description,Reference,Check Number\n2024-03-01,0.00,A,,,\n1899-12-30,-1.00,B,,,\n"
            "2024-03-05,-1.00,Ok,,,\n2025-06-15,5.00,Late,,,\n2024-03-07,0.00,,,,\n");
  EXPECT_EQ(err.str(),
            "brindlemark: warning: 2 values in " + ofx + " could not be read; the first is \"1e308\" on line 10, "
            "read as 0.00.\n"
            "brindlemark: warning: 2 values in " + qif + " could not be read; the first is \"13/32/2023\" on line "
            "6, read as today's date. " + qif + " ends inside the transaction that begins on line 10; it was read "
            "as far as it goes.\n");

  const std::string cut = Work("cut.ofx");
  std::string text = Ofx({"<DTPOSTED>20240301<TRNAMT>1<NAME>A", "<DTPOSTED>20240302<TRNAMT>2<NAME>B"});
  Spit(cut, text.substr(0, text.find("<NAME>B")));
  EXPECT_EQ(Convert("CSV Xero", {cut}), "Date,Amount,Payee,Description,Reference,Check Number\n2024-03-01,1.00,A,,,\n");
  EXPECT_EQ(err.str(), "brindlemark: warning: " + cut +
                           " ends inside the transaction that begins on line 12; that transaction was left out.\n");
  // Cut between the two, inside the second one's start tag.
  Spit(cut, text.substr(0, text.rfind("<STMTTRN>") + 5));
  EXPECT_EQ(Convert("CSV Xero", {cut}), "Date,Amount,Payee,Description,Reference,Check Number\n2024-03-01,1.00,A,,,\n");
  EXPECT_EQ(err.str(), "brindlemark: warning: " + cut +
                           " ends inside its list of transactions, after the transaction that ends on line 11; any "
                           "transactions after it are missing.\n");
  // Cut after the statement: nothing shows that the rest is missing but the root's end tag.
  Spit(cut, text.substr(0, text.find("</OFX>")));
  EXPECT_EQ(Convert("CSV Xero", {cut}),
            "Date,Amount,Payee,Description,Reference,Check Number\n2024-03-01,1.00,A,,,\n2024-03-02,2.00,B,,,\n");
  EXPECT_EQ(err.str(), "brindlemark: warning: " + cut +
                           " ends on line 16 before its closing tag, as a file cut off does; transactions after that "
                           "line may be missing.\n");
  // Cut where another download joined to it begins, inside a transaction or between two: the
  // file goes on there, and each cut counts.
  const std::string inB = text.substr(0, text.find("<NAME>B"));
  Spit(cut, inB + inB + text);
  EXPECT_EQ(Convert("CSV Xero", {cut}), "Date,Amount,Payee,Description,Reference,Check Number\n2024-03-01,1.00,A,,,\n"
                                        "2024-03-01,1.00,A,,,\n2024-03-01,1.00,A,,,\n2024-03-02,2.00,B,,,\n");
  EXPECT_EQ(err.str(), "brindlemark: warning: 2 transactions in " + cut +
                           " were cut off where files joined after them begin, and left out; the first begins on "
                           "line 12.\n");
  Spit(cut, text.substr(0, text.rfind("<STMTTRN>") + 5) + text);
  EXPECT_EQ(Convert("CSV Xero", {cut}), "Date,Amount,Payee,Description,Reference,Check Number\n2024-03-01,1.00,A,,,\n"
                                        "2024-03-01,1.00,A,,,\n2024-03-02,2.00,B,,,\n");
  EXPECT_EQ(err.str(), "brindlemark: warning: " + cut +
                           " has a list of transactions cut off where a file joined after it begins, the first after "
                           "the transaction that ends on line 11; any transactions after such a cut are missing.\n");
  // A stray statement end tag, as a spliced file has, leaves the transactions after it outside
  // any statement.
  text.insert(text.rfind("<STMTTRN>"), "</STMTTRNRS>\n");
  Spit(cut, text);
  EXPECT_EQ(Convert("CSV Xero", {cut}), "Date,Amount,Payee,Description,Reference,Check Number\n2024-03-01,1.00,A,,,\n");
  EXPECT_EQ(err.str(), "brindlemark: warning: 1 transaction in " + cut +
                           " stood outside any statement and was left out; the first begins on line 13.\n");
  // The list's end tag inside a transaction, before its amount, completes it without one.
  text = Ofx({"<DTPOSTED>20240301<NAME>A\n</BANKTRANLIST>\n<TRNAMT>-12.50"});
  Spit(cut, text);
  EXPECT_EQ(Convert("CSV Xero", {cut}), "Date,Amount,Payee,Description,Reference,Check Number\n2024-03-01,0.00,A,,,\n");
  EXPECT_EQ(err.str(), "brindlemark: warning: 1 transaction in " + cut +
                           " was ended by an end tag not its own, and its values after that tag were left out; the "
                           "first begins on line 9.\n");

  const std::string one = Work("one.ofx");
  Spit(one, Ofx({"<DTPOSTED>20240301<TRNAMT>1e308<NAME>A"}));
  EXPECT_EQ(Convert("CSV Xero", {one}), "Date,Amount,Payee,Description,Reference,Check Number\n2024-03-01,0.00,A,,,\n");
  EXPECT_EQ(err.str(), "brindlemark: warning: 1 value in " + one +
                           " could not be read: \"1e308\" on line 10, read as 0.00.\n");
  // An OFX date that cannot be read leaves the transaction without a date, and says so.
  Spit(one, Ofx({"<DTPOSTED>2024-03-01<TRNAMT>1<NAME>A"}));
  EXPECT_EQ(Convert("CSV Xero", {one}), "Date,Amount,Payee,Description,Reference,Check Number\n1899-12-30,1.00,A,,,\n");
  EXPECT_EQ(err.str(), "brindlemark: warning: 1 value in " + one +
                           " could not be read: \"2024-03-01\" on line 10, read as no date (30 December 1899).\n");
  // One with no date at all shows the same date, and says so.
  Spit(one, Ofx({"<TRNAMT>1<NAME>A"}));
  EXPECT_EQ(Convert("CSV Xero", {one}), "Date,Amount,Payee,Description,Reference,Check Number\n1899-12-30,1.00,A,,,\n");
  EXPECT_EQ(err.str(), "brindlemark: warning: 1 transaction in " + one +
                           " has no date and shows as 30 December 1899; the first begins on line 9.\n");
  // Records after an account block whose "!Type:" line was deleted are in no list: left
  // out, and said so.
  const std::string accounts = Work("accounts.qif");
  Spit(accounts, "!Account\nNChecking\nTBank\n^\nD01/02/2024\nT100.00\nPSalary\n^\n"
                 "!Account\nNVisa\nTCCard\n^\n!Type:CCard\nD01/03/2024\nT-20.00\nPCafe\n^\n");
  EXPECT_EQ(Convert("CSV Xero", {accounts}),
            "Date,Amount,Payee,Description,Reference,Check Number\n2024-01-03,-20.00,Cafe,,,\n");
  EXPECT_EQ(err.str(), "brindlemark: warning: " + accounts +
                           " has transactions under no \"!Type:\" line, from line 5 on; they were left out. A line "
                           "such as \"!Type:Bank\" before them lets them be read.\n");
}

// A file the bank's server sent in place of a statement, refusing the sign-on, says so beside
// the empty output; one whose statements were in part refused names the first refusal.
TEST_F(BadInput, AnErrorAnswerOfTheServerIsSaid) {
  const std::string refused = Work("refused.ofx");
  Spit(refused, "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX>\n<SIGNONMSGSRSV1><SONRS>\n<STATUS>\n<CODE>15500\n"
                "<SEVERITY>ERROR\n<MESSAGE>Invalid user ID or password\n</STATUS>\n</SONRS></SIGNONMSGSRSV1>\n"
                "</OFX>\n");
  EXPECT_EQ(Convert("CSV Xero", {refused}), "Date,Amount,Payee,Description,Reference,Check Number\n");
  EXPECT_EQ(err.str(), "brindlemark: warning: " + refused +
                           " holds an error answer from the bank's server on line 6: code 15500, \"Invalid user ID "
                           "or password\".\n"
                           "brindlemark: warning: no transactions were found; only the header is written\n");

  std::string text = Ofx({"<DTPOSTED>20240301<TRNAMT>1<NAME>A"});
  const std::string error = "<STMTTRNRS><TRNUID>2<STATUS><CODE>2003<SEVERITY>ERROR</STATUS></STMTTRNRS>\n";
  text.insert(text.find("</BANKMSGSRSV1>"), error + error);
  const std::string partly = Work("partly.ofx");
  Spit(partly, text);
  EXPECT_EQ(Convert("CSV Xero", {partly}),
            "Date,Amount,Payee,Description,Reference,Check Number\n2024-03-01,1.00,A,,,\n");
  EXPECT_EQ(err.str(), "brindlemark: warning: " + partly +
                           " holds 2 error answers from the bank's server; the first, on line 13: code 2003.\n");
}

// A loan statement beside a bank statement is not read: its transactions are said to be left
// out, not dropped without a word.
TEST_F(BadInput, TransactionsOfALoanStatementAreSaidToBeLeftOut) {
  std::string text = Ofx({"<DTPOSTED>20240301<TRNAMT>1<NAME>A"});
  text.insert(text.find("</OFX>"), "<LOANMSGSRSV1><LOANSTMTTRNRS><LOANSTMTRS><LOANTRANLIST>\n"
                                    "<LOANSTMTTRN><DTPOSTED>20240310<TRNAMT>-500<NAME>PAYMENT</LOANSTMTTRN>\n"
                                    "</LOANTRANLIST></LOANSTMTRS></LOANSTMTTRNRS></LOANMSGSRSV1>\n");
  const std::string both = Work("both.ofx");
  Spit(both, text);
  EXPECT_EQ(Convert("CSV Xero", {both}),
            "Date,Amount,Payee,Description,Reference,Check Number\n2024-03-01,1.00,A,,,\n");
  EXPECT_EQ(err.str(), "brindlemark: warning: 1 transaction in " + both +
                           " belongs to a loan statement, which is not read, and was left out; the first begins on "
                           "line 15.\n");
}

// An amount a CURRENCY aggregate gives in another currency is shown in the account's: said,
// with the currencies, for one transaction and for several.
TEST_F(BadInput, AmountsInAnotherCurrencyThanTheAccountsAreSaidToBeShownInIt) {
  const std::string one = Work("one.ofx");
  Spit(one, Ofx({"<DTPOSTED>20240301<TRNAMT>-10<NAME>Cafe<CURRENCY><CURRATE>1.1<CURSYM>EUR</CURRENCY>",
                 "<DTPOSTED>20240302<TRNAMT>-11<NAME>Shop<ORIGCURRENCY><CURRATE>1.1<CURSYM>EUR</ORIGCURRENCY>"}));
  EXPECT_EQ(Convert("CSV Xero", {one}),
            "Date,Amount,Payee,Description,Reference,Check Number\n2024-03-01,-10.00,Cafe,,,\n"
            "2024-03-02,-11.00,Shop,,,\n");
  EXPECT_EQ(err.str(), "brindlemark: warning: 1 transaction in " + one +
                           " gives its amount in EUR, not in the account's USD, and shows it as USD; it begins on "
                           "line 9.\n");

  const std::string two = Work("two.ofx");
  Spit(two, Ofx({"<DTPOSTED>20240301<TRNAMT>-10<CURRENCY><CURSYM>GBP</CURRENCY>",
                 "<DTPOSTED>20240302<TRNAMT>-11<CURRENCY><CURSYM>EUR</CURRENCY>"}));
  Convert("CSV Xero", {two});
  EXPECT_EQ(err.str(), "brindlemark: warning: 2 transactions in " + two +
                           " give their amounts in another currency than the account's USD, and show them as USD; "
                           "the first, in GBP, begins on line 9.\n");

  // Accounts of two currencies: each transaction shows in its own account's.
  const std::string mixed = Work("mixed.ofx");
  std::string euros = Ofx({"<DTPOSTED>20240303<TRNAMT>-12<CURRENCY><CURSYM>USD</CURRENCY>"});
  euros.replace(euros.find("USD"), 3, "EUR");
  const std::string dollars = Ofx({"<DTPOSTED>20240301<TRNAMT>-10<CURRENCY><CURSYM>GBP</CURRENCY>"});
  Spit(mixed, dollars.substr(0, dollars.rfind("</OFX>")) + euros.substr(euros.find("<BANKMSGSRSV1>")));
  Convert("CSV Xero", {mixed});
  EXPECT_EQ(err.str(), "brindlemark: warning: 2 transactions in " + mixed +
                           " give their amounts in another currency than their account's, and show them in their "
                           "account's; the first, in GBP, not in its account's USD, begins on line 9.\n");
}

// Transactions that replace or delete earlier ones are shown as transactions of their own,
// whether or not the file holds the ones they correct: said, for one and for several.
TEST_F(BadInput, CorrectionsOfEarlierTransactionsAreSaidToBeShownBesideThem) {
  const std::string file = Work("corrected.ofx");
  const std::string original = "<DTPOSTED>20240301<TRNAMT>-40<FITID>A1<NAME>Shop";
  const std::string replacement = "<DTPOSTED>20240301<TRNAMT>-45<FITID>A2<CORRECTFITID>A1<CORRECTACTION>REPLACE";
  Spit(file, Ofx({original, replacement}));
  EXPECT_EQ(Convert("CSV Xero", {file}),
            "Date,Amount,Payee,Description,Reference,Check Number\n2024-03-01,-40.00,Shop,,,\n"
            "2024-03-01,-45.00,,,,\n");
  EXPECT_EQ(err.str(), "brindlemark: warning: 1 transaction in " + file +
                           " replaces or deletes an earlier transaction and is shown as one of its own (the "
                           "correction is not made); it begins on line 12.\n");

  Spit(file, Ofx({original, replacement, "<DTPOSTED>20240302<TRNAMT>-45<CORRECTFITID>A2<CORRECTACTION>DELETE"}));
  Convert("CSV Xero", {file});
  EXPECT_EQ(err.str(), "brindlemark: warning: 2 transactions in " + file +
                           " replace or delete earlier transactions and are shown as transactions of their own "
                           "(the corrections are not made); the first begins on line 12.\n");
}

// A statement's texts and file names reach the terminal, or a log, with their control
// characters and the characters that reorder or break a line escaped: a file cannot move
// the cursor, add a link, write the clipboard or forge a line of the program's own.
TEST_F(BadInput, TextsQuotedInMessagesCannotControlTheTerminal) {
  struct Case {
    const char* line;  // a QIF line that cannot be read
    const char* shown;
  };
  const Case cases[] = {
      {"T12\x1b]52;c;ZWNobw==\x07.00", "12\\x1b]52;c;ZWNobw==\\x07.00"},  // a clipboard write
      {"T\x1b]8;;http://x/\x1b\\1\x1b]8;;\x1b\\", "\\x1b]8;;http://x/\\x1b\\1\\x1b]8;;\\x1b\\"},  // a link
      {"T1\b\b2", "1\\x08\\x082"},
      {"T9\x7f\xc2\x9b" "2J", "9\\x7f\\x9b2J"},  // DEL and the one-character CSI
      // Dates with no thirteenth month: the marks alone would be passed over.
      {"D13/13/2024\xe2\x80\xae\xe2\x81\xa6", "13/13/2024\\u202e\\u2066"},
      {"D\xd8\x9c" "03/05/2024\xe2\x80\xa8", "\\u061c03/05/2024\\u2028"},
      // The last of the C0 and C1 controls, the marks of direction and the end of an isolate.
      {"T1\x1f" "2\xc2\x9f" "3", "1\\x1f2\\x9f3"},
      {"D13/13\xe2\x80\x8e/2024\xe2\x80\x8f\xe2\x81\xa9", "13/13\\u200e/2024\\u200f\\u2069"},
      // Letters, a dash and a right-to-left script stay as they are.
      {"D03/05/2024 \xc3\xa9t\xc3\xa9 \xe2\x80\x94 \xd7\xa9\xd7\x9c",
       "03/05/2024 \xc3\xa9t\xc3\xa9 \xe2\x80\x94 \xd7\xa9\xd7\x9c"},
  };
  const std::string qif = Work("bad.qif");
  for (const Case& c : cases) {
    const bool amount = c.line[0] == 'T';
    // A dated record, for the amounts: an undated one would be reported too.
    Spit(qif, std::string("!Type:Bank\nD03/05/2024\nT1\nPShop\n^\n") + c.line + (amount ? "\nD03/05/2024" : "") +
                  "\n^\n");
    Convert("CSV Xero", {qif});
    EXPECT_EQ(err.str(), "brindlemark: warning: 1 value in " + qif + " could not be read: \"" + c.shown +
                             "\" on line 6, read as " + (amount ? "0.00" : "today's date") + ".\n")
        << c.shown;
  }

  // A file name, in the warnings of the load and of the run.
  const std::string named = Work("a\x1b[2J\nbrindlemark: b.qif");
  const std::string shown = Work("a\\x1b[2J\\x0abrindlemark: b.qif");
  Spit(named, "!Type:Bank\nD03/05/2024\nT1\x1b[8m\n^\n");
  Spit(qif, "!Type:Bank\nD03/05/2024\nT1\n^\n");
  Convert("CSV Xero", {named, qif, named});
  EXPECT_EQ(err.str(), "brindlemark: warning: " + shown + " is given more than once; it is loaded once\n" +
                           "brindlemark: warning: 1 value in " + shown +
                           " could not be read: \"1\\x1b[8m\" on line 3, read as 0.00.\n");
  Spit(named, "!Type:Bank\n");
  Convert("CSV Xero", {named, qif});
  EXPECT_EQ(err.str(), "brindlemark: warning: no transactions were found in " + shown + "\n");
}

// Names and texts given on the command line, a file name from a download among them, are
// shown escaped in the messages that quote them as well.
TEST_F(BadInput, ArgumentsQuotedInMessagesCannotControlTheTerminal) {
  const std::string input = CopyData("checking.ofx");
  const std::string same = CopyData("checking.ofx", "s\x1b[2J.CSV");
  std::filesystem::create_directories(Work("d\x1b[2J"));
  const struct {
    std::vector<std::string> args;
    int status;
    std::string shown;  // a part of standard error
  } cases[] = {
      {{"--headless", "--x\x1b[2J", input}, 2, "brindlemark: unknown option --x\\x1b[2J (see --help)\n"},
      {{"--headless", "--target", "POSH\x1b[8m", input}, 2, "brindlemark: unknown target \"POSH\\x1b[8m\"; valid"},
      {{"--headless", "--date-format", "\xc2\x9b" "2J", input}, 2, "brindlemark: unknown date format \"\\x9b2J\"; valid"},
      {{"--headless", "--target", "POSH", "--output", Work("d\x1b[2J"), input}, 2,
       "brindlemark: --output names a folder: " + Work("d\\x1b[2J") + "\n"},
      {{"--headless", "--target", "Regular CSV", "--output", same, same}, 2,
       "brindlemark: the output " + Work("s\\x1b[2J.CSV") + " is the input file " + Work("s\\x1b[2J.CSV") +
           "; choose another --output\n"},
      {{"--headless", "--target", "Clipboard", "--output", Work("o\x07"), input}, 0,
       "brindlemark: warning: the Clipboard target writes no file; its text goes to standard output, not to " +
           Work("o\\x07") + "\n"},
      {{"--headless", Work("m\x1b[2J.ofx")}, 1,
       "brindlemark: Please rename the file, so it does not have accented characters.\nbrindlemark: " +
           Work("m\\x1b[2J.ofx") + ": No such file or directory\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), c.status) << c.shown;
    EXPECT_NE(err.str().find(c.shown), std::string::npos) << err.str();
  }
}

// A name the settings file cannot hold exactly is not stored, so the next run still works.
TEST_F(BadInput, ANameWithALineBreakDoesNotBreakTheSettings) {
  const std::string odd = CopyData("checking.ofx", "a\ncsvtarget=XLS Excel\nz.ofx");
  ASSERT_EQ(Run({"--headless", "--target", "POSH", odd}), 0) << err.str();
  const std::string ini = Slurp(SettingsFile());
  EXPECT_EQ(ini.find("csvtarget=XLS Excel"), std::string::npos) << ini;
  EXPECT_NE(ini.find("csvtarget=POSH\n"), std::string::npos) << ini;
  EXPECT_EQ(Run({"--headless", "--output", Work("next"), CopyData("checking.ofx")}), 0) << err.str();
  EXPECT_TRUE(std::filesystem::exists(Work("next.CSV")));
}

}  // namespace
}  // namespace apptest
