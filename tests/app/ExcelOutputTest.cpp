#include "app/ExcelOutput.h"

#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>

#include "AppFixture.h"
#include "Source/TestExcelFile.h"
#include "app/CSVHelper.h"
#include "statement/DateHelper.h"

namespace {

using app::TExcelOutput;
using vvtest::TTestExcelFile;

double Date(int y, int m, int d) {
  platform::TDateTime t = 0;
  platform::TryEncodeDate(y, m, d, t);
  return t;
}

int Column(std::u16string_view title, int occurrence = 1) {
  const app::TStrings& header = app::TParsedTransactionView::Header();
  for (size_t i = 0; i < header.size(); ++i)
    if (header[i] == title && --occurrence == 0) return int(i + 1);
  return -1;
}

// The converter over a double of the entry object: the last one made stays for inspection.
class ExcelOutputTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app::TCSVHelper::FillCSVTargets(nullptr);
    saved = TExcelOutput::Factory();
    TExcelOutput::Factory() = [this] {
      auto file = std::make_shared<TTestExcelFile>();
      if (prepare) prepare(*file);
      last = file;
      return std::shared_ptr<vv::TExcelFile>(file);
    };
  }
  void TearDown() override { TExcelOutput::Factory() = saved; }

  statement::TParsedTransaction* Add(double date, double amount, std::u16string payee, std::u16string id = u"") {
    auto* T = new statement::TParsedTransaction();
    T->SetDate(date);
    T->SetAmount(amount);
    T->SetPayee(payee);
    T->SetMappedPayee(payee);
    if (!id.empty()) T->SetReference(id);
    owned.emplace_back(T);
    list.push_back(T);
    return T;
  }
  bool Create(const std::u16string& target) {
    return app::TCSVHelper::CreateExcel(uint8_t(app::TCSVHelper::XLSExcel), list, target);
  }
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Work("")))
      names.push_back(e.path().filename().string());
    return names;
  }

  TExcelOutput::TFactory saved;
  std::function<void(TTestExcelFile&)> prepare;
  std::shared_ptr<TTestExcelFile> last;
  std::vector<std::unique_ptr<statement::TParsedTransaction>> owned;
  app::TTransactionList list;
};

TEST_F(ExcelOutputTest, DatePatternsUseTheParsersLetters) {
  struct Case {
    std::u16string output, pattern;
  } cases[] = {
      {u"DD\"/\"MM\"/\"YYYY", u"dd\"/\"MM\"/\"yyyy"},
      {u"MM\"/\"DD\"/\"YYYY", u"MM\"/\"dd\"/\"yyyy"},
      {u"YYYY\"-\"MM\"-\"DD", u"yyyy\"-\"MM\"-\"dd"},
      {u"YYYY/MM/DD", u"yyyy/MM/dd"},
      {u"yyyy-mm-dd hh:nn", u"yyyy-MM-dd HH:mm"},
      {u"d 'Mon' yy hh:mm", u"d 'Mon' yy HH:mm"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.pattern, TExcelOutput::DatePattern(c.output));
}

TEST_F(ExcelOutputTest, DigitsThatANumberWouldChangeStayText) {
  // Also identifiers in exponent form, such as a security's "12345E101", which would become
  // 1.2345E+105, and such digits grouped by thousands separators, which the typing drops: a memo
  // "0,397684189988721" became 397684189988721. A date the layouts write, with the culture's
  // date separator, is no such text. Nor is a number of the layouts: they cut theirs to the 15
  // significant digits a number cell keeps, which a signed or decimal text beyond them would lose.
  for (std::u16string t : {u"0012345", u"00", u"123456789012", u"4111111111111111", u"12345E101", u"1e5",
                           u"-2.5E-3", u".5E+2", u"0,397684189988721", u"487265,390369490", u"1,234,567,890,123",
                           u"0 123", u"0\u00A0123", u"00'123", u"0\u202F123", u"123\u202F456\u202F789\u202F012",
                           u"0\u2019123", u"-12345678901234567", u"+4912345678901234", u"0.12345678901234567",
                           u"1234567890.12345678", u"12345678901234567%", u"-0012345678901234.56",
                           u"-1,234,567,890,123,456,789", u"+1 234 567 890 123 456.78",
                           // As the typing reads them: blanks around, grouped, "%" in front.
                           u" 12345678901234567", u" 0012345", u"123456789012 ", u"-1,234,567,890,123,456",
                           u"1,234,567,890,123,456.78", u"%12345678901234567", u"12345678901234567 %"})
    EXPECT_TRUE(TExcelOutput::KeepAsText(t));
  for (std::u16string t : {u"0", u"12345678901", u"", u"-0012", u"0.50", u"1 2", u"E5", u"5E", u"1E5E2",
                           u"1.2.3E4", u"CHECKING", u"1E 5", u"1,000", u"1053,105", u",0123", u"0123,",
                           u"0,12a", u"0.123,5", u"05/01/2024", u"05-01-2024", u"05.01.2024", u"2024/01/05",
                           u"-123456789012346.00", u"-100000000000000000000.00", u"999999999999.990000",
                           u"0.000000000000001", u"-1.2.3", u"-", u".", u" 0.50 ", u"-1,234.50", u"%", u" "})
    EXPECT_FALSE(TExcelOutput::KeepAsText(t));
  EXPECT_EQ(vv::TFileFormats::Xlsx, TExcelOutput::FileFormat(u"out.XLSX"));
  EXPECT_EQ(vv::TFileFormats::Xls, TExcelOutput::FileFormat(u"out.xls"));
}

TEST_F(ExcelOutputTest, HeaderAndRowsAreTypedCells) {
  app::TParsedTransactionView::SetOutputDateFormat(u"DD\"/\"MM\"/\"YYYY");
  Add(Date(2024, 3, 5), -12.5, u"=HYPERLINK(\"http://x\",\"y\")", u"000123456789");
  Add(Date(2024, 12, 31), 1000, u"{=A1}", u"4111111111111111")->SetSecurityID(u"12345E101");
  ASSERT_TRUE(Create(WorkU("out.xls")));
  ASSERT_NE(nullptr, last);
  EXPECT_EQ(std::vector<vv::TFileFormats>{vv::TFileFormats::Xls}, last->SavedFormats);

  const app::TStrings& header = app::TParsedTransactionView::Header();
  ASSERT_EQ(26u, header.size());
  for (size_t c = 0; c < header.size(); ++c) {
    const TTestExcelFile::TCell* cell = last->Cell(1, int(c + 1));
    ASSERT_NE(nullptr, cell) << c;
    EXPECT_EQ(header[c], cell->Value.AsString().Value());
  }
  const int date = Column(u"Date"), amount = Column(u"Amount"), name = Column(u"Name");
  const int id = Column(u"Unique Trans. ID", 2);
  // 05/03/2024 written as DD/MM/YYYY is 5 March although the culture reads month first.
  ASSERT_TRUE(last->Cell(2, date)->Value.IsDateTime());
  EXPECT_DOUBLE_EQ(Date(2024, 3, 5), last->Cell(2, date)->Value.AsDateTime());
  EXPECT_DOUBLE_EQ(Date(2024, 12, 31), last->Cell(3, date)->Value.AsDateTime());
  ASSERT_TRUE(last->Cell(2, amount)->Value.IsNumber());
  EXPECT_DOUBLE_EQ(-12.5, last->Cell(2, amount)->Value.AsNumber());
  EXPECT_EQ(u"=HYPERLINK(\"http://x\",\"y\")", last->Cell(2, name)->Value.AsString().Value());
  EXPECT_EQ(u"{=A1}", last->Cell(3, name)->Value.AsString().Value());
  EXPECT_EQ(u"000123456789", last->Cell(2, id)->Value.AsString().Value());
  EXPECT_EQ(u"4111111111111111", last->Cell(3, id)->Value.AsString().Value());
  EXPECT_EQ(u"12345E101", last->Cell(3, Column(u"Security ID"))->Value.AsString().Value());
  EXPECT_EQ(nullptr, last->Cell(2, 10));
  EXPECT_EQ(nullptr, last->Cell(4, 1));
  // The process-wide decimal separator is back.
  EXPECT_EQ(u'.', platform::FormatSettings().DecimalSeparator);
}

// With a decimal comma and a point for thousands, the amounts written with a decimal point
// are still read as numbers, and the comma is the separator again afterwards.
TEST_F(ExcelOutputTest, ADecimalCommaCultureGetsNumbersAndItsSeparatorBack) {
  platform::SetCulture(u"de-DE");
  ASSERT_EQ(u',', platform::FormatSettings().DecimalSeparator);
  Add(Date(2024, 3, 5), -1234567.5, u"a")->SetPrice(1.25);
  ASSERT_TRUE(Create(WorkU("comma.xls")));
  const struct {
    int column;
    double value;
  } cases[] = {{Column(u"Amount"), -1234567.5}, {Column(u"Withdrawal"), 1234567.5}, {Column(u"Price"), 1.25}};
  for (const auto& c : cases) {
    const TTestExcelFile::TCell* cell = last->Cell(2, c.column);
    ASSERT_NE(nullptr, cell) << c.column;
    ASSERT_TRUE(cell->Value.IsNumber()) << c.column;
    EXPECT_DOUBLE_EQ(c.value, cell->Value.AsNumber()) << c.column;
  }
  EXPECT_EQ(u',', platform::FormatSettings().DecimalSeparator);
}

// A user in any culture, with any of the window's date formats, gets each date as that date
// (a day of 12 or less not read month first, nothing left as text) and each amount as that
// number, whatever the culture's own date order and separators.
TEST_F(ExcelOutputTest, DatesAndAmountsAreTheSameCellsInEveryCultureAndDateFormat) {
  Add(Date(2024, 3, 5), -1234.5, u"a");
  Add(Date(2024, 12, 31), 1000000.25, u"b");
  const int date = Column(u"Date"), amount = Column(u"Amount");
  for (const char16_t* culture : {u"en-US", u"en-GB", u"de-DE", u"fr-FR", u"nl-NL", u"pl-PL", u"ja-JP"}) {
    for (const char16_t* format : {u"YYYY-MM-DD", u"MM/DD/YYYY", u"DD/MM/YYYY", u"YYYY/MM/DD"}) {
      SCOPED_TRACE(std::string(culture, culture + 5) + " " + std::string(format, format + 10));
      platform::SetCulture(culture);
      app::TParsedTransactionView::SetOutputDateFormat(statement::TDateHelper::NormalizeDateFormat(format));
      ASSERT_TRUE(Create(WorkU("cultures.xls")));
      const struct {
        int row;
        double date, amount;
      } rows[] = {{2, Date(2024, 3, 5), -1234.5}, {3, Date(2024, 12, 31), 1000000.25}};
      for (const auto& r : rows) {
        const TTestExcelFile::TCell* d = last->Cell(r.row, date);
        const TTestExcelFile::TCell* a = last->Cell(r.row, amount);
        ASSERT_TRUE(d && a);
        ASSERT_TRUE(d->Value.IsDateTime());
        EXPECT_DOUBLE_EQ(r.date, d->Value.AsDateTime());
        ASSERT_TRUE(a->Value.IsNumber());
        EXPECT_DOUBLE_EQ(r.amount, a->Value.AsNumber());
      }
    }
  }
}

TEST_F(ExcelOutputTest, NoTransactionsGiveTheHeaderAlone) {
  ASSERT_TRUE(Create(WorkU("empty.xls")));
  EXPECT_NE(nullptr, last->Cell(1, 26));
  EXPECT_EQ(nullptr, last->Cell(2, 1));
  EXPECT_EQ("half a workbook", apptest::Slurp(Work("empty.xls")));
}

// A save that fails, by the row check or by a plain exception of the lower layers, leaves the
// user's file as it was and nothing else in the folder.
TEST_F(ExcelOutputTest, AFailedSaveKeepsTheExistingFileAndLeavesNothingBehind) {
  struct Case {
    const char* what;
    std::function<void(TTestExcelFile&)> prepare;
    std::string reason;
  } cases[] = {
      {"row check", [](TTestExcelFile& f) { f.MaxRows = 2; },
       "Too many rows (3): The maximum number of rows supported by this file format is 65536."},
      {"zip layer", [](TTestExcelFile& f) { f.OnSave = [] { throw std::runtime_error("Zip write error"); }; },
       "Zip write error"},
      {"memory", [](TTestExcelFile& f) { f.OnSave = [] { throw std::bad_alloc(); }; },
       "Not enough memory to save the file"},
  };
  Add(Date(2024, 1, 1), 1, u"a");
  Add(Date(2024, 1, 2), 2, u"b");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    apptest::Spit(Work("kept.xls"), "the user's workbook");
    prepare = c.prepare;
    EXPECT_FALSE(Create(WorkU("kept.xls")));
    EXPECT_EQ(c.reason, app::TCSVHelper::LastError());
    EXPECT_EQ("the user's workbook", apptest::Slurp(Work("kept.xls")));
    EXPECT_EQ(std::vector<std::string>{"kept.xls"}, FolderEntries());
  }
  prepare = nullptr;
  EXPECT_TRUE(Create(WorkU("kept.xls")));
  EXPECT_EQ("half a workbook", apptest::Slurp(Work("kept.xls")));
}

// More transactions than a sheet has rows are refused with the row count and the format's
// limit, not with the engine's index error at the first row past the grid. A count that fills
// the sheet exactly passes the check and reaches the workbook, which stops the save here.
TEST_F(ExcelOutputTest, MoreRowsThanTheFormatHoldsAreRefusedByTheirCount) {
  TExcelOutput::Factory() = []() -> std::shared_ptr<vv::TExcelFile> { throw std::runtime_error("workbook made"); };
  const struct {
    const char* file;
    size_t transactions;
    std::string reason;
  } cases[] = {
      {"full.xls", 65535, "workbook made"},
      {"many.xls", 65536, "Too many rows (65537): The maximum number of rows supported by this file format is 65536."},
      {"full.xlsx", 1048575, "workbook made"},
      {"many.xlsx", 1048576,
       "Too many rows (1048577): The maximum number of rows supported by this file format is 1048576."},
  };
  statement::TParsedTransaction* T = Add(Date(2024, 1, 1), 1, u"a");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    app::TTransactionList many(c.transactions, T);
    std::string error;
    EXPECT_FALSE(TExcelOutput::Write(many, WorkU(c.file), error));
    EXPECT_EQ(c.reason, error);
    EXPECT_TRUE(FolderEntries().empty());
  }
}

TEST_F(ExcelOutputTest, TheWindowSaysCannotSaveWhenTheFolderIsMissing) {
  Add(Date(2024, 1, 1), 1, u"a");
  apptest::TFakeFrontEnd frontEnd;
  app::IFrontEnd* previous = app::SetFrontEnd(&frontEnd);
  EXPECT_FALSE(app::TCSVHelper::SaveCSV(uint8_t(app::TCSVHelper::XLSExcel), list,
                                        WorkU("no such folder/out.xls"), false));
  app::SetFrontEnd(previous);
  ASSERT_FALSE(frontEnd.messages.empty());
  EXPECT_EQ(u"Cannot save to this file", frontEnd.messages.back().text);
  EXPECT_FALSE(app::TCSVHelper::LastError().empty());
}

}  // namespace
