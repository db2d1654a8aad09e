// The headless conversion of 100,000-transaction OFX and QIF statements, and of 5,000 small
// OFX statements at once, to "Regular CSV", in-process: the same steps as `brindlemark
// --headless` (settings, load, memo enhancement, write, settings saved, window closed).
// Statements are shaped as bench/make_statements.py writes them: a share of payees and memos
// begin with the bank phrases memo enhancement looks for.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/headless_run.h"
#include "platform/CodePage.h"
#include "platform/DateTime.h"
#include "platform/FormatSettings.h"

namespace {

// At 40 transactions a day, 100,000 transactions span day offsets 0 to 2,499.
constexpr int kTransactions = 100000;
// MakeRow picks a phrase by i % 7 and a shop by i % 8, so the pairs do not repeat in step.
const char* const kPhrases[] = {"DEBIT PURCHASE", "DEBIT CARD PURCHASE",    "POS PURCHASE",
                                "BILL PAYMENT",   "ACH ELECTRONIC CREDIT",  "INCOMING WIRE TRANSFER",
                                "Mobile Purchase Sign Based"};
const char* const kShops[] = {"Corner Grocery", "Main St Hardware", "Cafe Lumen",       "City Parking",
                              "Book Nook",      "Fuel Stop #12",    "Pharmacy (North)", "Garden Centre"};

// A new scratch folder.
std::string NewFolder() {
  // mkdtemp replaces the XXXXXX in place, so it needs the writable buffer of a local string.
  std::string pattern = (std::filesystem::temp_directory_path() / "bm-bench-XXXXXX").string();
  return std::string(::mkdtemp(pattern.data()));
}

// One transaction's fields, shared by the OFX and QIF writers so both files hold the same data.
struct TRow {
  int year, month, day;
  char amount[32];
  std::string payee, memo;
};

TRow MakeRow(int i) {
  TRow r{};
  platform::DecodeDate(43831 + i / 40, r.year, r.month, r.day);  // from 1 January 2020, 40 a day
  // Cents fall in 1 to 250,000, i.e. 0.01 to 2500.00. Every seventh row, where i % 7 == 0, is
  // positive. E.g. i = 1 gives 7,920 cents, written as "-79.20"; i = 0 gives "0.01".
  const long cents = (static_cast<long>(i) * 7919) % 250000 + 1;
  std::snprintf(r.amount, sizeof r.amount, "%s%ld.%02ld", i % 7 == 0 ? "" : "-", cents / 100, cents % 100);
  const std::string phrase = kPhrases[i % std::size(kPhrases)];
  const std::string shop = kShops[i % std::size(kShops)];
  // i % 4 decides where a bank phrase appears: as the whole payee, as the payee's prefix, as the
  // memo's prefix, or nowhere. E.g. i = 5 gives the payee "INCOMING WIRE TRANSFER Fuel Stop #12"
  // and the memo "card 5".
  switch (i % 4) {
    case 0: r.payee = phrase, r.memo = shop + ", ref " + std::to_string(i); break;
    case 1: r.payee = phrase + " " + shop, r.memo = "card " + std::to_string(i % 10000); break;
    case 2: r.payee = shop, r.memo = phrase + " " + std::to_string(i); break;
    default: r.payee = shop + " " + std::to_string(i % 97), r.memo = "Invoice " + std::to_string(i);
  }
  return r;
}

// Only '&' is replaced; every other character is copied unchanged.
std::string Escaped(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '&' ? std::string("&amp;") : std::string(1, c);
  return out;
}

// A checking statement, SGML with CRLF line ends.
std::string WriteOfx(const std::string& folder, int count) {
  // The name is always big.ofx, so each statement needs a folder of its own.
  const std::string file = folder + "/big.ofx";
  std::ofstream out(file, std::ios::binary);
  out << "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\n"
         "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n"
         "<TRNUID>1\r\n<STMTRS>\r\n<CURDEF>USD\r\n<BANKACCTFROM>\r\n<BANKID>211274450\r\n<ACCTID>0048812736\r\n"
         "<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n<DTSTART>20200101\r\n<DTEND>20291231\r\n";
  char buf[128];
  for (int i = 0; i < count; ++i) {
    const TRow r = MakeRow(i);
    // TRNTYPE follows the sign in the amount text: DEBIT when it begins with '-', otherwise
    // CREDIT.
    std::snprintf(buf, sizeof buf, "<STMTTRN>\r\n<TRNTYPE>%s\r\n<DTPOSTED>%04d%02d%02d120000\r\n<TRNAMT>%s\r\n",
                  r.amount[0] == '-' ? "DEBIT" : "CREDIT", r.year, r.month, r.day, r.amount);
    // FITIDs start at 100000000 and are unique within a file. The 2-transaction files of the
    // many-files case all repeat 100000000 and 100000001.
    out << buf << "<FITID>" << 100000000 + i << "\r\n<NAME>" << Escaped(r.payee) << "\r\n<MEMO>" << Escaped(r.memo)
        << "\r\n</STMTTRN>\r\n";
  }
  out << "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>1000.00\r\n<DTASOF>20291231\r\n</LEDGERBAL>\r\n</STMTRS>\r\n"
         "</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
  return file;
}

// One bank account, LF line ends.
std::string WriteQif(const std::string& folder, int count) {
  const std::string file = folder + "/big.qif";
  std::ofstream out(file, std::ios::binary);
  out << "!Type:Bank\n";
  char buf[64];
  for (int i = 0; i < count; ++i) {
    const TRow r = MakeRow(i);
    // The date is month/day/four-digit year; e.g. i = 0 writes "D01/01/2020".
    std::snprintf(buf, sizeof buf, "D%02d/%02d/%04d\nT%s\n", r.month, r.day, r.year, r.amount);
    out << buf << 'P' << r.payee << "\nM" << r.memo << '\n';
    // Every fifth transaction also carries a number line holding 1000 + i.
    if (i % 5 == 0) out << 'N' << 1000 + i << '\n';
    // Each record gets the same category and is closed by '^'.
    out << "LGroceries\n^\n";
  }
  return file;
}

// ru_maxrss is the process's peak resident size in KiB on Linux, and it never decreases.
long PeakRssKiB() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

// Converts the statements that `write` puts into a new scratch folder, all in one run, to
// "Regular CSV".
void Convert(benchmark::State& state, const std::function<std::vector<std::string>(const std::string&)>& write) {
  // With M_MXFAST at 0, glibc malloc uses no fastbins, so heap behaviour matches the program's.
  mallopt(M_MXFAST, 0);  // as the program's main does
  platform::SetCulture(u"en-US");
  // The culture and code page are fixed so that number and date text is read and written the same
  // way on any host.
  platform::SetAnsiCodePage(1252);
  const std::string folder = NewFolder();
  // Settings the run saves go into the scratch folder and are deleted with it at the end.
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  // The inputs are written once, before timing starts, so only conversions are measured.
  const std::vector<std::string> inputs = write(folder);
  const std::string output = folder + "/big.CSV";
  std::vector<std::string> args = {"--headless", "--target", "Regular CSV", "--output", output};
  args.insert(args.end(), inputs.begin(), inputs.end());
  // Taken after the inputs are on disk, so the growth figure covers the conversions.
  const long rssBefore = PeakRssKiB();
  for (auto _ : state) {
    std::ostringstream out, err;
    // A non-zero return marks the benchmark as failed, with the run's error text as the message.
    if (app::RunHeadless(args, out, err) != 0) state.SkipWithError(err.str().c_str());
  }
  double inputBytes = 0;
  // In the many-files case this sums all 5,000 small statements.
  for (const auto& input : inputs) inputBytes += static_cast<double>(std::filesystem::file_size(input));
  state.counters["input_MiB"] = inputBytes / (1 << 20);
  state.counters["output_MiB"] = static_cast<double>(std::filesystem::file_size(output)) / (1 << 20);
  state.counters["peak_RSS_MiB"] = static_cast<double>(PeakRssKiB()) / 1024;
  // The peak figure counts everything the process ever held; the growth figure subtracts the level
  // before the first conversion.
  state.counters["RSS_growth_MiB"] = static_cast<double>(PeakRssKiB() - rssBefore) / 1024;
  // Removes the inputs, the CSV and the saved settings together.
  std::filesystem::remove_all(folder);
}

void BM_ConvertOfxRegularCsv(benchmark::State& state) {
  Convert(state, [](const std::string& folder) { return std::vector<std::string>{WriteOfx(folder, kTransactions)}; });
}
void BM_ConvertQifRegularCsv(benchmark::State& state) {
  Convert(state, [](const std::string& folder) { return std::vector<std::string>{WriteQif(folder, kTransactions)}; });
}
// Many small statements named on one command line, each in a folder of its own.
void BM_ConvertManyOfxFiles(benchmark::State& state) {
  // Folders 0 to 4999 each get a 2-transaction big.ofx, all named on one command line.
  Convert(state, [](const std::string& folder) {
    std::vector<std::string> inputs;
    for (int i = 0; i < 5000; ++i) {
      const std::string sub = folder + "/" + std::to_string(i);
      std::filesystem::create_directory(sub);
      inputs.push_back(WriteOfx(sub, 2));
    }
    return inputs;
  });
}
// Three fixed iterations each, since every run converts 100,000 transactions or 5,000 files.
BENCHMARK(BM_ConvertOfxRegularCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertQifRegularCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertManyOfxFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
