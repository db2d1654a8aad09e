/*
 * Holds the process-wide front-end pointer, which FrontEnd reads and SetFrontEnd swaps, returning
 * the previous one.
 */
#include "app/front_end.h"

namespace app {

namespace {
IFrontEnd* g_frontEnd = nullptr;
}

IFrontEnd* FrontEnd() { return g_frontEnd; }

IFrontEnd* SetFrontEnd(IFrontEnd* frontEnd) {
  IFrontEnd* previous = g_frontEnd;
  g_frontEnd = frontEnd;
  return previous;
}

}  // namespace app
