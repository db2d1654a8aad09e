// Starting the window program where no window can be shown.
#include <sys/wait.h>

#include <cstdio>
#include <sstream>

#include "../../ShellQuote.h"
#include "QtFixture.h"
#include "app/qt/WindowProgram.h"

namespace qttest {
namespace {

using apptest::TEnvVar;
using app::qt::TWindowProgram;

TEST(WindowProgram, WithoutADisplayItExplainsTheHeadlessFormInsteadOfStartingQt) {
  TEnvVar display("DISPLAY", std::nullopt);
  TEnvVar wayland("WAYLAND_DISPLAY", std::string());
  TEnvVar platform("QT_QPA_PLATFORM", std::nullopt);
  EXPECT_FALSE(TWindowProgram::DisplayAvailable());
  std::ostringstream err;
  char name[] = "brindlemark";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(TWindowProgram::Run(1, argv, err), 2);
  EXPECT_NE(err.str().find("brindlemark --headless "), std::string::npos) << err.str();
  {
    TEnvVar x11("DISPLAY", std::string(":0"));
    EXPECT_TRUE(TWindowProgram::DisplayAvailable());
  }
  {
    TEnvVar offscreen("QT_QPA_PLATFORM", std::string("offscreen"));
    EXPECT_TRUE(TWindowProgram::DisplayAvailable());
  }
}

// Runs the program with `environment` (arguments of env); gives its exit status and what it
// printed.
int RunWith(const std::string& environment, const std::string& arguments, std::string& output,
            const std::string& program = BM_BINARY_DIR "/brindlemark") {
  const std::string command = "env " + environment + " " + ShellQuote(program) + " " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class Program : public apptest::AppTest {};

TEST_F(Program, WithoutADisplayTheWindowIsExplainedAndTheHeadlessFormStillRuns) {
  const std::string ofx = CopyData("checking.ofx");
  const struct {
    std::string arguments;
    int status;
    std::string printed;
  } cases[] = {
      {"", 2, "brindlemark --headless "},
      {"--headless --target Clipboard --date-format YYYY/MM/DD " + ShellQuote(ofx), 0,
       apptest::Slurp(apptest::Data("checking-clipboard-yyyymmdd.txt"))},
  };
  for (const auto& c : cases) {
    std::string output;
    EXPECT_EQ(RunWith("-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM", c.arguments, output), c.status)
        << c.arguments << "\n" << output;
    EXPECT_NE(output.find(c.printed), std::string::npos) << c.arguments << "\n" << output;
  }
}

// A display that is named but does not answer gets the same explanation, not Qt's abort.
// A session always has its runtime folder: without one, where Qt's Wayland platform is
// installed, the Wayland library prints its own complaint before Qt is asked.
TEST_F(Program, ADisplayThatDoesNotAnswerIsExplained) {
  // A socket's path holds at most 107 bytes: under a long TMPDIR, the Wayland library would
  // complain of the length first, as it would for a session's runtime folder that long.
  struct TShortFolder {
    std::string path;
    ~TShortFolder() {
      if (!path.empty()) std::filesystem::remove_all(path);
    }
  } shortFolder;
  std::string runtime = Work("runtime");
  if (runtime.size() + sizeof "/bm-none-97" > 108) {
    shortFolder.path = "/tmp/bm-run-XXXXXX";
    ASSERT_NE(::mkdtemp(shortFolder.path.data()), nullptr);
    runtime = shortFolder.path;
  }
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  for (const std::string& environment :
       {std::string("-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97"),
        "-u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=bm-none-97 XDG_RUNTIME_DIR=" + ShellQuote(runtime)}) {
    std::string output;
    EXPECT_EQ(RunWith(environment, "", output), 2) << environment << "\n" << output;
    EXPECT_EQ(output,
              "brindlemark: the window cannot be shown: Qt could not open the display; convert without a window "
              "with\n  brindlemark --headless [--target TEXT] [--date-format TEXT] [--change-sign] [--output PATH] "
              "[--open] FILE...\n(see brindlemark --help)\n")
        << environment;
  }
}

// The window program is found beside the program under the folder's own bytes, also where
// they are not UTF-8 (a Latin-1 name). A script stands in for it.
TEST_F(Program, TheWindowProgramIsFoundInAFolderWhoseNameIsNotUtf8) {
  const std::string folder = Work("lat\xE9");
  std::filesystem::create_directories(folder);
  std::error_code noLink;  // another file system: a copy
  std::filesystem::create_hard_link(BM_BINARY_DIR "/brindlemark", folder + "/brindlemark", noLink);
  if (noLink) std::filesystem::copy_file(BM_BINARY_DIR "/brindlemark", folder + "/brindlemark");
  apptest::Spit(folder + "/brindlemark-window", "#!/bin/sh\necho started\n");
  std::filesystem::permissions(folder + "/brindlemark-window", std::filesystem::perms::owner_all);
  std::string output;
  EXPECT_EQ(RunWith("", "", output, folder + "/brindlemark"), 0) << output;
  EXPECT_EQ(output, "started\n");
}

}  // namespace
}  // namespace qttest
