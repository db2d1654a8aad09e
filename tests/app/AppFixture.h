// Shared set-up of the converter's tests: a private home folder, a fixed culture, code page
// and clock, and a front end that answers dialogs from queues and records what it is shown.
#pragma once
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ParsedTransactionView.h"
#include "app/front_end.h"
#include "platform/CodePage.h"
#include "platform/DateTime.h"
#include "platform/FormatSettings.h"
#include "platform/Launcher.h"
#include "platform/Text.h"
#include "statement/ParsedTransaction.h"

namespace apptest {

inline std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Spit(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string Data(const std::string& name) { return std::string(BM_TEST_DATA) + "/app/" + name; }

inline platform::TDateTime FixedNow() {
  platform::TDateTime d = 0;
  platform::TryEncodeDate(2025, 6, 15, d);
  return d + 0.5;
}

struct TShown {
  std::u16string text;
  app::TMessageKind kind;
};

class TFakeFrontEnd : public app::IFrontEnd {
 public:
  // Each run of a dialog takes the next answer; no answer left (or nullopt) cancels.
  std::deque<std::optional<std::vector<std::u16string>>> openAnswers;
  std::deque<std::optional<std::u16string>> saveAnswers;
  std::vector<TShown> messages;
  std::vector<app::TSaveDialog> saveDialogsSeen;
  std::optional<std::u16string> clipboard;
  bool clipboardWorks = true;
  // Run as a save dialog opens or the clipboard takes a text; a test may throw from them.
  std::function<void()> onSaveDialog, onClipboard;

  bool ExecuteOpenDialog(app::TOpenDialog& dialog) override {
    if (openAnswers.empty()) return false;
    auto answer = openAnswers.front();
    openAnswers.pop_front();
    if (!answer) return false;
    dialog.Files = *answer;
    dialog.FileName = answer->empty() ? std::u16string() : answer->front();
    return true;
  }
  bool ExecuteSaveDialog(app::TSaveDialog& dialog) override {
    saveDialogsSeen.push_back(dialog);
    if (onSaveDialog) onSaveDialog();
    if (saveAnswers.empty()) return false;
    auto answer = saveAnswers.front();
    saveAnswers.pop_front();
    if (!answer) return false;
    dialog.FileName = *answer;
    return true;
  }
  void ShowMessage(std::u16string_view text, app::TMessageKind kind) override {
    messages.push_back({std::u16string(text), kind});
  }
  int MessageDialog(std::u16string_view text, bool) override {
    messages.push_back({std::u16string(text), app::TMessageKind::Information});
    return app::mrNo;
  }
  bool SetClipboardText(std::u16string_view text) override {
    if (onClipboard) onClipboard();
    if (!clipboardWorks) return false;
    clipboard = std::u16string(text);
    return true;
  }
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> t;
    for (const auto& m : messages) t.push_back(m.text);
    return t;
  }
};

// Sets an environment variable for the life of the object.
class TEnvVar {
 public:
  TEnvVar(const char* name, const std::optional<std::string>& value) : FName(name) {
    if (const char* old = std::getenv(name)) FSaved = old;
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  ~TEnvVar() { FSaved ? setenv(FName, FSaved->c_str(), 1) : unsetenv(FName); }
  TEnvVar(const TEnvVar&) = delete;
  TEnvVar& operator=(const TEnvVar&) = delete;

 private:
  const char* FName;
  std::optional<std::string> FSaved;
};

// A private HOME (settings in HOME/.config), culture en-US, code page 1252, clock at
// 15 June 2025, and fresh output formats and statement registries.
class AppTest : public ::testing::Test {
 protected:
  AppTest()
      : FRoot(MakeRoot()),
        FHome("HOME", FRoot + "/home"),
        FConfig("XDG_CONFIG_HOME", std::nullopt) {
    std::filesystem::create_directories(FRoot + "/home");
    std::filesystem::create_directories(FRoot + "/work");
  }
  ~AppTest() override {
    statement::FreeAllAccounts();
    app::TParsedTransactionView::ResetFormats();
    platform::SetAnsiCodePage(0);
    platform::SetClock(nullptr);
    platform::SetDocumentOpener("");
    std::error_code ec;
    std::filesystem::remove_all(FRoot, ec);
  }
  void SetUp() override {
    platform::SetCulture(u"en-US");
    platform::SetAnsiCodePage(1252);
    platform::SetClock(FixedNow);
    platform::SetDocumentOpener("true");  // "Open after save" starts no application
    app::TParsedTransactionView::ResetFormats();
  }

  // A path in the test's work folder.
  std::string Work(const std::string& name) const { return FRoot + "/work/" + name; }
  std::u16string WorkU(const std::string& name) const { return platform::U(Work(name)); }
  std::string Home() const { return FRoot + "/home"; }
  std::string SettingsFile() const { return Home() + "/.config/Corvanta/Brindlemark.ini"; }
  // Copies a fixture of tests/data/app into the work folder.
  std::string CopyData(const std::string& name, const std::string& as = "") const {
    const std::string target = Work(as.empty() ? name : as);
    Spit(target, Slurp(Data(name)));
    return target;
  }

 private:
  static std::string MakeRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bm-app-XXXXXX").string();
    return ::mkdtemp(pattern.data());
  }
  platform::TFormatSettingsGuard FCulture;
  std::string FRoot;
  TEnvVar FHome;
  TEnvVar FConfig;
};

}  // namespace apptest
