// The built program itself, run as a user runs it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Sanitizers.h"
#include "ShellQuote.h"

#include "AppFixture.h"

extern char** environ;


namespace apptest {
namespace {

class Program : public AppTest {
 protected:
  // Starts the program with `args` and the descriptors `actions` gives it; its pid, or -1.
  static pid_t Spawn(const std::vector<std::string>& args, const posix_spawn_file_actions_t& actions) {
    const std::string program = std::string(BM_BINARY_DIR) + "/brindlemark";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0 ? pid : -1;
  }
  // Runs the program with `args`, standard output to `stdoutFile`; its exit status.
  int Run(const std::vector<std::string>& args, const std::string& stdoutFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t pid = Spawn(args, actions);
    posix_spawn_file_actions_destroy(&actions);
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Runs the program with `resource` limited to `value` (RLIMIT_AS: bytes of address space);
  // its exit status. Standard input and output are /dev/null, standard error goes to
  // `stderrFile`, and no other descriptor is open.
  int RunLimited(const std::vector<std::string>& args, int resource, rlim_t value, const std::string& stderrFile) {
    const std::string program = std::string(BM_BINARY_DIR) + "/brindlemark";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
      const rlimit limit{value, value};
      const int null = ::open("/dev/null", O_RDWR);
      const int fd = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (null < 0 || fd < 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0 || ::dup2(fd, 2) < 0) ::_exit(100);
      if (::close_range(3, ~0u, 0) != 0 || ::setrlimit(resource, &limit) != 0) ::_exit(100);
      ::execv(program.c_str(), argv.data());
      ::_exit(101);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void SetUp() override {
    AppTest::SetUp();
    if (!std::filesystem::exists(std::string(BM_BINARY_DIR) + "/brindlemark")) GTEST_SKIP() << "not built";
  }
};

TEST_F(Program, ConvertsFromTheCommandLine) {
  TEnvVar lang("LC_ALL", "en_US.UTF-8");
  const std::string input = CopyData("checking.ofx");
  EXPECT_EQ(Run({"--headless", "--target", "Regular CSV", "--date-format", "YYYY-MM-DD", input}, Work("stdout")), 0);
  EXPECT_EQ(Slurp(Work("checking.CSV")), Slurp(Data("checking-regular.csv")));
  EXPECT_EQ(Slurp(Work("stdout")), "");
  EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
  EXPECT_EQ(Run({"--headless", "--target", "Clipboard", "--date-format", "YYYY/MM/DD", input}, Work("stdout")), 0);
  EXPECT_EQ(Slurp(Work("stdout")).substr(0, Slurp(Data("checking-clipboard-yyyymmdd.txt")).size()),
            Slurp(Data("checking-clipboard-yyyymmdd.txt")));
  EXPECT_EQ(Run({"--headless", "--target", "XLS Excel", input}, Work("stdout")), 0);
  EXPECT_EQ(Slurp(Work("checking.xls")).substr(0, 4), "\xD0\xCF\x11\xE0");
  EXPECT_EQ(Run({"--headless", "--target", "XLSX Excel", input}, Work("stdout")), 0);
  EXPECT_EQ(Slurp(Work("checking.xlsx")).substr(0, 4), "PK\x03\x04");
}

// A file larger than the memory the program may use is refused with the load message, the
// reason after it, and no output, instead of an abort.
TEST_F(Program, AFileTooLargeForMemoryIsRefused) {
#if defined(BM_ADDRESS_SANITIZER) || defined(BM_THREAD_SANITIZER)
  GTEST_SKIP() << "the sanitizers cannot run under an address-space limit";
#endif
  const std::string huge = Work("huge.ofx");
  const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t{4} << 30), 0);  // sparse: takes no disk space
  ::close(fd);
  EXPECT_EQ(RunLimited({"--headless", "--target", "POSH", huge}, RLIMIT_AS, rlim_t{1} << 30, Work("stderr")), 1);
  EXPECT_EQ(Slurp(Work("stderr")),
            "brindlemark: Could not load file " + huge + "\nbrindlemark: Not enough memory to load the file\n");
  EXPECT_FALSE(std::filesystem::exists(Work("huge.CSV")));
}

// A settings file too large for memory (a damaged one) is reported and kept as it is; the
// conversion goes on with the default settings instead of an abort.
TEST_F(Program, ASettingsFileTooLargeForMemoryIsKeptAndTheConversionDone) {
#if defined(BM_ADDRESS_SANITIZER) || defined(BM_THREAD_SANITIZER)
  GTEST_SKIP() << "the sanitizers cannot run under an address-space limit";
#endif
  std::filesystem::create_directories(Home() + "/.config/Corvanta");
  const int fd = ::open(SettingsFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t{4} << 30), 0);  // sparse: takes no disk space
  ::close(fd);
  const std::string input = CopyData("checking.ofx");
  EXPECT_EQ(RunLimited({"--headless", "--target", "POSH", input}, RLIMIT_AS, rlim_t{1} << 30, Work("stderr")), 0);
  EXPECT_EQ(Slurp(Work("stderr")), "brindlemark: warning: Cannot read settings file " + SettingsFile() +
                                       " (Cannot allocate memory); settings will not be kept.\n");
  EXPECT_EQ(Slurp(Work("checking.CSV")).substr(0, 34), "tran_date,tran_amount,description\n");
  EXPECT_EQ(std::filesystem::file_size(SettingsFile()), uintmax_t{4} << 30);
}

// When the system cannot convert to the ANSI code page (here no descriptor is left to load
// its converter while the output is open), a CSV in a multi-byte code page is refused with
// the reason, instead of being written empty with success.
TEST_F(Program, ACsvInACodePageTheSystemCannotConvertToIsRefused) {
#if defined(BM_ADDRESS_SANITIZER)
  GTEST_SKIP() << "the sanitizers need descriptors of their own to check and report";
#endif
  TEnvVar lang("LC_ALL", "ja_JP.UTF-8");
  const std::string input = CopyData("checking.ofx");
  // Descriptors 0 to 2 and the output's temporary file.
  EXPECT_EQ(RunLimited({"--headless", "--target", "Regular CSV", input}, RLIMIT_NOFILE, 4, Work("stderr")), 1);
  const std::string reason = "brindlemark: Cannot save to this file\nbrindlemark: Cannot convert text to code page 932 (";
  EXPECT_EQ(Slurp(Work("stderr")).substr(0, reason.size()), reason);
  EXPECT_FALSE(std::filesystem::exists(Work("checking.CSV")));
  for (const auto& entry : std::filesystem::directory_iterator(Work("")))
    EXPECT_EQ(entry.path().filename().string().rfind("checking.CSV", 0), std::string::npos) << entry.path();
}

// A single-byte code page whose converter the system cannot open (here its module is
// missing) is refused too, instead of a CSV with "?" for every letter and success.
TEST_F(Program, ACsvInASingleByteCodePageWithoutItsConverterIsRefused) {
  TEnvVar lang("LC_ALL", "ru_RU.UTF-8");
  const std::string modules = Work("gconv-write");
  std::filesystem::create_directories(modules);
  Spit(modules + "/gconv-modules", "module\tCP1251//\tINTERNAL\tNO-SUCH-MODULE\t1\n");
  TEnvVar gconv("GCONV_PATH", modules);
  const std::string input = Work("statement.qif");
  Spit(input, "!Type:Bank\nD01/15/2024\nT-12.34\nP\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n^\n");
  EXPECT_EQ(RunLimited({"--headless", "--target", "Regular CSV", input}, RLIMIT_CORE, 0, Work("stderr")), 1);
  const std::string reason =
      "brindlemark: Cannot save to this file\nbrindlemark: Cannot convert text to code page 1251 (";
  EXPECT_EQ(Slurp(Work("stderr")).substr(0, reason.size()), reason);
  for (const auto& entry : std::filesystem::directory_iterator(Work("")))
    EXPECT_EQ(entry.path().filename().string().rfind("statement.CSV", 0), std::string::npos) << entry.path();
}

// When the system cannot convert from the code page a statement is read in (here the
// module of its converter is missing), the file is refused with the reason, instead of
// being read as lines without text (a multi-byte code page: "no transactions were found",
// a header written, and success) or as Latin-1 (a single-byte one: every letter wrong).
TEST_F(Program, AStatementInACodePageTheSystemCannotConvertFromIsRefused) {
  struct TCase {
    const char* locale;
    const char* module;
    int codePage;
    const char* payee;
  };
  const TCase cases[] = {
      {"ja_JP.UTF-8", "CP932", 932, "\x83\x4A\x83\x5E\x83\x4A\x83\x69"},  // katakana
      {"ru_RU.UTF-8", "CP1251", 1251, "\xCF\xF0\xE8\xE2\xE5\xF2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.module);
    TEnvVar lang("LC_ALL", c.locale);
    const std::string modules = Work(std::string("gconv-") + c.module);
    std::filesystem::create_directories(modules);
    Spit(modules + "/gconv-modules", std::string("module\t") + c.module + "//\tINTERNAL\tNO-SUCH-MODULE\t1\n");
    TEnvVar gconv("GCONV_PATH", modules);
    const std::string input = Work(std::string("statement-") + c.module + ".qif");
    Spit(input, std::string("!Type:Bank\nD01/15/2024\nT-12.34\nP") + c.payee + "\n^\n");
    const std::string output = Work(std::string("out-") + c.module + ".xlsx");
    EXPECT_EQ(RunLimited({"--headless", "--target", "XLSX Excel", "--output", output, input}, RLIMIT_CORE, 0,
                         Work("stderr")),
              1);
    const std::string reason = "brindlemark: Could not load file " + input +
                               "\nbrindlemark: Cannot convert text from code page " + std::to_string(c.codePage) + " (";
    EXPECT_EQ(Slurp(Work("stderr")).substr(0, reason.size()), reason);
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

// An .xlsx saved in the hour repeated when clocks go back (00:30 UTC on 25 October 2026 is
// 01:30 in London, and so is 01:30 UTC) is stamped with the moment of its save, which only a
// clock the program cannot tell from the system's shows.
TEST_F(Program, AnXlsxIsStampedWithTheMomentOfItsSaveInUtc) {
#if defined(BM_ADDRESS_SANITIZER)
  GTEST_SKIP() << "the address sanitizer's run-time must be loaded first";
#endif
  const char* faketime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
  if (!std::filesystem::exists(faketime)) GTEST_SKIP() << "libfaketime is not installed";
  const std::int64_t offset = 1792888200 - static_cast<std::int64_t>(::time(nullptr));  // 2026-10-25 00:30:00 UTC
  TEnvVar tz("TZ", "Europe/London"), preload("LD_PRELOAD", faketime),
      fake("FAKETIME", (offset >= 0 ? "+" : "") + std::to_string(offset));
  const std::string input = CopyData("checking.ofx");
  ASSERT_EQ(Run({"--headless", "--target", "XLSX Excel", "--output", Work("o.xlsx"), input}, Work("stdout")), 0);
  FILE* pipe = ::popen(("unzip -p " + ShellQuote(Work("o.xlsx")) + " docProps/core.xml").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string core;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) core.append(buffer, n);
  ::pclose(pipe);
  EXPECT_NE(core.find(">2026-10-25T00:30:0"), std::string::npos) << core;
}

// Started with standard input, output and error closed (`<&- >&- 2>&-` in a script), the
// program's own files never take those numbers: the application that --open starts gets them
// open, so that its messages cannot land in the files it opens, and the Clipboard text still
// fails to be written, as it did on the closed descriptor, instead of vanishing with success.
TEST_F(Program, StartedWithTheStandardDescriptorsClosedNoFileTakesTheirPlace) {
  std::filesystem::create_directories(Work("bin"));
  const std::string record = Work("record");
  Spit(Work("bin/xdg-open"), "#!/bin/sh\nprintf '%s|%s' \"$(readlink /proc/$$/fd/1)\" \"$(readlink /proc/$$/fd/2)\" > " +
                                 ShellQuote(record + ".part") + " && mv " + ShellQuote(record + ".part") + " " +
                                 ShellQuote(record) + "\n");
  ::chmod(Work("bin/xdg-open").c_str(), 0755);
  TEnvVar path("PATH", Work("bin") + ":/usr/bin:/bin");
  const std::string input = CopyData("checking.ofx");
  auto runClosed = [](std::vector<std::string> args) {
    const std::string program = std::string(BM_BINARY_DIR) + "/brindlemark";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
      if (::close_range(0, ~0u, 0) != 0) ::_exit(100);
      ::execv(program.c_str(), argv.data());
      ::_exit(101);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(runClosed({"--headless", "--target", "POSH", "--open", input}), 0);
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) ::usleep(10000);
  EXPECT_EQ(Slurp(record), "/dev/null|/dev/null");
  EXPECT_EQ(Slurp(Work("checking.CSV")).substr(0, 34), "tran_date,tran_amount,description\n");
  EXPECT_EQ(runClosed({"--headless", "--target", "Clipboard", input}), 1);
}

// Standard output may be a pipe that another program sharing it left non-blocking: the
// Clipboard text waits for its reader instead of failing with the text cut where the pipe
// was full.
TEST_F(Program, TheClipboardTextWaitsForTheReaderOfANonBlockingPipe) {
  std::string qif = "!Type:Bank\n";
  for (int i = 0; i < 300; ++i) qif += "D03/05/2024\nT-" + std::to_string(i) + ".10\nPPayee " + std::to_string(i) + "\n^\n";
  Spit(Work("many.qif"), qif);
  const std::vector<std::string> args{"--headless", "--target", "Clipboard", Work("many.qif")};
  ASSERT_EQ(Run(args, Work("expected")), 0);
  const std::string expected = Slurp(Work("expected"));
  ASSERT_GT(expected.size(), 3 * 4096u);

  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  const int size = ::fcntl(fds[1], F_SETPIPE_SZ, 4096);
  ASSERT_GT(size, 0);
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  const pid_t pid = Spawn(args, actions);
  posix_spawn_file_actions_destroy(&actions);
  ASSERT_GT(pid, 0);
  ::close(fds[1]);
  // Nothing is read until the pipe is full, or the program has ended.
  int status = 0;
  bool ended = false;
  for (int queued = 0; queued < size && !ended; ::ioctl(fds[0], FIONREAD, &queued)) {
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
    ::usleep(1000);
  }
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  if (!ended) ::waitpid(pid, &status, 0);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  EXPECT_EQ(got.size(), expected.size());
  EXPECT_TRUE(got == expected);
}

// Without arguments the program becomes the window program beside it; a copy without one
// says so and how to convert without a window, instead of running anything else.
TEST_F(Program, WithoutTheWindowProgramBesideItTheWindowIsExplained) {
  std::filesystem::create_directories(Work("alone"));
  const std::string alone = std::filesystem::canonical(Work("alone")).string();  // as the system names it
  const std::string program = alone + "/brindlemark";
  std::filesystem::copy_file(std::string(BM_BINARY_DIR) + "/brindlemark", program);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int fd = ::open(Work("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::dup2(fd, 2) < 0 || ::chdir(alone.c_str()) != 0) ::_exit(100);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    ::execv(program.c_str(), argv);
    ::_exit(101);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
  EXPECT_EQ(Slurp(Work("stderr")),
            "brindlemark: the window cannot be shown: " + alone +
                "/brindlemark-window: No such file or directory; convert without a window with\n"
                "  brindlemark --headless [--target TEXT] [--date-format TEXT] [--change-sign] [--output PATH] "
                "[--open] FILE...\n(see brindlemark --help)\n");
}

}  // namespace
}  // namespace apptest
