#include "platform/Launcher.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Text.h"

namespace platform {

namespace {

std::string& Opener() {
  static std::string program = "xdg-open";
  return program;
}

// In the grandchild: stdin from /dev/null, then exec; reports errno through `report` on failure.
[[noreturn]] void ExecOpener(const std::string& program, const std::string& arg, int report) {
  int null = ::open("/dev/null", O_RDONLY);
  if (null >= 0) {
    ::dup2(null, 0);
    if (null != 0) ::close(null);
  }
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(arg.c_str()), nullptr};
  ::execvp(program.c_str(), argv);
  int err = errno;
  ssize_t ignored = ::write(report, &err, sizeof err);
  (void)ignored;
  ::_exit(127);
}

}  // namespace

void SetDocumentOpener(std::string program) { Opener() = program.empty() ? "xdg-open" : std::move(program); }

bool OpenDocument(std::u16string_view target) {
  if (target.empty()) return false;
  std::string arg = Utf16ToUtf8(target);
  if (arg[0] == '-') arg = "./" + arg;  // never read as an option
  const std::string program = Opener();
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (child == 0) {
    // The intermediate child exits at once so the opener is never left as our zombie.
    ::close(fds[0]);
    pid_t grandchild = ::fork();
    if (grandchild == 0) ExecOpener(program, arg, fds[1]);
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  ::close(fds[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t n;
  while ((n = ::read(fds[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  ::close(fds[0]);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

}  // namespace platform
