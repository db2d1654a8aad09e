#include "app/qt/QtFrontEnd.h"

#include <algorithm>

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>

#include "app/fm_form_main.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace app::qt {

namespace {

QString Q(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

std::u16string S(const QString& s) { return s.toStdU16String(); }

std::vector<std::u16string> Split(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
    if (end == std::u16string_view::npos) return parts;
    start = end + 1;
  }
}

// The folder itself or its nearest parent that exists: a dialog given a missing folder
// would take its last part for a file name.
QString ExistingFolder(std::u16string_view folder) {
  std::u16string dir(folder);
  while (!dir.empty() && !platform::DirectoryExists(dir)) {
    std::u16string parent = platform::ExtractFileDir(dir);
    if (parent == dir) break;
    dir = std::move(parent);
  }
  return Q(dir);
}

// Qt's name box reads a '"' as the start of a list of quoted names ("a.qbo" "b.qbo"), so a
// file whose name holds one would be taken for another: `say "hi".CSV` for hi.CSV, `a".CSV`
// for .CSV. A text that is not such a list is the one name it shows.
// A name saved with another extension than the default one is written under the default
// (see ExecuteSaveDialog), which asks about that file: the one typed is not asked about.
class TFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  // The file chosen; empty when Qt's own reading stands.
  QString Literal;
  // The files of a typed list of quoted names, in its order; empty when Qt's reading stands.
  QStringList Listed;
  // The extension a saved name gets when it has none. Not Qt's default suffix: a native
  // dialog (GTK's) asks about the name as typed and Qt adds that suffix after it, so a bare
  // "out" would replace out.CSV unasked. ExecuteSaveDialog adds it and asks instead.
  QString Suffix;

 protected:
  void accept() override {
    Literal.clear();
    Listed.clear();
    const auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    static const QRegularExpression quotedList(QStringLiteral(R"(^\s*("[^"]*"\s*)+$)"));
    const QString text = box ? box->text() : QString();
    const bool literal = text.contains(u'"') && !quotedList.match(text).hasMatch();
    QString file;
    if (literal) {
      file = directory().absoluteFilePath(text);
      if (acceptMode() == AcceptOpen) {
        if (!QFileInfo(file).isFile()) return QFileDialog::accept();  // Qt says what is wrong
        Literal = file;
        return QDialog::accept();
      }
      if (!QFileInfo(file).isDir() && !Suffix.isEmpty() && !QFileInfo(file).fileName().contains(u'.'))
        file += u'.' + Suffix;
    } else {
      // Qt reads a list of quoted names from the rows its file list selected as they were
      // typed, which leaves out a file of this folder named before one of another folder.
      if (acceptMode() == AcceptOpen && fileMode() == ExistingFiles && text.contains(u'"')) return AcceptList(text);
      if (acceptMode() == AcceptOpen || Suffix.isEmpty()) return QFileDialog::accept();
      const QStringList files = selectedFiles();
      if (files.size() != 1 || QFileInfo(files.front()).isDir() || HasDefaultSuffix(files.front()))
        return QFileDialog::accept();
      file = files.front();
    }
    const QFileInfo info(file);
    if (info.isDir()) {
      setDirectory(file);
      selectFile(QString());
      return;
    }
    if (HasDefaultSuffix(file) && info.exists() && !testOption(DontConfirmOverwrite) &&
        QMessageBox::warning(this, windowTitle(),
                             QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
      return;
    Literal = file;
    QDialog::accept();
  }

 private:
  // The files the names in quotes stand for, each once; Qt's own reading when one is not a
  // file (it says what is wrong, or enters the folder named).
  void AcceptList(const QString& text) {
    static const QRegularExpression quoted(QStringLiteral(R"re("([^"]*)")re"));
    QStringList files, seen;
    for (auto it = quoted.globalMatch(text); it.hasNext();) {
      const QFileInfo info(directory().absoluteFilePath(it.next().captured(1)));
      if (!info.isFile()) return QFileDialog::accept();
      if (seen.contains(info.canonicalFilePath())) continue;  // a file named twice is loaded once
      seen << info.canonicalFilePath();
      files << QDir::cleanPath(info.absoluteFilePath());
    }
    Listed = files;
    QDialog::accept();
  }

  bool HasDefaultSuffix(const QString& file) const {
    return !Suffix.isEmpty() && QFileInfo(file).suffix().compare(Suffix, Qt::CaseInsensitive) == 0;
  }
};

// What the open dialog says about the names in `folder` that Qt leaves out of its list, those
// that are not UTF-8 text; empty when there are none.
QString NotListedNote(const QString& folder) {
  const std::vector<std::u16string> names = platform::NamesNotUtf8(S(folder));
  if (names.empty()) return {};
  constexpr size_t kNamed = 5;
  QStringList named;
  for (size_t i = 0; i < names.size() && i < kNamed; ++i) named << Q(names[i]);
  QString list = named.join(QStringLiteral(", "));
  if (names.size() > kNamed) list += QStringLiteral(" and %1 more").arg(names.size() - kNamed);
  return names.size() == 1
             ? QStringLiteral("Not listed, as its name is not UTF-8 text: %1. Rename it to open it.").arg(list)
             : QStringLiteral("Not listed, as their names are not UTF-8 text: %1. Rename them to open them.")
                   .arg(list);
}

// Qt lists no name that is not UTF-8 text, so a statement so named would be missing from the
// dialog without a word: a line under the list names such files of the folder shown.
void ShowNotListed(QFileDialog& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;  // not Qt's own dialog
  auto* note = new QLabel(&box);
  note->setObjectName(QStringLiteral("laNotListed"));
  note->setTextFormat(Qt::PlainText);
  note->setWordWrap(true);
  grid->addWidget(note, grid->rowCount(), 0, 1, grid->columnCount());
  const auto show = [note](const QString& folder) {
    const QString text = NotListedNote(folder);
    note->setText(text);
    note->setVisible(!text.isEmpty());
  };
  if (auto* model = box.findChild<QFileSystemModel*>())
    QObject::connect(model, &QFileSystemModel::rootPathChanged, note, show);
  show(box.directory().absolutePath());
}

QMessageBox::Icon IconOf(TMessageKind kind, bool yesNo) {
  if (yesNo) return QMessageBox::Question;
  switch (kind) {
    case TMessageKind::Warning: return QMessageBox::Warning;
    case TMessageKind::Error: return QMessageBox::Critical;
    default: return QMessageBox::Information;
  }
}

}  // namespace

QStringList TQtFrontEnd::NameFilters(std::u16string_view filter) {
  QStringList result;
  const std::vector<std::u16string> parts = Split(filter, u'|');
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const auto& pattern : Split(parts[i + 1], u';')) {
      if (pattern == u"*.*") {
        patterns << QStringLiteral("*");
        continue;
      }
      // A native dialog (GTK's) matches a pattern case and all, where the names a bank
      // gives are in either case: STATEMENT.QBO is a QBO file too.
      const QString written = Q(pattern);
      for (const QString& variant : {written, written.toLower(), written.toUpper()})
        if (!patterns.contains(variant)) patterns << variant;
    }
    result << Q(parts[i]) + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return result;
}

std::u16string TQtFrontEnd::FilterExtension(std::u16string_view filter) {
  const std::vector<std::u16string> parts = Split(filter, u'|');
  if (parts.size() < 2) return {};
  const std::u16string pattern = Split(parts[1], u';').front();
  if (pattern.size() < 3 || pattern.compare(0, 2, u"*.") != 0 || pattern == u"*.*") return {};
  return pattern.substr(1);
}

bool TQtFrontEnd::ExecuteOpenDialog(TOpenDialog& dialog) {
  TOpenDialog shown = dialog;
  std::optional<std::vector<std::u16string>> files;
  for (;;) {
    files = FAnswers ? FAnswers->OpenFiles(shown) : RunOpenDialog(shown);
    if (!files || files->empty()) return false;
    if (FAnswers) break;
    // A native dialog (GTK's) gives back a typed name that names nothing, where Qt's own
    // refuses it and stays open; loading it would clear the statements shown for nothing.
    // A name that is not UTF-8 text goes on to the loader, which says what is wrong with it.
    const auto missing = std::find_if(files->begin(), files->end(), [](const std::u16string& file) {
      return !platform::FileExists(file) && !platform::DirectoryExists(file) &&
             file.find(u'\uFFFD') == std::u16string::npos;
    });
    if (missing == files->end()) break;
    Ask(S(QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.").arg(Q(*missing))),
        TMessageKind::Warning, false);
    shown.InitialDir = platform::ExtractFilePath(*missing);
    shown.FileName.clear();
  }
  dialog.Files = *files;
  dialog.FileName = files->front();
  dialog.InitialDir = platform::ExtractFilePath(dialog.FileName);
  return true;
}

std::optional<std::vector<std::u16string>> TQtFrontEnd::RunOpenDialog(const TOpenDialog& dialog) {
  TFileDialog box(FParent, Q(dialog.Title), ExistingFolder(dialog.InitialDir));
  box.setFileMode(dialog.AllowMultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  const QStringList filters = NameFilters(dialog.Filter);
  if (!filters.isEmpty()) {
    box.setNameFilters(filters);
    box.selectNameFilter(filters.value(dialog.FilterIndex > 0 ? dialog.FilterIndex - 1 : 0));
  }
  if (!dialog.FileName.empty()) box.selectFile(Q(dialog.FileName));
  ShowNotListed(box);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  if (!box.Literal.isEmpty()) return std::vector<std::u16string>{S(box.Literal)};
  std::vector<std::u16string> files;
  for (const QString& file : box.Listed) files.push_back(S(file));
  if (!files.empty()) return files;
  for (const QString& file : box.selectedFiles()) files.push_back(S(file));
  return files;
}

bool TQtFrontEnd::ExecuteSaveDialog(TSaveDialog& dialog) {
  TSaveDialog shown = dialog;
  for (;;) {
    const auto chosen = FAnswers ? FAnswers->SaveFile(shown) : RunSaveDialog(shown);
    if (!chosen || chosen->empty()) return false;
    std::u16string file =
        chosen->front() == platform::PathDelim ? *chosen : platform::CombinePath(shown.InitialDir, *chosen);
    const std::u16string ext = FilterExtension(dialog.Filter);
    if (!ext.empty()) {
      // "out.csv" stays as typed: "out.CSV" would be another file.
      const std::u16string forced = TfmMain::OutputFileName(file, ext);
      // The dialog asked about the name as typed; the file written is the one with the extension.
      if (forced != file && dialog.OverwritePrompt && platform::FileExists(forced) &&
          Ask(u"File " + forced + u" exists. Overwrite?", TMessageKind::Information, true) != mrYes) {
        if (FAnswers) return false;
        // No leaves the choice open, as in Qt's own dialog: a native one has closed by now,
        // so it comes back with the name as typed, in its folder.
        shown.InitialDir = platform::ExtractFilePath(file);
        shown.FileName = platform::ExtractFileName(file);
        continue;
      }
      file = forced;
    }
    dialog.FileName = file;
    dialog.InitialDir = platform::ExtractFilePath(file);
    return true;
  }
}

std::optional<std::u16string> TQtFrontEnd::RunSaveDialog(const TSaveDialog& dialog) {
  TFileDialog box(FParent, Q(dialog.Title), ExistingFolder(dialog.InitialDir));
  box.setAcceptMode(QFileDialog::AcceptSave);
  box.setFileMode(QFileDialog::AnyFile);
  box.setOption(QFileDialog::DontConfirmOverwrite, !dialog.OverwritePrompt);
  const QStringList filters = NameFilters(dialog.Filter);
  if (!filters.isEmpty()) box.setNameFilters(filters);
  const std::u16string ext = FilterExtension(dialog.Filter);
  if (!ext.empty()) box.Suffix = Q(ext.substr(1));
  if (!dialog.FileName.empty()) box.selectFile(Q(dialog.FileName));
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  if (!box.Literal.isEmpty()) return S(box.Literal);
  if (box.selectedFiles().isEmpty()) return std::nullopt;
  return S(box.selectedFiles().front());
}

void TQtFrontEnd::ShowMessage(std::u16string_view text, TMessageKind kind) {
  const std::string reason = kind == TMessageKind::Error && FReasonFor ? FReasonFor(text) : std::string();
  if (reason.empty()) {
    Ask(text, kind, false);
    return;
  }
  Ask(std::u16string(text) + u"\n\n" + platform::Utf8ToUtf16(reason), kind, false);
}

int TQtFrontEnd::MessageDialog(std::u16string_view text, bool yesNo) {
  return Ask(text, TMessageKind::Information, yesNo);
}

int TQtFrontEnd::Ask(std::u16string_view text, TMessageKind kind, bool yesNo) {
  if (FAnswers) return FAnswers->Message(text, kind, yesNo);
  const QString title = FParent ? FParent->windowTitle() : QGuiApplication::applicationDisplayName();
  // A text that quotes a long value would make the box taller than the screen, its buttons
  // out of reach: the box shows its start and keeps the whole text under its details.
  constexpr size_t kShown = 1000;
  QString shown = Q(platform::LeftChars(text, kShown));  // never half a surrogate pair
  QString details;
  if (text.size() > kShown) {
    details = Q(text);
    shown += QChar(0x2026);
  }
  QMessageBox box(IconOf(kind, yesNo), title, shown, yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                  FParent);
  // Messages quote file names and a statement's texts, which Qt would take for HTML when
  // they hold a tag, showing links and hiding what stands in tags.
  box.setTextFormat(Qt::PlainText);
  // Every question asks whether to replace a file: Enter keeps it, as in Qt's own dialog.
  if (yesNo) box.setDefaultButton(QMessageBox::No);
  if (!details.isEmpty()) box.setDetailedText(details);
  switch (box.exec()) {
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Ok: return mrOk;
    default: return yesNo ? mrNo : mrOk;
  }
}

bool TQtFrontEnd::SetClipboardText(std::u16string_view text) {
  QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                                        : nullptr;
  if (!clipboard) return false;
  const QString value = Q(text);
  clipboard->setText(value);
  return clipboard->text() == value;
}

}  // namespace app::qt
