// The main window model driven as a front end would drive it.
#include "app/fm_form_main.h"

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <new>
#include <thread>

#include "ShellQuote.h"

#include "AppFixture.h"
#include "app/CSVHelper.h"
#include "statement/DateHelper.h"

namespace apptest {
namespace {

using app::TfmMain;
using app::TMessageKind;
using app::TSaveOutcome;

// Holds the fake front end shared by every window a test creates; answers queued on it are used
// up, in order, by the dialogs those windows show.
class MainWindow : public AppTest {
 protected:
  // Creates the window and loads `files` through Browse.
  std::unique_ptr<TfmMain> Open(const std::vector<std::string>& files) {
    // FormCreate must run before AppIdle, because the first AppIdle shows the open dialog and
    // receives the queued answer, so it acts as Browse.
    auto fm = std::make_unique<TfmMain>(fe);
    fm->FormCreate();
    std::vector<std::u16string> answer;
    for (const auto& f : files) answer.push_back(platform::U(f));
    fe.openAnswers.push_back(answer);
    fm->AppIdle();
    return fm;
  }
  void Select(app::TComboBox& combo, std::u16string_view text) {
    // IndexOf gives a negative index for text not offered; the assertion fails the test and prints
    // that text, so a renamed item is not passed over silently.
    combo.ItemIndex = combo.IndexOf(text);
    ASSERT_GE(combo.ItemIndex, 0) << platform::N(text);
  }
  TFakeFrontEnd fe;
};

TEST_F(MainWindow, FirstStartUsesDefaultsAndOpensTheFileDialogOnce) {
  TfmMain fm(fe);
  fm.FormCreate();
  EXPECT_EQ(fm.Caption, u"Brindlemark (3.2.8)");
  EXPECT_EQ(fm.Position, app::TFormPosition::ScreenCenter);
  EXPECT_EQ(fm.rgCSVTarget.Selected(), u"Regular CSV");
  EXPECT_EQ(fm.rgCSVTarget.Items.size(), 8u);
  EXPECT_EQ(fm.rgCSVTarget.Height, 170);
  EXPECT_EQ(fm.cbOutputCSVDateFormat.Selected(), u"YYYY-MM-DD");
  EXPECT_TRUE(fm.ckOpenAfterSave.IsChecked);
  // With no stored load path, the open dialog starts in the Downloads folder under the home
  // folder.
  EXPECT_EQ(platform::N(fm.OpenDialog1.InitialDir), Home() + "/Downloads");
  EXPECT_FALSE(fm.tcMain.Tabs[2].Visible);
  EXPECT_FALSE(fm.miExcelToIIF.Visible);
  EXPECT_EQ(fm.edYear.Value, 2025);
  EXPECT_EQ(fm.edYear.Min, 2005);
  // After FormCreate, the date helper's default year equals the value of the year edit.
  EXPECT_EQ(statement::TDateHelper::DefaultYearToUse(), 2025);
  // FormCreate writes the settings file straight away, before any close; the close-time failure
  // test further down depends on this.
  EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
  EXPECT_TRUE(fe.messages.empty());

  // The fake has no queued answer, so the dialog is cancelled; the second AppIdle shows that the
  // dialog is not opened again and that FirstTime is cleared.
  fm.AppIdle();  // the dialog is cancelled
  fm.AppIdle();
  EXPECT_FALSE(fm.FirstTime);
  EXPECT_EQ(fm.grTransactions.RowCount, 0);
  // Changing the encoding with no file loaded must not try to reload an empty name, which would
  // show a load error and count a failure.
  fm.cbOFXEncoding.Select(1);  // no file to load again
  EXPECT_TRUE(fe.messages.empty());
  EXPECT_EQ(fm.LoadFailures(), 0);

  // Closing stores the defaults; a window never placed keeps no geometry.
  EXPECT_TRUE(fm.FormCloseQuery());
  // The whole text is compared, key order included, so changing the order of the writes or adding
  // a key breaks this check.
  EXPECT_EQ(Slurp(SettingsFile()),
            "[main]\nloadpath=\nsavepath=\nOpenAfterSave=1\nswitchpayeedescription=0\nnobodydetection=0\n"
            "csvtarget=Regular CSV\ncsvoutpudateformat=YYYY-MM-DD\n");
}

TEST_F(MainWindow, SettingsAreRestoredAndWrittenBack) {
  // The settings file lives in this folder under the home folder, so the folder must exist before
  // the file can be written.
  std::filesystem::create_directories(Home() + "/.config/Corvanta");
  Spit(SettingsFile(),
       "[main]\ncsvtarget=POSH\ncsvoutpudateformat=DD/MM/YYYY\nloadpath=/data/in/stmt.qbo\n"
       "savepath=/data/out/stmt.CSV\nOpenAfterSave=0\nnobodydetection=1\nformwidth=1000\nformheight=700\n"
       "formleft=10\nformtop=20\nMaximized=1\nswitchpayeedescription=0\n");
  {
    TfmMain fm(fe);
    fm.FormCreate();
    EXPECT_EQ(fm.rgCSVTarget.Selected(), u"POSH");
    EXPECT_EQ(fm.cbOutputCSVDateFormat.Selected(), u"DD/MM/YYYY");
    // The stored load path is split into the dialog's folder, which keeps its trailing slash, and
    // the file name.
    EXPECT_EQ(fm.OpenDialog1.InitialDir, u"/data/in/");
    EXPECT_EQ(fm.OpenDialog1.FileName, u"stmt.qbo");
    EXPECT_EQ(fm.SaveDialog1.InitialDir, u"/data/out/");
    EXPECT_FALSE(fm.ckOpenAfterSave.IsChecked);
    EXPECT_TRUE(fm.ckProcessAsIs.IsChecked);  // the two hidden check boxes differ: each keeps its own key
    EXPECT_FALSE(fm.ckSwitchPayeeMemo.IsChecked);
    // Stored geometry switches the position from centred to Designed, so the stored left and top
    // take effect.
    EXPECT_EQ(fm.Position, app::TFormPosition::Designed);
    EXPECT_EQ(fm.Width, 1000);
    EXPECT_EQ(fm.Height, 700);
    EXPECT_EQ(fm.Left, 10);
    EXPECT_EQ(fm.Top, 20);
    EXPECT_TRUE(fm.Maximized);
    // Only Left changes before closing, so the file written back differs from the one read only in
    // formleft.
    fm.Left = 30;
    EXPECT_TRUE(fm.FormCloseQuery());
  }
  // Paths keep their folder even when the dialogs never ran.
  EXPECT_EQ(Slurp(SettingsFile()),
            "[main]\ncsvtarget=POSH\ncsvoutpudateformat=DD/MM/YYYY\nloadpath=/data/in/stmt.qbo\n"
            "savepath=/data/out/stmt.CSV\nOpenAfterSave=0\nnobodydetection=1\nformwidth=1000\nformheight=700\n"
            "formleft=30\nformtop=20\nMaximized=1\nswitchpayeedescription=0\n");
}

// A width of 0 centres the window and reads no other geometry; a missing key keeps what
// the window has.
TEST_F(MainWindow, GeometryKeysMissingFromTheSettingsKeepTheWindowsValues) {
  const struct {
    const char* keys;
    app::TFormPosition position;
    int width, height, left;
    bool maximized;
  } cases[] = {
      {"formwidth=0\nformheight=700\nformleft=10\nMaximized=1\n", app::TFormPosition::ScreenCenter, 812, 584, 0,
       false},
      {"formwidth=1000\n", app::TFormPosition::Designed, 1000, 584, 0, false},
      {"formwidth=1000\nformleft=10\nMaximized=1\n", app::TFormPosition::Designed, 1000, 584, 10, true},
  };
  // The window's own values without stored geometry are 812 by 584 at left 0; each case gets its
  // own folder through XDG_CONFIG_HOME.
  int n = 0;
  for (const auto& c : cases) {
    // A folder of its own: assigning a file writes the one before back.
    const std::string config = Home() + "/cfg" + std::to_string(++n);
    TEnvVar xdg("XDG_CONFIG_HOME", config);
    std::filesystem::create_directories(config);
    Spit(config + "/Brindlemark.ini", std::string("[main]\n") + c.keys);
    TfmMain fm(fe);
    fm.FormCreate();
    // Trace for the second case: formwidth=1000 alone gives Designed and width 1000, while height
    // 584, left 0 and not maximized stay the window's own values.
    EXPECT_EQ(fm.Position, c.position) << c.keys;
    EXPECT_EQ(fm.Width, c.width) << c.keys;
    EXPECT_EQ(fm.Height, c.height) << c.keys;
    EXPECT_EQ(fm.Left, c.left) << c.keys;
    EXPECT_EQ(fm.Maximized, c.maximized) << c.keys;
  }
}

TEST_F(MainWindow, AStoredChoiceThatIsNoLongerOfferedSelectsTheFirst) {
  std::filesystem::create_directories(Home() + "/.config/Corvanta");
  // The stored target is not among the items offered and the date format is empty; both fall back
  // to the first item.
  Spit(SettingsFile(), "[main]\ncsvtarget=Quicken 2007\ncsvoutpudateformat=\n");
  TfmMain fm(fe);
  fm.FormCreate();
  EXPECT_EQ(fm.rgCSVTarget.ItemIndex, 0);
  EXPECT_EQ(fm.cbOutputCSVDateFormat.ItemIndex, 0);
}

TEST_F(MainWindow, BrowseLoadsEveryChosenFileIntoOneGrid) {
  const std::string ofx = CopyData("checking.ofx");
  const std::string qif = CopyData("cash.qif");
  auto fm = Open({ofx, qif});
  EXPECT_EQ(fm->grTransactions.RowCount, 7);
  // The name box and the source memo show the last file chosen, while the grid holds the rows of
  // both files.
  EXPECT_EQ(fm->edFileName.Text, platform::U(qif));
  EXPECT_EQ(fm->meSource.Lines.LineText(0), u"!Type:Bank");  // the last file's text

  // The cells below are read by fixed column index, so inserting a column shifts every index used
  // in these tests.
  ASSERT_EQ(fm->grTransactions.Columns.size(), 26u);
  const auto& deposit = fm->grTransactions.Columns[3];
  EXPECT_EQ(deposit.Header, u"Deposit");
  // Deposit has no attributes of its own and keeps those of Amount before it.
  EXPECT_EQ(deposit.Width, 7 * 13);
  EXPECT_EQ(deposit.HorzAlign, app::TTextAlign::Trailing);
  EXPECT_EQ(fm->grTransactions.Columns[5].HorzAlign, app::TTextAlign::Leading);

  auto cell = [&](int col, int row) { return fm->grTransactions.Cell(col, row); };
  EXPECT_EQ(cell(1, 0), u"2024-Mar-05");
  EXPECT_EQ(cell(5, 0), u"Corner Shop, Main St");  // the payee the reader enhanced
  // Amounts show thousands separators and two decimals; row 3 has a zero amount, shown as 0.00
  // with both Deposit and Withdrawal left empty.
  EXPECT_EQ(cell(2, 1), u"1,234.56");
  // Of the two columns headed Unique Trans. ID, column 9 stays empty and column 18 carries the
  // transaction's ID.
  EXPECT_EQ(cell(9, 1), u"");
  EXPECT_EQ(cell(18, 1), u"12345678901");
  EXPECT_EQ(cell(2, 3), u"0.00");
  EXPECT_EQ(cell(3, 3), u"");
  EXPECT_EQ(cell(4, 3), u"");
  // Characters outside Latin-1 in the QIF payee reach the grid unchanged.
  EXPECT_EQ(cell(5, 5), u"\u0141\u00F3d\u017A Trading");
  // A QIF transaction is initiated on its date and has no settle or trade date.
  EXPECT_EQ(cell(23, 4), u"2024-Mar-05");
  // The settle and trade columns show the zero date value rather than an empty cell.
  EXPECT_EQ(cell(24, 4), u"1899-Dec-30");
  EXPECT_EQ(cell(25, 4), u"1899-Dec-30");
  // Rows outside 0 to RowCount-1, negative ones included, read as empty text instead of failing.
  for (int row : {-1, 7, 99}) EXPECT_EQ(cell(0, row), u"") << row;
  // In the format string the double-quoted part is literal, so the day and month are joined by a
  // point.
  EXPECT_EQ(fm->GetTransactionValue(1, *fm->transactions[0], u"DD\".\"MM"), u"05.03");

  // Browse cancelled: what is shown stays.
  const auto source = fm->meSource.Lines;
  // No answer is queued, so this dialog is cancelled.
  fm->btBrowseClick();
  EXPECT_EQ(fm->grTransactions.RowCount, 7);
  EXPECT_EQ(cell(5, 0), u"Corner Shop, Main St");
  EXPECT_EQ(fm->edFileName.Text, platform::U(qif));
  EXPECT_EQ(fm->meSource.Lines, source);

  // A statement of a single transaction fills one row.
  Spit(Work("one.qif"), "!Type:Bank\nD03/05/2024\nT-1.00\nPOk\n^\n");
  fe.openAnswers.push_back(std::vector<std::u16string>{WorkU("one.qif")});
  fm->btBrowseClick();
  EXPECT_EQ(fm->grTransactions.RowCount, 1);

  // A security listed after its transactions still gives them its ticker.
  Spit(Work("late.qif"), "!Type:Invst\nD01/05/2024\nNBuy\nYAcme Corp\nI1234.50\nQ2.5\nT3086.25\n^\n"
                         "!Type:Security\nNAcme Corp\nSACM\nTStock\n^\n");
  fe.openAnswers.push_back(std::vector<std::u16string>{WorkU("late.qif")});
  fm->btBrowseClick();
  ASSERT_EQ(fm->grTransactions.RowCount, 1);
  // The security record comes after the buy, so the ticker can only be found once the whole file
  // has been read.
  EXPECT_EQ(cell(13, 0), u"ACM");
  // Price and quantity show six decimals, with thousands separators.
  EXPECT_EQ(cell(14, 0), u"1,234.500000");
  EXPECT_EQ(cell(15, 0), u"2.500000");
}

// Monthly statements of one account that overlap (the same FITID in both), and a card with
// the same number: each statement stays its own account, so every row keeps its file's
// balance and type, the shared transaction is shown twice, and the order of the files only
// orders the rows.
TEST_F(MainWindow, StatementsOfOneAccountNumberInSeveralFilesKeepTheirOwnBalances) {
  // Builds a minimal SGML OFX statement: open picks a bank or card statement, from is the account
  // block, and ledger is the closing balance.
  auto statement = [](const char* open, const char* from, const std::string& transactions, const char* ledger) {
    return std::string("OFXHEADER:100\nDATA:OFXSGML\n\n<OFX><BANKMSGSRSV1><STMTTRNRS>") + open +
           "<CURDEF>USD\n" + from + "\n<BANKTRANLIST>\n" + transactions + "</BANKTRANLIST>\n<LEDGERBAL><BALAMT>" +
           ledger + "<DTASOF>20240131</LEDGERBAL>\n</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
  };
  // Each transaction has a type, posted date, amount and FITID; the name is always x.
  auto trn = [](const char* date, const char* amount, const char* fitid) {
    return std::string("<STMTTRN><TRNTYPE>OTHER<DTPOSTED>") + date + "<TRNAMT>" + amount + "<FITID>" + fitid +
           "<NAME>x</STMTTRN>\n";
  };
  // The bank and card statements share ACCTID 1111; the card block has no BANKID.
  const char* bank = "<BANKACCTFROM><BANKID>11<ACCTID>1111<ACCTTYPE>CHECKING</BANKACCTFROM>";
  // January lists the oldest first, February the newest first; B is in both.
  Spit(Work("jan.ofx"),
       statement("<STMTRS>", bank, trn("20240105", "10.00", "A") + trn("20240120", "-5.00", "B"), "100.00"));
  Spit(Work("feb.ofx"),
       statement("<STMTRS>", bank, trn("20240203", "-20.00", "C") + trn("20240120", "-5.00", "B"), "80.00"));
  Spit(Work("card.ofx"),
       statement("<CCSTMTRS>", "<CCACCTFROM><ACCTID>1111</CCACCTFROM>", trn("20240110", "-50.00", "D"), "-50.00"));
  struct TRow {
    std::u16string id, balance, type;
  };
  // Balances run back from the ledger: in jan.ofx B is the newest, so it gets 100.00, and A gets
  // 100.00 minus B's -5.00, which is 105.00; feb.ofx lists its newest first, so C gets 80.00 and B
  // gets 80.00 minus -20.00, which is 100.00.
  const std::vector<TRow> jan = {{u"A", u"105.00", u"CHECKING"}, {u"B", u"100.00", u"CHECKING"}};
  const std::vector<TRow> feb = {{u"C", u"80.00", u"CHECKING"}, {u"B", u"100.00", u"CHECKING"}};
  // The card statement's rows show Credit Card as their type, where the bank rows show their
  // ACCTTYPE.
  const std::vector<TRow> card = {{u"D", u"-50.00", u"Credit Card"}};
  const struct {
    std::vector<std::string> files;
    std::vector<std::vector<TRow>> rows;
  } cases[] = {
      {{"jan.ofx", "feb.ofx", "card.ofx"}, {jan, feb, card}},
      {{"card.ofx", "feb.ofx", "jan.ofx"}, {card, feb, jan}},
      {{"feb.ofx", "card.ofx", "jan.ofx"}, {feb, card, jan}},
  };
  // Rows are grouped by file in the order the files were chosen, and within each file they keep
  // that file's listing order.
  for (const auto& c : cases) {
    std::vector<std::string> paths;
    for (const auto& f : c.files) paths.push_back(Work(f));
    // A new window each case; only the fake front end carries over, and its messages must stay
    // empty through all three cases.
    auto fm = Open(paths);
    std::vector<TRow> expected;
    for (const auto& rows : c.rows) expected.insert(expected.end(), rows.begin(), rows.end());
    ASSERT_EQ(fm->grTransactions.RowCount, static_cast<int>(expected.size())) << c.files[0];
    for (size_t r = 0; r < expected.size(); ++r) {
      const int row = static_cast<int>(r);
      EXPECT_EQ(fm->grTransactions.Cell(18, row), expected[r].id) << c.files[0] << " row " << r;
      EXPECT_EQ(fm->grTransactions.Cell(22, row), expected[r].balance) << c.files[0] << " row " << r;
      EXPECT_EQ(fm->grTransactions.Cell(21, row), expected[r].type) << c.files[0] << " row " << r;
      // Column 20 is the account number, the same in every file.
      EXPECT_EQ(fm->grTransactions.Cell(20, row), u"1111");
    }
    EXPECT_TRUE(fe.messages.empty());
  }
}

TEST_F(MainWindow, AFileThatCannotBeReadKeepsWhatWasLoaded) {
  const std::string ofx = CopyData("checking.ofx");
  auto fm = Open({ofx});
  const auto source = fm->meSource.Lines;
  fm->LoadFile(platform::U(Home()));  // a folder
  ASSERT_EQ(fe.messages.size(), 1u);
  EXPECT_EQ(fe.messages[0].text, u"Could not load file " + platform::U(Home()));
  EXPECT_EQ(fe.messages[0].kind, TMessageKind::Error);
  // LastLoadError holds the operating system's error text; the memo still shows the earlier file's
  // text.
  EXPECT_EQ(fm->LastLoadError(), "Is a directory");
  EXPECT_EQ(fm->meSource.Lines, source);
  // A missing file gives its own message and an empty text that loads nothing.
  fm->LoadFile(WorkU("missing.ofx"));
  ASSERT_EQ(fe.messages.size(), 2u);
  EXPECT_EQ(fe.messages[1].text, u"Please rename the file, so it does not have accented characters.");
  EXPECT_EQ(fm->LastLoadError(), Work("missing.ofx") + ": No such file or directory");
  EXPECT_TRUE(fm->meSource.Lines.empty());
  EXPECT_EQ(fm->grTransactions.RowCount, 4);
  EXPECT_EQ(fm->transactions.size(), 4u);
  EXPECT_EQ(fm->LoadFailures(), 2);
}

// Browsing again (or reloading in another encoding) shows the new file as if it were the
// first: nothing of the statements before stays in memory or in its rows.
TEST_F(MainWindow, ANewLoadKeepsNothingOfTheStatementsBefore) {
  // acme.qif lists its security before the buy; beta.qif lists only Beta but sells Acme, so that
  // sale has a security name but no ID or ticker from this file.
  Spit(Work("acme.qif"),
       "!Type:Security\nNAcme Corp\nSACM\nTStock\n^\n"
       "!Type:Invst\nD01/05/2024\nNBuy\nYAcme Corp\nI10.00\nQ5\nT50.00\n^\n");
  // The split's parts belong to its account; after a new load only one account may remain in the
  // registry.
  Spit(Work("split.qif"), "!Type:Bank\nD01/06/2024\nT-30.00\nPShop\nSFood\n$-10.00\nSFuel\n$-20.00\n^\n");
  Spit(Work("beta.qif"),
       "!Type:Security\nNBeta Inc\nSBET\nTStock\n^\n!Type:Invst\nD02/05/2024\nNBuy\nYBeta Inc\nI20.00\nQ1\nT20.00\n^\n"
       "D02/06/2024\nNSell\nYAcme Corp\nI11.00\nQ1\nT11.00\n^\n");
  auto fm = Open({Work("acme.qif"), Work("split.qif")});
  ASSERT_EQ(fm->transactions.size(), 2u);
  // The first pass browses to beta.qif and the second reloads it in another encoding; both passes
  // must give the same rows.
  for (bool reload : {false, true}) {
    if (reload) {
      fm->cbOFXEncoding.Select(1);
    } else {
      fe.openAnswers.push_back(std::vector<std::u16string>{WorkU("beta.qif")});
      fm->btBrowseClick();
    }
    ASSERT_EQ(fm->transactions.size(), 2u);
    auto cell = [&](int col, int row) { return fm->grTransactions.Cell(col, row); };
    EXPECT_EQ(cell(11, 0), u"1") << reload;  // Beta is this file's first security
    EXPECT_EQ(cell(13, 0), u"BET");
    EXPECT_EQ(cell(12, 1), u"Acme Corp");
    EXPECT_EQ(cell(11, 1), u"") << reload;  // this file does not list Acme
    EXPECT_EQ(cell(13, 1), u"");
    // The split's parts went with the account that held them.
    EXPECT_EQ(statement::AccountRegistry().size(), 1u);
  }
  EXPECT_TRUE(fe.messages.empty());

  // A file that cannot be read leaves an empty grid, without the text of the file before.
  fe.openAnswers.push_back(std::vector<std::u16string>{platform::U(Home())});
  fm->btBrowseClick();
  EXPECT_EQ(fe.Texts(), std::vector<std::u16string>{u"Could not load file " + platform::U(Home())});
  EXPECT_EQ(fm->grTransactions.RowCount, 0);
  EXPECT_TRUE(fm->meSource.Lines.empty());
}

TEST_F(MainWindow, ChangeAmountSignTwiceRestoresTheAmounts) {
  auto fm = Open({CopyData("checking.ofx")});
  // Flipping turns the first row's -12.50 into 12.50, which moves it from Withdrawal to Deposit,
  // with one repaint.
  fm->btChangeAmountSignClick();
  EXPECT_EQ(fm->grTransactions.Cell(2, 0), u"12.50");
  EXPECT_EQ(fm->grTransactions.Cell(3, 0), u"12.50");
  EXPECT_EQ(fm->grTransactions.Cell(4, 0), u"");
  EXPECT_EQ(fm->grTransactions.Repaints, 1);
  fm->btChangeAmountSignClick();
  EXPECT_EQ(fm->grTransactions.Cell(2, 0), u"-12.50");
  // After two flips, the zero amount is still 0.00 with no minus sign.
  EXPECT_EQ(fm->grTransactions.Cell(2, 3), u"0.00");
}

// The balances run from the ledger balance with the amounts: flipped with them, each row's
// balance is still the one before it plus its amount.
TEST_F(MainWindow, ChangeAmountSignFlipsTheBalancesWithTheAmounts) {
  auto fm = Open({CopyData("checking.ofx")});
  // The name check guards the index, so a moved column fails here and not in the balance checks.
  const int balance = 22;
  ASSERT_EQ(fm->ColumnNames[balance], u"Balance");
  fm->btChangeAmountSignClick();
  // Row 1: -65.44 plus the flipped -1,234.56 gives -1,300.00; row 3's zero amount leaves the
  // balance of row 2 unchanged.
  const char16_t* const balances[] = {u"-65.44", u"-1,300.00", u"-1,000.00", u"-1,000.00"};
  for (int row = 0; row < 4; ++row) EXPECT_EQ(fm->grTransactions.Cell(balance, row), balances[row]) << row;
  fm->btChangeAmountSignClick();
  EXPECT_EQ(fm->grTransactions.Cell(balance, 3), u"1,000.00");
}

TEST_F(MainWindow, ConvertProposesTheInputNameWithTheTargetsExtension) {
  const struct {
    std::string input;
    std::u16string target, proposed, filter;
  } cases[] = {
      {"statement.qbo", u"Regular CSV", u"statement.CSV", u"(*.CSV)|*.CSV"},
      {"statement.csv", u"Regular CSV", u"statement-new.CSV", u"(*.CSV)|*.CSV"},
      {"statement.CSV", u"CSV Xero", u"statement-new.CSV", u"(*.CSV)|*.CSV"},
      {"my.statement.qbo", u"POSH", u"my.statement.CSV", u"(*.CSV)|*.CSV"},
      {"book.xls", u"XLS Excel", u"book-new.xls", u"(*.xls)|*.xls"},
      {"statement.ofx", u"XLSX Excel", u"statement.xlsx", u"(*.xlsx)|*.xlsx"},
  };
  // The rule shown by the cases: the input's last extension is replaced by the target's, and where
  // that gives the input's own name, even differing only in case, -new is added before the
  // extension.
  for (const auto& c : cases) {
    TfmMain fm(fe);
    fm.FormCreate();
    fm.edFileName.Text = WorkU(c.input);
    Select(fm.rgCSVTarget, c.target);
    // Cleared for each case, because the fake records every save dialog shown.
    fe.saveDialogsSeen.clear();
    fm.btSaveClick();  // cancelled
    ASSERT_EQ(fe.saveDialogsSeen.size(), 1u);
    EXPECT_EQ(fe.saveDialogsSeen[0].FileName, c.proposed) << c.input;
    // The dialog starts in the input file's folder.
    EXPECT_EQ(fe.saveDialogsSeen[0].InitialDir, WorkU(""));
    EXPECT_EQ(fe.saveDialogsSeen[0].Filter, c.filter);
    EXPECT_EQ(fm.LastSave(), TSaveOutcome::Cancelled);
  }
  // The input files were never created and every save was cancelled, so the work folder must still
  // be empty.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Work("")), {}), 0);
  EXPECT_TRUE(fe.messages.empty());
}

TEST_F(MainWindow, ConvertWithNothingLoadedWritesTheHeaderAlone) {
  TfmMain fm(fe);
  fm.FormCreate();
  // The answer ends in .txt, but the file written is empty.CSV, because the target's extension
  // replaces the one typed.
  fe.saveAnswers.push_back(WorkU("empty.txt"));
  // Open-after-save is off, so no opener is started for the file written.
  fm.ckOpenAfterSave.IsChecked = false;
  fm.btSaveClick();
  EXPECT_EQ(fm.LastSave(), TSaveOutcome::Saved);
  // With no transactions, only the header line with the 26 column names is written.
  EXPECT_EQ(Slurp(Work("empty.CSV")),
            "Row #,Date,Amount,Deposit,Withdrawal,Name,Memo,Doc #,Currency,Unique Trans. ID,Investment Action,"
            "Security ID,Security Name,Ticker,Price,Quantity of Shares,Commission,DEBIT/CREDIT,Unique Trans. ID,"
            "Bank ID,Account #,Account Type,Balance,Initiated,Settle Date,Trade Date\n");
  EXPECT_TRUE(fe.messages.empty());
}

TEST_F(MainWindow, OutputUsesADecimalPointWhateverTheCulture) {
  // A culture with a decimal comma: the grid follows it, but the file written uses a point and no
  // thousands separator.
  platform::SetCulture(u"de-DE");
  auto fm = Open({CopyData("checking.ofx")});
  EXPECT_EQ(fm->grTransactions.Cell(2, 1), u"1.234,56");
  Select(fm->rgCSVTarget, u"CSV Quickbooks Online");
  fe.saveAnswers.push_back(WorkU("qb"));
  fm->ckOpenAfterSave.IsChecked = false;
  fm->btSaveClick();
  EXPECT_EQ(Slurp(Work("qb.CSV")).substr(0, 50), "Date,Description,Amount\n2024-03-05,\"Corner Shop, M");
  EXPECT_NE(Slurp(Work("qb.CSV")).find(",1234.56\n"), std::string::npos);
  // Saving leaves the culture's own separator as it was.
  EXPECT_EQ(platform::FormatSettings().DecimalSeparator, u',');
  // The chosen date format's slashes stay slashes where the culture separates dates by points.
  Select(fm->cbOutputCSVDateFormat, u"DD/MM/YYYY");
  // The same name again overwrites qb.CSV with the new date format.
  fe.saveAnswers.push_back(WorkU("qb"));
  fm->btSaveClick();
  EXPECT_EQ(Slurp(Work("qb.CSV")).substr(0, 35), "Date,Description,Amount\n05/03/2024,");
}

TEST_F(MainWindow, TextsOutsideTheCodePageBecomeQuestionMarks) {
  const std::string qif = CopyData("cash.qif");
  for (int codePage : {1250, 1252}) {
    // Output text is encoded in the chosen ANSI code page, and characters the page lacks are
    // written as question marks.
    platform::SetAnsiCodePage(codePage);
    auto fm = Open({qif});
    Select(fm->rgCSVTarget, u"CSV Xero");
    fe.saveAnswers.push_back(WorkU("xero"));
    fm->btSaveClick();
    // Under 1252, two of the payee's characters have no byte and become question marks; under 1250
    // all of them have one.
    const std::string name = codePage == 1250 ? "\xA3\xF3" "d\x9F Trading" : "?\xF3" "d? Trading";
    EXPECT_NE(Slurp(Work("xero.CSV")).find(",250.00," + name + ","), std::string::npos) << codePage;
  }
}

TEST_F(MainWindow, ClipboardTargetReportsWhetherTheTextWasTaken) {
  auto fm = Open({CopyData("checking.ofx")});
  Select(fm->rgCSVTarget, u"Clipboard");
  Select(fm->cbOutputCSVDateFormat, u"YYYY/MM/DD");
  // The clipboard target shows no save dialog; the text follows the chosen date format and is
  // compared with a stored file.
  fm->btSaveClick();
  EXPECT_EQ(fm->LastSave(), TSaveOutcome::Saved);
  ASSERT_TRUE(fe.clipboard);
  EXPECT_EQ(*fe.clipboard, platform::U(Slurp(Data("checking-clipboard-yyyymmdd.txt"))));
  EXPECT_TRUE(fe.saveDialogsSeen.empty());
  ASSERT_EQ(fe.messages.size(), 1u);
  EXPECT_EQ(fe.messages[0].text,
            u"Switch to Excel or other spreadhseet software and click Paste or CTRL+V on PC or Command+V on Mac.");

  // The fake now refuses the clipboard, so the save fails with an error instead of showing the
  // paste hint.
  fe.clipboardWorks = false;
  fe.messages.clear();
  fm->btSaveClick();
  EXPECT_EQ(fm->LastSave(), TSaveOutcome::Failed);
  ASSERT_EQ(fe.messages.size(), 1u);
  EXPECT_EQ(fe.messages[0].text, u"Cannot copy to clipboard");
  EXPECT_EQ(fe.messages[0].kind, TMessageKind::Error);
}

// Memory running out anywhere in the command, the list of transactions included, is a failed
// save with its reason, not an exception out of the window.
TEST_F(MainWindow, RunningOutOfMemoryInConvertIsAFailedSave) {
  auto fm = Open({CopyData("checking.ofx")});
  const auto outOfMemory = [] { throw std::bad_alloc(); };
  const struct {
    std::u16string target;
    // A pointer to a hook member of the fake, so each case can make a different front-end call
    // throw.
    std::function<void()> TFakeFrontEnd::*hook;
    std::u16string message;
    std::string reason;
  } cases[] = {
      {u"Clipboard", &TFakeFrontEnd::onClipboard, u"Cannot copy to clipboard", "Not enough memory to copy the text"},
      {u"Regular CSV", &TFakeFrontEnd::onSaveDialog, u"Cannot save to this file", "Not enough memory to save the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::N(c.target));
    Select(fm->rgCSVTarget, c.target);
    fe.messages.clear();
    // The hook throws bad_alloc when the window reaches the clipboard or the save dialog.
    fe.*c.hook = outOfMemory;
    fe.saveAnswers.push_back(WorkU("out"));
    fm->btSaveClick();
    // Cleared straight after the call, so the next case and any later front-end calls do not
    // throw.
    fe.*c.hook = nullptr;
    EXPECT_EQ(fm->LastSave(), TSaveOutcome::Failed);
    ASSERT_EQ(fe.messages.size(), 1u);
    EXPECT_EQ(fe.messages[0].text, c.message);
    EXPECT_EQ(fe.messages[0].kind, TMessageKind::Error);
    // FailureReason, looked up by the message shown, gives the reason recorded with that failure.
    EXPECT_EQ(fm->FailureReason(c.message), c.reason);
  }
  // Neither case leaves out.CSV behind, even though a save answer was queued for each.
  EXPECT_FALSE(std::filesystem::exists(Work("out.CSV")));
}

TEST_F(MainWindow, AFailedWriteIsReportedAndKeepsTheOldFile) {
  auto fm = Open({CopyData("checking.ofx")});
  // An attempt to open the file after a failed write would add a message of its own.
  fm->ckOpenAfterSave.IsChecked = true;
  platform::SetDocumentOpener(Work("no-such-opener"));
  Spit(Work("keep.CSV"), "old");
  Spit(Work("keep.xls"), "old workbook");
  const struct {
    std::u16string target;
    std::string answer, untouched;
  } cases[] = {
      {u"Regular CSV", "none/keep", ""},
      {u"XLS Excel", "none/keep", ""},
      {u"XLSX Excel", "none/keep", ""},
  };
  // A folder named folder.CSV makes the later save to folder fail, because the extension is added
  // to the name.
  std::filesystem::create_directories(Work("folder.CSV"));
  // Each target saves into a none folder that does not exist and must fail with exactly one
  // message.
  for (const auto& c : cases) {
    Select(fm->rgCSVTarget, c.target);
    fe.messages.clear();
    fe.saveAnswers.push_back(WorkU(c.answer));
    fm->btSaveClick();
    EXPECT_EQ(fm->LastSave(), TSaveOutcome::Failed);
    ASSERT_EQ(fe.messages.size(), 1u);
    EXPECT_EQ(fe.messages[0].text, u"Cannot save to this file");
  }
  Select(fm->rgCSVTarget, u"Regular CSV");
  fe.saveAnswers.push_back(WorkU("folder"));
  fm->btSaveClick();
  EXPECT_EQ(fm->LastSave(), TSaveOutcome::Failed);
  EXPECT_EQ(Slurp(Work("keep.CSV")), "old");
  EXPECT_EQ(Slurp(Work("keep.xls")), "old workbook");
  EXPECT_FALSE(std::filesystem::exists(Work("keep.xlsx")));
  // The window carries on: the next conversion works.
  fe.saveAnswers.push_back(WorkU("keep"));
  fm->btSaveClick();
  // LastSave reports Saved again, so the outcome does not stay Failed after earlier failures.
  EXPECT_EQ(fm->LastSave(), TSaveOutcome::Saved);
  EXPECT_EQ(Slurp(Work("keep.CSV")), Slurp(Data("checking-regular.csv")));
}

TEST_F(MainWindow, OpenAfterSaveHandsTheNameOverWithoutAShell) {
  const std::string opener = Work("opener.sh");
  const std::string record = Work("opened");
  // Written beside the record and moved, so that the record appears whole.
  Spit(opener, "#!/bin/sh\nprintf '%s' \"$1\" > " + ShellQuote(record + ".part") + " && mv " + ShellQuote(record + ".part") + " " + ShellQuote(record) + "\n");
  ::chmod(opener.c_str(), 0755);
  platform::SetDocumentOpener(opener);
  auto fm = Open({CopyData("checking.ofx")});
  // The name contains a single quote, double quotes, command substitution and a semicolon; passed
  // through a shell, it would create the files checked below.
  const std::string name = Work("it's \"$(touch pwned)\"; touch pwned2");
  fe.saveAnswers.push_back(platform::U(name + ".csv"));
  fm->btSaveClick();
  ASSERT_EQ(fm->LastSave(), TSaveOutcome::Saved);
  // The opener runs on its own: wait up to 500 times 10 ms for the record to appear, then 20 ms
  // more before reading it.
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(Slurp(record), name + ".csv");  // an extension differing only in case is kept
  EXPECT_TRUE(std::filesystem::exists(name + ".csv"));
  EXPECT_FALSE(std::filesystem::exists(Work("pwned")));
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned2"));
}

// Online Help hands the address to the opener; without one the user is given the address.
TEST_F(MainWindow, OnlineHelpWithoutABrowserGivesTheAddress) {
  TfmMain fm(fe);
  fm.FormCreate();
  // Before the opener is replaced, Online Help shows no message.
  fm.MenuItem2Click();
  EXPECT_TRUE(fe.messages.empty());
  // An opener that cannot run gives a warning, not an error, and the warning names the help
  // address.
  platform::SetDocumentOpener(Work("no-such-opener"));
  fm.MenuItem2Click();
  ASSERT_EQ(fe.messages.size(), 1u);
  EXPECT_EQ(fe.messages[0].text, u"Cannot open https://www.corvanta.com/brindlemark/help/ in the browser");
  EXPECT_EQ(fe.messages[0].kind, TMessageKind::Warning);
}

TEST_F(MainWindow, VersionTakesTheFirstLineOfOriginTxt) {
  const struct {
    std::string contents;  // empty: no file
    std::u16string version;
  } cases[] = {
      {"", u"3.2.8"},
      {"  web  \nsecond line\n", u"3.2.8-web"},
      {"   \n", u"3.2.8"},
      {std::string(49, 'x') + " tail", u"3.2.8-" + std::u16string(49, u'x')},
  };
  // The rule shown by the cases: the first line, trimmed, is added after a hyphen; a missing or
  // blank file gives the bare version; a first line of 49 characters, a space and more text keeps
  // only the 49 characters.
  for (const auto& c : cases) {
    const std::string file = Work("origin.txt");
    // Removed first, so a case with no contents sees no file left by the case before.
    std::filesystem::remove(file);
    if (!c.contents.empty()) Spit(file, c.contents);
    EXPECT_EQ(TfmMain::VersionWithOrigin(platform::U(file)), c.version) << c.contents;
  }
}

TEST_F(MainWindow, SettingsThatCannotBeSavedAreReportedOnceAndConversionGoesOn) {
  std::filesystem::create_directories(Home() + "/.config");
  // A plain file where the settings folder should be makes every settings write fail.
  Spit(Home() + "/.config/Corvanta", "not a folder");
  auto fm = Open({CopyData("checking.ofx")});
  // Nothing could be read, so the defaults apply.
  EXPECT_EQ(fm->rgCSVTarget.Selected(), u"Regular CSV");
  fe.saveAnswers.push_back(WorkU("out"));
  fm->ckOpenAfterSave.IsChecked = false;
  fm->btSaveClick();
  // Settings writes fail both at FormCreate and at the close, yet only one warning is shown over
  // the whole run.
  fm->FormCloseQuery();
  EXPECT_EQ(fm->LastSave(), TSaveOutcome::Saved);
  EXPECT_EQ(Slurp(Work("out.CSV")), Slurp(Data("checking-regular.csv")));
  ASSERT_EQ(fe.messages.size(), 1u);
  EXPECT_EQ(fe.messages[0].kind, TMessageKind::Warning);
  EXPECT_NE(fe.messages[0].text.find(u"Cannot write settings file"), std::u16string::npos);
}

// Settings that could be written at the start but not at the close are reported then.
TEST_F(MainWindow, SettingsThatCannotBeSavedAtTheCloseAreReported) {
  TfmMain fm(fe);
  fm.FormCreate();
  ASSERT_TRUE(std::filesystem::exists(SettingsFile()));
  // The folder is swapped for a file after FormCreate has written to it, so only the write at
  // close fails.
  std::filesystem::remove_all(Home() + "/.config/Corvanta");
  Spit(Home() + "/.config/Corvanta", "not a folder");
  // FormCloseQuery still returns true: a settings failure gives a warning but does not stop the
  // window from closing.
  EXPECT_TRUE(fm.FormCloseQuery());
  ASSERT_EQ(fe.messages.size(), 1u);
  EXPECT_EQ(fe.messages[0].kind, TMessageKind::Warning);
  EXPECT_NE(fe.messages[0].text.find(u"Cannot write settings file"), std::u16string::npos);
}

}  // namespace
}  // namespace apptest
