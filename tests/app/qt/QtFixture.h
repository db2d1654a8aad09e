// Shared set-up of the window's tests: one offscreen Qt application for the process, the
// converter's private home folder, culture and clock, and answers to the window's dialogs.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>

#include "app/qt/MainWindow.h"
#include "platform/Launcher.h"
#include "tests/app/AppFixture.h"

namespace qttest {

// The process's application object, created on first use and kept until the process ends.
inline QApplication& Application() {
  static QApplication* application = [] {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "qt_tests";
    static char* argv[] = {name, nullptr};
    // The offscreen platform's notes about window hints say nothing about the window.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
          if (type == QtWarningMsg && text.contains(QLatin1String("propagateSizeHints"))) return;
          previous(type, context, text);
        });
    return new QApplication(argc, argv);
  }();
  return *application;
}

// Types the text into the widget a character at a time, as QTest::keyClicks does, which has keys
// for ASCII alone and aborts on any other letter (a TMPDIR of "/tmp/ü" in a typed path): those
// come as an input method's commits, as a keyboard of their script gives them.
inline void Type(QWidget* widget, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if (c >= 0x20 && c < 0x7f) {
      QTest::keyClick(widget, static_cast<char>(c));
      continue;
    }
    const qsizetype n = QChar::isHighSurrogate(c) && i + 1 < text.size() ? 2 : 1;
    QInputMethodEvent commit;
    commit.setCommitString(text.mid(i, n));
    QApplication::sendEvent(widget, &commit);
    i += n - 1;
  }
}

// Answers from queues; a dialog without an answer left is cancelled.
class TAnswers : public app::qt::IDialogAnswers {
 public:
  std::deque<std::optional<std::vector<std::u16string>>> open;
  std::deque<std::optional<std::u16string>> save;
  std::deque<int> confirm;  // answers to Yes/No questions; none left answers No
  std::vector<app::TOpenDialog> openSeen;
  std::vector<app::TSaveDialog> saveSeen;
  std::vector<apptest::TShown> messages;
  std::string failOpen;  // when set, the open dialog fails with this error

  std::optional<std::vector<std::u16string>> OpenFiles(const app::TOpenDialog& dialog) override {
    openSeen.push_back(dialog);
    if (!failOpen.empty()) throw std::runtime_error(failOpen);
    return Next(open);
  }
  std::optional<std::u16string> SaveFile(const app::TSaveDialog& dialog) override {
    saveSeen.push_back(dialog);
    return Next(save);
  }
  int Message(std::u16string_view text, app::TMessageKind kind, bool yesNo) override {
    messages.push_back({std::u16string(text), kind});
    if (!yesNo) return app::mrOk;
    if (confirm.empty()) return app::mrNo;
    const int answer = confirm.front();
    confirm.pop_front();
    return answer;
  }

 private:
  template <class T>
  static std::optional<T> Next(std::deque<std::optional<T>>& queue) {
    if (queue.empty()) return std::nullopt;
    auto answer = queue.front();
    queue.pop_front();
    return answer;
  }
};

class WindowTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Application();
    platform::SetDocumentOpener("true");  // "Open after save" starts nothing
  }
  void TearDown() override { Application().clipboard()->clear(); }

  // Creates and shows the window and lets the event loop go idle once.
  std::unique_ptr<app::qt::TMainWindow> Start() {
    auto window = std::make_unique<app::qt::TMainWindow>(&answers);
    window->show();
    Idle();
    return window;
  }
  static void Idle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  template <class W>
  static W* Find(QWidget& window, const char* name) {
    W* widget = window.findChild<W*>(QString::fromLatin1(name));
    if (!widget) throw std::runtime_error(std::string("no widget ") + name);
    return widget;
  }

  TAnswers answers;
};

}  // namespace qttest
