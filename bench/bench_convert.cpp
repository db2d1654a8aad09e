// Loads a 100,000-transaction OFX statement and converts it to "Regular CSV", as the window
// does on Browse and Convert.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "app/fm_form_main.h"
#include "app/front_end.h"
#include "platform/CodePage.h"
#include "platform/DateTime.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"

namespace {

constexpr int kTransactions = 100000;

std::string Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "bm-bench-XXXXXX").string();
    return std::string(::mkdtemp(pattern.data()));
  }();
  return folder;
}

// A checking statement with `count` transactions, oldest first, SGML with CRLF line ends.
std::string WriteStatement(int count) {
  const std::string file = Folder() + "/big.ofx";
  std::ofstream out(file, std::ios::binary);
  out << "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\n"
         "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n"
         "<TRNUID>1\r\n<STMTRS>\r\n<CURDEF>USD\r\n<BANKACCTFROM>\r\n<BANKID>211274450\r\n<ACCTID>0048812736\r\n"
         "<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n<DTSTART>20200101\r\n<DTEND>20241231\r\n";
  char buf[512];
  for (int i = 0; i < count; ++i) {
    int year = 0, month = 0, day = 0;
    platform::DecodeDate(43831 + i / 40, year, month, day);  // from 1 January 2020, 40 a day
    const bool credit = i % 7 == 0;
    std::snprintf(buf, sizeof buf,
                  "<STMTTRN>\r\n<TRNTYPE>%s\r\n<DTPOSTED>%04d%02d%02d120000\r\n<TRNAMT>%s%d.%02d\r\n"
                  "<FITID>%012d\r\n<NAME>%s %d\r\n<MEMO>%s, ref %d\r\n</STMTTRN>\r\n",
                  credit ? "CREDIT" : "DEBIT", year, month, day, credit ? "" : "-", i % 900 + 1, i % 100,
                  100000000 + i, credit ? "PAYROLL DEPOSIT" : "CORNER GROCERY", i % 97,
                  credit ? "Salary" : "Card purchase", i);
    out << buf;
  }
  out << "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>1000.00\r\n<DTASOF>20241231\r\n</LEDGERBAL>\r\n</STMTRS>\r\n"
         "</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
  return file;
}

class TBenchFrontEnd : public app::IFrontEnd {
 public:
  std::u16string input, output;
  bool ExecuteOpenDialog(app::TOpenDialog& d) override {
    d.Files = {input};
    d.FileName = input;
    return true;
  }
  bool ExecuteSaveDialog(app::TSaveDialog& d) override {
    d.FileName = output;
    return true;
  }
  void ShowMessage(std::u16string_view, app::TMessageKind) override {}
  int MessageDialog(std::u16string_view, bool) override { return app::mrNo; }
  bool SetClipboardText(std::u16string_view) override { return false; }
};

long PeakRssKiB() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

void BM_ConvertRegularCsv(benchmark::State& state) {
  platform::SetCulture(u"en-US");
  platform::SetAnsiCodePage(1252);
  setenv("XDG_CONFIG_HOME", Folder().c_str(), 1);
  const std::string input = WriteStatement(kTransactions);
  const double inputBytes = static_cast<double>(std::filesystem::file_size(input));
  TBenchFrontEnd fe;
  fe.input = platform::U(input);
  fe.output = platform::U(Folder() + "/big.csv");
  const long rssBefore = PeakRssKiB();
  double closeSeconds = 0;
  for (auto _ : state) {
    auto fm = std::make_unique<app::TfmMain>(fe);
    fm->FormCreate();
    fm->rgCSVTarget.ItemIndex = 0;
    fm->ckOpenAfterSave.IsChecked = false;
    fm->AppIdle();
    fm->btSaveClick();
    if (fm->LastSave() != app::TSaveOutcome::Saved || fm->transactions.size() != kTransactions)
      state.SkipWithError("conversion failed");
    // Closing the window (freeing the transactions) is timed on its own.
    state.PauseTiming();
    const auto start = std::chrono::steady_clock::now();
    fm.reset();
    closeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
  }
  state.counters["close_s"] = closeSeconds / static_cast<double>(state.iterations());
  state.counters["input_MiB"] = inputBytes / (1 << 20);
  state.counters["output_MiB"] = static_cast<double>(std::filesystem::file_size(Folder() + "/big.CSV")) / (1 << 20);
  state.counters["peak_RSS_MiB"] = static_cast<double>(PeakRssKiB()) / 1024;
  state.counters["RSS_growth_MiB"] = static_cast<double>(PeakRssKiB() - rssBefore) / 1024;
  std::filesystem::remove_all(Folder());
}
BENCHMARK(BM_ConvertRegularCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
