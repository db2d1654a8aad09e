/*
 * Keeps the tracing switch and the error event as function-local statics. Write calls the event
 * only while tracing is on and an event is set.
 */
#include "Source/Core/VereVadTrace.h"

namespace vv {

namespace {
bool& Tracing() {
  static bool on = false;
  return on;
}
TVereVadTrace::TErrorEvent& OnError() {
  static TVereVadTrace::TErrorEvent event;
  return event;
}
}  // namespace

bool TVereVadTrace::Get_HasListeners() { return Tracing() && static_cast<bool>(OnError()); }

void TVereVadTrace::Write(std::unique_ptr<TVereVadErrorInfo> note) {
  if (note && Get_HasListeners()) OnError()(*note);
}

void TVereVadTrace::SetTracing(bool on) { Tracing() = on; }

void TVereVadTrace::SetOnError(TErrorEvent event) { OnError() = std::move(event); }

}  // namespace vv
