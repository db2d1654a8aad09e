// The real dialogs and message boxes of the Qt front end, answered by a timer that finds
// them on screen the way a person would.
#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocument>
#include <QTest>
#include <QTimer>

#include "QtFixture.h"

namespace qttest {
namespace {

using app::qt::TQtFrontEnd;

class RealDialogs : public WindowTest {
 protected:
  // Once the next modal dialog is up, hands it to `answer`.
  template <class D>
  void WhenShown(std::function<void(D&)> answer) {
    QTimer::singleShot(0, [this, answer] {
      if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) return answer(*dialog);
      WhenShown<D>(answer);  // not up yet
    });
  }
  // The window's CSV save dialog in the test folder, proposing `name`.
  app::TSaveDialog CsvSave(std::u16string name) {
    app::TSaveDialog save;
    save.Filter = u"(*.CSV)|*.CSV";
    save.InitialDir = WorkU("");
    save.FileName = std::move(name);
    save.OverwritePrompt = true;
    return save;
  }
  TQtFrontEnd frontEnd;
};

TEST_F(RealDialogs, OpenAndSaveDialogsStartWhereTheModelSaysAndGiveFullPaths) {
  apptest::Spit(Work("a.qbo"), "x");
  app::TOpenDialog open;
  open.Title = u"Please select a bank file to convert";
  open.Filter = u"(QBO files)|*.qbo|(All Files) *.*|*.*";
  open.InitialDir = WorkU("");
  open.AllowMultiSelect = true;
  QString seenTitle, seenFilter;
  WhenShown<QFileDialog>([&](QFileDialog& d) {
    seenTitle = d.windowTitle();
    seenFilter = d.selectedNameFilter();
    EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(d.directory().absolutePath() + '/', QString::fromStdU16String(WorkU("")));
    d.selectFile(QStringLiteral("a.qbo"));
    static_cast<QDialog&>(d).accept();  // the OK button
  });
  ASSERT_TRUE(frontEnd.ExecuteOpenDialog(open));
  EXPECT_EQ(seenTitle, "Please select a bank file to convert");
  EXPECT_EQ(seenFilter, "(QBO files) (*.qbo *.QBO)");
  EXPECT_EQ(open.Files, std::vector<std::u16string>{WorkU("a.qbo")});
  EXPECT_EQ(open.InitialDir, WorkU(""));

  // A folder that is gone (a Downloads folder never made): the dialog starts in its parent.
  app::TOpenDialog gone;
  gone.InitialDir = WorkU("Downloads");
  gone.Filter = open.Filter;
  gone.FilterIndex = 2;  // counted from 1
  QString seenFolder;
  QString typed = QStringLiteral("(no name box)");
  WhenShown<QFileDialog>([&](QFileDialog& d) {
    seenFolder = d.directory().absolutePath() + '/';
    seenFilter = d.selectedNameFilter();
    if (auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) typed = name->text();
    d.reject();
  });
  EXPECT_FALSE(frontEnd.ExecuteOpenDialog(gone));
  EXPECT_EQ(typed, "");
  EXPECT_EQ(seenFolder, QString::fromStdU16String(WorkU("")));
  EXPECT_EQ(seenFilter, "(All Files) *.* (*)");

  app::TSaveDialog save;
  save.Title = u"Please select folder and filename to save";
  save.Filter = u"(*.CSV)|*.CSV";
  save.InitialDir = WorkU("");
  save.FileName = u"a.CSV";
  save.OverwritePrompt = true;
  WhenShown<QFileDialog>([&](QFileDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Please select folder and filename to save");
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(d.defaultSuffix(), "");  // a native dialog would add it after asking about the name typed
    EXPECT_FALSE(d.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(d.selectedFiles().value(0), QString::fromStdU16String(WorkU("a.CSV")));
    d.selectFile(QStringLiteral("typed"));
    static_cast<QDialog&>(d).accept();  // the OK button
  });
  ASSERT_TRUE(frontEnd.ExecuteSaveDialog(save));
  EXPECT_EQ(save.FileName, WorkU("typed.CSV"));

  WhenShown<QFileDialog>([](QFileDialog& d) { d.reject(); });
  EXPECT_FALSE(frontEnd.ExecuteSaveDialog(save));
}

// Qt's name box takes a '"' for the start of a list of quoted names: a statement named
// with one gave a proposal that saved to another file, `say "hi" now.CSV` to hi.CSV.
TEST_F(RealDialogs, ANameHoldingADoubleQuoteIsTheFileChosen) {
  const struct {
    const char* shown;  // in the name box when OK is pressed
    const char* chosen;
  } cases[] = {
      {"say \"hi\" now.CSV", "say \"hi\" now.CSV"},
      {"j'q\".CSV", "j'q\".CSV"},
      {"\"Checking\" 2024", "\"Checking\" 2024.CSV"},  // the extension added to a bare name
      {"\"typed.CSV\"", "typed.CSV"},                  // one quoted name, as Qt reads it
  };
  for (const auto& c : cases) {
    app::TSaveDialog save = CsvSave(platform::U(c.shown));
    WhenShown<QFileDialog>([](QFileDialog& d) { static_cast<QDialog&>(d).accept(); });
    ASSERT_TRUE(frontEnd.ExecuteSaveDialog(save)) << c.shown;
    EXPECT_EQ(save.FileName, WorkU(c.chosen)) << c.shown;
  }

  // An existing file is asked about by its own name, and No keeps the dialog open.
  apptest::Spit(Work("say \"hi\" now.CSV"), "kept");
  app::TSaveDialog save = CsvSave(u"say \"hi\" now.CSV");
  QStringList asked;
  WhenShown<QFileDialog>([&](QFileDialog& d) {
    for (auto press : {QMessageBox::No, QMessageBox::Yes}) {
      WhenShown<QMessageBox>([&asked, press](QMessageBox& box) {
        asked << box.text();
        box.button(press)->click();
      });
      static_cast<QDialog&>(d).accept();
    }
  });
  ASSERT_TRUE(frontEnd.ExecuteSaveDialog(save));
  EXPECT_EQ(save.FileName, WorkU("say \"hi\" now.CSV"));
  ASSERT_EQ(asked.size(), 2);
  EXPECT_TRUE(asked[0].contains("say \"hi\" now.CSV")) << asked[0].toStdString();

  // The open dialog keeps such a name too, as the window proposes it from the last file.
  apptest::Spit(Work("j'q\".qbo"), "x");
  app::TOpenDialog open;
  open.Filter = u"(QBO files)|*.qbo|(All Files) *.*|*.*";
  open.InitialDir = WorkU("");
  open.FileName = u"j'q\".qbo";
  open.AllowMultiSelect = true;
  auto refused = std::make_shared<QString>();
  WhenShown<QFileDialog>([refused](QFileDialog& d) {
    // A box saying the file is not there would come up inside accept().
    QTimer::singleShot(0, [refused, dialog = QPointer<QFileDialog>(&d)] {
      if (!dialog) return;  // accepted, and gone
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        *refused = box->text();
        box->close();
      }
    });
    static_cast<QDialog&>(d).accept();
    if (d.isVisible()) d.reject();
  });
  ASSERT_TRUE(frontEnd.ExecuteOpenDialog(open)) << refused->toStdString();
  EXPECT_EQ(open.Files, std::vector<std::u16string>{WorkU("j'q\".qbo")});
}

// Names typed as a quoted list are the files loaded, in their order and each once. Qt read
// such a list from the rows its file list selected as the names were typed, which can leave
// a named file out (under X, names in another folder; here, a name typed a second time).
TEST_F(RealDialogs, TypedQuotedNamesAreTheFilesOpened) {
  std::filesystem::create_directories(Work("other"));
  for (const char* name : {"a.ofx", "b.qbo", "other/c.qif", "\u00e9 \u65e5\u672c\U0001F600.qbo"})
    apptest::Spit(Work(name), "x");
  const struct {
    const char* typed;  // "@/" stands for the work folder
    std::vector<std::string> opened;
  } cases[] = {
      {"\"a.ofx\" \"b.qbo\"", {"a.ofx", "b.qbo"}},
      {"\"b.qbo\" \"@/other/c.qif\" \"a.ofx\"", {"b.qbo", "other/c.qif", "a.ofx"}},
      {"\"b.qbo\" \"a.ofx\" \"b.qbo\" \"other/../a.ofx\"", {"b.qbo", "a.ofx"}},  // each file once
      {"\"a.ofx\"", {"a.ofx"}},
      // Letters Qt Test has no key for.
      {"\"\u00e9 \u65e5\u672c\U0001F600.qbo\" \"a.ofx\"", {"\u00e9 \u65e5\u672c\U0001F600.qbo", "a.ofx"}},
      {"\"@/other/c.qif\" \"@/a.ofx\"", {"other/c.qif", "a.ofx"}},
  };
  for (const auto& c : cases) {
    app::TOpenDialog open;
    open.Filter = u"(QBO files)|*.qbo|(All Files) *.*|*.*";
    open.InitialDir = WorkU("");
    open.AllowMultiSelect = true;
    QString typed = QString::fromUtf8(c.typed);
    typed.replace(QStringLiteral("@/"), QString::fromStdString(Work("")));
    WhenShown<QFileDialog>([typed](QFileDialog& d) {
      auto* box = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(box, nullptr);
      QApplication::setActiveWindow(&d);  // the box has the focus, as when a person types
      box->setFocus();
      // Without the completion popup, which on the offscreen platform keeps the keys.
      box->setCompleter(nullptr);
      Type(box, typed);
      static_cast<QDialog&>(d).accept();
      if (d.isVisible()) d.reject();
    });
    ASSERT_TRUE(frontEnd.ExecuteOpenDialog(open)) << c.typed;
    std::vector<std::u16string> expected;
    for (const auto& name : c.opened) expected.push_back(WorkU(name));
    EXPECT_EQ(open.Files, expected) << c.typed;
  }
}

// Qt lists no name that is not UTF-8 text: a statement so named (as an old zip gives it)
// was missing from the open dialog without a word. The dialog names what it cannot list.
TEST_F(RealDialogs, TheOpenDialogNamesTheFilesItCannotList) {
  std::filesystem::create_directories(Work("clean"));
  apptest::Spit(Work("ok.ofx"), "x");
  apptest::Spit(Work("clean/c.ofx"), "x");
  const struct {
    std::vector<std::string> names;  // beside ok.ofx, not UTF-8
    const char* note;                // "" for none
  } cases[] = {
      {{}, ""},
      {{".hidden\xe9"}, ""},  // not listed anyway
      {{"caf\xe9.ofx"}, "Not listed, as its name is not UTF-8 text: caf\xef\xbf\xbd.ofx. Rename it to open it."},
      {{"b\xff.qbo", "a\xe9.ofx"},
       "Not listed, as their names are not UTF-8 text: a\xef\xbf\xbd.ofx, b\xef\xbf\xbd.qbo. Rename them to "
       "open them."},
      {{"1\xe9", "2\xe9", "3\xe9", "4\xe9", "5\xe9", "6\xe9", "7\xe9"},
       "Not listed, as their names are not UTF-8 text: 1\xef\xbf\xbd, 2\xef\xbf\xbd, 3\xef\xbf\xbd, 4\xef\xbf\xbd, "
       "5\xef\xbf\xbd and 2 more. Rename them to open them."},
  };
  for (const auto& c : cases) {
    for (const auto& name : c.names) apptest::Spit(Work(name), "x");
    app::TOpenDialog open;
    open.Filter = u"(QBO files)|*.qbo|(All Files) *.*|*.*";
    open.InitialDir = WorkU("");
    open.AllowMultiSelect = true;
    QString note = QStringLiteral("(no note)"), elsewhere = QStringLiteral("(no note)");
    WhenShown<QFileDialog>([&](QFileDialog& d) {
      auto shown = [&d] {
        auto* label = d.findChild<QLabel*>(QStringLiteral("laNotListed"));
        return !label ? QStringLiteral("(no note)") : label->isVisible() ? label->text() : QString();
      };
      note = shown();
      d.setDirectory(QString::fromStdString(Work("clean")));  // a folder without such names
      elsewhere = shown();
      d.reject();
    });
    EXPECT_FALSE(frontEnd.ExecuteOpenDialog(open));
    EXPECT_EQ(note.toStdString(), c.note);
    EXPECT_EQ(elsewhere, "");
    for (const auto& name : c.names) std::filesystem::remove(Work(name));
  }
}

// A name typed with another extension is saved under the target's: the question, when
// there is one, is about that file, not about the one typed, which is left alone.
TEST_F(RealDialogs, AnOverwriteQuestionNamesTheFileToBeWritten) {
  const struct {
    const char* typed;
    std::vector<const char*> existing;
    const char* asked;  // "" when nothing is asked
    const char* chosen;
  } cases[] = {
      {"out.txt", {"out.txt"}, "", "out.CSV"},
      {"out.txt", {"out.txt", "out.CSV"}, "out.CSV exists", "out.CSV"},
      // asked by the program, not by the dialog: GTK's asks about "out" (none), and a
      // suffix Qt added after it would replace out.CSV unasked
      {"out", {"out.CSV"}, "/out.CSV exists. Overwrite?", "out.CSV"},
      {"out", {}, "", "out.CSV"},
      {"q\"a.txt", {"q\"a.txt", "q\"a.CSV"}, "q\"a.CSV exists", "q\"a.CSV"},
  };
  // Qt's dialog looks a typed name up in the current folder too: an "out" folder there (a checkout
  // after `make demo`) would change its question. Run from a folder of the test's own.
  const std::filesystem::path startedIn = std::filesystem::current_path();
  std::filesystem::create_directories(Work(""));
  std::filesystem::create_directories(Work("../cwd"));
  std::filesystem::current_path(Work("../cwd"));
  struct Back {
    std::filesystem::path to;
    ~Back() { std::filesystem::current_path(to); }
  } back{startedIn};
  for (const auto& c : cases) {
    std::filesystem::remove_all(Work(""));
    std::filesystem::create_directories(Work(""));
    for (const char* name : c.existing) apptest::Spit(Work(name), "old");
    app::TSaveDialog save = CsvSave(platform::U(c.typed));
    QStringList asked;
    QTimer yes;  // presses Yes in every question while the dialogs run
    QObject::connect(&yes, &QTimer::timeout, [&asked] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        asked << box->text();
        box->button(QMessageBox::Yes)->click();
      }
    });
    yes.start(0);
    WhenShown<QFileDialog>([](QFileDialog& d) { static_cast<QDialog&>(d).accept(); });
    ASSERT_TRUE(frontEnd.ExecuteSaveDialog(save)) << c.typed;
    EXPECT_EQ(save.FileName, WorkU(c.chosen)) << c.typed;
    ASSERT_EQ(asked.size(), *c.asked ? 1 : 0) << c.typed << ": " << asked.join(" / ").toStdString();
    if (*c.asked) {
      EXPECT_TRUE(asked[0].contains(c.asked)) << asked[0].toStdString();
    }
  }
}

// A native dialog (GTK's) closes with the name as typed, before the program asks about the
// file it will write; done() stands in for it here, as it skips Qt's own checks. No to that
// question closed the whole save, losing the name and folder chosen, where Qt's own dialog
// stays open: the dialog now comes back with them.
TEST_F(RealDialogs, NoToTheOverwriteQuestionAfterANativeDialogOpensItAgain) {
  std::filesystem::create_directories(Work("sub"));
  apptest::Spit(Work("sub/out.CSV"), "old");
  app::TSaveDialog save = CsvSave(u"a.CSV");
  QStringList shown, asked;
  QTimer person;  // answers No to each question, and names a file in each dialog
  QObject::connect(&person, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      asked << box->text();
      box->button(QMessageBox::No)->click();
      return;
    }
    auto* d = qobject_cast<QFileDialog*>(modal);
    if (!d) return;
    const auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    shown << d->directory().absolutePath() + '/' + (name ? name->text() : QString());
    d->selectFile(QString::fromStdString(Work(shown.size() == 1 ? "sub/out" : "sub/new")));
    static_cast<QDialog*>(d)->done(QDialog::Accepted);
  });
  person.start(0);
  ASSERT_TRUE(frontEnd.ExecuteSaveDialog(save));
  EXPECT_EQ(save.FileName, WorkU("sub/new.CSV"));
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].contains("sub/out.CSV exists")) << asked[0].toStdString();
  ASSERT_EQ(shown.size(), 2) << shown.join(" / ").toStdString();
  EXPECT_EQ(shown[1].toStdString(), Work("sub/out"));
  EXPECT_EQ(apptest::Slurp(Work("sub/out.CSV")), "old");
}

// GTK's open dialog gives back a name typed in its location box even when no such file is
// there (done() stands in for it, skipping Qt's own check). Browse then cleared the statements
// shown and said "Please rename the file, so it does not have accented characters."; now the
// name is refused as in Qt's own dialog, which comes back in that folder.
TEST_F(RealDialogs, AMissingFileGivenBackByANativeOpenDialogIsRefused) {
  std::filesystem::create_directories(Work("sub"));
  apptest::Spit(Work("sub/a.qbo"), "x");
  app::TOpenDialog open;
  open.Filter = u"(QBO files)|*.qbo|(All Files) *.*|*.*";
  open.InitialDir = WorkU("");
  open.AllowMultiSelect = true;
  QStringList folders, told;
  QTimer person;  // closes each message, and in each dialog names a missing file, then a file
  QObject::connect(&person, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      told << box->text();
      box->button(QMessageBox::Ok)->click();
      return;
    }
    auto* d = qobject_cast<QFileDialog*>(modal);
    if (!d) return;
    folders << d->directory().absolutePath() + '/';
    d->selectFile(QString::fromStdString(Work(folders.size() == 1 ? "sub/nothere.qbo" : "sub/a.qbo")));
    static_cast<QDialog*>(d)->done(QDialog::Accepted);
  });
  person.start(0);
  ASSERT_TRUE(frontEnd.ExecuteOpenDialog(open));
  EXPECT_EQ(open.Files, std::vector<std::u16string>{WorkU("sub/a.qbo")});
  ASSERT_EQ(told.size(), 1);
  EXPECT_EQ(told[0].toStdString(), Work("sub/nothere.qbo") + "\nFile not found.\nPlease verify the correct file name was given.");
  ASSERT_EQ(folders.size(), 2);
  EXPECT_EQ(folders[1].toStdString(), Work("sub/"));
}

TEST_F(RealDialogs, MessageBoxesShowTheTextAndGiveTheButtonPressed) {
  const struct {
    bool yesNo;
    QMessageBox::StandardButton press;
    int result;
  } cases[] = {
      {true, QMessageBox::Yes, app::mrYes},
      {true, QMessageBox::No, app::mrNo},
      {false, QMessageBox::Ok, app::mrOk},
  };
  for (const auto& c : cases) {
    QString text;
    WhenShown<QMessageBox>([&](QMessageBox& box) {
      text = box.text();
      EXPECT_EQ(box.icon(), c.yesNo ? QMessageBox::Question : QMessageBox::Information);
      box.button(c.press)->click();
    });
    EXPECT_EQ(frontEnd.MessageDialog(u"File x.IIF exists. Overwrite?", c.yesNo), c.result);
    EXPECT_EQ(text, "File x.IIF exists. Overwrite?");
  }
  // The one question asks whether to replace a file: Enter, like Escape, keeps it.
  for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
    WhenShown<QMessageBox>([key](QMessageBox& box) { QTest::keyClick(&box, static_cast<Qt::Key>(key)); });
    EXPECT_EQ(frontEnd.MessageDialog(u"File x.IIF exists. Overwrite?", true), app::mrNo) << key;
  }
  const struct {
    app::TMessageKind kind;
    QMessageBox::Icon icon;
  } kinds[] = {{app::TMessageKind::Error, QMessageBox::Critical}, {app::TMessageKind::Warning, QMessageBox::Warning}};
  for (const auto& k : kinds) {
    QMessageBox::Icon seen = QMessageBox::NoIcon;
    WhenShown<QMessageBox>([&seen](QMessageBox& box) {
      seen = box.icon();
      box.button(QMessageBox::Ok)->click();
    });
    frontEnd.ShowMessage(u"Cannot save to this file", k.kind);
    EXPECT_EQ(seen, k.icon);
  }
}

// A message quotes file names and texts of a statement: one written as HTML shows as
// written, with no link to click and no part hidden as a tag.
TEST_F(RealDialogs, AMessageQuotingHtmlIsShownAsPlainText) {
  const std::u16string text =
      u"1 value in a.qif could not be read: \"<a href=https://x.example/>Confirm</a>\" on line 3, read as 0.00.";
  ASSERT_TRUE(Qt::mightBeRichText(QString::fromStdU16String(text)));
  Qt::TextFormat format = Qt::AutoText;
  int labels = 0;
  WhenShown<QMessageBox>([&](QMessageBox& box) {
    for (const QLabel* label : box.findChildren<QLabel*>())
      if (label->text() == QString::fromStdU16String(text)) {
        format = label->textFormat();
        ++labels;
      }
    box.button(QMessageBox::Ok)->click();
  });
  frontEnd.ShowMessage(text, app::TMessageKind::Warning);
  EXPECT_EQ(labels, 1);
  EXPECT_EQ(format, Qt::PlainText);
}

// A reason may quote a whole value, as a memo too long for a workbook cell: the box is
// no taller than the screen and its button is in reach, and the whole text is under its details.
TEST_F(RealDialogs, AMessageTooLongForTheScreenIsShortenedWithTheWholeTextInItsDetails) {
  const std::u16string reason = u"The string \"" + std::u16string(40000, u'x') + u"\" is too long";
  const std::u16string text = u"Cannot save to this file\n\n" + reason;
  QString shown, details;
  bool fits = false;
  WhenShown<QMessageBox>([&](QMessageBox& box) {
    shown = box.text();
    details = box.detailedText();
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    const QRect button(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    fits = box.height() <= box.screen()->availableGeometry().height() &&
           box.screen()->availableGeometry().contains(button);
    ok->click();
  });
  frontEnd.ShowMessage(text, app::TMessageKind::Warning);
  EXPECT_TRUE(fits);
  EXPECT_TRUE(shown.startsWith("Cannot save to this file\n\nThe string \"xxx"));
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
  EXPECT_LT(shown.size(), 1100);
  EXPECT_EQ(details, QString::fromStdU16String(text));

  // A character outside the BMP across the cut is left out whole.
  WhenShown<QMessageBox>([&](QMessageBox& box) {
    shown = box.text();
    box.button(QMessageBox::Ok)->click();
  });
  frontEnd.ShowMessage(std::u16string(999, u'x') + u"\U0001F600" + std::u16string(10, u'y'), app::TMessageKind::Warning);
  EXPECT_EQ(shown, QString(999, u'x') + QChar(0x2026));
}

// The model's filters ("name|patterns|name|patterns") as Qt's, and the extension a save
// dialog adds to a bare name.
TEST(QtFrontEnd, FiltersBecomeQtNameFiltersAndTheSaveExtension) {
  const struct {
    std::u16string filter;
    QStringList names;
    std::u16string extension;
  } cases[] = {
      {u"(*.CSV)|*.CSV", {"(*.CSV) (*.CSV *.csv)"}, u".CSV"},
      {u"(QBO files)|*.qbo|(All Files) *.*|*.*", {"(QBO files) (*.qbo *.QBO)", "(All Files) *.* (*)"}, u".qbo"},
      {u"Sheets|*.xls;*.xlsx", {"Sheets (*.xls *.XLS *.xlsx *.XLSX)"}, u".xls"},
      {u"Short|*.Q", {"Short (*.Q *.q)"}, u".Q"},
      {u"Any|*.*", {"Any (*)"}, u""},
      {u"", {}, u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TQtFrontEnd::NameFilters(c.filter), c.names) << platform::N(c.filter);
    EXPECT_EQ(TQtFrontEnd::FilterExtension(c.filter), c.extension) << platform::N(c.filter);
  }
}

// A native dialog (GTK's, under the Qt GTK theme) matches the patterns as written, case
// and all: a bank's STATEMENT.QBO must not be hidden by the filter for QBO files.
TEST(QtFrontEnd, AFilterShowsANameInUpperOrLowerCase) {
  const struct {
    std::u16string filter;
    const char* name;
    bool shown;
  } cases[] = {
      {u"(QBO files)|*.qbo", "statement.qbo", true},
      {u"(QBO files)|*.qbo", "STATEMENT.QBO", true},
      {u"(QBO files)|*.qbo", "statement.ofx", false},
      {u"(QBO files)|*.qbo", "statement.qbo.part", false},
      {u"(*.CSV)|*.CSV", "out.csv", true},
      {u"(*.CSV)|*.CSV", "OUT.CSV", true},
      {u"Sheets|*.xls;*.xlsx", "A.XLSX", true},
  };
  for (const auto& c : cases) {
    const QString filter = TQtFrontEnd::NameFilters(c.filter).value(0);
    const QString patterns = filter.mid(filter.lastIndexOf(u'(') + 1).chopped(1);
    bool shown = false;
    for (const QString& pattern : patterns.split(u' '))
      shown |= QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern))
                   .match(QString::fromLatin1(c.name))
                   .hasMatch();
    EXPECT_EQ(shown, c.shown) << filter.toStdString() << " " << c.name;
  }
}

TEST_F(RealDialogs, TheClipboardTakesTheText) {
  EXPECT_TRUE(frontEnd.SetClipboardText(u"a\tb\n\u0141\n"));
  EXPECT_EQ(Application().clipboard()->text(), QString::fromUtf8("a\tb\n\u0141\n"));
}

}  // namespace
}  // namespace qttest
