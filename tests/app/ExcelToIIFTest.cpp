// The hidden Excel-to-IIF command, driven through the window model with a workbook reader
// that knows a few files.
#include "app/excel_to_iif.h"

#include <map>
#include <stdexcept>

#include "AppFixture.h"
#include "app/fm_form_main.h"
#include "platform/Paths.h"

namespace apptest {
namespace {

using app::TExcelToIIF;
using app::TfmMain;
using app::TSheetRows;

// Opens only the workbooks it was given; anything else fails as a damaged file does.
class TFakeWorkbooks : public app::IWorkbookTexts {
 public:
  // The fake installs itself as the process-wide reader and puts the previous one back when it is
  // destroyed.
  TFakeWorkbooks() : FPrevious(app::SetWorkbookTexts(this)) {}
  ~TFakeWorkbooks() override { app::SetWorkbookTexts(FPrevious); }
  // Every name asked for is recorded, even a refused one, so a test can show that nothing was
  // opened. A name not in books throws, which the command treats as a damaged file.
  TSheetRows ActiveSheetRows(std::u16string_view fileName) override {
    opened.emplace_back(fileName);
    auto it = books.find(std::u16string(fileName));
    if (it == books.end()) throw std::runtime_error("not a workbook");
    return it->second;
  }
  std::map<std::u16string, TSheetRows> books;
  std::vector<std::u16string> opened;

 private:
  app::IWorkbookTexts* FPrevious;
};

// Answers every Yes/No question with `answer`.
class TAnsweringFrontEnd : public TFakeFrontEnd {
 public:
  int answer = app::mrNo;
  // Each dialog is recorded as information. Only Yes/No questions get answer; plain messages get
  // mrOk.
  int MessageDialog(std::u16string_view text, bool yesNo) override {
    messages.push_back({std::u16string(text), app::TMessageKind::Information});
    return yesNo ? answer : app::mrOk;
  }
};

class ExcelToIIF : public AppTest {
 protected:
  // FormCreate runs before any command is used on the form.
  std::unique_ptr<TfmMain> Create() {
    auto fm = std::make_unique<TfmMain>(fe);
    fm->FormCreate();
    return fm;
  }
  // Runs the command choosing `file`.
  void Convert(TfmMain& fm, const std::string& file) {
    // Queues the open dialog's answer so the click proceeds. With nothing queued the dialog is
    // cancelled.
    fe.openAnswers.push_back(std::vector<std::u16string>{platform::U(file)});
    fm.miExcelToIIFClick();
  }
  std::u16string Cannot() const { return std::u16string(TExcelToIIF::CannotOpenMessage); }
  TAnsweringFrontEnd fe;
  TFakeWorkbooks workbooks;
};

// Shows how the sheet becomes kIIFBytes. Cells are joined by tabs and each row ends in CR LF, so
// an empty row becomes an empty line. A tab in a cell becomes one space, and CR LF becomes two, as
// "line\r\nbreak" gives "line  break". Non-ASCII names are written in the current ANSI code page.
const TSheetRows kIIFRows = {
    {u"!TRNS", u"TRNSID", u"TRNSTYPE", u"DATE", u"ACCNT", u"NAME", u"AMOUNT"},
    {u"TRNS", u"", u"DEPOSIT", u"03/05/2024", u"Checking", u"Caf\u00E9 \u0141\u00F3d\u017A", u"1,234.56"},
    {},  // a row with no cells between used ones
    {u"ENDTRNS"},
    {u"SPL", u"two\tparts", u"line\r\nbreak"},
};
const std::string kIIFBytes =
    "!TRNS\tTRNSID\tTRNSTYPE\tDATE\tACCNT\tNAME\tAMOUNT\r\n"
    "TRNS\t\tDEPOSIT\t03/05/2024\tChecking\tCaf\xE9 ?\xF3" "d?\t1,234.56\r\n"
    "\r\n"
    "ENDTRNS\r\n"
    "SPL\ttwo parts\tline  break\r\n";

TEST_F(ExcelToIIF, TheActiveSheetBecomesTabSeparatedAnsiLinesNextToTheWorkbook) {
  const std::string book = Work("book.xls");
  Spit(book, "workbook");
  workbooks.books[platform::U(book)] = kIIFRows;
  auto fm = Create();
  Convert(*fm, book);
  // The target is the workbook's name with ".IIF" in place of its extension, in the same folder.
  const std::string target = Work("book.IIF");
  EXPECT_EQ(Slurp(target), kIIFBytes);
  EXPECT_EQ(fe.Texts(), std::vector<std::u16string>{platform::U(target) + u" is created."});

  // In another ANSI code page the same sheet is written in that one.
  platform::SetAnsiCodePage(1250);
  // The first run left the target in place, so this run asks to overwrite, and Yes lets it write.
  fe.answer = app::mrYes;
  Convert(*fm, book);
  const std::string bytes = Slurp(target);
  // Only the name field is checked, since the rest of the line is ASCII in both code pages.
  EXPECT_NE(bytes.find("\tCaf\xE9 \xA3\xF3" "d\x9F\t"), std::string::npos);
}

TEST_F(ExcelToIIF, AnExistingTargetIsReplacedOnlyWhenTheUserSaysYes) {
  const std::string book = Work("book.xls");
  const std::string target = Work("book.IIF");
  workbooks.books[platform::U(book)] = kIIFRows;
  const std::u16string question = u"File " + platform::U(target) + u" exists. Overwrite?";
  struct Case {
    int answer;
    std::string expected;
    std::vector<std::u16string> messages;
  };
  const std::vector<Case> cases = {
      {app::mrNo, "old", {question}},
      {app::mrYes, kIIFBytes, {question, platform::U(target) + u" is created."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Each case starts from an existing target. With No it keeps "old" and the question is the
    // only message.
    Spit(target, "old");
    fe.messages.clear();
    fe.answer = c.answer;
    auto fm = Create();
    Convert(*fm, book);
    EXPECT_EQ(Slurp(target), c.expected);
    EXPECT_EQ(fe.Texts(), c.messages);
  }
}

TEST_F(ExcelToIIF, AFileThatCannotBeConvertedGivesTheMessageAndWritesNothing) {
  const std::string good = Work("good.xls");
  workbooks.books[platform::U(good)] = kIIFRows;
  // A folder with the target's name makes the write fail although the workbook reads.
  std::filesystem::create_directories(Work("good.IIF"));  // the target cannot be written
  // These files are not in books, so the fake reader throws for them.
  Spit(Work("damaged.xls"), std::string("\xD0\xCF\x11\xE0", 4));
  Spit(Work("damaged.IIF"), "old");
  Spit(Work("book.xlsx"), "PK");
  auto fm = Create();
  for (const std::string name : {"damaged.xls", "book.xlsx", "good.xls"}) {
    SCOPED_TRACE(name);
    fe.messages.clear();
    fe.answer = app::mrYes;
    Convert(*fm, Work(name));
    // Each failure gives exactly one error, and no overwrite question, although damaged.IIF exists
    // and the answer would be Yes.
    ASSERT_EQ(fe.messages.size(), 1u);  // nothing asked
    EXPECT_EQ(fe.messages[0].text, Cannot());
    EXPECT_EQ(fe.messages[0].kind, app::TMessageKind::Error);
  }
  EXPECT_EQ(Slurp(Work("damaged.IIF")), "old");
  EXPECT_FALSE(std::filesystem::exists(Work("book.IIF")));
  EXPECT_TRUE(std::filesystem::is_directory(Work("good.IIF")));
  // No ".tmp" file is left behind by a failed write.
  for (const auto& entry : std::filesystem::directory_iterator(Work("")))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();

  // Without a workbook reader nothing can be opened.
  app::IWorkbookTexts* installed = app::SetWorkbookTexts(nullptr);
  fe.messages.clear();
  Convert(*fm, good);
  app::SetWorkbookTexts(installed);
  EXPECT_EQ(fe.Texts(), std::vector<std::u16string>{Cannot()});
}

TEST_F(ExcelToIIF, TheDialogStartsBesideTheLoadedFileWhenItHasNoFolderYet) {
  const std::u16string downloads = platform::U(Home() + "/Downloads");
  const std::u16string work = platform::U(Work(""));
  struct Case {
    std::u16string loaded;      // the file-name box
    std::u16string initialDir;  // the dialog's folder before
    std::u16string expectedDir;
    std::u16string expectedName;
  };
  // An empty box or a missing folder starts in Downloads, but a loaded name is still offered. A
  // folder already set for the dialog is kept along with its file name.
  const std::vector<Case> cases = {
      {u"", u"", downloads, u"last.qbo"},
      {work + u"stmt.qbo", u"", work, u"stmt.qbo"},
      {u"/no/such/folder/stmt.qbo", u"", downloads, u"stmt.qbo"},
      {work + u"stmt.qbo", u"/kept/", u"/kept/", u"last.qbo"},
  };
  auto fm = Create();
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::N(c.loaded));
    fm->edFileName.Text = c.loaded;
    fm->OpenDialog1.InitialDir = c.initialDir;
    fm->OpenDialog1.FileName = u"last.qbo";
    // No answer is queued, so the dialog returns as cancelled.
    fm->miExcelToIIFClick();  // cancelled
    EXPECT_EQ(platform::IncludeTrailingPathDelimiter(fm->OpenDialog1.InitialDir),
              platform::IncludeTrailingPathDelimiter(c.expectedDir));
    EXPECT_EQ(fm->OpenDialog1.FileName, c.expectedName);
  }
  // A cancelled dialog opens no workbook and shows no message.
  EXPECT_TRUE(workbooks.opened.empty());
  EXPECT_TRUE(fe.messages.empty());
}

}  // namespace
}  // namespace apptest
