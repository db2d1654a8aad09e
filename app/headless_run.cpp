#include "app/headless_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "app/CSVHelper.h"
#include "app/fm_form_main.h"
#include "app/front_end.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/TextFile.h"

namespace app {

namespace {

using platform::N;
using platform::U;

// `text` as it may be put on a terminal or into a log. A statement's values and file names
// can hold control characters, which move the cursor, add links or write the clipboard, and
// characters that break a line or reorder its display; these are shown escaped, as a
// backslash, "x" and two hexadecimal digits, or "u" and four. Other characters are kept.
std::string Shown(std::u16string_view text) {
  std::u16string shown;
  shown.reserve(text.size());
  for (const char16_t c : text) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool layout = c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
                        (c >= 0x2066 && c <= 0x2069);
    if (!control && !layout) {
      shown += c;
      continue;
    }
    char escape[8];
    std::snprintf(escape, sizeof escape, c < 0x100 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(c));
    shown += U(escape);
  }
  return N(shown);
}

// The same for UTF-8 text; bytes that are not UTF-8 are shown as U+FFFD.
std::string Shown(std::string_view text) { return Shown(U(text)); }

struct TOptions {
  bool headless = false;
  bool help = false;
  std::optional<std::string> target;
  std::optional<std::string> dateFormat;
  bool changeSign = false;
  std::optional<std::string> output;
  bool open = false;
  std::vector<std::string> files;
};

// Without "." parts and doubled separators, a folder's name still ending in one; ".." stays,
// as "link/.." is the folder above the one the link points to, not the one holding the link.
// An empty name stays empty: one C++ library refuses it, another makes it the current folder.
std::string Absolute(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) return path;
  std::filesystem::path r;
  bool folder = false;
  for (const auto& part : p) {
    folder = part.empty() || part == ".";
    if (!folder) r /= part;
  }
  if (folder) r /= "";
  return r.string();
}

// True when `a` and `b` name the same existing file, whatever their spellings.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// The files named so far, each looked up once: an existing file by its device and inode,
// whatever its spelling, one that does not exist by its path.
class TNamedFiles {
 public:
  // False when `path` names a file added before.
  bool Add(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return FMissing.insert(path).second;
    return FExisting.emplace(static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)).second;
  }

 private:
  std::set<std::pair<uint64_t, uint64_t>> FExisting;
  std::set<std::string> FMissing;
};

class THeadlessFrontEnd : public IFrontEnd {
 public:
  THeadlessFrontEnd(const TOptions& options, std::ostream& out, std::ostream& err)
      : FOptions(options), FOut(out), FErr(err) {}

  // The window whose failures are explained; set once it exists.
  void SetWindow(const TfmMain* window) { FWindow = window; }
  // Information messages go to standard error too, so that standard output holds only the
  // text the Clipboard target prints.
  void MessagesToStandardError() { FInfo = &FErr; }
  // True when the output was refused because of the arguments.
  bool OutputRefused() const { return FOutputRefused; }

  bool ExecuteOpenDialog(TOpenDialog& dialog) override {
    dialog.Files.clear();
    // A file named twice would give every one of its transactions twice.
    TNamedFiles taken;
    for (const auto& f : FOptions.files) {
      const std::string path = Absolute(f);
      if (!taken.Add(path)) {
        FErr << "brindlemark: warning: " << Shown(f) << " is given more than once; it is loaded once\n";
        continue;
      }
      dialog.Files.push_back(U(path));
    }
    if (dialog.Files.empty()) return false;
    dialog.FileName = dialog.Files.front();
    dialog.InitialDir = platform::ExtractFilePath(dialog.FileName);
    return true;
  }

  bool ExecuteSaveDialog(TSaveDialog& dialog) override {
    const std::u16string ext = platform::ExtractFileExt(dialog.FileName);
    std::u16string chosen = FOptions.output ? U(*FOptions.output)
                                            : platform::CombinePath(dialog.InitialDir, dialog.FileName);
    chosen = U(Absolute(N(chosen)));
    if (FOptions.output && platform::DirectoryExists(chosen)) return Refuse("--output names a folder: " + N(chosen));
    const std::string written = N(TfmMain::OutputFileName(chosen, ext));
    for (const auto& input : FOptions.files)
      if (SameFile(written, input))
        return Refuse("the output " + written + " is the input file " + input + "; choose another --output");
    dialog.FileName = chosen;
    dialog.InitialDir = platform::ExtractFilePath(dialog.FileName);
    return true;
  }

  void ShowMessage(std::u16string_view text, TMessageKind kind) override {
    if (kind == TMessageKind::Information) {
      *FInfo << Shown(text) << '\n';
      return;
    }
    FErr << "brindlemark: " << (kind == TMessageKind::Warning ? "warning: " : "") << Shown(text) << '\n';
    const std::string reason = ReasonFor(text);
    if (!reason.empty()) FErr << "brindlemark: " << Shown(reason) << '\n';
  }

  int MessageDialog(std::u16string_view text, bool yesNo) override {
    *FInfo << Shown(text) << '\n';
    return yesNo ? mrNo : mrOk;  // nobody answers Yes for the user
  }

  bool SetClipboardText(std::u16string_view text) override {
    errno = 0;
    if (FOut.rdbuf() == std::cout.rdbuf() && FOut.flush()) {
      if (platform::WriteWhole(STDOUT_FILENO, N(text))) return true;
    } else {
      FOut << N(text);
      FOut.flush();
      if (FOut.good()) return true;
    }
    // The text goes to standard output, not to a clipboard: its failure is the reason.
    FOutError = "standard output cannot be written";
    if (errno != 0) FOutError += std::string(": ") + std::strerror(errno);
    return false;
  }

 private:
  bool Refuse(const std::string& why) {
    FErr << "brindlemark: " << Shown(why) << '\n';
    FOutputRefused = true;
    return false;
  }

  // The reason behind a failure the window reports, for the line after its message.
  std::string ReasonFor(std::u16string_view text) const {
    if (text == u"Cannot copy to clipboard" && !FOutError.empty()) return FOutError;
    return FWindow ? FWindow->FailureReason(text) : std::string();
  }

  const TOptions& FOptions;
  std::ostream& FOut;
  std::ostream& FErr;
  std::ostream* FInfo = &FOut;
  const TfmMain* FWindow = nullptr;
  bool FOutputRefused = false;
  std::string FOutError;
};

std::string QuotedList(const std::vector<std::u16string>& items) {
  std::string s;
  for (size_t i = 0; i < items.size(); ++i) s += (i ? ", \"" : "\"") + N(items[i]) + "\"";
  return s;
}

void Usage(std::ostream& os) {
  std::vector<std::u16string> targets;
  TCSVHelper::FillCSVTargets(&targets);
  os << "Usage: brindlemark --headless [--target TEXT] [--date-format TEXT] [--change-sign]\n"
        "                   [--output PATH] [--open] FILE...\n"
        "       brindlemark  (without arguments: opens the window)\n"
        "\n"
        "Loads the bank statements FILE... (OFX, QFX, QBO, OFC, ASO, QIF, QMTF) as the window's\n"
        "Browse does and converts their transactions as its Convert does, without a window.\n"
        "\n"
        "  --target TEXT       output target, one of:\n"
        "                      "
     << QuotedList(targets)
     << "\n"
        "                      (default: the target used last)\n"
        "  --date-format TEXT  output date format: YYYY-MM-DD, MM/DD/YYYY, DD/MM/YYYY or YYYY/MM/DD\n"
        "                      (default: the format used last)\n"
        "  --change-sign       flip the sign of every amount before converting\n"
        "  --output PATH       the file to write; the target's extension replaces its own unless\n"
        "                      the two differ only in case; a folder or an input file is refused\n"
        "                      (default: the last FILE's name with the target's extension, beside\n"
        "                      it, with -new added when the extensions are equal)\n"
        "  --open              open the written file with the default application\n"
        "  --help              show this text\n"
        "\n"
        "Messages are printed to standard output; with the Clipboard target they go to standard\n"
        "error, so that standard output holds only its tab-separated text. Warnings and errors go\n"
        "to standard error, each failure followed by its reason on the next line. CSV files are\n"
        "written in the ANSI code page of the locale's language. Settings are kept in\n"
        "$XDG_CONFIG_HOME/Corvanta/Brindlemark.ini, or in $XDG_CONFIG_HOME/Brindlemark.ini when\n"
        "that file exists (~/.config when XDG_CONFIG_HOME is not set or not an absolute path),\n"
        "as the window keeps them.\n"
        "\n"
        "Exit status: 0 when the output was written, 1 when a file could not be loaded (then\n"
        "nothing is written) or the output could not be written, 2 for wrong arguments.\n";
}

// False (with a message on `err`) for an --output that would write another file than the
// one named: an empty name (an unset variable in a script) would write a hidden ".CSV" in
// the current folder, and bytes that are not UTF-8 would be written as other characters.
bool OutputNameUsable(const std::optional<std::string>& output, std::ostream& err) {
  if (!output) return true;
  bool utf8 = true;
  platform::Utf8ToUtf16(*output, &utf8);
  if (!output->empty() && utf8) return true;
  err << "brindlemark: " << (output->empty() ? "--output needs a file name" : "--output must be a UTF-8 name")
      << " (see --help)\n";
  return false;
}

// False (with a message on `err`) for an unknown option or a missing value.
bool Parse(const std::vector<std::string>& args, TOptions& o, std::ostream& err) {
  bool optionsEnd = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnd || a.empty() || a[0] != '-' || a == "-") {
      o.files.push_back(a);
      continue;
    }
    auto value = [&](std::optional<std::string>& slot) {
      if (i + 1 >= args.size()) {
        err << "brindlemark: " << Shown(a) << " needs a value\n";
        return false;
      }
      slot = args[++i];
      return true;
    };
    if (a == "--") optionsEnd = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--change-sign") o.changeSign = true;
    else if (a == "--open") o.open = true;
    else if (a == "--target") { if (!value(o.target)) return false; }
    else if (a == "--date-format") { if (!value(o.dateFormat)) return false; }
    else if (a == "--output") { if (!value(o.output)) return false; }
    else {
      err << "brindlemark: unknown option " << Shown(a) << " (see --help)\n";
      return false;
    }
  }
  return OutputNameUsable(o.output, err);
}

// Selects the item with exactly `text`; false (with the valid texts on `err`) when none.
bool Choose(TComboBox& combo, const std::string& text, const char* what, std::ostream& err) {
  const int index = combo.IndexOf(U(text));
  if (index < 0) {
    err << "brindlemark: unknown " << what << " \"" << Shown(text) << "\"; valid " << what << "s: " << QuotedList(combo.Items)
        << '\n';
    return false;
  }
  combo.ItemIndex = index;
  return true;
}

// The front end and the window model of one run, with the options they refer to.
struct THeadlessRun {
  THeadlessRun(TOptions o, std::ostream& out, std::ostream& err) : options(std::move(o)), frontEnd(options, out, err) {}
  const TOptions options;
  THeadlessFrontEnd frontEnd;
  TfmMain fm{frontEnd};
};

// Keeps `run` reachable (so no leak) until the process ends and takes its memory back at
// once. The front end in use before the run is in use again, as if the run had ended.
void KeepUntilExit(std::unique_ptr<THeadlessRun> run, IFrontEnd* previousFrontEnd) {
  static auto* const kept = new std::vector<std::unique_ptr<THeadlessRun>>;
  kept->push_back(std::move(run));
  SetFrontEnd(previousFrontEnd);
}

// Everything of the run but freeing the model, which FormDestroy does when `release`.
int Convert(THeadlessRun& run, std::ostream& err, bool release) {
  const TOptions& o = run.options;
  THeadlessFrontEnd& frontEnd = run.frontEnd;
  TfmMain& fm = run.fm;
  frontEnd.SetWindow(&fm);
  fm.FormCreate();
  if ((o.target && !Choose(fm.rgCSVTarget, *o.target, "target", err)) ||
      (o.dateFormat && !Choose(fm.cbOutputCSVDateFormat, *o.dateFormat, "date format", err)))
    return 2;
  TCSVHelper::FillCSVTargets(nullptr);
  if (fm.rgCSVTarget.ItemIndex == TCSVHelper::Clipboard) {
    frontEnd.MessagesToStandardError();
    // The target may be the one remembered from the window: say where the text goes.
    if (o.output)
      err << "brindlemark: warning: the Clipboard target writes no file; its text goes to standard output, not to "
          << Shown(*o.output) << '\n';
  }
  const bool openAfterSave = fm.ckOpenAfterSave.IsChecked;
  fm.ckOpenAfterSave.IsChecked = o.open;
  fm.AppIdle();
  // A statement that did not load would be missing from the output: nothing is written,
  // not even the settings.
  if (fm.LoadFailures() > 0) return 1;
  if (fm.transactions.empty())
    err << "brindlemark: warning: no transactions were found; only the header is written\n";
  else  // one of several files, such as a web page saved in place of a statement, would be missing unseen
    for (const auto& file : fm.FilesWithoutTransactions())
      err << "brindlemark: warning: no transactions were found in " << Shown(file) << '\n';
  if (o.changeSign) fm.btChangeAmountSignClick();
  fm.btSaveClick();
  if (frontEnd.OutputRefused()) return 2;
  fm.ckOpenAfterSave.IsChecked = openAfterSave;  // --open is for this run only
  fm.FormCloseQuery();
  if (release) fm.FormDestroy();
  return fm.LastSave() == TSaveOutcome::Saved ? 0 : 1;
}

}  // namespace

int RunHeadless(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunHeadless(args, out, err, TModelEnd::Released);
}

int RunHeadless(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, TModelEnd modelEnd) {
  TOptions o;
  if (!Parse(args, o, err)) return 2;
  if (o.help) {
    Usage(out);
    if (out.flush()) return 0;
    err << "brindlemark: standard output cannot be written\n";
    return 1;
  }
  if (!o.headless) {
    err << "brindlemark: the window takes no arguments; convert without a window with\n"
           "  brindlemark --headless [--target TEXT] [--date-format TEXT] [--change-sign] [--output PATH] [--open] "
           "FILE...\n"
           "(see brindlemark --help)\n";
    return 2;
  }
  if (o.files.empty()) {
    err << "brindlemark: no statement file given (see --help)\n";
    return 2;
  }
  IFrontEnd* const previousFrontEnd = FrontEnd();
  auto run = std::make_unique<THeadlessRun>(std::move(o), out, err);
  const int status = Convert(*run, err, modelEnd == TModelEnd::Released);
  if (modelEnd == TModelEnd::KeptUntilExit) KeepUntilExit(std::move(run), previousFrontEnd);
  return status;
}

}  // namespace app
