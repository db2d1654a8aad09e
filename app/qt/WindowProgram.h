// The program block of the window: starts Qt, shows the main window and runs the event loop.
#pragma once
#include <ostream>

namespace app::qt {

class TWindowProgram {
 public:
  // True when Qt has somewhere to show a window: an X11 or Wayland display, or a platform
  // named in QT_QPA_PLATFORM.
  static bool DisplayAvailable();
  // Runs the window until it closes and gives the event loop's result. Without a display,
  // or when Qt cannot open the one named, it tells on `err` how to run the converter
  // without a window and gives 2.
  static int Run(int argc, char** argv, std::ostream& err);
};

}  // namespace app::qt
