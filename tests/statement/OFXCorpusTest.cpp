// Every file of the shared OFX corpus loads; counts and a few values checked against the files.
// One statement written in the dialects banks send reads alike in each.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "../platform/ScratchFolder.h"
#include "OFXReadFixture.h"

namespace {

using namespace ofxtest;

// One row of the corpus table. The file is read by its path relative to the corpus folder. Its
// expected transaction count must equal both the value ReadFile returns and the size of FItems.
// Its expected account count must equal both Accounts() and the account registry.
struct CorpusFile {
  const char* name;  // relative to the corpus folder
  size_t accounts;
  size_t transactions;
  // Runs on FItems only after the counts have passed, so it may index up to transactions - 1 and
  // no further.
  std::function<void(const std::vector<std::unique_ptr<TParsedTransaction>>&)> check;
};

// The trailing slash matters: names are appended directly to this folder, and EveryFileHasARow
// takes each found path relative to it to match rows.
std::string CorpusFolder() { return std::string(BM_FIXTURES) + "/ofxparse/"; }

// Used for files whose only checks are the counts, here all of them with zero transactions.
void NoCheck(const std::vector<std::unique_ptr<TParsedTransaction>>&) {}

// Every regular file under the corpus folder needs a row here, or EveryFileHasARow fails; a row
// whose file is missing fails its own load test instead.
const CorpusFile kCorpus[] = {
    {"account_listing_aggregation.ofx", 0, 0, NoCheck},
    {"bank_small.ofx", 0, 0, NoCheck},
    {"error_message.ofx", 0, 0, NoCheck},
    {"multiple_accounts.ofx", 0, 0, NoCheck},  // two statements without transactions
    {"multiple_accounts2.ofx", 0, 0, NoCheck},
    {"signon_fail.ofx", 0, 0, NoCheck},
    {"signon_success.ofx", 0, 0, NoCheck},
    {"signon_success_no_message.ofx", 0, 0, NoCheck},
    {"td_ameritrade.ofx", 0, 0,
     [](const auto&) {
       // A file with no transactions still registers its securities; they are looked up by
       // identifier type and value joined with a colon.
       const statement::TSecurity* amazon = statement::Securities().Find(u"CUSIP:023135106");
       ASSERT_NE(amazon, nullptr);
       EXPECT_EQ(Utf8(amazon->Name), "Amazon.com, Inc. - Common Stock");
       EXPECT_EQ(Utf8(amazon->Ticker), "AMZN");
       EXPECT_EQ(statement::Securities().Count(), 2);
     }},
    {"anzcc.ofx", 1, 1,
     [](const auto& t) {
       // Type 2 is the one a CCSTMTRS statement gives in StatementKindSetsTheAccountType.
       EXPECT_EQ(t[0]->AccountType(), 2);
       EXPECT_EQ(Utf8(t[0]->AccountID()), "1234123412341234");
       EXPECT_EQ(Utf8(t[0]->Currency()), "AUD");
       EXPECT_EQ(t[0]->Date(), Day(2017, 5, 8));
       EXPECT_DOUBLE_EQ(t[0]->AmountOut(), 5.5);
       EXPECT_EQ(Utf8(t[0]->Memo()), "SOME MEMO");
       EXPECT_DOUBLE_EQ(t[0]->Balance(), -123.45);
     }},
    {"bank_medium.ofx", 1, 3,
     [](const auto& t) {
       EXPECT_EQ(Utf8(t[0]->AccountID()), "12300 000012345678");
       EXPECT_EQ(Utf8(t[0]->BankID()), "160000100");
       EXPECT_EQ(Utf8(t[0]->Currency()), "CAD");
       // DTPOSTED carries a time of day here, and it is kept in the date.
       EXPECT_EQ(t[0]->Date(), Day(2009, 4, 1, 12, 20, 17));
       EXPECT_DOUBLE_EQ(t[0]->AmountOut(), 6.6);
       EXPECT_EQ(Utf8(t[0]->Payee()), "MCDONALD'S #112");
       EXPECT_EQ(Utf8(t[1]->Payee()), "Joe's Bald Hairstyles");
       EXPECT_EQ(Utf8(t[1]->CheckNum()), "0");
       EXPECT_DOUBLE_EQ(t[2]->Balance(), 382.34);  // oldest first: the last holds the ledger balance
       EXPECT_DOUBLE_EQ(t[0]->Balance(), 721.01);
     }},
    {"checking.ofx", 1, 3,
     [](const auto& t) {
       EXPECT_EQ(Utf8(t[0]->AccountID()), "1452687~7");
       EXPECT_EQ(t[0]->Date(), Day(2011, 3, 31, 12));
       EXPECT_DOUBLE_EQ(t[0]->AmountIn(), 0.01);
       EXPECT_EQ(Utf8(t[0]->Payee()), "DIVIDEND EARNED FOR PERIOD OF 03");
       EXPECT_EQ(Utf8(t[2]->CheckNum()), "319");
       EXPECT_EQ(Utf8(t[2]->Memo()), "RETURNED CHECK FEE, CHECK # 319 FOR $45.33 ON 04/07/11");
       EXPECT_DOUBLE_EQ(t[2]->Balance(), 100.99);
     }},
    {"suncorp.ofx", 1, 1,
     [](const auto& t) {
       EXPECT_EQ(Utf8(t[0]->Payee()), "EFTPOS WDL HANDYWAY ALDI STORE");  // from CDATA
       EXPECT_EQ(Utf8(t[0]->Memo()), "EFTPOS WDL HANDYWAY ALDI STORE GEELONG WEST VICAU");
       EXPECT_DOUBLE_EQ(t[0]->AmountOut(), 16.85);
       EXPECT_EQ(t[0]->Date(), Day(2013, 12, 15));
       EXPECT_DOUBLE_EQ(t[0]->Balance(), 1234.12);
     }},
    {"ofx-v102-empty-tags.ofx", 1, 1,
     [](const auto& t) {
       EXPECT_EQ(Utf8(t[0]->AccountID()), "12345678");
       EXPECT_EQ(t[0]->Date(), Day(2018, 5, 7));
       EXPECT_DOUBLE_EQ(t[0]->AmountIn(), 12.34);
       EXPECT_EQ(Utf8(t[0]->Memo()), "CBA:Transfer");
       EXPECT_EQ(Utf8(t[0]->Payee()), "");
     }},
    {"fidelity-savings.ofx", 1, 4,
     [](const auto& t) {
       // Type 4 is the one an INVSTMTRS statement gives.
       EXPECT_EQ(t[0]->AccountType(), 4);
       EXPECT_DOUBLE_EQ(t[0]->AmountOut(), 1500);
       EXPECT_EQ(Utf8(t[0]->CheckNum()), "0000001001");
       EXPECT_DOUBLE_EQ(t[1]->AmountIn(), 115.8331);
       // A payee starting with a bill-payment phrase takes the fuller memo.
       EXPECT_EQ(Utf8(t[2]->Payee()), "BILL PAYMENT CITICORP CHOICE /0001/N********");
     }},
    {"fidelity.ofx", 1, 17,
     [](const auto& t) {
       EXPECT_EQ(Utf8(t[0]->InvestmentAction()), "BUYSTOCK");
       EXPECT_EQ(t[0]->Date(), Day(2012, 7, 20));
       EXPECT_EQ(Utf8(t[0]->SecurityName()), "INTEL CORP");
       EXPECT_EQ(Utf8(t[0]->Ticker()), "INTC");
       EXPECT_DOUBLE_EQ(t[0]->Quantity(), 100);
       EXPECT_DOUBLE_EQ(t[0]->Price(), 25.635);
       EXPECT_DOUBLE_EQ(t[0]->Commission(), 7.95);
       EXPECT_DOUBLE_EQ(t[0]->AmountOut(), 2571.45);
       EXPECT_EQ(Utf8(t[8]->InvestmentAction()), "INCOME");
       EXPECT_EQ(Utf8(t[8]->SecurityName()), "SPDR S&P 500 ETF TRUST UNIT SER 1 S&P");
       EXPECT_DOUBLE_EQ(t[8]->AmountIn(), 5.53);
       EXPECT_EQ(Utf8(t[12]->InvestmentAction()), "SELLSTOCK");
       // A sale's quantity stays negative as written, while its money goes to AmountIn.
       EXPECT_DOUBLE_EQ(t[12]->Quantity(), -8);
       EXPECT_EQ(Utf8(t[16]->Payee()), "INTEREST EARNED");
       EXPECT_DOUBLE_EQ(t[16]->AmountIn(), 0.16);
     }},
    {"investment_401k.ofx", 1, 3,
     [](const auto& t) {
       EXPECT_EQ(Utf8(t[0]->InvestmentAction()), "BUYMF");
       EXPECT_EQ(Utf8(t[0]->SecurityName()), "Foo Index Fund");
       EXPECT_DOUBLE_EQ(t[0]->Quantity(), 8.846699);
       EXPECT_DOUBLE_EQ(t[0]->AmountOut(), 197.2);
       EXPECT_EQ(Utf8(t[2]->InvestmentAction()), "TRANSFER");
       EXPECT_EQ(Utf8(t[2]->Ticker()), "BAZ");
       EXPECT_DOUBLE_EQ(t[2]->Quantity(), -9.060702);
       // A transfer of units without a total has no amount at all, which is different from an
       // amount of 0.
       EXPECT_FALSE(t[2]->HasAmount());
     }},
    {"investment_medium.ofx", 1, 3,
     [](const auto& t) {
       EXPECT_EQ(Utf8(t[0]->Currency()), "CAD");
       EXPECT_EQ(Utf8(t[0]->Memo()), "CASH TRADE: AUD.USD");
       EXPECT_EQ(t[0]->Date(), Day(2009, 12, 15, 20, 20));
       EXPECT_DOUBLE_EQ(t[1]->AmountIn(), 3.35);
     }},
    {"tiaacref.ofx", 1, 1,
     [](const auto& t) {
       EXPECT_EQ(Utf8(t[0]->InvestmentAction()), "TRANSFER");
       EXPECT_EQ(Utf8(t[0]->SecurityName()), "TIAA Traditional");
       EXPECT_EQ(Utf8(t[0]->Ticker()), "TIAAtrad");
       EXPECT_EQ(t[0]->Date(), Day(2017, 3, 7, 15));
       EXPECT_DOUBLE_EQ(t[0]->Price(), 1);
     }},
    {"vanguard.ofx", 1, 1,
     [](const auto& t) {
       EXPECT_EQ(Utf8(t[0]->InvestmentAction()), "SELLMF");
       EXPECT_EQ(Utf8(t[0]->SecurityID()), "012345678");
       EXPECT_EQ(Utf8(t[0]->SecurityName()), "Name of share");  // the later entry of the same identifier
       EXPECT_EQ(Utf8(t[0]->Ticker()), "VFIAX");
       EXPECT_DOUBLE_EQ(t[0]->Quantity(), -42.123);
       EXPECT_DOUBLE_EQ(t[0]->AmountIn(), 4212.3);
       EXPECT_EQ(t[0]->Date(), Day(2011, 7, 15, 16));
     }},
    {"vanguard401k.ofx", 1, 5,
     [](const auto& t) {
       EXPECT_EQ(Utf8(t[4]->InvestmentAction()), "TRANSFER");
       EXPECT_EQ(t[4]->Date(), Day(2013, 9, 6, 16));
       EXPECT_EQ(t[4]->TradeDate(), Day(2013, 9, 5, 16));
       EXPECT_EQ(Utf8(t[4]->SecurityName()), "Target Retirement 2050 Trust Plus");
       // The first is later than the last: balances run backwards from the first.
       EXPECT_DOUBLE_EQ(t[0]->Balance(), 0);
       EXPECT_DOUBLE_EQ(t[1]->Balance(), 673);
     }},
    {"fail_nice/date_missing.ofx", 1, 3,
     [](const auto& t) {
       // A date of 0 marks a missing or unreadable date; the file still loads all three
       // transactions.
       EXPECT_EQ(t[0]->Date(), 0);
       EXPECT_EQ(t[1]->Date(), 0);
       EXPECT_EQ(t[2]->Date(), 0);  // 31 February
       EXPECT_DOUBLE_EQ(t[0]->AmountOut(), 80);
       EXPECT_EQ(Utf8(t[1]->Payee()), "TestFail2");
     }},
    {"fail_nice/decimal_error.ofx", 1, 1,
     [](const auto& t) {
       EXPECT_DOUBLE_EQ(t[0]->AmountIn(), 120);  // "$120"
       EXPECT_EQ(t[0]->Date(), 0);
     }},
    {"fail_nice/empty_balance.ofx", 1, 1,
     [](const auto& t) {
       EXPECT_EQ(t[0]->Date(), Day(2011, 3, 8, 2));
       EXPECT_DOUBLE_EQ(t[0]->AmountIn(), 120);
       // An empty BALAMT gives a balance of 0 rather than failing the load.
       EXPECT_DOUBLE_EQ(t[0]->Balance(), 0);
     }},
};

// Combines the reading fixture, which supplies ReadFile, FItems and Accounts, with gtest's value
// parameters so that each kCorpus row runs as its own test.
class OFXCorpusTest : public OFXReadTest, public ::testing::WithParamInterface<CorpusFile> {};

TEST_P(OFXCorpusTest, LoadsWithExpectedCountsAndValues) {
  const CorpusFile& file = GetParam();
  // ReadFile returns an int count, so the size_t expectation is cast to match it.
  EXPECT_EQ(ReadFile(CorpusFolder() + file.name), static_cast<int>(file.transactions));
  // A fatal assertion, so that a short FItems stops the test before the row's check indexes past
  // its end.
  ASSERT_EQ(FItems.size(), file.transactions);
  EXPECT_EQ(Accounts().size(), file.accounts);
  EXPECT_EQ(statement::AccountRegistry().size(), file.accounts);  // empty statements are discarded
  // Rows are numbered from 1 in delivery order across the whole file, not per account.
  for (size_t i = 0; i < FItems.size(); ++i) EXPECT_EQ(FItems[i]->Row(), static_cast<int>(i) + 1);
  file.check(FItems);
}

// gtest test names allow only letters, digits and underscores, so every other character becomes
// '_'; for example "fail_nice/date_missing.ofx" becomes "fail_nice_date_missing_ofx".
INSTANTIATE_TEST_SUITE_P(Corpus, OFXCorpusTest, ::testing::ValuesIn(kCorpus), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// Walks the folder recursively and fails for each file that has no row, naming the file.
TEST(OFXCorpus, EveryFileHasARow) {
  std::set<std::string> listed;
  for (const CorpusFile& file : kCorpus) listed.insert(file.name);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(CorpusFolder())) {
    if (!entry.is_regular_file()) continue;
    // The path relative to the corpus folder is compared with the row names as they are written,
    // so a subfolder file matches "fail_nice/..." only if the separators agree.
    const std::string name = std::filesystem::relative(entry.path(), CorpusFolder()).string();
    EXPECT_TRUE(listed.count(name)) << name;
  }
}

// The SGML form, leaf elements without end tags; the second transaction names its payee in
// a PAYEE aggregate, as bill payments do. Text is UTF-8 here and encoded per case.
constexpr const char* kSgmlBody[] = {
    "<OFX>",
    "<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>",
    "<DTSERVER>20240131120000[-5:EST]<LANGUAGE>FRA<INTU.BID>10898<INTU.USERID>u1</SONRS></SIGNONMSGSRSV1>",
    "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>",
    "<STMTRS><CURDEF>EUR",
    "<BANKACCTFROM><BANKID>30004<BRANCHID>00123<ACCTID>00012345678<ACCTTYPE>CHECKING</BANKACCTFROM>",
    "<BANKTRANLIST><DTSTART>20240101<DTEND>20240131",
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240105<TRNAMT>-12,34<FITID>F1<NAME>Caf\xC3\xA9 Cr\xC3\xA8me",
    "<MEMO>Pr\xC3\xA9l\xC3\xA8vement</STMTTRN>",
    "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240110120000.000[+1:CET]<TRNAMT>1500.00<FITID>F2",
    "<PAYEE><NAME>Soci\xC3\xA9t\xC3\xA9 G\xC3\xA9n\xC3\xA9rale<ADDR1>1 rue X<CITY>Paris<POSTALCODE>75000<PHONE>0</PAYEE>",
    "<MEMO>VIR SEPA</STMTTRN>",
    "</BANKTRANLIST><LEDGERBAL><BALAMT>1487,66<DTASOF>20240131</LEDGERBAL>",
    "<AVAILBAL><BALAMT>1000.00<DTASOF>20240131</AVAILBAL></STMTRS></STMTTRNRS></BANKMSGSRSV1>",
    "</OFX>"};

// The same statement in the XML form, indented by tabs, its leaf tags in lower case.
constexpr const char* kXmlBody[] = {
    "<OFX>",
    "\t<SIGNONMSGSRSV1><SONRS><STATUS><code>0</code><severity>INFO</severity></STATUS></SONRS></SIGNONMSGSRSV1>",
    "\t<BANKMSGSRSV1>",
    "\t\t<STMTTRNRS><trnuid>1</trnuid><STATUS><code>0</code><severity>INFO</severity></STATUS>",
    "\t\t\t<STMTRS><curdef>EUR</curdef>",
    "\t\t\t\t<BANKACCTFROM><bankid>30004</bankid><acctid>00012345678</acctid><accttype>CHECKING</accttype>",
    "\t\t\t\t</BANKACCTFROM>",
    "\t\t\t\t<BANKTRANLIST><dtstart>20240101</dtstart><dtend>20240131</dtend>",
    "\t\t\t\t\t<STMTTRN><trntype>DEBIT</trntype><dtposted>20240105</dtposted><trnamt>-12,34</trnamt>",
    "\t\t\t\t\t\t<fitid>F1</fitid><name>Caf\xC3\xA9 Cr\xC3\xA8me</name><memo>Pr\xC3\xA9l\xC3\xA8vement</memo>",
    "\t\t\t\t\t</STMTTRN>",
    "\t\t\t\t\t<STMTTRN><trntype>CREDIT</trntype><dtposted>20240110120000.000[+1:CET]</dtposted>",
    "\t\t\t\t\t\t<trnamt>1500.00</trnamt><fitid>F2</fitid>",
    ("\t\t\t\t\t\t<PAYEE><name>Soci\xC3\xA9t\xC3\xA9 G\xC3\xA9n\xC3\xA9rale</name><addr1>1 rue X</addr1>"
     "<city>Paris</city><postalcode>75000</postalcode><phone>0</phone></PAYEE>"),
    "\t\t\t\t\t\t<memo>VIR SEPA</memo>",
    "\t\t\t\t\t</STMTTRN>",
    "\t\t\t\t</BANKTRANLIST>",
    "\t\t\t\t<LEDGERBAL><balamt>1487,66</balamt><dtasof>20240131</dtasof></LEDGERBAL>",
    "\t\t\t</STMTRS>",
    "\t\t</STMTTRNRS>",
    "\t</BANKMSGSRSV1>",
    "</OFX>"};

// "1252" occurs only in the CHARSET line, which is what SgmlFile relies on when it swaps the
// charset.
constexpr const char* kSgmlHeader[] = {"OFXHEADER:100",    "DATA:OFXSGML",    "VERSION:102",
                                       "SECURITY:NONE",    "ENCODING:USASCII", "CHARSET:1252",
                                       "COMPRESSION:NONE", "OLDFILEUID:NONE",  "NEWFILEUID:NONE"};

// How a dialect's UTF-8 text is turned into the bytes written to disk.
enum class TEncoding { Utf8, Utf8Bom, Latin1, Utf16LeBom };

// Puts the separator only between lines, never before the first or after the last; for example
// {"a","b"} with "\r\n" gives "a\r\nb".
template <size_t N>
std::string Join(const char* const (&lines)[N], std::string_view separator) {
  std::string text;
  for (const char* line : lines) {
    if (!text.empty()) text += separator;
    text += line;
  }
  return text;
}

// Latin1 keeps only the low byte of each char16_t that platform::U yields, so a unit 0x00E9
// becomes the byte 0xE9; units above 0xFF would lose their high byte. Utf16LeBom writes the mark
// FF FE, then each unit low byte first, so 0x00E9 becomes E9 00.
std::string Encode(std::string_view utf8, TEncoding encoding) {
  std::string bytes;
  switch (encoding) {
    case TEncoding::Utf8: return std::string(utf8);
    case TEncoding::Utf8Bom: return "\xEF\xBB\xBF" + std::string(utf8);
    case TEncoding::Latin1:
      for (char16_t c : platform::U(utf8)) bytes += static_cast<char>(c);
      return bytes;
    case TEncoding::Utf16LeBom:
      bytes = "\xFF\xFE";
      for (char16_t c : platform::U(utf8)) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
      }
      return bytes;
  }
  // Reached only for a value outside the four enumerators, and gives an empty string.
  return bytes;
}

// One way of writing the same statement: text is always UTF-8, and encoding is applied only when
// the file is written.
struct TDialect {
  const char* name;
  std::string text;  // UTF-8
  TEncoding encoding;
};

// Joins the header lines with headerEnd, then writes two headerEnd as the blank separation, then
// the body joined by lineEnd, then one final lineEnd. With headerEnd " " and lineEnd "", the
// header stays on one line with blanks between its fields, and the body runs unbroken with nothing
// after it.
std::string SgmlFile(std::string_view lineEnd, std::string_view headerEnd, std::string_view charset = "1252") {
  std::string header = Join(kSgmlHeader, headerEnd);
  // Replaces the CHARSET value in place; the default argument writes back the same "1252".
  header.replace(header.find("1252"), 4, charset);
  return header + std::string(headerEnd) + std::string(headerEnd) + Join(kSgmlBody, lineEnd) + std::string(lineEnd);
}

// Every dialect must yield the same two transactions, account and balances, which shows that line
// ends, charset, byte order mark, tag case and the choice of XML or SGML do not change what is
// read.
TEST_F(OFXReadTest, BankDialectsGiveTheSameStatement) {
  // The OFX processing instruction spans several lines, with its attributes indented.
  const std::string xmlProlog =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<?OFX OFXHEADER=\"200\"\n  VERSION=\"211\""
      "\n  SECURITY=\"NONE\" OLDFILEUID=\"NONE\"\n  NEWFILEUID=\"NONE\"?>\n";
  const TDialect dialects[] = {
      {"SGML, CHARSET:1252, CR LF", SgmlFile("\r\n", "\r\n"), TEncoding::Latin1},
      {"SGML, CR only (classic Mac OS)", SgmlFile("\r", "\r"), TEncoding::Latin1},
      {"SGML, header and body each on one line, CHARSET:8859-1", SgmlFile("", " ", "8859-1"), TEncoding::Latin1},
      {"SGML saved as UTF-16 with its mark", SgmlFile("\r\n", "\r\n"), TEncoding::Utf16LeBom},
      {"SGML with a DOS end-of-file mark and padding after the root", SgmlFile("\n", "\n") + "\x1A" + std::string(8, '\0'),
       TEncoding::Utf8},
      {"XML, OFX instruction over several lines, tabs, lower-case leaves", xmlProlog + Join(kXmlBody, "\n"),
       TEncoding::Utf8Bom},
      {"XML on one line", xmlProlog + Join(kXmlBody, ""), TEncoding::Utf8},
  };
  ScratchFolder folder;
  for (const TDialect& dialect : dialects) {
    SCOPED_TRACE(dialect.name);
    // Items and accounts from the previous dialect would otherwise pile up: T(0) would still be
    // that dialect's first transaction, and Accounts().size() would grow past 1.
    FItems.clear();
    statement::FreeAllAccounts();
    // Each dialect is written under the same name with a .qfx extension, so the extension stays
    // the same while the content changes.
    const std::string path = folder / "statement.qfx";
    ScratchFolder::Write(path, Encode(dialect.text, dialect.encoding));
    ASSERT_EQ(ReadFile(path), 2);
    EXPECT_EQ(T(0).Date(), Day(2024, 1, 5));
    // "-12,34" is read with the comma as its decimal separator, in every dialect.
    EXPECT_DOUBLE_EQ(T(0).Amount(), -12.34);
    EXPECT_EQ(Utf8(T(0).MappedPayee()), "Caf\xC3\xA9 Cr\xC3\xA8me");
    EXPECT_EQ(Utf8(T(0).Memo()), "Pr\xC3\xA9l\xC3\xA8vement");
    EXPECT_EQ(Utf8(T(0).Reference()), "F1");
    EXPECT_NEAR(T(0).Balance(), -12.34, 1e-9);  // 1487.66 - 1500, a running balance
    EXPECT_EQ(T(1).Date(), Day(2024, 1, 10, 12));
    EXPECT_DOUBLE_EQ(T(1).Amount(), 1500);
    // The payee comes from the NAME inside the PAYEE aggregate; its address, city, postal code and
    // phone do not leak into it.
    EXPECT_EQ(Utf8(T(1).MappedPayee()), "Soci\xC3\xA9t\xC3\xA9 G\xC3\xA9n\xC3\xA9rale");
    EXPECT_EQ(Utf8(T(1).Memo()), "VIR SEPA");
    EXPECT_EQ(Utf8(T(1).Reference()), "F2");
    // The newest transaction holds the LEDGERBAL value 1487,66; the AVAILBAL value of 1000.00 in
    // the SGML form plays no part.
    EXPECT_DOUBLE_EQ(T(1).Balance(), 1487.66);
    EXPECT_EQ(Utf8(T(1).AccountID()), "00012345678");
    EXPECT_EQ(Utf8(T(1).Currency()), "EUR");
    // The raw type keeps the ACCTTYPE text exactly as the file gives it.
    EXPECT_EQ(Utf8(T(1).AccountRawType()), "CHECKING");
    EXPECT_EQ(Accounts().size(), 1u);
  }
}

}  // namespace
