#include "statement/OFXParser.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#include "OFXReadFixture.h"
#include "platform/Format.h"
#include "statement/AmountHelper.h"
#include "statement/OFXReader.h"
#include "statement/ParserHelper.h"

namespace {

using namespace ofxtest;
using statement::TOFXParser;

std::string Data(const char* name) { return std::string(BM_TEST_DATA) + "/ofx/" + name; }

// One bank statement around the given transaction aggregates (SGML form).
std::string BankStatement(const std::string& transactions, const std::string& statementExtra = "") {
  return "OFXHEADER:100\n<OFX>\n<BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD\n"
         "<BANKACCTFROM><BANKID>1<ACCTID>9<ACCTTYPE>CHECKING</BANKACCTFROM>\n<BANKTRANLIST>\n" +
         transactions + "\n</BANKTRANLIST>" + statementExtra + "</STMTRS></STMTTRNRS></BANKMSGSRSV1>\n</OFX>";
}

using OFXParserTest = OFXReadTest;

TEST_F(OFXParserTest, SgmlValueBrokenOverLinesIsGluedWithoutBlank) {
  ASSERT_EQ(Read(BankStatement("<stmttrn><trntype>DEBIT<trnamt>-1\n<Name>  ACME\n  STORE  \n<MEMO>x\n</STMTTRN>")), 1);
  EXPECT_EQ(Utf8(T(0).Payee()), "ACMESTORE");
  EXPECT_EQ(Utf8(T(0).Memo()), "x");
  EXPECT_EQ(Utf8(T(0).TransType()), "DEBIT");
}

TEST_F(OFXParserTest, SgmlAndXmlFormsReadAlike) {
  const char* forms[] = {
      "<OFX><STMTRS><BANKTRANLIST><STMTTRN><DTPOSTED>20240102<TRNAMT>-5.25<FITID>F1<NAME>SHOP<MEMO>CARD\n"
      "<STMTTRN><DTPOSTED>20240103<TRNAMT>9<NAME>PAY\n</BANKTRANLIST></STMTRS></OFX>",
      "<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"211\"?>\n<OFX>\n<STMTRS>\n<BANKTRANLIST>\n"
      "<STMTTRN>\n<DTPOSTED>20240102</DTPOSTED>\n<TRNAMT>-5.25</TRNAMT>\n<FITID>F1</FITID>\n<NAME>SHOP</NAME>\n"
      "<MEMO>CARD</MEMO>\n</STMTTRN>\n<STMTTRN><DTPOSTED>20240103</DTPOSTED><TRNAMT>9</TRNAMT><NAME>PAY</NAME>"
      "</STMTTRN>\n</BANKTRANLIST>\n</STMTRS>\n</OFX>\n"};
  for (const char* form : forms) {
    SCOPED_TRACE(form);
    FItems.clear();
    ASSERT_EQ(Read(form), 2);
    EXPECT_EQ(T(0).Date(), Day(2024, 1, 2));
    EXPECT_DOUBLE_EQ(T(0).AmountOut(), 5.25);
    EXPECT_EQ(Utf8(T(0).Reference()), "F1");
    EXPECT_EQ(Utf8(T(0).Payee()), "SHOP");
    EXPECT_EQ(Utf8(T(0).Memo()), "CARD");
    EXPECT_EQ(T(1).Date(), Day(2024, 1, 3));
    EXPECT_DOUBLE_EQ(T(1).AmountIn(), 9);
    EXPECT_EQ(Utf8(T(1).Payee()), "PAY");
    EXPECT_EQ(T(0).Account(), T(1).Account());
    EXPECT_EQ(T(1).Row(), 2);
  }
}

// A spreadsheet that saves an SGML statement as CSV fills every row to the width of its
// widest (a line split at a comma) with separators, which end the values: "-6.60," read as
// -660. They are left out, in narrow and in wide text.
TEST_F(OFXParserTest, SeparatorsASpreadsheetAddedAfterTheLinesAreLeftOut) {
  const struct {
    const char* text;
    const char* payee;
  } cases[] = {
      {"OFXHEADER:100,\nCHARSET:1252,\n,\n<OFX>,\n<STMTRS>,\n<CURDEF>USD,\n<BANKACCTFROM>,\n<ACCTID>123,\n"
       "<ACCTTYPE>CHECKING,\n</BANKACCTFROM>,\n<BANKTRANLIST>,\n<STMTTRN>,\n<DTPOSTED>20240102,\n<TRNAMT>-6.60,\n"
       "<NAME>SMITH, JOHN\n<MEMO>Thanks,,\n</STMTTRN>,\n<STMTTRN>,\n<DTPOSTED>20240103,\n<TRNAMT>12.50,\n<NAME>SHOP,\n"
       "</STMTTRN>,\n</BANKTRANLIST>,\n</STMTRS>,\n</OFX>,\n",
       "SMITH, JOHN"},
      {"OFXHEADER:100;;\n<OFX>;;\n<STMTRS>;;\n<CURDEF>USD;;\n<BANKACCTFROM>;;\n<ACCTID>123;;\n"
       "<ACCTTYPE>CHECKING;;\n</BANKACCTFROM>;;\n<BANKTRANLIST>;;\n<STMTTRN>;;\n<DTPOSTED>20240102;;\n<TRNAMT>-6.60;;\n"
       "<NAME>\xC5\x81\xC3\xB3" "d\xC5\xBA; JOHN;\n<MEMO>Thanks,;;\n</STMTTRN>;;\n<STMTTRN>;;\n<DTPOSTED>20240103;;\n"
       "<TRNAMT>12.50;;\n<NAME>SHOP;;\n</STMTTRN>;;\n</BANKTRANLIST>;;\n</STMTRS>;;\n</OFX>;;\n",
       "\xC5\x81\xC3\xB3" "d\xC5\xBA; JOHN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FItems.clear();
    ASSERT_EQ(Read(c.text), 2);
    EXPECT_DOUBLE_EQ(T(0).AmountOut(), 6.6);
    EXPECT_EQ(Utf8(T(0).Payee()), c.payee);
    EXPECT_EQ(Utf8(T(0).Memo()), "Thanks,");
    EXPECT_EQ(Utf8(T(0).Account()->AccountID()), "123");
    EXPECT_DOUBLE_EQ(T(1).AmountIn(), 12.5);
    EXPECT_EQ(Utf8(T(1).Payee()), "SHOP");
  }
  // Without separators after the root's tag a value's own comma stays.
  FItems.clear();
  ASSERT_EQ(Read(BankStatement("<STMTTRN><TRNAMT>-1<NAME>SMITH,\n</STMTTRN>")), 1);
  EXPECT_EQ(Utf8(T(0).Payee()), "SMITH,");
}

// Spaces beyond ASCII around a line, or between a tag and its value, are blanks: they do not
// stick to the value before them or to the value itself ("USD\u00A0", an account "123\u2009"),
// in narrow text and in wide.
TEST_F(OFXParserTest, WideSpacesAroundLinesAndValuesAreBlanks) {
  for (const std::string blank : {"\xC2\xA0", "\xE2\x80\x89", "\xE3\x80\x80", "\xE2\x80\x8B"}) {
    SCOPED_TRACE(blank);
    FItems.clear();
    const std::string b = blank;
    ASSERT_EQ(Read("OFXHEADER:100\n<OFX>\n<STMTRS><CURDEF>USD" + b + "\n" + b + "<BANKACCTFROM><ACCTID>" + b + "123" + b +
                   "\n</BANKACCTFROM>\n<BANKTRANLIST>\n<STMTTRN>\n<TRNTYPE>DEBIT" + b + "\n<TRNAMT>-6.60\n<NAME>SHOP" +
                   b + b + "\n" + b + "<MEMO>" + b + "CARD\n" + b + "</STMTTRN>\n</BANKTRANLIST></STMTRS>\n</OFX>"),
              1);
    EXPECT_EQ(Utf8(T(0).Account()->Currency()), "USD");
    EXPECT_EQ(Utf8(T(0).Account()->AccountID()), "123");
    EXPECT_EQ(Utf8(T(0).TransType()), "DEBIT");
    EXPECT_DOUBLE_EQ(T(0).AmountOut(), 6.6);
    EXPECT_EQ(Utf8(T(0).Payee()), "SHOP");
    EXPECT_EQ(Utf8(T(0).Memo()), "CARD");
  }
}

// The zero-width joiner and non-joiner are no blanks: at a value's end they shape its last
// letter (a Malayalam name whose chillu is written as RA, virama and joiner).
TEST_F(OFXParserTest, JoinersEndingAValueStay) {
  const std::string name = "\xE0\xB4\x95\xE0\xB5\x81\xE0\xB4\xAE\xE0\xB4\xBE\xE0\xB4\xB0\xE0\xB5\x8D\xE2\x80\x8D";
  const std::string memo = "\xE0\xB4\x85\xE0\xB4\xB5\xE0\xB4\xA8\xE0\xB5\x8D\xE2\x80\x8C";
  ASSERT_EQ(Read("<OFX>\n<STMTRS><BANKTRANLIST>\n<STMTTRN><TRNAMT>-1<NAME>" + name + "\n<MEMO>" + memo +
                 "\n</STMTTRN>\n<STMTTRN><TRNAMT>-2</TRNAMT><NAME>" + name + "</NAME><MEMO>" + memo +
                 "</MEMO></STMTTRN>\n</BANKTRANLIST></STMTRS>\n</OFX>"),
            2);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(Utf8(T(i).Payee()), name) << i;
    EXPECT_EQ(Utf8(T(i).Memo()), memo) << i;
  }
}

// XML and SGML allow blanks, and attributes, between a tag's name and its ">": such a tag
// is the tag it names. An empty-element tag ("<MEMO/>") gives nothing.
TEST_F(OFXParserTest, TagsWithBlanksBeforeTheirEndAreTheTagsTheyName) {
  ASSERT_EQ(Read("<OFX >\n<STMTRS\t><CURDEF >EUR</CURDEF ><BANKACCTFROM><ACCTID  >77</ACCTID></BANKACCTFROM>\n"
                 "<BANKTRANLIST >\n<STMTTRN ><DTPOSTED >20240102</DTPOSTED ><TRNAMT\t>-5.25</TRNAMT><TRNTYPE >DEBIT</TRNTYPE>\n"
                 "<NAME lang=\"en\">SHOP</NAME ><MEMO />\n</STMTTRN >\n<STMTTRN ><TRNAMT>9</TRNAMT><NAME>PAY</NAME>"
                 "<NAME /><MEMO/></STMTTRN>\n<BUYSTOCK ><INVBUY><INVTRAN><DTTRADE>20240103</DTTRADE></INVTRAN></INVBUY>"
                 "</BUYSTOCK >\n</BANKTRANLIST ><LEDGERBAL ><BALAMT >100</BALAMT></LEDGERBAL></STMTRS >\n</OFX>"),
            3);
  EXPECT_EQ(T(0).Date(), Day(2024, 1, 2));
  EXPECT_DOUBLE_EQ(T(0).AmountOut(), 5.25);
  EXPECT_EQ(Utf8(T(0).Payee()), "SHOP");
  EXPECT_EQ(Utf8(T(0).Memo()), "");
  EXPECT_EQ(Utf8(T(0).TransType()), "DEBIT");
  EXPECT_EQ(Utf8(T(1).Payee()), "PAY");
  EXPECT_EQ(Utf8(T(2).InvestmentAction()), "BUYSTOCK");
  EXPECT_EQ(T(2).Date(), Day(2024, 1, 3));
  const TParsedAccount& account = *T(0).Account();
  EXPECT_EQ(Utf8(account.AccountID()), "77");
  EXPECT_EQ(Utf8(account.Currency()), "EUR");
  EXPECT_DOUBLE_EQ(T(2).Balance(), 100);  // the ledger balance, held by the newest
}

// A start tag missing its ">" ends at the next "<", as SGML reads it, so that the
// transaction it opens is not lost.
TEST_F(OFXParserTest, StartTagsMissingTheirEndAreTheTagsTheyName) {
  ASSERT_EQ(Read(BankStatement("<STMTTRN>\n<TRNAMT>-1\n<NAME>ONE\n</STMTTRN>\n<STMTTRN\n<TRNAMT>-2\n<NAME>TWO\n"
                               "</STMTTRN>\n<STMTTRN<TRNAMT>-3\n<NAME\n<MEMO>THREE\n</STMTTRN>")),
            3);
  EXPECT_DOUBLE_EQ(T(1).AmountOut(), 2);
  EXPECT_EQ(Utf8(T(1).Payee()), "TWO");
  EXPECT_DOUBLE_EQ(T(2).AmountOut(), 3);
  EXPECT_EQ(Utf8(T(2).Memo()), "THREE");
}

// An XML writer may put every element in the OFX namespace under a prefix.
TEST_F(OFXParserTest, NamespacePrefixedTagsAreTheTagsTheyName) {
  ASSERT_EQ(Read("<?xml version=\"1.0\"?>\n<ofx:OFX xmlns:ofx=\"http://ofx.net/types/2003/04\">\n"
                 "<ofx:BANKMSGSRSV1><ofx:STMTTRNRS><ofx:STMTRS><ofx:CURDEF>EUR</ofx:CURDEF>\n"
                 "<ofx:BANKACCTFROM><ofx:ACCTID>77</ofx:ACCTID></ofx:BANKACCTFROM><ofx:BANKTRANLIST>\n"
                 "<ofx:STMTTRN><ofx:DTPOSTED>20240102</ofx:DTPOSTED><ofx:TRNAMT>-5.25</ofx:TRNAMT>"
                 "<ofx:NAME>SHOP</ofx:NAME></ofx:STMTTRN>\n"
                 "<o:STMTTRN xmlns:o=\"http://ofx.net/types/2003/04\"><o:TRNAMT >9</o:TRNAMT><o:NAME>PAY</o:NAME>"
                 "</o:STMTTRN >\n<ofx:BUYSTOCK><ofx:DTTRADE>20240103</ofx:DTTRADE></ofx:BUYSTOCK>\n"
                 "</ofx:BANKTRANLIST><ofx:LEDGERBAL><ofx:BALAMT>100</ofx:BALAMT></ofx:LEDGERBAL></ofx:STMTRS>"
                 "</ofx:STMTTRNRS></ofx:BANKMSGSRSV1>\n</ofx:OFX>"),
            3);
  EXPECT_EQ(T(0).Date(), Day(2024, 1, 2));
  EXPECT_DOUBLE_EQ(T(0).AmountOut(), 5.25);
  EXPECT_EQ(Utf8(T(0).Payee()), "SHOP");
  EXPECT_DOUBLE_EQ(T(1).AmountIn(), 9);
  EXPECT_EQ(Utf8(T(1).Payee()), "PAY");
  EXPECT_EQ(Utf8(T(2).InvestmentAction()), "BUYSTOCK");
  EXPECT_EQ(Utf8(T(0).Account()->AccountID()), "77");
  EXPECT_EQ(Utf8(T(0).Account()->Currency()), "EUR");
  EXPECT_DOUBLE_EQ(T(2).Balance(), 100);
}

TEST_F(OFXParserTest, TextThatIsNotAStatementLoadsNothing) {
  const char* texts[] = {
      "",
      "just some text",
      "<ofx><STMTRS><STMTTRN><TRNAMT>1</STMTTRN></STMTRS>",  // the start tag is case-sensitive
      "!Type:Bank\nD01/02/2024\nT-1.00\nPGROCER\n^",
      "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</STATUS></SONRS></SIGNONMSGSRSV1></OFX>",
      "<OFX><STMTTRN><TRNAMT>1<NAME>OUTSIDE A STATEMENT</STMTTRN></OFX>",
      "<OFX><STMTRS><BANKACCTFROM><ACCTID>1</BANKACCTFROM>",  // a statement still open at the end
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    FCalls.clear();
    EXPECT_EQ(Read(text), 0);
    EXPECT_TRUE(FItems.empty());
    EXPECT_TRUE(statement::AccountRegistry().empty());
    ASSERT_GE(FCalls.size(), 2u);
    EXPECT_EQ(FCalls.front(), std::make_pair(0, 0));
    EXPECT_EQ(FCalls.back(), std::make_pair(2, 0));
  }
}

TEST_F(OFXParserTest, ReadingStartsAtTheOfxOrOfcTag) {
  // Text before the start tag on its line is dropped; later lines are read.
  ASSERT_EQ(Read("<STMTRS><STMTTRN><NAME>HEADER\njunk <OFC><STMTRS><STMTTRN><TRNAMT>2<NAME>OFC FILE</STMTTRN></STMTRS>"),
            1);
  EXPECT_EQ(Utf8(T(0).Payee()), "OFC FILE");
}

// Every character entity decodes in every text field, not only &amp;.
TEST_F(OFXParserTest, CharacterEntitiesDecodeInEveryTextField) {
  ASSERT_EQ(ReadFile(Data("entities.ofx")), 2);
  const TParsedAccount& account = *T(0).Account();
  EXPECT_EQ(Utf8(account.BankID()), "B&T");
  EXPECT_EQ(Utf8(account.AccountID()), "12-34");
  EXPECT_EQ(Utf8(T(0).Reference()), "F<1>");
  EXPECT_EQ(Utf8(T(0).CheckNum()), "12");
  EXPECT_EQ(Utf8(T(0).Payee()), "Smith & Sons <Ltd>");
  EXPECT_EQ(Utf8(T(0).Memo()), "\"Caf\xC3\xA9\" 'n' bar \xF0\x9F\x98\x80");
}

// CDATA sections keep their text (with "<", "&" and entities as written).
TEST_F(OFXParserTest, CDataSectionsAreTakenLiterally) {
  ASSERT_EQ(ReadFile(Data("entities.ofx")), 2);
  EXPECT_EQ(Utf8(T(1).Payee()), "Tom & Jerry <Ltd> &amp;");
  EXPECT_EQ(Utf8(T(1).Memo()), "Before <inside>after");  // spans two lines; double blank squeezed
}

// Delivered transactions carry payee and memo as memo enhancement leaves them.
TEST_F(OFXParserTest, DeliveredPayeeAndMemoAreEnhanced) {
  const char* cases[][2] = {
      {"DEBIT PURCHASE", "COFFEE SHOP"},        {"debit card purchase - 1234", "GROCER"},
      {"GROCER", "POS PURCHASE GROCER"},        {"P.O.S. PURCHASE: X", "MEMO"},
      {"Bill Payment Svc", "UTILITY"},          {"\xC4\xB1NCOMING WIRE TRANSFER", "FROM X"},
      {"MOBILE PURCHASE SIGN BASED", "CAFE"},   {"ACH ELECTRONIC CREDIT", ""},
      {"PAYEE  WITH  BLANKS", "MEMO   TOO"},    {"OTHER DECREASE", "OTHER DECREASE"},
      {"XBILL PAYMENT", "BILL PAYMENT X"},      {"(INCOMING) WIRE TRANSFER", "A"},
      {"SHOP", "CARD"},                         {"", "DEBIT PIN PURCHASE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c[0]) + " / " + c[1]);
    TParsedTransaction expected;
    if (*c[0]) expected.SetPayee(platform::U(c[0]));
    if (*c[1]) expected.SetMemo(platform::U(c[1]));
    expected.EnhanceMemo();
    FItems.clear();
    ASSERT_EQ(Read(BankStatement(std::string("<STMTTRN><TRNAMT>1<NAME>") + c[0] + "<MEMO>" + c[1] + "</STMTTRN>")), 1);
    EXPECT_EQ(Utf8(T(0).Payee()), Utf8(expected.Payee()));
    EXPECT_EQ(Utf8(T(0).Memo()), Utf8(expected.Memo()));
  }
}

TEST_F(OFXParserTest, AmountSignGoesToInOrOut) {
  struct Case {
    const char* trnamt;
    double in, out;
  } cases[] = {{"-12.50", 0, 12.5}, {"0", 0, 0},       {"7", 7, 0},         {"+15.8331", 15.8331, 0},
               {"1,234.56", 1234.56, 0}, {"(5.00)", 0, 5}, {"$120", 120, 0}, {"abc", 0, 0},
               {"-00000000001500.0000", 0, 1500}, {"-0.00", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trnamt);
    FItems.clear();
    ASSERT_EQ(Read(BankStatement(std::string("<STMTTRN><TRNAMT>") + c.trnamt + "</STMTTRN>")), 1);
    EXPECT_DOUBLE_EQ(T(0).AmountIn(), c.in);
    EXPECT_DOUBLE_EQ(T(0).AmountOut(), c.out);
    EXPECT_FALSE(std::signbit(T(0).AmountIn()));
    EXPECT_FALSE(std::signbit(T(0).AmountOut()));
    EXPECT_TRUE(T(0).HasAmount());
  }
  FItems.clear();
  ASSERT_EQ(Read(BankStatement("<STMTTRN><NAME>NO AMOUNT</STMTTRN>")), 1);
  EXPECT_FALSE(T(0).HasAmount());
  // TRNAMT and TOTAL share one text: the later one wins.
  FItems.clear();
  ASSERT_EQ(Read(BankStatement("<STMTTRN><TRNAMT>1<TOTAL>-2</STMTTRN><STMTTRN><TOTAL>3<TRNAMT>4</STMTTRN>")), 2);
  EXPECT_DOUBLE_EQ(T(0).Amount(), -2);
  EXPECT_DOUBLE_EQ(T(1).Amount(), 4);
}

// Plain OFX amounts take a shortcut past the amount recognition; it must agree with it.
TEST_F(OFXParserTest, AmountsAgreeWithAmountRecognitionInEveryCulture) {
  const char* texts[] = {"-12.50", "100", "0012.340", "-0", "0.1", "999999999999.99", "1000000000000",
                         "-1000000000000", "3.14159265358979", "12.", ".5", "-", "1.2.3", "12,5",
                         // Around the limits of reading plain amounts by one division.
                         "99999999999.9999", "-12345678901.2345", "123456789012.5", "1.23456789012345",
                         "1.234567890123456", "0.30000000000000004", "9007199254740993", "-0.000000000000001",
                         "0000000000000001", "7.000000000000001", "0.1234567890123456789",
                         "999999999999.999", "99999.99999999999"};
  for (const char16_t* culture : {u"en-US", u"de-DE", u"fr-FR"}) {
    platform::SetCulture(culture);
    for (const char* text : texts) {
      SCOPED_TRACE(Utf8(culture) + " " + text);
      FItems.clear();
      ASSERT_EQ(Read(BankStatement(std::string("<STMTTRN><TRNAMT>") + text + "<UNITS>" + text + "</STMTTRN>")), 1);
      EXPECT_EQ(T(0).Amount(), statement::ConvertAmount(platform::U(text)));
      EXPECT_EQ(T(0).Quantity(), statement::ConvertAmount(platform::U(text)));
    }
  }
}

TEST(OFXStrToDate, ReadsOfxDateTimes) {
  struct Case {
    const char* text;
    int y, m, d, h, mi, s, ms;  // y 0: no date
  } cases[] = {
      {"20240131120000.500[-5:EST]", 2024, 1, 31, 12, 0, 0, 500},  // the zone is ignored
      {"20240131", 2024, 1, 31, 0, 0, 0, 0},
      {"20240131235959", 2024, 1, 31, 23, 59, 59, 0},
      {"202401311230", 2024, 1, 31, 12, 30, 0, 0},
      {"20240131.5", 2024, 1, 31, 0, 0, 0, 500},
      {"20240131000000.123456", 2024, 1, 31, 0, 0, 0, 123},
      {"20240131000000.xyz", 2024, 1, 31, 0, 0, 0, 0},
      {"20240131000000.5x", 2024, 1, 31, 0, 0, 0, 0},
      {"20240229[0:GMT]", 2024, 2, 29, 0, 0, 0, 0},
      {"2024", 0, 0, 0, 0, 0, 0, 0},
      {"", 0, 0, 0, 0, 0, 0, 0},
      {"20230229", 0, 0, 0, 0, 0, 0, 0},
      {"20241301", 0, 0, 0, 0, 0, 0, 0},
      {"20240132", 0, 0, 0, 0, 0, 0, 0},
      {"20240131250000", 0, 0, 0, 0, 0, 0, 0},
      {"20241231235960", 0, 0, 0, 0, 0, 0, 0},
      {"2024-01-31", 0, 0, 0, 0, 0, 0, 0},
      {"[-5:EST]", 0, 0, 0, 0, 0, 0, 0},
  };
  platform::TFormatSettingsGuard guard;
  // The fraction of a second reads the same whatever the culture's decimal separator.
  for (const char16_t* culture : {u"en-US", u"de-DE"}) {
    platform::SetCulture(culture);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      const TDate expected = c.y ? Day(c.y, c.m, c.d, c.h, c.mi, c.s, c.ms) : 0;
      EXPECT_DOUBLE_EQ(TOFXParser::OFXStrToDate(platform::U(c.text)), expected);
    }
  }
}

// A date before 30 December 1899 with a time of day is written on its own day, not the day before.
TEST(OFXStrToDate, DatesBeforeDayZeroKeepTheirDayWhenWritten) {
  struct Case {
    const char *text, *written;
  } cases[] = {
      {"18991229060000", "1899-12-29 06:00 Fri"}, {"18500101120000[-5:EST]", "1850-01-01 12:00 Tue"},
      {"00010101235959", "0001-01-01 23:59 Mon"}, {"18991230120000", "1899-12-30 12:00 Sat"},
      {"19000101000001", "1900-01-01 00:00 Mon"},
  };
  platform::TFormatSettings us;
  ASSERT_TRUE(platform::FindCulture(u"en-US", us));
  for (const Case& c : cases)
    EXPECT_EQ(platform::N(platform::FormatDateTime(u"yyyy-mm-dd hh:nn ddd", TOFXParser::OFXStrToDate(platform::U(c.text)), us)),
              c.written)
        << c.text;
}

TEST_F(OFXParserTest, TransactionDatesFallBackToTheFirstDateGiven) {
  struct Case {
    const char* tags;
    TDate date, initiated, settle, trade;
  } cases[] = {
      {"<DTUSER>20240105", Day(2024, 1, 5), Day(2024, 1, 5), Day(2024, 1, 5), Day(2024, 1, 5)},
      {"<DTTRADE>20240107<DTSETTLE>20240106", Day(2024, 1, 6), Day(2024, 1, 6), Day(2024, 1, 6), Day(2024, 1, 7)},
      {"<DTTRADE>20240104<DTSETTLE>20240103<DTUSER>20240102<DTPOSTED>20240101", Day(2024, 1, 1), Day(2024, 1, 2),
       Day(2024, 1, 3), Day(2024, 1, 4)},
      {"<NAME>NO DATE", 0, 0, 0, 0},
      {"<DTPOSTED>20241399", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tags);
    FItems.clear();
    ASSERT_EQ(Read(BankStatement(std::string("<STMTTRN>") + c.tags + "</STMTTRN>")), 1);
    EXPECT_EQ(T(0).Date(), c.date);
    EXPECT_EQ(T(0).InitiatedDate(), c.initiated);
    EXPECT_EQ(T(0).SettleDate(), c.settle);
    EXPECT_EQ(T(0).TradeDate(), c.trade);
  }
}

// Statements repeat their date texts; each one is still read, and each unreadable one
// reported with its line, also right after the same text in another field.
TEST_F(OFXParserTest, RepeatedDateTextsAreEachReadAndReported) {
  FLines = Lines(BankStatement(
      "<STMTTRN><DTPOSTED>20231332\n<STMTTRN><DTPOSTED>20231332\n<STMTTRN><DTPOSTED>20240105\n"
      "<STMTTRN><DTPOSTED>20240105<DTUSER>20240105<DTSETTLE>20231332\n<STMTTRN><DTPOSTED>20231332"));
  statement::TReadIssues issues;
  std::vector<std::unique_ptr<TParsedTransaction>> items;
  ASSERT_EQ(TOFXParser::ParseStrings(
                FLines, u"x.ofx", nullptr,
                [&](std::unique_ptr<TParsedTransaction> T) { items.push_back(std::move(T)); }, &issues),
            5);
  const TDate expected[] = {0, 0, Day(2024, 1, 5), Day(2024, 1, 5), 0};
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->Date(), expected[i]) << i;
  EXPECT_EQ(items[3]->InitiatedDate(), Day(2024, 1, 5));
  EXPECT_EQ(items[3]->SettleDate(), 0);
  EXPECT_EQ(issues.UnreadableCount(), 4);
  EXPECT_EQ(issues.FirstLine(), 6);  // the first transaction's line
  EXPECT_EQ(issues.FirstText(), u"20231332");
}

// The value of a field given twice is the last one, whether its text needed decoding or
// not, and no text carries over to the next transaction.
TEST_F(OFXParserTest, FieldGivenTwiceKeepsTheLastValue) {
  ASSERT_EQ(Read(BankStatement("<STMTTRN><NAME>first<MEMO>A &amp; B<NAME>second\n<MEMO>plain\n"
                               "<STMTTRN><MEMO>only memo<FITID>F &lt;2&gt;<FITID>F3</STMTTRN>")),
            2);
  EXPECT_EQ(Utf8(T(0).Payee()), "second");
  EXPECT_EQ(Utf8(T(0).Memo()), "plain");
  EXPECT_EQ(Utf8(T(1).Payee()), "");
  EXPECT_EQ(Utf8(T(1).Memo()), "only memo");
  EXPECT_EQ(Utf8(T(1).Reference()), "F3");
}

// Replaced texts of a transaction are dropped once they pile up; the live ones, taken
// before, between and after, survive that.
TEST_F(OFXParserTest, FieldsSetManyTimesKeepTheirLastValues) {
  std::string repeated;
  for (int i = 0; i < 4000; ++i) {
    repeated += "<NAME>payee " + std::to_string(i) + " with a long tail of text\n";
    repeated += i % 7 == 0 ? "<MEMO>memo &amp; " + std::to_string(i) + "\n" : "<MEMO>memo " + std::to_string(i) + "\n";
  }
  ASSERT_EQ(Read(BankStatement("<STMTTRN>\n<FITID>kept id\n<TRNAMT>-1.50\n" + repeated +
                               "<CHECKNUM>77\n</STMTTRN>\n<STMTTRN>\n<NAME>next\n</STMTTRN>")),
            2);
  EXPECT_EQ(Utf8(T(0).Payee()), "payee 3999 with a long tail of text");
  EXPECT_EQ(Utf8(T(0).Memo()), "memo 3999");
  EXPECT_EQ(Utf8(T(0).Reference()), "kept id");
  EXPECT_EQ(Utf8(T(0).CheckNum()), "77");
  EXPECT_EQ(T(0).AmountOut(), 1.5);
  EXPECT_EQ(Utf8(T(1).Payee()), "next");
  EXPECT_EQ(Utf8(T(1).Reference()), "");
}

// A tag is first compared with the one that followed the tag before it last time: one of
// the same length and the same first and last characters is not taken for it, and the
// known one is found again after it.
TEST_F(OFXParserTest, TagLikeTheOneExpectedIsToldApartFromIt) {
  auto transaction = [](const char* dateTag, const char* date) {
    return std::string("<STMTTRN>\n<TRNTYPE>DEBIT\n") + dateTag + date + "\n<TRNAMT>-1\n</STMTTRN>\n";
  };
  ASSERT_EQ(Read(BankStatement(transaction("<DTPOSTED>", "20200102") + transaction("<DTPXXTED>", "20200103") +
                               transaction("<DTPOSTED>", "20200104"))),
            3);
  EXPECT_EQ(T(0).Date(), Day(2020, 1, 2));
  EXPECT_EQ(T(1).Date(), 0);
  EXPECT_EQ(T(2).Date(), Day(2020, 1, 4));
}

TEST(OFXReaderLookup, TagsGiveTheirKindFieldsAndInvestmentMarks) {
  using R = statement::TOFXReader;
  using K = R::TTagKind;
  const struct {
    const char16_t* tag;
    K kind;
    int transactionField, securityField;
    bool investmentStart, investmentEnd;
  } cases[] = {
      {u"<NAME>", K::Other, R::kName, -1, false, false},
      {u"</NAME>", K::Other, -1, -1, false, false},
      {u"<UNIQUEID>", K::Other, R::kUniqueId, R::kSecId, false, false},
      {u"<SECNAME>", K::Other, -1, R::kSecName, false, false},
      {u"<TOTAL>", K::Other, R::kAmount, -1, false, false},
      {u"<STMTTRN>", K::StmtTrn, -1, -1, false, false},
      {u"</STMTTRN>", K::StmtTrnEnd, -1, -1, false, false},
      {u"<INTU.BID>", K::IntuBid, -1, -1, false, false},
      {u"<AVAILBAL>", K::LedgerBalEnd, -1, -1, false, false},
      {u"</INVSTMTRS>", K::StatementEnd, -1, -1, false, false},
      {u"<BUYSTOCK>", K::Other, -1, -1, true, false},
      {u"</MARGININTEREST>", K::Other, -1, -1, false, true},
      // The aggregate's name is taken between the first one or two and the closing ">"; a
      // tag cut off before it (at the end of the input) names none.
      {u"<XSPLIT>", K::Other, -1, -1, false, true},
      {u"<SPLITX", K::Other, -1, -1, false, false},
      {u"</SPLITX", K::Other, -1, -1, false, false},
      {u"<split>", K::Other, -1, -1, false, false},
      {u"<DTSTART>", K::Other, -1, -1, false, false},
      {u"<UNKNOWN.TAG>", K::Other, -1, -1, false, false},
      // Known tags but for a character between their first and last four.
      {u"<UNIQUEIDTYPE>", K::Other, R::kUniqueIdType, R::kSecIdType, false, false},
      {u"<UNIQXEIDTYPE>", K::Other, -1, -1, false, false},
      {u"<UNIQUEIXTYPE>", K::Other, -1, -1, false, false},
      {u"<DTPOSXED>", K::Other, -1, -1, false, false},
      {u"<FI>", K::Other, -1, -1, false, false},
      {u"<>", K::Other, -1, -1, false, false},
      {u"<", K::Other, -1, -1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::N(c.tag));
    const R::TTagInfo info = R::Lookup(c.tag);
    EXPECT_EQ(info.Kind, c.kind);
    EXPECT_EQ(info.TransactionField, c.transactionField);
    EXPECT_EQ(info.SecurityField, c.securityField);
    EXPECT_EQ(info.InvestmentStart, c.investmentStart);
    EXPECT_EQ(info.InvestmentEnd, c.investmentEnd);
  }
}

TEST_F(OFXParserTest, StatementKindSetsTheAccountType) {
  struct Case {
    const char* open;
    const char* close;
    int type;
    const char* rawType;
  } cases[] = {{"<STMTRS>", "</STMTRS>", 1, "Bank"},
               {"<CCSTMTRS>", "</CCSTMTRS>", 2, "Credit Card"},
               {"<INVSTMTRS>", "</INVSTMTRS>", 4, "Investment"},
               {"<BANKTRANLIST>", "</BANKTRANLIST>", 1, "Bank"},
               {"<STMTRS><ACCTTYPE>CREDITLINE", "</STMTRS>", 7, "CREDITLINE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    FItems.clear();
    ASSERT_EQ(Read(std::string("<OFX>") + c.open + "<STMTTRN><TRNAMT>1</STMTTRN>" + c.close + "</OFX>"), 1);
    EXPECT_EQ(T(0).AccountType(), c.type);
    EXPECT_EQ(Utf8(T(0).AccountRawType()), c.rawType);
  }
}

TEST_F(OFXParserTest, StatementFieldsFillTheAccount) {
  ASSERT_EQ(ReadFile(Data("newest_first.ofx")), 3);
  const TParsedAccount& account = *T(0).Account();
  EXPECT_EQ(Utf8(account.BankID()), "021000021");
  EXPECT_EQ(Utf8(account.BranchID()), "7");
  EXPECT_EQ(Utf8(account.AccountID()), "555");
  EXPECT_EQ(Utf8(account.AccountName()), "SAVINGS");
  EXPECT_EQ(Utf8(account.AccountRawType()), "SAVINGS");
  EXPECT_EQ(account.AccountType(), 8);
  EXPECT_EQ(Utf8(account.Currency()), "USD");
  EXPECT_EQ(Utf8(account.FileName()), "newest_first.ofx");
  EXPECT_EQ(account.MinDate(), Day(2024, 3, 1));
  EXPECT_EQ(account.MaxDate(), Day(2024, 3, 10));
}

TEST_F(OFXParserTest, NewestFirstStatementRunsBalancesBackwards) {
  ASSERT_EQ(ReadFile(Data("newest_first.ofx")), 3);
  EXPECT_DOUBLE_EQ(T(0).Account()->Balance(), 100);  // the ledger balance, not the available one
  EXPECT_DOUBLE_EQ(T(0).Balance(), 100);             // NEWEST -10
  EXPECT_DOUBLE_EQ(T(1).Balance(), 110);             // MIDDLE +30
  EXPECT_DOUBLE_EQ(T(2).Balance(), 80);              // OLDEST -5
  // The same transactions oldest first run forwards: the last one holds the ledger balance.
  // So do they when the first and the last share their day.
  for (const char* days : {"20240301 20240305 20240310", "20240305 20240301 20240305"}) {
    SCOPED_TRACE(days);
    const std::string d(days);
    FItems.clear();
    ASSERT_EQ(Read(BankStatement("<STMTTRN><DTPOSTED>" + d.substr(0, 8) + "<TRNAMT>-5</STMTTRN>" +
                                     "<STMTTRN><DTPOSTED>" + d.substr(9, 8) + "<TRNAMT>30</STMTTRN>" +
                                     "<STMTTRN><DTPOSTED>" + d.substr(18, 8) + "<TRNAMT>-10</STMTTRN>",
                                 "<LEDGERBAL><BALAMT>100.00</LEDGERBAL>")),
              3);
    EXPECT_DOUBLE_EQ(T(0).Balance(), 80);
    EXPECT_DOUBLE_EQ(T(1).Balance(), 110);
    EXPECT_DOUBLE_EQ(T(2).Balance(), 100);
  }
  // Two transactions are enough to tell the order.
  FItems.clear();
  ASSERT_EQ(Read(BankStatement("<STMTTRN><DTPOSTED>20240310<TRNAMT>-10</STMTTRN><STMTTRN><DTPOSTED>20240301"
                               "<TRNAMT>-5</STMTTRN>",
                               "<LEDGERBAL><BALAMT>100</LEDGERBAL>")),
            2);
  EXPECT_DOUBLE_EQ(T(0).Balance(), 100);
  EXPECT_DOUBLE_EQ(T(1).Balance(), 110);
}

// The ledger balance is read with the amount recognition in any culture.
// A balance that cannot be read is reported and read as 0, also where the locale's number
// reading would take it ("1e308" gave balances of 309 digits), and also after a readable one;
// a readable one after it is read.
TEST_F(OFXParserTest, LedgerBalanceReadsInAnyCulture) {
  struct Case {
    const char16_t* culture;
    const char* balamt;
    double balance;
    int unreadable;
    const char* before = "500";  // the balance given first
  } cases[] = {{u"en-US", "1234.56", 1234.56, 0},  {u"de-DE", "1234.56", 1234.56, 0}, {u"de-DE", "1,234.56", 1234.56, 0},
               {u"en-US", "1,234.56", 1234.56, 0}, {u"en-US", "1.234,56", 1234.56, 0}, {u"fr-FR", "-33.5", -33.5, 0},
               {u"en-US", "$ 50", 50, 0},           {u"en-US", "", 0, 0},              {u"de-DE", "abc", 0, 1},
               {u"en-US", "1e308", 0, 1},           {u"en-US", "1e3", 0, 1},           {u"en-US", "7.5", 7.5, 1, "1e3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.culture) + " " + c.balamt);
    platform::SetCulture(c.culture);
    const std::string balance = std::string("<LEDGERBAL><BALAMT>") + c.balamt + "</LEDGERBAL>";
    FLines = Lines(BankStatement("<STMTTRN><TRNAMT>1</STMTTRN>",
                                 *c.balamt ? "<LEDGERBAL><BALAMT>" + std::string(c.before) + "</LEDGERBAL>" + balance
                                           : balance));
    statement::TReadIssues issues;
    std::vector<std::unique_ptr<TParsedTransaction>> items;
    ASSERT_EQ(TOFXParser::ParseStrings(
                  FLines, u"x.ofx", nullptr,
                  [&](std::unique_ptr<TParsedTransaction> T) { items.push_back(std::move(T)); }, &issues),
              1);
    EXPECT_DOUBLE_EQ(items[0]->Account()->Balance(), c.balance);
    EXPECT_DOUBLE_EQ(items[0]->Balance(), c.balance);
    EXPECT_EQ(issues.UnreadableCount(), c.unreadable);
  }
}

// An OFC statement names its account (ACCTFROM, a numbered type) and its ledger balance
// (LEDGER) around its STMTRS, and a check number CHKNUM; the next ACCTSTMT is another account.
TEST_F(OFXParserTest, OfcStatementsKeepTheirAccountsAndBalances) {
  const char* const ofc =
      "<OFC><DTD>2<CPAGE>1252\n"
      "<ACCTSTMT><ACCTFROM><BANKID>20041<BRANCHID>01005<ACCTID>0123<ACCTTYPE>1</ACCTFROM>\n"
      "<STMTRS><DTSTART>20240101<LEDGER>100.00\n"
      "<STMTTRN><GENTRN><TRNTYPE>1<DTPOSTED>20240105<TRNAMT>-12.50<FITID>F1<MEMO>SHOP</GENTRN><CHKNUM>0042</STMTTRN>\n"
      "<STMTTRN><GENTRN><TRNTYPE>0<DTPOSTED>20240110<TRNAMT>20<FITID>F2</GENTRN></STMTTRN>\n"
      "</STMTRS></ACCTSTMT>\n"
      "<ACCTSTMT><ACCTFROM><BANKID>20041<ACCTID>4567<ACCTTYPE>2</ACCTFROM>\n"
      "<STMTRS><LEDGER>-30\n"
      "<STMTTRN><GENTRN><DTPOSTED>20240107<TRNAMT>-30<FITID>F3</GENTRN></STMTTRN>\n"
      "</OFC>";
  ASSERT_EQ(Read(ofc), 3);
  const auto accounts = Accounts();
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(Utf8(accounts[0]->BankID()), "20041");
  EXPECT_EQ(Utf8(accounts[0]->BranchID()), "01005");
  EXPECT_EQ(Utf8(accounts[0]->AccountID()), "0123");
  EXPECT_EQ(Utf8(accounts[0]->AccountRawType()), "SAVINGS");
  EXPECT_EQ(accounts[0]->AccountType(), 8);
  EXPECT_EQ(Utf8(T(0).Memo()), "SHOP");
  EXPECT_EQ(Utf8(T(0).CheckNum()), "0042");  // OFC's name for CHECKNUM
  EXPECT_EQ(Utf8(T(1).CheckNum()), "");
  EXPECT_DOUBLE_EQ(T(0).Balance(), 80);
  EXPECT_DOUBLE_EQ(T(1).Balance(), 100);
  EXPECT_EQ(Utf8(accounts[1]->AccountID()), "4567");
  EXPECT_EQ(Utf8(accounts[1]->AccountRawType()), "CREDITCARD");
  EXPECT_EQ(accounts[1]->AccountType(), 2);
  EXPECT_DOUBLE_EQ(T(2).Balance(), -30);
  // Only the single digits 0 to 4 are numbered types.
  for (const auto& [code, rawType] : {std::pair{"0", "CHECKING"}, {"4", "CREDITLINE"}, {"5", "5"}, {"12", "12"}}) {
    SCOPED_TRACE(code);
    FItems.clear();
    ASSERT_EQ(Read(std::string("<OFC><ACCTSTMT><ACCTFROM><ACCTID>1<ACCTTYPE>") + code +
                   "</ACCTFROM><STMTRS><STMTTRN><GENTRN><TRNAMT>1</GENTRN></STMTTRN></STMTRS></ACCTSTMT></OFC>"),
              1);
    EXPECT_EQ(Utf8(T(0).AccountRawType()), rawType);
  }
  // An OFX statement's numbered type and any LEDGER tag are its own text, not OFC's.
  FItems.clear();
  ASSERT_EQ(Read("<OFX><STMTRS><ACCTTYPE>1<LEDGER>5<STMTTRN><TRNAMT>1</STMTTRN></STMTRS></OFX>"), 1);
  EXPECT_EQ(Utf8(T(0).AccountRawType()), "1");
  EXPECT_DOUBLE_EQ(T(0).Account()->Balance(), 0);
  // A LEDGER is read as a BALAMT is: one that cannot be read is 0, not the locale's reading.
  FItems.clear();
  ASSERT_EQ(Read("<OFC><ACCTSTMT><ACCTFROM><ACCTID>1</ACCTFROM><STMTRS><LEDGER>1e3\n"
                 "<STMTTRN><GENTRN><TRNAMT>1</GENTRN></STMTTRN></STMTRS></ACCTSTMT></OFC>"),
            1);
  EXPECT_DOUBLE_EQ(T(0).Balance(), 0);
}

TEST_F(OFXParserTest, StatementsWithoutEndTagsEndAtTheNextStatement) {
  ASSERT_EQ(ReadFile(Data("no_end_tags.ofx")), 3);
  const auto accounts = Accounts();
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(Utf8(accounts[0]->AccountID()), "FIRST");
  EXPECT_EQ(Utf8(accounts[1]->AccountID()), "SECOND");
  EXPECT_EQ(Utf8(T(0).Payee()), "ONE");
  EXPECT_EQ(Utf8(T(1).Payee()), "TWO");  // completed by the next <STMTRS>
  EXPECT_EQ(Utf8(T(2).Payee()), "THREE");  // completed by </STMTRS>
  EXPECT_EQ(T(1).Account(), accounts[0]);
  EXPECT_EQ(T(2).Account(), accounts[1]);
  EXPECT_EQ(T(2).Row(), 3);
  // The statement without transactions was discarded.
  EXPECT_EQ(statement::AccountRegistry().size(), 2u);
}

// A statement left without its end tag ends with the response or message set that holds
// it: a statement-closing response or an account list after it names accounts of its own.
TEST_F(OFXParserTest, StatementsWithoutEndTagsEndWithTheirResponse) {
  const std::string bank =
      "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>1<ACCTID>SAV<ACCTTYPE>SAVINGS"
      "</BANKACCTFROM><BANKTRANLIST><STMTTRN><TRNAMT>1</STMTTRN></BANKTRANLIST>\n";
  const std::string card =
      "<OFX><CREDITCARDMSGSRSV1><CCSTMTTRNRS><CCSTMTRS><CURDEF>EUR<CCACCTFROM><ACCTID>SAV</CCACCTFROM>"
      "<BANKTRANLIST><STMTTRN><TRNAMT>1</STMTTRN></BANKTRANLIST>\n";
  const std::string other = "<BANKACCTFROM><BANKID>2<ACCTID>END<ACCTTYPE>CHECKING</BANKACCTFROM>";
  const std::string accountList = "<SIGNUPMSGSRSV1><ACCTINFOTRNRS><ACCTINFORS><ACCTINFO><BANKACCTINFO>" + other +
                                  "</BANKACCTINFO></ACCTINFO></ACCTINFORS></ACCTINFOTRNRS></SIGNUPMSGSRSV1></OFX>";
  for (const std::string& text :
       {bank + "</STMTTRNRS><STMTENDTRNRS><STMTENDRS><CURDEF>USD" + other +
            "<CLOSING><FITID>C1</CLOSING></STMTENDRS></STMTENDTRNRS></BANKMSGSRSV1></OFX>",
        card + "</CCSTMTTRNRS><CCSTMTENDTRNRS><CCSTMTENDRS><CURDEF>USD<CCACCTFROM><ACCTID>END</CCACCTFROM>"
               "<CCCLOSING><FITID>C1</CCCLOSING></CCSTMTENDRS></CCSTMTENDTRNRS></CREDITCARDMSGSRSV1></OFX>",
        bank + "</BANKMSGSRSV1>" + accountList, card + "</CREDITCARDMSGSRSV1>" + accountList}) {
    SCOPED_TRACE(text);
    TearDown();
    SetUp();
    ASSERT_EQ(Read(text), 1);
    const TParsedAccount& account = *T(0).Account();
    EXPECT_EQ(Utf8(account.AccountID()), "SAV");
    EXPECT_EQ(Utf8(account.Currency()), "EUR");
    EXPECT_EQ(Utf8(account.BankID()), text.starts_with(bank) ? "1" : "");
  }
}

// A statement cut after a transaction left open, with a loan statement, closing information,
// a transfer, a payment, a mail or a synchronization of them after it: their account, currency,
// balance, IDs, amounts and payees are not the statement's.
TEST_F(OFXParserTest, StatementsWithoutEndTagsEndAtAStatementNotRead) {
  const std::string bank = "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>1<ACCTID>SAV"
                           "<ACCTTYPE>SAVINGS</BANKACCTFROM><LEDGERBAL><BALAMT>7</LEDGERBAL>"
                           "<BANKTRANLIST><STMTTRN><TRNAMT>1<FITID>F1\n";
  const std::string card = "<OFX><CREDITCARDMSGSRSV1><CCSTMTTRNRS><CCSTMTRS><CURDEF>EUR<CCACCTFROM><ACCTID>SAV"
                           "</CCACCTFROM><LEDGERBAL><BALAMT>7</LEDGERBAL><BANKTRANLIST><STMTTRN><TRNAMT>1<FITID>F1\n";
  const std::string other = "<BANKACCTFROM><BANKID>2<ACCTID>END<ACCTTYPE>CHECKING</BANKACCTFROM>";
  for (const std::string& text :
       {bank + "<LOANMSGSRSV1><LOANSTMTTRNRS><LOANSTMTRS><CURDEF>USD<LOANACCTFROM><LOANACCTID>9</LOANACCTFROM>"
               "<LOANTRANLIST><LOANSTMTTRN><TRNAMT>-500<FITID>L1</LOANSTMTTRN></LOANTRANLIST>"
               "<LEDGERBAL><BALAMT>-90000</LEDGERBAL></LOANSTMTRS></LOANSTMTTRNRS></LOANMSGSRSV1></OFX>",
        bank + "<STMTENDTRNRS><STMTENDRS><CURDEF>USD" + other +
            "<CLOSING><FITID>C1<BALCLOSE>5</CLOSING></STMTENDRS></STMTENDTRNRS></BANKMSGSRSV1></OFX>",
        card + "<CCSTMTENDTRNRS><CCSTMTENDRS><CURDEF>USD<CCACCTFROM><ACCTID>END</CCACCTFROM>"
               "<CCCLOSING><FITID>C1</CCCLOSING></CCSTMTENDRS></CCSTMTENDTRNRS></CREDITCARDMSGSRSV1></OFX>",
        bank + "<LOANSTMTENDRS><CURDEF>USD<LOANACCTFROM><LOANACCTID>9</LOANACCTFROM>"
               "<LOANCLOSING><FITID>C1</LOANCLOSING></LOANSTMTENDRS></OFX>",
        bank + "<INTRATRNRS><TRNUID>2<INTRARS><CURDEF>USD<SRVRTID>9<XFERINFO>" + other +
            "<BANKACCTTO><BANKID>3<ACCTID>TO<ACCTTYPE>CHECKING</BANKACCTTO><TRNAMT>500</XFERINFO>"
            "<DTXFERPRJ>20240210</INTRARS></INTRATRNRS></BANKMSGSRSV1></OFX>",
        bank + "<BANKMAILTRNRS><TRNUID>3<BANKMAILRS>" + other +
            "<MAIL><SUBJECT>Deposit</MAIL><DEPMAILRS><TRNAMT>123<CHECKNUM>1001</DEPMAILRS>"
            "</BANKMAILRS></BANKMAILTRNRS></BANKMSGSRSV1></OFX>",
        card + "<BILLPAYMSGSRSV1><PMTTRNRS><TRNUID>4<PMTRS><SRVRTID>7<CURDEF>USD<PMTINFO>" + other +
            "<TRNAMT>75<PAYEE><NAME>Power Co</PAYEE><MEMO>March</PMTINFO></PMTRS></PMTTRNRS>"
            "</BILLPAYMSGSRSV1></OFX>",
        bank + "<BANKMAILSYNCRS><TOKEN>5<LOSTSYNC>N<INCIMAGES>N<USEHTML>N" + other +
            "</BANKMAILSYNCRS></BANKMSGSRSV1></OFX>",
        bank + "<INTRASYNCRS><TOKEN>5<LOSTSYNC>N" + other + "<INTRATRNRS><TRNUID>2<INTRARS><CURDEF>USD<SRVRTID>9"
            "<XFERINFO>" + other + "<BANKACCTTO><BANKID>3<ACCTID>TO<ACCTTYPE>CHECKING</BANKACCTTO><TRNAMT>500"
            "</XFERINFO></INTRARS></INTRATRNRS></INTRASYNCRS></BANKMSGSRSV1></OFX>"}) {
    SCOPED_TRACE(text);
    TearDown();
    SetUp();
    ASSERT_EQ(Read(text), 1);
    EXPECT_EQ(Utf8(T(0).Reference()), "F1");
    EXPECT_DOUBLE_EQ(T(0).Amount(), 1);
    EXPECT_EQ(Utf8(T(0).Payee()), "");
    EXPECT_EQ(Utf8(T(0).CheckNum()), "");
    EXPECT_DOUBLE_EQ(T(0).Balance(), 7);
    const TParsedAccount& account = *T(0).Account();
    EXPECT_EQ(Utf8(account.AccountID()), "SAV");
    EXPECT_EQ(Utf8(account.Currency()), "EUR");
  }
}

TEST_F(OFXParserTest, CardTransferTargetsOpenSubAccounts) {
  ASSERT_EQ(ReadFile(Data("card_transfer.qfx")), 4);
  const auto accounts = Accounts();
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(Utf8(accounts[0]->SubAccountID()), "A1");
  EXPECT_EQ(Utf8(accounts[1]->SubAccountID()), "B2");
  EXPECT_EQ(Utf8(T(0).AccountID()), "4000111122223333-A1");
  EXPECT_EQ(Utf8(T(3).AccountID()), "4000111122223333-B2");
  EXPECT_EQ(T(1).Account(), accounts[0]);
  EXPECT_EQ(T(2).Account(), accounts[1]);  // completed after the second target
  EXPECT_EQ(T(3).Account(), accounts[1]);
  for (const TParsedAccount* account : accounts) {
    EXPECT_EQ(Utf8(account->AccountID()), "4000111122223333");
    EXPECT_EQ(account->AccountType(), 2);
    EXPECT_EQ(Utf8(account->AccountRawType()), "Credit Card");
    EXPECT_EQ(Utf8(account->Currency()), "EUR");
    EXPECT_EQ(Utf8(account->IntuBID()), "3000");  // the sign-on block sets nothing
  }
  EXPECT_EQ(Utf8(accounts[0]->FinancialOrganization()), "CARD ORG");
  EXPECT_EQ(Utf8(accounts[0]->FinancialOrganizationID()), "777");
  EXPECT_EQ(Utf8(accounts[1]->FinancialOrganization()), "");  // not copied to the sub-account
  EXPECT_DOUBLE_EQ(accounts[1]->Balance(), -33);
  EXPECT_DOUBLE_EQ(T(2).Balance(), -20);
}

// Card targets taking turns open an account each time; the copies hold the card's texts once,
// as a long number copied into each would cost its length for every transaction.
TEST_F(OFXParserTest, CardTargetsTakingTurnsShareTheCardsTexts) {
  const std::string number(5000, '7'), currency(3000, 'E');
  std::string text = "<OFX><CCSTMTRS><CURDEF>" + currency + "<CCACCTFROM><ACCTID>" + number + "</CCACCTFROM>\n";
  for (const char* target : {"A", "B", "A", "B"})
    text += std::string("<STMTTRN><TRNAMT>-1<CCACCTTO><ACCTID>") + target + "</CCACCTTO></STMTTRN>\n";
  ASSERT_EQ(Read(text + "</CCSTMTRS></OFX>"), 4);
  const auto accounts = Accounts();
  ASSERT_EQ(accounts.size(), 4u);
  for (const TParsedAccount* account : accounts) {
    EXPECT_EQ(account->AccountID().data(), accounts[0]->AccountID().data());
    EXPECT_EQ(account->Currency().data(), accounts[0]->Currency().data());
    EXPECT_EQ(account->AccountRawType().data(), accounts[0]->AccountRawType().data());
  }
  EXPECT_EQ(Utf8(T(3).AccountID()), number + "-B");
  EXPECT_EQ(Utf8(accounts[3]->Currency()), currency);
  accounts[1]->SetAccountID(u"9");  // a copy changed alone
  EXPECT_EQ(Utf8(accounts[0]->AccountID()), number);
  EXPECT_EQ(Utf8(accounts[1]->AccountID()), "9");
}

// In a bank statement a card target names the card a payment went to: the account and its
// transactions stay whole. A target left open ends with its statement.
TEST_F(OFXParserTest, CardTargetsInABankStatementLeaveTheAccountWhole) {
  ASSERT_EQ(Read("<OFX><STMTRS><BANKACCTFROM><BANKID>11<BRANCHID>22<ACCTID>33<ACCTTYPE>SAVINGS</BANKACCTFROM>\n"
                 "<STMTTRN><TRNAMT>-1<CCACCTTO><ACCTID>A1</CCACCTTO></STMTTRN>\n"
                 "<STMTTRN><TRNAMT>-2<NAME>FEE</STMTTRN>\n"
                 "<STMTTRN><TRNAMT>-3<CCACCTTO><ACCTID>B2</CCACCTTO></STMTTRN>\n"
                 "<LEDGERBAL><BALAMT>100</LEDGERBAL></STMTRS></OFX>"),
            3);
  const auto accounts = Accounts();
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(Utf8(accounts[0]->AccountID()), "33");
  EXPECT_EQ(Utf8(accounts[0]->SubAccountID()), "");
  EXPECT_EQ(Utf8(accounts[0]->BankID()), "11");
  EXPECT_EQ(Utf8(accounts[0]->BranchID()), "22");
  EXPECT_EQ(accounts[0]->AccountType(), 8);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Utf8(T(i).AccountID()), "33") << i;
  EXPECT_DOUBLE_EQ(T(0).Balance(), 105);
  EXPECT_DOUBLE_EQ(T(1).Balance(), 103);
  EXPECT_DOUBLE_EQ(T(2).Balance(), 100);
  FItems.clear();
  ASSERT_EQ(Read("<OFX><CCSTMTRS><CCACCTTO><ACCTID>A1</CCSTMTRS>\n"
                 "<CCSTMTRS><CCACCTFROM><ACCTID>4000</CCACCTFROM><STMTTRN><TRNAMT>1</STMTTRN></CCSTMTRS></OFX>"),
            1);
  EXPECT_EQ(Utf8(T(0).Account()->AccountID()), "4000");
  EXPECT_EQ(Utf8(T(0).Account()->SubAccountID()), "");
}

// A transfer names the other account in the same fields as the statement's own.
TEST_F(OFXParserTest, TransferAccountsLeaveTheStatementAccountAlone) {
  ASSERT_EQ(Read(BankStatement("<STMTTRN><TRNTYPE>XFER<TRNAMT>-50<NAME>TO SAVINGS\n"
                               "<BANKACCTTO><BANKID>2<BRANCHID>3<ACCTID>2222<ACCTTYPE>SAVINGS</BANKACCTTO>\n"
                               "</STMTTRN>\n<STMTTRN><TRNAMT>-5<NAME>FEE</STMTTRN>")),
            2);
  ASSERT_EQ(Accounts().size(), 1u);
  const TParsedAccount& account = *T(0).Account();
  EXPECT_EQ(Utf8(account.AccountID()), "9");
  EXPECT_EQ(Utf8(account.BankID()), "1");
  EXPECT_EQ(Utf8(account.BranchID()), "");
  EXPECT_EQ(Utf8(account.AccountRawType()), "CHECKING");
  EXPECT_EQ(account.AccountType(), 1);
  EXPECT_EQ(Utf8(T(1).Payee()), "FEE");
  // A securities transfer names the account they came from or went to.
  FItems.clear();
  ASSERT_EQ(Read("<OFX><INVSTMTRS><INVACCTFROM><BROKERID>b.com<ACCTID>MINE</INVACCTFROM><INVTRANLIST>\n"
                 "<TRANSFER><INVTRAN><FITID>1</INVTRAN><UNITS>5<TFERACTION>IN\n"
                 "<INVACCTFROM><BROKERID>o.com<ACCTID>OTHER</INVACCTFROM></TRANSFER>\n"
                 "<INCOME><INVTRAN><FITID>2</INVTRAN><TOTAL>2</INCOME></INVTRANLIST></INVSTMTRS></OFX>"),
            2);
  ASSERT_EQ(Accounts().size(), 1u);
  EXPECT_EQ(Utf8(T(0).Account()->AccountID()), "MINE");
  EXPECT_DOUBLE_EQ(T(0).Quantity(), 5);
  // An OFC transaction names the account its money went to in ACCTTO.
  FItems.clear();
  ASSERT_EQ(Read("<OFC><DTD>2<CPAGE>1252<ACCTSTMT>\n"
                 "<ACCTFROM><BANKID>1<BRANCHID>2<ACCTID>1000<ACCTTYPE>0</ACCTFROM><STMTRS><LEDGER>500\n"
                 "<STMTTRN><GENTRN><TRNTYPE>7<DTPOSTED>20240102<TRNAMT>-100<FITID>X1\n"
                 "<ACCTTO><BANKID>9<BRANCHID>8<ACCTID>2000<ACCTTYPE>1</ACCTTO><MEMO>TO SAVINGS</GENTRN></STMTTRN>\n"
                 "<STMTTRN><GENTRN><DTPOSTED>20240103<TRNAMT>600<NAME>DEPOSIT</GENTRN></STMTTRN>\n"
                 "</STMTRS></ACCTSTMT></OFC>"),
            2);
  ASSERT_EQ(Accounts().size(), 1u);
  const TParsedAccount& ofc = *T(0).Account();
  EXPECT_EQ(Utf8(ofc.AccountID()), "1000");
  EXPECT_EQ(Utf8(ofc.BankID()), "1");
  EXPECT_EQ(Utf8(ofc.BranchID()), "2");
  EXPECT_EQ(Utf8(ofc.AccountRawType()), "CHECKING");
  EXPECT_EQ(Utf8(T(0).Memo()), "TO SAVINGS");
  EXPECT_EQ(Utf8(T(1).Payee()), "DEPOSIT");
}

TEST_F(OFXParserTest, SecurityListNamesInvestmentTransactions) {
  ASSERT_EQ(ReadFile(Data("unlisted_security.ofx")), 4);
  const TParsedTransaction& buy = T(0);
  EXPECT_EQ(Utf8(buy.InvestmentAction()), "BUYSTOCK");
  EXPECT_EQ(Utf8(buy.SecurityID()), "LISTED01");
  EXPECT_EQ(Utf8(buy.SecurityType()), "CUSIP");
  EXPECT_EQ(Utf8(buy.SecurityName()), "Listed & Co");
  EXPECT_EQ(Utf8(buy.Ticker()), "LST");
  EXPECT_DOUBLE_EQ(buy.Quantity(), 10);
  EXPECT_DOUBLE_EQ(buy.Price(), 12.5);
  EXPECT_DOUBLE_EQ(buy.Commission(), 5);
  EXPECT_DOUBLE_EQ(buy.Fees(), 1);
  EXPECT_DOUBLE_EQ(buy.AmountOut(), 131);
  EXPECT_EQ(buy.Date(), Day(2024, 3, 4));  // DTSETTLE comes before DTTRADE
  EXPECT_EQ(buy.TradeDate(), Day(2024, 3, 1));
  EXPECT_EQ(Utf8(T(2).InvestmentAction()), "INCOME");
  EXPECT_EQ(Utf8(T(2).SecurityName()), "Listed & Co");
  EXPECT_EQ(Utf8(T(3).InvestmentAction()), "");  // a bank transaction inside the investment statement
  EXPECT_EQ(Utf8(T(3).Payee()), "CASH IN");
  // The entry without an identifier is not registered.
  EXPECT_EQ(statement::Securities().Count(), 1);
}

// A download cut inside its security list, joined to another: the entry under way, whose
// last value ran on into the next file's header, names none of the trades.
TEST_F(OFXParserTest, SecurityEntryCutBeforeAJoinedFileIsNotRegistered) {
  const std::string first =
      "<OFX><INVSTMTRS><INVTRANLIST>\n<BUYSTOCK><SECID><UNIQUEID>A1</SECID><TOTAL>-5</BUYSTOCK>\n"
      "<BUYSTOCK><SECID><UNIQUEID>B2</SECID><TOTAL>-7</BUYSTOCK>\n</INVTRANLIST></INVSTMTRS>\n"
      "<SECLIST><STOCKINFO><SECINFO><SECID><UNIQUEID>A1</SECID><SECNAME>Alpha</SECINFO></STOCKINFO>\n"
      "<STOCKINFO><SECINFO><SECID><UNIQUEID>B2</SECID><SECNAME>Beta\n";
  const std::string second = "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX><STMTRS><STMTTRN><TRNAMT>1</STMTTRN></STMTRS></OFX>";
  ASSERT_EQ(Read(first + second), 3);
  EXPECT_EQ(Utf8(T(0).SecurityName()), "Alpha");
  EXPECT_EQ(Utf8(T(1).SecurityName()), "");
  EXPECT_EQ(statement::Securities().Count(), 1);
}

// A security missing from the list leaves the transaction's own identifier alone.
TEST_F(OFXParserTest, UnlistedSecurityKeepsItsIdentifier) {
  ASSERT_EQ(ReadFile(Data("unlisted_security.ofx")), 4);
  const TParsedTransaction& sell = T(1);
  EXPECT_EQ(Utf8(sell.InvestmentAction()), "SELLSTOCK");
  EXPECT_EQ(Utf8(sell.SecurityID()), "UNLISTED99");
  EXPECT_EQ(Utf8(sell.SecurityType()), "CUSIP");
  EXPECT_EQ(Utf8(sell.SecurityName()), "");
  EXPECT_DOUBLE_EQ(sell.AmountIn(), 80);
}

// The option sell and buy types and a markup reach the transaction, each also as its only
// investment field.
TEST_F(OFXParserTest, OptionTypesAndMarkupReachTheTransaction) {
  ASSERT_EQ(Read("<OFX><INVSTMTRS><INVTRANLIST>\n"
                 "<SELLOPT><INVSELL><TOTAL>10</INVSELL><OPTSELLTYPE>SELLTOCLOSE</SELLOPT>\n"
                 "<BUYOPT><INVBUY><TOTAL>-10</INVBUY><OPTBUYTYPE>BUYTOOPEN</BUYOPT>\n"
                 "<BUYDEBT><INVBUY><MARKUP>0.25<TOTAL>-100</INVBUY></BUYDEBT>\n"
                 "</INVTRANLIST></INVSTMTRS></OFX>"),
            3);
  EXPECT_EQ(Utf8(T(0).OptionSellType()), "SELLTOCLOSE");
  EXPECT_EQ(Utf8(T(0).OptionBuyType()), "");
  EXPECT_EQ(Utf8(T(1).OptionBuyType()), "BUYTOOPEN");
  EXPECT_EQ(Utf8(T(1).OptionSellType()), "");
  EXPECT_DOUBLE_EQ(T(2).Markup(), 0.25);
  EXPECT_DOUBLE_EQ(T(0).Markup(), 0);
}

// A price, commission, fees or quantity given without any other investment field still
// reaches the transaction.
TEST_F(OFXParserTest, EachInvestmentFigureAloneReachesTheTransaction) {
  const struct {
    const char* field;
    double (TParsedTransaction::*read)() const;
    double value;
  } cases[] = {{"<UNITPRICE>2.5", &TParsedTransaction::Price, 2.5},
               {"<COMMISSION>1.25", &TParsedTransaction::Commission, 1.25},
               {"<FEES>0.75", &TParsedTransaction::Fees, 0.75},
               {"<UNITS>3", &TParsedTransaction::Quantity, 3}};
  std::string text = "<OFX><INVSTMTRS><INVTRANLIST>\n";
  for (const auto& c : cases) text += std::string("<BUYOTHER><INVBUY>") + c.field + "</INVBUY></BUYOTHER>\n";
  ASSERT_EQ(Read(text + "</INVTRANLIST></INVSTMTRS></OFX>"), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].field);
    EXPECT_DOUBLE_EQ((T(i).*cases[i].read)(), cases[i].value);
  }
}

// A figure's value is the double nearest its decimal text, to the bit: for these a division
// rounded first to a wider format (x87) and then to double lands one unit off.
TEST_F(OFXParserTest, FiguresReadAsFromCharsReadsThem) {
  const char* const texts[] = {"0.002877", "-0.011227", "0.0010549", "0.00000491", "25.125"};
  std::string text = "<OFX><INVSTMTRS><INVTRANLIST>\n";
  for (const char* price : texts) text += std::string("<BUYOTHER><INVBUY><UNITPRICE>") + price + "</INVBUY></BUYOTHER>\n";
  ASSERT_EQ(Read(text + "</INVTRANLIST></INVSTMTRS></OFX>"), static_cast<int>(std::size(texts)));
  for (size_t i = 0; i < std::size(texts); ++i) {
    double expected = 0;
    std::from_chars(texts[i], texts[i] + std::strlen(texts[i]), expected);
    EXPECT_EQ(std::bit_cast<uint64_t>(T(i).Price()), std::bit_cast<uint64_t>(expected)) << texts[i];
  }
}

TEST_F(OFXParserTest, SecurityTypeComesOnlyWithAnIdentifier) {
  ASSERT_EQ(Read("<OFX><INVSTMTRS><BUYMF><UNIQUEIDTYPE>CUSIP<TOTAL>-1</BUYMF>"
                 "<SELLMF><UNIQUEID>X1<TOTAL>1</SELLMF></INVSTMTRS>"),
            2);
  EXPECT_EQ(Utf8(T(0).SecurityType()), "");
  EXPECT_EQ(Utf8(T(1).SecurityID()), "X1");
  EXPECT_EQ(Utf8(T(1).SecurityType()), "");
}

// An option's entry names its underlying stock after its SECINFO; the stock keeps the name
// and ticker of its own entry, wherever the option stands in the list.
TEST_F(OFXParserTest, OptionUnderlyingLeavesTheStockEntryAlone) {
  const std::string stock =
      "<STOCKINFO><SECINFO><SECID><UNIQUEID>037833100<UNIQUEIDTYPE>CUSIP</SECID>"
      "<SECNAME>Apple Inc<TICKER>AAPL</SECINFO></STOCKINFO>";
  const std::string option =
      "<OPTINFO><SECINFO><SECID><UNIQUEID>AAPL240119C190<UNIQUEIDTYPE>OCC</SECID>"
      "<SECNAME>AAPL Jan 2024 190 Call<TICKER>AAPL240119C190</SECINFO><OPTTYPE>CALL"
      "<SECID><UNIQUEID>037833100<UNIQUEIDTYPE>CUSIP</SECID></OPTINFO>";
  const std::string statement =
      "<OFX><INVSTMTRS><INVTRANLIST><BUYSTOCK><INVBUY><SECID><UNIQUEID>037833100<UNIQUEIDTYPE>CUSIP</SECID>"
      "<UNITS>1<TOTAL>-190</INVBUY></BUYSTOCK></INVTRANLIST></INVSTMTRS>";
  for (const std::string& list : {stock + option, option + stock}) {
    SCOPED_TRACE(list.substr(0, 12));
    TearDown();
    SetUp();
    ASSERT_EQ(Read(statement + "<SECLIST>" + list + "</SECLIST></OFX>"), 1);
    EXPECT_EQ(Utf8(T(0).SecurityName()), "Apple Inc");
    EXPECT_EQ(Utf8(T(0).Ticker()), "AAPL");
    EXPECT_EQ(statement::Securities().Count(), 2);
  }
}

// Trades of several securities in turn share each security's long name, as they share the
// name of one security.
TEST_F(OFXParserTest, TradesOfSecuritiesInTurnHoldTheirNamesOnce) {
  const std::string one(5000, 'O'), two(5000, 'T');
  std::string text = "<OFX><INVSTMTRS><INVTRANLIST>";
  for (int i = 0; i < 4; ++i)
    text += std::string("<BUYSTOCK><SECID><UNIQUEID>") + (i % 2 ? "2" : "1") + "<UNIQUEIDTYPE>CUSIP</SECID>"
            "<TOTAL>-1</BUYSTOCK>";
  text += "</INVTRANLIST></INVSTMTRS><SECLIST>";
  for (const auto& [id, name] : {std::pair{"1", one}, std::pair{"2", two}})
    text += std::string("<STOCKINFO><SECINFO><SECID><UNIQUEID>") + id + "<UNIQUEIDTYPE>CUSIP</SECID><SECNAME>" +
            name + "<TICKER>" + name + "</SECINFO></STOCKINFO>";
  ASSERT_EQ(Read(text + "</SECLIST></OFX>"), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Utf8(T(i).SecurityName()), i % 2 ? two : one);
    EXPECT_EQ(T(i).SecurityName().data(), T(i % 2).SecurityName().data());
    EXPECT_EQ(T(i).Ticker().data(), T(i % 2).Ticker().data());
  }
}

// An entry left without its </SECINFO> is registered when the next one starts, and lends
// it nothing.
TEST_F(OFXParserTest, SecurityEntryWithoutEndTagEndsAtTheNext) {
  ASSERT_EQ(Read("<OFX><INVSTMTRS><BUYSTOCK><UNIQUEID>111<UNIQUEIDTYPE>CUSIP<TOTAL>-1</BUYSTOCK>"
                 "<BUYMF><UNIQUEID>222<UNIQUEIDTYPE>CUSIP<TOTAL>-2</BUYMF></INVSTMTRS><SECLIST>\n"
                 "<STOCKINFO><SECINFO><SECID><UNIQUEID>111<UNIQUEIDTYPE>CUSIP</SECID><SECNAME>One Corp<TICKER>ONE\n"
                 "</STOCKINFO><MFINFO><SECINFO><SECID><UNIQUEID>222<UNIQUEIDTYPE>CUSIP</SECID><SECNAME>Two Fund\n"
                 "</MFINFO></SECLIST></OFX>"),
            2);
  EXPECT_EQ(Utf8(T(0).SecurityName()), "One Corp");
  EXPECT_EQ(Utf8(T(0).Ticker()), "ONE");
  EXPECT_EQ(Utf8(T(1).SecurityName()), "Two Fund");
  EXPECT_EQ(Utf8(T(1).Ticker()), "");
}

// A security list left without its end tags ends with the input or at the next statement,
// its last entry registered, and takes none of that statement's identifiers for its own.
TEST_F(OFXParserTest, SecurityListWithoutEndTagsEndsAtTheNextStatementOrTheInputsEnd) {
  const std::string buy = "<INVSTMTRS><BUYSTOCK><UNIQUEID>111<UNIQUEIDTYPE>CUSIP<TOTAL>-1</BUYSTOCK>";
  const std::string entry =
      "<SECLIST><STOCKINFO><SECINFO><SECID><UNIQUEID>111<UNIQUEIDTYPE>CUSIP</SECID><SECNAME>One Corp<TICKER>ONE\n";
  const std::string sell = "<INVSTMTRS><SELLSTOCK><UNIQUEID>222<UNIQUEIDTYPE>CUSIP<TOTAL>1</SELLSTOCK>";
  for (const std::string& text : {"<OFX>" + buy + "</INVSTMTRS>" + entry + "</SECLISTMSGSRSV1></OFX>",
                                  "<OFX>" + entry + buy + "</INVSTMTRS>" + sell + "</INVSTMTRS></OFX>"}) {
    SCOPED_TRACE(text);
    TearDown();
    SetUp();
    ASSERT_GE(Read(text), 1);
    EXPECT_EQ(Utf8(T(0).SecurityName()), "One Corp");
    EXPECT_EQ(Utf8(T(0).Ticker()), "ONE");
    EXPECT_EQ(statement::Securities().Count(), 1);
  }
  EXPECT_EQ(Utf8(T(1).SecurityName()), "");
}

TEST_F(OFXParserTest, InvestmentAggregateWithoutEndTagCompletesThePrevious) {
  ASSERT_EQ(Read("<OFX><INVSTMTRS><INVTRANLIST>\n<BUYMF><INVTRAN><FITID>1</INVTRAN><TOTAL>-1\n"
                 "<sellmf><INVTRAN><FITID>2</INVTRAN><TOTAL>2\n</INVTRANLIST></INVSTMTRS>"),
            2);
  EXPECT_EQ(Utf8(T(0).InvestmentAction()), "BUYMF");
  EXPECT_DOUBLE_EQ(T(0).Amount(), -1);
  EXPECT_EQ(Utf8(T(1).InvestmentAction()), "SELLMF");
  EXPECT_EQ(Utf8(T(1).Reference()), "2");
}

// A transaction deleted in a text editor leaves its opening line, or its opening and closing
// lines: the empty aggregate is no transaction, so no row dated 30 December 1899 appears.
TEST_F(OFXParserTest, EmptyTransactionAggregateIsNoTransaction) {
  const std::string one = "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20240102\n<TRNAMT>-1\n<NAME>ONE\n</STMTTRN>\n";
  const std::string two = "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20240103\n<TRNAMT>-2\n<NAME>TWO\n</STMTTRN>";
  for (const char* left : {"<STMTTRN>\n", "<STMTTRN>\n</STMTTRN>\n", "\t<STMTTRN>\n\t\t\n\t</STMTTRN>\n",
                                  "<STMTTRN><NAME></NAME><MEMO></MEMO></STMTTRN>\n", "<STMTTRN><TRNAMT>\n"}) {
    SCOPED_TRACE(left);
    TearDown();
    SetUp();
    ASSERT_EQ(Read(BankStatement(one + left + two)), 2);
    EXPECT_EQ(Utf8(T(0).Payee()), "ONE");
    EXPECT_EQ(Utf8(T(1).Payee()), "TWO");
    EXPECT_EQ(T(1).Row(), 2);
  }
  // The same of an investment transaction: its kind alone is no value.
  TearDown();
  SetUp();
  ASSERT_EQ(Read("<OFX><INVSTMTRS><INVTRANLIST>\n<BUYMF><INVTRAN><FITID>1</INVTRAN><TOTAL>-1</BUYMF>\n<TRANSFER>\n"
                 "</TRANSFER>\n<SELLMF>\n<SELLMF><INVTRAN><FITID>2</INVTRAN><TOTAL>2</SELLMF>\n"
                 "</INVTRANLIST></INVSTMTRS></OFX>"),
            2);
  EXPECT_EQ(Utf8(T(0).Reference()), "1");
  EXPECT_EQ(Utf8(T(1).Reference()), "2");
  // One value is enough to keep it, however odd the rest.
  TearDown();
  SetUp();
  ASSERT_EQ(Read(BankStatement(one + "<STMTTRN>\n<TRNTYPE>DEBIT\n</STMTTRN>\n" + two)), 3);
  EXPECT_EQ(Utf8(T(1).TransType()), "DEBIT");
}

// A transaction left without its end tag ends with its list, or where the list's end tag
// is missing too, at what follows the list: the positions, balances and securities that
// follow hold the same tags and are no part of it.
TEST_F(OFXParserTest, TransactionListEndCompletesAnOpenTransaction) {
  const std::string income =
      "<OFX><INVSTMTRS><INVTRANLIST>\n<INCOME><INVTRAN><FITID>I1<MEMO>Dividend</INVTRAN>"
      "<SECID><UNIQUEID>111</SECID><TOTAL>2\n";
  const std::string positions =
      "<INVPOSLIST><POSSTOCK><INVPOS><SECID><UNIQUEID>999</SECID><UNITS>77<UNITPRICE>8<MEMO>Position</INVPOS>"
      "</POSSTOCK></INVPOSLIST>\n";
  const std::string balances = "<INVBAL><BALLIST><BAL><NAME>Cash<VALUE>5</BAL></BALLIST></INVBAL>\n";
  const std::string securities = "<SECLIST><SECINFO><SECID><UNIQUEID>999</SECID><UNITPRICE>8<MEMO>Entry</SECINFO>\n";
  // Open orders and the 401(k) aggregates, which follow the balances in a retirement plan's
  // statement.
  const std::string orders =
      "<INVOOLIST><OOBUYSTOCK><OO><FITID>O1<SECID><UNIQUEID>999</SECID><UNITS>77<MEMO>Order</OO>"
      "<BUYTYPE>BUY</OOBUYSTOCK></INVOOLIST>\n";
  const std::string plan =
      "<INV401K><EMPLOYERNAME>Acme<CONTRIBINFO><CONTRIBSECURITY><SECID><UNIQUEID>999</SECID>"
      "<PRETAXCONTRIBPCT>5</CONTRIBSECURITY></CONTRIBINFO></INV401K>\n";
  const std::string planBalance = "<INV401KBAL><CASHBAL>1<PRETAX>998<TOTAL>999</INV401KBAL>\n";
  const std::string bank =
      "</INVSTMTRS><STMTRS><BANKTRANLIST><STMTTRN><TRNAMT>-3<NAME>Shop\n</BANKTRANLIST>\n"
      "<LEDGERBAL><BALAMT>10</LEDGERBAL><BALLIST><BAL><NAME>Other<VALUE>1</BAL></BALLIST></STMTRS>";
  for (const std::string& text : {income + "</INVTRANLIST>\n" + positions + balances + bank,
                                  income + positions + balances + bank, income + balances + bank,
                                  income + orders + bank, income + plan + bank, income + planBalance + bank,
                                  income + securities}) {
    SCOPED_TRACE(text);
    TearDown();
    SetUp();
    ASSERT_GE(Read(text), 1);
    EXPECT_EQ(Utf8(T(0).SecurityID()), "111");
    EXPECT_DOUBLE_EQ(T(0).Quantity(), 0);
    EXPECT_DOUBLE_EQ(T(0).Price(), 0);
    EXPECT_EQ(Utf8(T(0).Memo()), "Dividend");
    EXPECT_EQ(Utf8(T(0).Payee()), "");
    EXPECT_DOUBLE_EQ(T(0).Amount(), 2);
  }
  ASSERT_EQ(FItems.size(), 1u);  // the last text, whose input ends in the security list
  // A bank or card statement's list left open ends at the pending transactions, the
  // balance list or the card's rewards, which are no part of its last transaction.
  const std::string openList = "<BANKTRANLIST><STMTTRN><TRNAMT>-3<NAME>Shop\n";
  for (const std::string& statement :
       {bank,
        "</INVSTMTRS><STMTRS>" + openList +
            "<BANKTRANLISTP><STMTTRNP><TRNAMT>-99<NAME>Pending</STMTTRNP></BANKTRANLISTP></STMTRS>",
        "</INVSTMTRS><STMTRS>" + openList +
            "<LEDGERBAL><BALAMT>10</LEDGERBAL><BALLIST><BAL><NAME>Other<VALUE>1</BAL></BALLIST></STMTRS>",
        "</INVSTMTRS><CCSTMTRS>" + openList +
            "<LEDGERBAL><BALAMT>10</LEDGERBAL><REWARDINFO><NAME>Points<REWARDBAL>5</REWARDINFO></CCSTMTRS>"}) {
    SCOPED_TRACE(statement);
    TearDown();
    SetUp();
    ASSERT_EQ(Read(income + positions + statement), 2);
    EXPECT_EQ(Utf8(T(1).Payee()), "Shop");
    EXPECT_DOUBLE_EQ(T(1).Amount(), -3);
  }
}

// The progress calls and deliveries, in order, as "L<mode>:<progress>" and "V<payee>".
class OFXCallbackTest : public OFXReadTest {
 protected:
  int ReadLogged(std::function<bool(int, int)> answer) {
    TStrings lines;
    EXPECT_EQ(platform::LoadTextLines(platform::U(Data("no_end_tags.ofx")), lines), platform::TTextReadStatus::Ok);
    FLines = lines;
    return TOFXParser::ParseStrings(
        FLines, u"no_end_tags.ofx",
        [&](int mode, int progress) {
          FLog.push_back("L" + std::to_string(mode) + ":" + std::to_string(progress));
          return answer(mode, progress);
        },
        [&](std::unique_ptr<TParsedTransaction> T) {
          FLog.push_back("V" + Utf8(T->Payee()));
          FDelivering = true;
          FItems.push_back(std::move(T));
        });
  }
  // The log from the first delivery on.
  std::vector<std::string> DeliveryLog() const {
    auto first = std::find_if(FLog.begin(), FLog.end(), [](const std::string& s) { return s[0] == 'V'; });
    return {first, FLog.end()};
  }
  std::vector<std::string> FLog;
  bool FDelivering = false;
};

TEST_F(OFXCallbackTest, ProgressIsReportedBeforeReadingWhileReadingAndAfterDelivery) {
  ASSERT_EQ(ReadLogged([](int, int) { return true; }), 3);
  EXPECT_EQ(FLog.front(), "L0:0");
  EXPECT_EQ(DeliveryLog(), (std::vector<std::string>{"VONE", "L1:0", "VTWO", "L1:1", "VTHREE", "L1:0", "L2:0"}));
  // While reading, mode 1 reports the number of transactions built so far.
  std::vector<std::string> reading(FLog.begin() + 1, FLog.end() - DeliveryLog().size());
  ASSERT_FALSE(reading.empty());
  EXPECT_EQ(reading.front(), "L1:0");
  EXPECT_EQ(reading.back(), "L1:3");
  EXPECT_NE(std::find(reading.begin(), reading.end(), "L1:2"), reading.end());
}

TEST_F(OFXCallbackTest, FalseWhileReadingStopsAndDeliversWhatWasBuilt) {
  ASSERT_EQ(ReadLogged([&](int mode, int progress) { return FDelivering || !(mode == 1 && progress == 2); }), 2);
  EXPECT_EQ(DeliveryLog(), (std::vector<std::string>{"VONE", "L1:0", "VTWO", "L1:1", "L2:0"}));
}

TEST_F(OFXCallbackTest, FalseWhileDeliveringSkipsTheRestOfThatAccount) {
  ASSERT_EQ(ReadLogged([&](int mode, int) { return !(FDelivering && mode == 1); }), 3);
  EXPECT_EQ(DeliveryLog(), (std::vector<std::string>{"VONE", "L1:0", "VTHREE", "L1:0", "L2:0"}));
  // The transaction not handed over stays with its account, which frees it.
  ASSERT_EQ(FItems.size(), 2u);
  EXPECT_EQ(FItems[0]->Account()->Transactions().size(), 2u);
}

TEST_F(OFXCallbackTest, AnExceptionFromTheHostStillEndsTheReading) {
  TStrings lines;
  ASSERT_EQ(platform::LoadTextLines(platform::U(Data("no_end_tags.ofx")), lines), platform::TTextReadStatus::Ok);
  EXPECT_THROW(TOFXParser::ParseStrings(
                   lines, u"x.ofx",
                   [&](int mode, int progress) {
                     FLog.push_back("L" + std::to_string(mode) + ":" + std::to_string(progress));
                     return true;
                   },
                   [](std::unique_ptr<TParsedTransaction>) { throw std::runtime_error("host failure"); }),
               std::runtime_error);
  EXPECT_EQ(FLog.back(), "L2:0");
  // The transaction being handed over was freed; the others stay listed in their accounts.
  size_t listed = 0;
  for (const TParsedAccount* account : statement::AccountRegistry()) listed += account->Transactions().size();
  EXPECT_EQ(listed, 2u);
}

TEST_F(OFXParserTest, HostMayFreeEachTransactionAsItArrives) {
  TStrings lines;
  ASSERT_EQ(platform::LoadTextLines(platform::U(Data("no_end_tags.ofx")), lines), platform::TTextReadStatus::Ok);
  int delivered = 0;
  EXPECT_EQ(TOFXParser::ParseStrings(lines, u"x.ofx", nullptr,
                                     [&](std::unique_ptr<TParsedTransaction> T) {
                                       ++delivered;
                                       T.reset();
                                     }),
            3);
  EXPECT_EQ(delivered, 3);
  for (const TParsedAccount* account : statement::AccountRegistry()) EXPECT_FALSE(account->HasTransactions());
}

TEST_F(OFXParserTest, WithoutViewCallbackTransactionsStayWithTheirAccounts) {
  TStrings lines;
  ASSERT_EQ(platform::LoadTextLines(platform::U(Data("no_end_tags.ofx")), lines), platform::TTextReadStatus::Ok);
  EXPECT_EQ(TOFXParser::ParseStrings(lines, u"x.ofx", nullptr, nullptr), 3);
  const auto& accounts = statement::AccountRegistry();
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[0]->Transactions().size(), 2u);
  EXPECT_EQ(accounts[1]->Transactions().size(), 1u);
}

TEST_F(OFXParserTest, DispatchHandsOfxFamilyFilesToTheReader) {
  TStrings lines = Lines(BankStatement("<STMTTRN><TRNAMT>1</STMTTRN>"));
  for (const char16_t* name : {u"/tmp/a.QBO", u"b.qfx", u"c.ofc", u"d.aso", u"e.ofx"}) {
    SCOPED_TRACE(Utf8(name));
    int delivered = 0;
    EXPECT_EQ(statement::TParserHelper::GetImportTransactions(
                  lines, name, u"", nullptr, [&](std::unique_ptr<TParsedTransaction>) { ++delivered; }, nullptr,
                  nullptr, nullptr, u""),
              1);
    EXPECT_EQ(delivered, 1);
  }
}

TEST_F(OFXParserTest, MalformedInputEndsWithoutFailing) {
  const std::string longTag = "<OFX><STMTRS><STMTTRN><NAME>" + std::string(20000, '<') + std::string(20000, '>');
  const std::string manyLines = "<OFX><STMTRS><STMTTRN><NAME" + std::string(5000, '\n') + "x>";
  struct Case {
    std::string text;
    int built;
  } cases[] = {
      {"<OFX>>>>><<<<", 0},
      {"<OFX><", 0},
      {"<OFX><STMTRS><STMTTRN><NAME", 0},
      {"<OFX><STMTRS><STMTTRN><NAME>open at the end", 0},  // an open transaction is not completed
      {"<OFX>&#;&#x;&&&;&#99999999999;&#xD800;", 0},
      {"<OFX><STMTRS><STMTTRN><NAME><![CDATA[never closed\nmore</STMTTRN>", 0},  // the end tag is inside
      {"<OFX><STMTRS><STMTTRN><NAME><![CDA\nTA[x]]></STMTRS>", 1},
      {"<OFX><STMTRS><STMTTRN><TRNAMT>1e400<DTPOSTED>99999999999999.99999999999[</STMTTRN>", 1},
      {"<OFX></STMTRS></STMTTRN></CCACCTTO><ACCTID>x</LEDGERBAL><BALAMT>1</SECLIST></SECINFO>", 0},
      {"<OFX><CCSTMTRS><CCACCTTO><ACCTID>a<ACCTID>b<ACCTID>a<STMTTRN><TRNAMT>1</CCSTMTRS>", 1},
      {"<OFX><STMTRS><STMTTRN><STMTTRN><STMTTRN></STMTRS></STMTRS><STMTTRN>", 0},  // empty: no transactions
      {"<OFX><STMTRS><STMTTRN><FITID>1<STMTTRN><FITID>2<STMTTRN><FITID>3</STMTRS></STMTRS><STMTTRN>", 3},
      {"<OFX><><//><</>><STMTRS><BUYSTOCK><SELLSTOCK></BUYSTOCK></>", 0},
      {"<OFX><><//><</>><STMTRS><BUYSTOCK><UNITS>1<SELLSTOCK><UNITS>2</BUYSTOCK></>", 2},
      {longTag + "</STMTRS>", 1},
      {manyLines + "</STMTRS>", 0},  // "<NAMEx>" is no field: the aggregate is empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    FItems.clear();
    EXPECT_EQ(Read(c.text), c.built);
  }
}

}  // namespace
