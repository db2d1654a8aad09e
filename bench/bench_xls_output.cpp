// The "XLS Excel" output of a statement of 65,534 transactions against python3-xlwt writing
// the same cells from the statement's Regular CSV. Both run as processes, so the times cover
// reading the input and writing the workbook, and peak_RSS_MB is each process's peak.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kTransactions = 65534;

// A private folder for the statement, the outputs and HOME, removed at exit.
struct TFolder {
  // The process id in the name keeps runs that happen at the same time apart.
  fs::path Path = fs::temp_directory_path() / ("bench_xls_output_" + std::to_string(::getpid()));
  TFolder() { fs::create_directories(Path / "home"); }
  // The error_code overload keeps a failed removal from throwing while the program exits.
  ~TFolder() {
    std::error_code ec;
    fs::remove_all(Path, ec);
  }
};

fs::path Folder() {
  // Created on first use and removed at program exit; both benchmarks share it.
  static const TFolder folder;
  return folder.Path;
}

// The folder two levels above the running benchmark binary, where Program looks for the converter;
// /proc/self/exe ties this to Linux.
fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

void WriteStatement(const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  out << "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n<OFX>\n"
         "<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
         "<DTSERVER>20240131120000<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\n"
         "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n<STMTRS><CURDEF>USD\n"
         "<BANKACCTFROM><BANKID>021000021<ACCTID>123456789<ACCTTYPE>CHECKING</BANKACCTFROM>\n"
         "<BANKTRANLIST><DTSTART>20240101<DTEND>20241231\n";
  for (int i = 0; i < kTransactions; ++i) {
    // DTPOSTED gets months 10 to 12 and days 10 to 27; e.g. i = 4 writes 20241114 with the amount
    // "-4.14".
    out << "<STMTTRN>\n<TRNTYPE>" << (i % 3 ? "DEBIT" : "CREDIT") << "\n<DTPOSTED>2024" << (10 + i % 3)
        << (10 + i % 18) << "120000\n<TRNAMT>" << (i % 3 ? "-" : "") << i % 1000 << "." << 10 + i % 90
        << "\n<FITID>2024" << i << "\n<NAME>PAYEE NUMBER " << i % 500 << "\n<MEMO>CARD PURCHASE REF " << i
        << "\n</STMTTRN>\n";
  }
  out << "</BANKTRANLIST><LEDGERBAL><BALAMT>1234.56<DTASOF>20241231</LEDGERBAL>\n"
         "</STMTRS></STMTTRNRS></BANKMSGSRSV1>\n</OFX>\n";
}

struct TRun {
  bool ok = false;
  double seconds = 0;
  double peakMB = 0;
};

// Runs a program with HOME in the bench folder; its time and peak resident memory.
TRun Run(const std::vector<std::string>& args) {
  // The child gets only these three variables, so its home and its settings live in the bench
  // folder.
  std::vector<std::string> env{"HOME=" + (Folder() / "home").string(), "PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"};
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  // The clock starts before the spawn, so the time includes process start-up.
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  TRun run;
  // If the spawn fails, ok stays false, and Report marks the benchmark as failed.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return run;
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Only a normal exit with status 0 counts as success; death by a signal is a failure.
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

std::string Program() { return (BuildDir() / "brindlemark").string(); }

fs::path Statement() {
  // Written once, on first use, and read by every run of both benchmarks.
  static const fs::path file = [] {
    const fs::path f = Folder() / "statement.ofx";
    WriteStatement(f);
    return f;
  }();
  return file;
}

std::vector<std::string> Convert(const char* target, const fs::path& output) {
  // Both benchmarks use the same date format, so the CSV holds the dates as the XLS run writes
  // them.
  return {Program(), "--headless", "--target", target, "--date-format", "YYYY-MM-DD", "--output", output.string(),
          Statement().string()};
}

void Report(benchmark::State& state, const std::vector<std::string>& command) {
  TRun run;
  for (auto _ : state) {
    run = Run(command);
    // Stops at the first failure, so no later time is reported.
    if (!run.ok) {
      state.SkipWithError("the program failed");
      return;
    }
    // Needed because both benchmarks use manual time: each iteration's time is the child's wall
    // time.
    state.SetIterationTime(run.seconds);
  }
  // The peak is taken from the last run only.
  state.counters["peak_RSS_MB"] = run.peakMB;
}

void BM_BrindlemarkXls(benchmark::State& state) {
  const fs::path out = Folder() / "brindlemark.xls";
  // Removes any output left by an earlier run before the first timed run.
  fs::remove(out);
  Report(state, Convert("XLS Excel", out));
}
BENCHMARK(BM_BrindlemarkXls)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_XlwtFromRegularCsv(benchmark::State& state) {
  const fs::path csv = Folder() / "regular.CSV";
  // The CSV is written once, untimed, and reused by later runs in the same process.
  if (!fs::exists(csv) && !Run(Convert("Regular CSV", csv)).ok) {
    state.SkipWithError("the Regular CSV could not be written");
    return;
  }
  const std::string script = std::string(BM_TEST_DATA) + "/../../bench/xlwt_regular_csv.py";
  // Runs through Run as well, so the script gets the same environment and is measured the same
  // way.
  Report(state, {"/usr/bin/python3", script, csv.string(), (Folder() / "xlwt.xls").string()});
}
BENCHMARK(BM_XlwtFromRegularCsv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
