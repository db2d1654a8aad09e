#include "app/qt/WindowProgram.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include <QApplication>

#include "app/qt/MainWindow.h"

namespace app::qt {

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

void ExplainHeadless(std::ostream& err, const char* why) {
  err << "brindlemark: " << why << "; convert without a window with\n"
         "  brindlemark --headless [--target TEXT] [--date-format TEXT] [--change-sign] [--output PATH] [--open] "
         "FILE...\n"
         "(see brindlemark --help)\n";
}

// While Qt starts, its messages are held back: a platform that cannot start (a display that
// does not answer) ends in a fatal message, which becomes the program's own explanation and
// exit status 2; when Qt starts, the held messages are printed as Qt would have.
struct TStartGuard {
  static inline std::ostream* Err = nullptr;
  static inline std::vector<std::pair<QtMsgType, QString>>* Held = nullptr;

  static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
      ExplainHeadless(*Err, "the window cannot be shown: Qt could not open the display");
      Err->flush();
      std::_Exit(2);
    }
    Held->emplace_back(type, qFormatLogMessage(type, context, message));
  }
};

}  // namespace

bool TWindowProgram::DisplayAvailable() {
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM");
}

int TWindowProgram::Run(int argc, char** argv, std::ostream& err) {
  if (!DisplayAvailable()) {
    ExplainHeadless(err, "there is no display to show the window on");
    return 2;
  }
  std::vector<std::pair<QtMsgType, QString>> held;
  TStartGuard::Err = &err;
  TStartGuard::Held = &held;
  const QtMessageHandler previous = qInstallMessageHandler(TStartGuard::Handler);
  QApplication application(argc, argv);
  qInstallMessageHandler(previous);
  for (const auto& [type, text] : held) std::fprintf(stderr, "%s\n", qPrintable(text));
  QApplication::setApplicationName(QStringLiteral("Brindlemark"));
  TMainWindow window;
  window.show();
  return QApplication::exec();
}

}  // namespace app::qt
