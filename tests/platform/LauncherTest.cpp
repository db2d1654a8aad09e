#include "platform/Launcher.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "ShellQuote.h"

#include "ScratchFolder.h"
#include "platform/Text.h"

using namespace platform;

namespace {

// Waits for a file the detached opener writes.
std::string WaitForFile(const std::string& file) {
  for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return ScratchFolder::Read(file);
}

// Makes a script running `command`, its output sent to the file whose path it returns, the
// program's opener. The file appears whole: a slow command's output lands beside it first.
std::string RecordingOpener(const ScratchFolder& dir, const std::string& command) {
  const std::string opener = dir / "opener";
  const std::string record = dir / "record";
  ScratchFolder::Write(opener, "#!/bin/sh\n" + command + " > " + ShellQuote(record + ".part") + " && mv " +
                                   ShellQuote(record + ".part") + " " + ShellQuote(record) + "\n");
  ::chmod(opener.c_str(), 0755);
  SetDocumentOpener(opener);
  return record;
}

}  // namespace

TEST(Launcher, TargetIsOneArgumentAndNeverAShellCommand) {
  ScratchFolder dir;
  const std::string record = RecordingOpener(dir, "printf '%s|%s' \"$#\" \"$1\"");
  const std::string name = dir / "a \"b\" $(touch pwned); touch pwned2 `touch pwned3`.csv";
  EXPECT_TRUE(OpenDocument(Utf8ToUtf16(name)));
  EXPECT_EQ(WaitForFile(record), "1|" + name);
  for (const char* f : {"pwned", "pwned2", "pwned3"}) EXPECT_FALSE(std::filesystem::exists(dir / f)) << f;
  for (const char* f : {"pwned", "pwned2", "pwned3"}) EXPECT_FALSE(std::filesystem::exists(f)) << f;

  std::filesystem::remove(record);
  EXPECT_TRUE(OpenDocument(u"-rf"));
  EXPECT_EQ(WaitForFile(record), "1|./-rf");
  SetDocumentOpener("");
}

// The opener reads nothing meant for the program, and once it ends it is reaped, not left
// a zombie for as long as the window stays open.
TEST(Launcher, TheOpenerReadsNothingAndIsReapedWhenItEnds) {
  ScratchFolder dir;
  const std::string record = RecordingOpener(dir, "printf '%s %s' $$ \"$(readlink /proc/$$/fd/0)\"");
  // Standard input is a pipe here, whatever the test was started with.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const int input = ::dup(0);
  ::dup2(fds[0], 0);
  EXPECT_TRUE(OpenDocument(u"/tmp/x.csv"));
  ::dup2(input, 0);
  for (int fd : {input, fds[0], fds[1]}) ::close(fd);
  const std::string text = WaitForFile(record);
  const size_t blank = text.find(' ');
  ASSERT_NE(blank, std::string::npos) << text;
  EXPECT_EQ(text.substr(blank + 1), "/dev/null");
  const std::string process = "/proc/" + text.substr(0, blank);
  for (int i = 0; i < 200 && std::filesystem::exists(process); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(std::filesystem::exists(process)) << ScratchFolder::Read(process + "/stat");
  SetDocumentOpener("");
}

// The opener and what it starts outlive a terminal that the program's end closes, and Ctrl+C
// there does not reach them: they run in a session of their own.
TEST(Launcher, TheOpenerRunsInASessionOfItsOwn) {
  ScratchFolder dir;
  const std::string record = RecordingOpener(dir, "awk -v p=$$ '{print p, $6}' /proc/$$/stat");
  EXPECT_TRUE(OpenDocument(u"/tmp/x.csv"));
  const std::string text = WaitForFile(record);
  const size_t blank = text.find(' ');
  ASSERT_NE(blank, std::string::npos) << text;
  EXPECT_EQ(std::stol(text.substr(blank + 1)), std::stol(text.substr(0, blank))) << text;
  EXPECT_NE(std::stol(text.substr(blank + 1)), static_cast<long>(::getsid(0)));
  SetDocumentOpener("");
}

TEST(Launcher, MissingOpenerIsReported) {
  SetDocumentOpener("/nonexistent/opener");
  EXPECT_FALSE(OpenDocument(u"/tmp/x.csv"));
  EXPECT_FALSE(OpenDocument(u""));
  SetDocumentOpener("");
}

// The window starts the opener after a Convert while it holds a large statement: copying
// the process to start it would leave every page copy-on-write, each later write a fault.
TEST(Launcher, StartingTheOpenerLeavesThePagesOfTheProcessAsTheyWere) {
  SetDocumentOpener("true");
  constexpr size_t kSize = 4 << 20;
  // Mapped with its pages in place, without a fault for each.
  auto* block = static_cast<char*>(
      ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0));
  ASSERT_NE(block, MAP_FAILED);
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  // Read once first, so that a sanitizer's shadow of the block is mapped before the opener
  // starts and the count below is of the block's own pages.
  volatile char sum = 0;
  for (size_t i = 0; i < kSize; i += page) sum = static_cast<char>(sum + block[i]);
  EXPECT_TRUE(OpenDocument(u"/tmp/x.csv"));
  rusage before{};
  ::getrusage(RUSAGE_THREAD, &before);
  for (size_t i = 0; i < kSize; i += page) ++block[i];
  rusage after{};
  ::getrusage(RUSAGE_THREAD, &after);
  EXPECT_LT(after.ru_minflt - before.ru_minflt, static_cast<long>(kSize / page / 10));
  ::munmap(block, kSize);
  SetDocumentOpener("");
}
