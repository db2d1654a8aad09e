#include "platform/Launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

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

}  // namespace

TEST(Launcher, TargetIsOneArgumentAndNeverAShellCommand) {
  ScratchFolder dir;
  const std::string opener = dir / "opener";
  const std::string record = dir / "record";
  ScratchFolder::Write(opener, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record + "'\n");
  ::chmod(opener.c_str(), 0755);
  SetDocumentOpener(opener);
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

TEST(Launcher, MissingOpenerIsReported) {
  SetDocumentOpener("/nonexistent/opener");
  EXPECT_FALSE(OpenDocument(u"/tmp/x.csv"));
  EXPECT_FALSE(OpenDocument(u""));
  SetDocumentOpener("");
}
