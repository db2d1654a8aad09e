// The "XLSX Excel" target end to end: for each statement, xlrd reads the same cells from the
// .xlsx as from the .xls of the same conversion, and openpyxl opens the .xlsx.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ShellQuote.h"

#include "AppFixture.h"
#include "app/headless_run.h"

namespace apptest {
namespace {

class XlsxTarget : public AppTest {
 protected:
  // Runs the converter headless with these arguments and returns its exit code, where 0 means
  // success; its output and error text are thrown away.
  int Run(std::vector<std::string> args) {
    std::ostringstream out, err;
    return app::RunHeadless(args, out, err);
  }
};

TEST_F(XlsxTarget, HoldsTheCellsOfTheXls) {
  const std::string data = BM_TEST_DATA, fixtures = BM_FIXTURES;
  const std::string statements[] = {data + "/app/checking.ofx",          data + "/app/cash.qif",
                                    data + "/ofx/entities.ofx",          data + "/qif/two_accounts.qif",
                                    fixtures + "/ofxparse/bank_small.ofx", fixtures + "/ofxparse/anzcc.ofx"};
  // The script compares the type and value of every cell on the first sheet of the .xls and the
  // .xlsx, showing up to three differing rows. It also needs at least one row and must open the
  // .xlsx with openpyxl. A failed check gives a nonzero exit.
  Spit(Work("check.py"),
       "import sys, xlrd, openpyxl\n"
       "cells = lambda s: [[(c.ctype, c.value) for c in s.row(r)] for r in range(s.nrows)]\n"
       "a = cells(xlrd.open_workbook(sys.argv[1] + '.xls').sheet_by_index(0))\n"
       "b = cells(xlrd.open_workbook(sys.argv[1] + '.xlsx').sheet_by_index(0))\n"
       "assert a == b, [(x, y) for x, y in zip(a, b) if x != y][:3]\n"
       "assert len(a) >= 1\n"
       "openpyxl.load_workbook(sys.argv[1] + '.xlsx')\n");
  for (std::size_t i = 0; i < std::size(statements); ++i) {
    const std::string& statement = statements[i];
    // The part after the last '/', so "/app/cash.qif" gives "cash.qif".
    const std::string name = statement.substr(statement.rfind('/') + 1);
    const std::string input = Work(name);
    Spit(input, Slurp(statement));
    // Both targets share the base "book<i>". The script adds ".xls" and ".xlsx" to it.
    const std::string output = Work("book" + std::to_string(i));
    // ASSERT ends the test here, so the script never runs on a workbook that was not written.
    ASSERT_EQ(Run({"--headless", "--target", "XLS Excel", "--output", output, input}), 0) << name;
    ASSERT_EQ(Run({"--headless", "--target", "XLSX Excel", "--output", output, input}), 0) << name;
    // ShellQuote keeps each path one argument, even when it holds spaces.
    EXPECT_EQ(std::system(("/usr/bin/python3 " + ShellQuote(Work("check.py")) + " " + ShellQuote(output)).c_str()), 0) << name;
  }
}

}  // namespace
}  // namespace apptest
