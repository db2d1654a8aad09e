#include "platform/Launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/Text.h"

namespace platform {

namespace {

std::string& Opener() {
  static std::string program = "xdg-open";
  return program;
}

}  // namespace

void SetDocumentOpener(std::string program) { Opener() = program.empty() ? "xdg-open" : std::move(program); }

bool OpenDocument(std::u16string_view target) {
  if (target.empty()) return false;
  std::string arg = Utf16ToUtf8(target);
  if (arg[0] == '-') arg = "./" + arg;  // never read as an option
  const std::string program = Opener();
  posix_spawn_file_actions_t actions;
  if (::posix_spawn_file_actions_init(&actions) != 0) return false;
  ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  char* argv[] = {const_cast<char*>(program.c_str()), arg.data(), nullptr};
  // Spawned, not forked: a fork of a window holding a large statement would leave each of
  // its pages copy-on-write, and every later write to one would take a fault. The child
  // reports a failed exec as the result.
  // In a session of its own: when the program ends the session of a terminal (run with
  // "xterm -e", "ssh -t", a launcher's terminal), the hang-up would end the opener and the
  // application it starts, and Ctrl+C in the window's terminal would reach them.
  posix_spawnattr_t attributes;
  if (::posix_spawnattr_init(&attributes) != 0) {
    ::posix_spawn_file_actions_destroy(&actions);
    return false;
  }
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t child = 0;
  const int failed = ::posix_spawnp(&child, program.c_str(), &actions, &attributes, argv, environ);
  ::posix_spawnattr_destroy(&attributes);
  ::posix_spawn_file_actions_destroy(&actions);
  if (failed) return false;
  // The opener may run for long: it is reaped when it ends, so that it never stays a zombie.
  try {
    std::thread([child] {
      while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // Without a thread the opener stays a zombie until the program ends; it was started.
  }
  return true;
}

}  // namespace platform
