// The engine's workbook reader: real .xls files read as their cells display, and the
// Excel-to-IIF command run over them through the window model.
#include "app/xls_workbook_texts.h"

#include <filesystem>
#include <string>

#include "AppFixture.h"
#include "Source/XlsAdapter/Model/XlsFile.h"
#include "app/excel_to_iif.h"
#include "app/fm_form_main.h"
#include "platform/Paths.h"

namespace apptest {
namespace {

using app::TSheetRows;

std::string Book() { return std::string(BM_TEST_DATA) + "/xls_open/book.xls"; }

class XlsWorkbookTexts : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    previous = app::SetWorkbookTexts(&reader);
  }
  void TearDown() override {
    app::SetWorkbookTexts(previous);
    AppTest::TearDown();
  }
  // The reader's error for a file, or "read".
  std::string ErrorOf(const std::string& file) {
    try {
      reader.ActiveSheetRows(platform::U(file));
    } catch (const std::exception& e) {
      return e.what();
    }
    return "read";
  }
  app::TXlsWorkbookTexts reader;
  app::IWorkbookTexts* previous = nullptr;
};

// book.xls's first sheet as it displays; its second sheet is never read.
const TSheetRows kBookRows = {
    {u"!TRNS", u"DATE", u"NAME", u"AMOUNT", u"COUNT"},
    {u"TRNS", u"03/05/2024", u"Caf\u00E9 \u0141\u00F3d\u017A", u"-1,234.50", u"3"},
    {},
    {u"SPL", u"2024-12-31", u"", u"25%", u"", u"1.5"},
    {u"ENDTRNS"},
};

TEST_F(XlsWorkbookTexts, AnotherWritersWorkbookReadsAsItsActiveSheetDisplays) {
  EXPECT_EQ(reader.ActiveSheetRows(platform::U(Book())), kBookRows);
}

TEST_F(XlsWorkbookTexts, OurOwnWorkbookGivesItsCellsBack) {
  const std::string file = Work("own.xls");
  {
    vv::TXlsFile book;
    book.NewFile(1);
    book.SetCellFromString(1, 1, u"!ACCNT");
    book.SetCellFromString(1, 3, u"Checking");
    book.SetCellFromString(3, 2, u"-12.5");
    book.SetCellFromString(3, 3, u"Caf\u00E9");
    book.SetCellFromString(3, 4, u"03/05/2024");
    book.SetCellFromString(3, 5, u"0");
    book.Save(platform::U(file));
  }
  // Its window shows zero values, so a 0 amount stays "0".
  const TSheetRows expected = {{u"!ACCNT", u"", u"Checking"}, {}, {u"", u"-12.5", u"Caf\u00E9", u"3/5/2024", u"0"}};
  EXPECT_EQ(reader.ActiveSheetRows(platform::U(file)), expected);
}

// A workbook in the 1904 date system (as Mac spreadsheets save) whose second sheet is the
// active one and hides zero values: the cells show as in that sheet's own window.
TEST_F(XlsWorkbookTexts, TheActiveSheetShowsInTheWorkbooksDateSystemAndWindow) {
  const std::string file = Work("mac.xls");
  {
    vv::TXlsFile book;
    book.NewFile(2);
    book.SetCellFromString(1, 1, u"first sheet");
    book.Set_ActiveSheet(2);
    book.Set_OptionsDates1904(true);
    book.Set_HideZeroValues(true);
    book.SetCellFromString(1, 1, u"TRNS");
    book.SetCellFromString(1, 2, u"03/05/2024");
    book.SetCellFromString(1, 3, u"0");
    book.SetCellFromString(1, 4, u"-12.5");
    book.Save(platform::U(file));
  }
  const TSheetRows expected = {{u"TRNS", u"3/5/2024", u"", u"-12.5"}};
  EXPECT_EQ(reader.ActiveSheetRows(platform::U(file)), expected);
}

TEST_F(XlsWorkbookTexts, FilesThatAreNoWorkbookThrow) {
  Spit(Work("empty.xls"), "");
  Spit(Work("text.xls"), "!TRNS\tDATE\r\n");
  const std::string book = Slurp(Book());
  Spit(Work("cut.xls"), book.substr(0, book.size() / 2));
  EXPECT_EQ(ErrorOf(Work("empty.xls")), "The file has zero bytes.");
  for (const char* name : {"text.xls", "cut.xls", "missing.xls"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(ErrorOf(Work(name)), "read");
  }
}

TEST_F(XlsWorkbookTexts, TheExcelToIIFCommandWritesTheWorkbooksSheet) {
  const std::string book = Work("statement.xls");
  std::filesystem::copy_file(Book(), book);
  TFakeFrontEnd fe;
  app::TfmMain fm(fe);
  fm.FormCreate();
  fe.openAnswers.push_back(std::vector<std::u16string>{platform::U(book)});
  fm.miExcelToIIFClick();
  const std::string target = Work("statement.IIF");
  EXPECT_EQ(Slurp(target),
            "!TRNS\tDATE\tNAME\tAMOUNT\tCOUNT\r\n"
            "TRNS\t03/05/2024\tCaf\xE9 ?\xF3" "d?\t-1,234.50\t3\r\n"
            "\r\n"
            "SPL\t2024-12-31\t\t25%\t\t1.5\r\n"
            "ENDTRNS\r\n");
  EXPECT_EQ(fe.Texts(), std::vector<std::u16string>{platform::U(target) + u" is created."});
}

}  // namespace
}  // namespace apptest
