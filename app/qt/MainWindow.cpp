#include "app/qt/MainWindow.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <new>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/qt/TransactionTableModel.h"
#include "platform/Text.h"

namespace app::qt {

namespace {

QString Q(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Shows the combo model's items and selection without reporting a change.
void ShowCombo(QComboBox& box, const TComboBox& combo) {
  const QSignalBlocker blocker(box);
  QStringList items;
  for (const auto& item : combo.Items) items << Q(item);
  QStringList shown;
  for (int i = 0; i < box.count(); ++i) shown << box.itemText(i);
  if (shown != items) {
    box.clear();
    box.addItems(items);
  }
  box.setCurrentIndex(combo.HasSelection() ? combo.ItemIndex : -1);
  box.setVisible(combo.Visible);
}

void ShowButton(QPushButton& button, const TButton& model) {
  button.setText(Q(model.Text));
  button.setDefault(model.Default);
  button.setVisible(model.Visible);
}

void ShowAction(QAction& action, const TMenuItem& model) {
  action.setText(Q(model.Text));
  action.setVisible(model.Visible);
}

// What Qt's plain-text document takes at its height beside a copy of the text: a block and a
// fragment for each line, whose tables grow by copying (about 230 bytes in Qt 6.4), with room
// to spare.
constexpr size_t kSourceBytesPerLine = 320;

// Whether `bytes` more memory can be had now. Qt's text document does not survive running out
// of memory while it takes a text (it crashes), so the room is asked for first.
bool RoomFor(size_t bytes) {
  void* volatile block = std::malloc(bytes);  // volatile: the request is not optimized away
  const bool had = block != nullptr;
  std::free(block);
  return had;
}

}  // namespace

TMainWindow::TMainWindow(IDialogAnswers* answers, QWidget* parent)
    : QMainWindow(parent), FFrontEnd(answers), FForm(std::make_unique<TfmMain>(FFrontEnd)) {
  FFrontEnd.SetParent(this);
  FFrontEnd.SetReasons(
      [this](std::u16string_view message) { return FForm ? FForm->FailureReason(message) : std::string(); });
  BuildMenus();
  auto* central = new QWidget(this);
  auto* body = new QHBoxLayout;
  tcMain = Named(new QTabWidget, "tcMain");
  FTabPages = {BuildTransactionsTab(), BuildSourceTab(), new QWidget};
  for (QWidget* page : FTabPages) tcMain->addTab(page, QString());
  body->addWidget(tcMain, 1);
  body->addWidget(BuildPanel());
  auto* column = new QVBoxLayout(central);
  column->addWidget(BuildTopBar());
  column->addLayout(body, 1);
  setCentralWidget(central);
  ConnectControls();

  Run([this] { FForm->FormCreate(); });
  RestoreGeometry();
}

TMainWindow::~TMainWindow() {
  // The view and its model read the grid model, which goes with the window model.
  grTransactions->setModel(nullptr);
  delete FGridModel;
  FGridModel = nullptr;
  FForm.reset();
}

void TMainWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
  miBrowse = file->addAction(QString());
  miSave = file->addAction(QString());
  miExcelToIIF = file->addAction(QString());
  QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
  miOnlineHelp = help->addAction(QString());
  Named(file, "miFile");
  Named(help, "miHelp");
  Named(miBrowse, "miBrowse");
  Named(miSave, "miSave");
  Named(miExcelToIIF, "miExcelToIIF");
  Named(miOnlineHelp, "miOnlineHelp");
}

QWidget* TMainWindow::BuildTopBar() {
  auto* bar = new QWidget;
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  edFileName = Named(new QLineEdit, "edFileName");
  // The box names the file whose rows are shown: a dropped file's address would be spliced
  // into that name, which Convert and the encoding's reload then take.
  edFileName->setAcceptDrops(false);
  btBrowse = Named(new QPushButton, "btBrowse");
  row->addWidget(edFileName, 1);
  row->addWidget(btBrowse);
  return bar;
}

QWidget* TMainWindow::BuildTransactionsTab() {
  auto* tab = new QWidget;
  auto* column = new QVBoxLayout(tab);
  grTransactions = Named(new QTableView, "grTransactions");
  FGridModel = new TTransactionTableModel(FForm->grTransactions, this);
  grTransactions->setModel(FGridModel);
  grTransactions->setAlternatingRowColors(true);
  grTransactions->setSelectionBehavior(QAbstractItemView::SelectRows);
  grTransactions->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Rows are looked at, not edited: Tab goes on to the next control instead of through every cell.
  grTransactions->setTabKeyNavigation(false);
  grTransactions->setShowGrid(true);
  grTransactions->setWordWrap(false);
  grTransactions->verticalHeader()->hide();
  grTransactions->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grTransactions->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grTransactions->horizontalHeader()->setSectionsClickable(true);
  grTransactions->horizontalHeader()->setHighlightSections(false);
  column->addWidget(grTransactions, 1);

  auto* buttons = new QHBoxLayout;
  btChangeAmountSign = Named(new QPushButton, "btChangeAmountSign");
  btSave = Named(new QPushButton, "btSave");
  buttons->addWidget(btChangeAmountSign);
  buttons->addStretch(1);
  buttons->addWidget(btSave);
  column->addLayout(buttons);
  return tab;
}

QWidget* TMainWindow::BuildSourceTab() {
  auto* tab = new QWidget;
  auto* column = new QVBoxLayout(tab);
  meSource = Named(new QPlainTextEdit, "meSource");
  meSource->setReadOnly(true);
  column->addWidget(meSource);
  return tab;
}

QWidget* TMainWindow::BuildPanel() {
  paOUT = Named(new QWidget, "paOUT");
  auto* column = new QVBoxLayout(paOUT);
  column->setContentsMargins(0, 0, 0, 0);
  cbOFXEncoding = Named(new QComboBox, "cbOFXEncoding");
  cbOutputCSVDateFormat = Named(new QComboBox, "cbOutputCSVDateFormat");
  ckOpenAfterSave = Named(new QCheckBox, "ckOpenAfterSave");
  rgCSVTarget = Named(new QGroupBox, "rgCSVTarget");
  FTargetLayout = new QVBoxLayout(rgCSVTarget);
  FTargetButtons = new QButtonGroup(this);
  auto* encodingLabel = Named(new QLabel(QStringLiteral("Encoding:")), "laOFXEncoding");
  auto* datesLabel = Named(new QLabel(QStringLiteral("Output Dates:")), "laOutputCSVDateFormat");
  encodingLabel->setBuddy(cbOFXEncoding);
  datesLabel->setBuddy(cbOutputCSVDateFormat);
  // Filled from the bottom up: the targets sit at the foot of the panel.
  column->addStretch(1);
  column->addWidget(encodingLabel);
  column->addWidget(cbOFXEncoding);
  column->addWidget(datesLabel);
  column->addWidget(cbOutputCSVDateFormat);
  column->addWidget(ckOpenAfterSave);
  column->addWidget(rgCSVTarget);
  return paOUT;
}

void TMainWindow::ConnectControls() {
  TfmMain& fm = *FForm;
  connect(btBrowse, &QPushButton::clicked, this, [this] { Run([this] { FForm->btBrowseClick(); }); });
  connect(miBrowse, &QAction::triggered, this, [this] { Run([this] { FForm->MenuItem5Click(); }); });
  connect(btSave, &QPushButton::clicked, this, [this] { Run([this] { FForm->btSaveClick(); }); });
  connect(miSave, &QAction::triggered, this, [this] { Run([this] { FForm->MenuItem6Click(); }); });
  connect(miOnlineHelp, &QAction::triggered, this, [this] { Run([this] { FForm->MenuItem2Click(); }); });
  connect(miExcelToIIF, &QAction::triggered, this, [this] { Run([this] { FForm->miExcelToIIFClick(); }); });
  connect(btChangeAmountSign, &QPushButton::clicked, this, [this] { Run([this] { FForm->btChangeAmountSignClick(); }); });
  connect(cbOFXEncoding, &QComboBox::activated, this,
          [this](int index) { Run([this, index] { FForm->cbOFXEncoding.Select(index); }); });
  connect(cbOutputCSVDateFormat, &QComboBox::currentIndexChanged, this,
          [&fm](int index) { fm.cbOutputCSVDateFormat.ItemIndex = index; });
  connect(ckOpenAfterSave, &QCheckBox::toggled, this, [&fm](bool checked) { fm.ckOpenAfterSave.IsChecked = checked; });
  // Taken when a target is checked, not clicked: assistive technology checks it by its toggle
  // action, without a click.
  connect(FTargetButtons, &QButtonGroup::idToggled, this, [&fm](int id, bool checked) {
    if (checked) fm.rgCSVTarget.ItemIndex = id;
  });
  connect(tcMain, &QTabWidget::currentChanged, this, [this] {
    if (tcMain->currentWidget() == meSource->parentWidget()) ShowSource();
  });
  // Any change, not only typing: assistive technology sets the text without keys.
  connect(edFileName, &QLineEdit::textChanged, this,
          [&fm](const QString& text) { fm.edFileName.Text = text.toStdU16String(); });
}

// Enter presses the button that has the focus, as Space does; anywhere else it is Convert's.
// Taken as a key the focused control leaves unused, not as a shortcut: a shortcut would also
// fire for the Enter that chooses an item in a combo box's open list.
void TMainWindow::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter || (event->modifiers() & ~Qt::KeypadModifier)) return QMainWindow::keyPressEvent(event);
  auto* focused = qobject_cast<QPushButton*>(focusWidget());
  QPushButton* button = focused ? focused : btSave;
  if (button->isVisible() && button->isEnabled()) button->click();
}

void TMainWindow::Run(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    FFrontEnd.ShowMessage(platform::U(e.what()), TMessageKind::Error);
  } catch (...) {
    FFrontEnd.ShowMessage(u"Unexpected error", TMessageKind::Error);
  }
  try {
    ShowForm();
  } catch (const std::exception& e) {
    FFrontEnd.ShowMessage(platform::U(e.what()), TMessageKind::Error);
  }
}

void TMainWindow::ShowForm() {
  const TfmMain& fm = *FForm;
  setWindowTitle(Q(fm.Caption));
  ShowAction(*miBrowse, fm.miBrowse);
  ShowAction(*miSave, fm.miSave);
  ShowAction(*miExcelToIIF, fm.miExcelToIIF);
  ShowAction(*miOnlineHelp, fm.miOnlineHelp);
  if (edFileName->text() != Q(fm.edFileName.Text)) {
    const QSignalBlocker blocker(edFileName);
    edFileName->setText(Q(fm.edFileName.Text));
  }
  edFileName->setVisible(fm.edFileName.Visible);
  ShowButton(*btBrowse, fm.btBrowse);
  ShowButton(*btChangeAmountSign, fm.btChangeAmountSign);
  ShowButton(*btSave, fm.btSave);
  ShowTabs();
  paOUT->setVisible(fm.paOUT.Visible);
  ShowCombo(*cbOFXEncoding, fm.cbOFXEncoding);
  ShowCombo(*cbOutputCSVDateFormat, fm.cbOutputCSVDateFormat);
  {
    const QSignalBlocker blocker(ckOpenAfterSave);
    ckOpenAfterSave->setText(Q(fm.ckOpenAfterSave.Text));
    ckOpenAfterSave->setChecked(fm.ckOpenAfterSave.IsChecked);
    ckOpenAfterSave->setVisible(fm.ckOpenAfterSave.Visible);
  }
  ShowTargets();
  // The designed width, or more where the font's labels and targets need it.
  paOUT->setFixedWidth(std::max(fm.paOUT.Width, paOUT->minimumSizeHint().width()));
  if (FGridModel->Refresh())
    for (int i = 0; i < static_cast<int>(fm.grTransactions.Columns.size()); ++i)
      grTransactions->setColumnWidth(i, fm.grTransactions.Columns[i].Width);
  grTransactions->verticalHeader()->setDefaultSectionSize(fm.grTransactions.RowHeight);
  ShowMemoOptions();
  ShowChangedSource();
}

// A hidden tab's page is taken out of the tab widget: a hidden tab is still offered, and
// chosen, by the keys and the wheel that move between tabs and by assistive technology.
void TMainWindow::ShowTabs() {
  const TTabControl& tabs = FForm->tcMain;
  for (int i = 0; i < static_cast<int>(FTabPages.size()) && i < static_cast<int>(tabs.Tabs.size()); ++i) {
    QWidget* page = FTabPages[i];
    int at = tcMain->indexOf(page);
    if (!tabs.Tabs[i].Visible) {
      if (at >= 0) tcMain->removeTab(at);  // the page stays in the tab widget's stack, hidden
      continue;
    }
    if (at < 0) {
      at = 0;
      for (int j = 0; j < i; ++j) at += tcMain->indexOf(FTabPages[j]) >= 0 ? 1 : 0;
      at = tcMain->insertTab(at, page, QString());
    }
    tcMain->setTabText(at, Q(tabs.Tabs[i].Text));
  }
}

// A large file's text takes seconds to lay out: the memo gets a changed text when it is looked
// at, and lets go of the one it held at once.
void TMainWindow::ShowChangedSource() {
  if (FForm->meSource.LinesVersion == FSourceShown) return;
  if (tcMain->currentWidget() == meSource->parentWidget()) {
    ShowSource();
  } else if (!meSource->document()->isEmpty()) {
    meSource->clear();
  }
}

void TMainWindow::ShowTargets() {
  const TRadioGroup& rg = FForm->rgCSVTarget;
  const QSignalBlocker blocker(FTargetButtons);  // showing the choice is not making one
  const QList<QAbstractButton*> buttons = FTargetButtons->buttons();
  bool same = buttons.size() == static_cast<qsizetype>(rg.Items.size());
  for (qsizetype i = 0; same && i < buttons.size(); ++i) same = buttons[i]->text() == Q(rg.Items[i]);
  if (!same) {
    for (QAbstractButton* button : buttons) {
      FTargetButtons->removeButton(button);
      delete button;
    }
    for (size_t i = 0; i < rg.Items.size(); ++i) {
      auto* button = new QRadioButton(Q(rg.Items[i]));
      button->setObjectName(QStringLiteral("rgCSVTarget%1").arg(i));
      FTargetButtons->addButton(button, static_cast<int>(i));
      FTargetLayout->addWidget(button);
    }
  }
  // A minimum set on the box replaces the one its buttons need: below that they would
  // overlap in a small window.
  rgCSVTarget->setMinimumHeight(std::max(rg.Height, rgCSVTarget->minimumSizeHint().height()));
  rgCSVTarget->setVisible(rg.Visible);
  if (QAbstractButton* selected = FTargetButtons->button(rg.HasSelection() ? rg.ItemIndex : -1)) {
    selected->setChecked(true);
  } else if (QAbstractButton* checked = FTargetButtons->checkedButton()) {
    FTargetButtons->setExclusive(false);
    checked->setChecked(false);
    FTargetButtons->setExclusive(true);
  }
}

void TMainWindow::ShowMemoOptions() {
  const TMemo& memo = FForm->meSource;
  QFont font(Q(memo.FontFamily));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  if (meSource->font() != font) meSource->setFont(font);
  meSource->setLineWrapMode(memo.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  meSource->setWordWrapMode(memo.WordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
}

// A text too large for the memory left is not shown: the window says so and carries on, as
// the statement itself is loaded and converts. Opening the tab again tries again, as memory
// may have been freed since.
void TMainWindow::ShowSource() {
  const TMemo& memo = FForm->meSource;
  if (memo.LinesVersion == FSourceShown && !FSourceRefused) return;
  FSourceShown = memo.LinesVersion;
  FSourceRefused = false;
  try {
    QString text;
    text.reserve(static_cast<qsizetype>(memo.Lines.CharCount() + memo.Lines.size()));
    std::u16string scratch;
    for (size_t i = 0; i < memo.Lines.size(); ++i) {
      if (i) text += u'\n';
      text += Q(memo.Lines.Line(i, scratch));
    }
    if (!RoomFor(static_cast<size_t>(text.size()) * sizeof(QChar) + memo.Lines.size() * kSourceBytesPerLine))
      throw std::bad_alloc();
    meSource->setPlainText(text);
  } catch (const std::bad_alloc&) {
    meSource->clear();
    FSourceRefused = true;
    FFrontEnd.ShowMessage(u"Not enough memory to show the file's text on the Source tab.", TMessageKind::Warning);
  }
}

namespace {

// The top left of a window of `size` centred in `area`.
QPoint CentredIn(const QRect& area, const QSize& size) {
  return area.center() - QPoint(size.width() / 2, size.height() / 2);
}

}  // namespace

void TMainWindow::RestoreGeometry() {
  const TfmMain& fm = *FForm;
  // The least size the controls need at this font is set when the layout is first done, which
  // is otherwise at showing: the window is sized and placed by the size it will open at.
  if (QLayout* frame = layout()) frame->activate();
  QScreen* primary = QGuiApplication::primaryScreen();
  // With every monitor off, Qt stands in an empty screen: there is nothing to fit to, and a
  // window fitted to it would open, and then be kept, at its smallest.
  if (primary && primary->availableVirtualGeometry().isEmpty()) primary = nullptr;
  // The designed size is cut to the screens only when it is many times theirs: such a window
  // could not be reached whole, and the memory to draw it may not even be had (a crash).
  const auto fitted = [primary](int width, int height) {
    const QSize size(width, height);
    if (!primary) return size;
    const QSize desktop = primary->availableVirtualGeometry().size();
    return size.width() > 2 * desktop.width() || size.height() > 2 * desktop.height() ? size.boundedTo(desktop) : size;
  };
  resize(fitted(fm.ClientWidth, fm.ClientHeight));
  bool placed = fm.Position == TFormPosition::Designed;
  if (placed) {
    // A size kept on a larger screen is cut to the screens' free area: beyond it the right
    // and bottom of the window, Browse, Convert and the targets among them, could not be seen.
    QSize size(fm.Width, fm.Height);
    if (primary) size = size.boundedTo(primary->availableVirtualGeometry().size());
    // No screen lies millions of pixels out; near the end of the int range the far edge
    // would wrap round, and the wrapped rectangle's centre may fall on a screen.
    constexpr int kFarthest = 1 << 24;
    const auto near = [](int at) { return at >= -kFarthest && at <= kFarthest; };
    placed = near(fm.Left) && near(fm.Top);
    if (placed) move(fm.Left, fm.Top);
    resize(size);
  }
  // A window kept on a screen that is gone would open where nobody sees it.
  if (!placed || (primary && !QGuiApplication::screenAt(geometry().center()))) {
    if (primary) {
      const QRect area = primary->availableGeometry();
      move(CentredIn(area, size()));
    }
  } else if (primary) {
    // A place kept on a larger screen may leave the window's far side past this one's edge:
    // it is moved back in, its top left first where the whole cannot be had.
    const QRect area = primary->availableVirtualGeometry();
    const int x = std::max(area.left(), std::min(pos().x(), area.left() + area.width() - width()));
    const int y = std::max(area.top(), std::min(pos().y(), area.top() + area.height() - height()));
    move(x, y);
  }
  FRestoredPlace = QRect(pos(), size());
  if (fm.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

namespace {

bool Normal(Qt::WindowStates state) {
  return !(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

std::optional<bool>& PlacesReportedStandIn() {
  static std::optional<bool> reported;
  return reported;
}

}  // namespace

bool TMainWindow::PlacesReported() {
  if (const std::optional<bool>& standIn = PlacesReportedStandIn()) return *standIn;
  // "wayland", "wayland-egl", ...: every client's place reads (0,0).
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void TMainWindow::SetPlacesReported(std::optional<bool> reported) { PlacesReportedStandIn() = reported; }

void TMainWindow::KeepGeometry() {
  TfmMain& fm = *FForm;
  fm.Maximized = isMaximized();
  // Opened maximized and not shown otherwise since: Qt's normal geometry then holds the
  // place the window was moved to as if it had no frame, which would move it by the frame
  // at every run. The place it was restored to is kept instead.
  const bool restored = fm.Maximized && !FShownNormal && FRestoredPlace.isValid();
  // A maximized window keeps the place and size it goes back to, not the screen's.
  const QRect normal = restored ? FRestoredPlace : fm.Maximized ? normalGeometry() : geometry();
  if (!normal.isValid()) return;
  fm.Width = normal.width();
  fm.Height = normal.height();
  if (restored && PlacesReported()) {
    fm.Left = normal.x();
    fm.Top = normal.y();
  } else if (PlacesReported()) {
    const QPoint frame = pos() - geometry().topLeft();  // where the frame starts beside the client area
    fm.Left = normal.x() + frame.x();
    fm.Top = normal.y() + frame.y();
  } else if (fm.Position != TFormPosition::Designed) {
    // Where the window is cannot be known: one that opened centred is kept centred, so that a
    // session that reports places (X11) does not open it at the screen's corner.
    QScreen* primary = QGuiApplication::primaryScreen();
    const QRect area = primary ? primary->availableGeometry() : QRect();
    if (area.isEmpty()) return;
    const QPoint centred = CentredIn(area, normal.size());
    fm.Left = centred.x();
    fm.Top = centred.y();
  }
  // Otherwise the place it was opened at stays the one kept.
  fm.Position = TFormPosition::Designed;  // the place it had is the one to open at
}

void TMainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (Normal(windowState())) FShownNormal = true;
  if (FShownOnce) return;
  FShownOnce = true;
  // The model opens the file dialog on the first idle; the event loop gets there after the
  // window is on screen.
  QTimer::singleShot(0, this, [this] { Run([this] { FForm->AppIdle(); }); });
}

void TMainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isVisible() && Normal(windowState())) FShownNormal = true;
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  KeepGeometry();
  bool close = true;
  Run([this, &close] { close = FForm->FormCloseQuery(); });
  if (close) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace app::qt
