// The main window on Qt widgets: binds the window model's controls to widgets, runs its
// handlers when the user acts, and shows what they changed.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QMainWindow>
#include <QRect>

#include "app/fm_form_main.h"
#include "app/qt/QtFrontEnd.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QVBoxLayout;

namespace app::qt {

class TTransactionTableModel;

// Widgets carry the names of the controls they show (btSave, grTransactions, ...).
class TMainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Creates the window and restores its settings; `answers` replaces the real dialogs.
  explicit TMainWindow(IDialogAnswers* answers = nullptr, QWidget* parent = nullptr);
  ~TMainWindow() override;

  TfmMain& Form() { return *FForm; }

  // Whether the platform tells a window where it is on the screen. A Wayland compositor
  // places windows itself and gives each the place (0,0); `reported` stands in for the
  // platform's answer until reset with nullopt.
  static bool PlacesReported();
  static void SetPlacesReported(std::optional<bool> reported);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Runs one handler of the window model; an exception becomes an error message. Then
  // the widgets show the model again.
  void Run(const std::function<void()>& handler);
  void ShowForm();

  void BuildMenus();
  QWidget* BuildTopBar();
  QWidget* BuildTransactionsTab();
  QWidget* BuildSourceTab();
  QWidget* BuildPanel();
  void ConnectControls();
  void ShowTabs();
  void ShowTargets();
  void ShowMemoOptions();
  void ShowSource();
  void ShowChangedSource();
  void RestoreGeometry();
  void KeepGeometry();

  TQtFrontEnd FFrontEnd;
  std::unique_ptr<TfmMain> FForm;
  bool FShownOnce = false;
  // The place and size the window was given before it was first shown, and whether it has
  // been on screen neither maximized nor minimized since.
  QRect FRestoredPlace;
  bool FShownNormal = false;
  uint64_t FSourceShown = 0;  // the version of the memo's lines the Source tab holds
  bool FSourceRefused = false;  // that version's text was refused for want of memory

  QAction* miBrowse = nullptr;
  QAction* miSave = nullptr;
  QAction* miExcelToIIF = nullptr;
  QAction* miOnlineHelp = nullptr;
  QLineEdit* edFileName = nullptr;
  QPushButton* btBrowse = nullptr;
  QTabWidget* tcMain = nullptr;
  QList<QWidget*> FTabPages;  // the pages of tcMain's tabs in the model's order, shown or not
  QTableView* grTransactions = nullptr;
  TTransactionTableModel* FGridModel = nullptr;
  QPlainTextEdit* meSource = nullptr;
  QWidget* paOUT = nullptr;
  QComboBox* cbOFXEncoding = nullptr;
  QComboBox* cbOutputCSVDateFormat = nullptr;
  QCheckBox* ckOpenAfterSave = nullptr;
  QGroupBox* rgCSVTarget = nullptr;
  QVBoxLayout* FTargetLayout = nullptr;
  QButtonGroup* FTargetButtons = nullptr;
  QPushButton* btChangeAmountSign = nullptr;
  QPushButton* btSave = nullptr;
};

}  // namespace app::qt
