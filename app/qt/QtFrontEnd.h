// The window's dialogs, message boxes and clipboard on Qt widgets. The answers a person
// would give can be injected instead, so that the window runs without anyone at it.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QStringList>

#include "app/front_end.h"

class QWidget;

namespace app::qt {

// Answers the window's dialogs and message boxes in place of a person.
class IDialogAnswers {
 public:
  virtual ~IDialogAnswers() = default;
  // The files chosen in the open dialog, in order; nullopt cancels.
  virtual std::optional<std::vector<std::u16string>> OpenFiles(const TOpenDialog& dialog) = 0;
  // The name chosen in the save dialog; nullopt cancels.
  virtual std::optional<std::u16string> SaveFile(const TSaveDialog& dialog) = 0;
  // Every message box; gives the button pressed (mrOk, mrYes or mrNo).
  virtual int Message(std::u16string_view text, TMessageKind kind, bool yesNo) = 0;
};

class TQtFrontEnd : public IFrontEnd {
 public:
  // Without `answers` the real dialogs are shown.
  explicit TQtFrontEnd(IDialogAnswers* answers = nullptr) : FAnswers(answers) {}

  // The window the dialogs belong to.
  void SetParent(QWidget* parent) { FParent = parent; }
  // The reason behind an error message ("" when there is none to add), shown below it.
  using TReasonFor = std::function<std::string(std::u16string_view message)>;
  void SetReasons(TReasonFor reasonFor) { FReasonFor = std::move(reasonFor); }

  bool ExecuteOpenDialog(TOpenDialog& dialog) override;
  // Gives back the chosen name with the filter's extension already in place; when that
  // changes the name and the file exists, asks before it is replaced (No shows the dialog again).
  bool ExecuteSaveDialog(TSaveDialog& dialog) override;
  void ShowMessage(std::u16string_view text, TMessageKind kind) override;
  int MessageDialog(std::u16string_view text, bool yesNo) override;
  bool SetClipboardText(std::u16string_view text) override;

  // Qt name filters of a "title|patterns|title|patterns" filter ("*.*" matches every name),
  // each pattern also in lower and upper case.
  static QStringList NameFilters(std::u16string_view filter);
  // The extension of a save filter's first pattern (".CSV" for "(*.CSV)|*.CSV"); "" when none.
  static std::u16string FilterExtension(std::u16string_view filter);

 private:
  std::optional<std::vector<std::u16string>> RunOpenDialog(const TOpenDialog& dialog);
  std::optional<std::u16string> RunSaveDialog(const TSaveDialog& dialog);
  int Ask(std::u16string_view text, TMessageKind kind, bool yesNo);

  IDialogAnswers* FAnswers;
  QWidget* FParent = nullptr;
  TReasonFor FReasonFor;
};

}  // namespace app::qt
