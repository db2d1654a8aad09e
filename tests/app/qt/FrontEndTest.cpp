// The real dialogs and message boxes of the Qt front end, answered by a timer that finds
// them on screen the way a person would.
#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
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
  EXPECT_EQ(seenFilter, "(QBO files) (*.qbo)");
  EXPECT_EQ(open.Files, std::vector<std::u16string>{WorkU("a.qbo")});
  EXPECT_EQ(open.InitialDir, WorkU(""));

  // A folder that is gone (a Downloads folder never made): the dialog starts in its parent.
  app::TOpenDialog gone;
  gone.InitialDir = WorkU("Downloads");
  QString seenFolder;
  QString typed = QStringLiteral("(no name box)");
  WhenShown<QFileDialog>([&](QFileDialog& d) {
    seenFolder = d.directory().absolutePath() + '/';
    if (auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) typed = name->text();
    d.reject();
  });
  EXPECT_FALSE(frontEnd.ExecuteOpenDialog(gone));
  EXPECT_EQ(typed, "");
  EXPECT_EQ(seenFolder, QString::fromStdU16String(WorkU("")));

  app::TSaveDialog save;
  save.Title = u"Please select folder and filename to save";
  save.Filter = u"(*.CSV)|*.CSV";
  save.InitialDir = WorkU("");
  save.FileName = u"a.CSV";
  save.OverwritePrompt = true;
  WhenShown<QFileDialog>([&](QFileDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Please select folder and filename to save");
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(d.defaultSuffix(), "CSV");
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
  WhenShown<QMessageBox>([](QMessageBox& box) {
    EXPECT_EQ(box.icon(), QMessageBox::Critical);
    box.button(QMessageBox::Ok)->click();
  });
  frontEnd.ShowMessage(u"Cannot save to this file", app::TMessageKind::Error);
}

TEST_F(RealDialogs, TheClipboardTakesTheText) {
  EXPECT_TRUE(frontEnd.SetClipboardText(u"a\tb\n\u0141\n"));
  EXPECT_EQ(Application().clipboard()->text(), QString::fromUtf8("a\tb\n\u0141\n"));
}

}  // namespace
}  // namespace qttest
