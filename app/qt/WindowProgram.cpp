#include "app/qt/WindowProgram.h"

#include <cstdlib>

#include <QApplication>

#include "app/qt/MainWindow.h"

namespace app::qt {

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

bool TWindowProgram::DisplayAvailable() {
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM");
}

int TWindowProgram::Run(int argc, char** argv, std::ostream& err) {
  if (!DisplayAvailable()) {
    err << "brindlemark: there is no display to show the window on; convert without a window with\n"
           "  brindlemark --headless [--target TEXT] [--date-format TEXT] [--change-sign] [--output PATH] [--open] "
           "FILE...\n"
           "(see brindlemark --help)\n";
    return 2;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Brindlemark"));
  TMainWindow window;
  window.show();
  return QApplication::exec();
}

}  // namespace app::qt
