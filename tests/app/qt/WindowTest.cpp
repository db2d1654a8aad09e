// The main window driven through its widgets, as a user drives it.
#include <QAccessible>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QThreadPool>
#include <QUrl>
#include <QWheelEvent>

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "../../Sanitizers.h"
#include "../../ShellQuote.h"
#include "QtFixture.h"
#include "app/CSVHelper.h"
#include "app/headless_run.h"
#include "app/settings_helper.h"
#include "app/xls_workbook_texts.h"


namespace qttest {
namespace {

using apptest::Data;
using apptest::Slurp;
using apptest::Spit;
using app::TMessageKind;

QString Q(const std::string& s) { return QString::fromStdString(s); }

QStringList Texts(const QList<QAction*>& actions, bool visibleOnly) {
  QStringList texts;
  for (QAction* a : actions)
    if (!visibleOnly || a->isVisible()) texts << a->text();
  return texts;
}

class Window : public WindowTest {
 protected:
  QString Cell(QWidget& w, int row, int col, int role = Qt::DisplayRole) {
    QAbstractItemModel* model = Find<QTableView>(w, "grTransactions")->model();
    return model->data(model->index(row, col), role).toString();
  }
  int Rows(QWidget& w) { return Find<QTableView>(w, "grTransactions")->model()->rowCount(); }
  void Choose(QWidget& w, const char* combo, const QString& text) {
    QComboBox* box = Find<QComboBox>(w, combo);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
  }
  void ChooseTarget(QWidget& w, const QString& text) {
    for (QRadioButton* b : Find<QGroupBox>(w, "rgCSVTarget")->findChildren<QRadioButton*>())
      if (b->text() == text) return b->click();
    FAIL() << "no target " << text.toStdString();
  }
  QString CheckedTarget(QWidget& w) {
    for (QRadioButton* b : Find<QGroupBox>(w, "rgCSVTarget")->findChildren<QRadioButton*>())
      if (b->isChecked()) return b->text();
    return {};
  }
  void Click(QWidget& w, const char* button) { Find<QPushButton>(w, button)->click(); }
  // Runs the current test again in a child of this program, offscreen on `screens` (the
  // platform's JSON list), with `flag` set so that the child runs the test's body.
  void RerunOnScreens(const char* flag, const std::string& screens) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string config = Work(std::string(test->name()) + ".json");
    Spit(config, R"({"screens":)" + screens + "}");
    RerunInChild(flag, "QT_QPA_PLATFORM=offscreen:configfile=" + config);
  }
  // Runs the current test again in a child of this program with `flag` and `variable` set
  // (NAME=VALUE), so that the child runs the test's body.
  void RerunInChild(const char* flag, const std::string& variable = "QT_QPA_PLATFORM=offscreen") {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The child runs the one test whatever shard of the suite this is.
    const std::string command = std::string("env -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_STATUS_FILE ") +
                                flag + "=1 " + ShellQuote(variable) + " " + ShellQuote(self) +
                                " --gtest_filter=" + test->test_suite_name() + "." + test->name() + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;  // the body ran
  }
};

TEST_F(Window, FirstStartShowsTheControlsAndOpensTheFileDialogInDownloadsOnce) {
  auto w = Start();
  EXPECT_EQ(w->windowTitle(), "Brindlemark (3.2.8)");
  ASSERT_EQ(answers.openSeen.size(), 1u);
  EXPECT_EQ(platform::N(answers.openSeen[0].InitialDir), Home() + "/Downloads");
  EXPECT_EQ(answers.openSeen[0].Title, u"Please select a bank file to convert");
  EXPECT_TRUE(answers.openSeen[0].AllowMultiSelect);
  EXPECT_EQ(app::qt::TQtFrontEnd::NameFilters(answers.openSeen[0].Filter),
            QStringList({"(QBO files) (*.qbo *.QBO)", "(All Files) *.* (*)"}));

  const QList<QMenu*> menus = w->menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(menus.size(), 2);
  EXPECT_EQ(menus[0]->title(), "File");
  EXPECT_EQ(Texts(menus[0]->actions(), false),
            QStringList({"Browse", "Save", "Convert Excel with IIF layout to IIF format..."}));
  EXPECT_EQ(Texts(menus[0]->actions(), true), QStringList({"Browse", "Save"}));
  EXPECT_EQ(menus[1]->title(), "Help");
  EXPECT_EQ(Texts(menus[1]->actions(), true), QStringList({"Online Help"}));

  QTabWidget* tabs = Find<QTabWidget>(*w, "tcMain");
  // The hidden Issues tab is not one of them.
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), "Transactions");
  EXPECT_EQ(tabs->tabText(1), "Source");

  EXPECT_EQ(Find<QWidget>(*w, "paOUT")->width(), 222);
  EXPECT_EQ(Find<QLabel>(*w, "laOFXEncoding")->text(), "Encoding:");
  EXPECT_EQ(Find<QLabel>(*w, "laOutputCSVDateFormat")->text(), "Output Dates:");
  EXPECT_EQ(Find<QComboBox>(*w, "cbOFXEncoding")->currentText(), "Western (ANSI)");
  QComboBox* dates = Find<QComboBox>(*w, "cbOutputCSVDateFormat");
  EXPECT_EQ(dates->count(), 4);
  EXPECT_EQ(dates->currentText(), "YYYY-MM-DD");
  QCheckBox* open = Find<QCheckBox>(*w, "ckOpenAfterSave");
  EXPECT_EQ(open->text(), "Open after save");
  EXPECT_TRUE(open->isChecked());

  QStringList targets;
  for (QRadioButton* b : Find<QGroupBox>(*w, "rgCSVTarget")->findChildren<QRadioButton*>()) targets << b->text();
  EXPECT_EQ(targets, QStringList({"Regular CSV", "XLSX Excel", "XLS Excel", "CSV Quickbooks Online", "CSV Xero",
                                  "Quicken Mac (CSV Mint)", "POSH", "Clipboard"}));
  EXPECT_EQ(CheckedTarget(*w), "Regular CSV");
  // From the bottom up: targets, "Open after save", dates, encoding.
  const auto top = [&](const char* name) { return Find<QWidget>(*w, name)->y(); };
  EXPECT_GT(top("rgCSVTarget"), top("ckOpenAfterSave"));
  EXPECT_GT(top("ckOpenAfterSave"), top("cbOutputCSVDateFormat"));
  EXPECT_GT(top("cbOutputCSVDateFormat"), top("cbOFXEncoding"));

  EXPECT_EQ(Find<QPushButton>(*w, "btBrowse")->text(), "Browse");
  QPushButton* sign = Find<QPushButton>(*w, "btChangeAmountSign");
  QPushButton* convert = Find<QPushButton>(*w, "btSave");
  EXPECT_EQ(sign->text(), "Change amount sign");
  EXPECT_EQ(convert->text(), "Convert");
  EXPECT_TRUE(convert->isDefault());
  EXPECT_LT(sign->x(), convert->x());

  QPlainTextEdit* source = Find<QPlainTextEdit>(*w, "meSource");
  // Every letter as wide as every other. QFontInfo::fixedPitch is no test of it: fontconfig calls
  // Noto Sans Mono, the monospace font of many desktops, "dual" spaced, as it has wide CJK glyphs.
  const QFontMetrics metrics(source->font());
  EXPECT_EQ(metrics.horizontalAdvance('i'), metrics.horizontalAdvance('W'));
  EXPECT_EQ(metrics.horizontalAdvance('.'), metrics.horizontalAdvance('M'));
  EXPECT_EQ(source->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(source->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);

  QTableView* grid = Find<QTableView>(*w, "grTransactions");
  EXPECT_EQ(grid->model()->columnCount(), 26);
  EXPECT_EQ(grid->model()->rowCount(), 0);
  EXPECT_TRUE(grid->alternatingRowColors());
  EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);

  // Centred on the screen at the designed size.
  EXPECT_EQ(w->size(), QSize(812, 584));
  const QPoint centre = w->screen()->availableGeometry().center();
  EXPECT_LE((w->geometry().center() - centre).manhattanLength(), 2);

  Idle();  // the dialog opens on the first idle only
  EXPECT_EQ(answers.openSeen.size(), 1u);
  Find<QMenu>(*w, "miFile");
  Find<QAction>(*w, "miBrowse")->trigger();
  EXPECT_EQ(answers.openSeen.size(), 2u);
  EXPECT_TRUE(answers.messages.empty());
}

TEST_F(Window, TwoFilesFillOneGridWhoseCellsAreComputedWhenAsked) {
  const std::string ofx = CopyData("checking.ofx");
  const std::string qif = CopyData("cash.qif");
  answers.open.push_back(std::vector<std::u16string>{platform::U(ofx), platform::U(qif)});
  auto w = Start();
  ASSERT_EQ(Rows(*w), 7);
  EXPECT_EQ(Find<QLineEdit>(*w, "edFileName")->text(), Q(qif));

  // The Source tab shows the last file's text, whole: one line break per line, none after
  // the last line.
  QPlainTextEdit* source = Find<QPlainTextEdit>(*w, "meSource");
  QTabWidget* tabs = Find<QTabWidget>(*w, "tcMain");
  tabs->setCurrentIndex(1);
  EXPECT_EQ(source->toPlainText(), QString::fromUtf8(Slurp(qif)).chopped(1));
  tabs->setCurrentIndex(0);

  QTableView* grid = Find<QTableView>(*w, "grTransactions");
  QAbstractItemModel* model = grid->model();
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Row #");
  EXPECT_EQ(model->headerData(25, Qt::Horizontal).toString(), "Trade Date");
  const struct {
    int column, width;
    Qt::Alignment align;
  } columns[] = {{0, 65, Qt::AlignRight}, {1, 91, Qt::AlignLeft}, {3, 91, Qt::AlignRight}, {6, 156, Qt::AlignLeft},
                 {15, 130, Qt::AlignRight}};
  for (const auto& c : columns) {
    EXPECT_EQ(grid->columnWidth(c.column), c.width) << c.column;
    const auto align = Qt::Alignment(model->data(model->index(0, c.column), Qt::TextAlignmentRole).toInt());
    EXPECT_EQ(align, c.align | Qt::AlignVCenter) << c.column;
  }
  EXPECT_FALSE(model->headerData(26, Qt::Horizontal).isValid());
  // Only the text and its alignment: a check state or an icon would be drawn in every cell.
  for (int role : {Qt::CheckStateRole, Qt::DecorationRole, Qt::ToolTipRole, Qt::ForegroundRole})
    EXPECT_FALSE(model->data(model->index(0, 1), role).isValid()) << role;
  EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), 21);

  EXPECT_EQ(Cell(*w, 0, 1), "2024-Mar-05");
  EXPECT_EQ(Cell(*w, 1, 2), "1,234.56");
  EXPECT_EQ(Cell(*w, 5, 5), QString::fromUtf8("\u0141\u00F3d\u017A Trading"));  // the second file's
  // No copy of the cells: a change to a transaction shows at once.
  w->Form().transactions[0]->SetPayee(u"Changed");
  EXPECT_EQ(Cell(*w, 0, 5), "Changed");

  // The encoding combo reloads the file in the box; the grid holds that file alone, and a
  // column the user widened keeps its width.
  grid->setColumnWidth(6, 200);
  QComboBox* encoding = Find<QComboBox>(*w, "cbOFXEncoding");
  encoding->activated(1);
  EXPECT_EQ(encoding->currentText(), "UTF8");
  EXPECT_EQ(Rows(*w), 3);
  EXPECT_EQ(Cell(*w, 1, 5), QString::fromUtf8("\u0141\u00F3d\u017A Trading"));
  EXPECT_EQ(grid->columnWidth(6), 200);
  // A name typed in the box is the file reloaded.
  QLineEdit* name = Find<QLineEdit>(*w, "edFileName");
  name->selectAll();
  Type(name, Q(ofx));
  encoding->activated(0);
  EXPECT_EQ(Rows(*w), 4);
  // A Windows-1252 file with CR LF line ends.
  tabs->setCurrentIndex(1);
  EXPECT_EQ(source->toPlainText(), QString::fromLatin1(Slurp(ofx)).replace("\r\n", "\n").chopped(1));
  tabs->setCurrentIndex(0);

  // Loading while the Source tab is up shows the new text at once.
  tabs->setCurrentIndex(1);
  answers.open.push_back(std::vector<std::u16string>{platform::U(ofx)});
  Click(*w, "btBrowse");
  EXPECT_TRUE(source->toPlainText().startsWith("OFXHEADER:100\n"));
  EXPECT_EQ(Rows(*w), 4);
  // This dialog started at the first file chosen before.
  ASSERT_EQ(answers.openSeen.size(), 2u);
  EXPECT_EQ(answers.openSeen[1].InitialDir, WorkU(""));
  EXPECT_EQ(answers.openSeen[1].FileName, platform::U(ofx));
  answers.open.push_back(std::vector<std::u16string>{platform::U(qif)});
  Find<QAction>(*w, "miBrowse")->trigger();
  EXPECT_TRUE(source->toPlainText().startsWith("!Type:Bank\n"));
  EXPECT_EQ(name->text(), Q(qif));  // the box names the file shown, not the one typed before
  EXPECT_TRUE(answers.messages.empty());
}

// A large statement's text takes seconds to lay out in the Source tab: it is laid out again
// only when another text is loaded, and the text it replaces is let go at once.
TEST_F(Window, TheSourceTabLaysOutATextOnceAndLetsGoOfAReplacedOne) {
  const std::string ofx = CopyData("checking.ofx");
  const std::string qif = CopyData("cash.qif");
  answers.open.push_back(std::vector<std::u16string>{platform::U(ofx)});
  auto w = Start();
  QPlainTextEdit* source = Find<QPlainTextEdit>(*w, "meSource");
  QTabWidget* tabs = Find<QTabWidget>(*w, "tcMain");
  int layouts = 0;
  QObject::connect(source, &QPlainTextEdit::textChanged, [&] { ++layouts; });
  tabs->setCurrentIndex(1);
  EXPECT_TRUE(source->toPlainText().startsWith("OFXHEADER:100\n"));
  tabs->setCurrentIndex(0);
  const int shown = layouts;
  EXPECT_GT(shown, 0);

  // Nothing loaded: a cancelled dialog, the same encoding chosen again, Change amount sign.
  Click(*w, "btBrowse");
  Find<QAction>(*w, "miBrowse")->trigger();
  Find<QComboBox>(*w, "cbOFXEncoding")->activated(0);
  Click(*w, "btChangeAmountSign");
  tabs->setCurrentIndex(1);
  tabs->setCurrentIndex(0);
  EXPECT_EQ(layouts, shown);
  EXPECT_TRUE(source->toPlainText().startsWith("OFXHEADER:100\n"));

  // Another file loaded while the grid is up: the old text goes now, the new one when looked at.
  answers.open.push_back(std::vector<std::u16string>{platform::U(qif)});
  Click(*w, "btBrowse");
  EXPECT_TRUE(source->document()->isEmpty());
  tabs->setCurrentIndex(1);
  EXPECT_TRUE(source->toPlainText().startsWith("!Type:Bank\n"));
  tabs->setCurrentIndex(0);
  EXPECT_TRUE(answers.messages.empty());

  // A file that cannot be read leaves no text of the one before.
  answers.open.push_back(std::vector<std::u16string>{platform::U(Home())});
  Click(*w, "btBrowse");
  ASSERT_EQ(answers.messages.size(), 1u);
  tabs->setCurrentIndex(1);
  EXPECT_TRUE(source->document()->isEmpty());
}

// The memory the process has taken, in bytes.
size_t AddressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmSize:")) return std::stoull(line.substr(7)) * 1024;
  return 0;
}

// A statement's text that would need more memory than is left is not shown: the window says
// so and carries on with the statement loaded, where it used to end. The memory is cut in a
// child run of this test.
TEST_F(Window, ASourceTextTooLargeForTheMemoryLeftIsNotShownAndTheWindowCarriesOn) {
#if defined(BM_ADDRESS_SANITIZER) || defined(BM_THREAD_SANITIZER)
  GTEST_SKIP() << "the sanitizers cannot run under an address-space limit";
#endif
  if (!qEnvironmentVariableIsSet("BM_LITTLE_MEMORY")) return RerunInChild("BM_LITTLE_MEMORY");
  std::string qif = "!Type:Bank\n";
  for (int i = 0; i < 200000; ++i) qif += "D01/15/2024\nT-1.00\nPShop\n^\n";
  Spit(Work("big.qif"), qif);
  answers.open.push_back(std::vector<std::u16string>{WorkU("big.qif")});
  auto w = Start();
  ASSERT_EQ(Rows(*w), 200000);
  // Room for a little more than the window holds now; the text's 800,001 lines need far more.
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
  const rlim_t before = limit.rlim_cur;
  limit.rlim_cur = AddressSpaceInUse() + (64 << 20);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
  QTabWidget* tabs = Find<QTabWidget>(*w, "tcMain");
  tabs->setCurrentIndex(1);
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0].text, u"Not enough memory to show the file's text on the Source tab.");
  EXPECT_EQ(answers.messages[0].kind, TMessageKind::Warning);
  EXPECT_TRUE(Find<QPlainTextEdit>(*w, "meSource")->document()->isEmpty());
  tabs->setCurrentIndex(0);
  EXPECT_EQ(Rows(*w), 200000);
  EXPECT_EQ(Cell(*w, 199999, 2), "-1.00");
  // With the memory back, opening the tab again shows the text.
  limit.rlim_cur = before;
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
  tabs->setCurrentIndex(1);
  EXPECT_EQ(answers.messages.size(), 1u);
  EXPECT_TRUE(Find<QPlainTextEdit>(*w, "meSource")->toPlainText().startsWith("!Type:Bank\nD01/15/2024\n"));
}

TEST_F(Window, ChangeAmountSignFlipsTheShownAmountsAndBackAgain) {
  answers.open.push_back(std::vector<std::u16string>{platform::U(CopyData("checking.ofx"))});
  auto w = Start();
  QAbstractItemModel* model = Find<QTableView>(*w, "grTransactions")->model();
  int redraws = 0;
  QObject::connect(model, &QAbstractItemModel::dataChanged, [&] { ++redraws; });
  Click(*w, "btChangeAmountSign");
  EXPECT_EQ(Cell(*w, 0, 2), "12.50");
  EXPECT_EQ(Cell(*w, 0, 3), "12.50");
  EXPECT_EQ(Cell(*w, 0, 4), "");
  EXPECT_EQ(redraws, 1);
  Click(*w, "btChangeAmountSign");
  EXPECT_EQ(Cell(*w, 0, 2), "-12.50");
  EXPECT_EQ(Cell(*w, 3, 2), "0.00");
  EXPECT_EQ(Rows(*w), 4);
}

// From the keyboard: Tab leaves the grid for the next control instead of walking its cells,
// and Enter presses the button that has the focus; elsewhere it is Convert.
TEST_F(Window, TabAndEnterReachEveryControl) {
  answers.open.push_back(std::vector<std::u16string>{platform::U(CopyData("checking.ofx"))});
  auto w = Start();
  w->activateWindow();
  Find<QCheckBox>(*w, "ckOpenAfterSave")->setChecked(false);
  QTableView* grid = Find<QTableView>(*w, "grTransactions");
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(*w, "btChangeAmountSign"));

  // Tab goes round every control in reading order, Shift+Tab back; the targets are one stop,
  // the chosen one, and the arrow keys choose among them. On the Source tab its text takes
  // the grid's place and the buttons under the grid drop out.
  QTabWidget* tabs = Find<QTabWidget>(*w, "tcMain");
  const auto name = [](QWidget* widget) { return widget ? widget->objectName().toStdString() : std::string("none"); };
  const std::vector<std::string> onTransactions = {
      "edFileName", "btBrowse",      "qt_tabwidget_tabbar",   "grTransactions",  "btChangeAmountSign",
      "btSave",     "cbOFXEncoding", "cbOutputCSVDateFormat", "ckOpenAfterSave", "rgCSVTarget0"};
  const std::vector<std::string> onSource = {"edFileName",      "btBrowse",      "qt_tabwidget_tabbar",
                                             "meSource",        "cbOFXEncoding", "cbOutputCSVDateFormat",
                                             "ckOpenAfterSave", "rgCSVTarget0"};
  for (int tab : {0, 1}) {
    tabs->setCurrentIndex(tab);
    const auto& chain = tab == 0 ? onTransactions : onSource;
    for (bool back : {false, true}) {
      Find<QWidget>(*w, "edFileName")->setFocus();
      for (size_t i = 0; i <= chain.size(); ++i) {
        const std::string& expected = chain[back ? (chain.size() - i) % chain.size() : i % chain.size()];
        EXPECT_EQ(name(QApplication::focusWidget()), expected) << tab << " " << back << " " << i;
        QTest::keyClick(QApplication::focusWidget(), back ? Qt::Key_Backtab : Qt::Key_Tab,
                        back ? Qt::ShiftModifier : Qt::NoModifier);
      }
    }
  }
  tabs->setCurrentIndex(0);
  QWidget* target = Find<QWidget>(*w, "rgCSVTarget0");
  target->setFocus();
  for (const auto& [key, focus, chosen] :
       {std::tuple{Qt::Key_Down, "rgCSVTarget1", 1}, std::tuple{Qt::Key_Down, "rgCSVTarget2", 2},
        std::tuple{Qt::Key_Up, "rgCSVTarget1", 1}, std::tuple{Qt::Key_Up, "rgCSVTarget0", 0}}) {
    QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(name(QApplication::focusWidget()), focus);
    EXPECT_EQ(w->Form().rgCSVTarget.ItemIndex, chosen) << focus;
  }

  const struct {
    const char* focus;
    int opens, saves;
    const char* firstAmount;
  } cases[] = {{"btChangeAmountSign", 0, 0, "12.50"}, {"btBrowse", 1, 0, "-12.50"}, {"grTransactions", 0, 1, "-12.50"},
               {"edFileName", 0, 1, "-12.50"}, {"btSave", 0, 1, "-12.50"}, {"cbOutputCSVDateFormat", 0, 1, "-12.50"},
               {"ckOpenAfterSave", 0, 1, "-12.50"}, {"rgCSVTarget0", 0, 1, "-12.50"}};
  for (const auto& c : cases) {
    answers.openSeen.clear();
    answers.saveSeen.clear();
    answers.open.push_back(std::vector<std::u16string>{platform::U(Work("checking.ofx"))});
    QWidget* focus = Find<QWidget>(*w, c.focus);
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_EQ(answers.openSeen.size(), static_cast<size_t>(c.opens)) << c.focus;
    EXPECT_EQ(answers.saveSeen.size(), static_cast<size_t>(c.saves)) << c.focus;
    EXPECT_EQ(Cell(*w, 0, 2), c.firstAmount) << c.focus;
    answers.open.clear();
  }
  EXPECT_TRUE(answers.messages.empty());
}

// Enter in a combo box's open list chooses the item there, and nothing more: Convert's
// Enter would otherwise start a conversion, or replace the clipboard, as an option is chosen.
TEST_F(Window, EnterInAnOpenListChoosesTheItemWithoutConverting) {
  answers.open.push_back(std::vector<std::u16string>{platform::U(CopyData("checking.ofx"))});
  auto w = Start();
  w->activateWindow();
  Idle();
  for (const char* name : {"cbOutputCSVDateFormat", "cbOFXEncoding"}) {
    answers.saveSeen.clear();
    QComboBox* box = Find<QComboBox>(*w, name);
    box->setFocus();
    box->showPopup();
    Idle();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << name;
    QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Down);
    QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Return);
    Idle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << name;
    EXPECT_EQ(box->currentIndex(), 1) << name;
    EXPECT_TRUE(answers.saveSeen.empty()) << name;
  }
  EXPECT_EQ(w->Form().cbOutputCSVDateFormat.ItemIndex, 1);
}

// The hidden Issues tab is reached by none of the keys, nor the wheel, that move between
// tabs: it would show an empty page, with neither shown tab chosen.
TEST_F(Window, TheKeysThatMoveBetweenTabsSkipTheHiddenOne) {
  auto w = Start();
  QTabWidget* tabs = Find<QTabWidget>(*w, "tcMain");
  QTabBar* bar = tabs->tabBar();
  QWidget* grid = Find<QWidget>(*w, "grTransactions");
  QWidget* source = Find<QWidget>(*w, "meSource");
  const struct {
    int from;
    QWidget* at;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int to;
  } cases[] = {{1, bar, Qt::Key_Right, Qt::NoModifier, 1},
               {1, source, Qt::Key_Tab, Qt::ControlModifier, 0},
               {0, grid, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1}};
  for (const auto& c : cases) {
    tabs->setCurrentIndex(c.from);
    QTest::keyClick(c.at, c.key, c.modifiers);
    EXPECT_EQ(tabs->currentIndex(), c.to) << c.from << " " << c.key;
  }
  tabs->setCurrentIndex(1);
  QWheelEvent down(bar->rect().center(), bar->mapToGlobal(bar->rect().center()), QPoint(), QPoint(0, -120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(bar, &down);
  EXPECT_EQ(tabs->currentIndex(), 1);
}

// A screen reader lists the tabs the tab bar offers it and can choose each by its press
// action: the hidden Issues tab is not among them, as it would be an empty page with
// neither shown tab chosen.
TEST_F(Window, AssistiveTechnologyIsOfferedOnlyTheShownTabs) {
  auto w = Start();
  QTabWidget* tabs = Find<QTabWidget>(*w, "tcMain");
  const QList<QWidget*> pages = {Find<QWidget>(*w, "grTransactions")->parentWidget(),
                                 Find<QWidget>(*w, "meSource")->parentWidget()};
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(tabs->tabBar());
  ASSERT_NE(bar, nullptr);
  QStringList offered;
  for (int i = 0; i < bar->childCount(); ++i) {
    QAccessibleInterface* tab = bar->child(i);
    if (!tab || tab->role() != QAccessible::PageTab) continue;
    const QString name = tab->text(QAccessible::Name);
    offered << name;
    ASSERT_NE(tab->actionInterface(), nullptr) << name.toStdString();
    tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(pages.contains(tabs->currentWidget())) << name.toStdString();
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), name);
  }
  EXPECT_EQ(offered.join(u',').toStdString(), "Transactions,Source");
}

// A screen reader checks a target, or "Open after save", by the control's toggle action,
// which checks it without a click, and may set the file name's text without typing it: the
// conversion takes the choices the window then shows.
TEST_F(Window, ChoicesMadeByAssistiveTechnologyAreTheOnesConverted) {
  answers.open.push_back(std::vector<std::u16string>{platform::U(CopyData("checking.ofx"))});
  auto w = Start();
  const QString other = Q(CopyData("cash.qif"));
  QAccessibleInterface* name = QAccessible::queryAccessibleInterface(Find<QWidget>(*w, "edFileName"));
  ASSERT_TRUE(name && name->editableTextInterface() && name->textInterface());
  name->editableTextInterface()->replaceText(0, name->textInterface()->characterCount(), other);
  EXPECT_EQ(w->Form().edFileName.Text, other.toStdU16String());
  const auto toggle = [&](const std::string& name) {
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(Find<QWidget>(*w, name.c_str()));
    ASSERT_TRUE(control && control->actionInterface()) << name;
    ASSERT_TRUE(control->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()))
        << name;
    control->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  };
  toggle("ckOpenAfterSave");
  EXPECT_FALSE(w->Form().ckOpenAfterSave.IsChecked);
  for (int target : {7, 0, 2}) {  // Clipboard, Regular CSV, XLS Excel
    toggle("rgCSVTarget" + std::to_string(target));
    EXPECT_EQ(w->Form().rgCSVTarget.ItemIndex, target);
  }
  Click(*w, "btSave");
  ASSERT_EQ(answers.saveSeen.size(), 1u);
  EXPECT_EQ(answers.saveSeen[0].FileName, u"cash.xls");
  EXPECT_EQ(CheckedTarget(*w).toStdString(), "XLS Excel");
  EXPECT_EQ(Find<QLineEdit>(*w, "edFileName")->text().toStdString(), other.toStdString());
}

// A file dropped on the window loads nothing and changes nothing: on the file-name box its
// address would join the name of the file whose rows are shown, and Convert names its
// proposal, and the encoding's reload its file, after that box.
TEST_F(Window, AFileDroppedOnTheWindowChangesNothing) {
  const std::string ofx = CopyData("checking.ofx");
  answers.open.push_back(std::vector<std::u16string>{platform::U(ofx)});
  auto w = Start();
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(Q(CopyData("cash.qif")))});
  mime.setText(mime.urls()[0].toString());  // as file managers offer it too
  for (const char* name : {"edFileName", "grTransactions", "btSave", "meSource"}) {
    // Delivered as the window system does: to the widget under the pointer or the nearest
    // parent that takes drops.
    QWidget* target = Find<QWidget>(*w, name);
    while (target && !target->acceptDrops()) target = target->isWindow() ? nullptr : target->parentWidget();
    if (!target) continue;
    const QPoint at = Find<QWidget>(*w, name)->mapTo(target, QPoint(2, 2));
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) continue;
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  }
  EXPECT_EQ(Find<QLineEdit>(*w, "edFileName")->text().toStdString(), ofx);
  EXPECT_EQ(w->Form().edFileName.Text, platform::U(ofx));
  EXPECT_EQ(Rows(*w), 4);
  Click(*w, "btSave");
  ASSERT_EQ(answers.saveSeen.size(), 1u);
  EXPECT_EQ(answers.saveSeen[0].FileName, u"checking.CSV");
  EXPECT_TRUE(answers.messages.empty());
}

// The mouse's less common inputs change a conversion only as the window shows them: clicks
// and a drag on the column heads, a double-click on a cell and letters typed there, the wheel
// over the panel's controls. The clipboard's rows come in the grid's order, its dates in the
// format the combo shows, and the target and "Open after save" are the ones shown.
TEST_F(Window, MouseInputsChangeAConversionOnlyAsTheWindowShowsIt) {
  answers.open.push_back(
      std::vector<std::u16string>{platform::U(CopyData("checking.ofx")), platform::U(CopyData("cash.qif"))});
  auto w = Start();
  ChooseTarget(*w, "Clipboard");
  QTableView* grid = Find<QTableView>(*w, "grTransactions");
  QHeaderView* head = grid->horizontalHeader();
  const auto section = [head](int column) {
    return QPoint(head->sectionViewportPosition(column) + head->sectionSize(column) / 2, head->height() / 2);
  };
  QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, section(2));
  QTest::mouseDClick(head->viewport(), Qt::LeftButton, {}, section(1));
  QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, section(1));
  QTest::mousePress(head->viewport(), Qt::LeftButton, {}, section(2));
  for (int column = 3; column <= 6; ++column) QTest::mouseMove(head->viewport(), section(column));
  QTest::mouseRelease(head->viewport(), Qt::LeftButton, {}, section(6));
  const QRect cell = grid->visualRect(grid->model()->index(1, 5));
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::keyClicks(grid, "Zz");
  EXPECT_EQ(Cell(*w, 1, 5), "Payroll ACME");

  const auto wheel = [](QWidget* widget, int delta) {
    const QPoint at = widget->rect().center();
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
  };
  grid->setFocus();
  QComboBox* dates = Find<QComboBox>(*w, "cbOutputCSVDateFormat");
  QCheckBox* open = Find<QCheckBox>(*w, "ckOpenAfterSave");
  for (QWidget* widget : {static_cast<QWidget*>(dates), static_cast<QWidget*>(open),
                          Find<QWidget>(*w, "rgCSVTarget"), Find<QWidget>(*w, "rgCSVTarget6")})
    wheel(widget, -120);
  EXPECT_EQ(w->Form().ckOpenAfterSave.IsChecked, open->isChecked());
  EXPECT_EQ(CheckedTarget(*w), "Clipboard");

  Click(*w, "btSave");
  EXPECT_TRUE(answers.saveSeen.empty());
  const QStringList lines = Application().clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), Rows(*w) + 1);
  for (int row = 0; row < Rows(*w); ++row) {
    const QStringList values = lines[row + 1].split(u'\t');
    ASSERT_EQ(values.size(), 26) << row;
    EXPECT_EQ(values[0], Cell(*w, row, 0)) << row;
    EXPECT_EQ(values[2], Cell(*w, row, 2).remove(u',')) << row;
    EXPECT_EQ(values[22], Cell(*w, row, 22).remove(u',')) << row;
  }
  const std::map<QString, QString> fifthOfMarch = {{"YYYY-MM-DD", "2024-03-05"},
                                                   {"MM/DD/YYYY", "03/05/2024"},
                                                   {"DD/MM/YYYY", "05/03/2024"},
                                                   {"YYYY/MM/DD", "2024/03/05"}};
  EXPECT_EQ(lines[1].section(u'\t', 1, 1), fifthOfMarch.at(dates->currentText()));
}

TEST_F(Window, ConvertWritesTheFileChosenInTheSaveDialog) {
  answers.open.push_back(std::vector<std::u16string>{platform::U(CopyData("checking.ofx"))});
  auto w = Start();
  Find<QCheckBox>(*w, "ckOpenAfterSave")->click();
  answers.save.push_back(WorkU("out.txt"));  // the extension is the target's
  Click(*w, "btSave");
  ASSERT_EQ(answers.saveSeen.size(), 1u);
  EXPECT_EQ(answers.saveSeen[0].Title, u"Please select folder and filename to save");
  EXPECT_EQ(answers.saveSeen[0].FileName, u"checking.CSV");
  EXPECT_EQ(answers.saveSeen[0].InitialDir, WorkU(""));
  EXPECT_EQ(Slurp(Work("out.CSV")), Slurp(Data("checking-regular.csv")));
  EXPECT_FALSE(std::filesystem::exists(Work("out.txt")));
  EXPECT_EQ(w->Form().SaveDialog1.FileName, WorkU("out.CSV"));  // the file written
  // The dialog itself asked about a name typed with the target's extension.
  answers.save.push_back(WorkU("out.CSV"));
  Click(*w, "btSave");
  EXPECT_TRUE(answers.messages.empty());

  // A typed name whose extension changes asks before an existing file is replaced.
  ChooseTarget(*w, "CSV Xero");
  Choose(*w, "cbOutputCSVDateFormat", "MM/DD/YYYY");
  for (int answer : {app::mrNo, app::mrYes}) {
    answers.messages.clear();
    answers.confirm.push_back(answer);
    answers.save.push_back(WorkU("out.txt"));
    Find<QAction>(*w, "miSave")->trigger();
    ASSERT_EQ(answers.messages.size(), answer == app::mrYes ? 2u : 1u);
    EXPECT_EQ(answers.messages[0].text, u"File " + WorkU("out.CSV") + u" exists. Overwrite?");
    if (answer == app::mrNo) {
      EXPECT_EQ(Slurp(Work("out.CSV")), Slurp(Data("checking-regular.csv")));
    }
  }
  EXPECT_EQ(answers.messages[1].text, u"Open Xero and import the CSV file.");
  const std::string xero = "Date,Amount,Payee,Description,Reference,Check Number\n03/05/2024,-12.50,";
  EXPECT_EQ(Slurp(Work("out.CSV")).substr(0, xero.size()), xero);
}

// A typed extension that differs from the target's only in case is kept, as on the command
// line: the file is the one named, not another beside it.
TEST_F(Window, ATypedExtensionDifferingOnlyInCaseIsKept) {
  answers.open.push_back(std::vector<std::u16string>{platform::U(CopyData("checking.ofx"))});
  auto w = Start();
  Find<QCheckBox>(*w, "ckOpenAfterSave")->click();
  answers.save.push_back(WorkU("out.csv"));
  Click(*w, "btSave");
  EXPECT_EQ(Slurp(Work("out.csv")), Slurp(Data("checking-regular.csv")));
  EXPECT_FALSE(std::filesystem::exists(Work("out.CSV")));
  EXPECT_TRUE(answers.messages.empty());
}

// A failure comes with its reason, as on the command line: the message alone does not say
// what to mend.
TEST_F(Window, AFailureIsShownWithItsReason) {
  answers.open.push_back(std::vector<std::u16string>{platform::U(Home())});
  auto w = Start();
  answers.save.push_back(WorkU("gone/out.CSV"));
  Click(*w, "btSave");
  ASSERT_EQ(answers.messages.size(), 2u);
  EXPECT_EQ(answers.messages[0].text, u"Could not load file " + platform::U(Home()) + u"\n\nIs a directory");
  EXPECT_EQ(answers.messages[1].text, u"Cannot save to this file\n\nNo such file or directory");
  EXPECT_EQ(answers.messages[1].kind, TMessageKind::Error);
}

TEST_F(Window, ConvertToTheClipboardNeedsNoDialog) {
  answers.open.push_back(std::vector<std::u16string>{platform::U(CopyData("checking.ofx"))});
  auto w = Start();
  ChooseTarget(*w, "Clipboard");
  Choose(*w, "cbOutputCSVDateFormat", "YYYY/MM/DD");
  Click(*w, "btSave");
  EXPECT_TRUE(answers.saveSeen.empty());
  EXPECT_EQ(Application().clipboard()->text(), Q(Slurp(Data("checking-clipboard-yyyymmdd.txt"))));
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0].text,
            u"Switch to Excel or other spreadhseet software and click Paste or CTRL+V on PC or Command+V on Mac.");
  EXPECT_EQ(answers.messages[0].kind, TMessageKind::Information);
}

TEST_F(Window, ARestartRestoresTheChoicesAndTheGeometry) {
  const std::string ofx = CopyData("checking.ofx");
  for (bool maximized : {false, true}) {
    {
      answers.open.push_back(std::vector<std::u16string>{platform::U(ofx)});
      auto w = Start();
      ChooseTarget(*w, "POSH");
      Choose(*w, "cbOutputCSVDateFormat", "DD/MM/YYYY");
      Find<QCheckBox>(*w, "ckOpenAfterSave")->setChecked(false);
      w->move(40, 50);
      w->resize(700, 650);
      if (maximized) w->showMaximized();
      Idle();
      EXPECT_TRUE(w->close());
    }
    const std::string ini = Slurp(SettingsFile());
    EXPECT_NE(ini.find("csvtarget=POSH\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("loadpath=" + ofx + "\n"), std::string::npos) << ini;

    auto w = Start();
    EXPECT_EQ(CheckedTarget(*w), "POSH");
    EXPECT_EQ(Find<QComboBox>(*w, "cbOutputCSVDateFormat")->currentText(), "DD/MM/YYYY");
    EXPECT_FALSE(Find<QCheckBox>(*w, "ckOpenAfterSave")->isChecked());
    EXPECT_EQ(w->isMaximized(), maximized);
    if (!maximized) {
      EXPECT_EQ(w->pos(), QPoint(40, 50));
      EXPECT_EQ(w->size(), QSize(700, 650));
    }
    // The open dialog starts where the last file was.
    ASSERT_FALSE(answers.openSeen.empty());
    EXPECT_EQ(answers.openSeen.back().InitialDir, WorkU(""));
    EXPECT_EQ(answers.openSeen.back().FileName, u"checking.ofx");
    w->close();
  }
}

// A window closed maximized opens maximized, and leaving that gives back the size and
// place it had before, not the screen's, also after runs that open and close it maximized.
TEST_F(Window, AWindowClosedMaximizedKeepsItsNormalGeometry) {
  {
    auto w = Start();
    w->move(40, 50);
    w->resize(600, 450);
    Idle();
    w->showMaximized();
    Idle();
    ASSERT_NE(w->size(), QSize(600, 450));
    EXPECT_TRUE(w->close());
  }
  const std::string ini = Slurp(SettingsFile());
  EXPECT_NE(ini.find("formleft=40\nformtop=50\nformwidth=600\nformheight=450\n"), std::string::npos) << ini;
  for (int run = 0; run < 2; ++run) {
    auto w = Start();
    EXPECT_TRUE(w->isMaximized());
    EXPECT_TRUE(w->close());
  }
  EXPECT_EQ(Slurp(SettingsFile()), ini);
  auto w = Start();
  EXPECT_TRUE(w->isMaximized());
  w->showNormal();
  Idle();
  EXPECT_EQ(w->pos(), QPoint(40, 50));
  EXPECT_EQ(w->size(), QSize(600, 450));
  // Moved once shown normal, then maximized again: the place it was moved to is kept.
  w->move(70, 80);
  Idle();
  w->showMaximized();
  Idle();
  EXPECT_TRUE(w->close());
  EXPECT_NE(Slurp(SettingsFile()).find("formleft=70\nformtop=80\nformwidth=600\nformheight=450\n"), std::string::npos)
      << Slurp(SettingsFile());
}

// Under Wayland every window's place reads (0,0), whatever the compositor chose: the place
// kept is the one the window opened at (centred at the first start), never the corner, so a
// later session under X11 does not open the window there. The size is kept as always.
TEST_F(Window, WhereThePlatformHidesTheWindowsPlaceTheKeptPlaceIsTheOneItOpenedAt) {
  struct TReported {
    ~TReported() { app::qt::TMainWindow::SetPlacesReported(std::nullopt); }
  } reset;
  std::filesystem::create_directories(Home() + "/.config/Corvanta");
  const QRect area = Application().primaryScreen()->availableGeometry();
  const QPoint centred = area.center() - QPoint(600 / 2, 450 / 2);
  const struct {
    const char* settings;
    bool maximize;
    QPoint kept;
  } cases[] = {
      {"", false, centred},
      {"[main]\nformleft=40\nformtop=50\nformwidth=700\nformheight=500\n", false, QPoint(40, 50)},
      {"[main]\nformleft=40\nformtop=50\nformwidth=700\nformheight=500\n", true, QPoint(40, 50)},
      {"[main]\nformleft=40\nformtop=50\nformwidth=600\nformheight=450\nMaximized=1\n", false, QPoint(40, 50)},
  };
  for (const auto& c : cases) {
    app::qt::TMainWindow::SetPlacesReported(false);
    app::Storage().AssignFile(platform::U(Home() + "/other.ini"));
    std::filesystem::remove(SettingsFile());
    if (*c.settings) Spit(SettingsFile(), c.settings);
    {
      auto w = Start();
      if (!w->isMaximized()) {
        w->resize(600, 450);
        w->move(0, 0);
      }
      if (c.maximize) w->showMaximized();
      Idle();
      EXPECT_TRUE(w->close());
    }
    const std::string ini = Slurp(SettingsFile());
    std::ostringstream kept;
    kept << "formleft=" << c.kept.x() << "\nformtop=" << c.kept.y() << "\nformwidth=600\nformheight=450\n";
    EXPECT_NE(ini.find(kept.str()), std::string::npos) << c.settings << ini;

    app::qt::TMainWindow::SetPlacesReported(true);
    auto w = Start();
    if (w->isMaximized()) w->showNormal();
    Idle();
    EXPECT_EQ(w->pos(), c.kept) << c.settings;
    EXPECT_EQ(w->size(), QSize(600, 450)) << c.settings;
  }
}

// A conversion on the command line has no window whose place it could keep: the window
// opened afterwards is still centred, and then keeps its own place.
TEST_F(Window, AConversionWithoutAWindowLeavesTheWindowCentred) {
  std::ostringstream out, err;
  ASSERT_EQ(app::RunHeadless({"--headless", "--target", "POSH", CopyData("checking.ofx")}, out, err), 0) << err.str();
  EXPECT_EQ(Slurp(SettingsFile()).find("formwidth"), std::string::npos);
  {
    auto w = Start();
    EXPECT_EQ(w->size(), QSize(812, 584));
    const QPoint centre = w->screen()->availableGeometry().center();
    EXPECT_LE((w->geometry().center() - centre).manhattanLength(), 2);
    // Wider than the 800-pixel test screen, it would be fitted to it at the next start.
    w->resize(600, 450);
    w->move(40, 50);
    EXPECT_TRUE(w->close());
  }
  ASSERT_EQ(app::RunHeadless({"--headless", CopyData("checking.ofx")}, out, err), 0) << err.str();
  EXPECT_EQ(Start()->pos(), QPoint(40, 50));
}

// A place at the end of the int range is off every screen too, although the window's far
// edge wraps round to the other end.
TEST_F(Window, AWindowKeptOnAScreenThatIsGoneOpensCentred) {
  std::filesystem::create_directories(Home() + "/.config/Corvanta");
  for (const char* place :
       {"formleft=-9000\nformtop=9000\n", "formleft=2147483647\nformtop=0\n", "formleft=0\nformtop=2147483647\n"}) {
    // The settings held from the window before are written back elsewhere, not over this file.
    app::Storage().AssignFile(platform::U(Home() + "/other.ini"));
    Spit(SettingsFile(), std::string("[main]\nformwidth=700\nformheight=500\n") + place);
    auto w = Start();
    EXPECT_EQ(w->size(), QSize(700, 500)) << place;
    // The window's middle in 64 bits: QRect's own would wrap round as well.
    const QPoint centre = w->screen()->availableGeometry().center();
    const QRect g = w->geometry();
    const qint64 x = (2 * qint64(g.x()) + g.width() - 1) / 2, y = (2 * qint64(g.y()) + g.height() - 1) / 2;
    EXPECT_LE(std::llabs(x - centre.x()) + std::llabs(y - centre.y()), 2) << place;
  }
}

// A damaged settings file may hold any size, and one kept on a larger screen a size beyond
// this one: the window is fitted to the screen instead of failing to be drawn or reaching
// past its edge.
TEST_F(Window, AStoredSizeLargerThanTheScreenIsFittedToIt) {
  std::filesystem::create_directories(Home() + "/.config/Corvanta");
  const QSize desktop = Application().primaryScreen()->availableVirtualGeometry().size();
  const QSize cases[] = {{100000, 90000},
                         {100000, 500},
                         {600, 90000},
                         {2 * desktop.width() + 1, 500},
                         {2 * desktop.width(), 500},
                         {600, 2 * desktop.height()},
                         {desktop.width() + 1, desktop.height() + 1},
                         {desktop.width(), desktop.height()},
                         {600, 500}};
  for (const QSize& stored : cases) {
    Spit(SettingsFile(), "[main]\nformwidth=" + std::to_string(stored.width()) + "\nformheight=" +
                             std::to_string(stored.height()) + "\nformleft=10\nformtop=10\n");
    // The settings the window before held are written back over the file when the next one starts.
    app::Storage().WriteInteger(u"formwidth", stored.width());
    app::Storage().WriteInteger(u"formheight", stored.height());
    auto w = Start();
    const QSize expected = stored.boundedTo(desktop).expandedTo(w->minimumSizeHint());
    EXPECT_EQ(w->size(), expected) << stored.width() << "x" << stored.height();
    // Kept at its place where it fits there, else moved in as far as it must.
    EXPECT_EQ(w->pos(), QPoint(std::min(10, desktop.width() - expected.width()),
                               std::min(10, desktop.height() - expected.height())))
        << stored.width() << "x" << stored.height();
  }
}

// Settings kept on a larger screen, opened on a smaller one (a laptop taken from its
// monitor): whatever the size and place, Browse, Convert, the date format and every target
// are on the screen.
TEST_F(Window, AWindowKeptOnALargerScreenShowsItsControlsOnThisOne) {
  std::filesystem::create_directories(Home() + "/.config/Corvanta");
  const QRect area = Application().primaryScreen()->availableGeometry();
  const struct {
    int width, height, left, top;
  } cases[] = {
      {area.width() * 3 / 2, area.height() * 5 / 4, 100, 40},  // larger than this screen
      {600, 500, area.width() - 400, area.height() - 300},     // fits, but its far corner is past the edge
      {600, 500, 100, -200},                                   // its top, Browse among it, above the edge
      {area.width(), area.height(), 1, 1},
  };
  for (const auto& c : cases) {
    std::ostringstream settings, what;
    settings << "[main]\nformwidth=" << c.width << "\nformheight=" << c.height << "\nformleft=" << c.left
             << "\nformtop=" << c.top << "\n";
    what << c.width << "x" << c.height << " at " << c.left << "," << c.top << ": ";
    app::Storage().AssignFile(platform::U(Home() + "/other.ini"));
    Spit(SettingsFile(), settings.str());
    auto w = Start();
    std::vector<QWidget*> controls = {Find<QWidget>(*w, "btBrowse"), Find<QWidget>(*w, "btSave"),
                                      Find<QWidget>(*w, "cbOutputCSVDateFormat")};
    for (QRadioButton* target : Find<QGroupBox>(*w, "rgCSVTarget")->findChildren<QRadioButton*>())
      controls.push_back(target);
    for (QWidget* control : controls)
      EXPECT_TRUE(area.contains(QRect(control->mapToGlobal(QPoint(0, 0)), control->size())))
          << what.str() << control->objectName().toStdString();
  }
}

// With every monitor off, Qt gives one empty screen. A window started then opens at the size
// and place it was given, not at its smallest, and keeps them for the next start. The empty
// screen is the offscreen platform's, set up for a child run of this test.
TEST_F(Window, AWindowStartedWithEveryMonitorOffKeepsItsSizeAndPlace) {
  if (!qEnvironmentVariableIsSet("BM_EMPTY_SCREEN"))
    return RerunOnScreens("BM_EMPTY_SCREEN", R"([{"name":"off","x":0,"y":0,"width":0,"height":0}])");
  ASSERT_TRUE(Application().primaryScreen()->availableVirtualGeometry().isEmpty());
  std::filesystem::create_directories(Home() + "/.config/Corvanta");
  const struct {
    std::string settings;
    QSize size;
    std::optional<QPoint> place;
  } cases[] = {{"", QSize(812, 584), std::nullopt},
               {"[main]\nformwidth=1000\nformheight=700\nformleft=300\nformtop=200\n", QSize(1000, 700), QPoint(300, 200)}};
  for (const auto& c : cases) {
    app::Storage().AssignFile(platform::U(Home() + "/other.ini"));
    std::filesystem::remove(SettingsFile());
    if (!c.settings.empty()) Spit(SettingsFile(), c.settings);
    {
      auto w = Start();
      EXPECT_EQ(w->size(), c.size) << c.settings;
      if (c.place) {
        EXPECT_EQ(w->pos(), *c.place) << c.settings;
      }
      EXPECT_TRUE(w->close());
    }
    if (c.place) {
      for (const char* kept : {"\nformleft=300\n", "\nformtop=200\n", "\nformwidth=1000\n", "\nformheight=700\n"})
        EXPECT_NE(Slurp(SettingsFile()).find(kept), std::string::npos) << kept << Slurp(SettingsFile());
    }
  }
}

// At its smallest the window still shows every target whole, at the usual font and at a
// larger one a user may choose: no button overlaps the next, none is cut at its side.
TEST_F(Window, AtItsSmallestSizeEveryTargetIsShownWhole) {
  const QFont usual = Application().font();
  struct TRestore {
    QFont font;
    ~TRestore() { QApplication::setFont(font); }
  } restore{usual};
  for (const qreal points : {usual.pointSizeF(), 14.0}) {
    QFont font = usual;
    font.setPointSizeF(points);
    QApplication::setFont(font);
    auto w = Start();
    w->resize(1, 1);
    Idle();
    const QList<QRadioButton*> targets = Find<QGroupBox>(*w, "rgCSVTarget")->findChildren<QRadioButton*>();
    ASSERT_EQ(targets.size(), 8);
    for (qsizetype i = 0; i < targets.size(); ++i) {
      const QRadioButton& target = *targets[i];
      const std::string what = std::to_string(points) + " pt, " + target.text().toStdString();
      EXPECT_GE(target.height(), target.sizeHint().height()) << what;
      EXPECT_GE(target.width(), target.sizeHint().width()) << what;
      if (i > 0) {
        EXPECT_GT(target.y(), targets[i - 1]->geometry().bottom()) << what;
      }
    }
  }
}

// A large font makes the window taller or wider than the size it is given. It is placed by the
// size it opens at: centred at the first start, or moved in from a place kept near the screen's
// edge, all of it is on the screen, Convert and the last targets among it.
// The test screen of 1280x1024 is the offscreen platform's, set up for a child run of this test.
TEST_F(Window, AWindowGrownByALargeFontIsPlacedWholeOnTheScreen) {
  if (!qEnvironmentVariableIsSet("BM_LARGE_SCREEN"))
    return RerunOnScreens("BM_LARGE_SCREEN", R"([{"name":"large","x":0,"y":0,"width":1280,"height":1024}])");
  std::filesystem::create_directories(Home() + "/.config/Corvanta");
  const QRect area = Application().primaryScreen()->availableGeometry();
  const QFont usual = Application().font();
  struct TRestore {
    QFont font;
    ~TRestore() { QApplication::setFont(font); }
  } restore{usual};
  // The smallest font at which the window needs more than its designed 584 pixels in height.
  std::optional<QSize> least;
  for (qreal points = usual.pointSizeF(); points < 40 && !least; points += 1) {
    QFont font = usual;
    font.setPointSizeF(points);
    QApplication::setFont(font);
    const QSize hint = app::qt::TMainWindow(&answers).minimumSizeHint();
    if (hint.height() > 584) least = hint;
  }
  ASSERT_TRUE(least) << "no font makes the window taller than designed";
  const std::string kept = "[main]\nformwidth=812\nformheight=584\nformleft=" + std::to_string(area.right() - 812) +
                           "\nformtop=" + std::to_string(area.bottom() - 584) + "\n";
  for (const std::string& settings : {std::string(), kept}) {
    app::Storage().AssignFile(platform::U(Home() + "/other.ini"));
    std::filesystem::remove(SettingsFile());
    if (!settings.empty()) Spit(SettingsFile(), settings);
    auto w = Start();
    EXPECT_GT(w->height(), 584) << settings;
    EXPECT_TRUE(area.contains(QRect(w->pos(), w->size())))
        << settings << "window at " << w->x() << "," << w->y() << " " << w->width() << "x" << w->height();
  }
}

TEST_F(Window, AFailingHandlerIsReportedAndTheWindowCarriesOn) {
  answers.failOpen = "disk on fire";
  auto w = Start();
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0].text, u"disk on fire");
  EXPECT_EQ(answers.messages[0].kind, TMessageKind::Error);
  EXPECT_TRUE(w->isVisible());

  answers.failOpen.clear();
  answers.open.push_back(std::vector<std::u16string>{platform::U(CopyData("checking.ofx"))});
  Click(*w, "btBrowse");
  EXPECT_EQ(Rows(*w), 4);
}

// A day's work repeats the same few commands: each round of loads, conversions to every
// target, failures and Excel to IIF gives back the descriptors it opened and leaves only the
// files it wrote, whatever the number of rounds.
TEST_F(Window, RepeatedRoundsOfWorkKeepTheDescriptorsAndFilesOfTheFirst) {
  app::TXlsWorkbookTexts workbooks;
  app::IWorkbookTexts* const previous = app::SetWorkbookTexts(&workbooks);
  struct TRestore {
    app::IWorkbookTexts* previous;
    ~TRestore() { app::SetWorkbookTexts(previous); }
  } restore{previous};
  const std::u16string ofx = platform::U(CopyData("checking.ofx"));
  const std::u16string qif = platform::U(CopyData("cash.qif"));
  auto w = Start();
  Find<QCheckBox>(*w, "ckOpenAfterSave")->setChecked(false);
  const int targets = static_cast<int>(w->Form().rgCSVTarget.Items.size());
  const auto round = [&] {
    // Two statements, a missing file and a folder, then the encoding's reload.
    answers.open.push_back(std::vector<std::u16string>{ofx, qif, WorkU("gone.ofx"), platform::U(Home())});
    Click(*w, "btBrowse");
    answers.open.push_back(std::vector<std::u16string>{ofx, qif});
    Click(*w, "btBrowse");
    Choose(*w, "cbOFXEncoding", "UTF8");
    emit Find<QComboBox>(*w, "cbOFXEncoding")->activated(1);
    Click(*w, "btChangeAmountSign");
    for (int t = 0; t < targets; ++t) {
      Find<QRadioButton>(*w, ("rgCSVTarget" + std::to_string(t)).c_str())->click();
      const std::string name = "out" + std::to_string(t) + platform::N(app::TCSVHelper::TargetExtension(t));
      if (t != app::TCSVHelper::Clipboard) answers.save.push_back(WorkU(name));
      Click(*w, "btSave");
    }
    answers.save.push_back(WorkU("gone/out.CSV"));  // a save that fails
    Find<QRadioButton>(*w, "rgCSVTarget0")->click();
    Click(*w, "btSave");
    // Excel to IIF on a workbook it wrote and on a file that is none.
    if (std::filesystem::exists(Work("out2.IIF"))) answers.confirm.push_back(app::mrYes);
    answers.open.push_back(std::vector<std::u16string>{WorkU("out2.xls")});
    Find<QAction>(*w, "miExcelToIIF")->trigger();
    answers.open.push_back(std::vector<std::u16string>{ofx});
    Find<QAction>(*w, "miExcelToIIF")->trigger();
    Idle();
  };
  const auto descriptors = [] {
    // Qt's pooled threads (image work) come and go with the machine's load, each with a
    // descriptor of its own: they are let go before counting.
    QThreadPool::globalInstance()->waitForDone();
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
  };
  const auto files = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Work("")))
      names.push_back(entry.path().lexically_relative(Work("")).string());
    std::sort(names.begin(), names.end());
    return names;
  };
  round();  // the first round may open what the toolkit keeps for the process
  ASSERT_TRUE(answers.open.empty() && answers.save.empty() && answers.confirm.empty());
  const auto descriptorsAfterOne = descriptors();
  const std::vector<std::string> filesAfterOne = files();
  EXPECT_EQ(filesAfterOne, std::vector<std::string>({"cash.qif", "checking.ofx", "out0.CSV", "out1.xlsx", "out2.IIF",
                                                     "out2.xls", "out3.CSV", "out4.CSV", "out5.CSV", "out6.CSV"}));
  const size_t messagesOfOne = answers.messages.size();
  for (int i = 0; i < 3; ++i) round();
  EXPECT_TRUE(answers.open.empty() && answers.save.empty() && answers.confirm.empty());
  EXPECT_EQ(descriptors(), descriptorsAfterOne);
  EXPECT_EQ(files(), filesAfterOne);
  // Every round says the same: the overwrite question is the one the rounds after the first add.
  EXPECT_EQ(answers.messages.size(), 4 * messagesOfOne + 3);
  EXPECT_EQ(Rows(*w), 7);
}

TEST_F(Window, AScreenshotOfALoadedStatement) {
  answers.open.push_back(std::vector<std::u16string>{platform::U(CopyData("checking.ofx")),
                                                     platform::U(CopyData("cash.qif"))});
  auto w = Start();
  ASSERT_EQ(Rows(*w), 7);
  const QImage shot = w->grab().toImage();
  const QString file = QStringLiteral(BM_BINARY_DIR "/brindlemark-window.png");
  ASSERT_TRUE(shot.save(file));
  EXPECT_EQ(shot.size(), w->size() * shot.devicePixelRatio());
  Find<QTabWidget>(*w, "tcMain")->setCurrentIndex(1);
  ASSERT_TRUE(w->grab().save(QStringLiteral(BM_BINARY_DIR "/brindlemark-window-source.png")));
}

}  // namespace
}  // namespace qttest
