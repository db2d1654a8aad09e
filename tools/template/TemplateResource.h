// The built-in template archive, generated at build time by tools/template and compiled into
// the engine.
#pragma once

namespace vv {

// Makes the archive available to the resource lookup as "EmptyFiles_zip"
// (GetResourceStream(u"EmptyFiles.zip") finds it). Call it before the first lookup; calling it
// again is harmless. The call is what keeps the linker from leaving the embedded bytes out of
// the static library, so no static initializer is relied on.
void RegisterTemplateResources();

}  // namespace vv
