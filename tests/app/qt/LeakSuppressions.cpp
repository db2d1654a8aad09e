// The leak checker of sanitizer builds: the system's font library keeps a few blocks that Qt's
// font database never hands back.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
