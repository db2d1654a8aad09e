#include "platform/StandardStreams.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Runs `closeThese` (descriptors among 0 to 2) closed in a child, then the call, then
// opens a file; the child's exit status packs what it found, 0 when all is as it should be.
int CheckInChild(std::initializer_list<int> closeThese) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    for (int fd : closeThese) ::close(fd);
    OccupyStandardDescriptors();
    int result = 0;
    if (::open("/dev/zero", O_RDONLY) < 3) result |= 1;  // a file took a standard number
    char c = 'x';
    for (int fd : closeThese) {
      if (fd > 0 && ::write(fd, &c, 1) != -1) result |= 2;  // printing still fails, as it did
      if (fd == 0 && ::read(0, &c, 1) != 0) result |= 4;    // an empty input
    }
    ::_exit(result);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(StandardStreams, ClosedStandardDescriptorsAreTakenByAReadOnlyNull) {
  const std::initializer_list<int> cases[] = {{0}, {1}, {2}, {0, 1}, {1, 2}, {0, 2}, {0, 1, 2}};
  for (const auto& closed : cases) {
    std::string name;
    for (int fd : closed) name += std::to_string(fd) + " ";
    EXPECT_EQ(CheckInChild(closed), 0) << "closed: " << name;
  }
}

// Open descriptors are left as they are.
TEST(StandardStreams, OpenDescriptorsAreKept) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(fds[1], 2);
    OccupyStandardDescriptors();
    ::_exit(::write(2, "k", 1) == 1 ? 0 : 1);
  }
  ::close(fds[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  char c = 0;
  EXPECT_EQ(::read(fds[0], &c, 1), 1);
  EXPECT_EQ(c, 'k');
  ::close(fds[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
