// The built program's .xls read back by independent readers: xlrd and olefile for several
// statements, LibreOffice and gnumeric for one, beside the .xlsx of the same statement.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "ShellQuote.h"

namespace apptest {
namespace {

class XlsWorkbook : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (!std::filesystem::exists(Program())) GTEST_SKIP() << "not built";
  }
  static std::string Program() { return std::string(BM_BINARY_DIR) + "/brindlemark"; }
  static std::string Quote(const std::string& s) { return ShellQuote(s); }

  // Writes the Regular CSV and the .xls of one statement; the pair of output names.
  std::vector<std::string> Convert(const std::string& statement) {
    const std::string name = std::filesystem::path(statement).filename().string();
    const std::string input = Work(name);
    std::filesystem::copy_file(statement, input, std::filesystem::copy_options::overwrite_existing);
    const std::string csv = Work(name + ".CSV"), xls = Work(name + ".xls");
    for (const auto& [target, output] : {std::pair{"Regular CSV", csv}, std::pair{"XLS Excel", xls}}) {
      const std::string command = Quote(Program()) + " --headless --target " + Quote(target) +
                                  " --date-format YYYY-MM-DD --output " + Quote(output) + " " + Quote(input) +
                                  " 2>>" + Quote(Work("stderr"));
      EXPECT_EQ(std::system(command.c_str()), 0) << statement << " " << target << Slurp(Work("stderr"));
    }
    return {csv, xls};
  }
  // The checker's verdict; its findings go to the test log.
  void Check(const std::vector<std::string>& files, const std::string& options) {
    std::string command = "/usr/bin/python3 " + Quote(std::string(BM_TEST_DATA) + "/../app/xls_check.py") + options;
    for (const auto& f : files) command += " " + Quote(f);
    command += " >" + Quote(Work("findings"));
    EXPECT_EQ(std::system(command.c_str()), 0) << Slurp(Work("findings"));
  }
};

TEST_F(XlsWorkbook, XlrdReadsEveryValueOfTheRegularLayoutTyped) {
  const std::string data = BM_TEST_DATA, fixtures = BM_FIXTURES;
  std::vector<std::string> files;
  for (const std::string& statement :
       {data + "/app/checking.ofx", data + "/app/cash.qif", data + "/ofx/entities.ofx", data + "/ofx/card_transfer.qfx",
        data + "/ofx/unlisted_security.ofx", data + "/qif/two_accounts.qif", fixtures + "/ofxparse/investment_medium.ofx",
        fixtures + "/ofxparse/bank_medium.ofx", fixtures + "/quiffen/test.qif"}) {
    for (const std::string& f : Convert(statement)) files.push_back(f);
  }
  Check(files, "");
}

TEST_F(XlsWorkbook, LibreOfficeAndGnumericOpenIt) {
  if (std::system("command -v soffice >/dev/null && command -v ssconvert >/dev/null") != 0)
    GTEST_SKIP() << "LibreOffice or gnumeric is not installed (tools/setup.sh installs them)";
  const std::string statement = std::string(BM_TEST_DATA) + "/app/checking.ofx";
  const std::string xlsx = Work("checking.xlsx");
  const std::string command = Quote(Program()) + " --headless --target 'XLSX Excel' --date-format YYYY-MM-DD --output " +
                              Quote(xlsx) + " " + Quote(statement) + " 2>>" + Quote(Work("stderr"));
  ASSERT_EQ(std::system(command.c_str()), 0) << Slurp(Work("stderr"));
  // The checker's temporary folders, LibreOffice's profile among them, in a folder whose name
  // holds a blank, an apostrophe and a letter beyond ASCII, as a user's TMPDIR may.
  const std::string temp = Work("checker's temp \xC3\xA4");
  std::filesystem::create_directories(temp);
  TEnvVar tmpdir("TMPDIR", temp);
  // Both readers must show the .xlsx exactly as they show the .xls of the same statement.
  Check(Convert(statement), " --libreoffice --gnumeric --xlsx=" + Quote(xlsx));
}

}  // namespace
}  // namespace apptest
