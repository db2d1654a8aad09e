// brindlemark: the converter's command-line front end.
#include <iostream>
#include <string>
#include <vector>

#include "app/headless_run.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return app::RunHeadless(args, std::cout, std::cerr);
}
